// BarlineTools.h: the tools of a click on a barline: a left click opens the
// barline settings (or, with the quick popup on, a small menu of barline
// types), a right click the barline menu of bar-level commands, Shift plus a
// right click deletes the barline at once.
#pragma once

#include "tools/BaseTool.h"

#include <string>

class MasterStaff;
class Piece;
class PopupMenuBuilder;

// The tool of one click on barline `barline` (the barline before bar
// `barline`; the number of bars for the final one), on piece staff `staff`.
class TBarlineSetter : public Tool
{
public:
    TBarlineSetter(Doc* doc, Piece* piece, int barline, int staff);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    // The barline menu (exposed for the tests of its entries); `Act` carries
    // out entry `choice` of the menu last built.
    void BuildMenu(PopupMenuBuilder& menu);
    void Act(int choice, ToolResult& result);

    // The bar-error report of bar `bar` on the staff; empty when every voice
    // of the staff fills the bar.
    static std::string BarErrorReport(const Piece& piece, int staff, int bar);
    // A duration in ticks as note values: "one Eighth + one 16th".
    static std::string DurationWords(int ticks);

private:
    bool IsInner() const;
    void OpenDialog(ToolResult& result);
    void AddEndings(ToolResult& result);
    void SetGrouping(int choice);
    void InsertEmptyBars(ToolResult& result, bool append);
    void DeleteEmptyBars(ToolResult& result);
    void ToggleSwing(ToolResult& result);

    Piece* _piece;
    int _barline;
    int _staff;
    bool _pictureDone = false;

    int _set = -1, _endings = -1, _rehearsal = -1, _forced = -1, _suppressed = -1, _possible = -1;
    int _single = -1, _overall = -1, _brackets = -1, _mensural = -1, _centered = -1, _caesural = -1;
    int _detailed = -1, _jumps = -1, _insert = -1, _deleteEmpty = -1, _append = -1, _barNumbers = -1;
    int _barError = -1, _xml = -1, _swing = -1, _deleteBarline = -1;
};

// Shift plus a right press on a barline: the barline goes at once.
class TBarlineDeleter : public Tool
{
public:
    TBarlineDeleter(Doc* doc, Piece* piece, int barline, int staff);

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    Piece* _piece;
    int _barline;
    int _staff;
};

// The base tool of the barline-group window: a left press on a staff makes a
// group for it or drags an end of its group, a right press removes the group
// or parts two joined staves. Scope 0 changes the grouping every bar shares,
// 1 gives the clicked bar a changed copy.
class TBarlineTool : public BaseTool
{
public:
    explicit TBarlineTool(Doc* doc) : BaseTool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void SetScope(int scope) { _scope = scope; }
    int GetScope() const { return _scope; }
    // The barline style of new groups: 0 through, 1 short centred, 2 caesural, 3 mensural.
    void SetKind(int kind) { _kind = kind; }
    int GetKind() const { return _kind; }

private:
    int _scope = 0;
    int _kind = 0;
};

// What the empty-bar dialogs answer: how many bars, and whether into every
// staff or only the clicked one.
struct EmptyBarsAnswer
{
    int count = 1;
    bool allStaves = true;
};
// Asks for empty bars to append (`append`) or insert; `staff` is the staff
// offered for an insert into one staff, -1 for none. False after Cancel.
using EmptyBarsAsker = bool (*)(bool append, int staff, EmptyBarsAnswer& answer);
// Null restores the program's own asker.
void SetEmptyBarsAsker(EmptyBarsAsker asker);

// A result that lets the lines move after an edit of bar line `barline` of the active piece
// tells the bars beside it; in another piece, or at another level, it tells nothing (the whole
// piece is laid out).
void TellBarlineBars(ToolResult& result, const Doc* doc, const Piece& piece, int barline);

// The undo captions of the barline tools.
const char* RemoveBarlineCaption();
const char* ChangeBarlineGroupingCaption();
