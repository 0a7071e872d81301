// SymbolTools.h: what a click on a music symbol asks the editing layer for, by the
// carrier that holds the symbol (event, staff bar, bar of all staves, vertical list).
#pragma once

#include "core/stream/CPoint.h"

class BarSymbol;
class EventSymbol;
class MBarSymbol;
class SymbolBase;
class VSymbol;

struct SymbolToolRequest
{
    // kMover drags the symbol; kAdditionRemover removes it from its event at once;
    // kShapeRemover removes the carrier; kBoxRemover takes the element out of the
    // vertical list. `inPopup`: the remover is offered through the symbol's pop-up.
    enum Kind { kNone = 0, kMover, kAdditionRemover, kShapeRemover, kBoxRemover };
    Kind kind = kNone;
    bool inPopup = false;
    const char* undoCaption = nullptr;   // the caption of the undo step, if the tool makes one
    CPoint position;                     // the symbol's position when clicked (the drag origin)
};

// p in the owner's frame; `erase` is the click's delete flag; Shift turns the
// "quickDelete" choice. A click outside the symbol's box (widened by the tolerance)
// asks for nothing.
SymbolToolRequest ChooseSymbolTool(const EventSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift);
SymbolToolRequest ChooseSymbolTool(const BarSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift);
SymbolToolRequest ChooseSymbolTool(const MBarSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift);
SymbolToolRequest ChooseSymbolTool(const VSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift);
