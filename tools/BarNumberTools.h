// BarNumberTools.h: the tools of bar numbers: the popup of a right click on
// a bar number and the mover of a left drag, which asks whether the new
// place belongs to the one number or to all bar numbers of the piece.
#pragma once

#include "tools/Tool.h"

class MasterBar;
class Piece;
class PopupMenuBuilder;
class ToolFactory;

// The bar number's menu: its dialog, the reset of a number set by hand, and
// (extended functions) numbers on the top staff only.
class TBarnumPopup : public Tool
{
public:
    TBarnumPopup(Doc* doc, Piece* piece, MasterBar* bar);
    ~TBarnumPopup() override;

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    bool Act(int choice, ToolResult& result);

private:
    Piece* _piece;
    MasterBar* _bar;
    int _properties = -1, _reset = -1, _topOnly = -1, _dump = -1;
};

// Drags a bar number; a short click opens the bar-number dialog instead.
class TBarnumMover : public Tool
{
public:
    TBarnumMover(Doc* doc, Piece* piece, MasterBar* bar, CPoint press, bool systemStart);
    ~TBarnumMover() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }

    // A release this near the press (squared page units) and this soon is a click.
    static constexpr int kClickDistanceSquared = 11;
    static constexpr uint32_t kClickMs = 500;

private:
    Piece* _piece;
    MasterBar* _bar;
    CPoint _press;
    CPoint _startOffset;
    bool _systemStart;
};

// Runs the bar-number dialog of a bar; a test puts its own runner in place.
using BarnumDialogRunner = void (*)(HWND window, Piece* piece, MasterBar* bar);
void SetBarnumDialogRunner(BarnumDialogRunner runner);

void RegisterBarNumberTools(ToolFactory& factory);
