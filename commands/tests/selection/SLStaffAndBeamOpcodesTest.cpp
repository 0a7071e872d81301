// SLStaffAndBeamOpcodesTest.cpp: the SL opcodes for the staff an event is drawn in, fanned beams and enharmonic spelling.
#include "commands/selection/SLInterpreter.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/Beam.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

enum : int { kUpperStaff = 6, kHomeStaff = 7, kLowerStaff = 8, kEnharmonic = 84, kFanOpen = 120, kFanClose = 121, kNoFan = 122 };

struct SLStaffAndBeamOpcodesFixture
{
    std::unique_ptr<Doc> doc = MakeScore(2, 3);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice(int staff) { return *piece.GetVoice(staff); }
    void Select(Voice& v, int from, int to) { piece._selectedRanges.push_back({EventAt(v, from), EventAt(v, to)}); }
};

} // namespace

TEST(SLStaffOpcodes, EventsMoveToANeighbourStaffOnlyWhereOneExists)
{
    struct Row
    {
        int staff, opcode, expected;
    };
    const Row rows[] = {
        {1, kUpperStaff, -1}, {1, kLowerStaff, 1}, {0, kUpperStaff, 0}, {2, kLowerStaff, 0}, {0, kLowerStaff, 1},
    };
    for (const Row& row : rows) {
        SLStaffAndBeamOpcodesFixture f;
        f.Select(f.voice(row.staff), 0, 2);
        ExecuteSLCommand(f.piece, row.opcode);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(EventAt(f.voice(row.staff), i)->_extern, row.expected) << row.staff << " " << row.opcode << " " << i;
        EXPECT_EQ(EventAt(f.voice(row.staff), 3)->_extern, 0);
    }
}

TEST(SLStaffOpcodes, HomeStaffTakesTheEventsBack)
{
    SLStaffAndBeamOpcodesFixture f;
    f.Select(f.voice(1), 0, 3);
    ExecuteSLCommand(f.piece, kLowerStaff);
    ASSERT_EQ(EventAt(f.voice(1), 0)->_extern, 1);
    ExecuteSLCommand(f.piece, kHomeStaff);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(EventAt(f.voice(1), i)->_extern, 0) << i;
}

TEST(SLBeamOpcodes, TheBeamOfASelectedEventFansOpenClosedOrNot)
{
    SLStaffAndBeamOpcodesFixture f;
    Voice& v = f.voice(0);
    Beam* beam = v.CreateBeam(EventAt(v, 2), EventAt(v, 3));
    ASSERT_NE(beam, nullptr);
    beam->_userFlags = Beam::kUserSize;
    f.Select(v, 3, 3);
    ExecuteSLCommand(f.piece, kFanOpen);
    EXPECT_EQ(beam->_userFlags, Beam::kUserSize | Beam::kFanOpen);
    ExecuteSLCommand(f.piece, kFanClose);
    EXPECT_EQ(beam->_userFlags, Beam::kUserSize | Beam::kFanClose);
    ExecuteSLCommand(f.piece, kNoFan);
    EXPECT_EQ(beam->_userFlags, Beam::kUserSize);
}

TEST(SLBeamOpcodes, EventsWithoutABeamAreLeftAlone)
{
    SLStaffAndBeamOpcodesFixture f;
    f.Select(f.voice(0), 0, 3);
    EXPECT_NO_THROW(ExecuteSLCommand(f.piece, kFanOpen));
    EXPECT_EQ(f.voice(0).FindBeam(EventAt(f.voice(0), 0)), nullptr);
}

TEST(SLEnharmonicOpcode, SharpsAndFlatsTakeTheOtherSpelling)
{
    SLStaffAndBeamOpcodesFixture f;
    Voice& v = f.voice(0);
    struct Row
    {
        int step, alter, newStep, newAlter;
    };
    // C sharp, D sharp, E flat, F sharp (step 35 is a C).
    const Row rows[] = {{35, 1, 36, -1}, {36, 1, 37, -1}, {37, -1, 36, 1}, {38, 1, 39, -1}};
    auto* chord = static_cast<SONote*>(EventAt(v, 2));
    for (const Row& row : rows) {
        Note& head = chord->GetNote(0);
        head._step = static_cast<uint8_t>(row.step);
        head._alter = static_cast<int8_t>(row.alter);
        head._midiKey = 255;   // not yet worked out, as after reading
        f.piece._selectedRanges.assign(1, {chord, chord});
        ExecuteSLCommand(f.piece, kEnharmonic);
        EXPECT_EQ(chord->GetNote(0)._step, row.newStep) << row.step;
        EXPECT_EQ(chord->GetNote(0)._alter, row.newAlter) << row.step;
        EXPECT_EQ(chord->GetNote(0)._midiKey, 255) << "the stored key stays as it was";
    }
}

TEST(SLEnharmonicOpcode, IsAvailableWithTheOtherNewOpcodes)
{
    for (int op : {kUpperStaff, kHomeStaff, kLowerStaff, kEnharmonic, kFanOpen, kFanClose, kNoFan})
        EXPECT_TRUE(IsSLOpcodeAvailable(op)) << op;
}
