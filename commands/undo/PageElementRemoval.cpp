// PageElementRemoval.cpp: a free page element taken out of the vertical list and put back.
#include "commands/undo/PageElementRemoval.h"

#include "document/Doc.h"
#include "document/VListElement.h"

PageElementRemoval::PageElementRemoval(VListElement* element, const char* caption)
    : DocCommand(element ? element->_pDoc : nullptr), _caption(caption ? caption : "")
{
    if (!_doc || !element || element->GetKind() == VListElement::kPiece || element->IsFlowing())
        return;
    _index = _doc->FindVListElement(element);
    _kind = element->GetKind();
}

PageElementRemoval::~PageElementRemoval() = default;

bool PageElementRemoval::TakeOut()
{
    // The element found at the place must be the one the step took out: same kind, still free.
    if (_index < 0 || _index >= _doc->NumVListElements())
        return false;
    const VListElement* element = _doc->GetVListElement(_index);
    if (element->GetKind() != _kind || element->IsFlowing()) {
        ShowUndoStepImpossible();
        return false;
    }
    _held = _doc->TakeVListElement(_index);
    _doc->_modified = true;
    LayOutPages();
    return true;
}

bool PageElementRemoval::Undo()
{
    if (!_held || _index > _doc->NumVListElements()) {
        ShowUndoStepImpossible();
        return false;
    }
    _doc->InsertVListElement(std::move(_held), _index);
    LayOutPages();
    return true;
}

void PageElementRemoval::LayOutPages() const
{
    if (_doc->_reformatPending)
        _doc->Reformat();
    else if (!_doc->IsPieceView())
        _doc->ReformatDocumentVertical();
    _doc->NotifyDocChanged();
}
