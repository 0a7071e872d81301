// SymbolTools.cpp: the tools a click on a music symbol asks for.
#include "notation/SymbolTools.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "notation/BarSymbol.h"
#include "notation/EventSymbol.h"
#include "notation/MBarSymbol.h"
#include "notation/VSymbol.h"

namespace {

enum class Carrier { kEvent, kBar, kVList };

SymbolToolRequest Choose(const SymbolBase& symbol, Carrier carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    SymbolToolRequest request;
    if (!symbol.HitsBox(p, tolerance))
        return request;
    request.position = symbol.GetPos();
    if (!erase) {
        request.kind = SymbolToolRequest::kMover;
        request.undoCaption = _7_("Move symbol", "Symbol verschieben", "Symbool verschuiven", "Flyt symbol",
                                  "Flytta symbol", "", "Posunout symbol");
        return request;
    }
    const bool quick = AppSettings::_quickDelete != shift;
    switch (carrier) {
    case Carrier::kEvent: request.kind = quick ? SymbolToolRequest::kAdditionRemover : SymbolToolRequest::kShapeRemover; break;
    case Carrier::kBar: request.kind = SymbolToolRequest::kShapeRemover; break;
    case Carrier::kVList:
        request.kind = SymbolToolRequest::kBoxRemover;
        request.undoCaption = _7_("Delete symbol", "Symbol l\xF6schen", "Symbool wissen", "Slet symbol",
                                  "Radera symbol", "", "Vymazat symbol");
        break;
    }
    request.inPopup = !quick;
    return request;
}

}  // namespace

SymbolToolRequest ChooseSymbolTool(const EventSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    return Choose(*carrier.GetSymbol(), Carrier::kEvent, p, tolerance, erase, shift);
}

SymbolToolRequest ChooseSymbolTool(const BarSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    return Choose(*carrier.GetSymbol(), Carrier::kBar, p, tolerance, erase, shift);
}

SymbolToolRequest ChooseSymbolTool(const MBarSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    return Choose(*carrier.GetSymbol(), Carrier::kBar, p, tolerance, erase, shift);
}

SymbolToolRequest ChooseSymbolTool(const VSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift)
{
    return Choose(*carrier.GetSymbol(), Carrier::kVList, p, tolerance, erase, shift);
}
