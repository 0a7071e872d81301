// LayoutMovers.cpp: the staff, system, indentation, margin and piece-frame
// movers, and the layout base tool.
//
// A staff drag moves the rows of one system (the piece stores the positions
// per system); the first row is the system's reference and never moves. The
// three modes: 0 the row alone, between its neighbours; 1 the row and all
// rows below it; 2 the row and the rows below it, the rows above it (from the
// second) moved in proportion to their distance from the first row. Systems
// on a page follow the same three modes, the frame's first system taking the
// role of the first row.
#include "tools/LayoutMovers.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/format/SystemRows.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "tools/ClickSearch.h"
#include "tools/SpanTools.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A question with Yes and No through the program's message services; true for Yes.
bool LayoutAskYes(const char* text)
{
    return TheUi().ShowMessage(text, "Tavrin", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No) ==
           MessageAnswer::Yes;
}

constexpr int kLayoutArrowCursor = 32512;
constexpr int kLayoutSmallestStaffMove = 9;   // 1/100 mm

// The piece's systems and pages as the fixed page frames read them.
class MoverPageFrameHost : public PageFrameHost
{
public:
    explicit MoverPageFrameHost(PieceLayout& layout) : _layout(layout) {}

    int NumSystems() const override { return _layout.NumSystems(); }
    void GetSystem(int i, int& firstBar, int& lastBar, int& rows) const override
    {
        const SystemLine& s = *_layout.GetSystem(i);
        firstBar = s.GetFirstBar();
        lastBar = s.GetLastBar();
        rows = s.NumRows();
    }
    int NumPageRecords() const override { return static_cast<int>(_layout._pages.size()); }
    void GetPageRecord(int i, int& firstSystem, int& lastSystem) const override
    {
        const PageRecord& r = _layout._pages.at(static_cast<size_t>(i));
        firstSystem = r.firstSystem;
        lastSystem = r.lastSystem;
    }
    // Only fixing frames goes through this host; it never makes page records.
    void AddPageRecord(int, int) override {}

private:
    PieceLayout& _layout;
};

SystemLine* SystemOf(Piece& piece, int system)
{
    PieceLayout& layout = piece.GetLayout();
    return system >= 0 && system < layout.NumSystems() ? layout.GetSystem(system) : nullptr;
}

// Whether row `row` at `offset` keeps clear of the row above it at `above`.
bool StaysBelow(const SystemLine& s, int row, int offset, int aboveOffset)
{
    const SystemRow& r = s.GetRow(row);
    const SystemRow& a = s.GetRow(row - 1);
    return offset + r.upperStaff > aboveOffset + a.lowerStaff;
}

void BeginLayoutStep(Tool& tool, Piece* piece, const char* caption)
{
    auto step = std::make_unique<CommandHolder>();
    step->BeginPieceWrap(piece, caption);
    tool.TakeCommand(step);
}

void LayoutRedrawn(ToolResult& result, int cursor)
{
    result.handled = true;
    result.redraw = true;
    result.cursorId = cursor;
}

} // namespace

// -- modes

std::vector<int> StaffDragModes(int row, int rows)
{
    if (row == 1 && rows == 2)
        return {0};
    if (row == 1 || row == rows - 1)
        return {0, 2};
    return {0, 1, 2};
}

std::vector<int> SystemDragModes(int system, int systems)
{
    if (system <= 0)
        return {1};
    return StaffDragModes(system, systems);
}

int DragModeCursor(size_t count, size_t index)
{
    if (count >= 3)
        return 151 + static_cast<int>(std::min<size_t>(index, 2));
    if (count == 2)
        return index == 0 ? 157 : 158;
    return kLayoutArrowCursor;
}

// -- the staff rows

bool MoveStaffRows(Piece& piece, int system, int row, int offset, int mode)
{
    SystemLine* s = SystemOf(piece, system);
    if (!s || row <= 0 || row >= s->NumRows())
        return false;
    const int current = s->GetRow(row).offset;
    const int d = offset - current;
    if (std::abs(d) <= kLayoutSmallestStaffMove)
        return false;
    const int rows = s->NumRows();
    std::vector<int> target(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        target[static_cast<size_t>(i)] = s->GetRow(i).offset;
    switch (mode) {
    case 0:
        if (!StaysBelow(*s, row, offset, target[static_cast<size_t>(row - 1)]))
            return false;
        if (row + 1 < rows && !StaysBelow(*s, row + 1, target[static_cast<size_t>(row + 1)], offset))
            return false;
        target[static_cast<size_t>(row)] = offset;
        break;
    case 1:
        if (!StaysBelow(*s, row, offset, target[static_cast<size_t>(row - 1)]))
            return false;
        for (int i = row; i < rows; ++i)
            target[static_cast<size_t>(i)] += d;
        break;
    case 2: {
        const int first = s->GetRow(0).offset;
        const long long range = std::max(current - first, 1);
        for (int i = 1; i < rows; ++i) {
            const int y = s->GetRow(i).offset;
            target[static_cast<size_t>(i)] = i <= row ? y + static_cast<int>((y - first) * static_cast<long long>(d) / range)
                                                      : y + d;
        }
        for (int i = 1; i <= row; ++i)
            if (!StaysBelow(*s, i, target[static_cast<size_t>(i)], target[static_cast<size_t>(i - 1)]))
                return false;
        break;
    }
    default:
        return false;
    }
    for (int i = 1; i < rows; ++i)
        if (target[static_cast<size_t>(i)] != s->GetRow(i).offset)
            piece.MoveStaffRow(system, i, target[static_cast<size_t>(i)]);
    return true;
}

bool SpreadStaffRows(Piece& piece, int system, int row)
{
    SystemLine* s = SystemOf(piece, system);
    if (!s || row < 2 || row >= s->NumRows())
        return false;
    const int first = s->GetRow(0).offset;
    const int last = s->GetRow(row).offset;
    bool changed = false;
    for (int i = 1; i < row; ++i) {
        const int y = first + static_cast<int>(static_cast<long long>(last - first) * i / row);
        if (y != s->GetRow(i).offset) {
            piece.MoveStaffRow(system, i, y);
            changed = true;
        }
    }
    return changed;
}

bool AskStaffSpacingForAll(Piece& piece, int system)
{
    SystemLine* s = SystemOf(piece, system);
    if (!s || system != 0)
        return false;
    if (piece.GetLayout().NumSystems() > 1 &&
        !LayoutAskYes(_7_("Take this distance-setting for all systems?", "Zeilenabst\xE4nde generell so einstellen?",
                      "Regelafstanden algemeen zo instellen?", "Skal denne linjeafstand g\xE6lde for alle systemer?",
                      "Skall detta linjeavst\xE5nd g\xE4lla alla system?", "",
                      "Pou\xB9\xEDt toto nastaven\xED pro odstup v\xB9\x65\x63h syst\xE9m\xF9?")))
        return false;
    // The rows' distances become the staves' own; a hidden staff keeps its own.
    for (int r = 1; r < s->NumRows(); ++r) {
        const SystemRow& row = s->GetRow(r);
        const SystemRow& above = s->GetRow(r - 1);
        if (row.staff != above.staff + 1)
            continue;
        if (MasterStaff* staff = piece.GetStaff(row.staff))
            staff->SetDy(row.offset - above.offset);
    }
    piece._staffPositions = StoredStaffPositions();
    piece.UpdateStaffPositions();
    piece.SetUpdateFlags(Piece::kAllFormatting);
    return true;
}

bool FinishSystemMove(Piece& piece, int system, bool moved, int frameTopBefore)
{
    if (!moved)
        return false;
    PieceLayout& layout = piece.GetLayout();
    SystemLine* s = SystemOf(piece, system);
    if (!s)
        return false;
    const int page = s->_pageIndex;
    PageFrameRect frame;
    const bool framed = piece.GetFrameRecord(page, frame);
    if (page == 0 && system == 1 &&
        (layout.NumSystems() == 2 ||
         LayoutAskYes(_7_("Set distance for all systems?", "Abstand f\xFCr ALLE Systeme so einstellen?",
                          "Afstand voor ALLE notenbalken zo instellen?", "Indstil denne afstand for ALLE systemer?",
                          "S\xE4tta detta avst\xE5nd f\xF6r ALLA system?", "",
                          "Nastavit odstup pro v\xB9\x65\x63hny syst\xE9my takto?")))) {
        // The distance between the two systems' staves becomes the piece's distance.
        const SystemLine& above = *layout.GetSystem(system - 1);
        const int was = above._distanceToNext;
        const int now = s->_y - above._y;
        piece._systemDist = std::max(0, static_cast<int>(piece._systemDist) + now - was);
        piece._fixedPageFrames.UnfixAllY();
        piece.SetUpdateFlags(Piece::kPages);
        return true;
    }
    const SystemLine* top = framed ? layout.GetSystem(frame.firstSystem) : nullptr;
    if (page > 0 && top && top->_y != frameTopBefore &&
        LayoutAskYes(_7_("Set topskip for all pages?", "Abstand vom oberen Rand f\xFCr ALLE Seiten so einstellen?",
                         "Afstand van bovenste rand voor ALLE pagina's zo instellen?",
                         "Indstil denne afstand fra \xF8verste kant for ALLE sider?",
                         "S\xE4tta detta avst\xE5nd i \xF6verkant p\xE5 ALLA sidor?", "",
                         "Nastavit odstup od horn\xEDho okraje takto?"))) {
        // The first system of every later page stands as far from the top as this one now.
        piece._topDist = piece._topDist + top->_y - frameTopBefore;
        piece._fixedPageFrames.UnfixAllY();
        piece.SetUpdateFlags(Piece::kPages);
        return true;
    }
    // The page keeps its systems where they were put.
    std::vector<int32_t>& ys = piece._systemPositions;
    if (ys.size() < static_cast<size_t>(layout.NumSystems()))
        ys.resize(static_cast<size_t>(layout.NumSystems()), 0);
    for (int i = 0; i < layout.NumSystems(); ++i)
        ys[static_cast<size_t>(i)] = layout.GetSystem(i)->_y;
    MoverPageFrameHost host(layout);
    piece._fixedPageFrames.FixY(host, page);
    piece.SetUpdateFlags(Piece::kPages);
    return true;
}

// -- TStaffMover

TStaffMover::TStaffMover(Doc* doc, Piece* piece, int system, int row, int pressY)
    : Tool(doc), _piece(piece), _system(system), _row(row), _pressY(pressY)
{
    const SystemLine* s = SystemOf(*piece, system);
    _startOffset = s ? s->GetRow(row).offset : 0;
    _modes = StaffDragModes(row, s ? s->NumRows() : 2);
    if (LayoutMoveModes::_staff >= static_cast<int>(_modes.size()))
        LayoutMoveModes::_staff = static_cast<int>(_modes.size()) - 1;
    _index = static_cast<size_t>(std::max(LayoutMoveModes::_staff, 0));
    BeginLayoutStep(*this, piece, _7_("Move stafflines", "Notenlinien verschieben", "", "", "", "", ""));
}

TStaffMover::~TStaffMover()
{
    if (!_moved)
        DiscardCommand();
}

void TStaffMover::NextMode(ToolResult& result)
{
    _index = (_index + 1) % _modes.size();
    LayoutMoveModes::_staff = static_cast<int>(_index);
    LayoutRedrawn(result, Cursor());
}

void TStaffMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
    LayoutRedrawn(result, Cursor());
}

void TStaffMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    LayoutRedrawn(result, Cursor());
    if (MoveStaffRows(*_piece, _system, _row, _startOffset + click._docPoint.y - _pressY, Mode()))
        _moved = true;
}

void TStaffMover::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_moved && AskStaffSpacingForAll(*_piece, _system))
        result.updateLevel = 2;
    else if (_moved) {
        // The system grew or shrank: the systems below it on the page make room. A staff's place
        // in one system changes no bar and no line: the system keeps the rows the drag gave it,
        // and only the systems' places on the pages are laid out again.
        _piece->SetUpdateFlags(Piece::kPages);
        result.TellEditedBars(0, -1);
        result.updateLevel = 2;
    }
    result.SetPop();
    LayoutRedrawn(result, Cursor());
}

void TStaffMover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    NextMode(result);
}

void TStaffMover::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
    result.keepCapture = true;
    result.cursorId = Cursor();
}

void TStaffMover::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == ' ')
        NextMode(result);
}

void TStaffMover::OnChar(ToolResult& result, WPARAM key, LPARAM)
{
    if ((key == 'q' || key == 'Q') && Mode() == 2) {
        if (SpreadStaffRows(*_piece, _system, _row))
            _moved = true;
        LayoutRedrawn(result, Cursor());
    }
}

// -- TSystemMover

TSystemMover::TSystemMover(Doc* doc, Piece* piece, int system, int pressY)
    : Tool(doc), _piece(piece), _system(system), _pressY(pressY)
{
    const SystemLine* s = SystemOf(*piece, system);
    _startY = s ? s->_y : 0;
    PageFrameRect frame;
    if (s && piece->GetFrameRecord(s->_pageIndex, frame) && piece->GetLayout().GetSystem(frame.firstSystem))
        _frameTopY = piece->GetLayout().GetSystem(frame.firstSystem)->_y;
    if (s && piece->GetFrameRecord(s->_pageIndex, frame))
        _modes = SystemDragModes(system - frame.firstSystem, frame.lastSystem - frame.firstSystem + 1);
    else
        _modes = SystemDragModes(system, piece->GetLayout().NumSystems());
    if (LayoutMoveModes::_system >= static_cast<int>(_modes.size()))
        LayoutMoveModes::_system = static_cast<int>(_modes.size()) - 1;
    _index = static_cast<size_t>(std::max(LayoutMoveModes::_system, 0));
    ShowMode();
    // The drag moves systems on their pages and may take the distance of the systems or from the
    // pages' tops for all: the step keeps where the systems stand, not the piece.
    auto step = std::make_unique<CommandHolder>();
    step->BeginSystemPlacesCommand(piece, _7_("Move systems", "Systeme verschieben", "", "", "", "", ""));
    TakeCommand(step);
}

TSystemMover::~TSystemMover()
{
    _piece->_showSystemDistance = false;
    _piece->_distanceSystem = -1;
    if (!_moved)
        DiscardCommand();
}

void TSystemMover::ShowMode()
{
    _piece->_showSystemDistance = true;
    _piece->_distanceMode = Mode();
    _piece->_distanceSystem = _system;
}

void TSystemMover::NextMode(ToolResult& result)
{
    _index = (_index + 1) % _modes.size();
    LayoutMoveModes::_system = static_cast<int>(_index);
    ShowMode();
    LayoutRedrawn(result, Cursor());
}

void TSystemMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
    LayoutRedrawn(result, Cursor());
}

void TSystemMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    LayoutRedrawn(result, Cursor());
    SystemLine* s = SystemOf(*_piece, _system);
    if (!s)
        return;
    const int before = s->_y;
    _piece->MoveSystem(_startY + click._docPoint.y - _pressY, _system, Mode());
    if (s->_y != before)
        _moved = true;
}

void TSystemMover::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _piece->_showSystemDistance = false;
    // A system moved on its page, or the distance of the systems or from the pages' tops taken
    // for all: the systems keep their bars and their lines, and only their places on the pages
    // are laid out again.
    if (FinishSystemMove(*_piece, _system, _moved, _frameTopY)) {
        result.TellEditedBars(0, -1);
        result.updateLevel = 2;
    }
    result.SetPop();
    LayoutRedrawn(result, Cursor());
}

void TSystemMover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    NextMode(result);
}

void TSystemMover::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
    result.keepCapture = true;
    result.cursorId = Cursor();
}

void TSystemMover::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == ' ')
        NextMode(result);
}

// -- TSystemIndentMover

TSystemIndentMover::TSystemIndentMover(Doc* doc, Piece* piece, int system, int side, int pressX)
    : Tool(doc), _piece(piece), _system(system), _side(side), _pressX(pressX)
{
    _start = side == 0 ? piece->GetSystemIndent(system) : piece->GetSystemRightIndent(system);
    BeginLayoutStep(*this, piece, _7_("Modify indentation", "Einzug \xE4ndern", "", "", "", "", ""));
}

void TSystemIndentMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
    result.cursorId = 32644;
}

void TSystemIndentMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    result.handled = true;
    result.cursorId = 32644;
    const SystemLine* s = SystemOf(*_piece, _system);
    if (!s)
        return;
    const int lineWidth = _piece->GetLayout()._systemWidth;
    const int dx = click._docPoint.x - _pressX;
    if (_side == 0) {
        const int indent = std::max(_start + dx, 0);
        // The bars must still fit, at their narrowest, before the right end of the line.
        std::vector<DynDist> springs;
        s->AccumulateSprings(springs);
        const int narrowest = springs.empty() ? 0 : springs.back()._min;
        if (indent + narrowest > lineWidth - _piece->GetSystemRightIndent(_system))
            return;
        if (indent == _piece->GetSystemIndent(_system))
            return;
        // An indent set by hand is no longer made from the staff names.
        _piece->_autoIndent = false;
        _piece->SetLineIndent(_system, indent);
    } else {
        const int most = std::max(lineWidth - _piece->GetSystemIndent(_system), 0);
        const int right = std::clamp(_start - dx, 0, most);
        if (right == _piece->GetSystemRightIndent(_system))
            return;
        _piece->SetLineRightIndent(_system, right);
    }
    _moved = true;
    _piece->SetUpdateFlags(Piece::kIndent | Piece::kAllFormatting);
    result.updateLevel = 3;
    result.redraw = true;
}

void TSystemIndentMover::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_moved)
        DiscardCommand();
    result.SetPop();
}

// -- TLRskipMover

TLRskipMover::TLRskipMover(Doc* doc, Piece* piece, int edge, int fromX)
    : Tool(doc), _piece(piece), _edge(edge), _fromX(fromX), _mode(LayoutMoveModes::_margin == 1 ? 1 : 0)
{
    _piece->_moving = 1;
    BeginLayoutStep(*this, piece, _7_("Move left/right border", "Linken/rechten Rand verschieben", "", "", "", "", ""));
}

TLRskipMover::~TLRskipMover()
{
    _piece->_moving = 0;
    if (!_moved)
        DiscardCommand();
}

void TLRskipMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
    LayoutRedrawn(result, Cursor());
}

void TLRskipMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    LayoutRedrawn(result, Cursor());
    const int x = click._docPoint.x - _fromX;
    const int left = _piece->lskip, right = _piece->rskip;
    if (_edge == 0)
        _piece->SetLeftMargin(x, _mode == 1);
    else
        _piece->SetRightMargin(x, _mode == 1);
    if (_piece->lskip == left && _piece->rskip == right)
        return;
    _moved = true;
    _piece->SetHeaderTextWidth();
    _piece->SetUpdateFlags(Piece::kIndent | Piece::kAllFormatting);
    result.updateLevel = 3;
}

void TLRskipMover::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _piece->_moving = 0;
    LayoutMoveModes::_margin = _mode;
    _piece->SetHeaderTextWidth();
    result.SetPop();
    LayoutRedrawn(result, Cursor());
}

void TLRskipMover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    _mode = _mode == 0 ? 1 : 0;
    LayoutRedrawn(result, Cursor());
}

void TLRskipMover::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
    result.keepCapture = true;
    result.cursorId = Cursor();
}

// -- TPieceFrameMover

TPieceFrameMover::TPieceFrameMover(Doc* doc, Piece* piece, int frame, CPoint from)
    : Tool(doc), _piece(piece), _frame(frame), _from(from), _lastY(from.y)
{
    const PieceLayout& layout = piece->GetLayout();
    if (frame >= 0 && frame < static_cast<int>(layout._pages.size()))
        _startTop = layout._pages[static_cast<size_t>(frame)].top;
    _piece->_moving = 1;
    BeginLayoutStep(*this, piece, _7_("Move Pieceframe", "St\xFC" "ckrahmen verschieben", "", "", "", "", ""));
}

TPieceFrameMover::~TPieceFrameMover()
{
    _piece->_moving = 0;
    if (!_done && _lastY == _from.y)
        DiscardCommand();
}

void TPieceFrameMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
}

void TPieceFrameMover::Jumped(ToolResult& result)
{
    _done = true;
    _piece->preSpace = 0;
    _piece->_moving = 0;
    _piece->SetUpdateFlags(Piece::kPages);
    result.SetPop();
    result.updateLevel = 3;
    result.redraw = true;
}

void TPieceFrameMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    result.handled = true;
    if (_done || !_pDoc)
        return;
    const int y = click._docPoint.y;
    if (y > _pDoc->_printableHeight) {
        _pDoc->InsertPageBreakBefore(_piece);
        Jumped(result);
        return;
    }
    if (y < 100 && _pDoc->RemovePageBreakBefore(_piece)) {
        Jumped(result);
        return;
    }
    _lastY = y;
    if (_frame >= 0 && _frame < _piece->NumPieceFrames()) {
        MoverSettings settings;
        settings.mode = 3;
        _piece->GetPieceFrame(_frame)->MoveTo(click._docPoint.x, _startTop + y - _from.y, settings);
    }
    result.redraw = true;
}

void TPieceFrameMover::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _piece->_moving = 0;
    if (!_done && _lastY != _from.y) {
        _piece->preSpace += _lastY - _from.y;
        _piece->SetUpdateFlags(Piece::kPages);
    }
    _done = _done || _lastY != _from.y;
    result.SetPop();
    result.updateLevel = 3;
    result.redraw = true;
}

// -- TPieceMover

TPieceMover::TPieceMover(Doc* doc, Piece* piece, PieceFrame* frame, CPoint press, CPoint frameStart, int mode,
                         const char* caption)
    : TSymbolMover(doc, frame, press, frameStart, mode), _piece(piece), _startPos(piece->GetPosition()),
      _startWidth(piece->_w)
{
    // A piece's frame has nothing to select: a short click is a (small) drag too.
    SetClickAction(false);
    auto step = std::make_unique<CommandHolder>();
    step->BeginPieceDataCommand(piece, caption, true);
    TakeCommand(step);
}

void TPieceMover::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys)
{
    TSymbolMover::OnLButtonUp(result, click, keys);
    const CPoint pos = _piece->GetPosition();
    if (pos.x == _startPos.x && pos.y == _startPos.y && _piece->_w == _startWidth) {
        DiscardCommand();
        return;
    }
    // The page places the piece's frames from its position and width.
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    result.updateLevel = 3;
    result.redraw = true;
}

// -- TFormatTool

void TFormatTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateObjectToolForClick(context)) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    if (!_pDoc)
        return;
    DocFlexCommmander::Get().ExecuteByName("IncLines", _pDoc);
    result.handled = true;
    result.updateLevel = 3;
    result.redraw = true;
}

void TFormatTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateObjectToolForClick(context)) {
        tool->OnRButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    if (!_pDoc)
        return;
    DocFlexCommmander::Get().ExecuteByName("DecLines", _pDoc);
    result.handled = true;
    result.updateLevel = 3;
    result.redraw = true;
}

// -- the makers

namespace {

// The piece frame of the current page under the click whose drag kind is `kind`.
PieceFrame* MoverFrameUnderClick(ToolContext& c, int kind)
{
    Doc* doc = c.doc;
    if (!doc || !c.click || doc->IsPieceView() || doc->_currentPage < 0 || doc->_currentPage >= doc->NumPages())
        return nullptr;
    const PageClick page = ToPageClick(*c.click, c.keys);
    for (const DocPage::Entry& entry : doc->GetPage(doc->_currentPage)->GetEntries()) {
        auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
        if (frame && frame->HitTest(page) != -1 && frame->MoveKindForClick(page) == kind)
            return frame;
    }
    return nullptr;
}

// The piece and system index of the system under the click.
bool MoverSystemUnderClick(ToolContext& c, Piece*& piece, int& system)
{
    if (!c.doc || !c.click)
        return false;
    const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
    if (!spot || !spot.piece)
        return false;
    piece = spot.piece;
    system = piece->FindSystem(spot.system);
    return system >= 0;
}

} // namespace

void RegisterLayoutMoverTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kStaffMover, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = nullptr;
        int system = -1;
        if (r.row <= 0 || !MoverSystemUnderClick(c, piece, system))
            return nullptr;
        return new TStaffMover(c.doc, piece, system, r.row, c.click->_docPoint.y);
    });
    factory.Register(SystemToolRequest::kSystemMover, [](const SystemToolRequest&, ToolContext& c) -> Tool* {
        Piece* piece = nullptr;
        int system = -1;
        if (!MoverSystemUnderClick(c, piece, system))
            return nullptr;
        return new TSystemMover(c.doc, piece, system, c.click->_docPoint.y);
    });
    factory.Register(SystemToolRequest::kSystemIndentMover, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = nullptr;
        int system = -1;
        if (!MoverSystemUnderClick(c, piece, system))
            return nullptr;
        return new TSystemIndentMover(c.doc, piece, system, r.systemEnd ? 1 : 0, c.click->_docPoint.x);
    });
    factory.Register(SystemToolRequest::kSkipMover, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        PieceFrame* frame = MoverFrameUnderClick(c, r.systemEnd ? 2 : 1);
        if (!frame || !frame->GetPiece())
            return nullptr;
        return new TLRskipMover(c.doc, frame->GetPiece(), r.systemEnd ? 1 : 0, r.from.x);
    });
    factory.Register(SystemToolRequest::kPieceFrameMover, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        PieceFrame* frame = MoverFrameUnderClick(c, 3);
        if (!frame || !frame->GetPiece())
            return nullptr;
        return new TPieceFrameMover(c.doc, frame->GetPiece(), r.page, r.from);
    });
    factory.Register(SystemToolRequest::kPieceMover, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        PieceFrame* frame = MoverFrameUnderClick(c, r.mode == 2 ? 5 : 4);
        PageFrameRect rect;
        if (!frame || !frame->GetPiece() || !frame->GetPiece()->GetFrameRecord(frame->GetFrameIndex(), rect))
            return nullptr;
        // The width drag keeps the right edge at its distance from the mouse;
        // the piece measures its edge from its own x, not from the page's corner.
        Piece* piece = frame->GetPiece();
        const CPoint start =
            r.mode == 2 ? CPoint(piece->GetPosition().x + rect.width, rect.y) : CPoint(rect.x, rect.y);
        return new TPieceMover(c.doc, piece, frame, c.click->_docPoint, start, r.mode,
                               r.undoCaption ? r.undoCaption : "");
    });
    factory.RegisterNamed("FormatTool", [](ToolContext& c) -> Tool* { return new TFormatTool(c.doc); });
}
