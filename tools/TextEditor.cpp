// TextEditor.cpp: the key table, the character rules and the end of editing
// of the in-place text editor.
#include "tools/TextEditor.h"

#include "commands/pool/ArgumentPrompts.h"
#include "core/app/CommandBase.h"
#include "commands/undo/CommandHolder.h"
#include "dialogs/NoteValueDialogs.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/MusicSymbolDialog.h"
#include "document/Doc.h"
#include "platform/UiServices.h"
#include "text/TextObject.h"
#include "text/TextParagraph.h"
#include "text/TextParams.h"
#include "tools/ToolKeys.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <sstream>

namespace {

// The keys the editor reads beyond the shared table.
constexpr WPARAM kKeySpace = 0x20;
constexpr WPARAM kKeyNumpad5 = kVkNumpad0 + 5;
constexpr WPARAM kKeyNumpad9 = kVkNumpad0 + 9;
constexpr WPARAM kKeyF2 = kVkF1 + 1;
constexpr WPARAM kKeyF3 = kVkF1 + 2;
constexpr WPARAM kKeyF8 = kVkF1 + 7;
constexpr WPARAM kKeyF12 = kVkF1 + 11;
// The error number with which a failed record of the editing step ends the program.
constexpr int kEditRecordError = 4;

ToolResult Redrawn()
{
    ToolResult r;
    r.redraw = true;
    r.handled = true;
    return r;
}

// The editing ends. Where the text's step goes on in this event (a step over its note's data in
// the piece shown), the window lays out that piece by the bars the step tells once it is
// recorded; otherwise the whole document. `steps` is the history as the event found it.
ToolResult PopWithUpdate(const StepMark& steps, bool told)
{
    ToolResult r;
    r.SetPop();
    r.redraw = true;
    r.updateLevel = told ? 2 : 3;
    r.steps = steps;
    return r;
}

} // namespace

std::string TextSignature(const TextObject& text)
{
    std::ostringstream out;
    text.WriteMarkup(out, 0, text.Length());
    out << '\n' << text.GetStyle().slot << ' ' << text.GetStyle().scale << ' ' << static_cast<int>(text.Paragraph().align);
    return out.str();
}

TTextEditor::TTextEditor(TextObject* text, int originX, int originY, Doc* doc)
    : Tool(doc), _text(text), _originX(originX), _originY(originY)
{
    if (_text) {
        if (!_text->HasCursor())
            _text->CreateCursor();
        _text->SetCursorToEnd(false);
        _startMarkup = TextSignature(*_text);
    }
}

TTextEditor::~TTextEditor()
{
    if (_textForgotten)
        return;
    try {
        if (_text && _text->HasCursor())
            EndEdit();
        const bool empty = !_text || _text->Length() == 0;
        TextEditSession& session = TheTextEditSession();
        const bool ours = session.IsActive() && session.GetTool() == this;
        if (empty) {
            if (_isNew)
                DiscardCommand();
            else
                if (HasPendingCommand())
                    PendingCommand().SetCaption(_7_("Delete text", "Text l\xF6schen", "", "", "", "", ""));
            if (ours) {
                // The session's remover takes the empty text out of the document.
                session.CancelCommand();
                session.Stop(this);
            }
        } else {
            // A text made for this editing stays in the document however little was typed: its
            // step is kept.
            const bool unchanged = HasPendingCommand() && !_isNew && TextSignature(*_text) == _startMarkup;
            if (!unchanged)
                TellOwnerOfTheTypedText();
            if (ours)
                session.Stop(this);
            if (unchanged)
                DiscardCommand();
        }
    } catch (const std::exception& e) {
        Trace("TTextEditor: %s\n", e.what());
    }
}

CPoint TTextEditor::TextPoint(const ClickInfo& click) const
{
    const CPoint p = click._docPoint;
    return CPoint(p.x - _originX - _text->_x, p.y - _originY - _text->_y);
}

bool TTextEditor::PointOnText(const ClickInfo& click) const
{
    if (!_text)
        return false;
    const CPoint p = TextPoint(click);
    return _text->HitTest(p.x, p.y);
}

void TTextEditor::EndEdit()
{
    _text->RemoveCursor();
    _text->Format();
    _text->NotifyChanged();
}

void TTextEditor::TellOwnerOfTheTypedText()
{
    if (!_tellOwner || !_text || _text->Length() == 0)
        return;
    _tellOwner = false;
    _text->NotifyListenerCode2();
}

bool TTextEditor::EndsUnchanged() const
{
    return !_isNew && _text && _text->Length() > 0 && HasPendingCommand() && TextSignature(*_text) == _startMarkup;
}

void TTextEditor::FinishEditing()
{
    const bool empty = _text->Length() == 0;
    if (empty && _isNew && HasPendingCommand()) {
        DiscardCommand();
    } else if (empty && HasPendingCommand()) {
        // The step stays open: the editor's end takes the emptied text out of
        // the document inside it, as "Delete text".
    } else if (HasPendingCommand()) {
        try {
            if (!empty && !_isNew && TextSignature(*_text) == _startMarkup) {
                DiscardCommand();
            } else {
                TellOwnerOfTheTypedText();
                PendingCommand().Finish();
            }
        } catch (const std::exception& e) {
            Trace("TTextEditor: %s\n", e.what());
            DiscardCommand();
            if (App* app = ovGetApp())
                app->EmergencyExit(kEditRecordError);
        }
    }
    EndEdit();
}

void TTextEditor::SetTextStyle(const TextStyleRef& style)
{
    if (!_text)
        return;
    _text->SetStyle(style, false);
    if (_styleSlotTarget)
        *_styleSlotTarget = style.slot;
    LastTextStyle::_style = style;
    LastTextStyle::_set = true;
}

void TTextEditor::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    if (PointOnText(click)) {
        const CPoint p = TextPoint(click);
        _text->SetCursorAtPoint(p.x, p.y, false);
        result = Redrawn();
        return;
    }
    const bool unchanged = EndsUnchanged();
    const bool told = !unchanged && HasPendingCommand() && PendingCommand().GoesOnInThisEvent();
    const StepMark steps = result.steps;
    FinishEditing();
    result = PopWithUpdate(steps, told);
    // The text stands as it did: the layout too.
    if (unchanged)
        result.updateLevel = 0;
}

void TTextEditor::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result = Redrawn();
    if (!_text || !_text->HasCursor())
        result.SetPop();
}

void TTextEditor::OnLButtonDblclk(ToolResult& result, ClickInfo& click, unsigned)
{
    if (PointOnText(click)) {
        const CPoint p = TextPoint(click);
        _text->SetCursorAtPoint(p.x, p.y, false);
        _text->MoveToPreviousWord(false);
        _text->MoveToWordEnd(true);
    }
    result = Redrawn();
}

void TTextEditor::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result = Redrawn();
}

void TTextEditor::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!(keys & MK_LBUTTON) || !_text || !_text->HasCursor())
        return;
    result = Redrawn();
    if (PointOnText(click)) {
        const CPoint p = TextPoint(click);
        _text->SetCursorAtPoint(p.x, p.y, true);
    }
}

void TTextEditor::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    const StepMark steps = result.steps;
    result = Redrawn();
    if (!_text)
        return;
    const bool shift = TheUi().IsShiftDown();
    const bool ctrl = TheUi().IsCtrlDown();
    TextCursor* cursor = _text->GetCursor();
    const bool selecting = cursor && cursor->_selecting;
    switch (key) {
    case kVkLeft:
        if (ctrl)
            _text->MoveToPreviousWord(shift);
        else if (!shift && selecting)
            CollapseSelection(false);
        else
            _text->MoveLeft(shift);
        break;
    case kVkRight:
        if (ctrl)
            _text->MoveToNextWord(shift);
        else if (!shift && selecting)
            CollapseSelection(true);
        else
            _text->MoveRight(shift);
        break;
    case kVkUp:
        _text->MoveUp(shift);
        break;
    case kVkDown:
        _text->MoveDown(shift);
        break;
    case kVkHome:
        if (ctrl)
            _text->SetCursorToStart(shift);
        else if (cursor)
            _text->SetCursorToLineStart(cursor->_line, shift);
        break;
    case kVkEnd:
        if (ctrl)
            _text->SetCursorToEnd(shift);
        else if (cursor)
            _text->SetCursorToLineEnd(cursor->_line, shift);
        break;
    case kVkDelete:
        if (selecting)
            _text->DeleteSelection();
        else
            _text->DeleteForward();
        break;
    case kVkBack:
        if (selecting)
            _text->DeleteSelection();
        else
            _text->Backspace();
        break;
    case kVkReturn:
        _text->InsertHardReturn();
        break;
    case kVkEscape: {
        // The step is recorded as the window pops the editor; the text as it stood leaves none
        // and nothing to lay out.
        const bool unchanged = EndsUnchanged();
        if (!HasPendingCommand() || TextSignature(*_text) != _startMarkup)
            TellOwnerOfTheTypedText();
        result = PopWithUpdate(steps, !unchanged && HasPendingCommand() && PendingCommand().GoesOnInThisEvent());
        if (unchanged)
            result.updateLevel = 0;
        break;
    }
    case kKeyF2:
    case kKeyF3:
        result.handled = false;
        break;
    case kKeyF8:
        if (cursor && cursor->_position > 0 && cursor->_position < _text->Length() && _pDoc) {
            cursor->_selecting = false;
            _pDoc->SplitTextAtCursor();
            if (_text->HasCursor())
                _text->SetCursorToStart(false);
        }
        break;
    case kKeyF12:
        _text->Dump();
        break;
    case kKeySpace:
        break;
    case kVkOemMinus:
        if (ctrl)
            _text->ToggleSoftBreak();
        else
            result.redraw = false;
        break;
    default:
        if (key >= 'A' && key <= 'Z') {
            if (ctrl)
                LetterCommand(result, static_cast<int>(key), shift);
        } else if (key >= '0' && key <= '9') {
            if (ctrl)
                DigitCommand(static_cast<int>(key - '0'));
        } else if (key >= kKeyNumpad5 && key <= kKeyNumpad9) {
            if (ctrl) {
                // 5 ENUM, 6 FILL, 7 LEFT, 8 CENTER, 9 RIGHT.
                static const uint8_t kAlign[] = {kAlignEnum, kAlignFill, kAlignLeft, kAlignCenter, kAlignRight};
                _text->SetAlign(kAlign[key - kKeyNumpad5]);
            } else {
                result.redraw = false;
            }
        } else {
            // Every other key is swallowed without a repaint.
            result.redraw = false;
        }
        break;
    }
}

void TTextEditor::CollapseSelection(bool toEnd)
{
    TextCursor* cursor = _text->GetCursor();
    const int anchor = cursor->_anchorPosition;
    const int position = cursor->_position;
    cursor->EndSelection();
    // Walk from the cursor to the chosen end of the selection.
    const int target = toEnd ? std::max(anchor, position) : std::min(anchor, position);
    for (int i = position; i > target; --i)
        _text->MoveLeft(false);
    for (int i = position; i < target; ++i)
        _text->MoveRight(false);
}

void TTextEditor::LetterCommand(ToolResult&, int letter, bool shift)
{
    switch (letter) {
    case 'A':
        _text->SelectAll();
        break;
    case 'B':
    case 'F':
        shift ? _text->ToggleBoldAll() : _text->ToggleAttribute('b');
        break;
    case 'I':
    case 'K':
        shift ? _text->ToggleItalicAll() : _text->ToggleAttribute('i');
        break;
    case 'U':
        shift ? _text->ToggleUnderlineAll() : _text->ToggleAttribute('u');
        break;
    case 'C':
        _text->CopyToClipboard();
        break;
    case 'X':
        if (_text->GetCursor() && _text->GetCursor()->_selecting)
            _text->CutToClipboard();
        break;
    case 'V':
        _text->Paste();
        break;
    case 'S': {
        // The chosen symbol's character goes into the text at the cursor.
        int symbol = -1, size = 0;
        if (!ThePrompts().ChooseMusicSymbol(symbol, size) || symbol < 0)
            break;
        const int glyph = MusicSymbolGlyphOf(symbol);
        if (glyph > 0)
            _text->InsertSymbol(glyph);
        break;
    }
    case 'N': {
        DlgInsertNote chooser;
        if (chooser.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) == 1)
            _text->InsertNote(InsertNoteCode());
        break;
    }
    default:
        break;
    }
}

void TTextEditor::DigitCommand(int digit)
{
    if (digit == 1)
        _text->InsertSymbol(1);
    else if (digit == 2 || digit == 3 || digit == 4 || digit == 5 || digit == 8 || digit == 9)
        _text->InsertNote(digit);
}

void TTextEditor::OnChar(ToolResult& result, WPARAM ch, LPARAM)
{
    if (!_text)
        return;
    const bool ctrl = TheUi().IsCtrlDown();
    if (ch == ')' && !ctrl) {
        const TextCursor* cursor = _text->GetCursor();
        const bool selecting = cursor && cursor->_selecting;
        if (!selecting && _text->CharAtCursorOffset(-2) == '(' && _text->CharAtCursorOffset(-1) == 'c') {
            _text->Backspace();
            _text->Backspace();
            _text->InsertChar(static_cast<char>(0xA9));
        } else {
            _text->InsertChar(')');
        }
        result = Redrawn();
        return;
    }
    if (ch == '\t' && !ctrl) {
        const std::string& chars = _text->GetChars();
        const TextCursor* cursor = _text->GetCursor();
        const int p = cursor ? cursor->_position : -1;
        if (p >= 5 && chars.compare(static_cast<size_t>(p - 5), 5, "lorem") == 0) {
            TheTextClipboard().Set(GetLoremText(), "");
            for (int i = 0; i < 5; ++i)
                _text->Backspace();
            _text->Paste();
        } else {
            _text->InsertChar('\t');
        }
        result = Redrawn();
        return;
    }
    if (ch < 32 || ch > 255)
        return;
    _text->InsertChar(static_cast<char>(ch));
    result = Redrawn();
}

void TTextEditor::OnSysChar(ToolResult& result, WPARAM ch, LPARAM)
{
    if ((ch == 'x' || ch == 'X') && _text)
        _text->ApplyCharCode();
    result = Redrawn();
}
