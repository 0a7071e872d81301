// EventEditTools.h: whole events deleted or moved: the removers of an event,
// of both halves of a two-bar repeat, of an object attached to an event and of
// an arpeggio; the sideways shifter of an event (or its time column) and the
// vertical shifter of a rest or repeat sign with its keys.
#pragma once

#include "tools/BaseTool.h"
#include "tools/NoteEntryTools.h"

#include <memory>

class CmdEventShift;
class CommandHolder;
class EventAddition;
class MasterBar;
class SONote;

class TEventRemover : public Tool
{
public:
    TEventRemover(Doc* doc, Event* event) : Tool(doc), _event(event) {}
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    Event* _event;
};

// Both halves of a two-bar repeat; `first` is the first half.
class TEventPairRemover : public Tool
{
public:
    TEventPairRemover(Doc* doc, Event* first) : Tool(doc), _first(first) {}
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    Event* _first;
};

class TAdditionRemover : public Tool
{
public:
    TAdditionRemover(Doc* doc, Event* event, EventAddition* addition);
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    Event* _event;
    EventAddition* _addition;
};

class TArpeggioDeleter : public Tool
{
public:
    TArpeggioDeleter(Doc* doc, SONote* chord) : Tool(doc), _chord(chord) {}
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    SONote* _chord;
};

// Moves a chord's arpeggio sideways (grip 0) or one of its ends (1 the top,
// 2 the bottom); Space or Q steps its arrow. One undo step "Move arpeggio".
class TArpeggioShifter : public Tool
{
public:
    TArpeggioShifter(Doc* doc, SONote* chord, int grip, CPoint press);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

private:
    SONote* _chord;
    int _grip;
    CPoint _press;
    int _startX, _startTop, _startBottom;
};

// Drags an event sideways, or (after a right click) the time column of all
// staves; one undo step "Move note/rest".
class TEventShifter : public Tool
{
public:
    TEventShifter(Doc* doc, Event* event, int pressX);
    ~TEventShifter() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.keepCapture = true; }
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    // Kept for the run: 0 moves the event, 1 its time column; Q frees the move.
    static inline int _shiftMode = 0;
    static inline bool _freeMove = false;
    static constexpr int kEventCursor = 157;
    static constexpr int kColumnCursor = 158;

private:
    bool ColumnMode() const { return _shiftMode == 1 && !_grace && _column >= 0; }
    int& ColumnShift() const;
    int Cursor() const { return ColumnMode() ? kColumnCursor : kEventCursor; }
    void Rebase(int pressX);
    // The result is told the bars the drag's step reaches (CmdEventShift::BarsOfTheEditSoFar),
    // where the step can tell them and no other step was pushed since the press; untold, the
    // window lays out the whole piece.
    void TellStepBars(ToolResult& result) const;

    Event* _event;
    MasterBar* _bar;
    int _column = -1;
    bool _columnIsNew = false;
    int _xRef = 0;
    bool _grace;
    std::unique_ptr<CmdEventShift> _command;
};

// Moves a rest or repeat sign up and down; keys edit it. Moves and key
// edits are one undo step "Shift rest".
class TRestShifter : public Tool
{
public:
    TRestShifter(Doc* doc, Event* event, const StaffGrip& grip, int line);
    ~TRestShifter() override;

    void OnLButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.SetPush(this); }
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

private:
    bool ChangeValue(int mode);   // 0 longer, 1 shorter, 2 dot

    Event* _event;
    StaffGrip _grip;
    int _startLine;
    int _startUser;
    bool _changed = false;
};
