// BarAttachmentDrawTest.cpp: the texts, symbols and shapes attached to a staff's bar are drawn
// with the bar, from the bar's start on the staff where the system being drawn puts it, in
// every system of a page, at their place within the bar however wide the line makes it.
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/pages/tests/BarAttachedMusic.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/pages/tests/RecordedMarks.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct BarAttached : PrintedPiece
{
    BarAttached() : PrintedPiece(BarAttachedMusic(), 2) {}
};

std::vector<RecordedMark> DrawSystem(BarAttached& f, int system)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    const PaintingScale fonts(dc.GetScale());
    f.System(system).Draw(dc, CPoint(1000, 1500), false, false);
    return RecordedMarks(dc.Text());
}

std::vector<RecordedMark> Only(const std::vector<RecordedMark>& marks, const std::string& what)
{
    std::vector<RecordedMark> out;
    for (const RecordedMark& m : marks)
        if (m.what == what)
            out.push_back(m);
    return out;
}

}  // namespace

TEST(BarAttachmentDraw, EverySystemDrawsTheTextSymbolAndFrameOfItsBarAtTheStaff)
{
    BarAttached f;
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    RecordingDC probe;
    probe.SetScaleFromDevice(1.0f);
    const int dy = probe.Scale(1500 + f.System(1)._y) - probe.Scale(1500 + f.System(0)._y);
    ASSERT_GT(dy, 0);
    const std::vector<RecordedMark> first = DrawSystem(f, 0);
    const std::vector<RecordedMark> second = DrawSystem(f, 1);
    for (const std::string& what : {std::string("text \"p\""), std::string("rect")}) {
        SCOPED_TRACE(what);
        const std::vector<RecordedMark> a = Only(first, what);
        const std::vector<RecordedMark> b = Only(second, what);
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        ASSERT_EQ(a[0].points.size(), b[0].points.size());
        for (size_t k = 0; k < a[0].points.size(); ++k)
            EXPECT_NEAR(b[0].points[k].y - a[0].points[k].y, dy, 1);
    }
    // The text stands above the staff, the frame lower down; both begin to the right of the
    // system's first bar line.
    const RecordedMark text = Only(first, "text \"p\"")[0];
    const RecordedMark frame = Only(first, "rect")[0];
    const int top = probe.Scale(1500 + f.System(0)._y);
    EXPECT_LT(text.points[0].y, top);
    EXPECT_GT(frame.points[0].y, top);
    EXPECT_GT(text.points[0].x, probe.Scale(1000 + f.System(0)._x));
    EXPECT_GT(frame.points[0].x, probe.Scale(1000 + f.System(0)._x));
}

TEST(BarAttachmentDraw, AnAttachmentKeepsItsPlaceWithinTheBarAsTheLineStretchesIt)
{
    BarAttached f;
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    // The fermata stands at half the bar's width from the end of its lead in both systems,
    // although the first system's bar holds the meter and so is laid out differently.
    for (int system : {0, 1}) {
        SCOPED_TRACE(system);
        const MasterBar& bar = *f.P().GetBarList().GetBar(f.System(system)._firstBar);
        RecordingDC probe;
        probe.SetScaleFromDevice(1.0f);
        const int content = probe.Scale(1000 + f.System(system)._x + bar.GetContentXPos());
        const int end = probe.Scale(1000 + f.System(system)._x + bar._endX);
        std::vector<RecordedMark> fermatas;
        for (const RecordedMark& m : DrawSystem(f, system))
            if (m.kind == "glyph" && m.what.find("U+E4C0") != std::string::npos)
                fermatas.push_back(m);
        ASSERT_EQ(fermatas.size(), 1u);
        EXPECT_GT(fermatas[0].points[0].x, content + (end - content) / 4);
        EXPECT_LT(fermatas[0].points[0].x, end - (end - content) / 4);
    }
}

TEST(BarAttachmentDraw, APageWithBarAttachmentsDrawsAsRecorded)
{
    BarAttached f;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    f.doc->PaintPage(dc, 0);
    EXPECT_FALSE(f.doc->_busy);
    ExpectMatchesGolden(dc.Text(), "layout/pages/tests/data/bar-attachments-100.txt");
}

namespace {

// The point of the first recorded text line that holds every one of `parts`, or (-1, -1).
CPoint FirstTextAt(const std::string& recorded, const std::vector<std::string>& parts)
{
    size_t start = 0;
    while (start < recorded.size()) {
        size_t end = recorded.find('\n', start);
        if (end == std::string::npos)
            end = recorded.size();
        const std::string line = recorded.substr(start, end - start);
        start = end + 1;
        bool all = line.rfind("text ", 0) == 0;
        for (const std::string& p : parts)
            all = all && line.find(p) != std::string::npos;
        int x = 0, y = 0;
        const size_t at = line.find(" at ");
        if (all && at != std::string::npos && std::sscanf(line.c_str() + at, " at %d,%d", &x, &y) == 2)
            return CPoint(x, y);
    }
    return CPoint(-1, -1);
}

}  // namespace

TEST(BarAttachmentDraw, SystemTextsAndRehearsalMarksStandOverTheFirstRowOfEverySystem)
{
    // Two staves, two bars to a system; the first bar of each system carries a system text
    // and a rehearsal mark, which belong to all staves and are drawn over the top row.
    const std::string bar = "Systemtext{y=700 x=0}{Allegro} RehearsalMark c d e f | g f e d | ";
    PrintedPiece f("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} " + bar + bar +
                       "\nEnd\nVoice\n Time{4/4} 1c | 1c | 1c | 1c |\nEnd\nEnd\n",
                   2);
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    // At every zoom: the places follow the device's scale, not only where device and
    // document units coincide.
    for (const float scale : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        RecordingDC probe;
        probe.SetScaleFromDevice(scale);
        const int dy = probe.Scale(1500 + f.System(1)._y) - probe.Scale(1500 + f.System(0)._y);
        ASSERT_GT(dy, 0);
        CPoint text[2], mark[2];
        for (int system : {0, 1}) {
            SCOPED_TRACE(system);
            RecordingDC dc;
            dc.SetScaleFromDevice(scale);
            dc._printing = true;
            const PaintingScale fonts(dc.GetScale());
            f.System(system).Draw(dc, CPoint(1000, 1500), false, false);
            // "Allegro" is drawn letter by letter in the system-text font, the mark in its own.
            text[system] = FirstTextAt(dc.Text(), {"\"g\"", "Times"});
            mark[system] = FirstTextAt(dc.Text(), {system == 0 ? "\"A\"" : "\"B\"", "Arial"});
            ASSERT_NE(text[system].y, -1);
            ASSERT_NE(mark[system].y, -1);
            // Above the first row's top line, and not by more than the staff's height three
            // times over (the text and the mark of one bar stand one over the other); right of
            // the system's start and left of its end.
            const int top = probe.Scale(1500 + f.System(system)._y);
            const int staff = probe.Scale(f.P().GetStaff(0)->_size);
            EXPECT_LT(text[system].y, top);
            EXPECT_GT(text[system].y, top - 3 * staff);
            EXPECT_LT(mark[system].y, top);
            EXPECT_GT(mark[system].y, top - 3 * staff);
            EXPECT_GT(text[system].x, probe.Scale(1000 + f.System(system)._x));
            EXPECT_LT(text[system].x, probe.Scale(1000 + f.System(system)._x + f.System(system)._width));
        }
        EXPECT_NEAR(text[1].y - text[0].y, dy, 1);
        EXPECT_NEAR(mark[1].y - mark[0].y, dy, 1);
    }
}

TEST(BarAttachmentDraw, AGroupOfStavesIsNamedOnceInTheMiddleOfItsStaves)
{
    // A voice over a piano's two staves: the piano's first staff shows the group's name.
    PrintedPiece f("Music\nStaff{ name={Voice} }\nStaff{ name={Pianoforte} namegroup={Piano} group=1 }\n"
                   "Staff{ name={Pianoforte} }\nVoice\n Time{4/4} 1c | 1c |\nEnd\nVoice\n Time{4/4} 1c | 1c |\n"
                   "End\nVoice\n Time{4/4} 1c | 1c |\nEnd\nEnd\n",
                   2);
    ASSERT_EQ(f.P().NumStaves(), 3);
    ASSERT_EQ(f.P().GetStaff(1)->_group, 1);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    const PaintingScale fonts(dc.GetScale());
    f.System(0).Draw(dc, CPoint(1000, 1500), false, false);
    const std::string recorded = dc.Text();
    // Printed names are drawn letter by letter: "V" only by "Voice", "P" by a piano's name.
    std::vector<int> pianoRows;
    size_t at = 0;
    while ((at = recorded.find("text \"P\"", at)) != std::string::npos) {
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(recorded.c_str() + recorded.find(" at ", at), " at %d,%d", &x, &y), 2);
        pianoRows.push_back(y);
        ++at;
    }
    const CPoint voice = FirstTextAt(recorded, {"\"V\""});
    ASSERT_NE(voice.y, -1);
    ASSERT_EQ(pianoRows.size(), 1u) << "the piano is named once";
    EXPECT_EQ(recorded.find("text \"f\""), std::string::npos) << "no staff draws its own \"Pianoforte\"";
    // Between the piano's two staves: below the first's top line, above the second's bottom line.
    const int firstTop = f.P().GetStaff(1)->_drawY;
    const int secondTop = f.P().GetStaff(2)->_drawY;
    EXPECT_GT(pianoRows[0], firstTop);
    EXPECT_LT(pianoRows[0], secondTop + (secondTop - firstTop) / 2);
    EXPECT_GT(pianoRows[0], voice.y);
}
