// BarPictureQtTest.cpp: a system of three bars read from Oxel, formatted and drawn
// into a memory bitmap of the window library: notes, rests, accidentals, dots,
// stems, flags, beams and ledger lines in real pixels. Set TAVRIN_TEST_IMAGE_DIR
// to keep the picture ("bars.png") for looking at it.
#include "Lib/MemoryDC.h"
#include "Lib/tests/QtTestApp.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/pages/tests/BarAttachedMusic.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"
#include "testing/TempFolder.h"
#include "text/MusicFontManager.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Three bars: a beamed pair with a sharp, a dotted quarter on the ledger line above, four
// sixteenths under a double beam ("[[") high over the staff, an eighth rest; a beamed pair
// from the ledger line below with a flat, a quarter rest, a half two ledger lines up; a
// triplet, a slur and a tie. Each pitch lies nearest the one before, moved by its octave
// marks ('/' one octave up, '\' one down); a ')' stands before the note its slur ends on.
const char* kBars = R"(Music
Voice
 Time{4/4} 8[c #f] 4.a [[c e g h] 8p | 8[\\\c bh] 4p 2//c | 8Tuplet{3:2} \c d e EndTuplet 4(f )g 8a~ 8a |
End
End
)";

// The staff position of every head in the order of the notes above (0 the bottom line of the
// treble staff, 8 its top line).
const int kLines[] = {5, 8, 10, 12, 14, 16, 18, -2, -3, 12, 5, 6, 7, 8, 9, 10, 10};

bool IsInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Rows whose ink runs over at least half the width, grouped where they touch:
// one group per staff line.
int LongLineGroups(const QImage& image)
{
    int groups = 0;
    bool inGroup = false;
    for (int y = 0; y < image.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < image.width(); ++x)
            ink += IsInk(image, x, y);
        const bool line = ink * 2 >= image.width();
        groups += line && !inGroup;
        inGroup = line;
    }
    return groups;
}

// Ink in column x within a pixel of row y.
bool InkAcross(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        if (x >= 0 && x < image.width() && y + dy >= 0 && y + dy < image.height() && IsInk(image, x, y + dy))
            return true;
    return false;
}

// Ink within a pixel of (x, y).
bool InkNear(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && x + dx < image.width() && y + dy >= 0 && y + dy < image.height()
                && IsInk(image, x + dx, y + dy))
                return true;
    return false;
}

int InkIn(const QImage& image, int left, int top, int right, int bottom)
{
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            ink += IsInk(image, x, y);
    return ink;
}

// A white picture drawn on as printed, at 1.25 times the page's size on a 96-dpi screen.
void StartWhitePrinted(MemoryDC& dc, int width, int height)
{
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
    dc.SetScaleFromDevice(1.25f);
    dc._printing = true;
}

// The picture written as `name` (into TAVRIN_TEST_IMAGE_DIR when set, to be looked at, else
// into `temp`) and read back; a null image when either fails.
QImage SavedPicture(MemoryDC& dc, const std::string& name, const TempFolder& temp)
{
    const char* imageDir = std::getenv("TAVRIN_TEST_IMAGE_DIR");
    const std::filesystem::path file = (imageDir ? std::filesystem::path(imageDir) : temp.Path()) / name;
    QImage image;
    if (!dc.SaveBitmap(file.string()) || !image.load(QString::fromStdString(file.string())))
        return QImage();
    return image;
}

} // namespace

TEST(BarPictureQt, ThreeBarsDrawnIntoAMemoryBitmap)
{
    EnsureQtApp();
    if (MusicFontFile().empty())
        GTEST_SKIP() << "no music font";
    ViewSettings view;
    AppSettings::_displayAsPrinted = true;
    FormattedPiece f(kBars);
    ASSERT_GE(f.P().GetLayout().NumSystems(), 1);

    const int width = 900, height = 400;
    MemoryDC dc(width, height, 32);
    ASSERT_NE(dc.Image(), nullptr);
    StartWhitePrinted(dc, width, height);
    f.System(0).Draw(dc, CPoint(300, 4000), false, false);

    TempFolder temp;
    const QImage image = SavedPicture(dc, "bars.png", temp);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);

    // The five staff lines run across the picture; the ground is white.
    EXPECT_EQ(LongLineGroups(image), 5);
    EXPECT_FALSE(IsInk(image, width - 1, height - 1));
    // The notes, stems, beams, rests and the meter put ink between the lines, and the
    // high notes, their ledger lines and the slur stand above the staff.
    int top = -1, bottom = -1, between = 0;
    for (int y = 0; y < height; ++y) {
        int ink = 0;
        for (int x = 0; x < width; ++x)
            ink += IsInk(image, x, y);
        if (ink * 2 >= width) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0) {
            between += ink;
        }
    }
    ASSERT_GT(bottom, top);
    EXPECT_GT(between - InkIn(image, 0, bottom + 1, width, height), 1500);
    EXPECT_GT(InkIn(image, 0, 0, width, top - 2), 500);
    // The lowest heads and their beam stand below the staff, but nothing runs far below it.
    EXPECT_EQ(InkIn(image, 0, bottom + 2 * (bottom - top), width, height), 0);

    // What was read: every head on the staff position the fixture's comment gives it, the slur
    // from f to g and the tie between the two a's.
    Voice& voice = *f.P().GetVoice(0);
    std::vector<const SONote*> chords;
    std::vector<int> bars;
    for (int k = 0; k < 3; ++k) {
        const BarRecord& record = voice.GetBarRecord(k);
        const Event* e = record._first;
        for (int n = 0; e && n < record._count; ++n, e = e->_next)
            if (const auto* c = dynamic_cast<const SONote*>(e)) {
                chords.push_back(c);
                bars.push_back(k);
            }
    }
    ASSERT_EQ(chords.size(), std::size(kLines));
    for (size_t i = 0; i < chords.size(); ++i) {
        ASSERT_EQ(chords[i]->_notes.size(), 1u) << i;
        EXPECT_EQ(chords[i]->_notes[0]._line, kLines[i]) << i;
    }
    const Slur* slur = nullptr;
    for (const SpannedObject* span : voice._spans)
        if (const auto* s = dynamic_cast<const Slur*>(span))
            slur = s;
    ASSERT_NE(slur, nullptr);
    EXPECT_EQ(slur->_from, chords[13]);
    EXPECT_EQ(slur->_to, chords[14]);
    ASSERT_EQ(voice._tieGroups.size(), 1u);
    EXPECT_EQ(voice._tieGroups[0]->_fromEvent, chords[15]);
    EXPECT_EQ(voice._tieGroups[0]->_toEvent, chords[16]);

    // What was drawn: the staff's lines where the picture shows them, each head on its
    // position, with a ledger line at every line position between the staff and the head and
    // none beyond it. A ledger line is wider than its head: it shows two pixels left and right
    // of the head, where neither the head nor a stem puts ink.
    const MasterStaff& staff = *f.P().GetStaff(0);
    const auto row = [&](int position) { return staff._drawY + staff.StepToY(position); };
    EXPECT_NEAR(row(8), top, 2);
    EXPECT_NEAR(row(0), bottom, 2);
    const SystemLine& system = f.System(0);
    for (size_t i = 0; i < chords.size(); ++i) {
        SCOPED_TRACE(i);
        const SONote& c = *chords[i];
        const int e = dc.Scale(300 + system._x + system.GetBar(bars[i])->_xPos + c._xPos + c._xShift + c._dxUser);
        const int w = dc.Scale(c._headWidth);
        const int line = kLines[i];
        EXPECT_TRUE(InkNear(image, e + w / 2, row(line))) << "head at " << e + w / 2 << "," << row(line);
        const int step = line > 8 ? 2 : -2;
        const int first = line > 8 ? 10 : -2;
        const bool outside = line > 8 || line < 0;
        for (int p = first; outside && (step > 0 ? p <= line : p >= line); p += step)
        {
            EXPECT_TRUE(InkAcross(image, e - 2, row(p))) << "ledger line " << p << " at " << e - 2 << "," << row(p);
            EXPECT_TRUE(InkAcross(image, e + w + 1, row(p))) << "ledger line " << p << " at " << e + w + 1;
        }
        const int beyond = outside ? (line % 2 == 0 ? line + step : line + step / 2) : first;
        EXPECT_FALSE(InkAcross(image, e - 2, row(beyond))) << "ledger line " << beyond;
    }
}

// A staff text, a fermata and a frame attached to the first bar of each of two systems, drawn
// into a memory bitmap: each shows in its own system, the text above the staff and the frame
// below it. TAVRIN_TEST_IMAGE_DIR keeps the picture ("bar-attachments.png").
TEST(BarPictureQt, WhatIsAttachedToABarShowsInEverySystem)
{
    EnsureQtApp();
    if (MusicFontFile().empty())
        GTEST_SKIP() << "no music font";
    PrintedPiece f(BarAttachedMusic(), 2);
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);

    const int width = 900, height = 700;
    MemoryDC dc(width, height, 32);
    ASSERT_NE(dc.Image(), nullptr);
    StartWhitePrinted(dc, width, height);
    const MasterStaff& staff = *f.P().GetStaff(0);
    std::vector<int> tops;
    std::vector<int> contentX;
    std::vector<int> barEnds;
    {
        const PaintingScale fonts(dc.GetScale());
        for (int system : {0, 1}) {
            const SystemLine& line = f.System(system);
            f.System(system).Draw(dc, CPoint(300, 3000 - line._y + system * 7000), false, false);
            tops.push_back(staff._drawY + staff.StepToY(8));
            const MasterBar& bar = *line.GetBar(line._firstBar);
            contentX.push_back(dc.Scale(300 + line._x + bar.GetContentXPos()));
            barEnds.push_back(dc.Scale(300 + line._x + bar._endX));
        }
    }

    TempFolder temp;
    const QImage image = SavedPicture(dc, "bar-attachments.png", temp);
    ASSERT_FALSE(image.isNull());
    for (int system : {0, 1}) {
        SCOPED_TRACE(system);
        const int left = contentX[static_cast<size_t>(system)];
        const int right = barEnds[static_cast<size_t>(system)];
        const int top = tops[static_cast<size_t>(system)];
        EXPECT_GT(InkIn(image, left, top - 30, left + (right - left) / 4, top - 4), 20) << "the text";
        EXPECT_GT(InkIn(image, left, top + 60, right, top + 110), 20) << "the frame";
    }
}
