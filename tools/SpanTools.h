// SpanTools.h: the tools of spans, the objects a voice draws from one event
// to another (slurs, wedges, dash lines, pedal lines, barree lines): the
// palette tool that starts one at a click, the extender that drags its other
// end while the button is held, and the remover of a right click.
#pragma once

#include "tools/BaseTool.h"
#include "tools/PaletteTools.h"

class SpannedObject;
class ToolFactory;
struct ToolContext;

// The tool an object already on the page offers for the click: the page's
// frames and texts, the voltas and the voices' lines, beams, ties and tuplets.
// Unlike the note tool's search it never offers an event's own tool nor an
// insert: the palette tools put their own objects at events. Null when no
// object is under the click.
Tool* CreateObjectToolForClick(ToolContext& context);

// The palette tool of spans: a left press on an event starts a span of the
// chosen kind there and drags its other end. The palette's buttons hand it
// the kind and the second number.
class TSpanTool : public BaseTool, public PaletteTarget
{
public:
    // The kinds the palettes choose.
    enum Kind : int { kSlur = 0, kCrescendo = 1, kDecrescendo = 2, kDashLine = 3, kPedalLine = 5, kBarreeLine = 6 };

    explicit TSpanTool(Doc* doc) : BaseTool(doc) {}

    // The span kind and its second parameter (the barree line's fret).
    void SetKind(int kind, int parameter = 0)
    {
        _kind = kind;
        _parameter = parameter;
    }
    int GetKind() const { return _kind; }
    void SetPaletteParams(int param1, int param2) override { SetKind(param1, param2); }
    int GetParameter() const { return _parameter; }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult&, ClickInfo&, unsigned) override {}
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    // The new span of the tool's kind from `from` to `to`, added to the voice; null for an unknown kind.
    SpannedObject* CreateSpan(Event* from, Event* to);

    int _kind = kSlur;
    int _parameter = 0;
};

// Moves the other end of a new span with the mouse: left of the anchor event
// the start follows, right of it the end. A slur stays in its system.
class TSpanExtender : public Tool
{
public:
    TSpanExtender(Doc* doc, SpannedObject* span, bool sameSystem);

    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    SpannedObject* Span() const { return _span; }
    // The span's ends change nothing but the bars they leave and reach: each step of the drag
    // tells those bars to the layout.
    void TellBarsOfEnds(bool tell) { _tellsBars = tell; }

private:
    SpannedObject* _span;   // not owned
    Event* _anchor;
    Event* _last;
    bool _sameSystem;
    bool _tellsBars = false;
};

// Deletes a span with all its system parts: on a right press as a tool, or
// as the delete entry of a line popup.
class TSpanRemover : public Tool, public IExecutor
{
public:
    TSpanRemover(Doc* doc, SpannedObject* span);

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // Deletes the span; a second call does nothing.
    void Execute() override;

private:
    SpannedObject* _span;   // not owned; null once deleted
};

// The undo captions of the span tools.
const char* AddSpanCaption();
const char* DeleteSpanCaption();

void RegisterSpanTools(ToolFactory& factory);
