// StaffRecordsTest.cpp: stem options in Oxel and in both binary forms, the volta style of a
// staff, the step-entry cursor's dump and integer-list traces.
#include "voices/StaffRecords.h"

#include "core/stream/BinaryStream.h"
#include "voices/OxelWriter.h"
#include "voices/Voice.h"
#include "voices/VoltaLayout.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

template <class Write>
std::string Bytes(Write write)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = BinaryStream::kCurrentVersion;
    write(s);
    return out.str();
}

template <class ReadFn>
void ReadBytes(const std::string& bytes, ReadFn read)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    read(s);
}

} // namespace

TEST(StemOptions, OxelWords)
{
    struct Case
    {
        int mode, direction;
        bool noInteraction;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, false, ""},
        {0, 0, false, "stemdir=free "},
        {2, 0, false, "stemdir=autoglobal "},
        {3, 1, false, "stemdir=up "},
        {3, 2, true, "stemdir=down steminteraction=0 "},
        {3, 7, false, "stemdir=free "},
        {9, 0, true, "steminteraction=0 "},
    };
    for (const Case& c : cases) {
        StemOptions o{c.mode, c.direction, c.noInteraction};
        OxelWriter w;
        o.WriteOxel(w);
        EXPECT_EQ(w.Text(), c.text) << c.mode << " " << c.direction;
    }
    StemOptions fixed;
    EXPECT_EQ(fixed.mode, 1);
    fixed.SetFixed(2);
    EXPECT_EQ(fixed.mode, 3);
    EXPECT_EQ(fixed.direction, 2);
}

TEST(StemOptions, BinaryFormsRoundTrip)
{
    StemOptions o{3, 2, true};
    const std::string voiceForm = Bytes([&](BinaryStream& s) { o.SerializeForVoice(s); });
    EXPECT_EQ(voiceForm.size(), 6u);   // the flag is stored as the stream stores every bool
    EXPECT_EQ(voiceForm[0], 3);
    EXPECT_EQ(voiceForm[1], 2);
    const std::string pieceForm = Bytes([&](BinaryStream& s) { o.SerializeForPiece(s); });
    EXPECT_EQ(pieceForm.size(), 12u);

    StemOptions fromVoice, fromPiece;
    ReadBytes(voiceForm, [&](BinaryStream& s) { fromVoice.SerializeForVoice(s); });
    ReadBytes(pieceForm, [&](BinaryStream& s) { fromPiece.SerializeForPiece(s); });
    for (const StemOptions& back : {fromVoice, fromPiece}) {
        EXPECT_EQ(back.mode, 3);
        EXPECT_EQ(back.direction, 2);
        EXPECT_TRUE(back.interaction);
    }
    EXPECT_EQ(Bytes([&](BinaryStream& s) { fromPiece.SerializeForPiece(s); }), pieceForm);
}

TEST(VoltaLayout, StyleFollowsTheStaffSize)
{
    VoicePiece p(1);
    MasterStaff& staff = *p.piece.GetStaff(0);
    staff._scale = 1.3;
    VoltaLayout& volta = staff._voltaLayout;
    volta._hook = 150;
    volta.UpdateStyle(staff);
    EXPECT_EQ(volta._style.slot, 28);
    EXPECT_EQ(volta._scaledHook, 195);
    EXPECT_GE(volta._fontHeight, 0);
}

TEST(StaffRecords, CursorDumpAndIntegerLists)
{
    StepCursor cursor{4, 2, 1, 3};
    EXPECT_EQ(cursor.DumpText(), "\nSteptime-Cursor:\n_active=1\n_iBar=4\n_iStaff=2\n_active=1\n_mode=3\n");
    EXPECT_EQ(TraceIntList("", "%d ", {1, 2, 3}, "\n"), "1 2 3 \n");
    EXPECT_EQ(TraceIntList("L: ", "[%d]", {}, "."), "L: .");
    std::ostringstream out;
    WriteIntListTail(out, {7, 8, 9});
    EXPECT_EQ(out.str(), ",8,9");
    std::ostringstream none;
    WriteIntListTail(none, {7});
    EXPECT_EQ(none.str(), "");
}
