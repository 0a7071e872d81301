// PieceRecording.cpp: the recorded track quantised through the MIDI import and copied into the record staff.
#include "midi/piece/PieceRecording.h"

#include "core/app/AppSettings.h"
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

bool RecordedPartHasNotes(const MidiTrack& track)
{
    return std::any_of(track.Events().begin(), track.Events().end(), [](const MidiEvent& e) { return e.IsNoteOn(); });
}

}  // namespace

bool InsertRecordedMidi(Piece& piece, const RecordedMidi& recorded, std::string* error)
{
    if (!recorded.track || piece.NumStaves() < 1)
        return true;
    const RecordSettings& rs = piece._recordSettings;
    const int staffIndex = std::clamp(static_cast<int>(rs._recordStaff), 0, piece.NumStaves() - 1);
    const bool split = rs._split && staffIndex + 1 < piece.NumStaves();
    const int startBar = std::clamp(recorded.startBar, 0, piece.NumBars());

    MidiTrack all = *recorded.track;
    if (!all.IsDeltaMode())
        all.ToDeltaTimes();
    // The output's latency: what was heard late was played early.
    const double bpm = 60000000.0 / std::max(piece.GetTempoAtBar(std::min(startBar, piece.NumBars() - 1)), 1);
    const int lateTicks = static_cast<int>(std::lround(AppSettings::_startDelay / (62.5 / bpm)));
    if (lateTicks != 0 && all.NumEvents() > 0)
        all.GetEvent(0)->time = std::max(0, all.GetEvent(0)->time - lateTicks);

    struct Part
    {
        MidiTrack track;
        int staff;
    };
    std::vector<Part> parts;
    if (split) {
        MidiTrack upper = all, lower = all;
        upper.EnsureAbsolute();
        upper.RemoveNotesFrom(rs._splitPitch, false);
        lower.EnsureAbsolute();
        lower.RemoveNotesFrom(rs._splitPitch, true);
        parts.push_back({upper, staffIndex});
        parts.push_back({lower, staffIndex + 1});
    } else {
        parts.push_back({all, staffIndex});
    }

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
