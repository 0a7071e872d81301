// MidiSong.cpp: the song's tracks, its settings and the merged play list.
#include "midi/MidiSong.h"

#include <algorithm>
#include <cstdint>

MidiSong::MidiSong(int resolution)
    : _resolution(resolution), _meter(1, 4, 4, 4, 4, 4, 4)
{
}

void MidiSong::Clear()
{
    _tracks.clear();
    _shift = 0;
    _barsRemoved = 0;
    _suggestedGrid = 0;
    _gridFlags[0] = _gridFlags[1] = 0;
    _key = Key();
    _meter = Meter(1, 4, 4, 4, 4, 4, 4);
    _tempo = 500000;
    _meterFound = _keyFound = _tempoFound = 0;
    _trackNames.clear();
}

MidiTrack& MidiSong::AddTrack()
{
    _tracks.push_back(std::make_unique<MidiTrack>());
    _tracks.back()->SetIndex(NumTracks() - 1);
    return *_tracks.back();
}

MidiTrack& MidiSong::InsertConductorTrack()
{
    _tracks.insert(_tracks.begin(), std::make_unique<MidiTrack>(1));
    return *_tracks.front();
}

MidiTrack* MidiSong::GetTrack(int index) const
{
    return index >= 0 && index < NumTracks() ? _tracks[static_cast<size_t>(index)].get() : nullptr;
}

void MidiSong::SaveTempoFactorAndSet(float factor)
{
    _savedTempoFactor = _tempoFactor;
    _tempoFactor = factor;
}

bool MidiSong::SetMainVolume(int volume)
{
    const auto v = static_cast<int8_t>(std::clamp(volume, 0, 127));
    if (v == _mainVolume)
        return false;
    _mainVolume = v;
    return true;
}

void MidiSong::AddTrackName(const MidiTrack& track)
{
    if (!track.GetName().empty())
        _trackNames.push_back(track.GetName());
}

namespace {

// A note-on with velocity 0 ends a note: it sorts with the note-offs, so that a
// note struck again at the same tick is not cut by the end of the one before.
int MidiSongOrderStatus(const MidiEvent& e)
{
    if ((e.status & 0xF0) == 0x90 && e.data2 == 0)
        return 0x80 | (e.status & 15);
    return e.status;
}

}  // namespace

bool MidiSong::PlayOrderLess(const MidiEvent& a, const MidiEvent& b)
{
    if (a.time != b.time)
        return a.time < b.time;
    if (a.status < 0x80 && b.status < 0x80)
        return a.status > b.status;
    return MidiSongOrderStatus(a) < MidiSongOrderStatus(b);
}

void MidiSong::MergeTracks()
{
    _playList = MidiTrack();
    _playList.EnsureAbsolute();
    size_t total = 0;
    for (const auto& t : _tracks)
        total += t->Events().size();
    std::vector<MidiEvent> all;
    all.reserve(total);
    for (const auto& t : _tracks) {
        t->EnsureAbsolute();
        all.insert(all.end(), t->Events().begin(), t->Events().end());
    }
    // Stable: events of one kind at one tick keep their track order and the order they were added in.
    std::stable_sort(all.begin(), all.end(), PlayOrderLess);
    for (const MidiEvent& e : all)
        _playList.AddEvent(e);
}

void MidiSong::RemoveTrack(int index)
{
    if (index < 0 || index >= NumTracks())
        return;
    _tracks.erase(_tracks.begin() + index);
    for (int i = 0; i < NumTracks(); ++i)
        if (!_tracks[static_cast<size_t>(i)]->IsConductor())
            _tracks[static_cast<size_t>(i)]->SetIndex(i);
}

void MidiSong::AddReadTrack(std::unique_ptr<MidiTrack> track)
{
    const std::set<int> channels = track->Channels();
    if (channels.empty()) {
        AddTrackName(*track);
        return;
    }
    auto keep = [this](std::unique_ptr<MidiTrack> t, int channel) {
        t->SetChannelSetting(channel);
        t->ToDeltaTimes();
        t->ReadInitialSettings();
        t->SetIndex(NumTracks());
        _tracks.push_back(std::move(t));
    };
    if (channels.size() == 1) {
        keep(std::move(track), *channels.begin());
        return;
    }
    track->EnsureAbsolute();
    std::set<int> withNotes;
    for (const MidiEvent& e : track->Events())
        if (e.IsNoteOn())
            withNotes.insert(e.Channel());
    if (withNotes.empty()) {
        AddTrackName(*track);
        return;
    }
    // Messages of no channel (system exclusive, the name) go with the first channel that plays.
    bool first = true;
    for (int channel : withNotes) {
        auto part = std::make_unique<MidiTrack>();
        part->EnsureAbsolute();
        part->SetName(track->GetName());
        part->UseChannel(channel);
        int notes = 0;
        for (const MidiEvent& e : track->Events()) {
            const bool mine = e.IsChannelMessage() ? e.Channel() == channel : (first || e.status == kTrackName);
            if (!mine)
                continue;
            part->AddEvent(e);
            notes += e.IsNoteOn() ? 1 : 0;
        }
        part->SetNoteCount(notes);
        keep(std::move(part), channel);
        first = false;
    }
    for (int channel : channels)
        if (!withNotes.count(channel))
            AddTrackName(*track);
}

void MidiSong::NormalizeResolution()
{
    if (_resolution == 960 || _resolution <= 0) {
        _resolution = 960;
        return;
    }
    for (auto& t : _tracks) {
        t->EnsureAbsolute();
        t->RescaleTo960(_resolution);
    }
    _resolution = 960;
}

int MidiSong::NormalizeStart()
{
    int first = INT32_MAX;
    for (auto& t : _tracks)
        if (t->NumEvents() > 0) {
            t->EnsureAbsolute();
            first = std::min(first, t->GetEvent(0)->time);
            t->Normalize();
        }
    if (first == INT32_MAX || first >= 0)
        return 0;
    for (auto& t : _tracks)
        t->ShiftAll(-first);
    _shift += -first;
    return -first;
}

void MidiSong::PrepareForExport()
{
    for (auto& t : _tracks)
        if (!t->IsConductor())
            t->PrependSetupEvents();
}

int MidiSong::CountNoteOns() const
{
    int n = 0;
    for (const auto& t : _tracks)
        for (const MidiEvent& e : t->Events())
            n += e.IsNoteOn() ? 1 : 0;
    return n;
}

// -- count-in and start shift

namespace {

void MakeSongTrackDelta(MidiTrack& t)
{
    if (!t.IsDeltaMode())
        t.ToDeltaTimes();
}

}  // namespace

int MidiSong::BarLength() const
{
    const int num = _meter._num[0] > 0 ? _meter._num[0] : 4;
    const int den = _meter._den[0] > 0 ? _meter._den[0] : 4;
    return num * _resolution * 4 / den;
}

int MidiSong::GetFirstEventTime()
{
    int first = 0x7FFFFFFF;
    for (size_t i = 1; i < _tracks.size(); ++i) {
        MidiTrack& t = *_tracks[i];
        if (t.NumEvents() < 2)
            continue;
        MakeSongTrackDelta(t);
        first = std::min(first, t.GetEvent(0)->time);
    }
    return first;
}

bool MidiSong::HasLeadingRest()
{
    const int first = GetFirstEventTime();
    return first != 0x7FFFFFFF && first > _resolution / 6;
}

void MidiSong::ShiftAllTracks(int ticks)
{
    if (ticks == 0)
        return;
    for (auto& t : _tracks)
        if (t->NumEvents() > 0) {
            MakeSongTrackDelta(*t);
            t->GetEvent(0)->time += ticks;
        }
}

int MidiSong::PrepareCountIn(int bars)
{
    const int first = GetFirstEventTime();
    _earliestNote = first;
    _startShift = false;
    int result = 0;
    const bool leadingRest = first != 0x7FFFFFFF && first > _resolution / 6;
    if (!leadingRest)
        _shift = bars * BarLength();
    else if (bars > 0)
        _shift = (bars - 1) * BarLength();
    else {
        _shift = (first % 960) - first;
        result = -_shift / 960;
    }
    if (first == 0x7FFFFFFF && bars == 0)
        _shift = 0;
    ShiftAllTracks(_shift);
    return result;
}

int MidiSong::PrepareStart(int bars, int& start, bool fromSetting)
{
    if (start != 0 || fromSetting) {
        const int first = GetFirstEventTime();
        _earliestNote = first;
        if (first != start || start >= BarLength()) {
            _shift = bars * BarLength();
            _startShift = true;
            for (auto& t : _tracks) {
                MakeSongTrackDelta(*t);
                t->ShiftEventAt(start, _shift);
            }
            return 0;
        }
        start = 0;
    }
    return PrepareCountIn(bars);
}

void MidiSong::RemoveCountIn()
{
    _barsRemoved = 0;
    const int first = GetFirstEventTime();
    if (first == 0x7FFFFFFF || _shift < 0) {
        // Nothing was played, or the run skipped the empty quarters before the piece's first
        // note: taking the whole move back keeps what was played in its place against the music.
        UndoShift();
        return;
    }
    const int bar = BarLength();
    int removed = 0;
    // Bars of count-in that hold nothing go; the first bar anything was played in stays,
    // with every bar after it.
    for (int t = first - bar; t > -(_resolution / 6) && _shift >= bar; t -= bar) {
        _shift -= bar;
        ++removed;
    }
    ShiftAllTracks(-removed * bar);
    _barsRemoved = bar > 0 ? _shift / bar : 0;
}

void MidiSong::UndoShift()
{
    if (_shift == 0)
        return;
    ShiftAllTracks(-_shift);
    _shift = 0;
}

void MidiSong::UndoStartShift()
{
    if (_shift == 0)
        return;
    for (auto& t : _tracks) {
        MakeSongTrackDelta(*t);
        t->UndoShift();
    }
    _shift = 0;
    _startShift = false;
}

int EffectiveTrackVolume(int mainVolume, int trackVolume, bool muted)
{
    return muted ? 0 : std::clamp((mainVolume * (trackVolume & 0x7F) + 64) / 127, 0, 127);
}
