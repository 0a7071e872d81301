// PieceMidi.cpp: a piece turned into a MIDI song: one track per channel group of voices,
// filled by the voices along the play order, and a conductor track in front with the
// tempo changes, key and time signatures and the bar, beat and end markers.
#include "document/ChannelAllocator.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "midi/MidiSong.h"
#include "voices/Voice.h"

namespace {

MidiEvent TempoEvent(int time, int tempo)
{
    return {time, kTempoChange, static_cast<uint8_t>((tempo >> 16) & 0xFF), static_cast<uint8_t>((tempo >> 8) & 0xFF),
            static_cast<uint8_t>(tempo & 0xFF)};
}

// The number of times 2 divides the denominator.
int Exponent(int denominator)
{
    int e = 0;
    while (denominator > 1 && denominator % 2 == 0) {
        denominator /= 2;
        ++e;
    }
    return e;
}

MidiEvent TimeSignature(int time, const Meter& m)
{
    return {time, kTimeSignature, m._num[0], static_cast<uint8_t>(Exponent(m._den[0])), 0};
}

MidiEvent KeySignature(int time, Key key)
{
    return {time, kKeySignature, static_cast<uint8_t>(static_cast<int8_t>(key.Value())), 0, 0};
}

}  // namespace

void Piece::AddConductorTempoEvents(MidiTrack& conductor, const std::vector<PlayOrderEntry>& order)
{
    const BarTime start{0, 0};
    if (!_tempoChanges.empty() && _tempoChanges.front().position == start)
        _tempoChanges.front().tempo = _playSettings.tempo;
    else
        SetTempoChange(_playSettings.tempo, start);
    int previous = -1;
    for (const PlayOrderEntry& entry : order) {
        const int b = entry.bar;
        bool ownEntry = false;
        for (const TempoChange& t : _tempoChanges)
            ownEntry = ownEntry || t.position == BarTime{b, 0};
        // After a jump the tempo of the bar is said again.
        if (b != previous + 1 && !ownEntry)
            conductor.AddEvent(TempoEvent(entry.startTime, GetTempoAtBar(b)));
        for (const TempoChange& t : _tempoChanges)
            if (t.position.bar == b)
                conductor.AddEvent(TempoEvent(entry.startTime + t.position.time, t.tempo));
        previous = b;
    }
}

void Piece::AddConductorMarkers(MidiTrack& conductor, const std::vector<PlayOrderEntry>& order)
{
    int firstStart = order.empty() ? 0 : order.front().startTime;
    for (size_t i = 0; i < order.size(); ++i) {
        const int b = order[i].bar;
        const int t = order[i].startTime;
        const MasterBar* bar = _barList.GetBar(static_cast<unsigned>(b));
        const auto hi = static_cast<uint8_t>((b >> 8) & 0xFF);
        const auto lo = static_cast<uint8_t>(b & 0xFF);
        conductor.AddEvent({t, kBarMarker, 255, hi, lo});
        const int den = bar->_meter._den[0] > 0 ? bar->_meter._den[0] : 4;
        const int beat = 3840 / den;
        const int number = bar->_number;
        const auto nhi = static_cast<uint8_t>((number >> 8) & 0xFF);
        const auto nlo = static_cast<uint8_t>(number & 0xFF);
        if (b != 0) {
            const int length = bar->_actualLength > 0 ? bar->_actualLength : bar->_nominalLength;
            for (int j = 0; j * beat < length; ++j)
                conductor.AddEvent({t + j * beat, kBeat, static_cast<uint8_t>(j + 1), nhi, nlo});
            continue;
        }
        // A pickup bar starts late: its first beats are counted but not marked.
        for (int j = 0; j * beat < bar->_nominalLength; ++j) {
            if (j * beat < firstStart)
                continue;
            const int at = i == 0 ? j * beat : t + (j * beat - firstStart);
            conductor.AddEvent({at, kBeat, static_cast<uint8_t>(j + 1), nhi, nlo});
        }
    }
    if (!order.empty()) {
        const PlayOrderEntry& last = order.back();
        conductor.AddEvent({last.startTime + _barList.GetBar(static_cast<unsigned>(last.bar))->_nominalLength,
                            kEndMarker, 0, 0, 0});
    }
}

int Piece::BuildMidiTracks(MidiSong& song, bool markers, bool channelMode)
{
    if (TestUpdateFlags(32))
        return 1;
    song.Clear();
    const std::vector<PlayOrderEntry> order = BuildPlayOrder();
    song.SetMainVolume(_playSettings.volume);
    song.SetTempo(_playSettings.tempo);
    if (NumBars() > 0)
        song.SetMeter(GetMeter(0));
    song.SetTempoFactor(_playSettings.tempoFactor);

    ChannelAllocator allocator(*this);
    const int mode = channelMode ? _midiChannels : 3;
    for (int s = 0; s < NumStaves(); ++s) {
        MasterStaff* staff = GetStaff(s);
        for (int v = 0; v < staff->NumVoices(); ++v) {
            Voice* voice = staff->_voices[static_cast<size_t>(v)];
            if (channelMode && v > 0 && voice->IsEmpty())
                continue;
            ChannelAllocator::Result r;
            allocator.Allocate(r, s, v, mode);
            MidiTrack* track = nullptr;
            if (r.newTrack) {
                track = &song.AddTrack();
                track->SetName(staff->_name);
                staff->_midi.channel = static_cast<signed char>(r.channel);
                track->SetStaffSettings(staff->_midi);
            } else {
                // The song's tracks are counted before the conductor track is put in front.
                track = song.GetTrack(r.trackIndex);
            }
            if (!track)
                continue;
            if (r.kind == 0) {
                voice->_pMidiTrack = track;
                if (v == 0)
                    staff->_pMidiTrack = track;
                track->SetVolume(voice->_trackVolume);
            } else {
                staff->_pMidiTrack = track;
            }
            track->EnsureAbsolute();
            voice->BuildPlaybackData(*track, order, _playSettings, markers);
            track->Normalize();
        }
    }

    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    AddConductorTempoEvents(conductor, order);
    for (int b = 0; b < NumBars(); ++b) {
        const MasterBar* bar = _barList.GetBar(static_cast<unsigned>(b));
        if (bar->_meterChange && bar->_meter._kind == 1)
            conductor.AddEvent(TimeSignature(bar->_startTime, bar->_meter));
        if (bar->_keyChange)
            conductor.AddEvent(KeySignature(bar->_startTime, bar->_key));
    }
    if (markers)
        AddConductorMarkers(conductor, order);
    if (NumBars() > 0) {
        const MasterBar* first = _barList.GetBar(0);
        const int t = conductor.NumEvents() > 0 ? conductor.GetEvent(0)->time : 0;
        conductor.InsertEvent(KeySignature(t, first->_key), 0);
        if (first->_meter._kind == 1)
            conductor.InsertEvent(TimeSignature(t, first->_meter), 0);
    }
    conductor.SortByTime();
    conductor.Normalize();
    _midiTracksValid = true;
    return 0;
}
