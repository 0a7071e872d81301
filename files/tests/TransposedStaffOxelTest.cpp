// TransposedStaffOxelTest.cpp: the written notes of a transposing staff, with
// their alterations, through Oxel and back.
#include "core/MusicTerms/Interval.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "testing/RecordingUi.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Loaded = PieceFromOxel;


}  // namespace

// A written F sharp (and every other alteration) stays what it was on a transposing staff.
TEST(TransposedStaffOxel, WrittenAlterationsComeBack)
{
    // The notes as read: F sharp, the chord's F sharp and the B flat.
    {
        Loaded plain("Music\nVoice\n Time{4/4} c d e #f | 2<ceg> <d#fa> | 2<cf> bh |\nEnd\nEnd\n");
        plain.P().ProcessStaffFlags();
        const auto notes = WrittenNotes(*plain.Staff(0)._voices[0]);
        ASSERT_EQ(notes.size(), 8u);
        EXPECT_EQ(notes[3][0].second, 1);
        EXPECT_EQ(notes[5][1].second, 1);
        EXPECT_EQ(notes[7][0].second, -1);
    }
    const std::tuple<const char*, Interval> cases[] = {
        {"major second down", Interval(1, 0, -1)},
        {"minor third up", Interval(2, -1, 1)},
        {"perfect fifth down", Interval(4, 0, -1)},
        {"minor second up", Interval(1, -1, 1)},
        {"octave down", Interval(7, 0, -1)},
        {"major sixth down", Interval(5, 0, -1)},
        {"perfect fourth up", Interval(3, 0, 1)},
    };
    for (const auto& [name, interval] : cases) {
        SCOPED_TRACE(name);
        Loaded f("Music\nVoice\n Time{4/4} c d e #f | 2<ceg> <d#fa> | 2<cf> bh |\nEnd\nEnd\n");
        f.P().ProcessStaffFlags();
        f.Staff(0).SetTransposition(interval);
        f.P().ProcessStaffFlags();
        const auto written = WrittenNotes(*f.Staff(0)._voices[0]);
        const std::string text = PieceOxel(f.P());
        Loaded back(text);
        back.P().ProcessStaffFlags();
        EXPECT_EQ(WrittenNotes(*back.Staff(0)._voices[0]), written) << text;
        EXPECT_EQ(PieceOxel(back.P()), text);
    }
}
