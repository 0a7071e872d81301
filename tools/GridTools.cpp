// GridTools.cpp: the grid tool, the grid editor and the grid mover.
#include "tools/GridTools.h"

#include "commands/selection/AnchorCommands.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/PositionCommands.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "notation/ChordMetric.h"
#include "notation/EventGrid.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "tools/ChordTools.h"
#include "tools/ClickSearch.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "voices/Event.h"
#include "voices/EventAddress.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <cmath>

namespace {

constexpr int kGridBeamCursor = 32513;
constexpr int kGridModeCursors[3] = {151, 152, 153};
constexpr uint32_t kGridClickMs = 500;
constexpr long kGridClickDistanceSquared = 3;
// The preview of a grid: MIDI channel 16 (15 counted from 0), program 24, its strings
// 50 ms apart, as a strum.
constexpr int kGridPreviewChannel = 15;
constexpr int kGridPreviewProgram = 24;
constexpr int kGridPreviewDelay = 50;

ToolResult GridRedrawn()
{
    ToolResult r;
    r.redraw = true;
    r.handled = true;
    return r;
}

ToolResult GridPopped()
{
    ToolResult r = GridRedrawn();
    r.SetPop();
    r.updateLevel = 2;
    return r;
}

std::unique_ptr<CommandHolder> GridEventStep(Event* event, const char* caption)
{
    auto step = std::make_unique<CommandHolder>();
    step->BeginEventCommand(event, caption);
    return step;
}

// The step of an edit by the grid editor: German in every language.
const char* GridEditCaption()
{
    return "Griffbild \xE4ndern";
}

bool GridTextIsValid(const std::string& text)
{
    return text.empty() || GridFromChordText(text).error == 0;
}

std::unique_ptr<TextObject> GridTextObject(TextStyleManager& styles, const std::string& chars)
{
    TextParams params = TextParams::TextParamsForStyle(&styles, styles.GetStyleRefAt(ChordMetric::kStyleSlot));
    params._text = chars;
    return std::make_unique<TextObject>(&styles, params);
}

} // namespace

// -- TGridTool

TGridTool::TGridTool(Doc* doc, bool oneShot) : BaseTool(doc), _oneShot(oneShot)
{
}

TGridTool::~TGridTool()
{
    delete _waiting;
}

void TGridTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateToolForClick(context)) {
        if (dynamic_cast<TGridMover*>(tool)) {
            tool->OnLButtonDown(result, click, keys);
            DisposeIfNotTaken(tool, result);
            return;
        }
        delete tool;
    }
    ClickInfo probe = click;
    if (!HitEvent(*_pDoc, probe) || !probe._hitEvent)
        return;
    Event* event = probe._hitEvent;
    EventGrid* grid = nullptr;
    const bool existing = event->FindGrid(grid);
    auto step = GridEventStep(event, existing ? _7_("Edit grid", "Griffbild bearbeiten", "", "", "", "", "")
                                              : _7_("Add grid", "Griffbild zuf\xFCgen", "", "", "", "", ""));
    delete _waiting;
    _waiting = TGridEditor::Open(_pDoc, event, std::move(step));
    if (_waiting)
        _waiting->_pHost = _pHost;
    result = GridRedrawn();
}

void TGridTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_waiting) {
        result = GridRedrawn();
        result.SetPush(_waiting);
        _waiting = nullptr;
        return;
    }
    if (_oneShot) {
        result = GridRedrawn();
        result.SetPop();
    }
}

void TGridTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

void TGridTool::OnMouseMove(ToolResult& result, ClickInfo&, unsigned)
{
    result.cursorId = kGridBeamCursor;
    result.handled = true;
}

void TGridTool::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    // The one-shot grid tool leaves by Escape, as the chord and lyrics tools do.
    if (key == kVkEscape) {
        if (_oneShot) {
            result = GridRedrawn();
            result.SetPop();
        }
        return;
    }
    if ((key == kVkAdd || key == kVkSubtract) && TheUi().IsCtrlDown()) {
        Piece* piece = GetActivePiece();
        if (!piece)
            return;
        CommandHolder step;
        step.BeginDocWrap(_pDoc, _7_("Change gridsize", "Griffbildgr\xF6\xDF" "e \xE4ndern", "", "", "", "", ""));
        ScaleChordSymbols(*piece, key == kVkAdd ? 1.1 : 1 / 1.1);
        result = GridRedrawn();
        result.updateLevel = 2;
    }
}

// -- TGridEditor

TGridEditor::TGridEditor(Doc* doc, std::unique_ptr<TextObject> text, EventGrid* grid,
                         std::unique_ptr<CommandHolder> command)
    : TTextEditor(text.get(), 0, 0, doc), _ownedText(std::move(text)), _grid(grid),
      _event(grid ? grid->GetOwner() : nullptr)
{
    if (!command && _event)
        command = GridEventStep(_event, GridEditCaption());
    if (command)
        TakeCommand(command);
    _openingText = _ownedText->GetChars();
    CurrentGridEdit().grid = &_grid->Symbol();
    CurrentGridEdit().text = _ownedText.get();
    ShowLiveGrid();
}

TGridEditor* TGridEditor::Open(Doc* doc, Event* event, std::unique_ptr<CommandHolder> command)
{
    if (!event)
        return nullptr;
    Piece* piece = event->GetPiece();
    if (!piece || !piece->_pStyles)
        return nullptr;
    EventGrid* grid = nullptr;
    if (!event->FindGrid(grid)) {
        // The step is open before the grid is attached, so that undo takes it away.
        if (!command)
            command = GridEventStep(event, GridEditCaption());
        grid = new EventGrid(-1);
        event->AddAddition(grid);
    }
    std::unique_ptr<TextObject> text = GridTextObject(*piece->_pStyles, GridVariantText(grid->Symbol()));
    text->CreateCursor();
    text->SetCursorToEnd(false);
    return new TGridEditor(doc, std::move(text), grid, std::move(command));
}

TGridEditor::~TGridEditor()
{
    if (CurrentGridEdit().text == _ownedText.get())
        CurrentGridEdit() = GridEditDisplay();
    const std::string text = _ownedText ? _ownedText->GetChars() : std::string();
    // Left as it was opened (a new grid left empty included): no step.
    if (text == _openingText)
        DiscardCommand();
    if (_grid && _event) {
        if (!text.empty()) {
            const GridLookup found = GridFromChordText(text);
            _grid->Symbol().SetGrid(found.error == 0 ? found.index : -1);
            if (Voice* voice = _event->GetVoice())
                voice->SetUpdateFlags(4);
            _event->CalcAdditionPositions();
        } else {
            _event->RemoveAddition(_grid);
            delete _grid;
            _grid = nullptr;
        }
    }
    ForgetText();
    _ownedText.reset();
}

bool TGridEditor::IsValid() const
{
    return GridTextIsValid(_ownedText ? _ownedText->GetChars() : std::string());
}

void TGridEditor::ShowLiveGrid()
{
    const std::string& text = _ownedText->GetChars();
    const GridLookup found = GridFromChordText(text);
    const bool valid = text.empty() || found.error == 0;
    // Only the edited text turns red: the document's chord style keeps its colour.
    CurrentGridEdit().flags = kTextDrawHighlight | (valid ? 0 : kTextDrawRed);
    _grid->Symbol().SetGrid(found.error == 0 ? found.index : -1);
}

void TGridEditor::StepVariant(int step)
{
    const std::string text = _ownedText->GetChars();
    const GridLookup found = GridFromChordText(text);
    if (found.error != 0 || found.gripCount <= 1)
        return;
    int variant = found.variant + step;
    if (variant < 0)
        variant = found.gripCount - 1;
    else if (variant >= found.gripCount)
        variant = 0;
    const std::string stepped = text.substr(0, text.find(':')) + ":" + std::to_string(variant + 1);
    _ownedText->SetTextFromChars(stepped.c_str());
    _ownedText->SetCursorToEnd(false);
    ShowLiveGrid();
}

bool TGridEditor::MoveTo(ToolResult& result, Event* target)
{
    if (!target)
        return false;
    if (!IsValid()) {
        ShowErrorF("%s", InvalidChordText(_ownedText->GetChars()).c_str());
        result = GridRedrawn();
        return true;
    }
    TGridEditor* next = Open(_pDoc, target, nullptr);
    if (!next)
        return false;
    next->_pHost = _pHost;
    result = GridRedrawn();
    result.SetReplace(next);
    result.updateLevel = 2;
    const EventAddress at = target->GetEventAddress();
    result.scrollRequest = true;
    result.scrollBar = at.bar;
    result.scrollStaff = at.staff;
    return true;
}

void TGridEditor::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = GridRedrawn();
}

void TGridEditor::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    const std::string& text = _ownedText->GetChars();
    if (!text.empty() && GridFromChordText(text).error != 0) {
        ShowErrorF(_7_("Invalid chord: \"%s\"", "Ung\xFCltiger Akkord: \"%s\"", "", "", "", "", ""), text.c_str());
        result = GridRedrawn();
        return;
    }
    result = GridPopped();
}

void TGridEditor::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (IsValid() && _ownedText->HasCursor())
        _ownedText->RemoveCursor();
    result = GridRedrawn();
}

void TGridEditor::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result = GridRedrawn();
    if (!_ownedText->HasCursor())
        result = GridPopped();
}

void TGridEditor::OnMouseMove(ToolResult&, ClickInfo&, unsigned)
{
}

void TGridEditor::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    const bool ctrl = TheUi().IsCtrlDown();
    switch (key) {
    case kVkReturn:
    case kVkEscape:
        if (IsValid()) {
            result = GridPopped();
        } else {
            ShowErrorF("%s", InvalidChordText(_ownedText->GetChars()).c_str());
            result = GridRedrawn();
        }
        return;
    case kVkLeft:
        if ((ctrl || CursorAtTextStart(*_ownedText)) && MoveTo(result, PreviousChordPosition(_event)))
            return;
        break;
    case kVkRight:
        if ((ctrl || CursorAtTextEnd(*_ownedText)) && MoveTo(result, NextChordPosition(_event)))
            return;
        break;
    case kVkUp:
        StepVariant(-1);
        break;
    case kVkDown:
        StepVariant(1);
        break;
    default: break;
    }
    TTextEditor::OnKeyDown(result, key, data);
    if (result.handled) {
        ShowLiveGrid();
        result.updateLevel = 2;
    }
}

void TGridEditor::OnChar(ToolResult& result, WPARAM ch, LPARAM)
{
    const bool ctrl = TheUi().IsCtrlDown();
    if (ch == '\t') {
        if (MoveTo(result, TheUi().IsShiftDown() ? PreviousChordPosition(_event) : NextChordPosition(_event)))
            return;
        ShowLiveGrid();
        result = GridRedrawn();
        return;
    }
    if (ch < 32 || ch > 255)
        return;
    const bool atEnd = CursorAtTextEnd(*_ownedText);
    if (ch != ' ' || ctrl || !atEnd)
        _ownedText->InsertChar(static_cast<char>(ch));
    ShowLiveGrid();
    result = GridRedrawn();
    result.updateLevel = 2;
    if (ch == ' ' && !ctrl && atEnd)
        MoveTo(result, NextChordPosition(_event));
}

// -- TGridMover

TGridMover::TGridMover(Doc* doc, EventGrid* grid, CPoint press)
    : Tool(doc), _grid(grid), _event(grid ? grid->GetOwner() : nullptr), _press(press),
      _start(grid ? grid->GetPos() : CPoint())
{
    _directHit = 1;
    _mode = 0;
    if (_event) {
        auto step = std::make_unique<CommandHolder>();
        step->Begin(std::make_unique<GridPosCommand>(_event));
        TakeCommand(step);
    }
}

int TGridMover::ModeCursor() const
{
    return kGridModeCursors[_mode < 0 || _mode > 2 ? 0 : _mode];
}

void TGridMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = GridRedrawn();
    result.SetPush(this);
    result.cursorId = ModeCursor();
}

void TGridMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_grid || !_event || !(keys & MK_LBUTTON))
        return;
    MoverSettings settings;
    _grid->MoveTo(_start.x + click._docPoint.x - _press.x, _start.y + click._docPoint.y - _press.y, settings);
    _changed = true;
    SpreadAttachmentHeight(
        *_event, _grid, _mode, _grid->GetPos().y,
        [](const EventAddition* a) { return dynamic_cast<const EventGrid*>(a) != nullptr; }, &MasterStaff::_yGrid,
        &Event::ResetGridsY);
    result = GridRedrawn();
    result.cursorId = ModeCursor();
}

void TGridMover::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    TNotePlayer::StopNote();
    const long dx = click._docPoint.x - _press.x;
    const long dy = click._docPoint.y - _press.y;
    const bool quick = ToolTicks() - _creationTick < kGridClickMs;
    if (!_keyUsed && quick && dx * dx + dy * dy < kGridClickDistanceSquared && _event) {
        DiscardCommand();
        if (TGridEditor* editor = TGridEditor::Open(_pDoc, _event, nullptr)) {
            editor->_pHost = _pHost;
            result = GridRedrawn();
            result.SetReplace(editor);
            return;
        }
    }
    if (!_changed)
        DiscardCommand();
    result = GridPopped();
}

void TGridMover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    _mode = (_mode + 1) % 3;
    result = GridRedrawn();
    result.cursorId = ModeCursor();
}

void TGridMover::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (!_grid || !_event)
        return;
    switch (key) {
    case kVkTab:
        _grid->Symbol().NextVariant();
        _changed = true;
        if (HasPendingCommand())
            PendingCommand().SetCaption(
                _7_("Change guitarframe-variant", "Griffbildvariante \xE4ndern", "", "", "", "", ""));
        result = GridRedrawn();
        return;
    case ' ': {
        NotePreview preview;
        preview.channel = kGridPreviewChannel;
        preview.program = kGridPreviewProgram;
        preview.delay = kGridPreviewDelay;
        const MasterStaff* staff = _event->GetMasterStaff();
        _grid->Symbol().GetFretboard().GetMidiKeys(preview.notes,
                                                   staff ? staff->_transposition.GetChromaticStep() : 0);
        TheNotePreviewPlayer().Play(preview);
        _keyUsed = true;
        result.handled = true;
        return;
    }
    case 'R':
        _mode = (_mode + 1) % 3;
        result.cursorId = ModeCursor();
        return;
    default: return;
    }
}

// -- registration

void RegisterGridTools(ToolFactory& factory)
{
    factory.Register(SymbolToolRequest::kGridMover, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        auto* grid = dynamic_cast<EventGrid*>(r.holder);
        if (!grid || !grid->GetOwner() || !c.click)
            return nullptr;
        auto* mover = new TGridMover(c.doc, grid, c.click->_docPoint);
        mover->_pageIndex = c.click->_page;
        mover->_capturePage = true;
        return mover;
    });
    factory.RegisterNamed("GridTool", [](ToolContext& c) -> Tool* { return new TGridTool(c.doc, false); });
    factory.RegisterNamed("PushGridTool", [](ToolContext& c) -> Tool* { return new TGridTool(c.doc, true); });
}
