// SymbolTools.cpp: the tools a click on a music symbol asks for.
#include "notation/SymbolTools.h"

#include "core/text/Language.h"
#include "notation/BarSymbol.h"
#include "notation/EventSymbol.h"
#include "notation/MBarSymbol.h"
#include "notation/VSymbol.h"

namespace {

enum class Carrier { kEvent, kBar, kAllStaves, kVList };

SymbolToolRequest Choose(const SymbolBase& symbol, IMoveable* holder, Carrier carrier, CPoint p, int tolerance,
                         bool erase, bool shift)
{
    SymbolToolRequest request;
    if (!symbol.HitsBox(p, tolerance))
        return request;
    request.position = symbol.GetPos();
    request.holder = holder;
    if (!erase) {
        request.kind = SymbolToolRequest::kMover;
        request.command = carrier == Carrier::kEvent ? SymbolToolRequest::kEventCommand
                          : carrier == Carrier::kBar ? SymbolToolRequest::kStaffBarCommand
                                                     : SymbolToolRequest::kDocWrapCommand;
        request.undoCaption = _7_("Move symbol", "Symbol verschieben", "Symbool verschuiven", "Flyt symbol",
                                  "Flytta symbol", "", "Posunout symbol");
        return request;
    }
    const bool quick = QuickDeleteClick(shift);
    switch (carrier) {
    case Carrier::kEvent:
        request.kind = quick ? SymbolToolRequest::kAdditionRemover : SymbolToolRequest::kShapeRemover;
        request.arranger = !quick;
        break;
    case Carrier::kBar:
    case Carrier::kAllStaves: request.kind = SymbolToolRequest::kShapeRemover; break;
    case Carrier::kVList:
        request.kind = SymbolToolRequest::kBoxRemover;
        request.command = SymbolToolRequest::kDocWrapCommand;
        request.undoCaption = _7_("Delete symbol", "Symbol l\xF6schen", "Symbool wissen", "Slet symbol",
                                  "Radera symbol", "", "Vymazat symbol");
        break;
    }
    if (!quick) {
        // The remover becomes the delete action of the symbol's own pop-up; a symbol
        // without one offers nothing.
        request.popup = SymbolPopupKind(symbol);
        if (request.popup == SymbolToolRequest::kNone)
            return SymbolToolRequest();
        request.inPopup = true;
    }
    return request;
}

template <class T>
IMoveable* Holder(const T& carrier)
{
    // The request names the carrier the tool will drag or delete; the click itself
    // changes nothing.
    return const_cast<T*>(&carrier);
}

}  // namespace

SymbolToolRequest::Kind SymbolPopupKind(const SymbolBase& symbol)
{
    return symbol.CreatePopupTool(symbol.GetPos()).kind;
}

SymbolToolRequest ChooseSymbolTool(const EventSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    return Choose(*carrier.GetSymbol(), Holder(carrier), Carrier::kEvent, p, tolerance, erase, shift);
}

SymbolToolRequest ChooseSymbolTool(const BarSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    return Choose(*carrier.GetSymbol(), Holder(carrier), Carrier::kBar, p, tolerance, erase, shift);
}

SymbolToolRequest ChooseSymbolTool(const MBarSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    return Choose(*carrier.GetSymbol(), Holder(carrier), Carrier::kAllStaves, p, tolerance, erase, shift);
}

SymbolToolRequest ChooseSymbolTool(const VSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    return Choose(*carrier.GetSymbol(), Holder(carrier), Carrier::kVList, p, tolerance, erase, shift);
}
