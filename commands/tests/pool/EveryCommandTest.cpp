// EveryCommandTest.cpp: every registered named command run on a fixture score, undone and redone through snapshots.
#include "commands/pool/DocFlexCommmander.h"

#include "commands/pool/ActionCommand.h"
#include "commands/selection/SelectionDialogs.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "files/native/NativeSnapshots.h"
#include "document/Piece.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// How the fixture's piece is selected before a command runs.
enum class Selection { kRanges, kBlock };
// Whose snapshots: the native document stream, or the test's voice-and-selection
// records (the native piece record keeps selected blocks but not event ranges).
enum class Snapshots { kNative, kContent };

struct Case
{
    std::string name;
    Selection selection;
    Snapshots snapshots;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name << (c.selection == Selection::kBlock ? " on a block" : " on ranges")
        << (c.snapshots == Snapshots::kNative ? ", native snapshots" : ", content snapshots");
}

// Commands that add bars, staves, voices, pieces or page elements, or resize the staves (with their text fonts, which
// the voices' lyric settings are measured in): only the document stream holds what they change, so the
// voice-and-selection records cannot take them back.
bool ChangesTheDocumentsShape(const std::string& name)
{
    for (const char* structural : {"AddBar", "AddStaff", "CopyPiece", "CopyMasterstaff", "InsertBars", "RemoveBlock",
                                   "AutoCopy", "AddChordList", "AddChordInputList", "AddGridTable", "SwitchToVoice2",
                                   "SwitchToVoice3", "SwitchToVoice4", "AddLine", "AddRect", "CreateImage",
                                   "CreateTitlepage", "AddDummyText", "AddMusicXMLText", "IncStaffsize", "DecStaffsize"})
        if (name == structural)
            return true;
    return false;
}

std::vector<Case> AvailableCommands()
{
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    RegisterPoolCommands(pool);
    std::vector<Case> cases;
    for (const std::string& name : pool.Names())
        if (pool.IsAvailable(pool.FindCommand(name.c_str())))
        {
            cases.push_back({name, Selection::kBlock, Snapshots::kNative});
            // The commands whose undo keeps only the selected staves' voices, on events too.
            if (ChangesSelectedVoicesOnly(name.c_str()))
                cases.push_back({name, Selection::kRanges, Snapshots::kNative});
            if (ChangesTheDocumentsShape(name))
                continue;
            cases.push_back({name, Selection::kBlock, Snapshots::kContent});
            cases.push_back({name, Selection::kRanges, Snapshots::kContent});
        }
    return cases;
}

// The dialogs a command asks answer at once: a velocity ramp from 40 to 100.
class AnsweringDialogs : public SelectionDialogs
{
public:
    bool EditVelocity(VelocityEdit& edit) override
    {
        edit = {0, 40, 100};
        return true;
    }
    MidiAnswer EditMidiData(Event&, bool) override { return MidiAnswer::kNext; }
};

class EveryCommand : public testing::TestWithParam<Case>
{
protected:
    EveryCommand()
        : snaps(GetParam().snapshots == Snapshots::kNative ? static_cast<SnapshotService*>(&native) : &content),
          hook(snaps), doc(MakeScore(3, 2))
    {
        TheUndoManager().Clear();
    }
    ~EveryCommand() override { TheUndoManager().Clear(); }
    std::string State() { return snaps->TakeDoc(*doc); }

    NativeSnapshots native;
    ContentSnapshots content;
    SnapshotService* snaps;
    ScopedSnapshots hook;
    ScopedDebugOutput quiet{[](const char*) {}};   // the dump commands write to the trace
    AnsweringDialogs answers;
    ScopedSelectionDialogs dialogs{&answers};
    std::unique_ptr<Doc> doc;
};

} // namespace

TEST_P(EveryCommand, UndoGivesTheStateBeforeRedoTheStateAfter)
{
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    Piece& piece = *doc->GetPiece(0);
    if (GetParam().selection == Selection::kRanges) {
        // a chord and the rest of bar 0 on staff 0; the two chords of bar 1 on staff 1
        Voice& upper = *piece.GetVoice(0);
        Voice& lower = *piece.GetVoice(1);
        piece._selectedRanges.push_back({EventAt(upper, 0), EventAt(upper, 1)});
        piece._selectedRanges.push_back({EventAt(lower, 6), EventAt(lower, 7)});
    } else {
        piece._selectedBlocks.push_back({0, 0, 1, 1});
    }
    // Kinds 4 and 5 read one to three numbers; 2 suits every one of them (an even rest step, a colour,
    // a length, a symbol id and its size, a chord text, two groups of two).
    lua_State* args = pool.NewLuaState();
    lua_pushnumber(args, 2);
    lua_pushnumber(args, 2);
    lua_pushnumber(args, 2);

    const std::string name = GetParam().name;
    const std::string before = State();
    ASSERT_TRUE(pool.ExecuteByName(name.c_str(), doc.get()));
    const std::string after = State();
    ASSERT_EQ(TheUndoManager().UndoCount(), 1);
    const auto* step = dynamic_cast<const ActionCommand*>(TheUndoManager().NewestUndo());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->KeepsVoicesOnly(), ChangesSelectedVoicesOnly(name.c_str()));
    EXPECT_STREQ(TheUndoManager().GetUndoNames().c_str(), pool.GetTextByKey(pool.FindCommand(name.c_str())));

    ExpectUndoRedoUndo([this] { return State(); }, before, after, name);
}

INSTANTIATE_TEST_SUITE_P(Pool, EveryCommand, testing::ValuesIn(AvailableCommands()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return info.param.name + (info.param.selection == Selection::kBlock ? "_Block" : "_Ranges") +
                                    (info.param.snapshots == Snapshots::kNative ? "_Native" : "");
                         });

// The table above only means something when the snapshots see what the commands change.
TEST(EveryCommandSnapshots, NativeBytesChangeWithTheSelectedEvents)
{
    NativeSnapshots native;
    ScopedSnapshots hook(&native);
    TheUndoManager().Clear();
    auto doc = MakeScore(3, 2);
    doc->GetPiece(0)->_selectedBlocks.push_back({0, 0, 1, 1});
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    RegisterPoolCommands(pool);
    for (const char* name : {"SLHideStems", "SLSetAccidentalS", "SLKeepHighest", "SLSetGraceNote", "SLTremoloSet16"}) {
        const std::string before = native.TakeDoc(*doc);
        ASSERT_TRUE(pool.ExecuteByName(name, doc.get())) << name;
        EXPECT_NE(native.TakeDoc(*doc), before) << name;
    }
    TheUndoManager().Clear();
}
