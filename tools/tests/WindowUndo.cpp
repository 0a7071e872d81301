// WindowUndo.cpp: undo and redo through the main window's commands.
#include "tools/tests/WindowUndo.h"

#include "commands/undo/UndoManager.h"
#include "files/native/NativeDocument.h"
#include "document/Doc.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Records the edit, then undoes and redoes it through the window's commands,
// each state as Oxel text and as the bytes `bytes` makes of the document.
template <typename Bytes>
void RecordThroughWindow(EditTrace& out, ScoreSession& s, Bytes bytes)
{
    out.after = s.Oxel();
    out.bytesAfter = bytes(s.GetDoc());
    out.steps = TheUndoManager().UndoCount();
    out.captions = TheUndoManager().GetUndoNames();
    if (out.steps == 0)
        return;
    s.Window().ExecuteCommand("Undo");
    out.undone = s.Oxel();
    out.bytesUndone = bytes(s.GetDoc());
    s.Window().ExecuteCommand("Redo");
    out.redone = s.Oxel();
    out.bytesRedone = bytes(s.GetDoc());
}

} // namespace

void RecordWindowUndo(EditTrace& out, ScoreSession& s)
{
    RecordThroughWindow(out, s, [](Doc& doc) { return DocBytes(doc); });
}

std::string SavedBytes(ScoreSession& s)
{
    s.Score().ReformatActivePiece();
    return WriteNativeBytes(s.GetDoc());
}

void RecordSavedUndo(SavedUndoTrace& out, ScoreSession& s)
{
    out.after = SavedBytes(s);
    if (TheUndoManager().UndoCount() == 0)
        return;
    s.Window().ExecuteCommand("Undo");
    out.undone = SavedBytes(s);
    s.Window().ExecuteCommand("Redo");
    out.redone = SavedBytes(s);
}

namespace {

// Where two byte strings first differ, and their sizes.
std::string SavedBytesDifference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "first difference at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
           std::to_string(b.size());
}

} // namespace

void ExpectSavedUndoExact(const SavedUndoTrace& out)
{
    EXPECT_FALSE(out.after == out.before) << "the edit saves the same bytes";
    EXPECT_TRUE(out.undone == out.before) << "undo: " << SavedBytesDifference(out.undone, out.before);
    EXPECT_TRUE(out.redone == out.after) << "redo: " << SavedBytesDifference(out.redone, out.after);
}

void RecordWindowUndoSaved(EditTrace& out, ScoreSession& s)
{
    RecordThroughWindow(out, s, [](Doc& doc) { return WriteNativeBytes(doc); });
}
