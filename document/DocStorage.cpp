// DocStorage.cpp: the document's file and undo entry points, forwarded to the
// storage and history installed from above.
#include "document/DocStorage.h"

#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "text/TextStyleImport.h"

#include <stdexcept>

namespace {

// Before the program installs its storage: a load fails with a message, a
// save is refused as a failed write is.
class NoStorage final : public DocStorage
{
public:
    void WriteBinary(Doc&, BinaryStream&) override { Refuse(); }
    CommentedInt LoadFromBinaryStream(Doc&, BinaryStream&, bool, bool) override
    {
        return CommentedInt(-1, "%s", kMessage);
    }
    CommentedInt LoadFromBINFile(Doc&, const std::string&, bool, bool, bool) override
    {
        return CommentedInt(-1, "%s", kMessage);
    }
    void SaveToBINFile(Doc&, const std::string&, bool) override { Refuse(); }

private:
    static constexpr const char* kMessage = "No native file storage is installed";
    [[noreturn]] static void Refuse()
    {
        Trace("%s\n", kMessage);
        throw std::runtime_error(kMessage);
    }
};

// Before the program installs its history: nothing to undo, an edit runs without an undo step.
class NoHistory final : public DocHistory
{
public:
    void Undo(Doc&) override {}
    void Redo(Doc&) override {}
    bool CanUndo(const Doc&) const override { return false; }
    bool CanRedo(const Doc&) const override { return false; }
    int ImportTextStyles(Doc&, const std::string& path) override
    {
        Trace("Text styles %s not imported: no undo history is installed\n", path.c_str());
        return kStyleFileUnreadable;
    }
    void RunAsOneStep(Doc&, const char*, const std::function<void()>& edit) override { edit(); }
};

NoStorage theNoStorage;
DocStorage* g_storage = &theNoStorage;
NoHistory theNoHistory;
DocHistory* g_history = &theNoHistory;

} // namespace

DocStorage& TheDocStorage()
{
    return *g_storage;
}

void SetDocStorage(DocStorage* storage)
{
    g_storage = storage ? storage : &theNoStorage;
}

DocHistory& TheDocHistory()
{
    return *g_history;
}

void SetDocHistory(DocHistory* history)
{
    g_history = history ? history : &theNoHistory;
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
