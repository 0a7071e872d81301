// ColorShapePopup.cpp: the colour mark's menu.
#include "tools/ColorShapePopup.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "dialogs/NoteDisplayDialogs.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/StaffColorShapes.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/RectBase.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kColorShapeHiddenColor = 0xFFFFFF;

// Hidden: white lines and invisible notes, as the colour-shapes view shows a
// staff; shown: black lines and visible notes. The selection stays as it was.
void ShowStaffNotesAndLines(MasterStaff& staff, bool show)
{
    staff._lineColor = show ? 0 : kColorShapeHiddenColor;
    for (Voice* voice : staff._voices)
        for (Event* e = voice ? voice->GetFirstEvent() : nullptr; e; e = e->_next) {
            e->_display = static_cast<uint8_t>(show ? (e->_display & ~kInvisible)
                                                    : (e->_display | kInvisible));
            e->SetStateBits(kFmtHorizontal);
        }
}

} // namespace

TColorShapePopup::TColorShapePopup(Doc* doc, Event* event, EventShape* shape,
                                   std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _event(event), _shape(shape)
{
}

bool TColorShapePopup::IsColorShape(const Event& event, const EventShape& shape)
{
    const MasterStaff* staff = event.GetMasterStaff();
    return staff && dynamic_cast<const SONote*>(&event) && staff->_colorShapes.IsActive() &&
           shape.generatorid == staff->_colorShapes.shapeKind && dynamic_cast<RectBase*>(shape.GetShape());
}

bool TColorShapePopup::NotesHidden(const MasterStaff& staff)
{
    return staff._lineColor == kColorShapeHiddenColor;
}

void TColorShapePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(_7_("Delete shape", "Form l\xF6schen", "", "", "", "", ""));
    menu.AddSeparator();
    const MasterStaff* staff = _event ? _event->GetMasterStaff() : nullptr;
    _hide = menu.Add(staff && NotesHidden(*staff)
                         ? _7_("Unhide notes and stafflines", "Noten und Notenlinien zeigen", "", "", "", "", "")
                         : _7_("Hide notes and stafflines", "Noten und Notenlinien verbergen", "", "", "", "", ""));
    _transfer = menu.Add(_7_("Transfer colors to whole Document", "Farben auf das ganze Dokument \xFC" "bertragen",
                             "", "", "", "", ""));
    menu.AddSeparator();
    _properties = menu.Add(_7_("Properties...", "Eigenschaften...", "", "", "", "", ""));
}

bool TColorShapePopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    MasterStaff* staff = _event ? _event->GetMasterStaff() : nullptr;
    Piece* piece = staff ? staff->_pPiece : nullptr;
    if (!staff || !piece)
        return false;
    result.handled = true;
    if (choice == _delete) {
        RunDeleteExecutor();
        result.updateLevel = 2;
        return true;
    }
    // The other entries record steps of their own; the click's step is not needed.
    DiscardCommand();
    if (choice == _hide) {
        const bool hidden = NotesHidden(*staff);
        // The whole document: every piece is rebuilt with the staff's new look.
        CommandHolder holder;
        holder.BeginDocWrap(_pDoc, hidden ? _7_("Unhide notes and stafflines", "Noten und Notenlinien zeigen", "",
                                                  "", "", "", "")
                                            : _7_("Hide notes and stafflines", "Noten und Notenlinien verbergen", "",
                                                  "", "", "", ""));
        ShowStaffNotesAndLines(*staff, hidden);
        if (_pDoc)
            _pDoc->RebuildAllPieces();
    } else if (choice == _transfer) {
        if (!_pDoc)
            return true;
        CommandHolder holder;
        holder.BeginDocWrap(_pDoc, _7_("Transfer colors to whole Document",
                                       "Farben auf das ganze Dokument \xFC" "bertragen", "", "", "", "", ""));
        for (int p = 0; p < _pDoc->NumPieces(); ++p)
            for (MasterStaff* other : _pDoc->GetPiece(p)->_staves)
                if (other != staff && other->_colorShapes.IsActive()) {
                    std::copy(std::begin(staff->_colorShapes.colors), std::end(staff->_colorShapes.colors),
                              std::begin(other->_colorShapes.colors));
                    RefreshColorShapes(*other);
                }
        _pDoc->RebuildAllPieces();
    } else if (choice == _properties) {
        // The settings dialog records its own step "Change Shape-Settings".
        if (RunColorShapeSettings(*piece, staff->GetIndex()) != 1)
            return true;
        staff->ProcessUpdates();
    } else {
        return false;
    }
    result.updateLevel = 2;
    result.redraw = true;
    return true;
}
