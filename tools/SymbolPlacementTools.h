// SymbolPlacementTools.h: the palette tools that put music symbols into the
// score: the symbol tool (on a note or rest, on a staff bar, on the page),
// the tool of the note's own marks (arpeggios, a glissando, tremolo
// strokes), the painter that repeats a placed symbol on every note the held
// mouse passes, and the tool that lets a new fret number take keys while the
// button is held.
#pragma once

#include "tools/BaseTool.h"
#include "tools/PaletteTools.h"

#include <memory>
#include <set>

class EventAddition;
class IMoveable;
class ToolFactory;

// How the symbol tool places a symbol of the symbol table on a note: freely
// where the mouse drops it, at once from the note with the painter
// following, or at once with the attachment's own position calculation.
enum class SymbolPlacement : int { kFree = 0, kFromNote = 1, kCalculated = 2 };
SymbolPlacement SymbolPlacementOf(int symbolId);
// Symbols a note carries once only (the breath and caesura marks).
bool SymbolIsOncePerNote(int symbolId);

class TSymbolTool : public BaseTool, public PaletteTarget
{
public:
    // The palette's anchor kinds this tool places at.
    enum Anchor : int { kOnEvent = 0, kOnStaffBar = 2, kOnPage = 4, kDefaultAnchor = 5 };
    static constexpr int kFreeGlyph = 167;
    static constexpr int kFretNumber = 169;

    explicit TSymbolTool(Doc* doc) : BaseTool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult&, ClickInfo&, unsigned) override {}
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

    // The symbol id and its value (the character of a free glyph, the fret).
    void SetPaletteParams(int symbolId, int value) override
    {
        _symbolId = symbolId;
        _value = value;
    }
    void SetPaletteAnchor(int kind) override { _anchor = static_cast<unsigned char>(kind); }

    int SymbolId() const { return _symbolId; }
    int Value() const { return _value; }
    int Anchor() const { return _anchor; }

private:
    void PlaceOnEvent(ToolResult& result, ClickInfo& click, std::unique_ptr<class SymbolBase> symbol);
    void PlaceOnStaffBar(ToolResult& result, ClickInfo& click, std::unique_ptr<class SymbolBase> symbol);
    void PlaceOnPage(ToolResult& result, ClickInfo& click, std::unique_ptr<class SymbolBase> symbol);

    unsigned char _anchor = 0;
    int _symbolId = 0;
    int _value = 0;
};

// Arpeggios (0 plain, 1 arrow up, 2 arrow down), a glissando to the next
// note (3) and tremolo strokes (4 to 8) on the note clicked.
class TSpecSymbolTool : public BaseTool, public PaletteTarget
{
public:
    explicit TSpecSymbolTool(Doc* doc) : BaseTool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void SetPaletteParams(int operation, int) override { _operation = operation; }
    int Operation() const { return _operation; }

    // The tremolo value of operation 4..8 on a note of nominal value
    // `nominal` (5 the quarter .. 10 the 128th): one stroke more per step,
    // never beyond the 128th.
    static int TremoloValue(int operation, int nominal);

private:
    int _operation = 0;
};

// Adds the symbol to every further note the mouse passes with the button
// held; each note its own undo step. The release lays the notes out.
//
// A step is recorded once the score window has laid the painted note out
// (at the next note or when the painter goes), so that its redo gives the
// placed symbol back exactly.
class TSymbolPainter : public Tool
{
public:
    // `firstStep`: the placing press's step, recorded like the painted ones.
    // `firstTold`: the layout of the first note's step was told its bars.
    TSymbolPainter(Doc* doc, Event* first, int symbolId, std::unique_ptr<CommandHolder> firstStep = nullptr,
                   bool firstTold = false);
    ~TSymbolPainter() override;

    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // The step of the note painted last, held until the next note is painted or the tool goes.
    const CommandHolder* HeldStep() const override { return _open.get(); }

private:
    std::set<const Event*> _painted;
    int _symbolId;
    std::unique_ptr<CommandHolder> _open;
    // The layout after the open step's edit was told its bars.
    bool _openTold = false;
};

// Holds the step of a symbol placed by a press until the release, by when
// the score window has laid the symbol out.
class TPlacedSymbolStep : public Tool
{
public:
    // `toldAtPress`: the press's layout was told the bars of the step's edit.
    TPlacedSymbolStep(Doc* doc, std::unique_ptr<CommandHolder> step, bool toldAtPress = false);
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    bool _toldAtPress;
};

// Keys typed while the button that placed a fret number is held go to the
// number; the release records the placement with what was typed.
class TSymbolManipulator : public Tool
{
public:
    TSymbolManipulator(Doc* doc, IMoveable* object, std::unique_ptr<CommandHolder> command);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

private:
    IMoveable* _object;
};

// The tool of a placed object under the click (a page item, a volta, a
// voice's line, an attachment of an event), which a click of the placing
// tools hands on instead of adding a new object; null when none answers.
Tool* PlacedObjectToolForClick(struct ToolContext& context);

// The problem messages of the symbol tools.
const char* SymbolNotPossibleMessage();
const char* SymbolNotHereMessage();
const char* SymbolAlreadyThereMessage();

void RegisterSymbolPlacementTools(ToolFactory& factory);
