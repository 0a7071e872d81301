// ScoreTextTools.cpp: keys on score texts and the tools a click on them asks for.
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "platform/UiServices.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/PieceText.h"
#include "text/QuickDelete.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"

namespace {

bool IsDuplicateKey(int key)
{
    return key == 'D' && TheUi().IsCtrlDown();
}

TextToolRequest Request(TextToolRequest::Kind kind, const TextObject& text, CPoint p,
                        TextToolRequest::Remover remover = TextToolRequest::kShapeRemover)
{
    TextToolRequest request;
    request.kind = kind;
    request.text = const_cast<TextObject*>(&text);
    request.remover = remover;
    request.click = p;
    request.position = text.GetPos();
    request.offset = CPoint(p.x - request.position.x, p.y - request.position.y);
    return request;
}

}  // namespace

bool QuickDeleteClick(bool shift)
{
    return AppSettings::_quickDelete != shift;
}

void EventText::OnKey(int key, MoverSettings& settings)
{
    if (IsDuplicateKey(key)) {
        if (Event* owner = GetOwner())
            owner->AddAddition(Clone().release());
        return;
    }
    TextObject::OnKey(key, settings);
}

void BarText::OnKey(int key, MoverSettings& settings)
{
    if (IsDuplicateKey(key)) {
        if (StaffBar* owner = StaffbarAddition::GetOwner())
            owner->AddAddition(Clone().release());
        return;
    }
    TextObject::OnKey(key, settings);
}

void MBarText::OnKey(int key, MoverSettings& settings)
{
    if (IsDuplicateKey(key)) {
        if (MasterBar* owner = MasterbarAddition::GetOwner())
            owner->AddAddition(Clone().release());
        return;
    }
    TextObject::OnKey(key, settings);
}

TextToolRequest EventText::CreateTool(CPoint p, bool contextClick, bool shift) const
{
    if (!HitTestText(p))
        return TextToolRequest();
    if (contextClick) {
        if (QuickDeleteClick(shift))
            return Request(TextToolRequest::kAdditionRemover, *this, p, TextToolRequest::kNoRemover);
        // The note-name generator's text is the event's first addition.
        const Event* owner = GetOwner();
        const bool noteNames = generatorid == 1 && owner && !owner->_additions.empty() &&
                               owner->_additions.front() == static_cast<const EventAddition*>(this);
        return Request(noteNames ? TextToolRequest::kNoteNamePopup : TextToolRequest::kChanger, *this, p);
    }
    TextToolRequest request = CreateClickTool(p, false, shift);
    if (request.kind == TextToolRequest::kMover)
        request.remover = TextToolRequest::kShapeRemover;
    if (request.kind != TextToolRequest::kNone) {
        request.command = TextToolRequest::kEventCommand;
        request.undoCaption = _7_("Move Text", "Text verschieben", "", "", "", "", "");
    }
    return request;
}

TextToolRequest BarText::CreateTool(CPoint p, bool contextClick, bool shift) const
{
    if (!HitTestText(p))
        return TextToolRequest();
    if (contextClick)
        return Request(QuickDeleteClick(shift) ? TextToolRequest::kRemover : TextToolRequest::kChanger, *this, p);
    TextToolRequest request = CreateClickTool(p, false, shift);
    if (request.kind == TextToolRequest::kMover)
        request.remover = TextToolRequest::kShapeRemover;
    if (request.kind != TextToolRequest::kNone) {
        request.command = TextToolRequest::kPieceWrapCommand;
        request.undoCaption = "Text verschieben";
    }
    return request;
}

TextToolRequest MBarText::CreateTool(CPoint p, bool contextClick, bool shift) const
{
    if (!HitTestText(p))
        return TextToolRequest();
    if (contextClick)
        return Request(QuickDeleteClick(shift) ? TextToolRequest::kRemover : TextToolRequest::kChanger, *this, p);
    TextToolRequest request = CreateClickTool(p, false, shift);
    if (request.kind == TextToolRequest::kMover)
        request.remover = TextToolRequest::kShapeRemover;
    return request;
}

TextToolRequest PieceText::CreateTool(CPoint p, bool contextClick, bool shift) const
{
    if (!HitTestText(p))
        return TextToolRequest();
    if (contextClick) {
        TextToolRequest request = Request(TextToolRequest::kChanger, *this, p);
        request.quickDelete = QuickDeleteClick(shift);
        return request;
    }
    TextToolRequest request = CreateClickTool(p, false, shift);
    if (request.kind == TextToolRequest::kMover) {
        request.verticalOnly = true;   // a heading keeps its column
        request.remover = TextToolRequest::kPieceTextRemover;
        request.slot = _slotIndex;
    }
    return request;
}
