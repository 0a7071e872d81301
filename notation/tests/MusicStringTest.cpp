// MusicStringTest.cpp: glyph strings and fret numerals: Roman glyphs, keys, box,
// records held by additions and the Oxel text.
#include "notation/MusicString.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "testing/TempFolder.h"
#include "text/MusicFontManager.h"

#include <fstream>

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::unique_ptr<SymbolBase> HeldRoundTrip(std::unique_ptr<SymbolBase> symbol)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    SerializeHeldMusicSymbol(w, symbol);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    std::unique_ptr<SymbolBase> back;
    SerializeHeldMusicSymbol(r, back);
    EXPECT_EQ(r.GetPos(), static_cast<int64_t>(out.str().size()));
    return back;
}

}  // namespace

TEST(FretNumeral, RomanGlyphs)
{
    struct Case { int fret; bool capo; std::vector<int16_t> glyphs; };
    const Case cases[] = {
        {4, true, {246, 249, 248}},
        {9, false, {249, 247}},
        {14, false, {247, 249, 248}},
        {0, false, {287}},
        {38, false, {247, 247, 247, 248, 249, 249, 249}},
        {1, false, {249}},
        {60, false, {247, 247, 247, 247, 247, 287}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RomanFretGlyphs(c.fret, c.capo), c.glyphs) << c.fret << " " << c.capo;
    FretNumeral five(5, true);
    EXPECT_EQ(five.GetGlyphs(), RomanFretGlyphs(5, true));
}

TEST(FretNumeral, KeysTypeThePosition)
{
    struct Key { int key; int64_t ms; };
    struct Case { std::vector<Key> keys; int fret; bool barre; };
    const Case cases[] = {
        {{{'1', 10000}, {'2', 10100}}, 12, false},
        {{{'1', 20000}, {'2', 20400}}, 2, false},    // a pause starts a new number
        {{{'3', 30000}, {'4', 30100}}, 4, false},    // 3 is not below 3
        {{{'0', 40000}}, 10, false},                  // "0" alone is ten
        {{{'2', 50000}, {'0', 50100}}, 20, false},
        {{{'1', 60000}, {'C', 60050}, {'2', 60100}}, 2, true},   // "C" ends the number
    };
    for (const Case& c : cases) {
        FretNumeral f(7);
        for (const Key& k : c.keys)
            f.OnKeyAt(k.key, k.ms);
        EXPECT_EQ(f.GetFret(), c.fret);
        EXPECT_EQ(f.HasBarre(), c.barre);
        EXPECT_EQ(f.GetGlyphs(), RomanFretGlyphs(c.fret, c.barre));
    }
    FretNumeral sized(3);
    sized.OnKeyAt(SymbolBase::kKeyS, 90000);
    EXPECT_EQ(sized.SizeIndex(), 1);
    EXPECT_EQ(sized.GetFret(), 3);
}

TEST(FretNumeral, OxelTextThroughTheEventSymbol)
{
    auto fret = std::make_unique<FretNumeral>(7, true);
    std::string own;
    fret->WriteText(own);
    EXPECT_EQ(own, "C7");
    EventSymbol symbol(std::move(fret));
    std::string out;
    symbol.WriteTextWithUnit(out, 50);
    EXPECT_EQ(out.rfind("FretNo{C7", 0), 0u) << out;
    EXPECT_EQ(out.back(), '}');
}

TEST(MusicString, RecordsOfEveryHeldKindReadBack)
{
    auto string = std::make_unique<MusicString>();
    string->SetGlyphs({126, 127});
    string->SetPosition(CPoint(30, -40));
    auto back = HeldRoundTrip(std::move(string));
    ASSERT_EQ(back->GetKind(), SymbolBase::kMusicString);
    EXPECT_EQ(static_cast<MusicString&>(*back).GetGlyphs(), (std::vector<int16_t>{126, 127}));
    EXPECT_EQ(back->GetPos(), CPoint(30, -40));

    auto fret = std::make_unique<FretNumeral>(12, true);
    auto fretBack = HeldRoundTrip(std::move(fret));
    ASSERT_EQ(fretBack->GetKind(), SymbolBase::kFretNumeral);
    auto& f = static_cast<FretNumeral&>(*fretBack);
    EXPECT_EQ(f.GetFret(), 12);
    EXPECT_TRUE(f.HasBarre());
    EXPECT_EQ(f.GetGlyphs(), RomanFretGlyphs(12, true));
    EXPECT_EQ(f.GetSymbolInfo(), 169);
}

TEST(MusicString, BoxOfOneGlyphTakesInTheBaseline)
{
    MusicString s;
    s.SetGlyphs({177});   // a fermata: all of it above the baseline
    s.Measure(nullptr);
    MusicFontManager& fonts = TheMusicFontManager();
    const GlyphBox b = fonts.GetBaseMetrics(fonts.GetFontIndex(700, 1.0f))->_boxes[177];
    ASSERT_FALSE(b.IsEmpty());
    EXPECT_EQ(s.GetBoxRef().left, b.left);
    EXPECT_EQ(s.GetBoxRef().right, b.right);
    EXPECT_EQ(s.GetBoxRef().top, std::min(0, static_cast<int>(b.top)));
    EXPECT_EQ(s.GetBoxRef().bottom, std::max(0, static_cast<int>(b.bottom)));

    MusicString empty;
    empty.Reset();
    empty.Measure(nullptr);
    EXPECT_EQ(empty.GetBoxRef(), CRect());
    RecordingDC dc;
    empty.Draw(dc, CPoint(0, 0), nullptr);
    EXPECT_EQ(dc.Text(), "");
}

TEST(MusicSymbol, DigitShortcutsComeFromTheUsersFile)
{
    TempFolder folder;
    const std::string file = (folder.Path() / "SymbolShortcuts.lua").string();
    std::ofstream(file) << "Symbolkeys = {\n{2,3,206},\n{-1,-1,-1},\n{1,1,\"x\"},\n}\n";
    struct Case { int digit; int glyph; };
    const Case cases[] = {{1, 206}, {2, -1}, {3, -1}, {4, -1}, {0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadSymbolShortcutGlyph(file, c.digit), c.glyph) << c.digit;
    EXPECT_EQ(ReadSymbolShortcutGlyph((folder.Path() / "none.lua").string(), 1), -1);
    const std::string broken = (folder.Path() / "broken.lua").string();
    std::ofstream(broken) << "Symbolkeys = {{1,2,3}\n";
    EXPECT_EQ(ReadSymbolShortcutGlyph(broken, 1), -1);
    // The file runs restricted: no way out to the system.
    const std::string escape = (folder.Path() / "escape.lua").string();
    std::ofstream(escape) << "os.execute('true')\nSymbolkeys = {{1,2,3}}\n";
    EXPECT_EQ(ReadSymbolShortcutGlyph(escape, 1), -1);
}

TEST(MusicSymbol, BoxOfItsGlyphForHitTests)
{
    MusicSymbol fermata(53);
    EXPECT_EQ(fermata.GetBoxRef(), CRect());   // not measured yet
    fermata.Measure(nullptr);
    MusicFontManager& fonts = TheMusicFontManager();
    const GlyphBox b = fonts.GetBaseMetrics(fonts.GetFontIndex(700, 1.0f))->_boxes[static_cast<size_t>(fermata.GetGlyph())];
    ASSERT_FALSE(b.IsEmpty());
    EXPECT_EQ(fermata.GetBoxRef(), CRect(b.left, b.top, b.right, b.bottom));
    fermata.SetPosition(CPoint(1000, -300));
    const CPoint inside(1000 + (b.left + b.right) / 2, -300 + (b.top + b.bottom) / 2);
    EXPECT_TRUE(fermata.HitsBox(inside, 0));
    EXPECT_FALSE(fermata.HitsBox(CPoint(1000 + b.right + 30, inside.y), 20));
    EXPECT_TRUE(fermata.HitsBox(CPoint(1000 + b.right + 30, inside.y), 40));   // within the tolerance

    MusicSymbol none(kFreeGlyphSymbol, 0);   // a free symbol without a glyph
    none.Measure(nullptr);
    EXPECT_FALSE(none.HitsBox(CPoint(0, 0), 100));

    EventSymbol carried(53);
    carried.UpdateBounds();
    EXPECT_EQ(carried.GetBounds(), CRect(b.left, b.top, b.right, b.bottom));
}
