// Tests of the real-time recording dialog on pieces read from Oxel: the
// controls a piece allows, the settings stored by "Start" and "Accept changes",
// the split onto the staff below and the voice limited to the first unused one.
#include "dialogs/RecordDialog.h"

#include "Lib/WinHandles.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

const char* const kThreeStaves = "Music\nStaff{name=\"S\"}\nStaff{name=\"A\"}\nStaff{name=\"B\"}\n"
                                 "Voice\n Time{4/4} 1c |\nEnd\nVoice\n Time{4/4} 1c |\nEnd\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n";

class RecordDialogTest : public NotationDialogFixture
{
protected:
    static bool EnabledText(const char* text) { return ButtonOf(OpenDialog(), QString::fromLatin1(text))->isEnabled(); }
    static bool CheckedText(const char* text)
    {
        auto* b = qobject_cast<QAbstractButton*>(ButtonOf(OpenDialog(), QString::fromLatin1(text)));
        return b && b->isChecked();
    }
};

TEST_F(RecordDialogTest, AOneStaffPieceWithoutABlockOffersNoSplitAndNoBlockRange)
{
    Read(kTwoBarPiece);
    Piece& piece = *doc->GetPiece(0);
    piece._recordSettings._startMode = 1;
    piece._recordSettings._split = true;
    DlgRecord d(piece);
    bool split = true, splitChecked = true, blockStart = true, blockEnd = true, firstEmpty = false;
    std::string staff;
    WhileOpen([&] {
        split = WidgetOf(d.GetItem("split"))->isEnabled();
        splitChecked = Checked(d, "split");
        blockStart = EnabledText("blockstart");
        blockEnd = EnabledText("blockend");
        firstEmpty = CheckedText("first empty bar");
        staff = GetWindowText(d.GetItem("sysnam"));
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_FALSE(split);
    EXPECT_FALSE(splitChecked);
    EXPECT_FALSE(blockStart);
    EXPECT_FALSE(blockEnd);
    EXPECT_TRUE(firstEmpty);
    EXPECT_EQ(staff, "1");
}

TEST_F(RecordDialogTest, StartWithASplitOnTheLastStaffRecordsIntoTheStaffAboveIt)
{
    Read(kThreeStaves);
    Piece& piece = *doc->GetPiece(0);
    DlgRecord d(piece);
    std::string staff;
    WhileOpen([&] {
        Click(d, "sysr");
        Click(d, "sysr");
        Click(d, "sysr");   // there is no fourth staff
        staff = GetWindowText(d.GetItem("sysnam"));
        Click(d, "split");
        Click(d, "pre2");
        Click(d, "nw4");   // sixteenths
        Click(d, "tup");
        SetField(d, "tfac", "80");
        ClickButton("Start");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(staff, "3: B");
    const RecordSettings& rs = piece._recordSettings;
    EXPECT_EQ(rs._recordStaff, 1);
    EXPECT_TRUE(rs._split);
    EXPECT_EQ(rs._countInBars, 2);
    EXPECT_EQ(rs._quantValue.GetTicks(), 240);
    EXPECT_TRUE(rs._triplets);
    EXPECT_FLOAT_EQ(rs._tempoFactor, 0.8f);
}

TEST_F(RecordDialogTest, AcceptChangesKeepsTheSettingsAndTheVoiceStopsAtTheFirstUnusedOne)
{
    Read(kThreeStaves);
    Piece& piece = *doc->GetPiece(0);
    DlgRecord d(piece);
    WhileOpen([&] {
        Click(d, "voice4");
        Click(d, "met");
        ClickButton("Accept changes");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(piece._recordSettings._voiceIndex, 1);
    EXPECT_FALSE(piece._recordSettings._metronome);
    // Cancel leaves what is stored.
    DlgRecord again(piece);
    WhileOpen([&] {
        Click(again, "met");
        ClickButton("Cancel");
    });
    EXPECT_EQ(again.DoModal(), 0);
    EXPECT_FALSE(piece._recordSettings._metronome);
}

} // namespace
