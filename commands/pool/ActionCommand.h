// ActionCommand.h: the undoable commands the named-command pool makes: a document snapshot, then one handler.
#pragma once

#include "commands/pool/DocFlexCommmander.h"
#include "commands/undo/DocCommand.h"

// Execute takes the whole document's snapshot and runs the handler; Undo puts
// the snapshot back; Redo runs the handler again on the restored document.
class ActionCommand : public DocCommand
{
public:
    ActionCommand(Doc* doc, const char* caption);

    // A handler that throws leaves the document as the snapshot holds it; the error passes on.
    bool Execute() override;
    bool Redo() override;
    const char* GetName() const override { return _caption; }
    // The handler alone; false when it cannot run (no active piece).
    virtual bool Run() = 0;

    // True while a pool command runs (also on Redo): commands that one pool
    // command runs by name belong to its undo step and are not stored apart.
    static bool IsRunning();

protected:
    bool RunGuarded();
    Piece* ActivePiece() const;

    const char* _caption;             // static text; not copied
};

class CmdDocMethod : public ActionCommand
{
public:
    CmdDocMethod(Doc* doc, DocHandler handler, const char* caption) : ActionCommand(doc, caption), _handler(handler) {}
    bool Run() override;

private:
    DocHandler _handler;
};

class CmdPieceMethodI : public ActionCommand
{
public:
    CmdPieceMethodI(Doc* doc, int opcode, const char* caption) : ActionCommand(doc, caption), _opcode(opcode) {}
    bool Run() override;

private:
    int _opcode;
};

class CmdPieceMethod : public ActionCommand
{
public:
    CmdPieceMethod(Doc* doc, PieceHandler handler, const char* caption) : ActionCommand(doc, caption), _handler(handler) {}
    bool Run() override;

private:
    PieceHandler _handler;
};

class CmdPieceMethodL : public ActionCommand
{
public:
    CmdPieceMethodL(Doc* doc, PieceHandlerL handler, LuaArgs args, const char* caption)
        : ActionCommand(doc, caption), _handler(handler), _args(std::move(args))
    {
    }
    bool Run() override;

private:
    PieceHandlerL _handler;
    LuaArgs _args;
};

class CmdDocMethodL : public ActionCommand
{
public:
    CmdDocMethodL(Doc* doc, DocHandlerL handler, LuaArgs args, const char* caption)
        : ActionCommand(doc, caption), _handler(handler), _args(std::move(args))
    {
    }
    bool Run() override;

private:
    DocHandlerL _handler;
    LuaArgs _args;
};
