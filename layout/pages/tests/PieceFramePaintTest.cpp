// One page frame of a piece painted by this library: an invisible piece draws
// nothing, the frame's marks show only on the screen, a one-bar piece in shift
// mode gets no system handles, and a failure while a system is drawn is reported
// with the system and passes on.
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/LayoutPagePainter.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct PaintedPieceFrames
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();

    explicit PaintedPieceFrames(int bars)
    {
        SetLanguage(0);
        std::string music;
        for (int i = 0; i < bars; ++i)
            music += "c d e f | ";
        const std::string text = "Music\nVoice\n Time{4/4} " + music + "\nEnd\nEnd\n";
        EXPECT_EQ(ReadOxelText(*doc, text, true), DocParser::kReadToEnd);
        doc->Reformat();
        P().RebuildPieceFrames();
    }
    Piece& P() { return *doc->GetPiece(0); }
};

// Counts the systems instead of drawing them; the system numbered `failAt` throws.
class CountingPainter : public LayoutPagePainter
{
public:
    void DrawSystem(XDC&, SystemLine& s, CPoint) const override
    {
        if (outOfRange)
            throw std::out_of_range("row");
        if (s._lineIndex == failAt)
            throw 7;
        ++drawn;
    }
    mutable int drawn = 0;
    int failAt = -1;
    bool outOfRange = false;
};

TEST(PieceFramePaint, AnInvisiblePieceDrawsNothing)
{
    PaintedPieceFrames f(8);
    CountingPainter painter;
    ScopedPagePainter installed(&painter);
    Piece& p = f.P();
    p._isActive = true;
    p._invisible = true;
    RecordingDC dc;
    p.DrawFrame(dc, 0, 0, 0);
    EXPECT_EQ(dc.Text(), "");
    EXPECT_EQ(painter.drawn, 0);

    p._invisible = false;
    p.DrawFrame(dc, 0, 0, 0);
    PageFrameRect r;
    ASSERT_TRUE(p.GetFrameRecord(0, r));
    EXPECT_EQ(painter.drawn, r.lastSystem - r.firstSystem + 1);
    EXPECT_NE(dc.Text(), "");   // the active piece's dotted frame
}

TEST(PieceFramePaint, FrameMarksOnlyOnTheScreen)
{
    PaintedPieceFrames f(8);
    CountingPainter painter;
    ScopedPagePainter installed(&painter);
    Piece& p = f.P();
    p._isActive = false;
    RecordingDC plain;
    p.DrawFrame(plain, 0, 0, 0);
    EXPECT_EQ(plain.Text(), "");   // not active, no shift mode, no debug frame

    p._moving = 1;
    RecordingDC moving;
    p.DrawFrame(moving, 0, 0, 0);
    EXPECT_NE(moving.Text(), "");
    RecordingDC printing;
    printing._printing = true;
    p.DrawFrame(printing, 0, 0, 0);
    EXPECT_EQ(printing.Text(), "");
}

TEST(PieceFramePaint, AOneBarPieceInShiftModeShowsNoSystemHandles)
{
    CountingPainter painter;
    ScopedPagePainter installed(&painter);
    PaintedPieceFrames one(1);
    one.doc->_shiftMode = true;
    RecordingDC dc;
    one.P().DrawFrame(dc, 0, 0, 0);
    PieceFrame* frame = one.P().GetPieceFrame(0);
    ASSERT_FALSE(frame->_systemHandles.empty());
    EXPECT_EQ(frame->_systemHandles[0].upperVisible, 0);

    PaintedPieceFrames many(40);
    many.doc->_shiftMode = true;
    RecordingDC dc2;
    many.P().DrawFrame(dc2, 0, 0, 0);
    PieceFrame* f2 = many.P().GetPieceFrame(0);
    ASSERT_GE(f2->_systemHandles.size(), 2u);
    EXPECT_EQ(f2->_systemHandles[0].upperVisible, 1);
    EXPECT_EQ(f2->_systemHandles[0].lower.top, f2->_systemHandles[0].upper.bottom);
    EXPECT_EQ(f2->_upperHandle.visible, 1);
}

TEST(PieceFramePaint, AFailureWhileDrawingASystemIsReportedAndStopsThePage)
{
    PaintedPieceFrames f(40);
    Piece& p = f.P();
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout.NumSystems(), 4);
    ASSERT_GE(layout._pages[0].lastSystem, 3);
    CountingPainter painter;
    ScopedPagePainter installed(&painter);
    painter.failAt = 3;
    RecordingDC dc;
    EXPECT_ANY_THROW(p.DrawFrame(dc, 0, 0, 0));
    EXPECT_EQ(painter.drawn, 3);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    const SystemLine& s = *layout.GetSystem(3);
    EXPECT_NE(f.recording.boxes[0].find("Crashed when drawing staff 3 (bar " + std::to_string(s.GetFirstBar()) +
                                        " to " + std::to_string(s.GetLastBar()) + ")"),
              std::string::npos)
        << f.recording.boxes[0];

    painter.failAt = -1;
    painter.outOfRange = true;
    f.recording.boxes.clear();
    EXPECT_THROW(p.DrawFrame(dc, 0, 0, 0), std::out_of_range);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_NE(f.recording.boxes[0].find("out-of-range when drawing staff 0"), std::string::npos);
}

} // namespace
