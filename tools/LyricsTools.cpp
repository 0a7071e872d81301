// LyricsTools.cpp: the lyrics tool and the syllable editor.
#include "tools/LyricsTools.h"

#include "commands/undo/CommandHolder.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/LyricsLineSettings.h"
#include "platform/UiServices.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "tools/ChordTools.h"
#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "voices/Event.h"
#include "voices/EventAddress.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

namespace {

constexpr int kLyricsBeamCursor = 32513;
// A click in the lyrics under a staff finds the note above it: 7 mm higher.
constexpr int kLyricsClickLift = 700;

ToolResult LyricsRedrawn()
{
    ToolResult r;
    r.redraw = true;
    r.handled = true;
    return r;
}

ToolResult LyricsPopped()
{
    ToolResult r = LyricsRedrawn();
    r.SetPop();
    r.updateLevel = 3;
    return r;
}

bool EndsTie(const Event& event)
{
    const auto* note = dynamic_cast<const SONote*>(&event);
    return note && note->_tieEnds > 0;
}

} // namespace

// -- TLyricsTool

TLyricsTool::TLyricsTool(Doc* doc, bool oneShot) : BaseTool(doc), _oneShot(oneShot)
{
}

TLyricsTool::~TLyricsTool()
{
    delete _waiting;
}

void TLyricsTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    ClickInfo lifted = click;
    const int lift = kLyricsClickLift;
    lifted._docPoint.y -= lift;
    lifted._deskPoint.y -= lift;
    lifted._pagePoint.y -= lift;
    lifted._firstPoint.y -= lift;
    if (!HitEvent(*_pDoc, lifted) || !lifted._hitEvent)
        return;
    delete _waiting;
    _waiting = TLyricEditor::Open(_pDoc, lifted._hitEvent, 0, false);
    if (_waiting)
        _waiting->_pHost = _pHost;
    (void)keys;
    result = LyricsRedrawn();
}

void TLyricsTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_waiting) {
        result = LyricsRedrawn();
        if (_oneShot)
            result.SetReplace(_waiting);
        else
            result.SetPush(_waiting);
        _waiting = nullptr;
        return;
    }
    if (_oneShot) {
        result = LyricsRedrawn();
        result.SetPop();
    }
}

void TLyricsTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (_oneShot) {
        result = LyricsRedrawn();
        result.SetPop();
        return;
    }
    ForwardRButtonDown(result, click, keys);
}

void TLyricsTool::OnMouseMove(ToolResult& result, ClickInfo&, unsigned)
{
    result.cursorId = kLyricsBeamCursor;
    result.handled = true;
}

void TLyricsTool::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    if (key == kVkEscape) {
        if (_oneShot) {
            result = LyricsRedrawn();
            result.SetPop();
        }
        return;
    }
    BaseTool::OnKeyDown(result, key, data);
}

// -- TLyricEditor

TLyricEditor::TLyricEditor(Doc* doc, std::unique_ptr<TextObject> text, Event* event, int line)
    : TTextEditor(text.get(), 0, 0, doc), _ownedText(std::move(text)), _event(event), _line(line)
{
    auto step = std::make_unique<CommandHolder>();
    step->BeginEventCommand(_event, _7_("Edit lyrics", "Liedtext bearbeiten", "", "", "", "", ""));
    TakeCommand(step);
    _openingText = _ownedText->GetChars();
}

TLyricEditor* TLyricEditor::Open(Doc* doc, Event* event, int line, bool cursorAtStart)
{
    if (!event || line < 0 || line >= kMaxLines)
        return nullptr;
    Piece* piece = event->GetPiece();
    if (!piece || !piece->_pStyles)
        return nullptr;
    TextStyleManager& styles = *piece->_pStyles;
    TextParams params =
        TextParams::TextParamsForStyle(&styles, styles.GetStyleRefAt(LyricsLineSettings::kStyleSlot));
    params._text = event->GetLyricText(line);
    auto text = std::make_unique<TextObject>(&styles, params);
    text->CreateCursor();
    if (cursorAtStart)
        text->SetCursorToStart(false);
    else
        text->SetCursorToEnd(false);
    auto* editor = new TLyricEditor(doc, std::move(text), event, line);
    if (Voice* voice = event->GetVoice())
        voice->RaiseLyricLineCount(line + 1);
    return editor;
}

TLyricEditor::~TLyricEditor()
{
    const std::string text = _ownedText ? _ownedText->GetChars() : std::string();
    if (text == _openingText)
        DiscardCommand();
    if (_event) {
        _event->SetLyricText(text, _line);
        if (!_lineChanged)
            _event->TrimLyrics();
        _event->CalcLyricsExtent();
        if (Voice* voice = _event->GetVoice())
            voice->SetUpdateFlags(12);
    }
    ForgetText();
    _ownedText.reset();
}

void TLyricEditor::Store(ToolResult& result)
{
    _event->SetLyricText(_ownedText->GetChars(), _line);
    _event->CalcLyricsExtent();
    if (Voice* voice = _event->GetVoice())
        voice->SetUpdateFlags(12);
    result.redraw = true;
    result.handled = true;
    result.updateLevel = 2;
}

bool TLyricEditor::OpenAt(ToolResult& result, Event* target, int line, bool cursorAtStart, bool lineChanged)
{
    if (!target)
        return false;
    TLyricEditor* next = Open(_pDoc, target, line, cursorAtStart);
    if (!next)
        return false;
    next->_pHost = _pHost;
    next->_lineChanged = lineChanged;
    result = LyricsRedrawn();
    result.SetReplace(next);
    result.updateLevel = 2;
    const EventAddress at = target->GetEventAddress();
    result.scrollRequest = true;
    result.scrollBar = at.bar;
    result.scrollStaff = at.staff;
    return true;
}

Event* TLyricEditor::NextForSign(char sign)
{
    Event* next = _event->_next;
    if (!AppSettings::_lyricsSkipRests)
        return next;
    if (sign == ' ') {
        while (next && (!next->HasPitch() || EndsTie(*next)))
            next = next->_next;
        return next;
    }
    // Hyphens and extenders: the events passed over carry the link on.
    while (next && (!next->HasPitch() || EndsTie(*next))) {
        if (next->HasPitch() || sign != '_')
            next->SetLyricText(std::string(1, sign == '_' ? '_' : '-'), _line);
        next = next->_next;
    }
    return next;
}

void TLyricEditor::OnRButtonUp(ToolResult&, ClickInfo&, unsigned)
{
}

void TLyricEditor::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    const bool ctrl = TheUi().IsCtrlDown();
    const bool atStart = CursorAtTextStart(*_ownedText);
    const bool atEnd = CursorAtTextEnd(*_ownedText);
    switch (key) {
    case kVkTab:
        if (!ctrl && OpenAt(result, _event->_next, _line, false))
            return;
        break;
    case kVkLeft:
    case kVkBack:
        if (((key == kVkLeft && ctrl) || atStart) && OpenAt(result, _event->_prev, _line, false))
            return;
        break;
    case kVkRight:
        if ((ctrl || atEnd) && OpenAt(result, _event->_next, _line, true))
            return;
        break;
    case kVkUp:
        if (_line > 0 && OpenAt(result, _event, _line - 1, false, true))
            return;
        break;
    case kVkDown:
        if (_line + 1 < kMaxLines && OpenAt(result, _event, _line + 1, false, true))
            return;
        break;
    case kVkReturn:
    case kVkEscape:
        result = LyricsPopped();
        return;
    default: break;
    }
    TTextEditor::OnKeyDown(result, key, data);
    if (result.handled)
        Store(result);
}

void TLyricEditor::OnChar(ToolResult& result, WPARAM ch, LPARAM)
{
    const bool ctrl = TheUi().IsCtrlDown();
    if (ch == '\t' || ch < 32 || ch > 255)
        return;
    if ((ch == '+' || ch == '*') && _swallow) {
        _swallow = false;
        return;
    }
    const bool atEnd = CursorAtTextEnd(*_ownedText);
    if (ch != ' ' || ctrl || !atEnd)
        _ownedText->InsertChar(static_cast<char>(ch));
    Store(result);
    const bool moves = ch == ' ' || ch == '-' || ch == '=' || ch == '_';
    if (moves && !ctrl && atEnd)
        OpenAt(result, NextForSign(static_cast<char>(ch)), _line, false);
}

// -- registration

void RegisterLyricsTools(ToolFactory& factory)
{
    factory.RegisterNamed("LyricsTool", [](ToolContext& c) -> Tool* { return new TLyricsTool(c.doc, false); });
    factory.RegisterNamed("PushLyricsTool", [](ToolContext& c) -> Tool* { return new TLyricsTool(c.doc, true); });
}
