// NoteEventClef.cpp: room for a clef change that stands at a chord or rest inside a bar.
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/MasterStaff.h"
#include "voices/GlyphMetrics.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

int NoteEvent::PlaceClefChange()
{
    if (!GetAuxFlag())
        return 0;
    MasterStaff* staff = GetMasterStaff();
    const int index = staff ? staff->FindClefChange({_ibar, _time}) : -1;
    if (index < 0) {
        ReportProblem(_7_("Problem at clefchange in piece %d staff %d bar %d", nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr),
                      Voice::PieceIndexOf(_pVoice ? _pVoice->GetPiece() : nullptr) + 1, GetMasterStaffIndex() + 1,
                      _ibar);
        SetAuxFlag(false);
        return 0;
    }
    ClefChange& change = staff->_clefChanges[static_cast<size_t>(index)];
    if (change.time == 0 || change.atBar)
        return 0;
    // The clef is drawn at 80 per cent of the staff's size.
    const int width = change.clef.GetWidth(TheGlyphMetrics(), staff) * 8 / 10;
    _xLeft = static_cast<int16_t>(_xLeft - Scale(30) - width);
    change.relpos = _xLeft;
    return width;
}
