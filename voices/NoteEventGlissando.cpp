// NoteEventGlissando.cpp: the glissando line from a note event to the next one, and its removal;
// the lyric lines in a note event's vertical range.
#include "voices/NoteEvent.h"

#include "document/MasterStaff.h"
#include "notation/AttachedShapes.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>

namespace {

// A rest, or no event at all, stands for the middle line at an end of the line.
constexpr int kMiddleLine = 4;

int TopLineOf(const Event* e)
{
    const auto* chord = dynamic_cast<const SONote*>(e);
    return chord && chord->GetNoteCount() > 0 ? chord->GetTopLine() : kMiddleLine;
}

void AdditionsChanged(Event& e)
{
    e.SetStateBits(kFmtAdditions);
    if (e._pVoice)
        e._pVoice->SetUpdateFlags(12);
}

}  // namespace

void NoteEvent::AddGlissando()
{
    MasterStaff* staff = _pVoice ? _pVoice->GetMasterStaff() : nullptr;
    // From the top head of this chord to that of the next event, in staff steps.
    std::unique_ptr<EventAddition> holder = TheAttachedShapes().MakeGlissando(
        staff, -ToStaffUnits(TopLineOf(this)), -ToStaffUnits(TopLineOf(_next)));
    if (!holder)
        return;
    EventAddition* placed = holder.get();
    AddAddition(holder.release());
    placed->CalcPosition();
    AdditionsChanged(*this);
}

int NoteEvent::RemoveGlissandos()
{
    int removed = 0;
    for (size_t i = _additions.size(); i-- > 0;) {
        if (!TheAttachedShapes().IsGlissando(*_additions[i]))
            continue;
        delete _additions[i];
        _additions.erase(_additions.begin() + static_cast<long>(i));
        ++removed;
    }
    if (removed)
        AdditionsChanged(*this);
    return removed;
}

int NoteEvent::GetYRange(int& top, int& bottom) const
{
    Event::GetYRange(top, bottom);
    const int lines = _pLyrics ? _pLyrics->GetCount() : 0;
    if (lines > 0 && _pVoice && _pVoice->_pLyricSettings) {
        const LyricsLineSettings& s = *_pVoice->_pLyricSettings;
        bottom = std::max(bottom, lines * s._baselineSkip + s._toplineDist + _pLyrics->PlacedYOffset());
    }
    return lines;
}
