// Tests of the play options dialog on pieces read from Oxel: the values shown,
// typed and clicked, the one undo step "Set play-options", the refused tempo,
// the spin buttons' tempo list and the enabling of the dependent choices.
#include "dialogs/PlayOptionsDialog.h"

#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PlayOptionsDialogTest : public NotationDialogFixture
{
protected:
    static bool Enabled(DlgPlay& d, const char* name) { return WidgetOf(d.GetItem(name))->isEnabled(); }
    static void ClickText(const char* text) { ClickButton(QString::fromLatin1(text)); }
};

TEST_F(PlayOptionsDialogTest, TheCaptionNamesTheActivePieceOfSeveral)
{
    EXPECT_EQ(DlgPlay::Caption(0, 1), "Play options");
    EXPECT_EQ(DlgPlay::Caption(1, 3), "Play options (active piece 2)");
}

TEST_F(PlayOptionsDialogTest, OkStoresEveryChoiceInOneUndoStepThatTakesItAllBack)
{
    Read(kTwoBarPiece);
    Piece& piece = *doc->GetPiece(0);
    const std::string before = Text();
    const PiecePlaySettings old = piece._playSettings;
    const signed char oldChannels = piece._midiChannels;
    const bool oldCursor = AppSettings::_playShowPosition;
    DlgPlay d(piece, DlgPlay::Caption(0, 1));
    std::string shownTempo, shownFactor;
    WhileOpen([&] {
        shownTempo = FieldText(d, "tempo");
        shownFactor = FieldText(d, "tfac");
        Click(d, "rep");
        Click(d, "metronome");
        SetField(d, "staclen", "70");
        SetField(d, "tempo", "90");
        SetField(d, "tfac", "80");
        ClickText("One channel per voice");
        ClickText("swing-timing (1/16)");
        ClickText("Trill-onset on the beat (baroque)");
        Click(d, "cnt2");
        Click(d, "cur");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(shownTempo, "120");
    EXPECT_EQ(shownFactor, "100");
    const PiecePlaySettings& s = piece._playSettings;
    EXPECT_FALSE(s.playRepeats);
    EXPECT_TRUE(s.metronome);
    EXPECT_EQ(s.staccatoLength, 70);
    EXPECT_EQ(s.tempo, 666667);
    EXPECT_FLOAT_EQ(s.tempoFactor, 0.8f);
    EXPECT_EQ(piece._midiChannels, 3);
    EXPECT_TRUE(s.swing);
    EXPECT_EQ(s.swingUnit, 240);
    EXPECT_FALSE(s.modernTrill);
    EXPECT_EQ(s.precountBars, 2);
    EXPECT_FALSE(piece._midiTracksValid);
    EXPECT_EQ(AppSettings::_playShowPosition, !oldCursor);
    AppSettings::_playShowPosition = oldCursor;
    EXPECT_EQ(UndoNames(), "Set play-options");
    piece.ClearUpdateFlags(Piece::kAllFormatting);
    Undo();
    // Undo puts back the settings in the piece that stands, which waits for no layout: no bar,
    // line or page shows them.
    ASSERT_EQ(doc->GetPiece(0), &piece);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(piece._playSettings.precountBars, old.precountBars);
    EXPECT_EQ(piece._playSettings.tempo, old.tempo);
    EXPECT_EQ(piece._midiChannels, oldChannels);
    EXPECT_FALSE(piece._midiTracksValid);
    EXPECT_FALSE(piece.TestUpdateFlags(Piece::kAllFormatting));
    TheUndoManager().Redo();
    EXPECT_EQ(doc->GetPiece(0), &piece);
    EXPECT_EQ(piece._playSettings.precountBars, 2);
    EXPECT_EQ(piece._midiChannels, 3);
    EXPECT_FALSE(piece.TestUpdateFlags(Piece::kAllFormatting));
}

TEST_F(PlayOptionsDialogTest, AWrongTempoIsReportedAndKeptWhileTheRestIsStored)
{
    Read(kTwoBarPiece);
    Piece& piece = *doc->GetPiece(0);
    piece._playSettings.tempo = 1000;
    DlgPlay d(piece, "Play options");
    std::string shown;
    std::vector<std::string> boxes;
    // Each error box is answered when it opens, and says what was wrong.
    const auto answerBox = [&boxes] {
        boxes.push_back(StaticTexts(OpenDialog()).toStdString());
        ClickButton("OK");
    };
    WhileOpen([&] {
        shown = FieldText(d, "tempo");
        SetField(d, "tempo", "fast");
        SetField(d, "tfac", "0");
        Click(d, "dyn");
        WhileOpen([&] {
            WhileOpen(answerBox);
            answerBox();
        });
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(shown, "60000");
    Piece& after = *doc->GetPiece(0);
    EXPECT_EQ(after._playSettings.tempo, 1000);
    EXPECT_FLOAT_EQ(after._playSettings.tempoFactor, 1.0f);
    EXPECT_FALSE(after._playSettings.dynamics);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Wrong Tempo fast"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("Wrong Tempofactor 0"), std::string::npos) << boxes[1];
    EXPECT_EQ(UndoNames(), "Set play-options");
}

TEST_F(PlayOptionsDialogTest, EvenTimingKeepsTheSwingUnitAndCancelChangesNothing)
{
    Read(kTwoBarPiece);
    Piece& piece = *doc->GetPiece(0);
    piece._playSettings.swing = true;
    piece._playSettings.swingUnit = 240;
    {
        DlgPlay d(piece, "Play options");
        WhileOpen([&] {
            ClickText("even timing");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
    }
    EXPECT_FALSE(piece._playSettings.swing);
    EXPECT_EQ(piece._playSettings.swingUnit, 240);
    const std::string before = Text();
    DlgPlay d(piece, "Play options");
    WhileOpen([&] {
        Click(d, "orn");
        SetField(d, "tempo", "200");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "Set play-options");
}

TEST_F(PlayOptionsDialogTest, DependentChoicesFollowTheirSwitches)
{
    Read(kTwoBarPiece);
    DlgPlay d(*doc->GetPiece(0), "Play options");
    bool before = false, onsetAfter = true, lengthAfter = true, swingAfter = true;
    WhileOpen([&] {
        before = Enabled(d, "staclen") && ButtonOf(OpenDialog(), "even timing")->isEnabled() &&
                 ButtonOf(OpenDialog(), "Trill-onset on the beat (baroque)")->isEnabled();
        Click(d, "orn");
        onsetAfter = ButtonOf(OpenDialog(), "Trill-onset on the beat (baroque)")->isEnabled();
        Click(d, "stac");
        lengthAfter = Enabled(d, "staclen");
        ClickText("Timing exactly as recorded\n(Midi-realtime-recording or midi-import)");
        swingAfter = ButtonOf(OpenDialog(), "even timing")->isEnabled();
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_TRUE(before);
    EXPECT_FALSE(onsetAfter);
    EXPECT_FALSE(lengthAfter);
    EXPECT_FALSE(swingAfter);
}

TEST_F(PlayOptionsDialogTest, SpinButtonsStepTheTempoListAndTheFactorByTen)
{
    struct Step
    {
        int from, direction, to;
    };
    for (const Step& s : {Step{100, -1, 96}, Step{100, 1, 104}, Step{101, -1, 100}, Step{101, 1, 104},
                          Step{20, -1, 20}, Step{20, 1, 30}, Step{450, -1, 400}, Step{450, 1, 450},
                          Step{216, 1, 226}, Step{238, 1, 240}, Step{400, 1, 400}, Step{30, -1, 30}})
        EXPECT_EQ(DlgPlay::StepTempo(s.from, s.direction), s.to) << s.from << " " << s.direction;
    Read(kTwoBarPiece);
    ExpectSpinSteps([&] { return std::make_unique<DlgPlay>(*doc->GetPiece(0), "Play options"); },
                    {{"tempo", "t-", "100", "96"},
                     {"tempo", "t+", "101", "104"},
                     {"tfac", "f-", "15", "10"},
                     {"tfac", "f-", "10", "10"},
                     {"tfac", "f+", "100", "110"}});
    // "Reset" brings the factor back to 100.
    DlgPlay d(*doc->GetPiece(0), "Play options");
    std::string factor;
    WhileOpen([&] {
        SetField(d, "tfac", "40");
        ClickText("Reset");
        factor = FieldText(d, "tfac");
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(factor, "100");
}

} // namespace
