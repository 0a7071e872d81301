// AccidentalReach.cpp: the printed boxes of a chord's accidentals.
#include "layout/format/AccidentalReach.h"

#include "voices/BarRecord.h"
#include "voices/ChordLayout.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>

void AccidentalBoxes(const SONote& chord, std::vector<CRect>& boxes)
{
    if (!chord._hasAccidentals || (chord._display & kHideAccidentals))
        return;
    const ChordMetrics m = GetChordMetrics(chord, chord._noteSize);
    for (const Note& n : chord._notes) {
        if (n._acc == 0)
            continue;
        const StaffGlyphBox glyph = m.Box(n.GetAccidentalGlyph());
        const int left = n._accX + n._accShift + glyph.left;
        const int y = -chord.ToStaffUnits(n._line);
        if (glyph.Width() > 0 && glyph.Height() > 0)
            boxes.emplace_back(left, y + glyph.top, left + glyph.Width(), y + glyph.bottom);
    }
}

void ExtendBarExtentsByAccidentals(Voice& voice, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, voice.GetBarCount() - 1);
    std::vector<CRect> boxes;
    for (int b = first; b <= last; ++b) {
        BarRecord& record = voice.GetBarRecord(b);
        Event* e = record._first;
        for (int n = 0; e && n < record._count; ++n, e = e->_next) {
            // A chord drawn in another staff counts there, as the voice's own extents do.
            const SONote* chord = e->AsChord();
            if (!chord || e->_extern != 0 || e->_ibar != b)
                continue;
            boxes.clear();
            AccidentalBoxes(*chord, boxes);
            for (const CRect& r : boxes) {
                record._top = std::min(record._top, static_cast<int32_t>(r.top));
                record._bottom = std::max(record._bottom, static_cast<int32_t>(r.bottom));
            }
        }
    }
}
