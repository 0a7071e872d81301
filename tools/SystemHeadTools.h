// SystemHeadTools.h: the popups of a system's head (the staff names, and the
// clef, key and meter area at its left end), the rehearsal-mark tool that
// puts a mark on the bar clicked, and the popup and mover of a rehearsal mark.
#pragma once

#include "tools/BaseTool.h"

class MasterBar;
class Piece;
class PopupMenuBuilder;
class TextObject;
class ToolFactory;
struct ToolContext;

// The menu of a staff name: the name display, the name style, the staff's
// properties and the name centred between this staff and the next.
class TSysNamePopup : public Tool
{
public:
    TSysNamePopup(Doc* doc, Piece* piece, int staff);

    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result = ToolResult::MakePush(this); }
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    bool Act(int choice, ToolResult& result);

private:
    Piece* _piece;
    int _staff;
    int _display = -1, _style = -1, _properties = -1, _centred = -1;
};

// The menu of a system's head: brackets and braces, the staff dialogs, a
// rehearsal mark on the bar and its barline.
class TSysHeadPopup : public Tool
{
public:
    // `part`: 0 the upper half of the staff, 1 the lower half, 2 above it, 3 below it.
    TSysHeadPopup(Doc* doc, Piece* piece, int staff, int bar, int part);

    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result = ToolResult::MakePush(this); }
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    bool Act(int choice, ToolResult& result);
    // Groups the staff (kind 0 a bracket, 1 a brace) with its free neighbour
    // on the side the click points to, else alone.
    bool AddGroup(int kind);

private:
    Piece* _piece;
    int _staff, _bar, _part;
    int _bracket = -1, _brace = -1, _names = -1, _heads = -1, _properties = -1, _rehearsal = -1, _barline = -1;
};

// A base tool: a click on a bar puts a rehearsal mark on it.
class TRehearsalMarkTool : public BaseTool
{
public:
    explicit TRehearsalMarkTool(Doc* doc) : BaseTool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override
    {
        ForwardRButtonDown(result, click, keys);
    }
};

// The menu of a rehearsal mark: delete it, or the numbering dialog.
class TRehearsalMarkPopup : public Tool
{
public:
    TRehearsalMarkPopup(Doc* doc, Piece* piece, MasterBar* bar);

    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result = ToolResult::MakePush(this); }
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    bool Act(int choice, ToolResult& result);

private:
    Piece* _piece;
    MasterBar* _bar;
    int _delete = -1, _properties = -1, _dump = -1;
};

// Drags a rehearsal mark; a click without a drag opens the numbering dialog,
// and after a drag the new place may become that of every mark of the piece.
class TRehearsalMarkMover : public Tool
{
public:
    TRehearsalMarkMover(Doc* doc, Piece* piece, MasterBar* bar, CPoint press);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }

private:
    CPoint MarkPosition() const;

    Piece* _piece;
    MasterBar* _bar;
    CPoint _press;
    CPoint _start;
    bool _moved = false;
};

// The rehearsal mark's tool for a press on its text, when `text` is one:
// the popup for a right press, the mover for a left one; null otherwise.
Tool* CreateRehearsalMarkTool(Doc* doc, TextObject* text, ClickInfo& click);

// The tool of the rehearsal mark under the click, searched over the bars of
// the current page's systems; null when none answers (and in move mode).
Tool* CreateRehearsalMarkToolForClick(ToolContext& context);

// Runs the numbering dialog of a piece's rehearsal marks; tests put their own in place.
using RehearsalDialogRunner = void (*)(HWND window, Piece* piece);
void SetRehearsalDialogRunner(RehearsalDialogRunner runner);

void RegisterSystemHeadTools(ToolFactory& factory);
