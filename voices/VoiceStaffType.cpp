// VoiceStaffType.cpp: the voice's walks that convert every chord when its staff changes type,
// tuning or drum map.
#include "voices/Voice.h"

#include "voices/Event.h"
#include "voices/SONote.h"

namespace {

template <class F>
void ForEachChord(Voice& voice, F f)
{
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e))
            f(*chord);
}

} // namespace

void Voice::SetSingleLineAll()
{
    for (Event* e = GetFirstEvent(); e; e = e->_next)
        e->SetSingleLine();
}

void Voice::UpdatePitchesAll()
{
    for (Event* e = GetFirstEvent(); e; e = e->_next)
        e->UpdatePitches();
}

void Voice::ApplyDrumMapAll()
{
    ForEachChord(*this, [](SONote& c) { c.ApplyDrumMap(); });
}

void Voice::ConvertToTablatureAll()
{
    ForEachChord(*this, [](SONote& c) { c.ConvertToTablature(); });
}

void Voice::KeysFromTabAll()
{
    ForEachChord(*this, [](SONote& c) { c.KeysFromTab(); });
}

void Voice::RespellFromKeysAll()
{
    ForEachChord(*this, [](SONote& c) { c.RespellFromKeys(); });
}
