// MidiImportTest.cpp: import events and the rhythm search: the measures, the range
// searches, chord grouping, grid suggestions, value sums and whole bars quantised.
#include "midi/MidiImport.h"

#include <gtest/gtest.h>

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
