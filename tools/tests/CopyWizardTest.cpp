// CopyWizardTest.cpp: the lyrics copy wizard as the window's base tool: a
// click on a note with lyrics chooses the source, a drag over the notes after
// it copies the source's syllables one by one, each copy one undo step.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/CopyWizard.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

using CopyWizardTest = ToolWindowFixture;

TEST_F(CopyWizardTest, ADragCopiesTheSourcesSyllablesOnceToEachNote)
{
    int steps = -1;
    std::string names;
    bool withLyrics[4] = {};
    bool sourceLeft = true;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        Voice* voice = s.GetPiece().GetVoice(0);
        voice->SetSyllableText(s.EventAt(0, 0), "la", 0);
        voice->SetSyllableText(s.EventAt(0, 1), "le", 0);
        s.Score().ReformatActivePiece();
        std::unique_ptr<Tool> wizard(TheToolFactory().CreateNamed("LyricsCopyWizard", &s.GetDoc()));
        ASSERT_NE(wizard, nullptr);
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(wizard.get());
        TheUndoManager().Clear();
        s.Click(s.AtEvent(0, 0, 4));
        // Over the third note, back over it, then the fourth: each note once.
        s.Press(s.AtEvent(0, 2, 4));
        s.Move(s.AtEvent(0, 2, 4, 30));
        s.Move(s.AtEvent(0, 3, 4));
        s.Release(s.AtEvent(0, 3, 4));
        for (int i = 0; i < 4; ++i)
            withLyrics[i] = s.EventAt(0, i)->_pLyrics != nullptr && s.EventAt(0, i)->CheckLyrics() > 0;
        sourceLeft = static_cast<TCopyWizard*>(wizard.get())->Source() != nullptr;
        steps = TheUndoManager().UndoCount();
        names = TheUndoManager().GetUndoNames();
        s.Score().SetBaseTool(old);
    }));
    EXPECT_TRUE(withLyrics[2]);
    EXPECT_TRUE(withLyrics[3]);
    EXPECT_EQ(steps, 2);
    EXPECT_NE(names.find("Copy Lyrics"), std::string::npos) << names;
    EXPECT_TRUE(sourceLeft);
}

TEST_F(CopyWizardTest, AClickOnANoteWithLyricsChoosesItInsteadOfOverwritingIt)
{
    int steps = -1;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        Voice* voice = s.GetPiece().GetVoice(0);
        voice->SetSyllableText(s.EventAt(0, 0), "la", 0);
        voice->SetSyllableText(s.EventAt(0, 1), "le", 0);
        s.Score().ReformatActivePiece();
        std::unique_ptr<Tool> wizard(TheToolFactory().CreateNamed("LyricsCopyWizard", &s.GetDoc()));
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(wizard.get());
        TheUndoManager().Clear();
        s.Click(s.AtEvent(0, 0, 4));
        s.Click(s.AtEvent(0, 1, 4));
        EXPECT_EQ(static_cast<TCopyWizard*>(wizard.get())->Source(), s.EventAt(0, 1));
        steps = TheUndoManager().UndoCount();
        s.Score().SetBaseTool(old);
    }));
    EXPECT_EQ(steps, 0);
}
