// The editing marks a system shows: play bar and cursor, marked events, the input
// cursor, the active staff bar, sections, line-break marks and help numbers; which
// of them paper shows, and their order around the music.
#include "document/MasterBar.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "voices/BarRecord.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* kSystemMarksTwoStaves = "Music\n"
                         "Voice\n Time{4/4} c d e f | g a b c | 1c |\nEnd\n"
                         "Voice\n Time{4/4} 1c | 1g | 1c |\nEnd\n"
                         "End\n";

const Event* FirstEvent(Piece& p, int voice, int bar)
{
    return p.GetVoice(voice)->GetBarRecord(bar)._first;
}

class SystemMarksTest : public ::testing::Test
{
protected:
    SystemMarksTest()
    {
        AppSettings::_displayAsPrinted = false;
        AppSettings::_dontDrawBarcontent = true;
        AppSettings::_barFillControl = false;
        AppSettings::_showBrokenPieces = false;
        AppSettings::_playShowPosition = true;
        AppSettings::_playShowBar = true;
        AppSettings::_playShowCursor = true;
        AppSettings::_playInvertCursor = false;
        f.doc->SetActivePiece(0);
        f.P()._isActive = true;
    }
    std::string Drawn(bool printing)
    {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = printing;
        f.System(0).Draw(dc, CPoint(1000, 1200), false, false);
        return dc.Text();
    }
    void MarkEverything()
    {
        PieceMarks& m = f.P()._marks;
        m.playBar = 1;
        m.playTime = 480;
        m.markedEvents.push_back({FirstEvent(f.P(), 0, 1), 0, 1});
        m.cursor.voice = 0;
        m.cursor.voiceStaff = 1;
        m.activeStaffBarStaff = 0;
        m.activeStaffBarBar = 2;
        m.sections.push_back({FirstEvent(f.P(), 1, 0), FirstEvent(f.P(), 1, 1), 0, 1, 1, 0});
        m.guideView = true;
    }

    ViewSettings keep;
    FormattedPiece f{kSystemMarksTwoStaves};
};

TEST_F(SystemMarksTest, EveryMarkOfTheEditingStateDrawsAsRecorded)
{
    MarkEverything();
    ExpectMatchesGolden(Drawn(false), "layout/pages/tests/data/system-marks.txt");
}

TEST_F(SystemMarksTest, PlayMarksStandUnderTheMusicAndSectionsOverIt)
{
    MarkEverything();
    const std::string text = Drawn(false);
    const size_t playBar = text.find("rop=PATCOPY brush=#FFFFC8");
    const size_t playCursor = text.find("rop=PATCOPY brush=#C8C8FA");
    const size_t marked = text.find("rop=PATCOPY brush=#DCDCFF");
    const size_t section = text.find("rop=PATINVERT brush=#FFFF7F");
    const size_t firstLine = text.find("color=#000000");   // the first staff line
    ASSERT_NE(playBar, std::string::npos) << text;
    ASSERT_NE(playCursor, std::string::npos);
    ASSERT_NE(marked, std::string::npos);
    ASSERT_NE(section, std::string::npos);
    EXPECT_LT(playBar, playCursor);
    EXPECT_LT(playCursor, marked);
    EXPECT_LT(marked, firstLine);
    EXPECT_GT(section, firstLine);
    // The active staff bar is outlined twice in its pen.
    int outlines = 0;
    for (size_t p = text.find("color=#FF9B78"); p != std::string::npos; p = text.find("color=#FF9B78", p + 1))
        ++outlines;
    EXPECT_EQ(outlines, 2);

    // An inverted play cursor is drawn over the music instead.
    AppSettings::_playInvertCursor = true;
    const std::string inverted = Drawn(false);
    EXPECT_EQ(inverted.find("brush=#C8C8FA"), std::string::npos);
    EXPECT_GT(inverted.find("invert "), inverted.find("glyph U+E050"));
}

TEST_F(SystemMarksTest, PaperShowsOnlyTheInputCursor)
{
    MarkEverything();
    const std::string text = Drawn(true);
    EXPECT_EQ(text.find("brush=#FFFFC8"), std::string::npos) << "play bar";
    EXPECT_EQ(text.find("brush=#DCDCFF"), std::string::npos) << "marked event";
    EXPECT_EQ(text.find("color=#FF9B78"), std::string::npos) << "active staff bar";
    EXPECT_EQ(text.find("PATINVERT"), std::string::npos) << "sections";
    EXPECT_NE(text.find("color=#E6E6E6"), std::string::npos) << "the cursor's voice band";
}

TEST_F(SystemMarksTest, TheInputCursorShowsTheFirstOfItsPartsThatIsSet)
{
    PieceMarks::InputCursor& c = f.P()._marks.cursor;
    const SystemLine& s = f.System(0);
    struct Case
    {
        int staff, voice, gap, barLine, anchorBar;
        const char* shows;
    };
    const Case cases[] = {
        {1, 0, 0, 2, 1, "color=#E6E6E6"},   // the staff wins
        {-1, -1, 1, 2, 1, "color=#ECECEC"}, // the gap between the rows
        {-1, -1, -1, 2, 1, "color=#E6E6E6"},// the bar line
        {-1, -1, -1, -1, 1, "color=#919191"},// the anchor
    };
    for (const Case& k : cases) {
        c.staff = k.staff;
        c.voice = k.voice;
        c.voiceStaff = 1;
        c.gap = k.gap;
        c.barLine = k.barLine;
        c.anchorBar = k.anchorBar;
        c.anchorStaff = 0;
        const std::string text = Drawn(true);
        EXPECT_NE(text.find(k.shows), std::string::npos) << k.shows;
        if (k.staff < 0 && k.gap < 0 && k.barLine < 0) {
            EXPECT_EQ(text.find("color=#E6E6E6"), std::string::npos);
        }
    }
    // A bar line at the system's start is no cursor mark.
    c = PieceMarks::InputCursor();
    c.barLine = s.GetFirstBar();
    EXPECT_EQ(Drawn(true).find("color=#E6E6E6"), std::string::npos);
}

TEST_F(SystemMarksTest, LineBreakMarksShowTheWishAndTheJumps)
{
    f.P()._marks.guideView = true;
    MasterBar& bar = *f.System(0).GetBar(1);
    bar._lineBreakWish = 1;
    const std::string text = Drawn(false);
    EXPECT_NE(text.find("w=2 color=#DC0000"), std::string::npos) << text;   // a wanted break in red
    EXPECT_NE(text.find("w=1 color=#DADADA"), std::string::npos);
    bar._lineBreakWish = -1;
    EXPECT_NE(Drawn(false).find("w=2 color=#0000DC"), std::string::npos);
    f.P()._marks.guideView = false;
    EXPECT_EQ(Drawn(false).find("color=#DADADA"), std::string::npos);
}

TEST_F(SystemMarksTest, HelpNumbersAppearOnScreenForTheActivePieceOnly)
{
    Piece& p = f.P();
    SystemLine& s = f.System(0);
    MasterBar& bar = *s.GetBar(1);
    ASSERT_FALSE(bar._numberShown);
    p._marks.showHelpNumbers = true;
    const std::string number = bar.GetNumberText().empty() ? std::to_string(bar._number) : bar.GetNumberText();
    const std::string shown = Drawn(false);
    EXPECT_NE(shown.find("text \"" + number + "\""), std::string::npos) << shown;
    EXPECT_EQ(Drawn(true).find("text \"" + number + "\""), std::string::npos);
    p._isActive = false;
    EXPECT_EQ(Drawn(false).find("text \"" + number + "\""), std::string::npos);
}

} // namespace
