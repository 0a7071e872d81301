// StaffColorShapes.cpp: refreshing the coloured shapes of a staff and its colour-shapes view.
#include "document/StaffColorShapes.h"

#include "document/Doc.h"
#include "document/DocFormats.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventAddition.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

namespace {

bool CarriesShape(const Event& e, int kind)
{
    for (const EventAddition* a : e._additions)
        if (a->GetAdditionType() == EventAddition::kShapeHolder && a->generatorid == kind)
            return true;
    return false;
}

// Selects the whole staff, runs the two selection steps on it and rebuilds the document.
void RunOverStaff(MasterStaff& staff, int first, int second)
{
    Piece* piece = staff._pPiece;
    if (!piece)
        return;
    const int index = piece->IndexOfStaff(&staff);
    if (index < 0)
        return;
    piece->ClearSelection();
    piece->AddBlockSelection(index, 0, 1, piece->NumBars());
    TheModelCommands().ExecuteSLCommand(*piece, first);
    TheModelCommands().ExecuteSLCommand(*piece, second);
    piece->ClearSelection();
    if (piece->_pDoc)
        piece->_pDoc->RebuildAllPieces();
    else
        piece->Rebuild();
}

} // namespace

void RefreshColorShapes(MasterStaff& staff)
{
    const ColorShapesOption& option = staff._colorShapes;
    if (option.actionMode != 2 && option.actionMode != 3)
        return;
    for (Voice* v : staff._voices)
        for (Event* e = v->GetFirstEvent(); e; e = e->_next)
            if (auto* chord = dynamic_cast<SONote*>(e); chord && (option.actionMode == 3 || CarriesShape(*e, option.shapeKind)))
                chord->ApplyColorShape(staff);
}

void EnableColorShapes(MasterStaff& staff)
{
    if (!staff._colorShapes.IsActive())
        return;
    staff._colorShapes.pos.y = -400;
    staff._colorShapes.size = CPoint(400, 400);
    if (staff._pPiece)
        staff._pPiece->_displayMode = 0;
    staff._lineColor = 0x00FFFFFF;
    RunOverStaff(staff, 9, 89);
}

void DisableColorShapes(MasterStaff& staff)
{
    if (!staff._colorShapes.IsActive())
        return;
    staff._colorShapes.Reset(&staff);
    if (staff._pPiece)
        staff._pPiece->_displayMode = 2;
    staff._lineColor = 0;
    RunOverStaff(staff, 10, 89);
}
