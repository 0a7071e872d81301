// MidiSong.cpp: the song's tracks, its settings and the merged play list.
#include "midi/MidiSong.h"

#include <algorithm>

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

bool MidiSong::PlayOrderLess(const MidiEvent& a, const MidiEvent& b)
{
    if (a.time != b.time)
        return a.time < b.time;
    if (a.status < 0x80 && b.status < 0x80)
        return a.status > b.status;
    return a.status < b.status;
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
    std::sort(all.begin(), all.end(), PlayOrderLess);
    for (const MidiEvent& e : all)
        _playList.AddEvent(e);
}
