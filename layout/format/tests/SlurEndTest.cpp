// SlurEndTest.cpp: a slur that comes to its last note on the side that note's stem points to
// passes beyond the stem's tip instead of running into the stem beside the heads.
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/Geometry.h"
#include "notation/Slur.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string SlurMusic(const std::string& notes)
{
    return "Music\nVoice\n Time{4/4} " + notes + "\nEnd\nEnd\n";
}

// The heights at which the drawn curve passes the x of a stem; none when it ends before it.
std::vector<int> CrossingsAt(const Slur& slur, int x)
{
    std::vector<CPoint> curve;
    SubdivideBezier(slur._points, curve, 32);
    std::vector<int> ys;
    for (size_t i = 1; i < curve.size(); ++i) {
        const CPoint a = curve[i - 1], b = curve[i];
        if ((a.x - x) * (b.x - x) > 0 || a.x == b.x)
            continue;
        ys.push_back(a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
    }
    return ys;
}

}  // namespace

TEST(SlurEnd, ASlurEndingOnItsStemsSidePassesBeyondTheStemsTip)
{
    struct Case
    {
        const char* name;
        std::string notes;
        int dir;   // 0 as the stems decide, -1 below
    };
    const std::vector<Case> cases = {
        // Stems down and then up: the slur goes above and ends at the up-stemmed A.
        {"above, a quarter with its stem up at the end", "(4c'') a' 2p |", 0},
        {"above, a half note with its stem up at the end", "(4c'') 2a' 4p |", 0},
        {"above over three notes", "(4c'' b') g' 4p |", 0},
        // Put below, a slur ending at a down-stemmed note.
        {"below, a quarter with its stem down at the end", "(4g') c'' 2p |", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(SlurMusic(c.notes));
        Voice& voice = *f.P().GetVoice(0);
        ASSERT_EQ(voice._spans.size(), 1u);
        auto* slur = dynamic_cast<Slur*>(voice._spans[0]);
        ASSERT_NE(slur, nullptr);
        if (c.dir != 0) {
            slur->_dir = c.dir;
            FormatWithBarsPerLine(f.P(), 0);
        }
        const bool above = slur->_dir > 0;
        const Event& last = *slur->_to;
        if ((last._stemUp != 0) != above) {
            ADD_FAILURE() << "the case's last stem does not point to the slur's side";
            continue;
        }
        const int stemX = last.GetX() + last._stemOffset_;
        for (const int y : CrossingsAt(*slur, stemX)) {
            if (above)
                EXPECT_LE(y, last._yTop) << "the slur meets the stem at " << stemX << "," << y;
            else
                EXPECT_GE(y, last._yBot) << "the slur meets the stem at " << stemX << "," << y;
        }
    }
}
