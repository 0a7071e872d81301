// ShapePopups.h: the context menus of rectangles (frames, ovals, buttons,
// pictures, snapshot areas) and of guitar bends: delete, the shape's own
// property dialog, the pictures' proportions, the bend's kind and amount, the
// clickable action; for a rectangle placed on a page also its page, its place
// in the document's list, its anchor and the page-size entries. Each change
// is one step: the pending step the creator gave, renamed by the change.
#pragma once

#include "tools/PropertyPopups.h"

#include <functional>

class EventShape;
class GuitarBend;
class RectBase;
class VListElement;
struct ShapeTool;

class TRectPopup : public TPopup
{
public:
    // `element`: the page element holding the rectangle, null for a rectangle
    // held by an event or a staff bar.
    TRectPopup(Doc* doc, RectBase* rect, VListElement* element, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // The rectangle's own property dialog, modal on `owner`; true when confirmed.
    static bool EditRectangle(RectBase& rect, HWND owner);

private:
    bool OnPage() const;
    // Runs `edit` of the rectangle's page element, which changes nothing but the page elements, as a
    // step over them alone that lays out the pages, no bar (TVTextPopup::PageElementsStep).
    bool PagesAlone(const char* caption, const std::function<bool()>& edit, ToolResult& result);
    void FitToPage(int margin, ToolResult& result);
    void EditAction();
    // "Move all page text objects from here...": every object placed on this
    // page or a later one moves by the number of pages asked for.
    void MovePages(ToolResult& result);
    void MoveInList(int steps, ToolResult& result);

    RectBase* _rect;
    VListElement* _element;
    PageStepEntries _pageSteps;
    int _delete = -1, _movePages = -1, _first = -1, _up = -1, _down = -1, _last = -1;
    int _chain = -1, _page = -1, _proportions = -1, _properties = -1, _pageSize = -1, _pageSizeMargin = -1;
    int _action = -1, _dump = -1, _preSpace = -1;
};

class TGuitarBendPopup : public TPopup
{
public:
    TGuitarBendPopup(Doc* doc, GuitarBend* bend, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // The bend entries in menu order: kind and amount.
    struct BendEntry
    {
        const char* text;
        int type;
        int amount;
    };
    static const BendEntry kBendEntries[28];

private:
    GuitarBend* _bend;
    int _delete = -1, _firstBend = -1, _dump = -1;
};

// The popup of a rectangle or a bend held by an event (its shape's popup
// answer), with the shape's remover and the event's step; null for others.
Tool* CreateEventShapeRectPopup(const ShapeTool& answer, Doc* doc, Event* event, EventShape* holder);
// The tool of a left click on a shape that carries an action; null for any
// other answer.
Tool* CreateShapeActionTool(const ShapeTool& answer);
