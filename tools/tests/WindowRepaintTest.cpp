// WindowRepaintTest.cpp: the score window after an edit draws again only where its marks
// changed; what it then shows is, pixel for pixel, what a paint of the whole window shows.
#include "commands/undo/CommandHolder.h"
#include "commands/undo/UndoManager.h"
#include "document/Piece.h"
#include "tools/NoteEntryTools.h"
#include "tools/Tool.h"
#include "tools/tests/ToolTestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Staves of beamed notes, with the bars named empty (staff, bar) left empty for a click.
std::string StavesScore(int staves, int bars, const std::vector<std::pair<int, int>>& empty)
{
    std::string text = "Music\n";
    for (int s = 0; s < staves; ++s)
        text += "Staff{name=\"Staff " + std::to_string(s + 1) + "\"}\n";
    for (int s = 0; s < staves; ++s) {
        text += "Voice\n Time{4/4}";
        for (int b = 0; b < bars; ++b) {
            bool gap = false;
            for (const auto& [staff, bar] : empty)
                gap = gap || (staff == s && bar == b);
            text += gap ? " |" : " 8e f g f 4e e |";
        }
        text += "\nEnd\n";
    }
    return text + "End\n";
}

// Where the two pictures differ: the count of pixels and their box.
struct PictureDifference
{
    int pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    std::string Text() const
    {
        return std::to_string(pixels) + " pixels in " + std::to_string(left) + "," + std::to_string(top) + " .. "
               + std::to_string(right) + "," + std::to_string(bottom);
    }
};

PictureDifference Compare(const QImage& a, const QImage& b)
{
    PictureDifference d;
    if (a.size() != b.size()) {
        d.pixels = -1;
        return d;
    }
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    const size_t rowBytes = static_cast<size_t>(x.width()) * 4;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        if (std::memcmp(p, q, rowBytes) == 0)
            continue;
        for (int column = 0; column < x.width(); ++column)
            if (p[column] != q[column]) {
                if (d.pixels++ == 0) {
                    d.left = d.right = column;
                    d.top = d.bottom = row;
                }
                d.left = std::min(d.left, column);
                d.right = std::max(d.right, column);
                d.top = std::min(d.top, row);
                d.bottom = std::max(d.bottom, row);
            }
    }
    return d;
}

class WindowRepaintTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        TheNoteTemplate().noteValue = NoteValue(NVQuarter, 0, 1, 1);
        TheNoteTemplate().kind = 2;
    }
};

} // namespace

// Each step of the table is painted as the window paints it after the step, then again whole;
// the two pictures must not differ in a pixel. Adding a note moves the staves under it by a
// pixel here and there, makes a bar full or leaves it short, and undoing puts all back. A new
// key from the first bar on lays out every bar shown anew: that paint is whole, and the edits
// after it draw again only their part.
TEST_F(WindowRepaintTest, AfterEachEditThePartDrawnAgainLeavesTheWindowAsAWholePaint)
{
    struct Step
    {
        const char* name;
        int bar, staff;   // a click into this bar, `fraction` through it on line `step`; -1: an undo;
                          // -2: a new key of three sharps from the first bar on, as the key tool sets it
        double fraction;
        int step;
        bool partial = true;   // whether the paint after it draws only a part of the window
    };
    const std::vector<Step> steps = {
        {"a note into an empty bar of the first staff", 2, 0, 0.5, 4},
        {"a note into an empty bar of a middle staff", 5, 2, 0.3, 8},
        {"a second note into that bar", 5, 2, 0.7, 2},
        {"undo", -1, -1, 0, 0},
        {"undo", -1, -1, 0, 0},
        {"undo", -1, -1, 0, 0},
        {"a new key through the piece", -2, -1, 0, 0, false},
        {"a note after the new key", 2, 0, 0.5, 4},
        {"undo of the note", -1, -1, 0, 0},
        {"undo of the key", -1, -1, 0, 0, false},
    };
    struct Seen
    {
        PictureDifference difference;
        bool partial = false, changed = false;
    };
    std::vector<Seen> seen;
    ASSERT_TRUE(Run(StavesScore(6, 40, {{0, 2}, {2, 5}}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        QWidget* widget = s.Widget();
        widget->repaint();
        for (const Step& step : steps) {
            const QImage before = widget->grab().toImage();
            if (step.bar >= 0) {
                s.Click(s.At(step.bar, step.fraction, step.step, step.staff));
            } else if (step.bar == -2) {
                Piece& piece = s.GetPiece();
                ToolResult result;
                {
                    CommandHolder keyStep;
                    keyStep.BeginKeyChange(&piece, 0, "Change key");
                    const int changed = piece.ChangeKey(Key(3), 1, 0);
                    piece.SetUpdateFlags(Piece::kAllFormatting);
                    result.TellEditedBars(0, std::max(changed, 1) - 1, true);
                }
                result.updateLevel = 2;
                result.redraw = true;
                result.handled = true;
                s.Score().ProcessToolResult(result);
            } else {
                TheUndoManager().Undo();
            }
            widget->repaint();
            Seen now;
            const CRect area = s.Score().LastPaintArea();
            // The window's client area, beside its scroll bars.
            const RECT client = GetClientRect(s.Window().ClientWindow().Handle());
            now.partial = area.Width() > 0 && area.Width() * area.Height() < client.right * client.bottom;
            const QImage shown = widget->grab().toImage();
            s.Score().PaintWholeNext();
            const QImage whole = widget->grab().toImage();
            now.difference = Compare(shown, whole);
            now.changed = Compare(before, whole).pixels != 0;
            seen.push_back(now);
        }
    }));
    ASSERT_EQ(seen.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        EXPECT_TRUE(seen[i].changed);
        EXPECT_EQ(seen[i].partial, steps[i].partial);
        EXPECT_EQ(seen[i].difference.pixels, 0) << seen[i].difference.Text();
    }
}
