// VTextTools.cpp: what a click on a page text asks the editing layer for.
#include "text/VText.h"

#include "text/QuickDelete.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "platform/UiServices.h"

#include <cstdlib>

int& VText::LastDragSide()
{
    static int side = 0;
    return side;
}

std::vector<const char*> VText::ContextMenuEntries()
{
    return {_7_("Delete", "L\xF6schen", "Wis tekst", "Slet", "Radera", "", "Vymazat"),
            _7_("Properties", "Eigenschaften...", "Eigenschappen...", "Egenskaber...", "Egenskaper...", "",
                "Vlastnosti...")};
}

TextToolRequest VText::CreateTool(CPoint p, bool contextClick, bool shift, bool layout, int edgeTolerance,
                                  int topTolerance, int interactionMode) const
{
    if (_unclickable || (!HasAction() && interactionMode == kActionsOnlyMode))
        return TextToolRequest();
    TextToolRequest request;
    request.text = const_cast<VText*>(this);
    request.click = p;
    request.position = GetPos();
    request.offset = CPoint(p.x - _x, p.y - _y);
    const CRect& b = GetBox();
    const CRect box(b.left + _x, b.top + _y, b.right + _x, b.bottom + _y);
    if (!layout || contextClick) {
        if (!HitTest(p))
            return TextToolRequest();
        if (HasAction() && !shift) {
            if (!Frame().framed && !Frame().filled && !HitTestText(p))
                return TextToolRequest();
            request.kind = contextClick ? TextToolRequest::kChanger : TextToolRequest::kAction;
            if (!contextClick)
                request.action = GetAction();
            return request;
        }
        if (!HitTestText(p))
            return TextToolRequest();
        if (contextClick) {
            const bool quick = QuickDeleteClick(shift);
            request.kind = quick ? TextToolRequest::kRemover : TextToolRequest::kChanger;
            if (quick) {
                request.remover = TextToolRequest::kBoxRemover;
                request.listIndex = _pDoc ? _pDoc->FindVListElement(this) : -1;
                request.command = TextToolRequest::kDocWrapCommand;
                request.undoCaption = _7_("Delete textparagraph", "Textabsatz l\xF6schen", "Tekst alinea wissen",
                                          "Slet linjeskift i tekst", "Radera textparagraf", "",
                                          "Vymazat textov\xFD odstavec");
            }
            return request;
        }
        request.kind = TextToolRequest::kMover;
        request.verticalOnly = _placement == kFlow;
        request.remover = TextToolRequest::kVTextRemover;
        request.command = TextToolRequest::kDocWrapCommand;
        request.undoCaption = _7_("Move textparagraph", "Textabsatz verschieben", "Tekst alinea verschuiven",
                                  "Flyt linjeskift i tekst", "Flytta textparagraf", "",
                                  "Posunout textov\xFD odstavec");
        TheLastQuickText().clear();
        return request;
    }
    // The layout view: edges, top and the text itself by their handles.
    const char* change = _7_("Change textproperties", "Textabsatz \xE4ndern", "Tekst alinea wijzigen",
                             "Redig\xE9r tekstegenskaber", "Redigera textegenskaper", "",
                             "Zm\xECnit vlastnosti textu");
    const bool inHeight = p.y >= box.top - edgeTolerance && p.y <= box.bottom + edgeTolerance;
    request.undoCaption = change;
    request.command = TextToolRequest::kVTextCommand;
    request.side = LastDragSide();
    if (inHeight && std::abs(p.x - box.left) <= edgeTolerance) {
        request.kind = TextToolRequest::kHandleMover;
        request.handle = 1;
        return request;
    }
    if (inHeight && std::abs(p.x - box.right) <= edgeTolerance) {
        request.kind = TextToolRequest::kHandleMover;
        request.handle = 2;
        return request;
    }
    if (std::abs(p.y - box.top) <= topTolerance && p.x >= box.left && p.x <= box.right) {
        request.kind = TextToolRequest::kMover;
        request.verticalOnly = true;
        request.remover = TextToolRequest::kVTextRemover;
        return request;
    }
    if (HitTestText(p)) {
        request.kind = TextToolRequest::kHandleMover;
        request.handle = _placement == kFlow ? 3 : 0;
        request.verticalOnly = _placement == kFlow;
        return request;
    }
    return TextToolRequest();
}

void VText::OnKey(int key, MoverSettings& settings)
{
    TextObject::OnKey(key, settings);
    if (key == 'D' && TheUi().IsCtrlDown() && _placement == kFixed && _pDoc)
        _pDoc->CloneTextToCurrentPage(*this);
}
