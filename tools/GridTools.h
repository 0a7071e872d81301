// GridTools.h: fretboard grids entered and changed with the mouse and keys,
// built as the chord tools are: the grid tool opens the grid editor at a
// note, the editor shows the grid of the chord name as it is typed and steps
// through its grips, the mover drags a grid, plays it and switches its grip.
#pragma once

#include "tools/BaseTool.h"
#include "tools/TextEditor.h"

#include <memory>
#include <string>

class CommandHolder;
class Event;
class EventGrid;
class TextObject;
class TGridEditor;

// The palette's grid tool (and, pushed by "PushGridTool", the one-shot tool).
class TGridTool : public BaseTool
{
public:
    TGridTool(Doc* doc, bool oneShot);
    ~TGridTool() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

private:
    bool _oneShot;
    TGridEditor* _waiting = nullptr;
};

// The in-place editor of one grid's chord name ("Am", "Am:2").
class TGridEditor : public TTextEditor
{
public:
    // `command` may be null: the editor then opens its own step "Griffbild ändern".
    TGridEditor(Doc* doc, std::unique_ptr<TextObject> text, EventGrid* grid, std::unique_ptr<CommandHolder> command);
    ~TGridEditor() override;

    // The editor of the grid of `event` (a new grid without a grip is
    // attached when it has none; `command`, when given, is opened before that).
    static TGridEditor* Open(Doc* doc, Event* event, std::unique_ptr<CommandHolder> command);

    bool IsValid() const;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void OnChar(ToolResult& result, WPARAM ch, LPARAM data) override;

private:
    // The grid shows the grip of the text at once (none and red while not valid).
    void ShowLiveGrid();
    void StepVariant(int step);
    bool MoveTo(ToolResult& result, Event* target);

    std::unique_ptr<TextObject> _ownedText;
    EventGrid* _grid;
    Event* _event;
    std::string _openingText;
};

class TGridMover : public Tool
{
public:
    TGridMover(Doc* doc, EventGrid* grid, CPoint press);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    // The move mode of every grid mover (its own, apart from the chords'):
    // 0 this grid, 1 the grids of its line, 2 the staff's grid height.
    static inline int _mode = 0;

private:
    int ModeCursor() const;

    EventGrid* _grid;
    Event* _event;
    CPoint _press;
    CPoint _start;
    bool _keyUsed = false;
    bool _changed = false;
};
