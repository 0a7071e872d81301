// AccidentalTools.h: the accidental of one head: added by a click left of a
// head without one, changed on the release or by keys while the button is
// held, deleted by the right button, dragged sideways in move mode.
#pragma once

#include "tools/BaseTool.h"

class SONote;

class TAccidentalTool : public Tool, public TNotePlayer
{
public:
    TAccidentalTool(Doc* doc, SONote* event, int head) : Tool(doc), _event(event), _head(head) {}
    void GetSound(NotePreview& out) const override;

    // The accidental that follows `code` for the head: with
    // "smartAccidentals" the next of the alterations that make sense at the
    // head's place (key and earlier accidentals of the bar), else the plain
    // cycle sharp, flat, natural, double sharp, double flat.
    static int NextAccidental(const SONote& chord, int head);

protected:
    bool PieceFixed() const;
    SONote* _event;
    int _head;
};

class TAccidentalAdder : public TAccidentalTool
{
public:
    using TAccidentalTool::TAccidentalTool;
    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
};

class TAccidentalChanger : public TAccidentalTool
{
public:
    using TAccidentalTool::TAccidentalTool;
    void OnLButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.SetPush(this); }
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

private:
    bool _keyUsed = false;
};

class TAccidentalDeleter : public TAccidentalTool
{
public:
    using TAccidentalTool::TAccidentalTool;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }
};

// The whole drag is one undo step "Move accidental".
class TAccidentalShifter : public Tool
{
public:
    TAccidentalShifter(Doc* doc, SONote* event, int head, int pressX);

    void OnLButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.SetPush(this); }
    void OnLButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

private:
    SONote* _event;
    int _head;
    int _xOffset;
};
