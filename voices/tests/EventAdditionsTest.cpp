// EventAdditionsTest.cpp: attachments of an event: deleting and finding them, stacking music
// symbols above and below, slur points, and the conversions between chord symbols, grids,
// texts and fingerings.
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/EventLyrics.h"
#include "notation/EventSymbol.h"
#include "notation/GridTable.h"
#include "notation/MusicSymbol.h"
#include "notation/tests/NotationTestSupport.h"
#include "text/EventText.h"
#include "text/TextParams.h"
#include "voices/BarRecord.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class EventAdditionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadShippedChordTable();
        std::istringstream in("C x32010\nD xxo232\nAm xo221o\nBm x24432\n");
        TheGridTable().Read(in);
        chord = p.Chord(0, kQuarterValue);
    }
    void TearDown() override { TheGridTable().Clear(); }

    EventText* Text(const std::string& text, int slot, int x)
    {
        TextParams params;
        params._style = TextStyleRef(slot, 0);
        params._text = text;
        params._x = x;
        auto* t = new EventText(nullptr, params);
        chord->AddAddition(t);
        return t;
    }
    EventSymbol* Symbol(int id)
    {
        auto* s = new EventSymbol(id);
        chord->AddAddition(s);
        return s;
    }
    // The kinds of the additions in list order: s symbol, t text, c chord, g grid.
    std::string Kinds() const
    {
        std::string out;
        for (const EventAddition* a : chord->_additions)
            out += "s?tcg"[a->GetAdditionType() == 0 ? 0 : a->GetAdditionType() - 1];
        return out;
    }

    VoicePiece p{2};
    SONote* chord = nullptr;
};

int SymbolId(const EventAddition* a)
{
    return static_cast<const MusicSymbol*>(a->GetSymbol())->GetId();
}

} // namespace

TEST_F(EventAdditionsTest, DeletingByIndexKindAndCategory)
{
    Symbol(0);     // staccato, articulation
    Symbol(112);   // f, dynamics
    chord->AddAddition(new EventChord(ChordBase("Am")));
    Symbol(93);    // fingering 3
    Text("dolce", 15, 0);
    EXPECT_EQ(Kinds(), "sscst");

    for (int bad : {-1, 5}) {
        chord->DeleteAdditionAt(bad);
        EXPECT_EQ(Kinds(), "sscst");
    }
    chord->DeleteSymbolsOfCategory(3);
    EXPECT_EQ(Kinds(), "scst");
    chord->DeleteSymbolsOfCategory(4);
    EXPECT_EQ(Kinds(), "sct");
    EXPECT_TRUE(chord->HasChordOrGrid());
    EXPECT_TRUE(chord->HasSymbolAddition());
    EventSymbol other(0);
    EXPECT_TRUE(chord->HasSameMusicSymbol(other));
    chord->DeleteChordSymbolsAndGrids();
    EXPECT_FALSE(chord->HasChordOrGrid());
    EXPECT_FALSE(p.piece._midiTracksValid);
    chord->DeleteTexts();
    chord->DeleteAdditionAt(0);
    EXPECT_EQ(Kinds(), "");
    EXPECT_FALSE(chord->HasSameMusicSymbol(other));

    int position = 0;
    PlaybackEffect effect;
    Symbol(1);
    EXPECT_FALSE(chord->FindNextPlaybackEffect(position, effect));
    EXPECT_EQ(position, 0);
}

TEST_F(EventAdditionsTest, FindingAndCopying)
{
    Text("a", 15, 0)->generatorid = 3;
    chord->AddAddition(new EventChord(ChordBase("C")));
    chord->AddAddition(new EventChord(ChordBase("D")));
    chord->AddAddition(new EventChord(ChordBase("Am")));
    EventChord* found[2] = {};
    EXPECT_EQ(chord->GetChordSymbols(found), 2);
    EXPECT_EQ(found[1]->Symbol()._chord.GetText(), "D");
    EventGrid* grid = nullptr;
    EXPECT_FALSE(chord->FindGrid(grid));
    EXPECT_NE(chord->FindTextByGenerator(3), nullptr);
    EXPECT_EQ(chord->FindTextByGenerator(4), nullptr);
    EXPECT_TRUE(chord->HasAdditionWithGenerator(3));

    SONote* target = p.Chord(0, kQuarterValue);
    chord->CopyChordsAndGridsTo(target);
    ASSERT_EQ(target->_additions.size(), 3u);
    EXPECT_EQ(target->_additions[0]->GetOwner(), target);
    std::vector<ChordBase> collected;
    target->CollectChords(collected);
    EXPECT_EQ(collected.size(), 3u);
}

TEST_F(EventAdditionsTest, EmptyListLeavesSlurPointsAlone)
{
    chord->_slurStarts = 1;
    chord->_slurYAbove = 77;
    chord->_slurYBelow = -77;
    chord->ArrangeAdditions(true);
    EXPECT_EQ(chord->_slurYAbove, 77);
    EXPECT_EQ(chord->_slurYBelow, -77);
}

TEST_F(EventAdditionsTest, StaccatosStackOppositeTheStemInAnAutomaticBar)
{
    p.V().GetBarRecord(0)._stemDirection = 2;
    chord->_stemUp = 0;
    chord->_yTop = -100;
    EventSymbol* first = Symbol(0);
    EventSymbol* second = Symbol(0);
    chord->ArrangeAdditions(true);
    // Above the head on line -2, moved up into the staff by three steps (a staccato dot is a
    // small symbol: one step less than a normal one), the second two steps further.
    const CRect box = first->GetBounds();   // the symbols stand on their boxes' bottoms above
    EXPECT_EQ(first->GetPos1().y, -chord->ToStaffUnits(1) - box.bottom);
    EXPECT_EQ(second->GetPos1().y, -chord->ToStaffUnits(3) - box.bottom);

    // Stems up: below the head, outside the staff: a step under it and clear by 40, the
    // second 40 beyond.
    chord->_stemUp = 1;
    chord->_yBot = 0;
    chord->ArrangeAdditions(true);
    EXPECT_EQ(first->GetPos1().y, chord->Scale(40) - chord->ToStaffUnits(-3) - box.top);
    EXPECT_EQ(second->GetPos1().y, first->GetPos1().y + box.Height() + chord->Scale(40));
}

TEST_F(EventAdditionsTest, StackedSymbolsContinueTheStackAtTheNoteAndGiveSlurPoints)
{
    p.V().GetBarRecord(0)._stemDirection = 0;   // stems up: everything above
    chord->_slurStarts = 1;
    EventSymbol* dot = Symbol(0);                // y mode 5, list A
    EventSymbol* accent = Symbol(2);             // y mode 6, list B
    chord->ArrangeAdditions(true);
    // The dot, a small symbol, stands inside the staff two steps above the space under the
    // stem's end (y 0).
    const CRect dotBox = dot->GetBounds();
    const CRect accentBox = accent->GetBounds();
    const int dotTop = chord->ToStaffUnits(1) + dotBox.Height();   // the height the dot reaches
    EXPECT_EQ(dot->GetPos1().y, -chord->ToStaffUnits(1) - dotBox.bottom);
    // The accent continues A's stack above the dot, not from the top line.
    EXPECT_LE(accent->GetPos1().y + accentBox.bottom, -dotTop - chord->Scale(40));
    EXPECT_GT(accent->GetPos1().y + accentBox.bottom, -chord->ToStaffUnits(8));
    EXPECT_EQ(chord->_slurYAbove, -chord->Scale(50) - dotTop);

    // Alone, the accent starts at the top line.
    chord->DeleteAdditionAt(0);
    chord->ArrangeAdditions(true);
    EXPECT_EQ(accent->GetPos1().y, -chord->ToStaffUnits(8) - chord->Scale(40) - accentBox.bottom);
}

TEST_F(EventAdditionsTest, FixedHeightSymbolsChooseTheirSide)
{
    struct Case
    {
        int id;
        int y;
        int side;
    };
    // A registration sign (offset -200) above, a dynamic (offset 350) below.
    for (const Case& c : {Case{148, -600, 1}, Case{112, 350, 255}}) {
        SCOPED_TRACE(c.id);
        EventSymbol s(c.id);
        s.SetOwner(chord);
        AdditionPlacement context;
        chord->PlaceSymbol(s, context);
        EXPECT_EQ(s.GetPos1().y, chord->Scale(c.y));
        EXPECT_EQ(context.side, c.side);
    }
}

TEST_F(EventAdditionsTest, ChooseSideFollowsTheBarsStemSetting)
{
    struct Case
    {
        int setting, kind, stemUp, mode, side;
    };
    const Case cases[] = {
        {0, 2, 1, 1, 1},   {1, 0, 0, 2, 255}, {2, 2, 1, 0, 255}, {2, 2, 0, 0, 1},
        {2, 1, 1, 2, 255}, {2, 1, 0, 1, 1},   {2, 0, 1, 1, 1},   {7, 0, 0, 2, 255},
    };
    for (const Case& c : cases) {
        p.V().GetBarRecord(0)._stemDirection = static_cast<uint8_t>(c.setting);
        chord->_stemUp = static_cast<uint8_t>(c.stemUp);
        AdditionPlacement context;
        chord->ChooseAdditionSide(c.kind, context);
        EXPECT_EQ(context.mode, c.mode) << c.setting << " " << c.kind;
        EXPECT_EQ(context.side, c.side) << c.setting << " " << c.kind;
    }
}

TEST_F(EventAdditionsTest, ChordsAndGridsConvertWhereTheTableAllows)
{
    chord->AddAddition(new EventChord(ChordBase("C")));
    chord->AddAddition(new EventChord(ChordBase("F#7")));
    chord->ChordsToGrids();
    EXPECT_EQ(Kinds(), "gc");   // no grip for F#7: the chord symbol stays
    chord->GridsToChords();
    EXPECT_EQ(Kinds(), "cc");
    EXPECT_EQ(static_cast<EventChord*>(chord->_additions[0])->Symbol()._chord.GetText(), "C");
}

TEST_F(EventAdditionsTest, TransposingKeepsGridsAsGridsAndChordsAsChords)
{
    chord->AddAddition(new EventChord(ChordBase("C")));
    chord->Event::Transpose(2);
    EXPECT_EQ(Kinds(), "c");
    EXPECT_EQ(static_cast<EventChord*>(chord->_additions[0])->Symbol()._chord.GetText(), "D");

    chord->DeleteAllAdditions();
    auto* grid = new EventGrid(-1);
    ASSERT_EQ(grid->Symbol().SetFromChord(ChordBase("Am")), 0);
    chord->AddAddition(grid);
    chord->Event::Transpose(2);
    EXPECT_EQ(Kinds(), "g");
    EXPECT_EQ(static_cast<EventGrid*>(chord->_additions[0])->Symbol().GetChord().GetText(), "Bm");

    // A chord symbol beside a grid moves once and stays a chord symbol.
    chord->AddAddition(new EventChord(ChordBase("C")));
    chord->Event::Transpose(-2);
    EXPECT_EQ(Kinds(), "gc");
    EXPECT_EQ(static_cast<EventChord*>(chord->_additions[1])->Symbol()._chord.GetText(), "Bb");   // spelled as a key in C major
}

TEST_F(EventAdditionsTest, ThreeTextsJoinInXOrderAtTheFirstListPlace)
{
    Text("m", 15, 40);
    Text("C", 15, 0);
    Text("7", 15, 90);
    chord->TextsToChordSymbols(false);
    ASSERT_EQ(Kinds(), "c");
    EXPECT_EQ(static_cast<EventChord*>(chord->_additions[0])->Symbol()._chord.GetText(), "Cm7");
}

TEST_F(EventAdditionsTest, SingleTextsBecomeChordsOrTakeTheFallbackStyle)
{
    Text("Am", 15, 0);
    EventText* word = Text("dolce", 3, 10);
    Text("xyz", 15, 20);
    chord->TextsToChordSymbols(false);
    EXPECT_EQ(Kinds(), "ctt");
    EXPECT_EQ(word->GetStyle().slot, 25);

    // A syllable naming a chord leaves the lyrics.
    chord->SetLyricText("G7", 0);
    chord->TextsToChordSymbols(true);
    EXPECT_EQ(chord->_pLyrics, nullptr);
    EXPECT_EQ(Kinds(), "cttc");
}

TEST_F(EventAdditionsTest, DigitTextsOfTheFingeringStyleBecomeFingerings)
{
    Text("3", 1, 25);
    Text("4", 2, 0);
    Text("a", 1, 0);
    chord->TextsToFingerings();
    ASSERT_EQ(Kinds(), "stt");
    EXPECT_EQ(SymbolId(chord->_additions[0]), 93);
    EXPECT_EQ(chord->_additions[0]->GetOwner(), chord);
    EXPECT_EQ(chord->_additions[0]->GetSymbol()->GetPos().x, 25);
}

// A rest's additions keep their places, but their boxes follow the staff's size as the rest's
// glyph does: measured at one size and laid out after the staff got smaller, a fermata over the
// rest has the box a fresh measure at the new size gives, as in a score read from its file.
TEST(RestAdditions, TheirBoxesFollowTheStaffSizeWhenTheRestIsLaidOut)
{
    constexpr int kFermata = 53;
    for (const bool wholeBar : {false, true}) {
        SCOPED_TRACE(wholeBar ? "a whole-bar rest" : "a rest");
        VoicePiece p{1};
        Event* rest = nullptr;
        if (wholeBar) {
            rest = new BarRest(p.voice);
            p.voice->AddEventToBar(rest, 0);
            p.voice->CalcEventtimesForBar(0);
        } else {
            rest = p.Rest(0, kQuarterValue);
        }
        auto* fermata = new EventSymbol(kFermata, 0);
        fermata->SetPos(CPoint(0, -400));
        rest->AddAddition(fermata);
        MasterStaff& staff = *p.piece.GetStaff(0);
        staff.SetSize(700, 0);
        fermata->UpdateBounds();
        const CRect large = fermata->GetBounds();
        ASSERT_GT(large.Width(), 0);

        staff.SetSize(500, 0);
        rest->SetStateBits(kFmtLayoutMask);
        rest->Layout();
        auto fresh = std::make_unique<EventSymbol>(kFermata, 0);
        fresh->SetOwner(rest);
        fresh->UpdateBounds();
        EXPECT_LT(fresh->GetBounds().Width(), large.Width()) << "the staff's font kept its size";
        EXPECT_EQ(fermata->GetBounds(), fresh->GetBounds());
        EXPECT_EQ(fermata->GetPos(), CPoint(0, -400));
    }
}
