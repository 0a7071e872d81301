// AttachmentDrawTest.cpp: what hangs on notes and spans (fingerings, dynamics, shapes at
// notes, arpeggios, tablature chords, shapes over spans) is drawn where the system being
// drawn puts its staff, in every system of a page and at every zoom: the second system's
// picture is the first's moved down by the distance between them, and a picture at 50 %
// or 200 % is the one at 100 % scaled.
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/pages/tests/RecordedMarks.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Two staves, the second a guitar tablature; the same two bars twice, so that each of the
// two systems (two bars each) holds the same music (the second bar ends on the pitch the
// voice starts from).
std::string AttachedMusic()
{
    const std::string notes = "Finger{3 x=40 y=700} 4c Dyn{mf} e Arpeggio <c e g> AddRect{0 600 500 300 filled=0} e | "
                              "StartRect{dya=-300 filled=0} f e d StopRect h | ";
    const std::string tab = "Note{string=3 fret=3} Note{string=2 fret=2} "
                            "Arpeggio <Note{string=4 fret=2} Note{string=5 fret=2}> Finger{2 y=-300} Note{string=6 fret=0} | "
                            "Note{string=3 fret=0} Note{string=2 fret=3} Note{string=1 fret=1} Note{string=1 fret=3} | ";
    return "Music\nStaff{}\nStaff{type=GUITARTAB tuning={40,45,50,55,59,64}}\n"
           "Voice\n Time{4/4} " + notes + notes + "\nEnd\n"
           "Voice\n Time{4/4} " + tab + tab + "\nEnd\nEnd\n";
}

// The marks of a system without its meter and its texts (bar numbers).
std::vector<RecordedMark> MusicMarks(const std::string& text)
{
    std::vector<RecordedMark> marks;
    for (RecordedMark& m : RecordedMarks(text)) {
        const bool meter = m.what.rfind("glyph U+E08", 0) == 0 || m.what.rfind("glyph U+E09", 0) == 0;
        if (!meter && m.kind.rfind("text", 0) != 0)
            marks.push_back(m);
    }
    return marks;
}

std::string DrawSystem(FormattedPiece& f, int system, float zoom, CPoint origin)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(zoom);
    dc._printing = true;
    const PaintingScale fonts(dc.GetScale());
    f.System(system).Draw(dc, origin, false, false);
    return dc.Text();
}

// The music formatted into two systems, two bars each, drawn as printed.
struct Attached : PrintedPiece
{
    Attached() : PrintedPiece(AttachedMusic(), 2) {}
};

}  // namespace

TEST(AttachmentDraw, TheMusicFormsTwoSystemsOnOnePage)
{
    Attached f;
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    EXPECT_EQ(f.System(0)._pageIndex, f.System(1)._pageIndex);
    EXPECT_GT(f.System(1)._y, f.System(0)._y);
}

TEST(AttachmentDraw, TheSecondSystemIsTheFirstMovedDown)
{
    Attached f;
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    for (float zoom : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        // Each system drawn at its own place on the page.
        const CPoint origin(1000, 1500);
        const std::vector<RecordedMark> first = MusicMarks(DrawSystem(f, 0, zoom, origin));
        const std::vector<RecordedMark> second = MusicMarks(DrawSystem(f, 1, zoom, origin));
        RecordingDC probe;
        probe.SetScaleFromDevice(zoom);
        const int dy = probe.Scale(origin.y + f.System(1)._y) - probe.Scale(origin.y + f.System(0)._y);
        ASSERT_GT(dy, 0);
        // Only the first system shows the meter, which moves its notes to the right, and the
        // bar numbers differ; everything else is the same music moved down by dy, to within
        // a pixel of rounding.
        ASSERT_EQ(first.size(), second.size());
        int compared = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            const RecordedMark& a = first[i];
            const RecordedMark& b = second[i];
            ASSERT_EQ(a.what, b.what) << i;
            ASSERT_EQ(a.points.size(), b.points.size()) << i << " " << a.what;
            for (size_t k = 0; k < a.points.size(); ++k)
                EXPECT_NEAR(b.points[k].y - a.points[k].y, dy, 1) << i << " " << a.what;
            ++compared;
        }
        EXPECT_GT(compared, 50);
    }
}

TEST(AttachmentDraw, APictureAtHalfOrDoubleZoomIsTheOneAtFullZoomScaled)
{
    Attached f;
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    for (int system : {0, 1}) {
        const std::vector<RecordedMark> full = RecordedMarks(DrawSystem(f, system, 1.0f, CPoint(1000, 1500)));
        for (float zoom : {0.5f, 2.0f}) {
            SCOPED_TRACE(std::to_string(system) + " at " + std::to_string(zoom));
            const std::vector<RecordedMark> scaled = RecordedMarks(DrawSystem(f, system, zoom, CPoint(1000, 1500)));
            ASSERT_EQ(full.size(), scaled.size());
            // Glyphs stand where their points stand at full zoom times the zoom: each rounds
            // once per length it adds, so a few device pixels of slack.
            int glyphs = 0;
            for (size_t i = 0; i < full.size(); ++i) {
                const RecordedMark& a = full[i];
                const RecordedMark& b = scaled[i];
                ASSERT_EQ(a.what, b.what) << i;
                // The waves of an arpeggio follow one another at a pitch rounded to whole
                // pixels, so their rounding adds up over the column.
                if (a.kind != "glyph" || a.what == "glyph U+EAA9")
                    continue;
                ASSERT_EQ(a.points.size(), 1u);
                // Staff spaces are whole pixels at every zoom: a step's y rounds once per
                // space of its distance from the page's top.
                const double slack = 4 + std::abs(a.points[0].y) * zoom / 250.0;
                EXPECT_NEAR(b.points[0].x, a.points[0].x * zoom, 4) << i << " " << a.what;
                EXPECT_NEAR(b.points[0].y, a.points[0].y * zoom, slack) << i << " " << a.what;
                ++glyphs;
            }
            EXPECT_GT(glyphs, 12);
        }
    }
}

TEST(AttachmentDraw, APageOfAttachedMusicDrawsAsRecordedAtThreeZooms)
{
    Attached f;
    for (const auto& [zoom, name] : {std::pair{0.5f, "50"}, std::pair{1.0f, "100"}, std::pair{2.0f, "200"}}) {
        RecordingDC dc;
        dc.SetScaleFromDevice(zoom);
        dc._printing = true;
        f.doc->PaintPage(dc, 0);
        EXPECT_FALSE(f.doc->_busy);
        ExpectMatchesGolden(dc.Text(), std::string("layout/pages/tests/data/attached-music-") + name + ".txt");
    }
}
