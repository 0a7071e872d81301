// ShapeClicks.cpp: the tools of clicks on the shapes of staff bars and pages.
#include "tools/ShapeClicks.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/FretLines.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/GuitarBend.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/VShape.h"
#include "tools/BarTextClicks.h"
#include "tools/ClickSearch.h"
#include "tools/LinePopups.h"
#include "tools/ShapePopups.h"
#include "tools/ShapeRemovers.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"
#include "voices/StaffBar.h"

#include <memory>

namespace {

const char* ShapeClickSetupCaption()
{
    return _7_("Setup object", "Objekt einstellen", "", "", "", "", "");
}

ShapeClick ShapeClickOf(const ClickInfo& click)
{
    ShapeClick shapeClick;
    shapeClick.tolerance = click._tolerance4;
    shapeClick.rightButton = click._rightButton;
    return shapeClick;
}

// The menu of a shape, with `remover` as its delete entry; `element` is the
// page element holding a rectangle or a line (null at a bar). Null for a shape
// without one.
TPopup* ShapeClickPopup(Doc* doc, ShapeBase* shape, VListElement* element, std::unique_ptr<IExecutor> remover)
{
    if (auto* bend = dynamic_cast<GuitarBend*>(shape))
        return new TGuitarBendPopup(doc, bend, std::move(remover));
    if (auto* rect = dynamic_cast<RectBase*>(shape))
        return new TRectPopup(doc, rect, element, std::move(remover));
    if (auto* gliss = dynamic_cast<GlissandoLine*>(shape))
        return new TGlissandoPopup(doc, gliss, std::move(remover));
    if (auto* barree = dynamic_cast<BarreeLine*>(shape))
        return new TBarreeLinePopup(doc, barree, std::move(remover));
    if (auto* line = dynamic_cast<LineBase*>(shape))
        return new TLinePopup(doc, line, std::move(remover), element);
    return nullptr;
}

// Gives `tool` the step `begin` opens; returns the tool.
template <class Begin>
Tool* WithStep(Tool* tool, Begin begin)
{
    if (!tool)
        return nullptr;
    auto step = std::make_unique<CommandHolder>();
    begin(*step);
    tool->TakeCommand(step);
    return tool;
}

// The mover of a shape's answer: the handle it names follows the mouse from
// the press on.
Tool* ShapeClickMover(Doc* doc, const ShapeTool& answer, const ClickInfo& click)
{
    auto* mover = new TSymbolMover(doc, answer.holder, click._docPoint, answer.from, answer.handle);
    mover->_pageIndex = click._page;
    mover->_capturePage = true;
    return mover;
}

// The mover of a shape at a staff: its drag follows the staff grid.
Tool* StaffShapeMover(Doc* doc, const ShapeTool& answer, const ClickInfo& click)
{
    auto* mover = new TSymbolMoverEx(doc, answer.holder, click._docPoint, answer.from, answer.handle);
    mover->_pageIndex = click._page;
    mover->_capturePage = true;
    mover->TakeSnapSettings(click);
    return mover;
}

Tool* BarShapeTool(ToolContext& context, BarShape& holder, StaffBar& bar, const BarClickSpot& spot)
{
    Doc* doc = context.doc;
    const ShapeTool answer = holder.CreateTool(ShapeClickOf(*context.click), spot.at);
    const char* caption = answer.undoCaption ? answer.undoCaption : ShapeClickSetupCaption();
    const auto barStep = [&bar, caption](CommandHolder& step) { step.BeginStaffBarCommand(&bar, caption); };
    switch (answer.kind) {
    case ShapeTool::kAction:
        return CreateShapeActionTool(answer);
    case ShapeTool::kMove:
        context.click->SetStaffGrid(spot.at.y + spot.staffHeight, spot.staffHeight);
        return WithStep(StaffShapeMover(doc, answer, *context.click), barStep);
    case ShapeTool::kDelete:
        return WithStep(new TShapeRemover(doc, &holder, &bar), barStep);
    case ShapeTool::kPopup:
        return WithStep(ShapeClickPopup(doc, answer.shape ? answer.shape : holder.GetShape(), nullptr,
                                        std::make_unique<TShapeRemover>(doc, &holder, &bar)),
                        barStep);
    default:
        return nullptr;
    }
}

Tool* PageShapeTool(ToolContext& context, VShape& element)
{
    Doc* doc = context.doc;
    const ShapeTool answer = element.CreateTool(ShapeClickOf(*context.click), context.click->_docPoint);
    const char* caption = answer.undoCaption ? answer.undoCaption : ShapeClickSetupCaption();
    const auto docStep = [doc, caption](CommandHolder& step) { step.BeginDocWrap(doc, caption); };
    switch (answer.kind) {
    case ShapeTool::kAction:
        return CreateShapeActionTool(answer);
    case ShapeTool::kMove:
        // The drag moves the element alone: the step keeps that element, not the document.
        return WithStep(ShapeClickMover(doc, answer, *context.click),
                        [&element, caption](CommandHolder& step) { step.BeginPageElementCommand(&element, caption); });
    case ShapeTool::kDelete:
        return WithStep(new TVBoxRemover(doc, &element), docStep);
    case ShapeTool::kPopup:
        return WithStep(ShapeClickPopup(doc, answer.shape ? answer.shape : element.GetShape(), &element,
                                        std::make_unique<TVBoxRemover>(doc, &element)),
                        docStep);
    default:
        return nullptr;
    }
}

} // namespace

Tool* CreateBarShapeToolForClick(ToolContext& context)
{
    if (!context.click || context.click->_moveMode)
        return nullptr;
    return FindInPageBars(context, [&context](const BarClickSpot& spot) -> Tool* {
        if (!spot.staffBar)
            return nullptr;
        for (StaffbarAddition* a : spot.staffBar->_additions)
            if (auto* holder = dynamic_cast<BarShape*>(a); holder && holder->GetShape())
                if (Tool* tool = BarShapeTool(context, *holder, *spot.staffBar, spot))
                    return tool;
        return nullptr;
    });
}

Tool* CreatePageShapeToolForClick(ToolContext& context)
{
    Doc* doc = context.doc;
    ClickInfo* click = context.click;
    if (!doc || !click || click->_moveMode || doc->IsPieceView() || doc->_currentPage < 0 ||
        doc->_currentPage >= doc->NumPages())
        return nullptr;
    const DocPage& page = *doc->GetPage(doc->_currentPage);
    // What is drawn last lies on top: it is asked first.
    for (int i = page.NumEntries() - 1; i >= page.NumRunningTexts(); --i)
        if (auto* element = dynamic_cast<VShape*>(page.GetEntry(i).frame); element && element->GetShape())
            if (Tool* tool = PageShapeTool(context, *element))
                return tool;
    return nullptr;
}
