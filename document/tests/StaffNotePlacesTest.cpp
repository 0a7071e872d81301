// StaffNotePlacesTest.cpp: the notes of a staff read from Oxel follow its clef when the
// staff's pending clef work runs.
#include "document/Clef.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> HeadLines(Piece& p)
{
    std::vector<int> lines;
    for (Event* e = p.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e))
            for (const Note& n : chord->_notes)
                lines.push_back(n._line);
    return lines;
}

}  // namespace

TEST(StaffNotePlaces, ANewStartClefMovesTheHeadsToItsLines)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} c d e f | g a g c |\nEnd\nEnd\n");
    Piece& p = f.P();
    MasterStaff& staff = f.Staff(0);
    staff.ProcessUpdates();
    const std::vector<int> treble = HeadLines(p);
    ASSERT_EQ(treble.size(), 8u);

    staff._startClef = Clef(2);
    staff.InvalidateClefs();
    staff.ProcessUpdates();
    const int shift = Clef(1).BottomStep() - Clef(2).BottomStep();
    const std::vector<int> bass = HeadLines(p);
    ASSERT_EQ(bass.size(), treble.size());
    for (size_t i = 0; i < bass.size(); ++i)
        EXPECT_EQ(bass[i], treble[i] + shift) << i;
    for (Event* e = p.GetVoice(0)->GetFirstEvent(); e; e = e->_next) {
        if (dynamic_cast<SONote*>(e)) {
            EXPECT_EQ(e->GetClef(), 2);
        }
    }
    EXPECT_FALSE(staff.TestUpdateFlags(MasterStaff::kClefEntries | MasterStaff::kStaffSteps));

    // Without pending clef work the heads stay where they are.
    staff._startClef = Clef(1);
    staff.ProcessUpdates();
    EXPECT_EQ(HeadLines(p), bass);
    staff.InvalidateClefs();
    staff.ProcessUpdates();
    EXPECT_EQ(HeadLines(p), treble);
}
