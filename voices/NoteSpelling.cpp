// NoteSpelling.cpp: keys spelled in their accidental context.
#include "voices/NoteSpelling.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/KeySpelling.h"
#include "document/Clef.h"
#include "document/MasterStaff.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

namespace {

constexpr int kNatural[7] = {0, 2, 4, 5, 7, 9, 11};

int KeyOf(int step, int alteration)
{
    return (step / 7) * 12 + kNatural[step % 7] + alteration;
}

} // namespace

int LineOfStep(const Event& event, int step)
{
    return step - 7 * event.GetOttava() - Clef(event.GetClef() == 255 ? 1 : event.GetClef()).BottomStep();
}

void GetAlterationsAt(const Event& event, AlterationTable& table)
{
    const MasterStaff* staff = event.GetMasterStaff();
    if (staff && event._ibar >= 0 && event._ibar < staff->NumBars() && event._time >= 0) {
        table = staff->GetAlterationsAt(event._ibar, event._time).table;
        return;
    }
    // Outside a staff only the key of the voice's bar counts.
    Key key(0);
    if (const Voice* voice = event._pVoice; voice && event._ibar >= 0 && event._ibar < voice->GetBarCount())
        if (const StaffBar* sb = voice->GetStaffBar(event._ibar))
            key = sb->GetKey();
    table.ResetToKey(key);
}

SpelledKey FindNote(int key, const AlterationTable& table)
{
    SpelledKey out;
    if (key < 0)
        key = 0;
    const int octave = key / 12;
    // A neighbouring step whose alteration in force already sounds the key.
    for (int s = octave * 7 - 1; s <= octave * 7 + 7; ++s) {
        if (s < 0)
            continue;
        const int a = table.GetAt(s);
        if (KeyOf(s, a) == key) {
            out.step = s;
            out.alteration = a;
            return out;
        }
    }
    // Otherwise the key signature spells it, as step entry and recording do.
    const KeyStep spelled = SpellInKeySignature(key, table.GetKey().Value());
    out.step = spelled.step;
    out.alteration = spelled.alteration;
    out.showAccidental = true;
    return out;
}
