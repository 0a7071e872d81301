// BarTextClicks.h: a right click on a staff text or a system text in the
// score: the text's menu, or its removal by the quick-delete rule.
#pragma once

class Tool;
struct ToolContext;

// The tool the staff or system text under a right click asks for; null when
// the click is no right click or no such text lies under it.
Tool* CreateBarTextToolForClick(ToolContext& context);
