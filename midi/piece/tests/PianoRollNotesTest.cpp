// PianoRollNotesTest.cpp: a piano-roll picture's notes from import events: rows
// over the keys that occur, times from the first event, a whole note long.
#include "midi/piece/PianoRollNotes.h"

#include "layout/shapes/ExtraRects.h"
#include "midi/MidiImport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ImportEvent PianoRollEvent(int start, std::vector<MidiNote> notes)
{
    ImportEvent e;
    e.start = start;
    e.notes = std::move(notes);
    return e;
}

std::vector<int> Rows(const PianoRollGraphic& roll)
{
    std::vector<int> rows;
    for (const PianoRollGraphic::Note& n : roll._notes)
        rows.push_back(n.pitch);
    return rows;
}

}  // namespace

TEST(PianoRollNotes, RowsFollowTheKeysThatOccurAndTimesTheFirstEvent)
{
    ImportEventList list;
    list.Append(PianoRollEvent(1920, {{1920, 480, 60, 90}, {1920, 480, 67, 90}}));
    list.Append(PianoRollEvent(2880, {{2880, 480, 64, 90}}));
    list.Append(PianoRollEvent(3360, {{3360, 240, 64, 90}}));
    list.Append(PianoRollEvent(9000, {{9000, 100, 20, 90}}));   // beyond the range: left out
    PianoRollGraphic roll;
    FillPianoRollFromImportEvents(roll, list, 0, 2);
    EXPECT_EQ(Rows(roll), (std::vector<int>{0, 2, 1, 1}));
    EXPECT_EQ(roll._top, 2);
    EXPECT_EQ(roll._length, 3840);
    ASSERT_EQ(roll._notes.size(), 4u);
    EXPECT_EQ(roll._notes[2].start, 960);
    EXPECT_EQ(roll._notes[2].length, 480);
    EXPECT_EQ(roll._notes[2].unused, 64);
    // Filled again, the notes of both fills are numbered together.
    ImportEventList low;
    low.Append(PianoRollEvent(0, {{0, 960, 48, 90}}));
    FillPianoRollFromImportEvents(roll, low, 0, 0);
    EXPECT_EQ(Rows(roll), (std::vector<int>{1, 3, 2, 2, 0}));
    EXPECT_EQ(roll._top, 3);
}

TEST(PianoRollNotes, OneNoteIsOneRowAndNoNotesNone)
{
    PianoRollGraphic single;
    AddPianoRollNote(single, 100, 5000, 72);
    EXPECT_EQ(single._length, 5100);
    AssignPianoRollRows(single);
    EXPECT_EQ(single._top, 0);
    PianoRollGraphic empty;
    FillPianoRollFromImportEvents(empty, ImportEventList{}, 0, 0);
    EXPECT_EQ(empty._top, -1);
    EXPECT_EQ(empty._length, 3840);
}
