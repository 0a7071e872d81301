// TextTools.h: the tools of texts in the score: the mover a left press on a
// text makes (drag it, or click to edit it in place), the palette's text tool
// that hands a click to the clicked text's tool, and the joiner that appends
// a second clicked text to the first.
#pragma once

#include "tools/BaseTool.h"
#include "tools/HoverMarks.h"
#include "tools/Tool.h"

#include <memory>

class CommandHolder;
class MasterBar;
class MasterStaff;
class Piece;
class StaffBar;
class TextObject;

// Every staff and system text of `piece` with the style slot of `text`, other
// than `text`, takes the vertical position `y`; with `noteTexts`, when `text`
// is a note's text, so do the texts of that style on the notes of its staff.
void AlignTextsOfStyle(Piece& piece, const TextObject& text, int y, bool noteTexts);

class TTextMover : public Tool
{
public:
    // `press`: the page point where the button went down; `start`: the text's
    // position then; `editorOrigin`: the origin an editor made by a click gets.
    // The mover holds `command` (may be null) as the step of its drag.
    TTextMover(Doc* doc, TextObject* text, CPoint press, CPoint start, CPoint editorOrigin,
               std::unique_ptr<CommandHolder> command, bool noEdit = false, bool styleLocked = false);
    ~TTextMover() override;

    void SetVerticalOnly(bool on) { _verticalOnly = on; }
    // The text is a staff's name beside its systems, whose step is over its staff's record: the
    // drag only moves where the name is drawn and lays out nothing; a click opens it for typing,
    // whose width sets the systems' indents, in a step over the piece.
    // The text is the full name (or the abbreviation) of a staff of the piece.
    void MarkStaffName(Piece* piece, MasterStaff* staff, bool fullName)
    {
        _namesPiece = piece;
        _nameStaff = staff;
        _fullName = fullName;
    }
    // The step is over the text's bar's system texts and the piece's tempo (a metronome mark):
    // typed into, the mark gives its bar the tempo it names at the end of the typing.
    void MarkTempoStep() { _tempoStep = true; }
    TextObject* Text() const { return _text; }
    // Forgets the held step: a mover that is let go without moving records nothing.
    void DiscardStep();

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // A right click while dragging a staff or system text lets it move to the
    // bar under the mouse; a second one keeps it in its bar again.
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // Space (with the coupled text drag switched on) makes every text of the
    // dragged text's style follow it vertically, or stops that.
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM keyData) override;

    bool Reanchoring() const { return _reanchor; }
    // The staff bar outlined under the mouse while the text may change its bar.
    const HoverPair& BarUnderMouse() const { return _barUnderMouse; }
    bool AppliesToAll() const { return _applyToAll; }
    const CommandHolder* HeldStep() const override { return _command.get(); }

private:
    // Attaches a staff text to the bar of its staff under the mouse, a system
    // text to the bar of its system under it; the drag's start moves by the
    // change of origin, so that the text stays under the mouse.
    void ReanchorUnder(const ClickInfo& click);
    // Before a staff text first leaves its bar: a held step over that staff bar alone begins
    // again over the piece, the drag so far kept. False where the text is not in its bar (the drag
    // then stays in its bar).
    bool StepOverThePiece(StaffBar& own);
    // The same for a system text before it first leaves its master bar.
    void StepOverThePiece(MasterBar& own);
    // After the move to another bar the text takes the text size of the
    // staff it now hangs on, when it differs.
    void FollowNewStaffSize();

    TextObject* _text;
    CPoint _press, _start, _editorOrigin;
    bool _noEdit, _styleLocked;
    bool _verticalOnly = false;
    bool _tempoStep = false;
    Piece* _namesPiece = nullptr;   // the piece of the staff whose name is dragged; null for other texts
    MasterStaff* _nameStaff = nullptr;
    bool _fullName = true;
    bool _reanchor = false;
    bool _reanchored = false;
    bool _applyToAll = false;
    Piece* _piece = nullptr;   // the text's piece; null: the texts of a style do not follow
    std::unique_ptr<CommandHolder> _command;
    HoverPair _barUnderMouse;
};

// The palette's base tool for texts.
class TTextTool : public BaseTool
{
public:
    using BaseTool::BaseTool;
    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // On top again after an editor went: the editing session ends.
    void Resume() override;
};

// The palette's base tool that joins two texts: the second text clicked is
// appended to the first after a line break.
class TTextJoiner : public BaseTool
{
public:
    using BaseTool::BaseTool;
    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void Deactivate() override;
    // Joins `second` to `first` as the joiner's second click does.
    static void Join(TextObject& first, const TextObject& second);

private:
    TextObject* _first = nullptr;
    int _state = 0;
};
