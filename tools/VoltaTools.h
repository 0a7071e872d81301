// VoltaTools.h: the tools of voltas (first- and second-ending brackets): the
// palette tool that puts one over the clicked bar and drags its end, the
// extender of a volta's end, the removers and the volta's popup menu.
#pragma once

#include "tools/BaseTool.h"
#include "tools/PropertyPopups.h"

#include <string>

class MasterBar;
class MasterStaff;
class Piece;
class ToolFactory;
class Volta;
struct ToolContext;

// The tool a volta under the click offers: its popup or remover for a right
// press, the extender of a hook or the mover of its line for a left press.
// Null when no volta is under the click.
Tool* CreateVoltaToolForClick(ToolContext& context);

// The palette tool of voltas: a click into a bar without a volta puts one
// there ("1.", or the number after the volta of the bar before) and drags its end.
class TVoltaTool : public BaseTool
{
public:
    explicit TVoltaTool(Doc* doc) : BaseTool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult&, WPARAM, LPARAM) override {}
};

// Moves the far end of the volta that holds the start bar to the bar under
// the mouse; keys set its text and its open end. The volta is drawn
// highlighted while the extender lives.
class TVoltaExtender : public Tool
{
public:
    TVoltaExtender(Doc* doc, Piece* piece, int startBar, int spare = 0);
    ~TVoltaExtender() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    int StartBar() const { return _startBar; }

private:
    Volta* CurrentVolta() const;
    void SetHighlight(bool on) const;

    Piece* _piece;
    int _startBar;
    int _lastBar = -1;
    int _spare;
    // The volta as the press found it, when this drag began its own step (a
    // hook of a volta there): a release that left it so records nothing.
    bool _ownStep = false;
    int _fromBar = -1, _toBar = -1;
    std::string _text;
    bool _openEnd = false;
};

// Deletes the volta of a bar on a right press (the piece's first staff).
class TVoltaRemover : public Tool
{
public:
    TVoltaRemover(Doc* doc, Piece* piece, MasterBar* bar) : Tool(doc), _piece(piece), _bar(bar) { _directHit = 1; }

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    Piece* _piece;
    MasterBar* _bar;
};

// Hides the voltas of one staff (not the first) on a right press.
class TStaffVoltaRemover : public Tool
{
public:
    TStaffVoltaRemover(Doc* doc, MasterStaff* staff) : Tool(doc), _staff(staff) { _directHit = 1; }

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    MasterStaff* _staff;
};

// The volta's menu: delete, above or below the staff, hook, text.
class TVoltaPopup : public TPopup
{
public:
    TVoltaPopup(Doc* doc, MasterStaff* staff, MasterBar* bar);

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // The text prompt of "Edit": answers false when cancelled; a test installs its own.
    using TextPrompt = bool (*)(HWND window, const char* title, std::string& text);
    static void SetTextPrompt(TextPrompt prompt);

private:
    Volta* CurrentVolta() const;
    void SetHighlight(bool on) const;
    bool IsFirstStaff() const;

    MasterStaff* _staff;
    MasterBar* _bar;
    bool _voltaGone = false;
    int _delete = -1, _above = -1, _below = -1, _hook = -1, _noHook = -1, _edit = -1;
    int _texts[6] = {-1, -1, -1, -1, -1, -1};
};

// The volta text after the volta of the bar before: its number plus one, "1." without one.
std::string NextVoltaText(const Piece& piece, int bar);

// The result of an edit that shows a staff's voltas or hides them (its step over the piece's
// voltas): the staff's room changes over every volta of the piece, so the bars from the first
// volta to the last are laid out again, the lines free to move; without a volta, or in a piece
// not active, the pages are laid out whole.
void StaffVoltasShownOrHidden(ToolResult& result, const Doc* doc, const Piece& piece);

void RegisterVoltaTools(ToolFactory& factory);
