// LinePopups.h: the context menus of lines: a free line (held by an event,
// a staff bar or a page), a glissando, a barree line, and the dash and pedal
// lines of a voice. Each owns the remover of its delete entry; the changes are recorded
// in the step its creator gave it, under the caption of the change.
#pragma once

#include "tools/PropertyPopups.h"

class BarreeLine;
class DashLine;
class EventShape;
class GlissandoLine;
class LineBase;
class PedalLine;
class ToolFactory;
class VListElement;
struct ShapeTool;
struct SymbolToolRequest;

class TLinePopup : public TPopup
{
public:
    // `element`: the page element holding the line, null for a line held by
    // an event or a staff bar.
    TLinePopup(Doc* doc, LineBase* line, std::unique_ptr<IExecutor> deleteExecutor, VListElement* element = nullptr);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    LineBase* _line;
    VListElement* _element;
    PageStepEntries _pageSteps;
    int _delete = -1, _properties = -1, _dump = -1;
};

class TGlissandoPopup : public TPopup
{
public:
    TGlissandoPopup(Doc* doc, GlissandoLine* line, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    GlissandoLine* _line;
    int _delete = -1, _wave = -1, _straight = -1, _properties = -1;
};

class TBarreeLinePopup : public TPopup
{
public:
    static constexpr int kHighestFret = 23;

    TBarreeLinePopup(Doc* doc, BarreeLine* line, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    BarreeLine* _line;
    int _delete = -1, _firstNumber = -1, _capo = -1, _properties = -1;
};

class TDashLinePopup : public TPopup
{
public:
    TDashLinePopup(Doc* doc, DashLine* line, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    DashLine* _line;
    int _delete = -1, _properties = -1, _dump = -1;
};

class TPedalLinePopup : public TPopup
{
public:
    // `x`: where a new inner point goes (the click, in the line's frame).
    TPedalLinePopup(Doc* doc, PedalLine* line, int x, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    PedalLine* _line;
    int _x;
    int _delete = -1, _firstStart = -1, _firstEnd = -1, _inner = -1, _properties = -1;
};

// The popup of a dash or pedal line for the voice's remover answer (with a
// span remover as its delete entry and the voice's step); null for others.
Tool* CreateSpanPopup(const SymbolToolRequest& answer, Doc* doc, ClickInfo* click);
// The popup of a line held by an event (its shape's popup answer), with the
// shape's remover and the event's step; null for shapes without one here.
Tool* CreateEventShapePopup(const ShapeTool& answer, Doc* doc, Event* event, EventShape* holder);
