// PoolCommandRunner.cpp: which named commands a document may run, and running them.
#include "commands/pool/PoolCommandRunner.h"

#include "commands/pool/DocFlexCommmander.h"

#include <string_view>

namespace {

PoolCommandRunner theRunner;

} // namespace

bool IsHarmlessPoolCommand(const std::string& name)
{
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    const int32_t key = pool.FindCommand(name.c_str());
    if (key == DocFlexCommmander::kNoKey)
        return false;
    if ((key & 0xFFFF) == DocFlexCommmander::kSLCommand)
        return true;
    static constexpr std::string_view kSelectionCommands[] = {
        "SplitSelection1", "SplitSelection2", "SplitSelection3", "SplitSelection4", "SplitSelection5",
        "SplitSelection6", "SplitSelection7", "SplitSelection8", "SplitSelection9", "FilterRests",
        "FilterNotes",     "SelectAll",       "SLJoinSelections",
        // selection commands that change only the piece they run on
        "SLChangeNoteToRest", "SLChangeRestToNote", "SLSetNoteVal1", "SLSetNoteVal2", "SLSetNoteVal4",
        "SLSetNoteVal8", "SLSetNoteVal16", "SLSetNoteVal32", "SLSetNoteVal64", "SLSetNoteVal128",
        "SLDeleteNotes", "DeleteUnnecessaryRests", "SLSetSlur", "SLSetDashLine", "SLSetPedalLine",
        "SLResolveTremolo", "SLCopyArticulations", "SLCopyValues", "SLCopyLyrics", "SLCopyVelocities",
        "SLTupletSet", "SLCombineTremolo", "SLBeamSet", "SLBeamNone", "SLBeamSetSubgroup",
        "SLSetCrescendo", "SLSetDecrescendo", "SLSetOttava8", "SLSetOttava15", "SLSetOttava8down",
        "SLSetOttava15down", "SLClearOttava",
    };
    for (std::string_view allowed : kSelectionCommands)
        if (name == allowed)
            return true;
    return false;
}

bool PoolCommandRunner::IsKnown(const std::string& name)
{
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    return IsHarmlessPoolCommand(name) && pool.IsAvailable(pool.FindCommand(name.c_str()));
}

bool PoolCommandRunner::Run(Doc& doc, const std::string& name)
{
    if (!IsKnown(name))
        return false;
    return DocFlexCommmander::Get().ExecuteByName(name.c_str(), &doc);
}

void RegisterCommandsFolder()
{
    RegisterPoolCommands(DocFlexCommmander::Get());
    SetOxelCommandRunner(&theRunner);
}
