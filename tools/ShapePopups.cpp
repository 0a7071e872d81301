// ShapePopups.cpp: the menus of rectangles and guitar bends.
#include "tools/ShapePopups.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/ListDialogs.h"
#include "dialogs/ShapeDialogs.h"
#include "document/Doc.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/GuitarBend.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/SnapShapes.h"
#include "document/VListElement.h"
#include "tools/OneClickTools.h"
#include "tools/ShapeRemovers.h"
#include "tools/TitleTextPopups.h"
#include "tools/ToolHost.h"
#include "voices/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace {

const char* ShapePopupText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

bool ShapePopupExtended()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

HWND ShapePopupOwner(const Tool& tool)
{
    return tool._pHost ? tool._pHost->ToolWindow() : static_cast<HWND>(TheOutput._owner);
}

const char* RectPropertiesCaption()
{
    return ShapePopupText("Set object propeties", "Objekteigenschaften setzen");
}

// The extra space a rectangle covers round the page when it is made page-sized.
constexpr int kBleedDefault = 200;

} // namespace

// ---------------------------------------------------------------- TRectPopup

TRectPopup::TRectPopup(Doc* doc, RectBase* rect, VListElement* element, std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _rect(rect), _element(element)
{
}

bool TRectPopup::OnPage() const
{
    return _element && _element->IsFixed();
}

void TRectPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(ShapePopupText("Delete shape", "Form l\xF6schen"));
    _pageSteps.Clear();
    _movePages = _first = _up = _down = _last = _chain = _page = -1;
    if (OnPage()) {
        menu.AddSeparator();
        _pageSteps.Add(menu);
        menu.AddSeparator();
        if (ShapePopupExtended()) {
            _movePages = menu.Add(ShapePopupText("Move all page text objects from here...",
                                                 "Alle Seitenobjekte ab hier verschieben..."));
            menu.AddSeparator();
        }
        // The order of the page's objects: German entries in every language.
        _first = menu.Add("ganz nach vorne");
        _up = menu.Add("eins nach vorne");
        _down = menu.Add("eins nach hinten");
        _last = menu.Add("ganz nach hinten");
        menu.AddSeparator();
    }
    if (_element) {
        menu.BeginSubmenu(ShapePopupText("Anchor", "Anker"));
        menu.SetChecked(_element->IsFlowing());
        _chain = menu.Add(ShapePopupText("Vertical chain", "Vertikale Kette"));
        menu.SetChecked(_element->IsFixed());
        _page = menu.Add(ShapePopupText("Page", "Seite"));
        menu.EndSubmenu();
    }
    _proportions = -1;
    if (dynamic_cast<BitmapShape*>(_rect))
        _proportions = menu.Add("Reset Proportions");
    _properties = -1;
    if (!dynamic_cast<SpecialRect*>(_rect)) {
        menu.AddSeparator();
        _properties = menu.Add(ShapePopupText("Properties...", "Eigenschaften..."));
    }
    menu.AddSeparator();
    menu.SetGrayed(!OnPage());
    _pageSize = menu.Add("Setze auf Seitengr\xF6\xDF" "e");
    menu.SetGrayed(!OnPage());
    _pageSizeMargin = menu.Add("Setze auf Seitengr\xF6\xDF" "e plus Rand");
    _action = _dump = _preSpace = -1;
    if (ShapePopupExtended()) {
        menu.AddSeparator();
        _action = menu.Add("Action");
        _dump = menu.Add("Dump");
        menu.SetGrayed(!_element);
        _preSpace = menu.Add("prespace l\xF6schen");
    }
}

bool TRectPopup::EditRectangle(RectBase& rect, HWND owner)
{
    const ovWindow window(owner);
    if (auto* button = dynamic_cast<ButtonRect*>(&rect))
        return DlgButtonRect(button).DoModal(window) == 1;
    if (auto* bitmap = dynamic_cast<BitmapShape*>(&rect))
        return DlgImage(bitmap).DoModal(window) == 1;
    if (auto* metafile = dynamic_cast<MetafileShape*>(&rect))
        return DlgImage(metafile).DoModal(window) == 1;
    if (dynamic_cast<SnapShape*>(&rect))
        return rect.EditPropertiesCheck();
    return DlgRect(&rect).DoModal(window) == 1;
}

bool TRectPopup::PagesAlone(const char* caption, const std::function<bool()>& edit, ToolResult& result)
{
    // The element's own step replaces the document's the click gave.
    DiscardCommand();
    return _pDoc && TVTextPopup::PageElementsStep(*_pDoc, caption, edit, result);
}

void TRectPopup::FitToPage(int margin, ToolResult& result)
{
    if (!OnPage() || !_pDoc)
        return;
    const int width = _pDoc->_pageLayout.width, height = _pDoc->_pageLayout.height;
    RectBase* rect = _rect;
    VListElement* element = _element;
    PagesAlone(RectPropertiesCaption(), [rect, element, margin, width, height] {
        rect->_a = CPoint(-margin, -margin);
        rect->_e = CPoint(width + margin, height + margin);
        // Measured from the paper's edge, not from the margins: the pages place the rectangle
        // from its origin there.
        element->origin = 1;
        rect->Normalize();
        element->SetOrigin(rect->_a);
        return true;
    }, result);
}

void TRectPopup::EditAction()
{
    std::string name = _rect->GetAction(), text;
    DlgCommandList dialog(name, text);
    if (dialog.DoModal(ovWindow(ShapePopupOwner(*this))) != 1) {
        DiscardCommand();
        return;
    }
    if (name.empty())
        _rect->DeleteAction();
    else
        _rect->SetAction(name);
    RenameCommand("Action");
}

void TRectPopup::MovePages(ToolResult& result)
{
    // The move is the document's: its own step, none when nothing moved.
    DiscardCommand();
    if (!_pDoc || !OnPage())
        return;
    int pages = 1;
    if (!ThePrompts().PromptNumber(ShapePopupText("Move page objects", "Seitenobjekte verschieben"),
                                   ShapePopupText("Number of Pages", "Anzahl Seiten"), pages) ||
        pages == 0 || _element->_pageFrom + pages < 0)
        return;
    Doc* doc = _pDoc;
    const int from = _element->_pageFrom;
    PagesAlone("Objekte auf andere Seiten verschieben",
               [doc, from, pages] { return TVTextPopup::MovePageObjects(*doc, from, pages); }, result);
}

void TRectPopup::MoveInList(int steps, ToolResult& result)
{
    if (!_pDoc || !_element)
        return;
    // The order is the list's: a step over the page elements, none when nothing moved.
    Doc* doc = _pDoc;
    VListElement* element = _element;
    PagesAlone("Objektreihenfolge \xE4ndern", [doc, element, steps] { return doc->MoveFreeElement(element, steps); },
               result);
}

bool TRectPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_rect)
        return false;
    if (choice == _delete) {
        RenameCommand(ShapePopupText("Delete shape", "Form l\xF6schen"));
        const bool onPageList = _element != nullptr;
        RunDeleteExecutor();
        _element = nullptr;
        _rect = nullptr;
        if (onPageList && _pDoc) {
            // The pages are laid out again inside the step, so that its redo
            // gives back the pages the deletion left.
            _pDoc->ReformatDocumentVertical();
        } else {
            result.updateLevel = 3;
        }
    } else if (_pageSteps.Has(choice)) {
        StepPage(_pageSteps, choice, *_element, result);
    } else if (choice == _movePages) {
        MovePages(result);
    } else if (choice == _first || choice == _up || choice == _down || choice == _last) {
        MoveInList(choice == _first ? 1000 : choice == _up ? 1 : choice == _down ? -1 : -1000, result);
    } else if (choice == _chain || choice == _page) {
        // The rectangle stays where it is shown; it takes room in the flow of the page's elements
        // or from the systems of its page, which the pages' layout gives them.
        const unsigned char placement = choice == _chain ? VListElement::kFlow : VListElement::kFixed;
        VListElement* element = _element;
        RectBase* rect = _rect;
        PagesAlone(ShapePopupText("Change anchor", "Anker \xE4ndern"), [element, rect, placement] {
            return element->SetPlacement(placement, rect->_a.x, rect->_a.y, rect->Width());
        }, result);
    } else if (choice == _proportions && _element) {
        // A page element's new size moves only what stands after it on the pages.
        auto* bitmap = static_cast<BitmapShape*>(_rect);
        PagesAlone("Reset Proportions", [bitmap] {
            bitmap->KeepAspect();
            return true;
        }, result);
    } else if (choice == _proportions) {
        RenameCommand("Reset Proportions");
        static_cast<BitmapShape*>(_rect)->KeepAspect();
        result.updateLevel = 2;
    } else if (choice == _properties && _element) {
        RectBase* rect = _rect;
        const HWND owner = ShapePopupOwner(*this);
        PagesAlone(RectPropertiesCaption(), [rect, owner] { return EditRectangle(*rect, owner); }, result);
    } else if (choice == _properties) {
        if (!EditRectangle(*_rect, ShapePopupOwner(*this))) {
            DiscardCommand();
            return true;
        }
        RenameCommand(RectPropertiesCaption());
        result.updateLevel = 2;
    } else if (choice == _pageSize || choice == _pageSizeMargin) {
        if (!OnPage()) {
            DiscardCommand();
            return true;
        }
        int margin = 0;
        if (choice == _pageSizeMargin) {
            margin = kBleedDefault;
            if (!ThePrompts().PromptNumber("Beschnitt zus\xE4tzlich", "Angabe in 1/100 mm:", margin)) {
                DiscardCommand();
                return true;
            }
        }
        FitToPage(margin, result);
    } else if (choice == _action) {
        EditAction();
    } else if (choice == _dump) {
        DiscardCommand();
        if (_element)
            _element->Dump();
        else
            _rect->Dump();
        return true;
    } else if (choice == _preSpace) {
        if (!_element) {
            DiscardCommand();
            return true;
        }
        VListElement* element = _element;
        PagesAlone(RectPropertiesCaption(), [element] {
            if (element->preSpace == 0)
                return false;
            element->preSpace = 0;
            return true;
        }, result);
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TGuitarBendPopup

const TGuitarBendPopup::BendEntry TGuitarBendPopup::kBendEntries[28] = {
    {"Prebend", 2, 0},          {"Prebend 1/4", 2, 1},          {"Prebend 1/2", 2, 2},
    {"Prebend 1", 2, 3},        {"Prebend 1 1/2", 2, 4},        {"Prebend 2", 2, 5},
    {"Prebend full", 2, 6},     {"Bend", 0, 0},                 {"Bend 1/4", 0, 1},
    {"Bend 1/2", 0, 2},         {"Bend 1", 0, 3},               {"Bend 1 1/2", 0, 4},
    {"Bend 2", 0, 5},           {"Bend full", 0, 6},            {"Bend-Release", 1, 0},
    {"Bend-Release 1/4", 1, 1}, {"Bend-Release 1/2", 1, 2},     {"Bend-Release 1", 1, 3},
    {"Bend-Release 1 1/2", 1, 4}, {"Bend-Release 2", 1, 5},     {"Bend-Release full", 1, 6},
    {"Prebend-Release", 3, 0},  {"Prebend-Release 1/4", 3, 1},  {"Prebend-Release 1/2", 3, 2},
    {"Prebend-Release 1", 3, 3}, {"Prebend-Release 1 1/2", 3, 4}, {"Prebend-Release 2", 3, 5},
    {"Prebend-Release full", 3, 6},
};

TGuitarBendPopup::TGuitarBendPopup(Doc* doc, GuitarBend* bend, std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _bend(bend)
{
}

void TGuitarBendPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(ShapePopupText("Delete line", "Linie l\xF6schen"));
    menu.BeginSubmenu(ShapePopupText("Bend", "Bend"));
    for (int i = 0; i < 28; ++i) {
        const BendEntry& entry = kBendEntries[i];
        if (i > 0 && entry.amount == 0)
            menu.AddSeparator();
        menu.SetChecked(_bend && _bend->_bendType == entry.type && _bend->_grade == entry.amount);
        const int item = menu.Add(entry.text);
        if (i == 0)
            _firstBend = item;
    }
    menu.EndSubmenu();
    _dump = -1;
    if (ShapePopupExtended()) {
        menu.AddSeparator();
        _dump = menu.Add("Dump");
    }
}

bool TGuitarBendPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_bend)
        return false;
    if (choice == _delete) {
        RenameCommand(ShapePopupText("Delete dashed line", "Gestrichelte Linie l\xF6schen"));
        RunDeleteExecutor();
    } else if (choice >= _firstBend && choice < _firstBend + 28) {
        const BendEntry& entry = kBendEntries[choice - _firstBend];
        if (_bend->_bendType == entry.type && _bend->_grade == entry.amount) {
            DiscardCommand();
            return true;
        }
        _bend->_bendType = static_cast<uint8_t>(entry.type);
        _bend->_grade = static_cast<uint8_t>(entry.amount);
        _bend->PlacePeak();
        RenameCommand(ShapePopupText("Change bend", "Bend \xE4ndern"));
    } else if (choice == _dump) {
        DiscardCommand();
        _bend->Dump();
        return true;
    } else {
        return false;
    }
    result.updateLevel = 2;
    return true;
}

// ---------------------------------------------------------------- creation

Tool* CreateEventShapeRectPopup(const ShapeTool& answer, Doc* doc, Event* event, EventShape* holder)
{
    if (answer.kind != ShapeTool::kPopup || !event || !holder)
        return nullptr;
    ShapeBase* shape = answer.shape ? answer.shape : holder->GetShape();
    TPopup* popup = nullptr;
    if (auto* bend = dynamic_cast<GuitarBend*>(shape))
        popup = new TGuitarBendPopup(doc, bend, std::make_unique<TShapeRemover>(doc, holder, event));
    else if (auto* rect = dynamic_cast<RectBase*>(shape))
        popup = new TRectPopup(doc, rect, nullptr, std::make_unique<TShapeRemover>(doc, holder, event));
    if (!popup)
        return nullptr;
    auto step = std::make_unique<CommandHolder>();
    step->BeginEventCommand(event, answer.undoCaption ? answer.undoCaption
                                                      : ShapePopupText("Setup object", "Objekt einstellen"));
    popup->TakeCommand(step);
    return popup;
}

Tool* CreateShapeActionTool(const ShapeTool& answer)
{
    if (answer.kind != ShapeTool::kAction || !answer.shape || !answer.shape->HasAction())
        return nullptr;
    return new TActionTool(answer.shape);
}
