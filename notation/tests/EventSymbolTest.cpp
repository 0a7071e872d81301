#include "notation/EventSymbol.h"

#include "core/tests/StreamTestSupport.h"
#include "notation/MusicSymbol.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbolInfo.h"
#include "platform/UiServices.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Oxel(const EventSymbol& s, int unit = 50)
{
    std::string out;
    s.WriteTextWithUnit(out, unit);
    return out;
}

}  // namespace

TEST(MusicSymbol, TableRows)
{
    EXPECT_EQ(GetMusicSymbolInfo(0).name, ".");
    EXPECT_EQ(GetMusicSymbolInfo(6).name, "\xb4");
    EXPECT_EQ(GetMusicSymbolInfo(93).glyph, 107);
    EXPECT_EQ(GetMusicSymbolInfo(132).xValue, 700);
    EXPECT_EQ(GetMusicSymbolInfo(59).yOffset, 400);
    EXPECT_EQ(GetMusicSymbolInfo(172).barAnchor, 1);
    EXPECT_EQ(GetMusicSymbolInfo(120).category, 3);
    for (int id = 0; id < kMusicSymbolCount; ++id)
        EXPECT_EQ(GetMusicSymbolInfo(id).id, id);
}

TEST(MusicSymbol, GlyphsAndLookups)
{
    MusicSymbol s;
    s.SetByCharCode(164);
    EXPECT_EQ(s.GetId(), 5);
    EXPECT_EQ(s.GetGlyph(), 163);
    s.SetByCharCode(168);
    EXPECT_EQ(s.GetId(), 3);
    s.SetByCharCode(300);   // the row of "hurni" draws glyph 300
    EXPECT_EQ(s.GetId(), 31);
    s.SetByCharCode(309);   // no row has it: the free glyph row keeps the code
    EXPECT_EQ(s.GetId(), 167);
    EXPECT_EQ(s.GetGlyph(), 309);
    EXPECT_EQ(MusicSymbol(3, 1).GetGlyph(), 168);   // marcato, second glyph
    EXPECT_EQ(MusicSymbol(0, 1).GetGlyph(), 155);   // no second glyph
    EXPECT_EQ(MusicSymbol::FindByName("fer"), 53);
    EXPECT_EQ(MusicSymbol::FindByName("nothing"), -1);
    EXPECT_THROW(MusicSymbol("nothing"), std::runtime_error);
}

TEST(MusicSymbol, Keys)
{
    MusicSymbol finger(90);
    finger.OnKey('3');
    EXPECT_EQ(finger.GetId(), 93);
    MusicSymbol string(95);
    string.OnKey(220);
    EXPECT_EQ(string.GetId(), 90);
    MusicSymbol letter(139);
    letter.OnKey('Z');
    EXPECT_EQ(letter.GetId(), 145);
    MusicSymbol small(0);
    small.SetSize(1);
    small.OnKey(SymbolBase::kKeyS);
    EXPECT_EQ(small.SizeByte(), 0);
    small.SetSize(5);
    small.OnKey(SymbolBase::kKeyS);
    EXPECT_EQ(small.SizeByte(), 5);
}

TEST(EventSymbol, OxelText)
{
    EventSymbol staccato(0);
    EXPECT_EQ(Oxel(staccato), "i{.}");
    staccato.GetSymbol()->SetPosition(CPoint(0, -100));
    EXPECT_EQ(Oxel(staccato), "i{. dy=2}");
    EventSymbol finger(93);
    EXPECT_EQ(Oxel(finger), "Finger{3 x=0 y=0}");
    finger.GetSymbol()->SetSize(0);
    EXPECT_EQ(Oxel(finger), "Finger{3 size=NORMAL x=0 y=0}");
    EXPECT_EQ(Oxel(EventSymbol(120)), "Dyn{mf}");
    EXPECT_EQ(Oxel(EventSymbol(132)), "Breathmark{}");
    EXPECT_EQ(Oxel(EventSymbol(53)), "S{fer}");
    EventSymbol slide(17);
    slide._headIndex = 0;
    EXPECT_EQ(Oxel(slide), "i{/* head=1}");
}

TEST(EventSymbol, EveryRowGetsAKeyword)
{
    for (int id = 0; id < kMusicSymbolCount; ++id) {
        SCOPED_TRACE(id);
        if (id == 169)
            continue;   // a fret numeral is a symbol class of its own
        const std::string text = Oxel(EventSymbol(id));
        const size_t brace = text.find('{');
        ASSERT_NE(brace, std::string::npos);
        EXPECT_GT(brace, 0u);
    }
    EXPECT_EQ(Oxel(EventSymbol(167, 206)).rfind("Symbol{", 0), 0u);
    EXPECT_EQ(Oxel(EventSymbol(172)).rfind("Symbol{", 0), 0u);
}

TEST(EventSymbol, RecordRoundTrip)
{
    EventSymbol symbol(93);
    symbol.GetSymbol()->SetPosition(CPoint(10, -200));
    symbol.GetSymbol()->SetAnchor(CPoint(0, -150));
    symbol.generatorid = 2;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    symbol.Serialize(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    EventSymbol back(0);
    back.Serialize(r);
    EXPECT_EQ(back.GetSymbolInfo(), 93);
    EXPECT_EQ(back.GetPos(), CPoint(10, -200));
    EXPECT_EQ(back.GetPos1(), CPoint(0, -150));
    EXPECT_EQ(back.generatorid, 2);
    std::string bytes = out.str();
    bytes[0] = 9;
    std::istringstream bad(bytes);
    BinaryStream rb(&bad);
    rb._version = BinaryStream::kCurrentVersion;
    EXPECT_THROW(back.Serialize(rb), std::runtime_error);
}

TEST(EventSymbol, KeysCopyResetAndReachTheSymbol)
{
    Voice voice(nullptr, nullptr);
    voice.AppendBars(1);
    auto* rest = new SORest(&voice);
    voice.AddEventToBar(rest, 0);
    auto* accent = new EventSymbol(93);   // fingering 3: digits change it
    rest->AddAddition(accent);
    accent->GetSymbol()->SetAnchor(CPoint(0, -400));
    accent->SetPos(CPoint(50, -300));
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    MoverSettings settings;
    ui.SetModifiers(false, true);
    accent->OnKey('D', settings);
    EXPECT_EQ(rest->_additions.size(), 2u);
    ui.SetModifiers(false, false);
    accent->OnKey('Y', settings);
    EXPECT_EQ(accent->GetPos(), CPoint(0, -400));
    EXPECT_EQ(settings.changed & 1, 1);
    accent->OnKey('5', settings);
    EXPECT_EQ(accent->GetSymbolInfo(), 95);
    accent->Select();
    EXPECT_EQ(accent->GetSymbol()->_state & 2, 2);
    accent->OnDrop(settings);
    EXPECT_EQ(accent->GetSymbol()->_state & 2, 0);
}
