// PromptingCommandsTest.cpp: the commands that ask for a value: conversions, kept values, cancel, one undo entry.
#include "commands/pool/PromptingCommands.h"

#include "commands/pool/ArgumentPrompts.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Answers with scripted values and remembers what it offered.
class ScriptedPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char* title, const char*, int& value) override
    {
        titles.push_back(title);
        offered.push_back(value);
        if (!confirm)
            return false;
        value = number;
        return true;
    }
    bool PromptString(const char* title, const char*, std::string& value) override
    {
        titles.push_back(title);
        value = text;
        return confirm;
    }
    bool PickColor(uint32_t, uint32_t& color) override
    {
        color = 0x123456;
        return confirm;
    }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int&, int&) override { return false; }

    bool confirm = true;
    int number = 0;
    std::string text;
    std::vector<int> offered;
    std::vector<std::string> titles;
};

class PromptingTest : public testing::Test
{
protected:
    PromptingTest() : snapshotHook(&snaps), promptHook(&prompts), doc(MakeScore(2, 1))
    {
        RegisterPoolCommands(DocFlexCommmander::Get());
        ResetKeptPromptValues();
        TheUndoManager().Clear();
        doc->GetPiece(0)->_selectedBlocks.push_back({0, 0, 1, 0});
    }
    ~PromptingTest() override { TheUndoManager().Clear(); }

    // The numbers on the argument state, first pushed first.
    std::vector<long> Pushed()
    {
        lua_State* L = DocFlexCommmander::Get().GetLuaArgs().get();
        std::vector<long> out;
        for (int i = 1; L && i <= lua_gettop(L); ++i)
            out.push_back(static_cast<long>(lua_tointeger(L, i)));
        return out;
    }
    // Runs a prompting command whose pool command may not be built yet.
    template <class F>
    void Run(F command)
    {
        try {
            command(*doc);
        } catch (const std::runtime_error&) {
        }
    }

    ContentSnapshots snaps;
    ScopedSnapshots snapshotHook;
    ScriptedPrompts prompts;
    ScopedPrompts promptHook;
    std::unique_ptr<Doc> doc;
};

} // namespace

TEST_F(PromptingTest, ValuesAreConvertedBeforeTheyArePushed)
{
    const struct
    {
        void (*command)(Doc&);
        int answer;
        long pushed;
    } cases[] = {
        {CallSLSetStemLen, 3, 150},   {CallSLSetStemLen, -2, -100}, {CallSLMoveChord, 50, -50},
        {CallSLTremoloSetDY, 20, -20}, {CallSLShiftRests, 3, 6},    {CallSLSetYRests, -1, -2},
        {CallSLLyricsRemoveLine, 1, 0}, {CallSLLyricsAddDY, 150, 150}, {CallSLCrescendoChangeW, 90, 90},
    };
    for (const auto& c : cases) {
        prompts.number = c.answer;
        DocFlexCommmander::Get().NewLuaState();
        Run(c.command);
        EXPECT_EQ(Pushed(), std::vector<long>{c.pushed}) << prompts.titles.back();
    }
}

TEST_F(PromptingTest, SplitSelectionPushesEachSizeThenTheCount)
{
    prompts.text = "2 3";
    Run(CallSLSplitSelection);
    EXPECT_EQ(Pushed(), (std::vector<long>{2, 3, 2}));
    EXPECT_EQ(prompts.titles.back(), "Split Selection");
}

TEST_F(PromptingTest, KeptValuesAreOfferedAgain)
{
    prompts.number = 150;
    Run(CallSLLyricsAddDY);
    Run(CallSLLyricsAddDY);
    EXPECT_EQ(prompts.offered, (std::vector<int>{200, 150}));
    prompts.offered.clear();
    Run(CallSLSetStemLen);   // not kept: 0 every time
    Run(CallSLSetStemLen);
    EXPECT_EQ(prompts.offered, (std::vector<int>{0, 0}));
    Run(CallSLLyricsRemoveLine);
    EXPECT_EQ(prompts.offered.back(), 1);
}

TEST_F(PromptingTest, CancelOrNoActivePieceRunsNothing)
{
    prompts.confirm = false;
    const auto before = DocFlexCommmander::Get().GetLuaArgs();
    CallSLSetColor(*doc);
    CallSLSetStemLen(*doc);
    EXPECT_EQ(DocFlexCommmander::Get().GetLuaArgs(), before);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);

    prompts.confirm = true;
    prompts.titles.clear();
    while (doc->NumPieces() > 0)   // no piece to act on (a lost active index is repaired)
        doc->RemovePieceAt(0);
    CallSLSetStemLen(*doc);
    EXPECT_TRUE(prompts.titles.empty());   // not even asked
}

TEST_F(PromptingTest, AConfirmedRunIsOneUndoEntry)
{
    CallSLSetColor(*doc);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), DocFlexCommmander::GetCommandText(332));
    EXPECT_EQ(EventAt(*doc->GetPiece(0)->GetVoice(0), 0)->_color, 0x123456u);
}

TEST(PromptingDefault, WithoutInstalledDialogsEverythingIsCancelled)
{
    auto doc = MakeScore(1, 1);
    TheUndoManager().Clear();
    for (auto command : {CallSLSetColor, CallSLAddChord, CallSLSetNotehead, CallCreateImage, CallSLAddMusicSymbol})
        command(*doc);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST_F(PromptingTest, ACancelledDialogKeepsTheValueItWasOffered)
{
    // A dialog that shows the edited value in its field even when it is closed with cancel.
    class Scribbling : public ScriptedPrompts
    {
    public:
        bool PromptNumber(const char* title, const char* label, int& value) override
        {
            ScriptedPrompts::PromptNumber(title, label, value);
            value = 999;
            return false;
        }
        bool ChooseMusicSymbol(int& symbol, int& size) override
        {
            symbol = 7;
            size = 1;
            return false;
        }
    } scribbling;
    ScopedPrompts installed(&scribbling);
    CallSLLyricsAddDY(*doc);
    CallSLLyricsAddDY(*doc);
    EXPECT_EQ(scribbling.offered, (std::vector<int>{200, 200}));
    CallSLAddMusicSymbol(*doc);
    EXPECT_EQ(LastMusicSymbol(), 39);
    EXPECT_EQ(LastMusicSymbolSize(), 0);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST_F(PromptingTest, TheSplitGroupsCutTheSelection)
{
    Piece& piece = *doc->GetPiece(0);
    piece._selectedBlocks.clear();
    Voice& voice = *piece.GetVoice(0);
    piece._selectedRanges = {{EventAt(voice, 0), EventAt(voice, 7)}};
    prompts.text = "3 1";
    CallSLSplitSelection(*doc);
    ASSERT_EQ(TheUndoManager().UndoCount(), 1);
    ASSERT_EQ(piece._selectedRanges.size(), 4u);
    EXPECT_EQ(piece._selectedRanges[1].first, EventAt(voice, 0));
    EXPECT_EQ(piece._selectedRanges[1].last, EventAt(voice, 2));
}
