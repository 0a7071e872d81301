// TextEditor.h: the tool that edits a text of the score in place: typed
// characters and editing keys change the text at its cursor, the mouse places
// the cursor and selects. The whole editing is one undo step; a text left
// empty is removed from the document.
#pragma once

#include "text/TextEditSession.h"
#include "text/TextStyleRef.h"
#include "tools/Tool.h"

#include <string>

class TextObject;

// The text style last chosen for an edited text; new texts take it.
struct LastTextStyle
{
    static inline TextStyleRef _style{0, 0};
    static inline bool _set = false;
};

class TTextEditor : public Tool, public TextEditTool
{
public:
    // The text must have its cursor record; the editor puts the cursor at the end.
    TTextEditor(TextObject* text, int originX, int originY, Doc* doc);
    ~TTextEditor() override;

    // The text was made for this editing: left empty it leaves no undo step.
    void MarkNew() { _isNew = true; }
    bool IsNew() const { return _isNew; }
    // The text's owner keeps what the text says (a metronome mark its bar's tempo, a staff's
    // name the staff's name): at the end of the typing, however it ends, the owner is told the
    // typed text before the step is recorded, so that the step holds it.
    void TellOwnerAtEnd() { _tellOwner = true; }
    void SetStyleLocked(bool locked) { _styleLocked = locked; }
    bool IsStyleLocked() const { return _styleLocked; }
    void SetStyleSlotTarget(int* target) { _styleSlotTarget = target; }
    // The text tool window chose a style for the text.
    void SetTextStyle(const TextStyleRef& style);

    TextObject* EditedText() override { return _text; }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonDblclk(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM keyData) override;
    void OnChar(ToolResult& result, WPARAM ch, LPARAM keyData) override;
    void OnSysChar(ToolResult& result, WPARAM ch, LPARAM keyData) override;

protected:
    // The click in the text's own coordinates lies on one of its lines.
    bool PointOnText(const ClickInfo& click) const;
    CPoint TextPoint(const ClickInfo& click) const;
    // Ends the editing after a click outside the text: the step is recorded
    // when the document changed.
    void FinishEditing();
    // Whether the editing would end with a text that was there before it, as it stood then: its
    // step goes unrecorded and nothing is to be laid out again.
    bool EndsUnchanged() const;
    // The text leaves its editing state: no cursor, formatted, owner told.
    void EndEdit();
    void TellOwnerOfTheTypedText();
    // Left or right without Shift on a selection: the cursor goes to its start or end.
    void CollapseSelection(bool toEnd);
    void LetterCommand(ToolResult& result, int letter, bool shift);
    void DigitCommand(int digit);
    // A derived editor that owns its text and has stored it elsewhere: the
    // editor forgets the text, and its end leaves the step as it is.
    void ForgetText() { _text = nullptr; _textForgotten = true; }

    TextObject* _text;
    int _originX, _originY;
    bool _isNew = false;
    bool _tellOwner = false;
    bool _styleLocked = false;
    int* _styleSlotTarget = nullptr;
    std::string _startMarkup;     // the text as it was when the editing began
    bool _textForgotten = false;
};

// The text's content as markup with its style: what tells a change.
std::string TextSignature(const TextObject& text);
