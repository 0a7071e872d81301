// DocUndoHistory.h: a document's undo and redo over the program's undo manager.
#pragma once

#include "document/DocStorage.h"

class DocUndoHistory final : public DocHistory
{
public:
    void Undo(Doc& doc) override;
    void Redo(Doc& doc) override;
    bool CanUndo(const Doc& doc) const override;
    bool CanRedo(const Doc& doc) const override;
    int ImportTextStyles(Doc& doc, const std::string& path) override;
    void RunAsOneStep(Doc& doc, const char* caption, const std::function<void()>& edit) override;
};

// The undo manager's history, which InstallModelServices gives the documents.
DocUndoHistory& TheDocUndoHistory();
