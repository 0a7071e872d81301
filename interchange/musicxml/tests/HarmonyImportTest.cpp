// HarmonyImportTest.cpp: chord symbols of whole measures land on the event that sounds at
// their time: at its start, or later while a note is held (a harmony change under a long
// or tied note, an offset, a harmony after a backup or forward), on the staff they name.
#include "interchange/musicxml/tests/NoteImportSupport.h"

#include "notation/ChordBase.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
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
