// SelectionTools.h: the tools of the held Ctrl and Shift keys: the selector
// (events or bars), the event range that follows the mouse while the button
// is held, and the move mode of the held Shift key.
#pragma once

#include "tools/BaseTool.h"

class Piece;
class Voice;

class TCombiSelector : public Tool
{
public:
    TCombiSelector(Doc* doc, int mode);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonDblclk(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult&, ClickInfo&, unsigned) override {}
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void OnKeyUp(ToolResult& result, WPARAM key, LPARAM data) override;
    bool HeldByKey(WPARAM key) const override;

    int Mode() const { return _mode; }
    // Hint texts of the two modes.
    static const char* HintText(int mode);

private:
    void ToggleMode();
    // A key other than Ctrl came while the selector was held: the tool below counts no tap.
    void ForgetCtrlTapBelow();
    bool HitEventAnyVoice(ClickInfo& click);
    bool HitStaff(ClickInfo& click, int& bar, int& staff);

    int _mode;
};

// Extends the last event range of the piece to the event under the mouse
// while the button is held; one undo step "Select events".
class TSelectionExtender : public Tool
{
public:
    TSelectionExtender(Doc* doc, Piece* piece, Event* anchor);

    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM, LPARAM) override { result.handled = true; }

private:
    Piece* _piece;
    Voice* _voice;
    Event* _last;
};

// While Shift is held: clicks ask for the moving tools of what lies under
// them, and the pages show their layout handles.
class TShifter : public Tool
{
public:
    explicit TShifter(Doc* doc);
    ~TShifter() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyUp(ToolResult& result, WPARAM key, LPARAM data) override;
    bool HeldByKey(WPARAM key) const override;

private:
    void Leave(ToolResult& result);
    bool ShiftHeld(unsigned keys) const;
};
