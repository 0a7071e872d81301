// PlaybackViewTest.cpp: the score window while a piece plays: the play position
// moves the piece's play cursor (a position beyond the piece stands at its end),
// and the end of playing takes the cursor away.
#include "mainwindow/Program.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "mainwindow/DocController.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PlaybackViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetLanguage(kEnglish);
        _score = Root() / "played.oxel";
        AppFixture::WriteFile(_score, "Music\nVoice\n Time{4/4} c d e f | g a b c' | 1d' |\nEnd\nEnd\n");
        InstallProbeWindow(_look, 150);
    }
    void TearDown() override
    {
        SetProgramWindowFactory({});
        AppFixture::TearDown();
    }
    int Run(std::function<void(MainController&)> body)
    {
        _look.before = [this, body](MainController& window) {
            ScopedUi ui(&_ui);
            ScopedProblemList problems(&_problems);
            SetLanguage(kEnglish);
            body(window);
        };
        return RunProgram({_score.string()});
    }
    fs::path _score;
    MainWindowLook _look;
    RecordingUi _ui;
    ProblemList _problems;
};

} // namespace

TEST_F(PlaybackViewTest, ThePlayPositionMovesThePlayCursorAndTheEndTakesItAway)
{
    struct Seen
    {
        int bar;
        int time;
    };
    std::vector<Seen> seen;
    int secondSlotTime = -1;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Piece* piece = window.GetDoc().GetActivePiece();
        ASSERT_NE(piece, nullptr);
        auto note = [&] { seen.push_back({piece->_marks.playBar, piece->_marks.playTime}); };
        note();
        score.OnPlayPosition(1, 255);   // the bar's start
        note();
        score.OnPlayPosition(1, 2);     // its third time slot
        note();
        const MasterBar* bar = piece->GetBarList().GetBar(1);
        secondSlotTime = bar->NumNodes() > 2 ? bar->_timeNodes[2].time : -2;
        score.OnPlayPosition(40, 255);  // beyond the piece: at its last bar
        note();
        score.OnPlayStopped();
        note();
    });
    ASSERT_TRUE(_look.looked);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].bar, -1);
    EXPECT_EQ(seen[1].bar, 1);
    EXPECT_EQ(seen[1].time, 0);
    EXPECT_EQ(seen[2].bar, 1);
    EXPECT_EQ(seen[2].time, secondSlotTime);
    EXPECT_EQ(secondSlotTime, 1920);   // the third quarter of the bar
    EXPECT_EQ(seen[3].bar, 2);
    EXPECT_EQ(seen[4].bar, -1);
    EXPECT_TRUE(_problems.Messages().empty());
}

TEST_F(PlaybackViewTest, AFrozenPieceKeepsItsPlayCursorAndTheViewWhereTheyAre)
{
    std::vector<int> bars;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Piece* piece = window.GetDoc().GetActivePiece();
        ASSERT_NE(piece, nullptr);
        piece->_frozen = 1;
        score.OnPlayPosition(1, 255);
        bars.push_back(piece->_marks.playBar);
        score.GoToLocation(2, -1);
        bars.push_back(piece->_marks.playBar);
        piece->_frozen = 0;
        score.OnPlayPosition(1, 255);
        bars.push_back(piece->_marks.playBar);
        score.OnPlayStopped();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(bars, (std::vector<int>{-1, -1, 1}));
    EXPECT_TRUE(_problems.Messages().empty());
}
