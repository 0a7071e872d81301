// A piece's page frames drawn on pages: the heading rows above the first frame and
// below the last, the grey line of a dragged heading text, the shift-mode handles
// with their fixed look, and the measure of system distances.
#include "document/PieceFrame.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "document/PageGrid.h"
#include "document/PageFrames.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "text/TextObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string PieceFrameDrawBars(int n)
{
    std::string music;
    for (int i = 0; i < n; ++i)
        music += "c d e f | ";
    return "Music\nVoice\n Time{4/4} " + music + "\nEnd\nEnd\n";
}

class PieceFrameDrawTest : public ::testing::Test
{
protected:
    explicit PieceFrameDrawTest(int bars = 24) : f(PieceFrameDrawBars(bars))
    {
        AppSettings::_displayAsPrinted = true;
        AppSettings::_dontDrawBarcontent = true;
        Piece& p = f.P();
        p._titleLayout.SetDefault(0);
        p.SetTitle("Sonatina");
        p.SetComposer("A. Composer");
        p.SetHeaderTextWidth();
        p.ArrangeHeaderTexts();
        f.doc->Reformat();
    }
    std::string Page(int index, bool printing = true)
    {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = printing;
        f.doc->PaintPage(dc, index);
        return dc.Text();
    }

    ViewSettings keep;
    FormattedPiece f;
};

TEST_F(PieceFrameDrawTest, APageWithAHeadingDrawsItsTextsAsRecorded)
{
    ExpectMatchesGolden(Page(0), "layout/pages/tests/data/page-with-heading.txt");
}

TEST_F(PieceFrameDrawTest, TheHeadingStandsAboveTheFirstSystem)
{
    const std::string text = Page(0);
    const size_t title = text.find("text \"S\"");
    const size_t composer = text.find("text \"A\"");
    ASSERT_NE(title, std::string::npos) << text;
    ASSERT_NE(composer, std::string::npos);
    // The heading rows come after the frame's systems, in the room above them.
    EXPECT_GT(title, text.find("color=#000000"));
    PageFrameRect frame;
    ASSERT_TRUE(f.P().GetFrameRecord(0, frame));
    const TextObject* t = f.P().GetPieceText(PieceHeader::kTitle);
    const int headingTop = frame.y - f.P()._header.height;
    EXPECT_GE(headingTop, f.doc->_pageLayout.topMargin);
    EXPECT_LE(headingTop + t->GetPos().y + t->GetBox().bottom, frame.y + f.System(0).GetFirstStaffTop() + f.System(0)._y);
}

TEST_F(PieceFrameDrawTest, AClickOnAHeadingTextAsksForItsToolInTheHeadingStep)
{
    Piece& p = f.P();
    const TextObject* title = p.GetPieceText(PieceHeader::kTitle);
    const CRect box = title->GetBox();
    // On the first character of the title, relative to where the top row is drawn.
    const CPoint on(title->GetPos().x + box.left + 50, title->GetPos().y + (box.top + box.bottom) / 2);
    TextToolRequest r = p.HeaderTextToolForClick(on, false, false, TitleLayout::kTop);
    EXPECT_EQ(r.kind, TextToolRequest::kMover);
    EXPECT_TRUE(r.verticalOnly);
    ASSERT_NE(r.undoCaption, nullptr);
    EXPECT_EQ(std::string(r.undoCaption), "Change piecetext");
    r = p.HeaderTextToolForClick(on, true, false, TitleLayout::kTop);
    EXPECT_EQ(r.kind, TextToolRequest::kChanger);
    EXPECT_EQ(r.undoCaption, nullptr);
    // The title is not in the right row, and nothing lies far below the heading.
    EXPECT_EQ(p.HeaderTextToolForClick(on, false, false, TitleLayout::kRight).kind, TextToolRequest::kNone);
    EXPECT_EQ(p.HeaderTextToolForClick(CPoint(on.x, on.y + 50000), false, false, TitleLayout::kTop).kind,
              TextToolRequest::kNone);
    EXPECT_EQ(p.HeaderTextToolForClick(on, false, false, 7).kind, TextToolRequest::kNone);
}

TEST(PieceFrameDraw, TheBottomRowStandsBelowWhatHangsUnderTheLastStaff)
{
    // Notes two octaves down hang far below the last staff; the copyright line of the
    // heading's bottom row goes below them, not below the staff's bottom line.
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    FormattedPiece f("Music\nVoice\n Time{4/4} c d e f | \\\\c \\\\c d e |\nEnd\nEnd\n");
    Piece& p = f.P();
    p._titleLayout.SetDefault(0);
    p._titleLayout._items[TitleLayout::kBottom] = {PieceHeader::kCopyright};
    p.SetCopyright("Public domain");
    p.SetHeaderTextWidth();
    p.ArrangeHeaderTexts();
    f.doc->Reformat();
    const SystemLine& last = *p.GetLayout().GetSystem(p.GetLayout().NumSystems() - 1);
    const SystemRow& row = last.GetRow(last.NumRows() - 1);
    ASSERT_GT(row.lowerContent, row.lowerStaff + 300);
    PageFrameRect frame;
    ASSERT_TRUE(p.GetFrameRecord(p.NumPieceFrames() - 1, frame));
    const int contentBottom = frame.y + last._y + row.offset + row.lowerContent;

    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    f.doc->PaintPage(dc, f.doc->NumPages() - 1);
    const std::string text = dc.Text();
    // Its first letter, as the line is drawn letter by letter.
    const size_t at = text.find("text \"P\" at ");
    ASSERT_NE(at, std::string::npos) << text;
    const size_t comma = text.find(',', at);
    const int y = std::atoi(text.c_str() + comma + 1);
    const TextObject* copyright = p.GetPieceText(PieceHeader::kCopyright);
    ASSERT_NE(copyright, nullptr);
    // The text's top: its anchor less the part of its box above the anchor.
    EXPECT_GE(y + copyright->GetBox().top, contentBottom);
}

class LongPieceFrameDrawTest : public PieceFrameDrawTest
{
protected:
    LongPieceFrameDrawTest() : PieceFrameDrawTest(320) {}
};

TEST_F(LongPieceFrameDrawTest, OnlyTheFirstFrameShowsTheTopRowsAndOnlyTheLastTheBottomRow)
{
    Piece& p = f.P();
    ASSERT_GE(p.NumPieceFrames(), 2);
    EXPECT_NE(Page(0).find("text \"S\""), std::string::npos);
    EXPECT_EQ(Page(1).find("text \"S\""), std::string::npos);

    // A copyright line in the bottom row goes below the last frame's last system.
    p._titleLayout._items[TitleLayout::kBottom] = {PieceHeader::kCopyright};
    p.SetCopyright("Public domain");
    p.SetHeaderTextWidth();
    p.ArrangeHeaderTexts();
    const int last = p.NumPieceFrames() - 1;
    EXPECT_EQ(Page(0).find("text \"P\""), std::string::npos);
    int lastPage = -1;
    for (int i = 0; i < f.doc->NumPages(); ++i)
        if (Page(i).find("text \"P\"") != std::string::npos)
            lastPage = i;
    EXPECT_EQ(lastPage, f.doc->NumPages() - 1);
    EXPECT_GE(last, 1);
}

TEST_F(PieceFrameDrawTest, ADraggedFirstTextOfARowWithoutSeparatorShowsTheLineWidth)
{
    Piece& p = f.P();
    TextObject* composer = p.GetPieceText(PieceHeader::kComposer);
    const int row = p.RowOfSlot(PieceHeader::kComposer);
    ASSERT_GE(row, 0);
    ASSERT_FALSE(p._titleLayout._alignFlag[row]);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    p.DrawHeaderRow(dc, row, CPoint(1000, 2000));
    EXPECT_EQ(dc.Text().find("color=#B4B4B4"), std::string::npos);
    composer->_state |= Selectable::kPicked;
    RecordingDC picked;
    picked.SetScaleFromDevice(1.0f);
    p.DrawHeaderRow(picked, row, CPoint(1000, 2000));
    const std::string text = picked.Text();
    const size_t line = text.find("color=#B4B4B4");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_LT(line, text.find("text \"A\""));
    // One pixel high, from the origin to the origin plus the piece's line width.
    CRect expected(1000, 2000 + composer->GetPos().y + composer->GetBox().top, 1000 + p.GetHeaderLineWidth(), 0);
    picked.ScaleRect(expected);
    EXPECT_NE(text.find("fill " + std::to_string(expected.left) + "," + std::to_string(expected.top) + " "
                        + std::to_string(expected.right) + "," + std::to_string(expected.top + 1)),
              std::string::npos)
        << text;
    composer->_state = 0;
    // A row with its own separator shows no line.
    TextObject* title = p.GetPieceText(PieceHeader::kTitle);
    title->_state |= Selectable::kPicked;
    RecordingDC top;
    p.DrawHeaderRow(top, TitleLayout::kTop, CPoint(0, 0));
    EXPECT_EQ(top.Text().find("color=#B4B4B4"), std::string::npos);
    title->_state = 0;
}

TEST_F(PieceFrameDrawTest, ShiftModeHandlesShowWhetherTheirFrameIsFixed)
{
    Piece& p = f.P();
    ASSERT_GT(p.GetLayout().NumSystems(), 1);
    f.doc->_shiftMode = true;
    Page(0, false);
    PieceFrame* frame = p.GetPieceFrame(0);
    EXPECT_EQ(frame->_upperHandle.look, 0);   // not among the fixed frames
    EXPECT_EQ(frame->_upperHandle.visible, 1);
    ASSERT_FALSE(frame->_systemHandles.empty());
    EXPECT_EQ(frame->_systemHandles[0].upperVisible, 1);
    p._fixedPageFrames.AddFrame(p.GetLayout().NumSystems(), false);
    Page(0, false);
    EXPECT_EQ(frame->_upperHandle.look, 1);
    p._fixedPageFrames.GetFrame(0).yfix = true;
    const std::string text = Page(0, false);
    EXPECT_EQ(frame->_lowerHandle.look, 2);
    EXPECT_NE(text.find("color=#FFDCBE"), std::string::npos) << text;   // the fixed look's fill
    f.doc->_shiftMode = false;
    Page(0, false);
    EXPECT_EQ(frame->_systemHandles[0].upperVisible, 0);
    // The device carries the shift mode only while the page is painted.
    f.doc->_shiftMode = true;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    f.doc->PaintPage(dc, 0);
    EXPECT_FALSE(dc._shiftMarks);
    f.doc->_shiftMode = false;
}

TEST_F(PieceFrameDrawTest, TheMeasureOfSystemDistancesShowsWhileASystemIsDragged)
{
    Piece& p = f.P();
    ASSERT_GT(p.GetLayout().NumSystems(), 2);
    // Each measure's label "%5.1f mm" draws two letters m.
    auto letters = [&] {
        const std::string text = Page(0);
        int n = 0;
        for (size_t at = text.find("text \"m\""); at != std::string::npos; at = text.find("text \"m\"", at + 1))
            ++n;
        return n;
    };
    const int plain = letters();
    p._showSystemDistance = true;
    p._distanceSystem = 1;
    struct Case
    {
        int mode, measures;
    };
    for (const Case c : {Case{0, 2}, Case{1, 1}, Case{2, 1}}) {
        p._distanceMode = c.mode;
        EXPECT_EQ((letters() - plain) / 2, c.measures) << "mode " << c.mode;
    }
    p._distanceSystem = 0;   // the frame's first system: only mode 1 measures from the frame's top
    p._distanceMode = 2;
    EXPECT_EQ(letters(), plain);
    p._distanceMode = 1;
    EXPECT_EQ((letters() - plain) / 2, 1);
    const std::string text = Page(0);
    EXPECT_NE(text.find("color=#FF0000"), std::string::npos) << text;
    p._showSystemDistance = false;
    EXPECT_EQ(Page(0).find("color=#FF0000"), std::string::npos);
}

} // namespace

namespace {

// Keeps the grid settings of the view and puts them back.
struct GridSettings
{
    bool overlay = AppSettings::_overlayGrid, printed = AppSettings::_displayAsPrinted;
    ~GridSettings()
    {
        AppSettings::_overlayGrid = overlay;
        AppSettings::_displayAsPrinted = printed;
    }
};

TEST_F(PieceFrameDrawTest, ThePageGridLiesUnderOrOverTheMusicOnTheScreenOnly)
{
    GridSettings keepGrid;
    AppSettings::_displayAsPrinted = false;
    PageGrid& grid = f.doc->_pageGrid;
    grid.visible = true;
    grid.delta = CPoint(1000, 1000);
    const std::string gridPen = "w=0 color=#96ACFA";   // the line at the grid start's tenth step
    AppSettings::_overlayGrid = false;
    std::string text = Page(0, false);
    const size_t music = text.find("color=#000000");
    ASSERT_NE(text.find(gridPen), std::string::npos) << text;
    EXPECT_LT(text.find("color=#E5EAFA"), music);
    AppSettings::_overlayGrid = true;
    text = Page(0, false);
    EXPECT_GT(text.find("color=#E5EAFA"), text.find("color=#000000"));
    // Paper and the view as printed show no grid, over the music or under it.
    for (bool overlay : {false, true}) {
        AppSettings::_overlayGrid = overlay;
        EXPECT_EQ(Page(0, true).find("color=#E5EAFA"), std::string::npos);
        AppSettings::_displayAsPrinted = true;
        EXPECT_EQ(Page(0, false).find("color=#E5EAFA"), std::string::npos);
        AppSettings::_displayAsPrinted = false;
    }
    grid.visible = false;
    EXPECT_EQ(Page(0, false).find("color=#E5EAFA"), std::string::npos);
}

TEST_F(PieceFrameDrawTest, ThePieceViewDrawsTheActivePiecesSystemWithItsLabels)
{
    f.doc->SetActivePiece(0);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    f.doc->_pieceViewActions[&dc] = CRect(1, 2, 3, 4);   // an area of an earlier paint
    f.doc->PaintPieceView(dc);
    EXPECT_EQ(dc._page, nullptr);
    EXPECT_EQ(f.doc->_pieceViewActions.count(&dc), 0u);
    RecordingDC system;
    system.SetScaleFromDevice(1.0f);
    system._printing = true;
    f.P().GetRollViewSystem()->Draw(system, CPoint(0, 0), true, false);
    EXPECT_EQ(dc.Text(), system.Text());
    EXPECT_NE(dc.Text().find("color=#000000"), std::string::npos);
}

} // namespace
