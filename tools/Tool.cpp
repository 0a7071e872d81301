// Tool.cpp: the click record, the tool base class and the cursor of a result.
#include "tools/Tool.h"

#include "Lib/Cursors.h"
#include "commands/undo/CommandHolder.h"
#include "document/Doc.h"
#include "tools/StepBars.h"
#include "tools/ToolClock.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

void ToolResult::ApplyCursor(HWND window) const
{
    SetWindowCursor(window, cursorId);
}

ClickInfo::ClickInfo(Doc* doc, int x, int y) : _window(x, y), _pDoc(doc)
{
    if (doc)
        _snapToGrid = doc->_pageGrid.active;
    _snapToStaffGrid = StaffGridSwitches::_snap || (doc && doc->_staffGrid.active);
}

CPoint ClickInfo::Snapped(CPoint p) const
{
    if (!_snapToGrid)
        return p;
    return CPoint(p.x + _gridOffset.x, p.y + _gridOffset.y);
}

CPoint ClickInfo::GetSnappedStaffPoint() const
{
    if (!_snapToStaffGrid || _staffGridStep <= 0)
        return _docPoint;
    // The nearest grid line below or above the click, counted from the staff's top.
    const int step = _staffGridStep;
    const int offset = _staffGridOffset;
    const int nearest = (offset >= 0 ? (offset + step / 2) / step : -((-offset + step / 2) / step)) * step;
    return CPoint(_docPoint.x, _docPoint.y + nearest - offset);
}

void ClickInfo::SetStaffGrid(int offsetFromTop, int staffSpace)
{
    // The switches of the score window or the document's own grid (its dialog).
    const bool half = StaffGridSwitches::_fine || (_pDoc && _pDoc->_staffGrid.halfspace);
    _staffGridOffset = offsetFromTop;
    _staffGridStep = half ? staffSpace / 8 : staffSpace / 4;
    _snapToStaffGrid = StaffGridSwitches::_snap || (_pDoc && _pDoc->_staffGrid.active);
}

void ClickInfo::SetTolerances(double scale)
{
    _scale = scale;
    if (scale <= 0)
        return;
    _tolerance2 = static_cast<int>(2 / scale);
    _tolerance4 = static_cast<int>(4 / scale);
    _tolerance5 = static_cast<int>(5 / scale);
    _tolerance6 = static_cast<int>(6 / scale);
    _tolerance7 = static_cast<int>(7 / scale);
    _tolerance10 = 2 * _tolerance5;
}

std::string Tool::ClassName() const
{
    return ToolClassName(this);
}

std::string ToolClassName(const Tool* tool)
{
    if (!tool)
        return "null";
    const char* mangled = typeid(*tool).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : mangled;
    if (text.rfind("class ", 0) == 0)
        text.erase(0, 6);
    return text;
}

ToolResult& ToolResult::SetAction(int a, Tool* tool)
{
    action = a;
    object = tool;
    deleteObject = nullptr;
    handled = true;
    return *this;
}

Tool* ToolResult::ActionTool() const
{
    if (action == kPush || action == kReplace || (action == kDelete && !deleteObject))
        return static_cast<Tool*>(object);
    return nullptr;
}

Tool::Tool(Doc* doc) : _pDoc(doc), _creationTick(ToolTicks()) {}

Tool::~Tool() = default;

CommandHolder& Tool::PendingCommand()
{
    if (!_pending)
        _pending = std::make_unique<CommandHolder>();
    return *_pending;
}

bool Tool::HasPendingCommand() const
{
    return _pending && _pending->IsPending();
}

void Tool::TakeCommand(std::unique_ptr<CommandHolder>& command)
{
    DiscardCommand();
    _pending = std::move(command);
}

void Tool::DiscardCommand()
{
    if (_pending)
        _pending->Discard();
}

const CommandHolder* Tool::HeldStep() const
{
    return HasPendingCommand() ? _pending.get() : nullptr;
}

bool Tool::HandStepMark(ToolResult& result) const
{
    const CommandHolder* step = HeldStep();
    StepMark mark;
    if (!step || !step->IsPending() || step->PendingBegunAs() == _laidOutDuringStep || !step->MarkBeforeStep(mark))
        return false;
    result.steps = mark;
    return true;
}

bool Tool::TellPendingStepBars(ToolResult& result) const
{
    const CommandHolder* step = HeldStep();
    return step && TellBarsOfHeldStep(result, *step);
}

void Tool::NoteLayoutRan()
{
    if (const CommandHolder* step = HeldStep(); step && step->IsPending())
        _laidOutDuringStep = step->PendingBegunAs();
}

Piece* Tool::GetActivePiece() const
{
    return _pDoc && _pDoc->GetActivePieceIndex() != -1 ? _pDoc->GetActivePiece() : nullptr;
}

int StaffLineAt(int y, int bottomY, int height)
{
    if (height <= 0)
        return 0;
    const long long dy = static_cast<long long>(bottomY - y) * 8;
    return static_cast<int>(dy >= 0 ? (dy + height / 2) / height : -((-dy + height / 2) / height));
}
