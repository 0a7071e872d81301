// BarDeleteTiesTest.cpp: ties into, out of and through deleted bars, with the piece as read,
// laid out on one system and cut into systems of one bar; what is left writes and reads back.
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/native/NativeDocument.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/format/PieceLayout.h"
#include "notation/TieGroup.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

bool InChain(const Voice& v, const Event* e)
{
    for (const Event* x = v.GetFirstEvent(); x; x = x->_next)
        if (x == e)
            return true;
    return false;
}

// Every group names chords of the voice's own chain, every chord counts exactly the groups that
// start and end at it, and every head's tie bits agree with the group that holds its tie.
void ExpectTiesConsistent(const Voice& v)
{
    int tail = 0;
    for (const TieGroup* g : v._tieGroups) {
        if (g->_groupFlags & TieGroup::kSecondPart) {
            ++tail;
            ASSERT_NE(g->_otherPart, nullptr);
            EXPECT_NE(std::find(v._tieGroups.begin(), v._tieGroups.end(), g->_otherPart), v._tieGroups.end());
        }
        if (g->_fromEvent) {
            EXPECT_TRUE(InChain(v, g->_fromEvent)) << "start chord of a group is gone";
        }
        if (g->_toEvent) {
            EXPECT_TRUE(InChain(v, g->_toEvent)) << "end chord of a group is gone";
        }
    }
    EXPECT_EQ(v._tieTailCount, tail);
    for (const Event* e = v.GetFirstEvent(); e; e = e->_next) {
        const auto* chord = dynamic_cast<const SONote*>(e);
        if (!chord)
            continue;
        int starts = 0, ends = 0;
        for (const TieGroup* g : v._tieGroups) {
            const bool second = (g->_groupFlags & TieGroup::kSecondPart) != 0;
            const bool first = (g->_groupFlags & TieGroup::kFirstPart) != 0;
            starts += !second && g->_fromEvent == e;
            ends += (second || !first) && g->_toEvent == e;
        }
        EXPECT_EQ(chord->_tieStarts, starts) << "bar " << e->_ibar;
        EXPECT_EQ(chord->_tieEnds, ends) << "bar " << e->_ibar;
        for (int i = 0; i < chord->GetNoteCount(); ++i) {
            if (starts == 0) {
                EXPECT_EQ(chord->GetNote(i)._flags & Note::kTieStart, 0) << "bar " << e->_ibar;
            }
            if (ends == 0) {
                EXPECT_EQ(chord->GetNote(i)._flags & Note::kTieEnd, 0) << "bar " << e->_ibar;
            }
        }
    }
}

bool HasSplitGroups(const Voice& v)
{
    for (const TieGroup* g : v._tieGroups)
        if (g->_groupFlags & (TieGroup::kFirstPart | TieGroup::kSecondPart))
            return true;
    return v._tieTailCount != 0;
}

// Saved natively and loaded again, the document writes the same bytes and its ties hold.
void ExpectNativeRoundTrip(Doc& doc)
{
    const std::string bytes = WriteNativeBytes(doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    EXPECT_TRUE(WriteNativeBytes(loaded) == bytes);
    for (Voice* v : loaded.GetPiece(0)->_voices)
        ExpectTiesConsistent(*v);
}

struct BarDeleteCase
{
    const char* name;
    const char* voices;
    int first, count;
    const char* left;  // the voice blocks written after the deletion
};

}  // namespace

TEST(BarDeleteTies, TiesIntoOutOfAndThroughDeletedBarsLeaveNoOpenEnds)
{
    const BarDeleteCase cases[] = {
        {"the bar a tie ends in", "Voice\n 4c d e f~ | f g a h | 1c |\nEnd\n", 1, 1,
         "$G Time{4/4} 4c d e f | \n1/c | \n|\n"},
        {"the bar a tie starts in", "Voice\n 4c d e f~ | f g a h | 1c |\nEnd\n", 0, 1,
         "$G Time{4/4} 4/f g a h | \n1c | \n|\n"},
        {"a middle bar under a tie chain", "Voice\n 1c~ | 1c~ | 1c |\nEnd\n", 1, 1, "$G Time{4/4} 1c | \nc | \n|\n"},
        {"two bars of a long chain", "Voice\n 1c~ | 1c~ | 1c~ | 1c |\nEnd\n", 1, 2,
         "$G Time{4/4} 1c | \nc | \n|\n"},
        {"a bar beside a tie", "Voice\n 1c | 2d e~ | 2e f |\nEnd\n", 0, 1, "$G Time{4/4} 2d e~ | \ne f | \n|\n"},
        {"a tie the deleted bar leaves alone", "Voice\n 2c d~ | 2d e | 1f |\nEnd\n", 2, 1,
         "$G Time{4/4} 2c d~ | \nd e | \n|\n"},
        {"a second voice's tie", "Voice\n 1c | 1d | 1e |\nEnd\nAddVoice\n 2c d~ | 2d e~ | 2e f |\nEnd\n", 1, 1,
         "$G Time{4/4} 1c | \ne | \n|\n$G Time{4/4} 2c d | \ne f | \n|\n"},
        {"a chord tie", "Voice\n 2c <ceg>~ | 2<ceg> d | 1e |\nEnd\n", 1, 1,
         "$G Time{4/4} 2c <ceg> | \n1e | \n|\n"},
    };
    for (const BarDeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int layout : {-1, 0, 1}) {
            SCOPED_TRACE(layout < 0 ? "as read" : layout == 0 ? "one system" : "a bar per system");
            PieceFromOxel f(std::string("Music\n") + c.voices + "End\n");
            if (layout >= 0)
                FormatWithBarsPerLine(f.P(), layout);
            f.P().DeleteBars(c.first, c.count, 0);
            // The parts the line breaking made are gone with the deletion, before any new layout.
            for (Voice* v : f.P()._voices) {
                EXPECT_FALSE(HasSplitGroups(*v));
                ExpectTiesConsistent(*v);
            }
            ExpectNativeRoundTrip(f.doc);
            const std::string text = PieceOxel(f.P());
            EXPECT_EQ(VoiceLines(text, true), c.left);
            PieceFromOxel back(text);
            EXPECT_EQ(PieceOxel(back.P()), text);
            if (layout >= 0) {
                // Laid out again, the piece writes the same text and saves as it loads.
                FormatWithBarsPerLine(f.P(), layout);
                for (Voice* v : f.P()._voices)
                    ExpectTiesConsistent(*v);
                EXPECT_EQ(PieceOxel(f.P()), text);
                ExpectNativeRoundTrip(f.doc);
            }
        }
    }
}

TEST(BarDeleteTies, BarsRemovedFromOneStaffJoinItsCutTiesFirst)
{
    // Bar 2 goes from the first staff only; its tie from bar 0 to bar 1 stays, whole again.
    for (const int layout : {-1, 1}) {
        SCOPED_TRACE(layout < 0 ? "as read" : "a bar per system");
        PieceFromOxel f("Music\nVoice\n 4c d e f~ | f g a h | 1c | 1d |\nEnd\nVoice\n 1c | 1d | 1e | 1f |\nEnd\nEnd\n");
        if (layout >= 0)
            FormatWithBarsPerLine(f.P(), layout);
        f.P().RemoveStaffBars(2, 2, 0);
        Voice& first = *f.P().GetVoice(0);
        EXPECT_FALSE(HasSplitGroups(first));
        ExpectTiesConsistent(first);
        ASSERT_EQ(first._tieGroups.size(), 1u);
        EXPECT_EQ(first._tieGroups[0]->_fromEvent->_ibar, 0);
        EXPECT_EQ(first._tieGroups[0]->_toEvent->_ibar, 1);
        ExpectNativeRoundTrip(f.doc);
        const std::string text = PieceOxel(f.P());
        EXPECT_EQ(VoiceLines(text, true),
                  "$G Time{4/4} 4c d e f~ | \nf g a h | \n1d | \n| \n|\n$G Time{4/4} 1c | \nd | \ne | \nf | \n|\n");
        PieceFromOxel back(text);
        EXPECT_EQ(PieceOxel(back.P()), text);
    }
}
