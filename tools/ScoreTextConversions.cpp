// ScoreTextConversions.cpp: moving a score text between notes, staves and
// systems without moving it on the page.
#include "tools/ScoreTextConversions.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"

namespace {

// The contents, style, frame and action of `from` on `to`.
void CopyConvertedTextExtras(const TextObject& from, TextObject& to)
{
    if (from.HasAction())
        to.CreateAction(from.GetAction());
}

int BarIndexOfStaffText(const BarText& text)
{
    const StaffBar* bar = text.StaffbarAddition::GetOwner();
    return bar && bar->_pMB ? bar->_pMB->GetIndex() : -1;
}

} // namespace

int TopShownStaffOfBar(const Piece& piece, int bar)
{
    const SystemLine* system = piece.GetSystemOfBar(bar);
    if (!system || system->NumRows() == 0)
        return 0;
    return system->GetRow(0).staff;
}

bool IsStaffTextInTopStaff(const Piece& piece, const BarText& text)
{
    const StaffBar* bar = text.StaffbarAddition::GetOwner();
    if (!bar || !bar->_pMS)
        return false;
    return piece.IndexOfStaff(bar->_pMS) == TopShownStaffOfBar(piece, BarIndexOfStaffText(text));
}

MBarText* AddSystemTextFor(const BarText& text)
{
    const StaffBar* staffBar = text.StaffbarAddition::GetOwner();
    MasterBar* bar = staffBar ? staffBar->_pMB : nullptr;
    if (!bar)
        return nullptr;
    // The system's texts hang from the top staff, as the staff text did.
    auto* system = new MBarText(bar, text.GetManager(), TextParams::FromTextObject(text));
    static_cast<SpannedPosition&>(*system) = static_cast<const SpannedPosition&>(text);
    CopyConvertedTextExtras(text, *system);
    bar->AddAddition(system);
    return system;
}

BarText* AddStaffTextFor(Piece& piece, const MBarText& text)
{
    MasterBar* bar = text.MasterbarAddition::GetOwner();
    if (!bar)
        return nullptr;
    const int index = bar->GetIndex();
    MasterStaff* staff = piece.NumStaves() > 0 ? piece.GetStaff(TopShownStaffOfBar(piece, index)) : nullptr;
    StaffBar* staffBar = staff ? staff->GetStaffBar(index) : nullptr;
    if (!staffBar)
        return nullptr;
    auto* onStaff = new BarText(staffBar, text.GetManager(), TextParams::FromTextObject(text));
    static_cast<SpannedPosition&>(*onStaff) = static_cast<const SpannedPosition&>(text);
    CopyConvertedTextExtras(text, *onStaff);
    staffBar->AddAddition(onStaff);
    return onStaff;
}

TextObject* AddBarTextForNoteText(Piece& piece, const EventText& text)
{
    Event* event = text.GetOwner();
    if (!event)
        return nullptr;
    const int staffIndex = event->GetMasterStaffIndex();
    const int barIndex = event->_ibar;
    MasterStaff* staff = staffIndex >= 0 && staffIndex < piece.NumStaves() ? piece.GetStaff(staffIndex) : nullptr;
    StaffBar* staffBar = staff ? staff->GetStaffBar(barIndex) : nullptr;
    MasterBar* bar = staffBar ? staffBar->_pMB : nullptr;
    if (!bar)
        return nullptr;
    // The note's texts are placed from the note, the bar's from the bar's start.
    TextParams params = TextParams::FromTextObject(text);
    params._x = text._x + event->_xPos + event->_xShift + event->_dxUser;
    TextObject* added = nullptr;
    if (staffIndex == TopShownStaffOfBar(piece, barIndex)) {
        auto* system = new MBarText(bar, text.GetManager(), params);
        bar->AddAddition(system);
        system->StoreXPos();
        // Placed as the layout places it, so that the step's after state is the laid-out one.
        system->ApplyXPos();
        CopyConvertedTextExtras(text, *system);
        added = system;
    } else {
        auto* onStaff = new BarText(staffBar, text.GetManager(), params);
        staffBar->AddAddition(onStaff);
        onStaff->StoreXPos();
        onStaff->ApplyXPos();
        CopyConvertedTextExtras(text, *onStaff);
        added = onStaff;
    }
    return added;
}
