// VoiceBeamList.cpp: the voice's operations on its beam list that other parts of the program
// call (removing and resetting a beam, its size and fan, range updates and locations),
// the staff's active voice, and the note pairs of the playback code.
#include "voices/Voice.h"

#include "document/MasterStaff.h"
#include "midi/MidiTrack.h"
#include "notation/Beam.h"
#include "voices/Event.h"

#include <algorithm>
#include <functional>

namespace {

constexpr uint8_t kGeometryValid = 1;   // _analysis bit 0

// A beam takes part in a range operation over bars a..b; a = 0 with b = -1 means every beam.
bool InRange(const Beam& beam, int a, int b)
{
    if (a == 0 && b == -1)
        return true;
    const int from = beam.StartBar();
    const int to = beam.EndBar();
    return (from >= a && from <= b) || (to >= a && to <= b);
}

} // namespace

Beam* Voice::FindBeamStartingAt(const Event* first) const
{
    for (Beam* b : _beams)
        if (b->_from == first)
            return b;
    return nullptr;
}

void Voice::RemoveBeamOf(const Event* e)
{
    Beam* b = FindBeam(e);
    if (!b)
        return;
    _beams.erase(std::remove(_beams.begin(), _beams.end(), b), _beams.end());
    delete b;
}

void Voice::ResetBeamAt(const Event* first)
{
    if (Beam* b = FindBeamStartingAt(first))
        b->ResetToAuto();
}

void Voice::SetBeamNoteSize(const Event* first, int size)
{
    Beam* b = FindBeamStartingAt(first);
    if (!b)
        return;
    b->_userFlags |= Beam::kUserSize;
    b->_analysis &= static_cast<uint8_t>(~kGeometryValid);
    b->_noteSize = static_cast<uint8_t>(size);
    b->Update();
}

void Voice::SetBeamFan(const Event* first, int fan)
{
    Beam* b = FindBeamStartingAt(first);
    if (!b)
        return;
    b->_userFlags &= static_cast<uint8_t>(~(Beam::kFanOpen | Beam::kFanClose));
    if (fan == 1)
        b->_userFlags |= Beam::kFanOpen;
    else if (fan == -1)
        b->_userFlags |= Beam::kFanClose;
}

void Voice::InvalidateBeams(int a, int b)
{
    for (Beam* beam : _beams)
        if (InRange(*beam, a, b))
            beam->_analysis &= static_cast<uint8_t>(~kGeometryValid);
}

void Voice::FitBeamStems(int a, int b)
{
    for (Beam* beam : _beams)
        if (InRange(*beam, a, b))
            beam->FitStemsToBeam();
}

void Voice::UpdateBeams(int a, int b)
{
    for (Beam* beam : _beams)
        if (InRange(*beam, a, b) && !(beam->_analysis & kGeometryValid))
            beam->Update();
}

void Voice::BeamPostStep(int first, int last)
{
    DecideBeamLocations();
    if (!_beamsJoined && (first > 0 || last < GetBarCount() - 1)) {
        // Some systems of a voice whose beams were all cut at the system lines: a beam in
        // them is a piece of a cut beam or has an end event in them. The events tell that
        // without fetching both ends of every beam of the voice.
        // An address outside the lowest and highest of the bars' events is none of them: a
        // voice's events mostly lie in memory in the order they were read, so most beams of a
        // long voice are told apart by two comparisons instead of a search.
        const std::vector<const Event*> events = EventsOfBarsByAddress(first, last);
        const auto inBars = [&events](const Event* e) {
            return e && !events.empty() && !std::less<const Event*>()(e, events.front())
                   && !std::less<const Event*>()(events.back(), e) && std::binary_search(events.begin(), events.end(), e);
        };
        for (Beam* beam : _beams)
            if (beam->_fromMode >= 0 || beam->_toMode >= 0 || inBars(beam->_from) || inBars(beam->_to))
                beam->Update();
        return;
    }
    // The slope follows the x positions, which every justification changes; user heights
    // are kept relative to the automatic ones, so updating again is stable.
    // A beam cut at a system line is updated in every piece: the pieces may have been cut anew.
    for (Beam* beam : _beams)
        if ((beam->EndBar() >= first && beam->StartBar() <= last) || beam->_fromMode >= 0 || beam->_toMode >= 0)
            beam->Update();
}

void Voice::DecideBeamLocations()
{
    for (Beam* beam : _beams)
        if (!(beam->_analysis & kGeometryValid))
            beam->DecideLocation();
}

void Voice::TakeBeamLocationsFromVoice()
{
    for (Beam* beam : _beams)
        beam->TakeLocationFromVoice();
}

void Voice::ResetBeamLocations(bool keepUser)
{
    for (Beam* beam : _beams) {
        if (keepUser && beam->_locSetting == Beam::USER)
            continue;
        if (beam->_location != Beam::TODO) {
            beam->_analysis &= static_cast<uint8_t>(~kGeometryValid);
            beam->_location = Beam::TODO;
        }
        beam->_locSetting = Beam::VOICE;
    }
}

void Voice::RequestAutoBeams()
{
    SetUpdateFlags(12);
    for (int bar = 0; bar < GetBarCount(); ++bar)
        GetBarRecord(bar).SetFlags(1);
}

void Voice::ResetUserBeams(Event* first, Event* last)
{
    if (!first)
        return;
    for (Event* e = first; e; e = e->_next) {
        if (e->_beamUser & 3) {
            if (Beam* b = FindBeam(e))
                b->ClearEnds();
        }
        if (e == last)
            break;
    }
    SetUpdateFlags(12);
    GetBarRecord(first->_ibar).SetFlags(1);
    if (last)
        GetBarRecord(last->_ibar).SetFlags(1);
}

void Voice::SubdivideBeamsAround(Event* first, Event* last)
{
    if (first && first->_prev && first->_prev->_beamMember && !first->_prev->_beamStart)
        first->_prev->SetBeamDivision(1);
    if (last && last->_beamMember && !last->_beamEnd)
        last->SetBeamDivision(1);
}

bool Voice::IsActiveVoice() const
{
    const MasterStaff* staff = GetMasterStaff();
    return staff && staff->_activeVoice == _voiceIndex;
}

void Voice::MakeActiveVoice()
{
    if (MasterStaff* staff = GetMasterStaff())
        staff->SetActiveVoice(_voiceIndex);
}

void Voice::TakeTrackVolume()
{
    if (_pMidiTrack)
        _trackVolume = _pMidiTrack->GetStaffSettings().volume;
}

void Voice::AddNotePairs(const std::vector<std::pair<int, int>>& notes, int channel, MidiTrack& track, int start,
                         int length, bool score)
{
    for (const auto& [key, velocity] : notes) {
        const auto k = static_cast<uint8_t>(key);
        const auto v = static_cast<uint8_t>(velocity);
        const MidiEvent on{start, static_cast<uint8_t>(0x90 + (channel & 15)), k, v, 0};
        const MidiEvent off{start + length - 2, static_cast<uint8_t>(0x80 + (channel & 15)), k, v, 0};
        for (const MidiEvent& m : {on, off}) {
            if (score)
                track.AddScoreEvent(m);
            else
                track.AddEvent(m);
        }
    }
}
