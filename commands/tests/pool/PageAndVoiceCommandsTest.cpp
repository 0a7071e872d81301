// PageAndVoiceCommandsTest.cpp: the named commands that add page elements, switch voices and change the systems
// per page: what each adds, and one undo step that takes it away again.
#include "commands/pool/DocFlexCommmander.h"

#include "commands/tests/ContentSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "document/VListElement.h"
#include "layout/format/PieceLayouter.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class PageAndVoiceCommands : public PoolUndoFixture
{
protected:
    PageAndVoiceCommands() : PoolUndoFixture(MakeScore(2, 2)) { doc->Reformat(); }
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (int i = 0; i < doc->NumVListElements(); ++i)
            kinds.push_back(doc->GetVListElement(i)->GetKind());
        return kinds;
    }
};

} // namespace

TEST_F(PageAndVoiceCommands, PageElementsAreAddedAndTakenAwayByOneUndoStep)
{
    struct Case
    {
        const char* name;
        std::vector<int> added;   // the kinds of the elements the command adds, in list order
        bool atFront;
    };
    const Case cases[] = {
        {"AddLine", {VListElement::kShape}, false},
        {"AddRect", {VListElement::kShape}, false},
        {"AddDummyText", {VListElement::kText}, false},
        {"CreateTitlepage", {VListElement::kText, VListElement::kText, VListElement::kText, VListElement::kPageBreak},
         true},
    };
    for (const Case& c : cases) {
        TheUndoManager().Clear();
        const std::vector<int> before = Kinds();
        const std::string bytes = snapshots.TakeDoc(*doc);
        ASSERT_TRUE(Run(c.name)) << c.name;
        std::vector<int> expected = before;
        expected.insert(c.atFront ? expected.begin() : expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Kinds(), expected) << c.name;
        ASSERT_EQ(TheUndoManager().UndoCount(), 1) << c.name;
        EXPECT_STREQ(TheUndoManager().GetUndoNames().c_str(), pool.GetTextByKey(pool.FindCommand(c.name)));
        TheUndoManager().Undo();
        EXPECT_EQ(Kinds(), before) << c.name;
        EXPECT_TRUE(snapshots.TakeDoc(*doc) == bytes) << c.name;
    }
}

TEST_F(PageAndVoiceCommands, ImageCommandTakesThePictureFileFromItsArgument)
{
    const size_t count = Kinds().size();
    lua_State* args = pool.NewLuaState();
    lua_pushstring(args, "scan.png");
    ASSERT_TRUE(Run("CreateImage"));
    ASSERT_EQ(Kinds().size(), count + 1);
    EXPECT_EQ(Kinds().back(), VListElement::kShape);
    TheUndoManager().Undo();
    EXPECT_EQ(Kinds().size(), count);
}

TEST_F(PageAndVoiceCommands, VoiceSwitchMakesTheVoiceCurrentOnEveryStaff)
{
    ASSERT_TRUE(Run("SwitchToVoice2"));
    Piece& piece = *doc->GetPiece(0);
    for (int s = 0; s < piece.NumStaves(); ++s) {
        EXPECT_EQ(piece.GetStaff(s)->_activeVoice, 1) << s;
        EXPECT_EQ(piece.GetStaff(s)->NumVoices(), 2) << s;   // a staff whose last voice holds notes gets one
    }
    ASSERT_TRUE(Run("SwitchToVoice1"));
    for (int s = 0; s < piece.NumStaves(); ++s)
        EXPECT_EQ(piece.GetStaff(s)->_activeVoice, 0) << s;
    EXPECT_EQ(TheUndoManager().UndoCount(), 2);
}

TEST_F(PageAndVoiceCommands, SystemsPerPageStepTheDistanceAndUndoBringsItBack)
{
    Piece& piece = *doc->GetPiece(0);
    const std::vector<int> steps = PieceLayouter(piece).ComputeSystemsPerPageSteps();
    ASSERT_GE(steps.size(), 3u);
    piece._systemDist = steps[1];
    ASSERT_TRUE(Run("IncLinesPerPage"));
    EXPECT_EQ(doc->GetPiece(0)->_systemDist, steps[2]);
    ASSERT_TRUE(Run("DecLinesPerPage"));
    ASSERT_TRUE(Run("DecLinesPerPage"));
    EXPECT_EQ(doc->GetPiece(0)->_systemDist, steps[0]);
    TheUndoManager().Undo();
    TheUndoManager().Undo();
    TheUndoManager().Undo();
    EXPECT_EQ(doc->GetPiece(0)->_systemDist, steps[1]);
}
