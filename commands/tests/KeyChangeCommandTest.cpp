// KeyChangeCommandTest.cpp: the undo step of a key change puts back the keys and the heads of the
// bars the key reaches, and refuses, saying so, when the piece no longer holds those chords.
#include "commands/undo/KeyChangeCommand.h"

#include "commands/tests/ContentSnapshots.h"
#include "core/MusicTerms/Key.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "platform/UiServices.h"
#include "testing/CoreScopes.h"
#include "testing/RecordingUi.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every bar's key, previous key and change flag, and every head's spelling and key.
std::string KeysAndHeads(Piece& piece)
{
    std::string text;
    for (int b = 0; b <= piece.NumBars(); ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        text += "bar " + std::to_string(b) + " " + std::to_string(bar._key.Value()) + "/"
                + std::to_string(bar._previousKey.Value()) + (bar._keyChange ? " change" : "") + "\n";
    }
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (const Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next)
            if (const auto* chord = dynamic_cast<const SONote*>(e))
                for (int i = 0; i < chord->GetNoteCount(); ++i) {
                    const Note& n = chord->GetNote(i);
                    text += std::to_string(n._line) + ":" + std::to_string(n._step) + "/" + std::to_string(n._alter)
                            + "/" + std::to_string(n._acc) + "/" + std::to_string(n._midiKey) + " ";
                }
    return text;
}

} // namespace

TEST(KeyChangeCommand, PutsBackTheKeysAndHeadsOfTheBarsTheKeyReaches)
{
    struct Case
    {
        const char* what;
        int bar, key, mode;
        int lastBar;
    };
    // A key of three flats from bar 4 (index 3) on.
    const Case cases[] = {
        {"two sharps from bar 2, the heads sounding anew", 1, 2, 2, 3},
        {"two sharps from bar 2, the heads spelled anew", 1, 2, 1, 3},
        {"the later bar's key from bar 1: that bar's change goes", 0, -3, 1, 3},
        {"at the later change: up to the end bar", 3, 4, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = MakeScore(6, 2);
        Piece& piece = *doc->GetPiece(0);
        ASSERT_GT(piece.ChangeKey(Key(-3), 2, 3), 0);
        const std::string before = KeysAndHeads(piece);
        KeyChangeCommand command(&piece, c.bar, "Change key");
        EXPECT_GT(piece.ChangeKey(Key(c.key), c.mode, c.bar), 0);
        command.TakeAfterSnapshot();
        const std::string after = KeysAndHeads(piece);
        EXPECT_NE(after, before);
        EXPECT_FALSE(command.IsUnchanged());
        EXPECT_EQ(command.FirstBar(), c.bar);
        EXPECT_EQ(command.LastBar(), c.lastBar);
        EXPECT_TRUE(command.Undo());
        EXPECT_EQ(KeysAndHeads(piece), before);
        EXPECT_TRUE(command.Redo());
        EXPECT_EQ(KeysAndHeads(piece), after);
    }
}

TEST(KeyChangeCommand, AStepWhoseChordsAreGoneSaysSoAndChangesNothing)
{
    RecordingUi ui;
    ScopedUi uiHook(&ui);
    ScopedLanguage english(kEnglish);
    auto doc = MakeScore(4, 1);
    Piece& piece = *doc->GetPiece(0);
    KeyChangeCommand command(&piece, 1, "Change key");
    ASSERT_GT(piece.ChangeKey(Key(2), 2, 1), 0);
    command.TakeAfterSnapshot();
    Voice& voice = *piece.GetVoice(0);
    voice.DeleteEvent(voice.GetBarRecord(2)._first, 0);
    const std::string state = KeysAndHeads(piece);
    EXPECT_FALSE(command.Undo());
    EXPECT_EQ(KeysAndHeads(piece), state);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Undo/Redo-Step not possible."), std::string::npos);
}
