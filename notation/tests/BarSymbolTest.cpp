// BarSymbolTest.cpp: music symbols on one staff's bar: Oxel text, duplicates, record, keys.
#include "notation/BarSymbol.h"

#include "core/stream/BinaryStream.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbol.h"
#include "platform/UiServices.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Oxel(const BarSymbol& s)
{
    std::string out;
    s.WriteTextWithUnit(out, 50);
    return out;
}

}  // namespace

TEST(BarSymbol, OxelText)
{
    BarSymbol fermata(nullptr, 53);
    fermata.xmode = SpannedPosition::FIXED;
    fermata.x = 100;
    fermata.SetPos(CPoint(0, -150));
    EXPECT_EQ(Oxel(fermata), "SymbolB{fer 2 3 xmode=FIXED}");
    // A bar symbol of size byte 0 writes no size; a small one does.
    fermata.GetSymbol()->SetSize(0);
    EXPECT_EQ(Oxel(fermata), "SymbolB{fer 2 3 xmode=FIXED}");
    fermata.GetSymbol()->SetSize(1);
    EXPECT_EQ(Oxel(fermata), "SymbolB{fer 2 3 size=SMALL xmode=FIXED}");
    // Per-mille modes write the stored value itself.
    BarSymbol scaled(nullptr, 53);
    scaled.x = 500;
    EXPECT_EQ(Oxel(scaled), "SymbolB{fer 500 0}");
    // A free glyph is written by its glyph name.
    BarSymbol free(nullptr, 167, 206);
    EXPECT_EQ(Oxel(free).rfind("SymbolB{#", 0), 0u);
}

TEST(BarSymbol, PositionFromText)
{
    BarSymbol s(nullptr, 53);
    s.xmode = SpannedPosition::LINKED;
    s.SetPosFromText(2, -3, 50);
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.GetPos().y, -150);
    s.xmode = SpannedPosition::SCALED;
    s.SetPosFromText(7, 1, 50);
    EXPECT_EQ(s.x, 100);   // a per-mille value is not a staff distance
    EXPECT_EQ(s.GetPos().y, 50);
}

TEST(BarSymbol, DuplicatesAreTheSameSymbolCloseBy)
{
    struct Case { int id; int dx; int dy; bool same; };
    const Case cases[] = {{53, 30, 19, true}, {53, 30, 20, false}, {53, -30, -19, true}, {54, 0, 0, false}};
    for (const Case& c : cases) {
        BarSymbol a(nullptr, 53);
        BarSymbol b(nullptr, c.id);
        b.SetPos(CPoint(c.dx, c.dy));
        EXPECT_EQ(a.IsDuplicateOf(b), c.same) << c.id << " " << c.dx << "," << c.dy;
    }
}

TEST(BarSymbol, RecordRoundTrip)
{
    BarSymbol s(nullptr, 120);
    s.xmode = SpannedPosition::CENTERED;
    s.x = 333;
    s.SetPos(CPoint(40, -220));
    std::stringstream bytes;
    BinaryStream out;
    out.OpenWrite(&bytes);
    s.Serialize(out);
    BarSymbol back;
    BinaryStream in;
    in.OpenRead(&bytes);
    in._version = 130;
    back.Serialize(in);
    EXPECT_EQ(Oxel(back), Oxel(s));
    EXPECT_EQ(back.GetPos(), CPoint(40, -220));
    EXPECT_EQ(static_cast<MusicSymbol*>(back.GetSymbol())->GetId(), 120);
}

TEST(BarSymbol, CtrlDDuplicatesOnTheBar)
{
    StaffBar bar(nullptr, nullptr);
    auto* s = new BarSymbol(nullptr, 53);
    bar.AddAddition(s);
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    MoverSettings settings(0, 0);
    ui.SetModifiers(false, true);
    s->OnKey('D', settings);
    ASSERT_EQ(bar._additions.size(), 2u);
    ui.SetModifiers(false, false);
    s->OnKey(SymbolBase::kKeyS, settings);   // to the symbol: the size changes
    EXPECT_EQ(s->GetSymbol()->SizeIndex(), 1);
    EXPECT_EQ(bar._additions.size(), 2u);
}
