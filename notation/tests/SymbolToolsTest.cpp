// SymbolToolsTest.cpp: the tools a click on a music symbol asks for, by its carrier.
#include "notation/SymbolTools.h"

#include "core/app/AppSettings.h"
#include "notation/BarSymbol.h"
#include "notation/EventSymbol.h"
#include "notation/MBarSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/VSymbol.h"

#include <gtest/gtest.h>

namespace {

// The middle of the symbol's box at its position.
CPoint Middle(const SymbolBase& s)
{
    const CRect& b = s.GetBoxRef();
    return CPoint(s.GetPos().x + (b.left + b.right) / 2, s.GetPos().y + (b.top + b.bottom) / 2);
}

}  // namespace

TEST(SymbolTools, ClicksMoveOrDeleteByCarrier)
{
    const bool kept = AppSettings::_quickDelete;
    AppSettings::_quickDelete = false;
    EventSymbol onEvent(53);
    onEvent.UpdateBounds();
    onEvent.SetPos(CPoint(300, -200));
    BarSymbol onBar(nullptr, 53);
    onBar.GetSymbol()->Measure(nullptr);
    MBarSymbol onAllStaves(nullptr, 53);
    onAllStaves.GetSymbol()->Measure(nullptr);
    VSymbol free(nullptr, std::make_unique<MusicSymbol>(53));

    using K = SymbolToolRequest;
    struct Case { bool erase; bool shift; K::Kind event, bar, vlist; bool popup; };
    const Case cases[] = {
        {false, false, K::kMover, K::kMover, K::kMover, false},
        {true, false, K::kShapeRemover, K::kShapeRemover, K::kBoxRemover, true},
        {true, true, K::kAdditionRemover, K::kShapeRemover, K::kBoxRemover, false},   // Shift: delete at once
    };
    for (const Case& c : cases) {
        const SymbolToolRequest e = ChooseSymbolTool(onEvent, Middle(*onEvent.GetSymbol()), 20, c.erase, c.shift);
        const SymbolToolRequest b = ChooseSymbolTool(onBar, Middle(*onBar.GetSymbol()), 20, c.erase, c.shift);
        const SymbolToolRequest m = ChooseSymbolTool(onAllStaves, Middle(*onAllStaves.GetSymbol()), 20, c.erase, c.shift);
        const SymbolToolRequest v = ChooseSymbolTool(free, Middle(*free.GetSymbol()), 20, c.erase, c.shift);
        EXPECT_EQ(e.kind, c.event) << c.erase << c.shift;
        EXPECT_EQ(b.kind, c.bar) << c.erase << c.shift;
        EXPECT_EQ(m.kind, c.bar) << c.erase << c.shift;
        EXPECT_EQ(v.kind, c.vlist) << c.erase << c.shift;
        if (c.erase) {
            EXPECT_EQ(e.inPopup, c.popup);
        }
    }
    const SymbolToolRequest moved = ChooseSymbolTool(onEvent, Middle(*onEvent.GetSymbol()), 20, false, false);
    EXPECT_EQ(moved.position, CPoint(300, -200));
    EXPECT_NE(moved.undoCaption, nullptr);
    EXPECT_NE(ChooseSymbolTool(free, Middle(*free.GetSymbol()), 20, true, false).undoCaption, nullptr);
    // Outside the box, even with the tolerance: nothing.
    EXPECT_EQ(ChooseSymbolTool(onEvent, CPoint(300 + 5000, -200), 20, false, false).kind, K::kNone);
    // Quick delete on: a plain delete click removes the event's symbol at once.
    AppSettings::_quickDelete = true;
    EXPECT_EQ(ChooseSymbolTool(onEvent, Middle(*onEvent.GetSymbol()), 20, true, false).kind, K::kAdditionRemover);
    AppSettings::_quickDelete = kept;
}
