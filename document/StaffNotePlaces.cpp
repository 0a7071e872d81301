// StaffNotePlaces.cpp: the notes on a staff follow its clefs: each event's clef and each
// head's line again after clef changes or a new line count.
#include "document/MasterStaff.h"

#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/NoteSpelling.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

void MasterStaff::RecomputeNotePlaces()
{
    const bool clefs = TestUpdateFlags(kClefEntries);
    const bool steps = TestUpdateFlags(kStaffSteps);
    if (!clefs && !steps)
        return;
    // Before the shown voices are first worked out, the staff's own voices are those.
    const std::vector<Voice*>& voices = _shownVoices.empty() ? _voices : _shownVoices;
    for (Voice* voice : voices) {
        if (voice == nullptr)
            continue;
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next) {
            // Notes of other staves' voices count where they cross into this staff.
            if (e->GetMasterStaff() != this || e->_ibar < 0 || e->_time < 0)
                continue;
            if (clefs)
                e->SetClef(GetClefAt(BarTime{e->_ibar, e->_time}).Kind());
            auto* chord = dynamic_cast<SONote*>(e);
            if (steps && chord && !chord->IsSingleLine())
                for (Note& head : chord->_notes)
                    head._line = static_cast<int8_t>(LineOfStep(*chord, head._step));
        }
    }
}
