// PieceBarOperationsTest.cpp: bars appended past the end, a block filled with rests (asked, and over
// every piece with Shift held), the block copied behind itself, split bars hidden, the whole content
// cleared, rehearsal marks updated, moved and deleted, texts of a style deleted, the barline broken
// after a staff, the colour-shapes view's display mode, and a staff's bar queries for layout.
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/StaffColorShapes.h"
#include "document/tests/PieceOxelFixture.h"
#include "notation/MasterbarAddition.h"
#include "notation/SpannedObject.h"
#include "testing/RecordingUi.h"
#include "text/MBarText.h"
#include "text/TextStyleManager.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> PieceBarOperationsEventBars(const Voice& voice)
{
    std::vector<int> bars;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        bars.push_back(e->_ibar);
    return bars;
}

const char* const kTwoStavesWithGaps =
    "Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | | 1e | |\nEnd\nVoice\n Time{4/4} 1e | | | 1g |\nEnd\nEnd\n";

}  // namespace

TEST(PieceBarOperations, BarsInsertedAtOrPastTheEndAreAppended)
{
    for (int at : {4, 9}) {
        PieceFromOxel f("Music\nVoice\n Time{3/4} 2.c | 2.d | 2.e | 2.f |\nEnd\nEnd\n");
        Piece& p = f.P();
        p._savedSystems = {2, 2};
        p.SetBlockSelection(1, 0, 1, 1);
        ASSERT_TRUE(p.InsertBars(at, 3)) << at;
        EXPECT_EQ(p.NumBars(), 7) << at;
        EXPECT_EQ(p.GetBarList().GetBar(6)->_meter.ToString(), "3/4") << at;
        EXPECT_EQ(PieceBarOperationsEventBars(*p.GetVoice(0)), (std::vector<int>{0, 1, 2, 3})) << at;
        EXPECT_EQ(std::vector<int>(p._savedSystems.begin(), p._savedSystems.end()), (std::vector<int>{2, 2})) << at;
        ASSERT_EQ(p._selectedBlocks.size(), 1u);
        EXPECT_EQ(p._selectedBlocks[0].firstBar, 1) << at;
        EXPECT_TRUE(p.TestUpdateFlags(Piece::kAllFormatting));
    }
    PieceFromOxel f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    EXPECT_THROW(f.P().InsertBars(-1, 1), std::out_of_range);
}

TEST(PieceBarOperations, FillingABlockWithRests)
{
    // With a block only its bars and staves are filled, and nothing is asked.
    {
        PieceFromOxel f(kTwoStavesWithGaps);
        AnsweringUi ui;
        ScopedUi scoped(&ui);
        Piece& p = f.P();
        p.SetBlockSelection(1, 1, 2, 1);
        p.FillWithRestsInBlock();
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(PieceBarOperationsEventBars(*p.GetVoice(0)), (std::vector<int>{0, 2}));
        EXPECT_EQ(PieceBarOperationsEventBars(*p.GetVoice(1)), (std::vector<int>{0, 1, 2, 3}));
    }
    // Without a block the user is asked; "no" changes nothing, "yes" fills this piece, and "yes"
    // with Shift held fills every piece.
    const struct {
        MessageAnswer answer;
        bool shift;
        std::vector<int> first, second;
    } cases[] = {
        {MessageAnswer::No, false, {0, 2}, {0, 3}},
        {MessageAnswer::Yes, false, {0, 1, 2, 3}, {0, 3}},
        {MessageAnswer::Yes, true, {0, 1, 2, 3}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | | 1e | |\nEnd\nEnd\n"
                        "Music\nVoice\n Time{4/4} 1c | | | 1d |\nEnd\nEnd\n");
        AnsweringUi ui;   // after the document, which installs its own
        ui.answer = c.answer;
        ui.shift = c.shift;
        ScopedUi scoped(&ui);
        ASSERT_EQ(f.doc.NumPieces(), 2);
        f.P(0).FillWithRestsInBlock();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0], ": Fill empty bars with bar-rests?");
        EXPECT_EQ(PieceBarOperationsEventBars(*f.P(0).GetVoice(0)), c.first);
        EXPECT_EQ(PieceBarOperationsEventBars(*f.P(1).GetVoice(0)), c.second);
    }
}

TEST(PieceBarOperations, AutoCopyCopiesTheBlockBehindItselfAndFollowsIt)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | 1d | 1e | 1f |\nEnd\nEnd\n");
    Piece& p = f.P();
    EXPECT_FALSE(p.AutoCopy());
    p.SetBlockSelection(2, 0, 2, 1);
    ASSERT_TRUE(p.AutoCopy());
    ASSERT_EQ(p._selectedBlocks.size(), 1u);
    EXPECT_EQ(p._selectedBlocks[0].firstBar, 4);
    EXPECT_EQ(p._selectedBlocks[0].lastBar, 5);
    EXPECT_GE(p.NumBars(), 6);
    ASSERT_TRUE(p.AutoCopy());
    EXPECT_EQ(p._selectedBlocks[0].firstBar, 6);
    EXPECT_EQ(p._selectedBlocks[0].lastBar, 7);
    EXPECT_GE(p.NumBars(), 8);
    // The copies hold the block's notes: e and f, three times.
    const std::string voice = VoiceLines(PieceOxel(p));
    EXPECT_EQ(PieceBarOperationsEventBars(*p.GetVoice(0)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << voice;
}

TEST(PieceBarOperations, SplitBarsGetTheInvisibleBarline)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | 2d | 2e | 1f |\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_EQ(p.NumBars(), 4);
    p.UpdateBarMaxima();
    EXPECT_EQ(p.HideSplitBarlines(), 4);
    EXPECT_EQ(p.GetBarlineType(1), 0);
    EXPECT_EQ(p.GetBarlineType(2), 9);
    EXPECT_EQ(p.GetStaff(0)->GetStaffBar(2)->_barlineType, 9);
    EXPECT_EQ(p.GetBarlineType(3), 0);
}

TEST(PieceBarOperations, ClearingTheContentLeavesNoBarsStavesOrVoltas)
{
    PieceFromOxel f(kTwoStavesWithGaps);
    Piece& p = f.P();
    ASSERT_TRUE(p.AddVolta(1, 2, "1."));
    p.ClearContent();
    EXPECT_EQ(p.NumStaves(), 0);
    EXPECT_EQ(p.NumVoices(), 0);
    EXPECT_EQ(p.NumBars(), 0);
    EXPECT_TRUE(p._voltas.empty());
    EXPECT_EQ(p.FindLayout(), nullptr);
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kAllFormatting));
    // The bar list is ready for new bars.
    p.GetBarList().AppendBars(2, Meter(1, 4, 4), Key(0));
    EXPECT_EQ(p.NumBars(), 2);
}

TEST(PieceBarOperations, RehearsalMarksUpdatedMovedAndDeleted)
{
    PieceFromOxel f("Music\nStaff{}\nVoice\n Time{4/4} 1c | 1d | 1e | 1f |\nEnd\nEnd\n");
    Piece& p = f.P();
    MasterBarList& bars = p.GetBarList();
    ASSERT_TRUE(bars.GetBar(1)->AddRehearsalMark());
    ASSERT_TRUE(bars.GetBar(3)->AddRehearsalMark());
    auto text = [&](int bar) { return dynamic_cast<MBarText*>(bars.GetBar(static_cast<unsigned>(bar))->_rehearsalText); };
    ASSERT_NE(text(1), nullptr);
    ASSERT_NE(text(3), nullptr);

    // Numbers style: the texts follow after an update.
    p._rehearsalStyle.style = 1;
    p.UpdateRehearsalTexts();
    EXPECT_EQ(text(1)->GetPlainText(), "1");
    EXPECT_EQ(text(3)->GetPlainText(), "2");

    // Back to the default place, in the staff's units.
    text(1)->SetPos(CPoint(500, 500));
    p._rehearsalStyle.x = 100;
    p._rehearsalStyle.y = -600;
    p.ResetRehearsalPositions();
    // The x goes through the text's own x mode, so only the y is compared with the place.
    const CPoint expected = p.GetStaff(0)->ScalePoint(100, -600);
    EXPECT_EQ(text(1)->GetPos(), text(3)->GetPos());
    EXPECT_EQ(text(1)->GetPos().y, expected.y);
    EXPECT_NE(text(1)->GetPos().x, 500);

    p.DeleteRehearsalMarks();
    for (int i = 0; i < p.NumBars(); ++i) {
        EXPECT_EQ(bars.GetBar(static_cast<unsigned>(i))->_rehearsalMark, 0) << i;
        EXPECT_EQ(bars.GetBar(static_cast<unsigned>(i))->_rehearsalText, nullptr) << i;
    }
    EXPECT_EQ(p.LastRehearsalNumber(), 0);
}

TEST(PieceBarOperations, TextsOfOneStyleAreDeleted)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | 1d |\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_NE(p._pStyles, nullptr);
    MasterBar* bar = p.GetBarList().GetBar(1);
    ASSERT_TRUE(bar->AddRehearsalMark());
    const MBarText* mark = dynamic_cast<MBarText*>(bar->_rehearsalText);
    ASSERT_NE(mark, nullptr);
    const std::string markStyle = p._pStyles->GetSlot(mark->GetStyle().slot)->_nameEn;
    const int before = bar->NumAdditions();
    p.DeleteAdditionsWithStyle("no such style");
    EXPECT_EQ(bar->NumAdditions(), before);
    p.DeleteAdditionsWithStyle(markStyle);
    EXPECT_EQ(bar->NumAdditions(), before - 1);
    EXPECT_EQ(bar->_rehearsalMark, 0);
}

TEST(PieceBarOperations, LyricsStyleVariantForTheBlocksFirstStaff)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& p = f.P();
    p.SetLyricsStyle2();   // no block: nothing
    EXPECT_EQ(p.GetStaff(1)->_lyricsLayout._style.slot, 22);
    p.SetBlockSelection(0, 1, 1, 1);
    p.GetStaff(1)->ClearUpdateFlags(0xff);
    p.SetLyricsStyle2();
    EXPECT_EQ(p.GetStaff(1)->_lyricsLayout._style.slot, 23);
    EXPECT_TRUE(p.GetStaff(1)->TestUpdateFlags(16));
    EXPECT_EQ(p.GetStaff(0)->_lyricsLayout._style.slot, 22);
    EXPECT_TRUE(p.CheckStaffCountChangeable().ok);
}

TEST(PieceBarOperations, ABarlineBreakAfterAStaffSplitsTheBarlineGroups)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nStaff{}\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_EQ(p.NumStaves(), 3);
    p._bracketGroup->Clear();
    p._braceGroup->Clear();
    p.RebuildBarlineGroupings();
    ASSERT_FALSE(p._vBarlineGroups.empty());
    EXPECT_TRUE(p._vBarlineGroups[0]->ConnectsToNext(0));
    EXPECT_TRUE(p._vBarlineGroups[0]->ConnectsToNext(1));
    p.GetStaff(0)->_breakBarline = true;
    p.RebuildBarlineGroupings();
    EXPECT_FALSE(p._vBarlineGroups[0]->ConnectsToNext(0));
    EXPECT_TRUE(p._vBarlineGroups[0]->ConnectsToNext(1));
    EXPECT_EQ(p.GroupingText(), "1-1,2-3,");
    // A copied staff keeps the break.
    MasterStaff copy(*p.GetStaff(0));
    EXPECT_TRUE(copy._breakBarline);
}

TEST(PieceBarOperations, TheColourShapesViewSetsThePiecesDisplayMode)
{
    PieceFromOxel f("Music\nVoice\n 4c d e f |\nEnd\nEnd\n");
    Piece& p = f.P();
    MasterStaff& staff = *p.GetStaff(0);
    EXPECT_EQ(p._displayMode, 2);
    EnableColorShapes(staff);   // the option is off: nothing
    EXPECT_EQ(p._displayMode, 2);
    staff._colorShapes.Reset(&staff);
    EnableColorShapes(staff);
    EXPECT_EQ(p._displayMode, 0);
    EXPECT_EQ(staff._lineColor, 0x00FFFFFFu);
    DisableColorShapes(staff);
    EXPECT_EQ(p._displayMode, 2);
    EXPECT_EQ(staff._lineColor, 0u);
}

TEST(StaffBarQueries, BarsReadyFollowsTheVoicesPendingLayout)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n 1c | 1d |\nEnd\nVoice\n 1e | 1f |\nEnd\nEnd\n");
    Piece& p = f.P();
    MasterStaff& upper = *p.GetStaff(0);
    MasterStaff& lower = *p.GetStaff(1);
    for (Voice* v : p._voices)
        v->ClearUpdateFlags(0xff);
    EXPECT_TRUE(upper.BarsReady(0, 1));
    EXPECT_FALSE(upper.BarsReady(0, 2));   // no bar 2
    p.GetVoice(0)->SetUpdateFlags(8);
    EXPECT_FALSE(upper.BarsReady(0, 1));
    EXPECT_TRUE(lower.BarsReady(0, 1));
    // A voice of the upper staff shown on the lower one counts only where it puts notes there.
    lower.AddShownVoice(p.GetVoice(0));
    EXPECT_TRUE(lower.BarsReady(0, 1));
    p.GetVoice(0)->GetFirstEvent()->_extern = 1;
    EXPECT_FALSE(lower.BarsReady(0, 0));
    EXPECT_TRUE(lower.BarsReady(1, 1));
}

TEST(StaffBarQueries, TheVoltaGoesAboveTheTopOrBelowTheBottom)
{
    PieceFromOxel f("Music\nVoice\n 1c | 1d | 1e |\nEnd\nEnd\n");
    Piece& p = f.P();
    MasterStaff& staff = *p.GetStaff(0);
    staff.GetStaffBar(1)->_extentTop = -900;
    staff.GetStaffBar(1)->_extentBottom = 1200;
    staff.GetStaffBar(2)->_extentTop = -300;
    staff.GetStaffBar(2)->_extentBottom = 1500;
    staff._voltaLayout._below = false;
    EXPECT_EQ(staff.PlaceVolta(1, 2), staff._voltaLayout.GetLineY(staff._scale, -900));
    staff._voltaLayout._below = true;
    EXPECT_EQ(staff.PlaceVolta(1, 2), staff._voltaLayout.GetLineY(staff._scale, 1500));
    staff.GetStaffBar(1)->_voltaY = 70;
    EXPECT_EQ(staff.PlaceVolta(1, 2), staff._voltaLayout.GetLineY(staff._scale, 1500) + 70);
}

TEST(StaffBarQueries, SwitchesOfARangeAndMarkedBars)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n 1c | 1d | 1e | 1f |\nEnd\nVoice\n 1c | 1d | 1e | 1f |\nEnd\nEnd\n");
    Piece& p = f.P();
    MasterStaff& a = *p.GetStaff(0);
    MasterStaff& b = *p.GetStaff(1);
    a._switches.SetRange(1, 1, 1);
    b.CopySwitchesFrom(a, 1, 1, 3);
    EXPECT_TRUE(b._switches.IsShown(1));
    EXPECT_FALSE(b._switches.IsShown(3));

    for (int i = 0; i <= a.NumBars(); ++i)
        a.GetStaffBar(i)->ClearUpdateFlags(0xff);
    a.GetStaffBar(2)->SetUpdateFlags(1);
    a.RebuildMarkedBars();
    for (int i = 0; i <= a.NumBars(); ++i)
        EXPECT_FALSE(a.GetStaffBar(i)->TestUpdateFlags(1)) << i;
}

TEST(PieceBarOperations, ABarInsertedAtTheStartMovesTheMusicRight)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n Time{3/4} 2.c | 2.d |\nEnd\nVoice\n 2.e | 2.f |\nEnd\nEnd\n");
    Piece& p = f.P();
    p.InsertBarAtStart();
    EXPECT_EQ(p.NumBars(), 3);
    EXPECT_EQ(p.GetStaff(1)->NumBars(), 3);
    EXPECT_EQ(p.GetBarList().GetBar(0)->_meter.ToString(), "3/4");
    EXPECT_EQ(PieceBarOperationsEventBars(*p.GetVoice(0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(PieceBarOperationsEventBars(*p.GetVoice(1)), (std::vector<int>{1, 2}));
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kAllFormatting));
}

TEST(PieceBarOperations, AKeyChangeKeepsThePitchesOrTheWrittenAccidentals)
{
    const struct {
        int mode;
        MessageAnswer answer;
        int alteration;   // of the f in bar 1 after the change to one sharp
        size_t questions;
    } cases[] = {
        {1, MessageAnswer::No, 0, 0},    // the pitch stays: f natural
        {2, MessageAnswer::No, 1, 0},    // the written note stays: now f sharp
        {0, MessageAnswer::Yes, 0, 1},   // asked; yes adapts the accidentals
        {0, MessageAnswer::No, 1, 1},
    };
    for (const auto& c : cases) {
        PieceFromOxel f("Music\nVoice\n Time{4/4} 1f | 1f | 1f |\nEnd\nEnd\n");
        AnsweringUi ui;   // after the document, which installs its own
        ui.answer = c.answer;
        ScopedUi scoped(&ui);
        Piece& p = f.P();
        EXPECT_EQ(p.ChangeKey(Key(1), c.mode, 1), 2) << c.mode;
        EXPECT_EQ(ui.boxes.size(), c.questions);
        const auto notes = WrittenNotes(*p.GetVoice(0));
        ASSERT_EQ(notes.size(), 3u);
        EXPECT_EQ(notes[0][0].second, 0) << c.mode;
        EXPECT_EQ(notes[1][0].second, c.alteration) << c.mode << " " << static_cast<int>(c.answer);
        EXPECT_EQ(notes[2][0].second, c.alteration) << c.mode;
        EXPECT_FALSE(p._midiTracksValid);
        // The same key again changes nothing.
        EXPECT_EQ(p.ChangeKey(Key(1), 1, 1), 0);
    }
}

TEST(PieceBarOperations, ABarlineSetOnThePieceShowsOnEveryStaff)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n 1c | 1d | 1e |\nEnd\nVoice\n 1c | 1d | 1e |\nEnd\nEnd\n");
    Piece& p = f.P();
    for (int bar : {1, 3}) {   // 3: the closing bar
        for (int s = 0; s < 2; ++s)
            p.GetStaff(s)->GetStaffBar(bar)->ClearUpdateFlags(0xff);
        p._midiTracksValid = true;
        EXPECT_TRUE(p.SetBarlineType(bar, 3));
        EXPECT_EQ(p.GetBarList().GetBar(static_cast<unsigned>(bar))->_barlineType, 3);
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(p.GetStaff(s)->GetStaffBar(bar)->_barlineType, 3) << bar << " " << s;
            EXPECT_TRUE(p.GetStaff(s)->GetStaffBar(bar)->TestUpdateFlags(1));
        }
        EXPECT_FALSE(p._midiTracksValid);
    }
}

// A line that ends at a bar rather than at an event (a dashed line given its last bar) ends at the
// same music when bars are put in before that bar: its bar moves on with them.
TEST(PieceBarOperations, ALineEndingAtABarMovesOnWithBarsPutInBeforeIt)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 4c StartDashLine{tobar=2} d e f | g a h c | 1c | 1d |\nEnd\nEnd\n");
    Piece& p = f.P();
    Voice& voice = *p.GetVoice(0);
    ASSERT_EQ(voice._spans.size(), 1u);
    ASSERT_EQ(voice._spans[0]->_to, nullptr);
    ASSERT_EQ(voice._spans[0]->GetToBar(), 2);
    ASSERT_TRUE(p.InsertBars(1, 2));
    EXPECT_EQ(voice._spans[0]->GetFromBar(), 0);
    EXPECT_EQ(voice._spans[0]->GetToBar(), 4);
}
