// SlurEndTest.cpp: a slur that comes to its last note on the side that note's stem points to
// passes beyond the stem's tip instead of running into the stem beside the heads.
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/Geometry.h"
#include "notation/Slur.h"
#include "voices/Event.h"
#include "voices/SONote.h"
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
        const int stemX = last.GetX();
        for (const int y : CrossingsAt(*slur, stemX)) {
            if (above)
                EXPECT_LE(y, last._yTop) << "the slur meets the stem at " << stemX << "," << y;
            else
                EXPECT_GE(y, last._yBot) << "the slur meets the stem at " << stemX << "," << y;
        }
    }
}

// Where two voices share a staff, each slur keeps to its own voice's side: the upper voice's
// above its stems, the lower voice's below its stems; the heads between belong to the other
// voice. A voice alone on its staff keeps the heads' side of its stems.
TEST(SlurEnd, ASlurOfTwoVoicesOnAStaffKeepsToItsVoicesSide)
{
    struct Case
    {
        const char* name;
        std::string upper, lower;   // the lower voice empty: one voice alone
        int upperDir, lowerDir;     // the side each voice's slur takes: 1 above, -1 below
        size_t slurs;
        int upperStems = 0, lowerStems = 0;   // stems fixed as a file gives them: 1 up, -1 down
    };
    const std::vector<Case> cases = {
        {"the upper voice's slur over its stems", "(4e f g) 4a |", "4\\c d c d |", 1, -1, 1},
        {"the lower voice's slur under its stems", "4c d e f |", "(4\\a b c) 4d |", 1, -1, 1},
        {"a slur in each voice", "(4c d e) 4f |", "(4\\c d e) 4f |", 1, -1, 2},
        // A file may give the stems against the voices' order: pointing apart, each slur on its
        // stems' side; pointing the same way, the higher voice's slur above.
        {"the first voice's stems down under the second's", "(4\\c d e) 4f |", "4c d e f |", -1, 1, 1, -1, 1},
        {"both voices' stems down, the second higher", "4\\c d e f |", "(4c d e) 4f |", 1, 1, 1, -1, -1},
        {"one voice, stems up: below the heads", "(4\\e f g) 4a |", "", -1, 0, 1},
        {"one voice, stems down: above the heads", "(4c d e) 4f |", "", 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "Music\nVoice\n Time{4/4} " + c.upper + "\nEnd\n";
        if (!c.lower.empty())
            text += "AddVoice\n Time{4/4} " + c.lower + "\nEnd\n";
        FormattedPiece f(text + "End\n");
        if (c.upperStems != 0 || c.lowerStems != 0) {
            for (int v = 0; v < f.P().NumVoices(); ++v) {
                Voice& voice = *f.P().GetVoice(v);
                const int stems = v == 0 ? c.upperStems : c.lowerStems;
                for (Event* e = voice.GetFirstEvent(); e && stems != 0; e = e->_next)
                    if (auto* chord = dynamic_cast<SONote*>(e)) {
                        chord->_stemUp = stems > 0 ? 1 : 0;
                        chord->SetStemUser();
                    }
                for (SpannedObject* span : voice._spans)
                    if (auto* slur = dynamic_cast<Slur*>(span))
                        slur->ResetForcedDirection();
            }
            FormatWithBarsPerLine(f.P(), 0);
        }
        size_t slurs = 0;
        for (int v = 0; v < f.P().NumVoices(); ++v) {
            Voice& voice = *f.P().GetVoice(v);
            for (SpannedObject* span : voice._spans) {
                auto* slur = dynamic_cast<Slur*>(span);
                if (!slur)
                    continue;
                ++slurs;
                const int expected = v == 0 ? c.upperDir : c.lowerDir;
                EXPECT_EQ(slur->_dir > 0 ? 1 : -1, expected) << "voice " << v;
                // Its curve leaves the first note on that side.
                const Event& first = *slur->_from;
                if (expected > 0) {
                    EXPECT_LT(slur->_points[1].y, first._yBot) << "voice " << v;
                } else {
                    EXPECT_GT(slur->_points[1].y, first._yTop) << "voice " << v;
                }
            }
        }
        EXPECT_EQ(slurs, c.slurs);
    }
}
