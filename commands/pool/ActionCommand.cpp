// ActionCommand.cpp: running the pool's handlers as undoable commands.
#include "commands/pool/ActionCommand.h"

#include "commands/selection/SLInterpreter.h"
#include "commands/undo/Snapshots.h"
#include "document/Doc.h"

#include <stdexcept>
#include <string>

namespace {

int theRunning = 0;

class RunningScope
{
public:
    RunningScope() { ++theRunning; }
    ~RunningScope() { --theRunning; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

lua_State* NeedArgs(const LuaArgs& args, const char* caption)
{
    // Run by name without its prompting command there is nothing to read.
    if (!args)
        throw std::runtime_error(std::string("The command \"") + caption + "\" was given no arguments.");
    return args.get();
}

} // namespace

ActionCommand::ActionCommand(Doc* doc, const char* caption) : DocCommand(doc), _caption(caption ? caption : "") {}

bool ActionCommand::IsRunning() { return theRunning > 0; }

bool ActionCommand::RunGuarded()
{
    RunningScope running;
    return Run();
}

bool ActionCommand::Execute()
{
    _before = TheSnapshots().TakeDoc(*_doc);
    try {
        return RunGuarded();
    } catch (...) {
        // Half an edit must not stay behind: the document goes back to its snapshot.
        TheSnapshots().RestoreDoc(*_doc, _before);
        throw;
    }
}

bool ActionCommand::Redo() { return RunGuarded(); }

Piece* ActionCommand::ActivePiece() const { return _doc->GetActivePieceIndex() < 0 ? nullptr : _doc->GetActivePiece(); }

bool CmdDocMethod::Run()
{
    _handler(*_doc);
    return true;
}

bool CmdPieceMethodI::Run()
{
    Piece* piece = ActivePiece();
    if (!piece)
        return false;
    ExecuteSLCommand(*piece, _opcode);
    return true;
}

bool CmdPieceMethod::Run()
{
    Piece* piece = ActivePiece();
    if (!piece)
        return false;
    _handler(*piece);
    return true;
}

bool CmdPieceMethodL::Run()
{
    Piece* piece = ActivePiece();
    if (!piece)
        return false;
    _handler(*piece, NeedArgs(_args, _caption));
    return true;
}

bool CmdDocMethodL::Run()
{
    _handler(*_doc, NeedArgs(_args, _caption));
    return true;
}
