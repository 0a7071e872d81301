// NotationDocTest.cpp: notation elements inside whole documents: free symbols of
// the vertical list, staff-bar attachments read back, the lyric base line, chord colours.
#include "notation/VSymbol.h"

#include "core/app/AppSettings.h"
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/BarSymbol.h"
#include "notation/ChordMetric.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbol.h"
#include "text/BarText.h"
#include "text/TextParams.h"
#include "testing/RecordingUi.h"
#include "text/TextStyleManager.h"
#include "voices/StaffBar.h"
#include "voices/StaffGeometry.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Oxel(const VListElement& e)
{
    std::ostringstream out;
    e.WriteText(out);
    return out.str();
}

template <typename T>
void RoundTrip(T& from, T& to)
{
    std::stringstream bytes;
    BinaryStream out;
    out.OpenWrite(&bytes);
    from.Serialize(out);
    BinaryStream in;
    in.OpenRead(&bytes);
    in._version = 130;
    to.Serialize(in);
    EXPECT_EQ(in.GetPos(), static_cast<int64_t>(bytes.str().size()));
}

}  // namespace

TEST(VSymbol, OxelLinesByPlacement)
{
    struct Case { unsigned char placement; unsigned char origin; int page; const char* text; };
    const Case cases[] = {
        {VListElement::kFlow, 0, -1, "Symbol{fer x=120 y=-40 origin=TYPEAREA}\n"},
        {VListElement::kAttached, 0, -1, "AddSymbol{fer x=120 y=-40 origin=TYPEAREA}\n"},
        {VListElement::kFixed, 1, 3, "PageSymbol{fer x=120 y=-40 origin=PAGE page=3}\n"},
    };
    for (const Case& c : cases) {
        VSymbol s(nullptr, std::make_unique<MusicSymbol>(53));
        s.SetPlacementMode(c.placement);
        s.origin = c.origin;
        s._pageFrom = c.page;
        s.SetOrigin(CPoint(120, -40));
        EXPECT_EQ(Oxel(s), c.text);
    }
    VSymbol small(nullptr, std::make_unique<MusicSymbol>(53));
    small.GetSymbol()->SetSize(1);
    EXPECT_EQ(Oxel(small), "Symbol{fer x=0 y=0 origin=TYPEAREA size=SMALL}\n");
    // A free glyph is named by its glyph.
    VSymbol free(nullptr, std::make_unique<MusicSymbol>(167, 206));
    EXPECT_EQ(Oxel(free).rfind("Symbol{#", 0), 0u);
}

TEST(VSymbol, PlacementFollowsTheOrigin)
{
    VSymbol s(nullptr, std::make_unique<MusicSymbol>(53));
    s.SetOrigin(CPoint(100, 50));
    s.PlaceAt(CPoint(0, 0), CPoint(2000, 1500), 4000);
    EXPECT_EQ(s.GetPos(), CPoint(2100, 4050));
    s.SetPlacementMode(VListElement::kFixed);
    s.origin = 1;
    s.PlaceAt(CPoint(0, 0), CPoint(2000, 1500), 4000);
    EXPECT_EQ(s.GetPos(), CPoint(100, 50));
    s.origin = 0;
    s.PlaceAt(CPoint(0, 0), CPoint(2000, 1500), 4000);
    EXPECT_EQ(s.GetPos(), CPoint(2100, 1550));

    // The flow's y takes the space above, or none at a page top that drops it.
    VSymbol flowing(nullptr, std::make_unique<MusicSymbol>(53));
    flowing.preSpace = 300;
    VListElement& element = flowing;
    element.SetY(1000);
    EXPECT_EQ(flowing.GetY(), 1300);
    element.SetY(0);
    EXPECT_EQ(flowing.GetY(), 0);
    flowing._dropTopSpace = false;
    element.SetY(0);
    EXPECT_EQ(flowing.GetY(), 300);
    EXPECT_EQ(flowing.GetHeight(false), flowing.GetBounds().Height() + 300);
    EXPECT_EQ(flowing.GetHeight(true), flowing.GetBounds().Height() + 300);
    flowing._dropTopSpace = true;
    EXPECT_EQ(flowing.GetHeight(true), flowing.GetBounds().Height());
    EXPECT_EQ(flowing.GetBottom(), flowing.GetY() + flowing.GetBounds().Height());
}

TEST(VSymbol, GlyphSymbolsHaveAnInkBox)
{
    VSymbol fermata(nullptr, std::make_unique<MusicSymbol>(53));
    EXPECT_GT(fermata.GetBounds().Height(), 0);
    EXPECT_GT(fermata.GetBounds().Width(), 0);
}

TEST(VSymbol, RecordRoundTripsAndRefusesOtherSymbolKinds)
{
    VSymbol s(nullptr, std::make_unique<MusicSymbol>(120));
    s.SetPlacementMode(VListElement::kFixed);
    s.origin = 1;
    s._pageFrom = s._pageTo = 2;
    s.preSpace = 77;
    s.SetOrigin(CPoint(300, -20));
    s.SetPos(CPoint(310, -10));
    VSymbol back;
    RoundTrip(s, back);
    EXPECT_EQ(Oxel(back), Oxel(s));
    EXPECT_EQ(back.GetPos(), CPoint(310, -10));
    EXPECT_EQ(back.preSpace, 77);
    EXPECT_EQ(static_cast<MusicSymbol*>(back.GetSymbol())->GetId(), 120);

    // The symbol kind after the element's fields: a kind other than a music symbol is refused.
    std::stringstream bytes;
    BinaryStream out;
    out.OpenWrite(&bytes);
    s.VListElement::Serialize(out);
    int32_t kind = 7;
    out.Serialize(kind);
    BinaryStream in;
    in.OpenRead(&bytes);
    in._version = 130;
    VSymbol bad;
    EXPECT_THROW(bad.Serialize(in), std::runtime_error);
}

TEST(VSymbol, DocumentRoundTripKeepsTheSymbol)
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc first;
    auto symbol = std::make_unique<VSymbol>(&first, std::make_unique<MusicSymbol>(53));
    symbol->SetOrigin(CPoint(250, 0));
    symbol->preSpace = 400;
    first.InsertVListElement(std::move(symbol));
    const std::string bytes = WriteNativeBytes(first);

    Doc second;
    const CommentedInt result = ReadNativeBytes(second, bytes, NativeReadOptions());
    ASSERT_EQ(result.code, 0) << result.comment;
    ASSERT_EQ(second.NumVListElements(), first.NumVListElements());
    const VListElement* read = nullptr;
    for (int i = 0; i < second.NumVListElements(); ++i)
        if (second.GetVListElement(i)->GetKind() == VListElement::kSymbol)
            read = second.GetVListElement(i);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Oxel(*read), "Symbol{fer x=250 y=0 origin=TYPEAREA}\n");
    EXPECT_EQ(read->preSpace, 400);
    EXPECT_EQ(WriteNativeBytes(second), bytes);
}

TEST(VSymbol, DropMovesSymbolAndReferencePlace)
{
    VSymbol s(nullptr, std::make_unique<MusicSymbol>(53));
    s.SetOrigin(CPoint(10, 20));
    s.SetPos(CPoint(110, 220));
    s.Select();
    EXPECT_NE(s.GetSymbol()->_state & Selectable::kPicked, 0);
    MoverSettings settings(0, 0);
    settings.value1 = 5;
    settings.value2 = -7;
    s.OnDrop(settings);
    EXPECT_EQ(s.GetPos(), CPoint(115, 213));
    EXPECT_EQ(s.GetSymbol()->GetPos1(), CPoint(15, 13));
    EXPECT_EQ(s.GetSymbol()->_state & Selectable::kPicked, 0);
    EXPECT_EQ(settings.changed & 1, 1);
}

TEST(VSymbol, DrawsItsGlyphAtThePlacedPosition)
{
    RecordingDC dc;
    VSymbol s(nullptr, std::make_unique<MusicSymbol>(53));
    s.SetPos(CPoint(1000, 2000));
    s.Draw(dc, CPoint(0, 0));
    EXPECT_NE(dc.Text(), "");
    RecordingDC hidden;
    s._invisible = true;
    s.Draw(hidden, CPoint(0, 0));
    EXPECT_EQ(hidden.Text(), "");
}

// A staff bar's symbols and texts are created again when the bar is read back;
// an empty staff text is dropped.
TEST(StaffBarAdditions, ReadBackByTheirKind)
{
    VoicePiece f;
    StaffBar& bar = *f.piece.GetStaff(0)->GetStaffBar(0);
    auto* symbol = new BarSymbol(&bar, 53);
    symbol->xmode = SpannedPosition::FIXED;
    symbol->x = 200;
    symbol->SetPos(CPoint(0, -300));
    bar.AddAddition(symbol);
    TextParams params;
    params._text = "dolce";
    bar.AddAddition(new BarText(&bar, params));
    bar.AddAddition(new BarText(&bar, TextParams()));

    StaffBar back(f.piece.GetStaff(0), f.piece.GetBarList().GetBar(0u));
    RoundTrip(bar, back);
    ASSERT_EQ(back._additions.size(), 2u);
    auto* readSymbol = dynamic_cast<BarSymbol*>(back._additions[0]);
    ASSERT_NE(readSymbol, nullptr);
    std::string a, b;
    symbol->WriteText(a);
    readSymbol->WriteText(b);
    EXPECT_EQ(b, a);
    auto* readText = dynamic_cast<BarText*>(back._additions[1]);
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->GetPlainText(), "dolce");
}

TEST(LyricBase, LinesAreMeasuredFromTheStaffOfTheSystemBeingDrawn)
{
    VoicePiece f;
    SORest* rest = f.Rest(0, kQuarterValue);
    EXPECT_EQ(rest->GetLyricsBaseY(), 0);
    RecordingDC dc;
    StaffYRange range(f.piece.GetStaff(0), 0, 0);
    range.SetYRel(500);
    range.SetDrawY(dc, 3000);
    EXPECT_EQ(f.piece.GetStaff(0)->_yLyricsBase, 3500);
    EXPECT_EQ(rest->GetLyricsBaseY(), 3500);

    // Hit testing and drawing both measure the lines from there.
    rest->SetLyricText("la", 0);
    rest->UpdateLyrics();
    const LyricsLineSettings& settings = *f.V()._pLyricSettings;
    const Syllable& s = *rest->GetSyllable(0);
    int line = -1;
    bool prefix = true;
    const int baseline = 3500 + settings._toplineDist;
    EXPECT_TRUE(rest->HitLyrics(CPoint(s._x + s._width / 2, baseline - 10), line, prefix));
    EXPECT_EQ(line, 0);
    EXPECT_FALSE(rest->HitLyrics(CPoint(s._x + s._width / 2, settings._toplineDist - 10), line, prefix));
}

TEST(LyricBase, SetLyricsMeasuresAndPlaces)
{
    VoicePiece f;
    SONote* chord = f.Chord(0, kQuarterValue);
    auto* lyrics = new EventLyrics();
    lyrics->AppendLine();
    lyrics->AppendLine();
    lyrics->GetSyllable(1)->Set("Wort", 0, 0);
    chord->SetLyrics(lyrics);
    EXPECT_EQ(f.V()._lyricLineCount, 2);
    EXPECT_GT(chord->GetSyllable(1)->_width, 0);
    EXPECT_LT(chord->_wLyrL, chord->_wLyrR);
}

TEST(PieceChordStyle, ChordSymbolsTakeTheirStyleColourOnRequest)
{
    TextStyleManager styles;
    styles.UpdateSlotFonts();
    ChordMetric metric;
    metric.Init(&styles, nullptr);
    styles.GetSlot(ChordMetric::kStyleSlot)->_textColor = MakeRGB(200, 0, 0);
    const bool kept = AppSettings::_useChordSymbolColor;
    for (const bool on : {false, true}) {
        AppSettings::_useChordSymbolColor = on;
        RecordingDC dc;
        ChordBase("C7").Draw(dc, CPoint(1000, 1000), metric);
        ASSERT_NE(dc.Text(), "");
        EXPECT_EQ(dc.Text().find("color=#C80000") != std::string::npos, on) << dc.Text();
        EXPECT_EQ(dc.GetTextColor(), 0u);   // given back after drawing
    }
    AppSettings::_useChordSymbolColor = kept;
}

