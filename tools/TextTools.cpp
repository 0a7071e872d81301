// TextTools.cpp: dragging a text, clicking it into the in-place editor, the
// text palette's base tool and the text joiner.
#include "tools/TextTools.h"

#include "commands/undo/CommandBase.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/VText.h"
#include "voices/StaffBar.h"
#include "notation/EventAddition.h"
#include "notation/MoverSettings.h"
#include "notation/StaffbarAddition.h"
#include "text/TextEditSession.h"
#include "text/TextObject.h"
#include "tools/ClickSearch.h"
#include "tools/TextEditor.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <memory>

namespace {

// Takes a note's text that editing left empty out of its event: the edit
// session runs it when the editor ends on an empty text.
class EventTextRemoval : public CommandBase
{
public:
    EventTextRemoval(Event* event, EventAddition* text) : _event(event), _text(text) {}
    bool Execute() override
    {
        if (!_event || !_text)
            return false;
        _event->RemoveAddition(_text);
        delete _text;
        _text = nullptr;
        return true;
    }
    bool Undo() override { return false; }
    bool Redo() override { return false; }
    const char* GetName() const override { return ""; }
    int GetSize() const override { return 0; }

private:
    Event* _event;
    EventAddition* _text;
};

// A release this near the press (squared, in 1/100 mm) is a click, not a drag.
constexpr long kClickDistanceSquared = 3;

} // namespace

TTextMover::TTextMover(Doc* doc, TextObject* text, CPoint press, CPoint start, CPoint editorOrigin,
                       std::unique_ptr<CommandHolder> command, bool noEdit, bool styleLocked)
    : Tool(doc), _text(text), _press(press), _start(start), _editorOrigin(editorOrigin), _noEdit(noEdit),
      _styleLocked(styleLocked), _command(std::move(command))
{
    _directHit = 1;
    if (_text)
        _text->_state |= Selectable::kPicked;
    // Choosing a quick text by key starts afresh after a text was taken.
    TheLastQuickText().clear();
}

TTextMover::~TTextMover()
{
    if (_text)
        _text->_state &= static_cast<uint8_t>(~Selectable::kPicked);
    // The held step is recorded as the mover goes (the holder's own end).
}

void TTextMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
}

void TTextMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_text || !(keys & MK_LBUTTON))
        return;
    const CPoint p = click._docPoint;
    const int x = _start.x + p.x - _press.x;
    const int y = _start.y + p.y - _press.y;
    MoverSettings settings;
    if (_verticalOnly)
        _text->SetY(y);
    else
        _text->MoveTo(x, y, settings);
    _text->NotifyListenerCode1(p.x - _press.x, p.y - _press.y);
    result.redraw = true;
    result.handled = true;
}

void TTextMover::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    if (!_text)
        return;
    _text->_state &= static_cast<uint8_t>(~Selectable::kPicked);
    const CPoint p = click._docPoint;
    const long dx = p.x - _press.x;
    const long dy = p.y - _press.y;
    if (!_noEdit && dx * dx + dy * dy < kClickDistanceSquared) {
        // A click without dragging edits the text in place.
        _text->CreateCursor();
        auto* editor = new TTextEditor(_text, _editorOrigin.x, _editorOrigin.y, _pDoc);
        editor->_pHost = _pHost;
        if (_command) {
            _command->SetCaption(_7_("Edit text", "Text bearbeiten", "", "", "", "", ""));
            editor->TakeCommand(_command);
        }
        editor->SetStyleLocked(_styleLocked);
        TheTextEditSession().Start(editor);
        // A note's text emptied by the editing leaves its note.
        if (auto* attached = dynamic_cast<EventAddition*>(_text))
            if (Event* event = attached->GetOwner())
                TheTextEditSession().SetPendingCommand(std::make_unique<EventTextRemoval>(event, attached));
        result.SetReplace(editor);
        result.redraw = true;
        return;
    }
    MoverSettings settings;
    settings.value1 = static_cast<int32_t>(dx);
    settings.value2 = static_cast<int32_t>(dy);
    _text->OnDrop(settings);
    // A staff text keeps its x as a share of its bar, which the layout turns
    // back into an x: the dragged x becomes that share, and the text takes
    // the x the layout gives back from it now, so that the step's redo gives
    // back what the layout shows.
    if (auto* onBar = dynamic_cast<StaffbarAddition*>(_text)) {
        onBar->StoreXPos();
        onBar->ApplyXPos();
    }
    if (settings.changed & MoverSettings::kChanged)
        result.updateLevel = 2;
    _text->NotifyListenerCode2();
    result.SetPop();
    result.redraw = true;
}

void TTextMover::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (!_text)
        return;
    MoverSettings settings;
    _text->OnKey(static_cast<int>(key), settings);
    result.redraw = true;
    result.handled = true;
}

void TTextTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool) {
        result.redraw = true;
        result.handled = true;
        return;
    }
    tool->OnLButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
}

void TTextTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

void TTextTool::Resume()
{
    TheTextEditSession().Stop();
}

void TTextJoiner::Join(TextObject& first, const TextObject& second)
{
    first.SetText(first.GetMarkupText() + "\\\\" + second.GetMarkupText());
}

void TTextJoiner::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool)
        return;
    auto* mover = dynamic_cast<TTextMover*>(tool);
    if (!mover) {
        // Other objects are handled as usual, and the join waits.
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    if (_state == 0 || !_first) {
        _first = mover->Text();
        _state = 1;
    } else {
        {
            // The first text changes: one step over the document.
            CommandHolder step;
            step.BeginDocWrap(_pDoc, _7_("Join texts", "Texte verbinden", "", "", "", "", ""));
            Join(*_first, *mover->Text());
        }
        _first = nullptr;
        _state = 0;
        result.redraw = true;
        result.handled = true;
    }
    delete mover;
}

void TTextJoiner::Deactivate()
{
    _first = nullptr;
    _state = 0;
}

// -- registration

namespace {

// The piece a score text belongs to: through its note, its staff bar or its bar.
Piece* PieceOfText(TextObject* text, Doc* doc)
{
    if (auto* onEvent = dynamic_cast<EventText*>(text))
        if (Event* event = onEvent->GetOwner())
            if (Voice* voice = event->GetVoice())
                if (Piece* piece = voice->GetPiece())
                    return piece;
    if (auto* onStaff = dynamic_cast<BarText*>(text))
        if (StaffBar* bar = onStaff->StaffbarAddition::GetOwner())
            if (Piece* piece = bar->GetPiece())
                return piece;
    if (auto* onSystem = dynamic_cast<MBarText*>(text))
        if (MasterBar* bar = onSystem->MasterbarAddition::GetOwner(); bar && bar->_piece)
            return bar->_piece;
    return doc ? doc->GetActivePiece() : nullptr;
}

// The undo step a text's mover runs in, as the text's answer names it.
std::unique_ptr<CommandHolder> TextMoveStep(const TextToolRequest& request, Doc* doc)
{
    const char* caption =
        request.undoCaption ? request.undoCaption : _7_("Move Text", "Text verschieben", "", "", "", "", "");
    auto step = std::make_unique<CommandHolder>();
    switch (request.command) {
    case TextToolRequest::kEventCommand:
        if (auto* onEvent = dynamic_cast<EventText*>(request.text))
            if (Event* event = onEvent->GetOwner()) {
                step->BeginEventCommand(event, caption);
                return step;
            }
        break;
    case TextToolRequest::kDocWrapCommand:
        if (doc) {
            step->BeginDocWrap(doc, caption);
            return step;
        }
        break;
    case TextToolRequest::kVTextCommand:
        if (auto* paragraph = dynamic_cast<VText*>(request.text)) {
            step->BeginVTextCommand(paragraph, caption);
            return step;
        }
        break;
    default: break;
    }
    // Staff, system and heading texts: a step over their piece.
    if (Piece* piece = PieceOfText(request.text, doc)) {
        step->BeginPieceWrap(piece, caption);
        return step;
    }
    return nullptr;
}

} // namespace

void RegisterTextTools(ToolFactory& factory)
{
    factory.Register(TextToolRequest::kMover, [](const TextToolRequest& r, ToolContext& c) -> Tool* {
        if (!r.text || !c.click)
            return nullptr;
        const CPoint press = c.click->_docPoint;
        // The editor's origin: the press less the press inside the text's frame.
        const CPoint origin(press.x - r.click.x, press.y - r.click.y);
        auto* mover = new TTextMover(c.doc, r.text, press, r.position, origin, TextMoveStep(r, c.doc));
        mover->SetVerticalOnly(r.verticalOnly);
        mover->_pageIndex = c.click->_page;
        mover->_capturePage = true;
        return mover;
    });
    factory.RegisterNamed("TextTool", [](ToolContext& c) -> Tool* { return new TTextTool(c.doc); });
    factory.RegisterNamed("TextJoiner", [](ToolContext& c) -> Tool* { return new TTextJoiner(c.doc); });
}
