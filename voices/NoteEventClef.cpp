// NoteEventClef.cpp: room for a clef change that stands at a chord or rest inside a bar.
#include <algorithm>

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/MasterStaff.h"
#include "voices/GlyphMetrics.h"
#include "voices/NoteEvent.h"
#include "voices/StaffFont.h"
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
    // The clef is drawn at 80 per cent of the staff's size. Its room is measured with the
    // metrics the layout was given, or, where they know no such glyph (as the program runs),
    // with the staff's own music font at that size: a clef counted as nothing wide stands on
    // the accidentals of its note and on the note or rest before it.
    int width = change.clef.GetWidth(TheGlyphMetrics(), staff) * 8 / 10;
    if (width <= 0) {
        const StaffGlyphBox box = StaffFont::ForStaffPercent(staff, 80).GetBox(change.clef.Info().glyph);
        width = std::max(0, box.right);
        if (change.clef.Kind() == 12)
            width += static_cast<int>(150 * staff->_unit);
    }
    _xLeft = static_cast<int16_t>(_xLeft - Scale(30) - width);
    change.relpos = _xLeft;
    change.width = static_cast<int16_t>(width);
    change.room = static_cast<int16_t>(Scale(30) + width);
    return width;
}
