// UndoManager.cpp: push, undo, redo, trimming, captions and the dump.
#include "commands/undo/UndoManager.h"

#include "commands/undo/CommandGroup.h"
#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/Selectable.h"

#include <algorithm>

namespace {

DocCommand* AsDocCommand(CommandBase* command) { return dynamic_cast<DocCommand*>(command); }

std::string JoinNewestFirst(const std::vector<std::unique_ptr<CommandBase>>& list)
{
    std::string names;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it != list.rbegin())
            names += '|';
        names += (*it)->GetName();
    }
    return names;
}

void DumpCommand(int number, const CommandBase& command)
{
    Trace("%2d: ", number);
    Trace("%20s ", command.GetName());
    Trace("(%d Byte)", command.GetSize());
    const auto* doc = dynamic_cast<const DocCommand*>(&command);
    Trace("\n  active: pre=%d post=%d ", doc ? doc->GetActiveBefore() : DocCommand::kUnset,
          doc ? doc->GetActiveAfter() : DocCommand::kUnset);
    Trace(" \n");
}

} // namespace

UndoManager::UndoManager() = default;

UndoManager::~UndoManager() { Clear(); }

void UndoManager::Push(std::unique_ptr<CommandBase> command)
{
    if (!command)
        return;
    ++_pushes;
    DocCommand* docCommand = AsDocCommand(command.get());
    // The change has happened whether or not it can be taken back: the user
    // must still be asked to save it.
    if (docCommand && docCommand->GetDoc())
        docCommand->GetDoc()->_modified = true;
    if (AppSettings::_noUndo)
        return;
    if (docCommand)
        docCommand->RecordActiveAfter();
    if (_actionDepth > 0) {
        if (!_action)
            _action = std::make_unique<CommandGroup>(nullptr, _actionCaption.c_str());
        _action->Add(std::move(command));
        return;
    }
    _undo.push_back(std::move(command));
    ClearRedo();
    TrimToDepth();
}

void UndoManager::BeginAction(const char* caption)
{
    if (_actionDepth++ == 0)
        _actionCaption = caption ? caption : "";
}

void UndoManager::EndAction()
{
    if (_actionDepth == 0 || --_actionDepth > 0)
        return;
    std::unique_ptr<CommandGroup> action = std::move(_action);
    if (!action)
        return;
    Push(std::move(action));
}

void UndoManager::UpdateModified(CommandBase* command) const
{
    DocCommand* docCommand = AsDocCommand(command);
    if (docCommand && docCommand->GetDoc())
        docCommand->GetDoc()->_modified = !IsAtSavedState();
}

void UndoManager::Undo()
{
    if (AppSettings::_noUndo || _undo.empty())
        return;
    Selectable::DeselectCurrent();
    CommandBase* command = _undo.back().get();
    DocCommand* docCommand = AsDocCommand(command);
    if (docCommand)
        docCommand->MakeActiveAfter();
    command->Undo();   // an exception leaves the command where it is
    _redo.push_back(std::move(_undo.back()));
    _undo.pop_back();
    UpdateModified(command);
    if (docCommand && docCommand->GetDoc())
        if (Piece* active = docCommand->GetDoc()->GetActivePiece())
            active->_midiTracksValid = false;
}

void UndoManager::Redo()
{
    if (AppSettings::_noUndo || _redo.empty())
        return;
    Selectable::DeselectCurrent();
    CommandBase* command = _redo.back().get();
    DocCommand* docCommand = AsDocCommand(command);
    if (docCommand)
        docCommand->MakeActiveBefore();
    command->Redo();
    _undo.push_back(std::move(_redo.back()));
    _redo.pop_back();
    UpdateModified(command);
    if (docCommand && docCommand->GetDoc())
        if (Piece* active = docCommand->GetDoc()->GetActivePiece())
            active->_midiTracksValid = false;
}

void UndoManager::DropSavedIfIn(const std::vector<std::unique_ptr<CommandBase>>& list)
{
    for (const auto& command : list)
        if (command.get() == _savedTop)
            _savedReachable = false;
}

void UndoManager::ClearUndo()
{
    DropSavedIfIn(_undo);
    if (!_undo.empty() && _savedTop == nullptr)
        _savedReachable = false;
    while (!_undo.empty())
        _undo.pop_back();
}

void UndoManager::ClearRedo()
{
    DropSavedIfIn(_redo);
    while (!_redo.empty())
        _redo.pop_back();
}

void UndoManager::Clear()
{
    ClearUndo();
    ClearRedo();
    _action.reset();
    _actionDepth = 0;
    _savedTop = nullptr;
    _savedReachable = true;
}

void UndoManager::TrimToDepth()
{
    while (static_cast<int>(_undo.size()) > kDepth) {
        // The oldest state goes: the state after the oldest command becomes the base.
        if (_savedTop == nullptr)
            _savedReachable = false;
        else if (_savedTop == _undo.front().get())
            _savedTop = nullptr;
        _undo.erase(_undo.begin());
    }
}

std::string UndoManager::GetUndoNames() const { return JoinNewestFirst(_undo); }

std::string UndoManager::GetRedoNames() const { return JoinNewestFirst(_redo); }

void UndoManager::MarkSaved()
{
    _savedTop = _undo.empty() ? nullptr : _undo.back().get();
    _savedReachable = true;
}

bool UndoManager::IsAtSavedState() const
{
    return _savedReachable && _savedTop == (_undo.empty() ? nullptr : _undo.back().get());
}

void UndoManager::Dump() const
{
    Trace("\n\n=== Undo-Verwaltung: ===\n");
    int number = 0;
    int total = 0;
    for (const auto& command : _undo) {
        DumpCommand(++number, *command);
        total += command->GetSize();
    }
    Trace("=>: --- \n");
    for (auto it = _redo.rbegin(); it != _redo.rend(); ++it) {
        DumpCommand(++number, **it);
        total += (*it)->GetSize();
    }
    Trace("\nGesamte Gr\xf6\xdf" "e: %d Bytes\n", total);
}

UndoManager& TheUndoManager()
{
    static UndoManager manager;
    return manager;
}
