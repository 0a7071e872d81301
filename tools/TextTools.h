// TextTools.h: the tools of texts in the score: the mover a left press on a
// text makes (drag it, or click to edit it in place), the palette's text tool
// that hands a click to the clicked text's tool, and the joiner that appends
// a second clicked text to the first.
#pragma once

#include "tools/BaseTool.h"
#include "tools/Tool.h"

#include <memory>

class CommandHolder;
class TextObject;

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
    TextObject* Text() const { return _text; }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM keyData) override;

private:
    TextObject* _text;
    CPoint _press, _start, _editorOrigin;
    bool _noEdit, _styleLocked;
    bool _verticalOnly = false;
    std::unique_ptr<CommandHolder> _command;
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
