// UndoManager.h: the program's undo and redo lists of finished commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CommandBase;
class CommandGroup;

class UndoManager
{
public:
    static constexpr int kDepth = 30;

    UndoManager();
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Stores a finished command and marks its document modified. While an
    // action is open the command joins that action's single undo step.
    void Push(std::unique_ptr<CommandBase> command);
    // One step each; nothing happens for an empty list or while undo is off.
    void Undo();
    void Redo();
    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    int UndoCount() const { return static_cast<int>(_undo.size()); }
    int RedoCount() const { return static_cast<int>(_redo.size()); }
    // Every command ever handed to Push, stored or not: a caller compares two counts to learn
    // whether anything was pushed between them.
    long long PushCount() const { return _pushes; }
    // The step the next Undo takes back; null without one.
    const CommandBase* NewestUndo() const { return _undo.empty() ? nullptr : _undo.back().get(); }

    void ClearUndo();
    void ClearRedo();
    void Clear();                     // both lists; the document is then at its saved state

    std::string GetUndoNames() const; // newest first, joined with "|"
    std::string GetRedoNames() const;
    void TrimToDepth();
    void Dump() const;

    // The document was saved (or loaded): undoing or redoing back to this
    // position clears its modified flag again.
    void MarkSaved();
    bool IsAtSavedState() const;

    // Commands pushed between BeginAction and the matching EndAction form one
    // undo step; nested actions join the outermost.
    void BeginAction(const char* caption);
    void EndAction();

private:
    void DropSavedIfIn(const std::vector<std::unique_ptr<CommandBase>>& list);
    void UpdateModified(CommandBase* command) const;

    std::vector<std::unique_ptr<CommandBase>> _undo;   // oldest first
    std::vector<std::unique_ptr<CommandBase>> _redo;   // next to redo last
    const CommandBase* _savedTop = nullptr;           // newest undo entry at the save; null: empty list
    bool _savedReachable = true;
    std::string _actionCaption;
    std::unique_ptr<CommandGroup> _action;
    int _actionDepth = 0;
    long long _pushes = 0;
};

UndoManager& TheUndoManager();

// Opens an action for one scope.
class ScopedUndoAction
{
public:
    explicit ScopedUndoAction(const char* caption) { TheUndoManager().BeginAction(caption); }
    ~ScopedUndoAction() { TheUndoManager().EndAction(); }
    ScopedUndoAction(const ScopedUndoAction&) = delete;
    ScopedUndoAction& operator=(const ScopedUndoAction&) = delete;
};
