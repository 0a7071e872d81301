// RoundTripFaultsTest.cpp: things that once changed on the way through a file and back:
// the written notes of a transposed staff in Oxel, voltas in Oxel, and ties stored natively.
#include "core/MusicTerms/Interval.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "document/tests/PieceOxelFixture.h"
#include "testing/RecordingUi.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Loaded = PieceFromOxel;

std::vector<std::vector<int>> Steps(const std::vector<std::vector<std::pair<int, int>>>& notes)
{
    std::vector<std::vector<int>> steps;
    for (const auto& chord : notes) {
        steps.emplace_back();
        for (const auto& [step, alter] : chord)
            steps.back().push_back(step);
    }
    return steps;
}

}  // namespace

// A transposing staff keeps its interval, its keys and its written letters
// through Oxel: keys are written as the piece's own, which the reader takes. The file holds the interval as semitones, so the intervals here are
// the ones those semitones name (a tritone is read as a diminished fifth).
TEST(OxelRoundTrip, TransposedStaffKeepsItsWrittenNotes)
{
    const std::tuple<const char*, Interval> cases[] = {
        {"major second down", Interval(1, 0, -1)},
        {"minor third up", Interval(2, -1, 1)},
        {"perfect fifth down", Interval(4, 0, -1)},
        {"minor second up", Interval(1, -1, 1)},
        {"diminished fifth down", Interval(4, -1, -1)},
        {"octave down", Interval(7, 0, -1)},
        {"major sixth down", Interval(5, 0, -1)},
    };
    for (const auto& [name, interval] : cases) {
        SCOPED_TRACE(name);
        Loaded f("Music\nVoice\n Time{4/4} c d e f | 2<ceg> <df#a> | 1<cf> |\nEnd\nEnd\n");
        f.Staff(0).SetTransposition(interval);
        const auto written = WrittenNotes(*f.Staff(0)._voices[0]);
        const std::string text = PieceOxel(f.P());
        Loaded back(text);
        EXPECT_EQ(back.Staff(0)._transposition.GetChromaticStep(), interval.GetChromaticStep()) << text;
        EXPECT_TRUE(MasterStaff::SameTransposition(back.Staff(0)._transposition, interval)) << text;
        // The same keys and letters; the text written again is the same.
        EXPECT_EQ(back.P().GetBarList().GetBar(0)->_key.Value(), f.P().GetBarList().GetBar(0)->_key.Value());
        EXPECT_EQ(Steps(WrittenNotes(*back.Staff(0)._voices[0])), Steps(written)) << text;
        EXPECT_EQ(PieceOxel(back.P()), text);
    }
}

// Voltas are written as Oxel and come back over the same bars, with their
// texts and open ends.
TEST(OxelRoundTrip, VoltasComeBack)
{
    Loaded f("Music\nVoice\n Time{4/4} 1c | 1d |: 1e | Volta 1. 1f :| Volta{\"2.\" open=1} 1g | 1a EndVolta | 1h |\n"
             "End\nEnd\n");
    ASSERT_EQ(f.P()._voltas.size(), 2u);
    const std::string text = PieceOxel(f.P());
    Loaded back(text);
    ASSERT_EQ(back.P()._voltas.size(), 2u) << text;
    for (size_t i = 0; i < 2; ++i) {
        const Volta& a = *f.P()._voltas[i];
        const Volta& b = *back.P()._voltas[i];
        EXPECT_EQ(b._fromBar, a._fromBar);
        EXPECT_EQ(b._toBar, a._toBar);
        EXPECT_EQ(b._text, a._text);
        EXPECT_EQ(b._openEnd, a._openEnd);
    }
    EXPECT_EQ(f.P()._voltas[0]->_fromBar, 3);
    EXPECT_EQ(f.P()._voltas[0]->_toBar, 3);
    EXPECT_EQ(f.P()._voltas[1]->_fromBar, 4);
    EXPECT_EQ(f.P()._voltas[1]->_toBar, 5);
    EXPECT_TRUE(f.P()._voltas[1]->_openEnd);
    EXPECT_EQ(PieceOxel(back.P()), text);
}

// A tie read from a native file is marked for its first layout in memory; that
// mark is not part of the file, so saving again gives the same bytes.
TEST(NativeRoundTrip, TiesSaveAgainToTheSameBytes)
{
    for (const char* music : {"c ~ c d ~ d | ~ e f g a |", "Time{4/4} 2c 2c~ | 1c | 2 <ce>~ <ce> |"}) {
        SCOPED_TRACE(music);
        Loaded f(std::string("Music\nVoice\n ") + music + "\nEnd\nEnd\n");
        ASSERT_FALSE(f.P().GetStaff(0)->_voices[0]->_tieGroups.empty());
        const std::string first = WriteNativeBytes(f.doc);
        Doc loaded;
        ASSERT_EQ(ReadNativeBytes(loaded, first, NativeReadOptions()).code, 0);
        const std::string second = WriteNativeBytes(loaded);
        EXPECT_EQ(second.size(), first.size());
        size_t differ = 0;
        while (differ < first.size() && differ < second.size() && first[differ] == second[differ])
            ++differ;
        EXPECT_EQ(differ, first.size()) << "first differing byte at " << differ;
        Doc again;
        ASSERT_EQ(ReadNativeBytes(again, second, NativeReadOptions()).code, 0);
        EXPECT_EQ(WriteNativeBytes(again), first);
    }
}
