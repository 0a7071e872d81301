// LyricsTools.cpp: the lyrics tool and the syllable editor.
#include "tools/LyricsTools.h"

#include "commands/pool/DocFlexCommmander.h"
#include "core/app/CommandBase.h"
#include "commands/selection/AnchorCommands.h"
#include "commands/selection/LyricsCommands.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/PositionCommands.h"
#include "Lib/widgets/MenuDefinition.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "notation/SymbolTools.h"
#include "platform/UiServices.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"
#include "tools/ChordTools.h"
#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "voices/Event.h"
#include "voices/EventAddress.h"
#include "voices/EventLyricLayout.h"
#include "voices/EventTools.h"
#include "voices/LyricsOwnership.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr int kLyricsBeamCursor = 32513;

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

bool LyricEndsTie(const Event& event)
{
    const auto* note = dynamic_cast<const SONote*>(&event);
    return note && note->_tieEnds > 0;
}

bool LyricsExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

const char* EditLyricsCaption()
{
    return _7_("Edit lyrics", "Liedtext bearbeiten", "", "", "", "", "");
}

// The text's characters with the attributes of the lyric syllables.
std::vector<LyricCharAttr> LyricAttrsOf(const TextObject& text)
{
    const std::vector<uint16_t>& a = text.GetAttributes();
    std::vector<LyricCharAttr> out(text.GetChars().size());
    for (size_t i = 0; i < out.size() && i < a.size(); ++i) {
        out[i].font = static_cast<uint8_t>(a[i] & 0xFF);
        out[i].style = static_cast<uint8_t>(a[i] >> 8);
    }
    return out;
}


} // namespace

// -- TLyricsTool

TLyricsTool::TLyricsTool(Doc* doc, bool oneShot) : BaseTool(doc), _oneShot(oneShot)
{
    // The tool of the command names itself beside the pointer; the palette's tool needs no hint.
    if (_oneShot && AppSettings::_showMouseHelp) {
        SetTextC(_7_("Lyrics", "Liedtext", "", "", "", "", ""));
        MoveToCursor();
    }
}

TLyricsTool::~TLyricsTool()
{
    delete _waiting;
}

void TLyricsTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    // A click on a syllable that is there already moves it, or opens it.
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateToolForClick(context)) {
        if (dynamic_cast<TLyricMover*>(tool)) {
            tool->OnLButtonDown(result, click, keys);
            DisposeIfNotTaken(tool, result);
            return;
        }
        delete tool;
        result = ToolResult();
    }
    ClickInfo lifted = click;
    const int lift = kClickLift;
    lifted._docPoint.y -= lift;
    lifted._deskPoint.y -= lift;
    lifted._pagePoint.y -= lift;
    lifted._firstPoint.y -= lift;
    lifted._window.y -= static_cast<int>(lift * click._scale);
    if (!HitEvent(*_pDoc, lifted) || !lifted._hitEvent)
        return;
    delete _waiting;
    _waiting = TLyricEditor::Open(_pDoc, lifted._hitEvent, 0, false);
    if (!_waiting)
        return;
    _waiting->_pHost = _pHost;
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

void TLyricsTool::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    if (WasShown())
        MoveBeside(_pHost, click._window);
    result.cursorId = kLyricsBeamCursor;
    result.handled = true;
}

void TLyricsTool::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    const bool ctrl = TheUi().IsCtrlDown();
    const bool shift = TheUi().IsShiftDown();
    if (key == kVkEscape) {
        if (_oneShot) {
            result = LyricsRedrawn();
            result.SetPop();
        }
        return;
    }
    Piece* piece = GetActivePiece();
    if (ctrl && piece) {
        const bool events = piece->HasObjectSelection();
        switch (key) {
        case 'C':
            if (events) {
                Trace("_pDoc->SLLyricsCopyToClipboard();\n");
                DocFlexCommmander::Get().ExecuteByName("SLLyricsCopyToClipboard", _pDoc);
            } else {
                // The "Lyrics" blocks, which the lyrics reader takes back.
                CopyLyricsTextToClipboard(*piece, 1);
            }
            result.handled = true;
            return;
        case 'T':
            if (shift) {
                CopyLyricsAsText(*piece);
                result.handled = true;
                return;
            }
            break;
        case 'V': {
            if (!events)
                return;
            // The voices of the selection in the order of their numbers.
            std::map<int, Voice*> voices;
            for (const EventRange& range : piece->_selectedRanges)
                if (range.first && range.first->GetVoice())
                    for (int v = 0; v < piece->NumVoices(); ++v)
                        if (piece->GetVoice(v) == range.first->GetVoice())
                            voices[v] = piece->GetVoice(v);
            Voice* voice = voices.empty() ? (piece->NumVoices() > 0 ? piece->GetVoice(0) : nullptr)
                                          : voices.begin()->second;
            if (!voice)
                return;
            CommandHolder step;
            step.BeginVoiceWrap(voice, _7_("Paste lyrics", "Liedtext einf\xFCgen", "", "", "", "", ""));
            if (!voice->PasteLyrics(nullptr)) {
                step.Discard();
                return;
            }
            result = LyricsRedrawn();
            result.updateLevel = 2;
            return;
        }
        case 'X':
            if (events)
                DocFlexCommmander::Get().ExecuteByName("SLLyricsCutToClipboard", _pDoc);
            return;
        case kVkAdd:
        case kVkSubtract: {
            // Every voice's lyrics change size, in every bar: the whole piece is laid out again, but
            // the step keeps only the lyric settings and their styles' fonts.
            CommandHolder step;
            step.BeginLyricsSizeChange(piece, _7_("Change lyrics size", "Liedtextgr\xF6\xDF" "e \xE4ndern", "", "", "", "", ""));
            ScaleLyrics(*piece, key == kVkAdd ? 1.1 : 1 / 1.1);
            result = LyricsRedrawn();
            result.updateLevel = 2;
            return;
        }
        default:
            break;
        }
    }
    BaseTool::OnKeyDown(result, key, data);
}

// -- TLyricEditor

TLyricEditor::TLyricEditor(Doc* doc, std::unique_ptr<TextObject> text, Event* event, int line,
                           std::unique_ptr<CommandHolder> step)
    : TTextEditor(text.get(), 0, 0, doc), _ownedText(std::move(text)), _event(event), _line(line)
{
    TakeCommand(step);
    _openingText = _ownedText->GetChars();
    CurrentLyricEditText() = _ownedText.get();
    MarkEditing(true);
    if (Syllable* syl = _event->GetSyllable(_line))
        syl->ClearLayoutFlags();
}

TLyricEditor* TLyricEditor::Open(Doc* doc, Event* event, int line, bool cursorAtStart)
{
    if (!event || line < 0 || line >= kMaxLines)
        return nullptr;
    Voice* voice = event->GetVoice();
    if (!voice || !event->GetPiece())
        return nullptr;
    // The whole voice: the editor may add lines to it and carry links over
    // the rests it passes.
    auto step = std::make_unique<CommandHolder>();
    step->BeginVoiceWrap(voice, EditLyricsCaption());
    const int openLines = event->GetLyricLineCount();
    const int openVoiceLines = voice->_lyricLineCount;
    if (!event->_pLyrics)
        event->SetLyrics(new EventLyrics());
    while (event->_pLyrics->GetCount() <= line)
        event->_pLyrics->AppendLine();
    voice->RaiseLyricLineCount(line + 1);
    std::unique_ptr<TextObject> text = CreateLyricEditText(*event, line);
    text->CreateCursor();
    if (cursorAtStart)
        text->SetCursorToStart(false);
    else
        text->SetCursorToEnd(false);
    auto* editor = new TLyricEditor(doc, std::move(text), event, line, std::move(step));
    editor->_openLines = openLines;
    editor->_openVoiceLines = openVoiceLines;
    if (cursorAtStart)
        editor->_ownedText->SetCursorToStart(false);
    TheTextEditSession().Start(editor);
    return editor;
}

TLyricEditor::~TLyricEditor()
{
    Close();
    ForgetText();
    _ownedText.reset();
    // The Tool part records a step still pending.
}

void TLyricEditor::Close()
{
    if (_closed)
        return;
    _closed = true;
    try {
        MarkEditing(false);
        if (!_pasted && _event) {
            WriteSyllable();
            _event->MeasureLyrics();
            _event->CalcLyricsExtent();
            _event->Layout();
            if (!_lineChanged)
                _event->TrimLyrics();
            Voice* voice = _event->GetVoice();
            if (voice) {
                // The links between the syllables are part of the step.
                LinkVoiceLyrics(*voice);
                voice->SetUpdateFlags(12);
            }
            // Opened and left as it was: no step, and the voice keeps its line count.
            const bool unchanged = _ownedText->GetChars() == _openingText && !_touchedOthers &&
                                   _event->GetLyricLineCount() == _openLines;
            if (unchanged) {
                DiscardCommand();
                if (voice)
                    voice->_lyricLineCount = _openVoiceLines;
            }
        }
    } catch (const std::exception& e) {
        Trace("TLyricEditor: %s\n", e.what());
    }
    TextEditSession& session = TheTextEditSession();
    if (session.IsActive() && session.GetTool() == this)
        session.Stop(this);
    if (CurrentLyricEditText() == _ownedText.get())
        CurrentLyricEditText() = nullptr;
    if (HasPendingCommand())
        PendingCommand().Finish();
}

TLyricEditor::Reach TLyricEditor::ReachBefore() const
{
    Reach reach;
    Voice* voice = _event ? _event->GetVoice() : nullptr;
    Piece* piece = voice ? voice->GetPiece() : nullptr;
    // What the window laid out last is the piece as it stands, but for what this editor's opening
    // changed in its own event's lines (checked against the opening's counts when told).
    reach.settled = piece && _pDoc && StandsLaidOutAndSettled(*_pDoc, *piece);
    if (!reach.settled)
        return reach;
    reach.first = reach.last = _event->_ibar;
    WidenOverSyllableLinks(*_event, _line, reach.first, reach.last);
    return reach;
}

void TLyricEditor::TellReach(ToolResult& result, const Reach& before, const Event* next, int nextLine) const
{
    // A voice's lines of syllables take room only in the systems whose events hold them, so a new
    // line or one emptied is laid out with the bars of the syllable that made it. The lines the
    // event's syllables move to (Ctrl+Shift+Up and Down) reach the links of every line.
    const Voice* voice = _event ? _event->GetVoice() : nullptr;
    if (!before.settled || !voice || result.updateLevel != 2 || (next && next->GetVoice() != voice))
        return;
    int first = before.first, last = before.last;
    WidenOverSyllableLinks(*_event, _line, first, last);
    if (_linesShifted)
        for (int line = 0; line < _event->GetLyricLineCount(); ++line)
            WidenOverSyllableLinks(*_event, line, first, last);
    if (next) {
        // The notes passed on the way carry the link signs given them: all bars between count.
        first = std::min<int>(first, next->_ibar);
        last = std::max<int>(last, next->_ibar);
        WidenOverSyllableLinks(*next, nextLine, first, last);
    }
    result.TellEditedBars(first, last);
}

void TLyricEditor::TellPopped(ToolResult& result, const Reach& before) const
{
    result.updateLevel = 2;
    TellReach(result, before);
    if (!result.editedBarsKnown)
        result.updateLevel = 3;
}

void TLyricEditor::TellPasted(ToolResult& result, const Reach& before, int linesBefore, const Event* reached) const
{
    const Voice* voice = _event->GetVoice();
    if (!before.settled || !voice || !reached || reached->GetVoice() != voice)
        return;
    // Every line of the notes the syllables went to changed: the links that ran into them from
    // before the first and on from the last, as they stood (the notes after the last still hold
    // their links as before) and as they stand.
    int first = std::min<int>(before.first, _event->_ibar), last = std::max<int>(before.last, reached->_ibar);
    const int lines = std::max(linesBefore, voice->_lyricLineCount);
    for (int line = 0; line < lines; ++line) {
        WidenOverSyllableLinks(*_event, line, first, last);
        WidenOverSyllableLinks(*reached, line, first, last);
    }
    result.updateLevel = 2;
    result.TellEditedBars(first, last);
}

void TLyricEditor::MarkEditing(bool on)
{
    if (!_event)
        return;
    if (Syllable* syl = _event->GetSyllable(_line))
        syl->_editing = on;
}

void TLyricEditor::WriteSyllable()
{
    const std::string chars = _ownedText->GetChars();
    if (chars.empty()) {
        // The line stays while it is edited; an empty line at the end goes
        // when the editor closes.
        if (_event->_pLyrics && _line < _event->_pLyrics->GetCount()) {
            _event->_pLyrics->ClearPrefix(_line);
            _event->_pLyrics->GetSyllable(_line)->Clear(LyricSyllable::kNoLink);
        }
        return;
    }
    _event->SetLyricTextStyled(chars, LyricAttrsOf(*_ownedText), _line);
}

void TLyricEditor::Store(ToolResult& result)
{
    WriteSyllable();
    MarkEditing(true);
    _ownedText->Format();
    _event->CalcLyricsExtent();
    if (Voice* voice = _event->GetVoice())
        voice->SetUpdateFlags(12);
    result.redraw = true;
    result.handled = true;
    result.updateLevel = 2;
}

bool TLyricEditor::OpenAt(ToolResult& result, Event* target, int line, bool cursorAtStart, bool lineChanged,
                          bool swallow)
{
    if (!target || line < 0 || line >= kMaxLines || !target->GetVoice() || !target->GetPiece())
        return false;
    // This syllable is stored and its step recorded before the next one opens.
    const bool bold = _ownedText->HasCursor() && TheTextFontManager().IsBold(_ownedText->GetCursorFontID());
    const bool italic = _ownedText->HasCursor() && TheTextFontManager().IsItalic(_ownedText->GetCursorFontID());
    Close();
    TLyricEditor* next = Open(_pDoc, target, line, cursorAtStart);
    if (!next)
        return false;
    next->_pHost = _pHost;
    next->_lineChanged = lineChanged;
    next->_swallow = swallow;
    if (next->_ownedText->Length() == 0) {
        if (bold)
            next->_ownedText->ToggleAttribute('b', true);
        if (italic)
            next->_ownedText->ToggleAttribute('i', true);
    }
    result = LyricsRedrawn();
    result.SetReplace(next);
    result.updateLevel = 2;
    _wentTo = target;
    _wentToLine = line;
    const EventAddress at = target->GetEventAddress();
    result.scrollRequest = true;
    result.scrollBar = at.bar;
    result.scrollStaff = at.staff;
    return true;
}

void TLyricEditor::CarryLink(Event& event, const char* sign)
{
    event.SetLyricText(sign, _line);
    event.MeasureLyrics();
    event.CalcLyricsExtent();
    _touchedOthers = true;
}

Event* TLyricEditor::NextForSign(char sign)
{
    Event* next = _event->_next;
    if (!AppSettings::_lyricsSkipRests)
        return next;
    if (sign == ' ') {
        while (next && (!next->HasPitch() || LyricEndsTie(*next)))
            next = next->_next;
        return next;
    }
    if (sign == '_') {
        // Rests are passed; tied-over notes carry the extender on.
        while (next && (!next->HasPitch() || LyricEndsTie(*next))) {
            if (next->HasPitch())
                CarryLink(*next, "_");
            next = next->_next;
        }
        return next;
    }
    // Hyphens and elisions: rests and tied-over notes carry the hyphen on.
    while (next && (!next->HasPitch() || LyricEndsTie(*next))) {
        CarryLink(*next, "-");
        next = next->_next;
    }
    return next;
}

void TLyricEditor::OnRButtonUp(ToolResult&, ClickInfo&, unsigned)
{
}

void TLyricEditor::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    // A click elsewhere ends the editing; the syllable is stored first.
    const Reach reach = ReachBefore();
    Close();
    result = LyricsPopped();
    TellPopped(result, reach);
}

bool TLyricEditor::HandleKey(ToolResult& result, WPARAM key)
{
    const bool ctrl = TheUi().IsCtrlDown();
    const bool shift = TheUi().IsShiftDown();
    const bool atStart = CursorAtTextStart(*_ownedText);
    const bool atEnd = CursorAtTextEnd(*_ownedText);
    switch (key) {
    case kVkTab:
        return !ctrl && OpenAt(result, _event->_next, _line, false);
    case kVkEnd: {
        if (!ctrl && !atEnd)
            return false;
        Event* target = nullptr;
        if (ctrl) {
            for (Event* e = _event->_next; e && e->HasSyllable(_line); e = e->_next)
                target = e;
        } else if (_event->_next && _event->_next->HasSyllable(_line)) {
            target = _event->_next;
        }
        return target && target != _event && OpenAt(result, target, _line, false);
    }
    case kVkHome: {
        if (!ctrl && !atStart)
            return false;
        Event* target = _event->_prev;
        if (ctrl)
            target = _event->GetVoice() ? _event->GetVoice()->GetFirstEvent() : nullptr;
        return target && target != _event && OpenAt(result, target, _line, true);
    }
    case kVkLeft:
    case kVkBack:
        if ((key == kVkLeft && ctrl) || atStart)
            return OpenAt(result, _event->_prev, _line, false);
        return false;
    case kVkRight:
        return (ctrl || atEnd) && OpenAt(result, _event->_next, _line, true);
    case kVkUp:
        if (_line <= 0)
            return false;
        if (ctrl && shift) {
            // An empty first line goes; the edited syllable moves up with the lines below it.
            if (_event->_pLyrics && _event->_pLyrics->IsLineEmpty(0)) {
                _event->RemoveLeadingEmptyLyricLine();
                --_line;
                _linesShifted = true;
                Store(result);
                return true;
            }
            return false;
        }
        return OpenAt(result, _event, _line - 1, false, true);
    case kVkDown:
        if (ctrl && shift) {
            if (_line + 1 >= kMaxLines)
                return false;
            _event->InsertLyricLineAtStart();
            ++_line;
            _linesShifted = true;
            if (Voice* voice = _event->GetVoice())
                voice->RaiseLyricLineCount(_event->GetLyricLineCount());
            return false;   // the editor's own rule follows, then the store
        }
        return _line + 1 < kMaxLines && OpenAt(result, _event, _line + 1, false, true);
    case 'V':
        if (!ctrl)
            return false;
        if (Voice* voice = _event->GetVoice()) {
            // The editor's step already holds the voice as it was before the
            // syllable was typed: it becomes the paste, so that undo also
            // takes back what was typed before it.
            PendingCommand().SetCaption(_7_("Paste lyrics", "Liedtext einf\xFCgen", "", "", "", "", ""));
            MarkEditing(false);
            Reach reach = ReachBefore();
            const int linesBefore = voice->_lyricLineCount;
            if (reach.settled)
                for (int line = 0; line < linesBefore; ++line)
                    WidenOverSyllableLinks(*_event, line, reach.first, reach.last);
            Event* reached = nullptr;
            voice->PasteLyrics(_event, &reached);
            _pasted = true;
            _skipChar = true;
            result = LyricsPopped();
            TellPasted(result, reach, linesBefore, reached);
            return true;
        }
        return false;
    case kVkReturn:
    case kVkEscape: {
        // The syllable is stored and its step recorded now, so that the window can be told what
        // they changed; the editor then only waits to go.
        const Reach reach = ReachBefore();
        Close();
        result = LyricsPopped();
        TellPopped(result, reach);
        return true;
    }
    case kVkAdd: {
        if (_line <= 0)
            return false;
        const Syllable* above = _event->GetSyllable(_line - 1);
        const std::string text = above ? EscapeAmpersands(*above) : std::string();
        if (!text.empty()) {
            _ownedText->SetChars(text, std::vector<uint16_t>(text.size(), 0));
            _ownedText->SetCursorToEnd(false);
            Store(result);
        }
        if (OpenAt(result, _event->_next, _line, true, false, true))
            return true;
        _swallow = true;
        Store(result);
        return true;
    }
    case kVkOemMinus:
        if (!ctrl)
            return false;
        _ownedText->InsertChar('-');
        _skipChar = true;
        Store(result);
        result.updateLevel = 3;
        return true;
    case kVkOem2: {
        if (!ctrl)
            return false;
        const std::string chars = _ownedText->GetChars();
        const size_t amp = chars.find('&');
        const std::string rest = amp == std::string::npos ? chars : chars.substr(amp + 1);
        const std::string text = std::to_string(_line + 1) + ".&" + rest;
        _ownedText->SetChars(text, std::vector<uint16_t>(text.size(), 0));
        _ownedText->SetCursorToEnd(false);
        _skipChar = true;
        Store(result);
        return true;
    }
    case kVkMultiply:
        if (!LyricsExtendedFunctions())
            return false;
        _ownedText->SelectAll();
        _ownedText->ToggleAttribute('i', true);
        _ownedText->SetCursorToEnd(false);
        Store(result);
        if (OpenAt(result, _event->_next, _line, true, false, true))
            return true;
        _swallow = true;
        return true;
    default:
        return false;
    }
}

void TLyricEditor::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    _skipChar = false;
    _linesShifted = false;
    // Taken before the key's own rules, which may give the event another line first. Ctrl+Shift+Up
    // and Down move every line of the event: the links of each, as they stood, count.
    Reach reach = ReachBefore();
    if (reach.settled && _event && TheUi().IsCtrlDown() && TheUi().IsShiftDown()
        && (key == kVkUp || key == kVkDown))
        for (int line = 0; line < _event->GetLyricLineCount(); ++line)
            WidenOverSyllableLinks(*_event, line, reach.first, reach.last);
    _wentTo = nullptr;
    if (HandleKey(result, key)) {
        // A key that went on to another note or line (arrows, Tab, Home, End, Backspace at the
        // start): the syllable left and the one opened, with all between.
        if (result.action == ToolResult::kReplace && _wentTo)
            TellReach(result, reach, _wentTo, _wentToLine);
        else if (_linesShifted)
            TellReach(result, reach);
        return;
    }
    TTextEditor::OnKeyDown(result, key, data);
    if (result.handled && result.action == ToolResult::kNone) {
        Store(result);
        TellReach(result, reach);
    }
}

void TLyricEditor::OnChar(ToolResult& result, WPARAM ch, LPARAM)
{
    if (_skipChar) {
        _skipChar = false;
        result.handled = true;
        return;
    }
    const bool ctrl = TheUi().IsCtrlDown();
    if (ch == '\t' || ch < 32 || ch > 255)
        return;
    if ((ch == '+' || ch == '*') && _swallow) {
        _swallow = false;
        return;
    }
    const bool atEnd = CursorAtTextEnd(*_ownedText);
    const Reach reach = ReachBefore();
    if (ch != ' ' || ctrl || !atEnd)
        _ownedText->InsertChar(static_cast<char>(ch));
    Store(result);
    const bool moves = ch == ' ' || ch == '-' || ch == '=' || ch == '_';
    if (moves && !ctrl && atEnd) {
        // At the voice's end the link signs carried over the last notes are not told.
        Event* next = NextForSign(static_cast<char>(ch));
        if (OpenAt(result, next, _line, false))
            TellReach(result, reach, next, _line);
        return;
    }
    TellReach(result, reach);
}

// -- TLyricMover

namespace {

// The system cursors of the modes: the arrow while nothing moves.
constexpr int kLyricArrowCursor = 32512;
constexpr int kLyricVerticalCursors[3] = {151, 152, 153};
constexpr int kLyricHorizontalCursors[2] = {158, 157};

LyricsLineSettings* LyricSettingsOf(Event* event)
{
    Voice* voice = event ? event->GetVoice() : nullptr;
    return voice ? voice->_pLyricSettings : nullptr;
}

} // namespace

TLyricMover::TLyricMover(Doc* doc, Event* event, int line, CPoint press, bool shift)
    : Tool(doc), _event(event), _line(line), _press(press), _mode(shift ? kUndecided : kStill)
{
    _directHit = 1;
    if (!_event || !_event->_pLyrics || !_event->GetSyllable(_line)) {
        _event = nullptr;
        return;
    }
    _text = CreateLyricEditText(*_event, _line);
    CurrentLyricEditText() = _text.get();
    _event->GetSyllable(_line)->_editing = true;
    const EventLyrics& lyrics = *_event->_pLyrics;
    _startH = lyrics._xOffset + (_horizontalSubMode == 0 ? _event->GetSyllable(_line)->_userX : 0);
    _startY = _lastY = SyllableY();
    auto step = std::make_unique<CommandHolder>();
    step->Begin(std::make_unique<LyrPosCommand>(_event));
    TakeCommand(step);
    UpdateMark();
}

void TLyricMover::UpdateMark()
{
    Voice* voice = _event ? _event->GetVoice() : nullptr;
    if (!voice)
        return;
    Voice::LyricMoverMark mark;
    mark.event = _event;
    mark.line = _line;
    mark.scope = Voice::LyricMoverMark::kSyllable;
    if (_mode == kHorizontal && _horizontalSubMode == 1) {
        mark.scope = Voice::LyricMoverMark::kEvent;
    } else if (_mode == kVertical) {
        // As ApplyVertical moves: the first line by the sub-mode while Shift
        // is held, else the voice; a lower line changes the voice's line distance.
        const int sub = _line == 0 && TheUi().IsShiftDown() ? _verticalSubMode : 0;
        if (sub == 2) {
            mark.scope = Voice::LyricMoverMark::kEvent;
        } else if (sub == 1) {
            Piece* piece = _event->GetPiece();
            const int bar = _event->GetEventAddress().bar;
            const SystemLine* system = piece ? ChordSystemOfBar(*piece, bar) : nullptr;
            mark.scope = Voice::LyricMoverMark::kBars;
            mark.firstBar = system ? system->GetFirstBar() : bar;
            mark.lastBar = system ? system->GetLastBar() : bar;
        } else {
            mark.scope = Voice::LyricMoverMark::kVoice;
        }
    }
    voice->_lyricMoverMark = mark;
}

TLyricMover::~TLyricMover()
{
    Release();
}

void TLyricMover::Release()
{
    if (_event)
        if (Voice* voice = _event->GetVoice())
            if (voice->_lyricMoverMark.event == _event)
                voice->_lyricMoverMark = Voice::LyricMoverMark();
    if (_event)
        if (Syllable* syl = _event->GetSyllable(_line))
            syl->_editing = false;
    if (_text && CurrentLyricEditText() == _text.get())
        CurrentLyricEditText() = nullptr;
    _text.reset();
}

int TLyricMover::SyllableY() const
{
    const LyricsLineSettings* settings = LyricSettingsOf(_event);
    const Syllable* syl = _event->GetSyllable(_line);
    if (!settings || !syl)
        return 0;
    return _event->_pLyrics->_yOffset + settings->_toplineDist + settings->_baselineSkip * _line +
           settings->_baselineSkip * syl->_halfSteps / 2;
}

int TLyricMover::Cursor() const
{
    if (_mode == kVertical)
        return kLyricVerticalCursors[std::clamp(_verticalSubMode, 0, 2)];
    if (_mode == kHorizontal)
        return kLyricHorizontalCursors[_horizontalSubMode == 1 ? 1 : 0];
    return kLyricArrowCursor;
}

void TLyricMover::NextSubMode()
{
    if (_mode == kUndecided)
        _mode = kVertical;
    else if (_mode == kHorizontal)
        _horizontalSubMode = 1 - _horizontalSubMode;
    else if (_mode == kVertical)
        _verticalSubMode = (_verticalSubMode + 1) % 3;
    UpdateMark();
}

void TLyricMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = LyricsRedrawn();
    result.SetPush(this);
    result.cursorId = Cursor();
}

void TLyricMover::ApplyHorizontal(int dx)
{
    EventLyrics& lyrics = *_event->_pLyrics;
    const int value = _startH + dx;
    if (_horizontalSubMode == 1)
        lyrics._xOffset = static_cast<int16_t>(value);
    else if (Syllable* entry = lyrics.GetEntry(_line))
        entry->_userX = static_cast<int16_t>(value);
    _event->CalcLyricsExtent();
}

bool TLyricMover::ApplyVertical(int y)
{
    LyricsLineSettings* settings = LyricSettingsOf(_event);
    const Syllable* syl = _event->GetSyllable(_line);
    if (!settings || !syl)
        return false;
    EventLyrics& lyrics = *_event->_pLyrics;
    const int shift = syl->_halfSteps * settings->_baselineSkip / 2;
    if (_line == 0) {
        const int top = y - shift;
        if (!TheUi().IsShiftDown() || _verticalSubMode == 0) {
            settings->_toplineDist = top - lyrics._yOffset;
        } else if (_verticalSubMode == 2) {
            _event->SetLyricsYOffset(top - settings->_toplineDist);
        } else {
            Piece* piece = _event->GetPiece();
            const SystemLine* system = piece ? ChordSystemOfBar(*piece, _event->GetEventAddress().bar) : nullptr;
            const int first = system ? system->GetFirstBar() : _event->GetEventAddress().bar;
            const int last = system ? system->GetLastBar() : first;
            for (Event* e = _event->GetVoice()->GetFirstEvent(); e; e = e->_next) {
                const int bar = e->GetEventAddress().bar;
                if (bar >= first && bar <= last)
                    e->SetLyricsYOffset(top - settings->_toplineDist);
            }
        }
    } else if (syl->_halfSteps == 0) {
        const double exact = static_cast<double>(y - lyrics._yOffset - settings->_toplineDist) / _line;
        const int skip = static_cast<int>(std::lround(exact));
        if (skip * 10 <= settings->_fontHeight * 7)
            return false;
        settings->_baselineSkip = skip;
    }
    if (Voice* voice = _event->GetVoice())
        voice->SetUpdateFlags(16 | 12);
    return true;
}

void TLyricMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_event || !(keys & MK_LBUTTON))
        return;
    result = LyricsRedrawn();
    if (_mode == kStill) {
        result.cursorId = Cursor();
        return;
    }
    const int dx = click._docPoint.x - _press.x;
    const int dy = click._docPoint.y - _press.y;
    if (_mode == kUndecided) {
        if (std::abs(dx) > std::abs(dy)) {
            _moved = CPoint(dx, 0);
            if (std::abs(dx) > kDecideDistance)
                _mode = kHorizontal;
        } else {
            _moved = CPoint(0, dy);
            if (std::abs(dy) > kDecideDistance)
                _mode = kVertical;
        }
        if (_text)
            _text->SetPos(CPoint(_text->_x + 0, _text->_y + 0));
        UpdateMark();
    }
    if (_mode == kHorizontal)
        ApplyHorizontal(dx);
    if (_mode == kVertical) {
        const int y = _startY + dy;
        if (ApplyVertical(y))
            _lastY = y;
        else
            ApplyVertical(_lastY);
    }
    result.cursorId = Cursor();
    result.updateLevel = 1;
}

void TLyricMover::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    const long dx = click._docPoint.x - _press.x;
    const long dy = click._docPoint.y - _press.y;
    if (_event && dx * dx + dy * dy < 3) {
        // A click: the syllable is opened for typing.
        DiscardCommand();
        Event* event = _event;
        Release();
        _event = nullptr;
        if (TLyricEditor* editor = TLyricEditor::Open(_pDoc, event, _line, false)) {
            editor->_pHost = _pHost;
            result = LyricsRedrawn();
            result.SetReplace(editor);
            return;
        }
    }
    result = LyricsRedrawn();
    if (_event) {
        if (_mode == kVertical) {
            const int y = _startY + static_cast<int>(dy);
            if (!ApplyVertical(y))
                ApplyVertical(_lastY);
        } else if (_mode == kHorizontal) {
            ApplyHorizontal(static_cast<int>(dx));
            if (Voice* voice = _event->GetVoice())
                voice->SetUpdateFlags(12);
        }
        if (_mode == kVertical || _mode == kHorizontal)
            result.updateLevel = 2;
    }
    Release();
    result.SetPop();
}

void TLyricMover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    NextSubMode();
    result = LyricsRedrawn();
    result.cursorId = Cursor();
}

void TLyricMover::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    switch (key) {
    case kVkTab:
        NextSubMode();
        result = LyricsRedrawn();
        result.cursorId = Cursor();
        return;
    case 'H':
    case 'X':
        _mode = kHorizontal;
        break;
    case 'V':
    case 'Y':
        _mode = kVertical;
        break;
    default:
        return;
    }
    UpdateMark();
    result = LyricsRedrawn();
}

// -- TLyricsChanger

TLyricsChanger::TLyricsChanger(Doc* doc, Event* event, int line) : TPopup(doc, nullptr), _event(event), _line(line)
{
    _directHit = 1;
}

void TLyricsChanger::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(_7_("Delete lyrics", "Liedtext l\xF6schen", "", "", "", "", ""));
    _numbers = menu.Add(_7_("Generate verse numbers", "Strophennummern erzeugen", "", "", "", "", ""));
    _noNumbers = menu.Add(_7_("Delete verse numbers", "Strophennummern l\xF6schen", "", "", "", "", ""));
    _join = -1;
    if (_event && _event->CanJoinLyrics())
        _join = menu.Add(_7_("Join lyrics", "Liedtext verbinden", "", "", "", "", ""));
    menu.SetChecked(_event && _event->_pLyrics && _event->_pLyrics->_leftAligned);
    _leftAligned = menu.Add(_7_("left aligned", "linksb\xFCndig", "", "", "", "", ""));
    _dump = -1;
    if (LyricsExtendedFunctions()) {
        menu.AddSeparator();
        _dump = menu.Add("Dump y");
    }
}

bool TLyricsChanger::Act(int choice, ToolResult& result, ClickInfo&)
{
    Voice* voice = _event ? _event->GetVoice() : nullptr;
    if (!voice || choice <= 0)
        return false;
    if (choice == _dump) {
        const LyricsLineSettings* settings = LyricSettingsOf(_event);
        const int yOffset = _event->_pLyrics ? _event->_pLyrics->_yOffset : 0;
        const int top = settings ? settings->_toplineDist : 0;
        const int skip = settings ? settings->_baselineSkip : 0;
        const Syllable* syl = _event->GetSyllable(_line);
        Trace("yOffset = %d\n", yOffset);
        Trace("toplineDist = %d\n", top);
        Trace("toplineDist = %d\n", yOffset + _line * skip + top + skip * (syl ? syl->_halfSteps : 0) / 2);
        if (settings)
            Trace("%s", settings->DumpText().c_str());
        result.handled = true;
        return true;
    }
    const char* caption = nullptr;
    if (choice == _delete)
        caption = _7_("Delete lyrics", "Liedtext l\xF6schen", "", "", "", "", "");
    else if (choice == _numbers)
        caption = _7_("Generate verse numbers", "Strophennummern erzeugen", "", "", "", "", "");
    else if (choice == _noNumbers)
        caption = _7_("Delete verse numbers", "Strophennummern l\xF6schen", "", "", "", "", "");
    else if (choice == _join)
        caption = _7_("Join lyrics", "Liedtext verbinden", "", "", "", "", "");
    else if (choice == _leftAligned && _event->_pLyrics)
        caption = _7_("left aligned", "linksb\xFCndig", "", "", "", "", "");
    if (!caption)
        return false;
    // The whole voice: the links of the neighbours' syllables and the voice's
    // line count change with the event's lyrics.
    CommandHolder step;
    step.BeginVoiceWrap(voice, caption);
    if (choice == _delete) {
        _event->DeleteLyrics();
        voice->CountLyricLines();
    } else if (choice == _numbers) {
        _event->GenerateVerseNumbers();
    } else if (choice == _noNumbers) {
        _event->DeleteVerseNumbers();
    } else if (choice == _join) {
        // An event that carries the join takes the next one's syllables.
        Event* target = _event->IsInvisible() && _event->_next ? _event->_next : _event;
        target->JoinLyrics();
    } else {
        _event->_pLyrics->_leftAligned = !_event->_pLyrics->_leftAligned;
        _event->CalcLyricsExtent();
    }
    LinkVoiceLyrics(*voice);
    voice->SetUpdateFlags(12);
    result.handled = true;
    result.redraw = true;
    result.updateLevel = 2;
    return true;
}

// -- registration

void RegisterLyricsTools(ToolFactory& factory)
{
    factory.Register(EventToolRequest::kLyrics, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        const auto* lyric = std::get_if<SymbolToolRequest>(&r.additionTool);
        if (!lyric || !r.event || !c.click)
            return nullptr;
        if (lyric->kind == SymbolToolRequest::kLyricsChanger)
            return new TLyricsChanger(c.doc, r.event, lyric->index);
        if (lyric->kind != SymbolToolRequest::kLyricMover)
            return nullptr;
        auto* mover = new TLyricMover(c.doc, r.event, lyric->index, c.click->_docPoint, (c.keys & MK_SHIFT) != 0);
        mover->_pageIndex = c.click->_page;
        mover->_capturePage = true;
        return mover;
    });
    factory.RegisterNamed("LyricsTool", [](ToolContext& c) -> Tool* { return new TLyricsTool(c.doc, false); });
    factory.RegisterNamed("PushLyricsTool", [](ToolContext& c) -> Tool* { return new TLyricsTool(c.doc, true); });
}
