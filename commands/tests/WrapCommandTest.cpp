// WrapCommandTest.cpp: wrap commands put the recorded states back.
#include "commands/undo/WrapCommand.h"

#include "commands/tests/FieldSnapshots.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "platform/UiServices.h"
#include "testing/CoreScopes.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

namespace {

struct NoUndoOn
{
    NoUndoOn() { AppSettings::_noUndo = true; }
    ~NoUndoOn() { AppSettings::_noUndo = false; }
};

class TestVoiceCommand : public VoiceDocCommand
{
public:
    using VoiceDocCommand::VoiceDocCommand;
    bool Execute() override { return true; }
    bool Redo() override { return true; }
    const char* GetName() const override { return "voice"; }
};

} // namespace

TEST(WrapCommand, DocWrapUndoAndRedoGiveTheRecordedBytes)
{
    FieldSnapshots snaps;
    ScopedSnapshots hook(&snaps);
    auto doc = MakeDoc(2);
    const std::string before = snaps.TakeDoc(*doc);
    DocWrapCommand command(doc.get(), "Edit");
    doc->_docTitle = "New title";
    doc->GetPiece(1)->AppendBars(3);
    command.TakeAfterSnapshot();
    const std::string after = snaps.TakeDoc(*doc);
    ASSERT_NE(before, after);

    EXPECT_FALSE(command.Execute());
    EXPECT_STREQ(command.GetName(), "Edit");
    EXPECT_EQ(command.GetSize(), static_cast<int>(before.size() + after.size()));
    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(snaps.TakeDoc(*doc), before);
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(snaps.TakeDoc(*doc), after);
}

TEST(WrapCommand, PieceWrapReplacesThePieceObject)
{
    FieldSnapshots snaps;
    ScopedSnapshots hook(&snaps);
    auto doc = MakeDoc(3);
    Piece* piece = doc->GetPiece(1);
    const std::string before = snaps.TakePiece(*piece);
    PieceWrapCommand command(piece, "Bars");
    piece->AppendBars(5);
    command.TakeAfterSnapshot();
    const std::string after = snaps.TakePiece(*piece);

    EXPECT_FALSE(command.WrapsWholeDocument());
    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(snaps.TakePiece(*doc->GetPiece(1)), before);
    EXPECT_EQ(snaps.pieceRestores, 1);
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(snaps.TakePiece(*doc->GetPiece(1)), after);
}

// A free or added piece cannot come back from its piece snapshot; its undo
// goes through the whole document instead of silently doing nothing.
TEST(WrapCommand, FreeAndAddedPiecesAreRestoredThroughTheDocument)
{
    for (unsigned char type : {1, 2}) {
        FieldSnapshots snaps;
        ScopedSnapshots hook(&snaps);
        auto doc = MakeDoc(2);
        doc->GetPiece(1)->_placement = type;
        const std::string before = snaps.TakeDoc(*doc);
        PieceWrapCommand command(doc->GetPiece(1), "Free");
        doc->GetPiece(1)->_comment = "changed";
        command.TakeAfterSnapshot();
        const std::string after = snaps.TakeDoc(*doc);

        EXPECT_TRUE(command.WrapsWholeDocument());
        EXPECT_TRUE(command.Undo());
        EXPECT_EQ(snaps.TakeDoc(*doc), before) << "type " << int(type);
        EXPECT_TRUE(command.Redo());
        EXPECT_EQ(snaps.TakeDoc(*doc), after) << "type " << int(type);
    }
}

TEST(WrapCommand, PieceSnapshotThatCannotBeRestoredSaysSo)
{
    FieldSnapshots snaps;
    ScopedSnapshots hook(&snaps);
    RecordingUi ui;
    ScopedUi uiHook(&ui);
    ScopedLanguage german(kGerman);
    auto doc = MakeDoc(2);
    PieceWrapCommand command(doc->GetPiece(1), "Gone");
    command.TakeAfterSnapshot();
    doc->RemovePieceAt(1);
    const std::string state = snaps.TakeDoc(*doc);
    EXPECT_FALSE(command.Undo());
    EXPECT_EQ(snaps.TakeDoc(*doc), state);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Wiederherstellungsschritt nicht m\xf6glich."), std::string::npos);
    {
        ScopedLanguage english(kEnglish);
        command.Undo();
    }
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].find("Undo/Redo-Step not possible."), std::string::npos);
}

TEST(WrapCommand, VoiceSnapshotThatNoLongerFitsShowsTheMessage)
{
    FieldSnapshots snaps;
    snaps.voiceRestores = false;
    ScopedSnapshots hook(&snaps);
    RecordingUi ui;
    ScopedUi uiHook(&ui);
    ScopedLanguage german(kGerman);
    auto doc = MakeDoc(1);
    TestVoiceCommand command(doc.get());
    EXPECT_FALSE(command.Undo());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Wiederherstellungsschritt nicht m\xf6glich."), std::string::npos);
    {
        ScopedLanguage english(kEnglish);
        command.Undo();
    }
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].find("Undo/Redo-Step not possible."), std::string::npos);
}

TEST(WrapCommand, NoUndoTakesNoSnapshots)
{
    FieldSnapshots snaps;
    ScopedSnapshots hook(&snaps);
    NoUndoOn noUndo;
    auto doc = MakeDoc(1);
    DocWrapCommand command(doc.get(), "X");
    command.TakeAfterSnapshot();
    EXPECT_EQ(command.GetSize(), 0);
    EXPECT_FALSE(command.Undo());
    EXPECT_FALSE(command.Redo());
    EXPECT_EQ(snaps.docRestores, 0);
}

TEST(WrapCommand, WithoutSnapshotRoutinesTheEditIsRefused)
{
    auto doc = MakeDoc(1);
    EXPECT_THROW(DocWrapCommand(doc.get(), "X"), std::runtime_error);
}

TEST(WrapCommand, ActivePieceBeforeIsRecorded)
{
    FieldSnapshots snaps;
    ScopedSnapshots hook(&snaps);
    auto doc = MakeDoc(3);
    doc->SetActivePiece(2);
    DocWrapCommand command(doc.get(), "X");
    EXPECT_EQ(command.GetActiveBefore(), 2);
    EXPECT_EQ(command.GetActiveAfter(), DocCommand::kUnset);
}
