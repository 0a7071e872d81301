// VTextCommand.cpp: a page text's record copied before and after an edit.
#include "commands/undo/VTextCommand.h"

#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "text/VText.h"

bool SameTextRecord(const VTextData& a, const VTextData& b)
{
    const TextParams& p = a.params;
    const TextParams& q = b.params;
    return a.preSpace == b.preSpace && a.dropTopSpace == b.dropTopSpace && a.flags == b.flags &&
           a.variantMask == b.variantMask && a.lskip == b.lskip && a.rskip == b.rskip &&
           a.placement == b.placement && a.origin == b.origin && a.extra == b.extra &&
           a.storedValue == b.storedValue && p._style == q._style && p._x == q._x && p._y == q._y &&
           p._fixedWidth == q._fixedWidth && p._width == q._width && p._text == q._text &&
           p._attributes == q._attributes && p._paragraph == q._paragraph && p._frame == q._frame &&
           p._refPos == q._refPos;
}

VTextCommand::VTextCommand(Doc* doc, VText* text, const char* caption)
    : WrapCommand(doc, caption), _text(text)
{
    TAVRIN_ASSERT(doc != nullptr && text != nullptr);
    _index = doc->FindVListElement(text);
    _beforeData = std::make_unique<VTextData>(text->GetData());
}

VTextCommand::~VTextCommand() = default;

void VTextCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<VTextData>(_text->GetData());
}

bool VTextCommand::IsUnchanged() const
{
    return _afterData && SameTextRecord(*_beforeData, *_afterData);
}

bool VTextCommand::Restore(const VTextData& data)
{
    // The text may have left the list, or another element may stand at its place
    // after a whole-document restore: then nothing is written.
    VText* text = nullptr;
    if (_index >= 0 && _index < _doc->NumVListElements())
        text = dynamic_cast<VText*>(_doc->GetVListElement(_index));
    if (!text) {
        ShowUndoStepImpossible();
        return false;
    }
    text->SetData(data);
    return true;
}

bool VTextCommand::Undo() { return Restore(*_beforeData); }
bool VTextCommand::Redo() { return _afterData && Restore(*_afterData); }
