// HarmonyImportTest.cpp: chord symbols of whole measures land on the event that sounds at
// their time: at its start, or later while a note is held (a harmony change under a long
// or tied note, an offset, a harmony after a backup or forward), on the staff they name.
#include "interchange/musicxml/tests/NoteImportSupport.h"

#include "notation/ChordBase.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/Fretboard.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace importtest;

namespace {

class HarmonyImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    }
};

std::string H(const std::string& step, const std::string& kind, const std::string& extra = "")
{
    return "<harmony><root><root-step>" + step + "</root-step></root><kind>" + kind + "</kind>" + extra + "</harmony>";
}

std::string Offset(int divisions)
{
    return "<offset>" + std::to_string(divisions) + "</offset>";
}

std::string Move(const char* kind, int divisions)
{
    return std::string("<") + kind + "><duration>" + std::to_string(divisions) + "</duration></" + kind + ">";
}

// Where a chord symbol landed: its voice, its event's index among the voice's events, its
// bar, its text and its time after the event's start.
struct Landed
{
    int voice;
    int event;
    int bar;
    std::string text;
    int offset;
    bool operator==(const Landed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Landed& l)
{
    return out << "voice " << l.voice << " event " << l.event << " bar " << l.bar << " \"" << l.text << "\" +"
               << l.offset;
}

std::vector<Landed> Chords(const Imported& r)
{
    std::vector<Landed> out;
    for (int v = 0; r.piece && v < r.piece->NumVoices(); ++v) {
        const std::vector<Event*> events = r.Events(v);
        for (size_t i = 0; i < events.size(); ++i)
            for (const EventAddition* a : events[i]->_additions)
                if (const auto* chord = dynamic_cast<const EventChord*>(a))
                    out.push_back({v, static_cast<int>(i), events[i]->_ibar, chord->Symbol()._chord.GetText(),
                                   chord->GetTimeOffset()});
    }
    return out;
}

}  // namespace

TEST_F(HarmonyImport, EachChordLandsOnTheEventSoundingAtItsTime)
{
    // Two divisions to the quarter: a quarter is 960 ticks.
    struct Case
    {
        const char* what;
        std::vector<std::string> measures;
        int staves;
        std::vector<Landed> expected;
    };
    const std::vector<Case> cases = {
        {"one chord before each quarter",
         {H("C", "major") + N("C", 4, 2, "quarter") + H("A", "minor") + N("A", 4, 2, "quarter") + H("D", "minor") +
          N("D", 4, 2, "quarter") + H("G", "dominant") + N("G", 4, 2, "quarter")},
         1,
         {{0, 0, 0, "C", 0}, {0, 1, 0, "Am", 0}, {0, 2, 0, "Dm", 0}, {0, 3, 0, "G7", 0}}},
        {"a change on the third beat of a whole note, by offset",
         {H("C", "major") + H("G", "dominant", Offset(4)) + N("C", 4, 8, "whole")},
         1,
         {{0, 0, 0, "C", 0}, {0, 0, 0, "G7", 1920}}},
        {"a change while a half note is held, the harmony placed by backup and forward",
         {H("F", "major") + N("F", 4, 4, "half") + N("G", 4, 4, "half") + Move("backup", 6) + H("B", "minor") +
          Move("forward", 6)},
         1,
         {{0, 0, 0, "F", 0}, {0, 0, 0, "Bm", 960}}},
        {"a change in the second bar of a tied note goes to that bar's part of it",
         {H("C", "major") + N("C", 4, 8, "whole", "<tie type=\"start\"/>"),
          N("C", 4, 8, "whole", "<tie type=\"stop\"/>") + Move("backup", 8) + Move("forward", 4) + H("F", "major") +
              Move("forward", 4)},
         1,
         {{0, 0, 0, "C", 0}, {0, 1, 1, "F", 1920}}},
        {"a harmony after the notes with a negative offset",
         {N("C", 4, 2, "quarter") + N("D", 4, 2, "quarter") + N("E", 4, 4, "half") + H("E", "minor", Offset(-4))},
         1,
         {{0, 2, 0, "Em", 0}}},
        {"the note that begins at the time wins over one held there",
         {N("C", 4, 8, "whole", "", 1) + Move("backup", 8) + N("E", 4, 4, "half", "", 2) + H("A", "minor") +
          N("F", 4, 4, "half", "", 2)},
         1,
         {{1, 1, 0, "Am", 0}}},
        {"a harmony of the second staff stands over its voice",
         {N("C", 5, 8, "whole", "<staff>1</staff>", 1) + Move("backup", 8) +
          H("D", "minor", "<staff>2</staff>") + N("D", 3, 8, "whole", "<staff>2</staff>", 2)},
         2,
         {{1, 0, 0, "Dm", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = ImportText(Score(c.measures, 2, 0, "4/4", c.staves));
        ASSERT_TRUE(r->piece);
        EXPECT_EQ(Chords(*r), c.expected);
    }
}

namespace {

std::string FrameNote(int string, int fret, const std::string& extra = "")
{
    return "<frame-note><string>" + std::to_string(string) + "</string><fret>" + std::to_string(fret) + "</fret>" +
           extra + "</frame-note>";
}

}  // namespace

TEST_F(HarmonyImport, AFrameIsTheChordsFretboardGrid)
{
    // The frame's grip goes with the chord symbol on its note: frets counted from the lowest
    // string, strings the frame leaves out muted, frets above the first fret counted from it,
    // fingers and barres kept. A frame the model's grid cannot hold is reported.
    struct Case
    {
        const char* name;
        std::string frame;
        bool grid;
    };
    const std::vector<Case> cases = {
        {"open C", "<frame><frame-strings>6</frame-strings><frame-frets>4</frame-frets>" + FrameNote(5, 3) +
                       FrameNote(4, 2) + FrameNote(3, 0) + FrameNote(2, 1) + FrameNote(1, 0) + "</frame>",
         true},
        {"barre at the fifth fret",
         "<frame><frame-strings>6</frame-strings><frame-frets>4</frame-frets><first-fret>5</first-fret>" +
             FrameNote(6, 5, "<fingering>1</fingering><barre type=\"start\"/>") + FrameNote(5, 7, "<fingering>3</fingering>") +
             FrameNote(4, 7, "<fingering>4</fingering>") + FrameNote(3, 6, "<fingering>2</fingering>") +
             FrameNote(2, 5) + FrameNote(1, 5, "<barre type=\"stop\"/>") + "</frame>",
         true},
        {"seven strings", "<frame><frame-strings>7</frame-strings><frame-frets>4</frame-frets>" + FrameNote(1, 0) + "</frame>",
         false},
        {"a fret the grid cannot reach", "<frame><frame-strings>6</frame-strings><frame-frets>4</frame-frets>" +
                                             FrameNote(1, 12) + "</frame>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XMLParser::_reportedOnce = {};
        auto r = ImportText(Score({H("C", "major", c.frame) + N("C", 5, 4, "whole")}));
        const auto ev = r->Events();
        ASSERT_EQ(ev.size(), 1u);
        const EventGrid* grid = nullptr;
        int chords = 0;
        for (const EventAddition* a : ev[0]->_additions) {
            chords += dynamic_cast<const EventChord*>(a) != nullptr;
            if (const auto* g = dynamic_cast<const EventGrid*>(a))
                grid = g;
        }
        EXPECT_EQ(chords, 1);
        EXPECT_EQ(grid != nullptr, c.grid);
        EXPECT_EQ(r->HasToDo("frame"), !c.grid);
        if (!grid)
            continue;
        const Fretboard& grip = grid->Symbol().GetFretboard();
        EXPECT_EQ(grid->Symbol().GetChord().GetText(), "C");
        if (std::string(c.name) == "open C") {
            EXPECT_EQ(grip.GetFretValue(0), -1);   // the low E string is not played
            EXPECT_EQ(grip.GetFretValue(1), 3);
            EXPECT_EQ(grip.GetFretValue(2), 2);
            EXPECT_EQ(grip.GetFretValue(3), 0);
            EXPECT_EQ(grip.GetFretValue(4), 1);
            EXPECT_EQ(grip.GetFretValue(5), 0);
            EXPECT_EQ(grip._barreCount, 0);
        } else {
            EXPECT_EQ(grip._baseFret, 5);
            EXPECT_EQ(grip.GetFretValue(0), 1);
            EXPECT_EQ(grip.GetFretValue(1), 3);
            EXPECT_EQ(grip.GetFretValue(3), 2);
            EXPECT_EQ(grip._fingers[1], 3);
            EXPECT_EQ(grip._displayFlags & 1, 1);
            ASSERT_EQ(grip._barreCount, 1);
            EXPECT_EQ(grip._barres[0].fret, 1);
            EXPECT_EQ(grip._barres[0].firstString, 0);
            EXPECT_EQ(grip._barres[0].lastString, 5);
        }
    }
}
