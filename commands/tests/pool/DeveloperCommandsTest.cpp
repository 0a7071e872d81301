// DeveloperCommandsTest.cpp: the developer's test commands run by name: their traces, their changes and their undo steps.
#include "commands/pool/DeveloperCommands.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/DocCommandMethods.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/MasterBar.h"
#include "files/native/NativeSnapshots.h"
#include "text/MBarText.h"
#include "text/TextBase.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class DeveloperCommands : public PoolUndoFixture
{
protected:
    DeveloperCommands() : PoolUndoFixture(MakeScore(2, 2)) {}
    std::string Traced(const char* name)
    {
        std::string out;
        ScopedDebugOutput capture([&out](const char* text) { out += text; });
        EXPECT_TRUE(Run(name)) << name;
        return out;
    }
};

} // namespace

TEST_F(DeveloperCommands, LuaSelfTestTracesTheScriptsValues)
{
    const std::string out = Traced("DummyFunc1");
    for (const char* line : {"aval=1\n", "rval=1.414214\n", "b=*-~\n", "d=1.732051\n", "h*ll*", "r=2.236068\n",
                             "r=31.622777\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
}

TEST_F(DeveloperCommands, XmlSelfTestTracesTheIndentedDocument)
{
    const std::string out = Traced("DummyFunc3");
    for (const char* part : {"<?xml  123 ?>", "<?xml 123?>", "<aaa>oo</aaa>", "<!-- eine Bemerkung -->"})
        EXPECT_NE(out.find(part), std::string::npos) << part << " in\n" << out;
}

TEST_F(DeveloperCommands, SettingsGoFromTheActivePieceToEveryOther)
{
    const std::string single = snapshots.TakeDoc(*doc);
    ASSERT_TRUE(Run("DummyFunc4"));
    EXPECT_TRUE(snapshots.TakeDoc(*doc) == single) << "one piece: nothing to copy to";

    DocCommands::CopyPiece(*doc);
    ASSERT_EQ(doc->NumPieces(), 2);
    doc->SetActivePiece(0);
    doc->GetPiece(0)->_sysNameGap = 777;
    doc->GetPiece(0)->_barNumbersAtBar = 5;
    TheUndoManager().Clear();
    ASSERT_TRUE(Run("DummyFunc4"));
    EXPECT_EQ(doc->GetPiece(1)->_sysNameGap, 777);
    EXPECT_EQ(doc->GetPiece(1)->_barNumbersAtBar, 5);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
}

TEST_F(DeveloperCommands, PieceDataTestIsOneUndoStepWhetherRunByNameOrDirectly)
{
    for (int i = 0; i < doc->NumPieces(); ++i)
        doc->GetPiece(i)->_initBarline = 3;
    doc->Reformat();
    const std::string before = snapshots.TakeDoc(*doc);
    PieceDataUndoTest(*doc);
    EXPECT_EQ(doc->GetPiece(0)->_initBarline, 0);
    ASSERT_EQ(TheUndoManager().UndoCount(), 1);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Piece-Data");
    TheUndoManager().Undo();
    EXPECT_EQ(doc->GetPiece(0)->_initBarline, 3);
    EXPECT_TRUE(snapshots.TakeDoc(*doc) == before);

    TheUndoManager().Clear();
    ASSERT_TRUE(Run("DummyFunc5"));
    EXPECT_EQ(doc->GetPiece(0)->_initBarline, 0);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);   // the named command's step alone
    TheUndoManager().Undo();
    EXPECT_EQ(doc->GetPiece(0)->_initBarline, 3);
}

TEST_F(DeveloperCommands, LyricsOfEveryPieceGoToTheClipboardEachAfterItsLine)
{
    MemoryTextClipboard clipboard;
    ScopedTextClipboard clipboardHook(&clipboard);
    clipboard.Set("old text", "");
    Voice& voice = *doc->GetPiece(0)->GetVoice(0);
    voice.SetSyllableText(voice.GetFirstEvent(), "Ah", 0);
    DocCommands::CopyPiece(*doc);
    ASSERT_EQ(doc->NumPieces(), 2);
    ASSERT_TRUE(Run("DummyFunc8"));
    const std::string text = clipboard.GetPlainText();
    EXPECT_EQ(text.find("old text"), std::string::npos);
    EXPECT_EQ(text.rfind("===========\n", 0), 0u) << text;
    const size_t second = text.find("===========\n", 1);
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(text.find("Ah"), second) << text;
    EXPECT_NE(text.find("Ah", second), std::string::npos) << text;
}

TEST_F(DeveloperCommands, JoinVoicesRunsOnTheBlockOfEveryPiece)
{
    Piece& piece = *doc->GetPiece(0);
    AddVoiceTo(piece, 0);
    Voice& second = *piece.GetStaff(0)->_voices[1];
    AddChord(second, 0, 40);
    second.CalcEventtimesForBar(0);
    auto* first = dynamic_cast<SONote*>(piece.GetStaff(0)->_voices[0]->GetFirstEvent());
    ASSERT_NE(first, nullptr);
    // heads are told apart by their keys
    for (SONote* chord : {first, dynamic_cast<SONote*>(second.GetFirstEvent())})
        for (Note& head : chord->_notes)
            head.CalcMidiKey();
    const int heads = first->GetNoteCount();
    ASSERT_TRUE(Run("DummyFunc9"));
    EXPECT_EQ(first->GetNoteCount(), heads) << "without a block nothing is joined";
    piece._selectedBlocks.push_back({0, 0, 1, 1});
    ASSERT_TRUE(Run("DummyFunc9"));
    EXPECT_EQ(first->GetNoteCount(), heads + 1) << "the second voice's chord joined the first voice's";
}

TEST_F(DeveloperCommands, TranslationTableCanBeClosedTwice)
{
    EXPECT_TRUE(Run("DummyFunc10"));
    EXPECT_TRUE(Run("DummyFunc10"));
}

TEST_F(DeveloperCommands, TextsTakeTheTextSizeOfTheirStaff)
{
    Piece& piece = *doc->GetPiece(0);
    piece.SetTitle("Title");
    MBarText* system = piece.HeaderTextToSystemText(PieceHeader::kTitle, 40);
    ASSERT_NE(system, nullptr);
    const int staffScale = piece.GetStaff(0)->GetStaffBar(0)->GetStyleScaleIndex();
    system->SetScale(staffScale + 1);
    ASSERT_NE(system->GetStyle().scale, staffScale);
    ASSERT_TRUE(Run("DummyFunc11"));
    EXPECT_EQ(system->GetStyle().scale, staffScale);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    TheUndoManager().Undo();
    EXPECT_EQ(dynamic_cast<MBarText*>(doc->GetPiece(0)->GetBarList().GetBar(0)->GetAddition(0))->GetStyle().scale,
              staffScale + 1);
}

TEST(DeveloperSizes, TheSizeListHasItsHeadingsAndRepeatedLines)
{
    const std::string text = ObjectSizesText();
    EXPECT_EQ(text.rfind("\nGr\xF6\xDF" "e der Objekte:\n\nTestklassen:\n", 0), 0u) << text;
    auto count = [&](const std::string& line) {
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    };
    for (const char* twice : {"               VText = ", "       ParDescriptor = ", "           EventGrid = "})
        EXPECT_EQ(count(twice), 2u) << twice << "\n" << text;
    EXPECT_EQ(count("\nReale Klassen:\n"), 1u);
    EXPECT_EQ(count("\nAkkordklassen:\n"), 1u);
    // The probe of an empty class takes one byte; a class the program has shows its size.
    EXPECT_NE(text.find("          DSO::Empty =    1 Bytes\n"), std::string::npos) << text;
    EXPECT_NE(text.find("            NoteHead = "), std::string::npos) << text;
    EXPECT_NE(text.find("            VoiceBar =    - (none here)\n"), std::string::npos) << text;
}
