// DocBlockRowsTest.cpp: the document table's block rows (copy, cut, cut notes) with their undo
// and redo, and its developer rows that write the document, translate and look for empty texts.
#include "commands/tables/CommandManager.h"
#include "commands/tables/DocCommandTable.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "testing/RecordingUi.h"
#include "text/TextBase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A clipboard of the test's own, so that the rows' text can be read back.
class MemoryClipboard : public TextClipboard
{
public:
    void Set(const std::string& plainText, const std::string& markup) override
    {
        plain = plainText;
        this->markup = markup;
    }
    bool HasPlainText() const override { return !plain.empty(); }
    bool HasMarkup() const override { return !markup.empty(); }
    std::string GetPlainText() const override { return plain; }
    std::string GetMarkup() const override { return markup; }
    void SetMusic(const std::string& oxel) override
    {
        Set(oxel, "");
        music = oxel;
    }
    bool HasMusic() const override { return !music.empty(); }
    std::string GetMusic() const override { return music; }
    std::string plain;
    std::string markup;
    std::string music;
};

struct BlockRows : testing::Test
{
    // The rows' captions and dumps are checked in English, whatever test ran before.
    BlockRows() : _language(GetLanguage())
    {
        SetLanguage(GetLanguageIndex("en"));
        TheUndoManager().Clear();
    }
    ~BlockRows() override
    {
        TheUndoManager().Clear();
        SetLanguage(_language);
    }
    std::string State() { return native.TakeDoc(*doc); }
    void Run(const char* name) { manager.Execute(manager.FindIndex(name)); }

    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    RecordingUi recording;
    ScopedUi ui{&recording};
    MemoryClipboard clipboard;
    ScopedTextClipboard clip{&clipboard};
    std::string traced;
    ScopedDebugOutput trace{[this](const char* text) { traced += text; }};
    std::unique_ptr<Doc> doc = MakeScore(3, 2);
    CommandManager<Doc> manager{doc.get(), DocCommandItems(), nullptr};

private:
    int _language;
};

}  // namespace

TEST_F(BlockRows, WithoutABlockTheRowsAreOffAndDoNothing)
{
    const std::string before = State();
    for (const char* name : {"CopyBlockToClipboard", "CutBlockToClipboard", "XCutBlockToClipboard"}) {
        EXPECT_EQ(manager.GetState(manager.FindIndex(name)), 0) << name;
        Run(name);
        EXPECT_EQ(TheUndoManager().UndoCount(), 0) << name;
    }
    EXPECT_TRUE(State() == before);
    EXPECT_TRUE(clipboard.plain.empty());
}

TEST_F(BlockRows, CopyingPutsTheBlockOnTheClipboardAndChangesNothing)
{
    doc->GetPiece(0)->_selectedBlocks.push_back({0, 0, 1, 1});
    EXPECT_EQ(manager.GetState(manager.FindIndex("CopyBlockToClipboard")), 1);
    const std::string before = State();
    Run("CopyBlockToClipboard");
    EXPECT_TRUE(State() == before);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    EXPECT_NE(clipboard.plain.find("Voice"), std::string::npos) << clipboard.plain;
    EXPECT_EQ(clipboard.music, clipboard.plain);   // the music format with its plain copy
}

TEST_F(BlockRows, CuttingIsOneStepThatUndoAndRedoTakeBackAndRepeat)
{
    for (const char* name : {"CutBlockToClipboard", "XCutBlockToClipboard"}) {
        TheUndoManager().Clear();
        doc = MakeScore(3, 2);
        CommandManager<Doc> rows(doc.get(), DocCommandItems(), nullptr);
        doc->GetPiece(0)->_selectedBlocks.push_back({0, 0, 1, 1});
        clipboard.plain.clear();
        const std::string before = State();
        rows.Execute(rows.FindIndex(name));
        const std::string after = State();
        EXPECT_FALSE(after == before) << name;
        ASSERT_EQ(TheUndoManager().UndoCount(), 1) << name;
        EXPECT_EQ(TheUndoManager().GetUndoNames(), "Cut selection") << name;
        EXPECT_NE(clipboard.plain.find("Voice"), std::string::npos) << name;
        ExpectUndoRedoUndo([this] { return State(); }, before, after, name);
    }
}

TEST_F(BlockRows, CuttingTheNotesKeepsTheBarsCuttingTheBlockRemovesThem)
{
    doc->GetPiece(0)->_selectedBlocks.push_back({0, 0, 1, 1});
    const int bars = doc->GetPiece(0)->NumBars();
    Run("XCutBlockToClipboard");
    EXPECT_EQ(doc->GetPiece(0)->NumBars(), bars);
    TheUndoManager().Undo();
    doc->GetPiece(0)->_selectedBlocks.assign(1, {0, 0, 1, 1});
    Run("CutBlockToClipboard");
    EXPECT_LT(doc->GetPiece(0)->NumBars(), bars);
}

TEST_F(BlockRows, DeveloperRowsRunOnTheDocument)
{
    Run("DumpDocument");
    EXPECT_NE(traced.find("Document with"), std::string::npos) << traced;
    traced.clear();
    Run("DumpUndoStack");
    EXPECT_NE(traced.find("Undo-Verwaltung"), std::string::npos) << traced;
    const std::string before = State();
    Run("Translate");   // the document's script holds no translation list
    EXPECT_TRUE(State() == before);
    Run("FindZombies");
    ASSERT_FALSE(recording.boxes.empty());
    EXPECT_NE(recording.boxes.back().find("Leere Texte gefunden!"), std::string::npos);
    EXPECT_THROW(Run("TestCrash2"), std::out_of_range);
    // A deliberate access violation is not built: it stays refused.
    EXPECT_THROW(Run("TestCrash1"), std::runtime_error);
    EXPECT_THROW(Run("TestCrash3"), std::runtime_error);
}
