// MidiImportTest.cpp: import events and the rhythm search: the measures, the range
// searches, chord grouping, grid suggestions, value sums and whole bars quantised.
#include "midi/MidiImport.h"

#include "core/diag/Trace.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

MidiNote Note(int start, int duration, int key)
{
    return MidiNote{start, duration, static_cast<uint8_t>(key), 90};
}

// The bar's events as "value:notes" ("p" for rests, "~" for a tie onwards).
std::string Written(const ImportEventList& list)
{
    std::string out;
    for (const ImportEvent& e : list.events) {
        if (!out.empty())
            out += " ";
        out += e.value.GetShortText();
        if (e.notes.empty())
            out += "p";
        for (const MidiNote& n : e.notes)
            out += ":" + std::to_string(n.key);
        if (e.tieToNext)
            out += "~";
    }
    return out;
}

std::string QuantiseOneBar(std::vector<MidiNote> notes, Meter meter, bool swing = false, bool triplets = false)
{
    MidiImportOptions options;
    options.quantisation.swing = swing;
    options.quantisation.triplets = triplets;
    options.quantisation.gridTicks = 240;
    BuildQuantisationSchemes(options, {meter});
    auto list = GroupNotesIntoEvents(notes, 240);
    ImportBar bar;
    bar.length = meter.GetBarLength();
    bar.splitPoint = meter.GetSplitLength();
    bar.scheme = &options.schemes.at(meter);
    ImportRange range;
    EXPECT_TRUE(list->FindBarRange(0, bar.length, range, 240));
    list->QuantiseBar(range, bar, options);
    return Written(*list);
}

Meter Simple(int n, int d)
{
    Meter m;
    m.SetSimple(n, d);
    return m;
}

}  // namespace

TEST(MidiImport, NotesCloserThanHalfAGridFormOneChordAndKeysAreNotDoubled)
{
    auto together = GroupNotesIntoEvents({Note(0, 400, 60), Note(100, 400, 64), Note(110, 400, 64)}, 240);
    ASSERT_EQ(together->Count(), 1);
    EXPECT_EQ(together->events[0].notes.size(), 2u);
    auto apart = GroupNotesIntoEvents({Note(0, 400, 60), Note(120, 400, 64)}, 240);
    EXPECT_EQ(apart->Count(), 2);
    // Overlapping the next by half a grid or more: cut back; by less: kept.
    auto cut = GroupNotesIntoEvents({Note(0, 1200, 60), Note(960, 480, 62)}, 240);
    EXPECT_EQ(cut->events[0].duration, 960);
    auto kept = GroupNotesIntoEvents({Note(0, 1000, 60), Note(960, 480, 62)}, 240);
    EXPECT_EQ(kept->events[0].duration, 1000);
}

TEST(MidiImport, GridSuggestionsFromOnsetGaps)
{
    struct Case
    {
        std::map<int, int> histogram;
        int grid;
    };
    const Case cases[] = {
        {{{240, 1}, {480, 1}, {960, 1}}, 240}, {{{480, 3}, {960, 1}}, 480}, {{{7680, 1}, {15360, 1}}, 7680},
        {{{480, 9}}, 0},                       {{{160, 2}, {320, 2}}, 0},   {{{100, 1}, {240, 20}}, 240},
        {{{100, 2}, {240, 20}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuggestGridFromHistogram(c.histogram), c.grid);
}

TEST(MidiImport, ValuesAddWhereOneValueCanHoldThem)
{
    EXPECT_EQ(AddNoteValues(NoteValue(NVQuarter), NoteValue(NVQuarter)).GetShortText(), "2");
    EXPECT_EQ(AddNoteValues(NoteValue(NVQuarter), NoteValue(NVEighth)).GetShortText(), "4.");
    EXPECT_EQ(AddNoteValues(NoteValue(NVQuarter, 1), NoteValue(NVQuarter, 1)).GetShortText(), "2.");
    EXPECT_THROW(AddNoteValues(NoteValue(NVQuarter), NoteValue(NV16th)), std::logic_error);
    EXPECT_THROW(AddNoteValues(NoteValue(NVQuarter), NoteValue(NVQuarter, 0, 2, 3)), std::logic_error);
}

TEST(MidiImport, BarsBecomeWrittenRhythm)
{
    struct Case
    {
        const char* name;
        std::vector<MidiNote> notes;
        Meter meter;
        std::string written;
        bool swing = false;
    };
    const Case cases[] = {
        {"one quarter, then rests", {Note(0, 940, 60)}, Simple(4, 4), "4:60 4p 2p"},
        {"four quarters", {Note(0, 900, 60), Note(960, 900, 62), Note(1920, 900, 64), Note(2880, 900, 65)}, Simple(4, 4),
         "4:60 4:62 4:64 4:65"},
        {"slightly off the beat", {Note(20, 900, 60), Note(950, 950, 62), Note(1930, 1900, 64)}, Simple(4, 4),
         "4:60 4:62 2:64"},
        {"a whole 5/4 bar: whole tied to quarter", {Note(0, 4800, 60)}, Simple(5, 4), "1:60~ 4:60"},
        {"quarter and eighth join into a dotted quarter", {Note(0, 1440, 60), Note(1440, 480, 62), Note(1920, 1920, 64)},
         Simple(4, 4), "4.:60 8:62 2:64"},
        {"a chord", {Note(0, 3840, 60), Note(30, 3840, 64), Note(10, 3840, 67)}, Simple(4, 4), "1:60:64:67"},
        {"three quarters in 3/4", {Note(0, 960, 67), Note(960, 960, 65), Note(1920, 960, 64)}, Simple(3, 4),
         "4:67 4:65 4:64"},
        {"with swing a long and a short note filling a beat are two eighths",
         {Note(0, 620, 60), Note(640, 300, 62), Note(960, 900, 64), Note(1920, 1900, 65)}, Simple(4, 4),
         "8:60 8:62 4:64 2:65", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuantiseOneBar(c.notes, c.meter, c.swing), c.written) << c.name;
}

TEST(MidiImport, AnEmptyBarIsOneBarRest)
{
    MidiImportOptions options;
    BuildQuantisationSchemes(options, {Simple(4, 4)});
    auto list = GroupNotesIntoEvents({Note(3840, 960, 60)}, 240);
    ImportBar bar;
    bar.scheme = &options.schemes.begin()->second;
    ImportRange range;
    ASSERT_TRUE(list->FindBarRange(0, 3840, range, 240));
    EXPECT_EQ(range.begin, range.end);
    EXPECT_EQ(list->QuantiseBar(range, bar, options), 1);
    EXPECT_TRUE(list->events[0].isBarRest);
    EXPECT_EQ(list->leadingInserts, 1);
}

TEST(MidiImport, TheKeyOfThePitchClassesIsTheMajorScaleThatHoldsMostOfThem)
{
    struct Case
    {
        const char* name;
        std::vector<int> counts;   // c, c#, d, ... h
        int sharps;
    };
    const Case cases[] = {
        {"white keys: C before F and G", {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1}, 0},
        {"G major scale", {1, 0, 1, 0, 1, 0, 1, 2, 0, 1, 0, 1}, 1},
        {"F major scale", {2, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0}, -1},
        {"E flat major scale", {1, 0, 1, 2, 0, 1, 0, 1, 1, 0, 1, 0}, -3},
        {"no notes", std::vector<int>(12, 0), 0},
        {"weights below 0 everywhere", std::vector<int>(12, -1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuessKeyFromPitchClasses(c.counts).Value(), c.sharps) << c.name;
}

namespace {

// The graph with its node numbers counted from 1 in this graph: the numbers
// come from a counter of the whole run.
std::string GraphWithOwnNumbers(const std::string& graph)
{
    // A node name ("n12" after a blank or a line break) or a label's "id=12"; "\\n1" of a label is no name.
    const std::regex number("((?:^|[ \\n])n|id=)([0-9]+)");
    int lowest = -1;
    for (auto it = std::sregex_iterator(graph.begin(), graph.end(), number); it != std::sregex_iterator(); ++it) {
        const int n = std::stoi((*it)[2]);
        lowest = lowest < 0 ? n : std::min(lowest, n);
    }
    std::string out;
    auto last = graph.cbegin();
    for (auto it = std::sregex_iterator(graph.begin(), graph.end(), number); it != std::sregex_iterator(); ++it) {
        out.append(last, (*it)[0].first);
        out += (*it)[1].str() + std::to_string(std::stoi((*it)[2]) - lowest + 1);
        last = (*it)[0].second;
    }
    out.append(last, graph.cend());
    return out;
}

}  // namespace

TEST(MidiImport, TheTreeOfTheAskedBarAndStaffIsWrittenAsAGraphBesideItsPicture)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        int staff, bar;
        bool written;
    };
    const Case cases[] = {{"the asked bar", 0, 0, true}, {"another staff", 1, 0, false}, {"another bar", 0, 3, false}};
    for (const Case& c : cases) {
        const std::filesystem::path picture = folder / (std::string("tree-") + std::to_string(c.staff) + "-" +
                                                        std::to_string(c.bar) + ".gif");
        MidiImportOptions options;
        options.quantisation.gridTicks = 240;
        options.graphTree = true;
        options.graphStaff = c.staff;
        options.graphBar = c.bar;
        options.graphPath = picture.string();
        const Meter meter = Simple(4, 4);
        BuildQuantisationSchemes(options, {meter});
        // A quarter note at the start of a 4/4 bar: halves, then quarters.
        auto list = GroupNotesIntoEvents({Note(0, 960, 60)}, 240);
        ImportBar bar;
        bar.length = meter.GetBarLength();
        bar.scheme = &options.schemes.at(meter);
        ImportRange range;
        ASSERT_TRUE(list->FindBarRange(0, bar.length, range, 240));
        list->QuantiseBar(range, bar, options);
        EXPECT_EQ(Written(*list), "4:60 4p 2p") << c.name;
        std::filesystem::path graph = picture;
        graph.replace_extension(".dot");
        ASSERT_EQ(std::filesystem::exists(graph), c.written) << c.name;
        if (c.written)
            ExpectMatchesGolden(GraphWithOwnNumbers(TempFolder::Read(graph)), "midi/tests/data/quarter-bar-tree.dot");
    }
}

TEST(MidiImport, ABarWhoseValuesMissItsLengthIsTraced)
{
    auto segment = [](int ticks, int start) {
        NoteSegment s;
        s.value.SetFromTicks(ticks);
        s.start = start;
        s.length = ticks;
        return s;
    };
    std::string trace;
    ScopedDebugOutput capture([&trace](const char* text) { trace += text; });
    // A chord note at the place of the note before adds no time; rests of two segments add both.
    const std::vector<EventSegments> full = {{{segment(960, 0)}, 0}, {{segment(960, 0)}, 1}, {{segment(960, 960), segment(1920, 1920)}, -1}};
    EXPECT_EQ(CheckBarLength(full, 3840, 2), 0);
    EXPECT_EQ(trace, "");
    const std::vector<EventSegments> shortBar = {{{segment(960, 0)}, 0}, {{segment(1920, 960)}, -1}};
    EXPECT_EQ(CheckBarLength(shortBar, 3840, 5), -960);
    EXPECT_EQ(trace, " * * * * Takt 5 hat einen Fehler in der Taktl\xE4nge: -960\n");
}
