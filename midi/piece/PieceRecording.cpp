// PieceRecording.cpp: the recorded track quantised through the MIDI import and copied into the record staff.
#include "midi/piece/PieceRecording.h"

#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiImport.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// One part of the recording (all of it, or the keys above or below the split key)
// quantised into a one-staff piece of its own, read from the import's Oxel text.
bool QuantisedPart(const Piece& piece, const MidiTrack& part, int startBar, Doc& into, std::string* error)
{
    const RecordSettings& rs = piece._recordSettings;
    MidiSong song;
    MidiTrack& track = song.AddTrack();
    track = part;
    track.SetName("");
    const Meter meter = piece.GetMeter(startBar);
    const Key key = piece.GetKey(startBar);
    song.SetMeter(meter);
    song.SetKey(key);
    song.SetMeterFound(true);
    song.SetKeyFound(true);
    song.SetTempoFound(true);
    song.SetTempo(piece.GetTempoAtBar(startBar));
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    int exponent = 0;
    for (int d = meter._den[0] > 0 ? meter._den[0] : 4; d > 1; d /= 2)
        ++exponent;
    conductor.AddEvent({0, kTimeSignature, static_cast<uint8_t>(meter._num[0] > 0 ? meter._num[0] : 4),
                        static_cast<uint8_t>(exponent), 0});
    conductor.AddEvent({0, kKeySignature, static_cast<uint8_t>(static_cast<int8_t>(key.Value())), 0, 0});
    conductor.Normalize();
    PrepareSongForImport(song);
    MidiImportOptions options;
    options.tracks.resize(static_cast<size_t>(song.NumTracks()));
    options.quantisation.shortest = rs._quantValue;
    options.quantisation.gridTicks = std::max(rs._quantValue.GetTicks(), 1);
    options.quantisation.triplets = rs._triplets;
    options.quantisation.swing = rs._swing;
    // The bars must stay where they were played: rests before the first note are kept.
    options.removeLeadingBarRests = false;
    options.metronomeMarks = false;
    options.titleFromFileName = false;
    std::string oxel;
    if (!MidiSongToOxel(song, options, oxel, error))
        return false;
    ReadOxelText(into, oxel, false);
    if (into.NumPieces() < 1 || into.GetPiece(0)->NumStaves() < 1) {
        if (error)
            *error = "The recording could not be made into notes.";
        return false;
    }
    return true;
}

bool PieceHoldsNoEvent(const Piece& piece)
{
    for (int s = 0; s < piece.NumStaves(); ++s)
        for (const Voice* v : piece.GetStaff(s)->_voices)
            if (!v->IsEmpty())
                return false;
    return true;
}

// The index of the note-off that ends the note begun at `on`; -1 when none does.
int RecordedNoteEnd(const std::vector<MidiEvent>& events, size_t on)
{
    const MidiEvent& start = events[on];
    for (size_t i = on + 1; i < events.size(); ++i)
        if (events[i].IsNoteOff() && events[i].data1 == start.data1 && events[i].Channel() == start.Channel())
            return static_cast<int>(i);
    return -1;
}

bool RecordedPartHasNotes(const MidiTrack& track)
{
    return std::any_of(track.Events().begin(), track.Events().end(), [](const MidiEvent& e) { return e.IsNoteOn(); });
}

}  // namespace

void TrimRecordingBeforeStart(MidiTrack& recording, int gridTicks)
{
    recording.EnsureAbsolute();
    recording.SortByTime();
    std::vector<MidiEvent> events = recording.Events();
    std::vector<bool> dropped(events.size(), false);
    for (size_t i = 0; i < events.size(); ++i) {
        if (!events[i].IsNoteOn() || dropped[i])
            continue;
        if (events[i].time >= 0)
            break;
        const int off = RecordedNoteEnd(events, i);
        const int end = off >= 0 ? events[static_cast<size_t>(off)].time : events.back().time;
        if (end < gridTicks) {
            dropped[i] = true;
            if (off >= 0)
                dropped[static_cast<size_t>(off)] = true;
            continue;
        }
        events[i].time = 0;
        break;
    }
    // Whatever else was before the start (controllers, notes overlapping the cut one) stands at it.
    std::vector<MidiEvent> kept;
    for (size_t i = 0; i < events.size(); ++i)
        if (!dropped[i])
            kept.push_back({std::max(events[i].time, 0), events[i].status, events[i].data1, events[i].data2,
                            events[i].data3});
    MidiTrack trimmed;
    trimmed.SetStaffSettings(recording.GetStaffSettings());
    trimmed.EnsureAbsolute();
    for (const MidiEvent& e : kept)
        trimmed.AddEvent(e);
    recording = trimmed;
}

namespace {

// The time of the first note-on of a recording in absolute times; none: false.
bool FirstRecordedNote(const MidiTrack& recording, int& time)
{
    const auto first = std::find_if(recording.Events().begin(), recording.Events().end(),
                                    [](const MidiEvent& e) { return e.IsNoteOn(); });
    if (first == recording.Events().end())
        return false;
    time = first->time;
    return true;
}

// Every event of the recording `ticks` later (none before 0).
void MoveRecording(MidiTrack& recording, int ticks)
{
    MidiTrack moved;
    moved.SetStaffSettings(recording.GetStaffSettings());
    moved.EnsureAbsolute();
    for (const MidiEvent& e : recording.Events())
        moved.AddEvent({std::max(e.time + ticks, 0), e.status, e.data1, e.data2, e.data3});
    recording = moved;
}

// The voices a recording is written into: the record staff's (its chosen voice, else
// the first) and, split, the first voice of the staff below.
std::vector<Voice*> RecordTargetVoices(Piece& piece)
{
    std::vector<Voice*> targets;
    if (piece.NumStaves() < 1)
        return targets;
    const RecordSettings& rs = piece._recordSettings;
    const int staffIndex = std::clamp(static_cast<int>(rs._recordStaff), 0, piece.NumStaves() - 1);
    MasterStaff* staff = piece.GetStaff(staffIndex);
    if (!staff->_voices.empty()) {
        const bool chosen = rs._voiceIndex >= 0 && rs._voiceIndex < static_cast<int>(staff->_voices.size());
        targets.push_back(staff->_voices[chosen ? static_cast<size_t>(rs._voiceIndex) : 0]);
    }
    if (rs._split && staffIndex + 1 < piece.NumStaves() && !piece.GetStaff(staffIndex + 1)->_voices.empty())
        targets.push_back(piece.GetStaff(staffIndex + 1)->_voices.front());
    return targets;
}

}  // namespace

void AlignRecordingStart(Piece& piece, MidiTrack& recording, int gridTicks, bool force)
{
    recording.EnsureAbsolute();
    recording.SortByTime();
    int first = 0;
    if (force || PieceHoldsNoEvent(piece)) {
        if (FirstRecordedNote(recording, first))
            MoveRecording(recording, -first);
        return;
    }
    // Playing began before the piece's start: the piece's music moves later by as much,
    // in whole grid steps, so that what was played early keeps its place against it.
    const int grid = std::max(gridTicks, 1);
    const int early = FirstRecordedNote(recording, first) && first < 0 ? -first : 0;
    const int shift = (early + grid / 2) / grid * grid;
    if (shift > 0) {
        // The voices the recording is written into keep their places: the recording replaces them.
        const std::vector<Voice*> targets = RecordTargetVoices(piece);
        for (int s = 0; s < piece.NumStaves(); ++s)
            for (Voice* v : piece.GetStaff(s)->_voices) {
                if (v->IsEmpty() || std::find(targets.begin(), targets.end(), v) != targets.end())
                    continue;
                v->PrependRests(shift, 0);
                v->Rebar(v->GetFirstEvent(), 0, 0, nullptr, false, -1);
            }
        piece.SetUpdateFlags(60);
        MoveRecording(recording, shift);
    }
    TrimRecordingBeforeStart(recording, gridTicks);
}

bool InsertRecordedMidi(Piece& piece, const RecordedMidi& recorded, std::string* error)
{
    if (!recorded.track || piece.NumStaves() < 1)
        return true;
    // A recording cannot begin after the piece's start it was counted in to.
    if (recorded.barsRemoved < 0 && RecordedPartHasNotes(*recorded.track)) {
        if (error)
            error->clear();
        return false;
    }
    const RecordSettings& rs = piece._recordSettings;
    const int staffIndex = std::clamp(static_cast<int>(rs._recordStaff), 0, piece.NumStaves() - 1);
    const bool split = rs._split && staffIndex + 1 < piece.NumStaves();
    const int startBar = std::clamp(recorded.startBar, 0, piece.NumBars());

    MidiTrack all = *recorded.track;
    all.EnsureAbsolute();
    const double bpm = 60000000.0 / std::max(piece.GetTempoAtBar(std::min(startBar, piece.NumBars() - 1)), 1);
    int firstNote = 0;
    FirstRecordedNote(all, firstNote);
    Trace("Aufnahme beginnt bei Miditick %d\n", firstNote);
    Trace("%d\n", static_cast<int>(rs._tempoFactor * 100.0f));
    Trace("%d\n", static_cast<int>(static_cast<float>(bpm) * 100.0f));
    // The output's latency: what was heard late was played early.
    const int lateTicks = static_cast<int>(std::lround(AppSettings::_startDelay / (62.5 / bpm)));
    if (lateTicks != 0)
        for (int i = 0; i < all.NumEvents(); ++i)
            all.GetEvent(i)->time -= lateTicks;
    // Before the start lies only what was played too early: cut at an insertion point,
    // aligned to the piece's start otherwise.
    const int grid = std::max(rs._quantValue.GetTicks(), 1);
    if (startBar > 0 || rs._startMode != 0) {
        TrimRecordingBeforeStart(all, grid);
    } else {
        // The bars of count-in that were played into become bars before the piece's music
        // (an empty piece instead begins with the first note played).
        if (recorded.barsRemoved > 0 && !PieceHoldsNoEvent(piece) && !piece.InsertBars(0, recorded.barsRemoved)) {
            if (error)
                *error = "The recording needs more bars than a piece can hold.";
            return false;
        }
        AlignRecordingStart(piece, all, grid);
    }

    struct Part
    {
        MidiTrack track;
        int staff;
    };
    std::vector<Part> parts;
    if (split) {
        MidiTrack upper = all, lower = all;
        upper.RemoveNotesFrom(rs._splitPitch, false);
        lower.RemoveNotesFrom(rs._splitPitch, true);
        parts.push_back({upper, staffIndex});
        parts.push_back({lower, staffIndex + 1});
    } else {
        parts.push_back({all, staffIndex});
    }
    for (Part& part : parts)
        part.track.Normalize();

    for (const Part& part : parts) {
        if (!RecordedPartHasNotes(part.track))
            continue;
        Doc quantised;
        if (!QuantisedPart(piece, part.track, std::min(startBar, piece.NumBars() - 1), quantised, error))
            return false;
        Piece& source = *quantised.GetPiece(0);
        MasterStaff* sourceStaff = source.GetStaff(0);
        if (!sourceStaff || sourceStaff->_voices.empty())
            continue;
        const int bars = source.NumBars();
        if (startBar + bars > piece.NumBars() && !piece.AppendBars(startBar + bars - piece.NumBars())) {
            if (error)
                *error = "The recording needs more bars than a piece can hold.";
            return false;
        }
        MasterStaff* staff = piece.GetStaff(part.staff);
        const int voiceIndex = part.staff == staffIndex && rs._voiceIndex >= 0 &&
                                       rs._voiceIndex < static_cast<int>(staff->_voices.size())
                                   ? rs._voiceIndex
                                   : 0;
        Voice* target = staff->_voices[static_cast<size_t>(voiceIndex)];
        target->ClearBars(startBar, startBar + bars - 1);
        std::unordered_map<const Event*, Event*> copies;
        sourceStaff->_voices.front()->CopyBars(0, startBar, bars, *target, copies);
    }
    piece.SetUpdateFlags(60);
    piece._midiTracksValid = false;
    return true;
}
