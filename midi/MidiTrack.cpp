// MidiTrack.cpp: adding, ordering, timing and querying the events of one track.
#include "midi/MidiTrack.h"

#include "core/diag/Trace.h"
#include "midi/GMPrograms.h"
#include "midi/MidiNotes.h"

#include <algorithm>

namespace {

bool SetByte(unsigned char& field, int value)
{
    const auto v = static_cast<unsigned char>(value);
    if (field == v)
        return false;
    field = v;
    return true;
}

}  // namespace

MidiTrack::MidiTrack(int conductor) : _conductor(conductor) {}

bool MidiTrack::SetProgram(int program) { return SetByte(_settings.sound, program); }
bool MidiTrack::SetVolume(int volume) { return SetByte(_settings.volume, volume); }
bool MidiTrack::SetPan(int pan) { return SetByte(_settings.pan, pan); }
bool MidiTrack::SetReverb(int reverb) { return SetByte(_settings.reverb, reverb); }
bool MidiTrack::SetChorus(int chorus) { return SetByte(_settings.chorus, chorus); }

bool MidiTrack::SetMuted(bool muted)
{
    if (_settings.mute == muted)
        return false;
    _settings.mute = muted;
    return true;
}

void MidiTrack::SetDefaultName()
{
    if (!_name.empty())
        return;
    if (_settings.channel == 9)
        _name = "Drums";
    else if (_settings.sound < 128)
        _name = GMProgramNames()[_settings.sound];
}

// -- adding and removing

void MidiTrack::AddEvent(const MidiEvent& event)
{
    _events.push_back(event);
}

void MidiTrack::AddScoreEvent(MidiEvent event)
{
    if (event.IsChannelMessage())
        event.status = static_cast<uint8_t>((event.status & 0xF0) | GetChannel());
    _events.push_back(event);
    const int32_t t = _deltaMode ? 0 : event.time;
    if (event.IsNoteOn()) {
        _events.push_back({t, kNoteRef, 0, 0, static_cast<uint8_t>(_index & 0xFF)});
        _events.push_back({t, kKeyMarker, 0, event.data1, 1});
    } else if (event.IsNoteOff()) {
        _events.push_back({t, kKeyMarker, 0, event.data1, 0});
    }
}

void MidiTrack::InsertEvent(const MidiEvent& event, int index)
{
    if (index < 0 || index > NumEvents())
        return;
    _events.insert(_events.begin() + index, event);
}

void MidiTrack::AddText(int time, const std::string& text, int channel)
{
    const auto i = static_cast<int>(_texts.size());
    _events.push_back({time, kText, static_cast<uint8_t>((i >> 8) & 0xFF), static_cast<uint8_t>(i & 0xFF),
                       static_cast<uint8_t>(channel)});
    _texts.push_back(text);
}

void MidiTrack::PrependSetupEvents()
{
    int32_t firstDelta = 0;
    if (!_events.empty()) {
        firstDelta = _events.front().time;
        _events.front().time = 0;
    }
    const auto ch = static_cast<uint8_t>(GetChannel());
    auto front = [this](MidiEvent e) { _events.insert(_events.begin(), e); };
    // A track read from a file already has its name event.
    if (!_name.empty() && !HasEventOfKind(kTrackName))
        front({0, kTrackName, 0, 0, 0});
    if (_settings.bank != 0) {
        front({0, static_cast<uint8_t>(0xB0 | ch), 32, _settings.bank, 0});
        front({0, static_cast<uint8_t>(0xB0 | ch), 0, static_cast<uint8_t>(_settings.bank & 0x80 ? 0x7F : 0), 0});
    }
    front({0, static_cast<uint8_t>(0xC0 | ch), _settings.sound, 0, 0});
    front({0, static_cast<uint8_t>(0xB0 | ch), 7, _settings.volume, 0});
    front({0, static_cast<uint8_t>(0xB0 | ch), 10, _settings.pan, 0});
    front({0, static_cast<uint8_t>(0xB0 | ch), 91, _settings.reverb, 0});
    _events.front().time = firstDelta;
}

void MidiTrack::RemoveNotesFrom(int splitKey, bool keepBelow)
{
    if (_deltaMode)
        return;
    std::erase_if(_events, [&](const MidiEvent& e) {
        const int type = e.status & 0xF0;
        if (type != 0x80 && type != 0x90)
            return false;
        return keepBelow ? e.data1 >= splitKey : e.data1 < splitKey;
    });
    ToDeltaTimes();
}

void MidiTrack::MergeFrom(MidiTrack& other)
{
    EnsureAbsolute();
    other.EnsureAbsolute();
    _events.insert(_events.end(), other._events.begin(), other._events.end());
    SortByTime();
    _texts = other._texts;
    Normalize();
}

// -- time mode and order

int MidiTrack::ToDeltaTimes()
{
    _deltaMode = 1;
    for (size_t i = _events.size(); i > 1; --i)
        _events[i - 1].time -= _events[i - 2].time;
    return NumEvents();
}

int MidiTrack::ToAbsoluteTimes()
{
    _deltaMode = 0;
    for (size_t i = 1; i < _events.size(); ++i)
        _events[i].time += _events[i - 1].time;
    return NumEvents();
}

int MidiTrack::EnsureAbsolute()
{
    return _deltaMode ? ToAbsoluteTimes() : 0;
}

void MidiTrack::SortByTime()
{
    std::stable_sort(_events.begin(), _events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.time < b.time; });
}

void MidiTrack::Normalize()
{
    if (_deltaMode)
        return;
    SortByTime();
    ToDeltaTimes();
}

void MidiTrack::Rescale(int a, int b)
{
    if (a == b || b == 0)
        return;
    for (MidiEvent& e : _events)
        e.time = e.time * a / b;
}

void MidiTrack::RescaleTo960(int resolution)
{
    if (_deltaMode || resolution <= 0)
        return;
    for (MidiEvent& e : _events)
        e.time = static_cast<int32_t>(static_cast<double>(e.time) * 960.0 / resolution + 0.5);
    Normalize();
}

// -- queries

const MidiEvent* MidiTrack::GetEvent(int index) const
{
    return index >= 0 && index < NumEvents() ? &_events[static_cast<size_t>(index)] : nullptr;
}

MidiEvent* MidiTrack::GetEvent(int index)
{
    return index >= 0 && index < NumEvents() ? &_events[static_cast<size_t>(index)] : nullptr;
}

int MidiTrack::IndexAtTime(int time) const
{
    int t = 0;
    for (int i = 0; i < NumEvents(); ++i) {
        t = _deltaMode ? t + _events[static_cast<size_t>(i)].time : _events[static_cast<size_t>(i)].time;
        if (t >= time)
            return i;
    }
    return NumEvents();
}

int MidiTrack::TimeAtIndex(int index) const
{
    if (index < 0 || index >= NumEvents())
        return 0;
    int t = _events.front().time;
    for (int i = 1; i <= index; ++i)
        t += _events[static_cast<size_t>(i)].time;
    return t;
}

int MidiTrack::LastTime() const
{
    return _events.empty() ? -1 : TimeAtIndex(NumEvents() - 1);
}

int MidiTrack::FirstNoteTime() const
{
    int t = 0;
    for (const MidiEvent& e : _events) {
        t += e.time;
        if (e.IsNoteOn())
            return t;
    }
    return -1;
}

int MidiTrack::TempoAt(int time) const
{
    int tempo = 500000;
    int t = 0;
    for (const MidiEvent& e : _events) {
        t = _deltaMode ? t + e.time : e.time;
        if (t > time)
            break;
        if (e.status == kTempoChange)
            tempo = (e.data1 << 16) | (e.data2 << 8) | e.data3;
    }
    return tempo;
}

void MidiTrack::ReadInitialSettings()
{
    bool program = false, volume = false, pan = false;
    for (const MidiEvent& e : _events) {
        if ((e.status & 0xF0) == 0xC0) {
            _settings.sound = e.data1;
            program = true;
        } else if ((e.status & 0xF0) == 0xB0 && e.data1 == 7 && !volume) {
            _settings.volume = e.data2;
            volume = true;
        } else if ((e.status & 0xF0) == 0xB0 && e.data1 == 10 && !pan) {
            _settings.pan = e.data2;
            pan = true;
        }
        if (program && volume && pan)
            break;
    }
}

// -- moving events

int MidiTrack::AddToEventTime(int index, int ticks)
{
    MidiEvent* e = GetEvent(index);
    if (!e)
        return NumEvents();
    e->time += ticks;
    return 0;
}

void MidiTrack::ShiftEventAt(int time, int ticks)
{
    const int i = IndexAtTime(time);
    if (i >= NumEvents()) {
        _shiftIndex = -1;
        _shiftAmount = 0;
        return;
    }
    _events[static_cast<size_t>(i)].time += ticks;
    _shiftIndex = i;
    _shiftAmount = ticks;
}

void MidiTrack::UndoShift()
{
    if (MidiEvent* e = GetEvent(_shiftIndex))
        e->time -= _shiftAmount;
    _shiftIndex = -1;
    _shiftAmount = 0;
}

void MidiTrack::ShiftAll(int ticks)
{
    // Events moved before 0 stand at 0; the first one at or after 0 takes the whole
    // move from there, and the deltas after it stay as they are.
    int absolute = 0;
    for (MidiEvent& e : _events) {
        absolute += e.time;
        const int moved = absolute + ticks;
        if (moved < 0) {
            e.time = 0;
            continue;
        }
        e.time = moved;
        break;
    }
}

int MidiTrack::CountNotes(std::map<int, int>& histogram)
{
    EnsureAbsolute();
    std::vector<MidiNote> notes;
    PairNotes(_events, notes);
    _numNotes = static_cast<int>(notes.size());
    if (notes.size() > 1)
        AddOnsetGaps(notes, histogram);
    return ToDeltaTimes();
}

void MidiTrack::AddPitchClassWeights(std::vector<int>& weights, int mode)
{
    EnsureAbsolute();
    std::vector<MidiNote> notes;
    PairNotes(_events, notes);
    ::AddPitchClassWeights(notes, weights, mode);
    ToDeltaTimes();
}

bool MidiTrack::HasEventOfKind(uint8_t status) const
{
    return std::any_of(_events.begin(), _events.end(), [status](const MidiEvent& e) { return e.status == status; });
}
