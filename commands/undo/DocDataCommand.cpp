// DocDataCommand.cpp: the document's own record copied before and after an edit of its settings for undo.
#include "commands/undo/RecordCommands.h"

#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/UndoRecords.h"

DocDataCommand::DocDataCommand(Doc* doc, const char* caption)
    : WrapCommand(doc, caption), _beforeData(std::make_unique<DocData>())
{
    TAVRIN_ASSERT(doc != nullptr);
    doc->GetDocData(*_beforeData);
}

DocDataCommand::~DocDataCommand() = default;

void DocDataCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<DocData>();
    _doc->GetDocData(*_afterData);
}

bool DocDataCommand::Restore(const DocData& data)
{
    _doc->SetDocData(data);
    _doc->Reformat();
    return true;
}

bool DocDataCommand::Undo() { return Restore(*_beforeData); }

bool DocDataCommand::Redo() { return _afterData && Restore(*_afterData); }
