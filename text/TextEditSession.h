// TextEditSession.h: the link between a text being edited, the editing tool
// and the program's text attribute window; and the deferred removal of a
// heading text that editing left empty.
#pragma once

#include <memory>

class CommandBase;
class Piece;
class TextEditObserver;
class TextObject;

// The editing tool as the session sees it: the text it edits.
class TextEditTool
{
public:
    virtual ~TextEditTool() = default;
    virtual TextObject* EditedText() = 0;
};

// The window holder whose text attribute window follows the editing.
class TextEditOwner
{
public:
    virtual ~TextEditOwner() = default;
    // Shows the text tool window when hidden and attaches the tool to the
    // text attribute window; returns that window's observer of the text.
    virtual TextEditObserver* AttachTextTool(TextEditTool& tool) = 0;
    // Detaches the text attribute window and hides the text tool window.
    virtual void DetachTextTool() = 0;
};

class TextEditSession
{
public:
    explicit TextEditSession(TextEditOwner* owner = nullptr) : _pOwner(owner) {}
    ~TextEditSession();
    TextEditSession(const TextEditSession&) = delete;
    TextEditSession& operator=(const TextEditSession&) = delete;

    void SetOwner(TextEditOwner* owner) { _pOwner = owner; }
    void Start(TextEditTool* tool);
    // With another session's tool nothing happens and that tool is returned;
    // otherwise the session ends, a pending command is dropped unapplied, and
    // null is returned.
    TextEditTool* Stop(TextEditTool* tool = nullptr);
    // Runs the pending command's Execute (nothing for the snapshot command
    // that editing uses) and deletes it.
    void CancelCommand();
    void SetPendingCommand(std::unique_ptr<CommandBase> command);
    bool HasPendingCommand() const { return _pending != nullptr; }

    bool IsActive() const { return _active; }
    TextEditTool* GetTool() const { return _pTool; }

private:
    TextEditTool* _pTool = nullptr;    // not owned
    TextEditOwner* _pOwner = nullptr;  // not owned
    bool _active = false;
    std::unique_ptr<CommandBase> _pending;
};

// The program-wide session (each piece may keep its own).
TextEditSession& TheTextEditSession();

// Removes the heading text that editing left empty from its slot.
class PieceTextRemover
{
public:
    PieceTextRemover(Piece* piece, int slot) : _pPiece(piece), _slot(slot) {}
    void Execute();

private:
    Piece* _pPiece;
    int _slot;
};
