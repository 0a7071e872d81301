// DocStorage.h: the native file and the undo history of a document, done by
// the libraries above the model.
//
// `Doc::LoadFromBINFile`, `Doc::SaveToBINFile`, `Doc::Undo` and their kin stay
// the entry points callers use; the document forwards them here. The files
// library reads and writes the native format and the commands library keeps the
// undo history; both are installed at program start (InstallModelServices).
// Until then nothing is read or written and nothing can be undone.
#pragma once

#include "core/stream/CommentedInt.h"
#include "platform/ScopedHook.h"

#include <functional>
#include <string>

class BinaryStream;
class Doc;

class DocStorage
{
public:
    virtual ~DocStorage() = default;
    virtual void WriteBinary(Doc& doc, BinaryStream& s) = 0;
    virtual CommentedInt LoadFromBinaryStream(Doc& doc, BinaryStream& s, bool onlyPiece, bool noReformat) = 0;
    virtual CommentedInt LoadFromBINFile(Doc& doc, const std::string& path, bool append, bool onlyPiece,
                                         bool keepFonts) = 0;
    virtual void SaveToBINFile(Doc& doc, const std::string& path, bool asCopy) = 0;
};

class DocHistory
{
public:
    virtual ~DocHistory() = default;
    virtual void Undo(Doc& doc) = 0;
    virtual void Redo(Doc& doc) = 0;
    virtual bool CanUndo(const Doc& doc) const = 0;
    virtual bool CanRedo(const Doc& doc) const = 0;
    // Loads a style collection into the document as one undo step.
    virtual int ImportTextStyles(Doc& doc, const std::string& path) = 0;
    // Runs `edit` on the document as one undo step named `caption`; when the
    // edit throws, the document is put back and the exception goes on.
    virtual void RunAsOneStep(Doc& doc, const char* caption, const std::function<void()>& edit) = 0;
};

// The installed storage and history (not owned; nullptr: the ones that read,
// write and undo nothing).
DocStorage& TheDocStorage();
void SetDocStorage(DocStorage* storage);
using ScopedDocStorage = ScopedHook<&SetDocStorage>;
DocHistory& TheDocHistory();
void SetDocHistory(DocHistory* history);
using ScopedDocHistory = ScopedHook<&SetDocHistory>;
