// VTextRemover.cpp: the empty page text leaves the vertical list.
#include "text/VTextRemover.h"

#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "text/VText.h"

void VTextRemover::Execute()
{
    if (!_pText || !_pText->_pDoc)
        return;
    Doc& doc = *_pText->_pDoc;
    const int index = doc.FindVListElement(_pText);
    if (index < 0)
        return;
    Trace("Text leer -> l\xF6schen\n");
    _pText = nullptr;
    doc.DeleteVListElement(index);
    doc.ReformatDocumentVertical();
}
