// ScoreTools.cpp: the score window's tool stack, the processing of tool
// results and the view's relocation to a bar.
#include "mainwindow/DocController.h"

#include "Lib/WinHandles.h"
#include "commands/tables/CommandManagerList.h"
#include "commands/tables/DocCommandTable.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/DebugSwitches.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "mainwindow/ProgramMidi.h"
#include "midi/piece/PiecePlayback.h"

#include <algorithm>
#include <exception>

namespace {

// Shown when a tool result would take away the base tool (a pop or a replace
// with no tool pushed): the stack stays as it is.
constexpr const char* kStackErrorText =
    "Fehler aufgetreten. Progamm wird fortgesetzt.\nvorsichtshalber sollte aber das Dokument gespeichert\n"
    "und das Programm neu gestartet werden.";

bool TraceTools()
{
    return DebugSwitches::_tool != 0;
}

std::string NameWithPrev(const Tool* tool)
{
    std::string text = ToolClassName(tool);
    if (tool && tool->GetPrev())
        text += "(prev=" + ToolClassName(tool->GetPrev()) + ")";
    return text;
}

} // namespace

DocController::DocController() = default;

DocController::~DocController()
{
    // Every pushed tool is deleted, top first; the base tool is the palette's.
    while (_toolStack.size() >= 2) {
        _pCurTool = _toolStack.back();
        delete _pCurTool;
        _toolStack.pop_back();
    }
    _pCurTool = nullptr;
    ForgetScoreListener(this);
    if (_pControllerCommands)
        CommandManagerList::Get().Remove(_pControllerCommands.get());
    if (_pDocCommands)
        CommandManagerList::Get().Remove(_pDocCommands.get());
}

bool DocController::OnCreate(CREATESTRUCT*)
{
    // Every paint draws the whole client area (see OnEraseBkgnd): the frame's background
    // beneath it would only be painted over.
    SetPaintsWholeWindow(_h.Handle());
    _pControllerCommands = std::make_unique<CommandManager<DocController>>(
        this, CommandItems(), [](int id) { return GetDocControllerCommandText(id); });
    CommandManagerList::Get().Add(_pControllerCommands.get());
    if (GetDoc()) {
        _pDocCommands = std::make_unique<CommandManager<Doc>>(GetDoc(), DocCommandItems(), nullptr);
        CommandManagerList::Get().Add(_pDocCommands.get());
    }
    return true;
}

void DocController::Init()
{
    ChildController::Init();
}

void DocController::InitDoc()
{
    _stepMode = false;
    _stepModeBeforePlay = false;
    _heldKeyCount = 0;
    _heldKeys.clear();
    _pLastStepNote = nullptr;
    _stepBar = 0;
    _stepStaff = 0;
    ChildController::InitDoc();
}

bool DocController::IsCurrentToolIdle() const
{
    return !_pCurTool || (!_pCurTool->_busy && !_pCurTool->_editing);
}

void DocController::PushTool(Tool* tool)
{
    if (!tool)
        return;
    for (Tool* element : _toolStack) {
        if (!element || typeid(*element) != typeid(*tool))
            continue;
        // At most one tool of a class: the offered one goes.
        Trace("Tool %s bereits auf stack\n", tool->ClassName().c_str());
        DumpToolStack();
        if (element != tool)
            delete tool;
        _pCurTool = _toolStack.back();
        return;
    }
    tool->_pHost = this;
    _toolStack.push_back(tool);
    _pCurTool = tool;
    if (TraceTools()) {
        Trace("Push Tool %s \n", tool->ClassName().c_str());
        DumpToolStack();
    }
}

void DocController::ReplaceTool(Tool* tool)
{
    if (_toolStack.size() < 2) {
        // The base tool is the palette's: replacing it would delete a tool the
        // stack does not own. Refused like a pop; the offered tool goes.
        ShowMessageF("%s", kStackErrorText);
        if (tool != _toolStack.front())
            delete tool;
        if (TraceTools())
            DumpToolStack();
        return;
    }
    if (TraceTools())
        Trace("Replace Tool %s by %s\n", ToolClassName(_pCurTool).c_str(), ToolClassName(tool).c_str());
    if (_pCurTool != tool)
        delete _pCurTool;
    if (tool)
        tool->_pHost = this;
    _toolStack.back() = tool;
    _pCurTool = tool;
    if (TraceTools())
        DumpToolStack();
}

void DocController::PopTool()
{
    if (_toolStack.size() == 1) {
        ShowMessageF("%s", kStackErrorText);
    } else {
        if (TraceTools())
            Trace("Delete Tool %s \n", ToolClassName(_pCurTool).c_str());
        delete _pCurTool;
        _toolStack.pop_back();
        _pCurTool = _toolStack.back();
        if (_pCurTool)
            _pCurTool->Resume();
    }
    if (TraceTools())
        DumpToolStack();
}

void DocController::SetBaseTool(Tool* tool)
{
    if (_toolStack.front() && _toolStack.front() != tool)
        _toolStack.front()->Deactivate();
    _toolStack.front() = tool;
    if (tool) {
        tool->_pDoc = GetDoc();
        tool->_pHost = this;
        tool->Activate();
    }
    _pCurTool = _toolStack.back();
    if (TraceTools()) {
        Trace("Set BaseTool %s \n", ToolClassName(_pCurTool).c_str());
        DumpToolStack();
    }
}

void DocController::ClearBaseTool()
{
    if (_toolStack.front())
        _toolStack.front()->Deactivate();
    _toolStack.front() = nullptr;
    _pCurTool = _toolStack.back();
}

bool DocController::CanPushTool()
{
    if (_toolStack.size() > 1) {
        ReportProblem("Tool not possible");
        return false;
    }
    return true;
}

std::string DocController::ToolStackText() const
{
    std::string text = "Tool => " + ToolClassName(_pCurTool) + "  Stack=[";
    for (size_t i = _toolStack.size(); i-- > 0;) {
        text += NameWithPrev(_toolStack[i]);
        if (i > 0)
            text += ", ";
    }
    return text + "]";
}

void DocController::DumpToolStack() const
{
    Trace("\n%s\n", ToolStackText().c_str());
    for (size_t i = _toolStack.size(); i-- > 0;) {
        const Tool* tool = _toolStack[i];
        Trace("%s(ipage=%d)\n", NameWithPrev(tool).c_str(), tool ? tool->_pageIndex : -1);
    }
}

bool DocController::ProcessToolResult(ToolResult& result)
{
    switch (result.action) {
    case ToolResult::kPush: PushTool(static_cast<Tool*>(result.object)); break;
    case ToolResult::kReplace: ReplaceTool(static_cast<Tool*>(result.object)); break;
    case ToolResult::kPop: PopTool(); break;
    case ToolResult::kDelete:
        if (result.object) {
            if (result.deleteObject)
                result.deleteObject(result.object);
            else
                delete static_cast<Tool*>(result.object);
        }
        break;
    default: break;
    }
    Doc* doc = GetDoc();
    if (doc) {
        Piece* piece = doc->GetActivePieceIndex() != -1 ? doc->GetActivePiece() : nullptr;
        switch (result.updateLevel) {
        case 1:
        case 2:
            // 1 keeps the present line breaks, 2 lets them move.
            if (piece) {
                piece->_keepLineBreaks = result.updateLevel == 1;
                piece->SetUpdateFlags(result.updateLevel == 1 ? 32 : 60);
                // Told bars are all there is to lay out only when no other change waits. Untold, the
                // bars of the one step the tool made within this event, where it can tell them.
                int first = 0, last = -1;
                if (result.editedBarsKnown && !doc->_reformatPending)
                    piece->NoteEditedBars(result.editedFirstBar, result.editedLastBar, result.editedSpellingsOnly);
                else if (result.updateLevel == 2 && !doc->_reformatPending
                         && BarsOfTheStepSince(*doc, result.steps, first, last))
                    piece->NoteEditedBars(first, last);
                doc->ReformatActivePiece();
            }
            break;
        case 3:
            if (piece) {
                piece->_keepLineBreaks = false;
                piece->SetUpdateFlags(60);
            }
            doc->Reformat();
            break;
        default: break;
        }
        // A drag's step pending across this layout can no longer tell its bars at the release.
        if (result.updateLevel >= 1 && result.updateLevel <= 3 && _pCurTool)
            _pCurTool->NoteLayoutRan();
    }
    if (result.scrollRequest)
        GoToLocation(result.scrollBar, result.scrollStaff);
    if (result.redraw && !_h.IsNull())
        InvalidateRect(_h, nullptr, true);
    if (!_h.IsNull())
        result.ApplyCursor(_h.Handle());
    return true;
}

void DocController::RedrawView()
{
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, true);
}

void DocController::GoToLocation(int bar, int staff)
{
    OnLocation(bar, -1, false, staff);
}

void DocController::OnLocation(int bar, int timeSlot, bool play, int staff)
{
    try {
        Doc* doc = GetDoc();
        if (!doc)
            return;
        Piece* active = doc->GetActivePiece();
        if (active && active->_frozen)
            return;
        if (timeSlot == 255)
            timeSlot = -1;
        if (play) {
            const bool inRange = active && SetPiecePlayCursor(*active, bar, timeSlot);
            if (!_h.IsNull())
                InvalidateRect(_h, nullptr, false);
            // A position beyond the piece leaves the cursor at its end and the view where it is.
            if (!inRange)
                return;
        }
        if (IsHandScrolling() || IsZoomDragging() || (!_h.IsNull() && GetCapture() == _h.Handle()))
            return;
        if (IsPieceView()) {
            ScrollToBar(bar);
            return;
        }
        if (bar < 0)
            return;
        ScrollToBarRect(bar, staff);
    } catch (...) {
        ShowMessage("Absturz in OnLocation");
    }
}

void DocController::OnLayoutChanged()
{
    OnFormatted();
}

void DocController::OnFormatted()
{
    Doc* doc = GetDoc();
    if (!doc)
        return;
    if (IsPieceView()) {
        ChildController::OnLayoutChanged();
        return;
    }
    // The view follows the pages only when their size or number changed.
    const bool sameSize = Book()._pageWidth == doc->_pageLayout.width && Book()._pageHeight == doc->_pageLayout.height;
    const bool sameCount = Book()._numPages == doc->NumPages();
    if (sameSize && sameCount) {
        // The systems laid out after the paint lie past the pages it drew.
        if (!_h.IsNull() && !doc->_shownPagesStand)
            InvalidateRect(_h, nullptr, false);
        return;
    }
    ChildController::OnLayoutChanged();
}
