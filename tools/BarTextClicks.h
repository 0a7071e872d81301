// BarTextClicks.h: a click on a staff text or a system text in the score: the
// text's menu or its removal by the quick-delete rule on a right click, its
// mover (or its action) on a left click; and the walk over the bars of the
// current page that finds what the staff bars and master bars hold there.
#pragma once

#include "core/stream/CPoint.h"

#include <functional>

class MasterBar;
class Piece;
class StaffBar;
class Tool;
struct ToolContext;

// One bar of a system on the current page, seen from a click: the master bar
// with the click relative to the system's first row at the bar's start, and
// (for `staffBar` not null) one row's staff bar with the click relative to
// that row's staff at the bar's start: the anchors their objects draw from.
class SystemLine;

struct BarClickSpot
{
    Piece* piece = nullptr;
    MasterBar* masterBar = nullptr;
    StaffBar* staffBar = nullptr;   // null: the spot of the master bar
    int bar = -1;
    CPoint at{0, 0};
    int staffHeight = 0;   // the row's staff from its top to its bottom line (0 for the master bar)
    const SystemLine* system = nullptr;   // whose placement may have moved the bar's texts
};

// Offers the click to every bar of the systems of the current page, the
// master bar's spot before the rows' staff bars; the first tool `ask` makes
// is the answer. Null without a document, a click or a shown page.
Tool* FindInPageBars(ToolContext& context, const std::function<Tool*(const BarClickSpot&)>& ask);

// The tool the staff or system text under the click asks for; null when no
// such text lies under it (or the click is in the move mode).
Tool* CreateBarTextToolForClick(ToolContext& context);
