// ShapeClicks.h: clicks on the graphic shapes that staff bars hold and on
// those placed on the pages (the document's vertical list). A left click
// without Shift on a shape with an action runs the action on the release; a
// left press elsewhere on the shape drags it (one step); a right click opens
// the shape's menu with its remover as the delete entry, or removes the shape
// at once by the quick-delete rule.
#pragma once

class Tool;
struct ToolContext;

// The tool the shape held by a staff bar under the click asks for; null when
// none is hit (or the click is in the move mode).
Tool* CreateBarShapeToolForClick(ToolContext& context);

// The tool the shape placed on the current page under the click asks for, the
// shape drawn last asked first; null when none is hit.
Tool* CreatePageShapeToolForClick(ToolContext& context);
