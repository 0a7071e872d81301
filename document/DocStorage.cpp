// DocStorage.cpp: the document's file and undo entry points, forwarded to the
// storage and history installed from above.
#include "document/DocStorage.h"

#include "commands/undo/DocUndoHistory.h"
#include "document/Doc.h"
#include "files/native/NativeDocStorage.h"

namespace {

DocStorage* g_storage = nullptr;
DocHistory* g_history = nullptr;

} // namespace

DocStorage& TheDocStorage()
{
    return g_storage ? *g_storage : TheNativeDocStorage();
}

void SetDocStorage(DocStorage* storage)
{
    g_storage = storage;
}

DocHistory& TheDocHistory()
{
    return g_history ? *g_history : TheDocUndoHistory();
}

void SetDocHistory(DocHistory* history)
{
    g_history = history;
}

void Doc::WriteBinary(BinaryStream& s)
{
    TheDocStorage().WriteBinary(*this, s);
}

CommentedInt Doc::LoadFromBinaryStream(BinaryStream& s, bool onlyPiece, bool noReformat)
{
    return TheDocStorage().LoadFromBinaryStream(*this, s, onlyPiece, noReformat);
}

CommentedInt Doc::LoadFromBINFile(const std::string& path, bool append, bool onlyPiece, bool keepFonts)
{
    return TheDocStorage().LoadFromBINFile(*this, path, append, onlyPiece, keepFonts);
}

void Doc::SaveToBINFile(const std::string& path, bool asCopy)
{
    TheDocStorage().SaveToBINFile(*this, path, asCopy);
}

void Doc::Undo()
{
    TheDocHistory().Undo(*this);
}

void Doc::Redo()
{
    TheDocHistory().Redo(*this);
}

bool Doc::CanUndo() const
{
    return TheDocHistory().CanUndo(*this);
}

bool Doc::CanRedo() const
{
    return TheDocHistory().CanRedo(*this);
}

int Doc::ImportTextStyles(const std::string& path)
{
    return TheDocHistory().ImportTextStyles(*this, path);
}
