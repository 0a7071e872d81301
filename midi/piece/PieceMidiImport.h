// PieceMidiImport.h: a MIDI file made into a piece: the song's meters, keys and
// tempos become the piece's, every track with notes one staff whose rhythm the
// quantisation of the import found. The piece is written as Oxel text and read
// by the Oxel reader, so an import is also a text one can look at.
#pragma once

#include "midi/MidiImport.h"

#include <filesystem>
#include <memory>
#include <string>

class Doc;
struct FileLoadInfo;
struct OxelMidiBlock;
class MidiSong;
class OxelProgress;

// The song's facts the import dialog shows: meter, key, tempo, length and the tracks.
struct MidiImportSummary
{
    std::string meter;
    int keySharps = 0;
    int bpm = 120;
    int bars = 0;
    int seconds = 0;
    int suggestedGrid = 0;   // ticks, 0 none
    std::vector<std::string> trackLines;   // "n: name, k Notes [proposed value]"
};
MidiImportSummary SummariseMidiSong(MidiSong& song);

// Prepares a song made in memory (a recording) as the file reader prepares the songs
// it reads: 960 ticks a quarter, a guessed key when none was given.
void PrepareSongForImport(MidiSong& song);

// The Oxel text of one piece made from the song (tracks from 1 on; 0 is the conductor).
// False with the reason when nothing can be made of it.
// With a progress window, its step line names the voices' creation and its voice
// line the track being made into a staff.
bool MidiSongToOxel(MidiSong& song, MidiImportOptions& options, std::string& oxel, std::string* error,
                    OxelProgress* progress = nullptr);

// Reads the file and adds its piece to the document (replacing the document's content
// unless `append`); false with the reason. `progress`, when given, shows the step.
bool ImportMidiFileIntoDoc(Doc& doc, const std::filesystem::path& path, bool append,
                           MidiImportOptions options, std::string* error, OxelProgress* progress = nullptr);

// The options a document's "Midi" block gives (its Set lines and track list) for a song
// of `trackCount` tracks.
MidiImportOptions MidiImportOptionsFromOxel(const OxelMidiBlock& block, int trackCount);
// The Oxel text of the piece a document's "Midi" block imports; false with the reason.
bool MidiBlockToOxel(const OxelMidiBlock& block, std::string& oxel, std::string* error);

// Asks for the options of one import (the MIDI import dialog); false: the import is cancelled.
using MidiImportAsk = bool (*)(MidiSong& song, MidiImportOptions& options, const std::string& fileName);
// Makes the document loader read MIDI files through this import, asking with `ask`
// unless the load wants no dialog (null: never asks), and the Oxel reader's "Midi" blocks.
void InstallMidiImport(MidiImportAsk ask);

// Opens the window a MIDI file load runs under (null: none); the load writes its status
// lines to it (0 the file, 1 the step, 2 the voice) and closes it by deleting it.
using MidiImportProgressOpen = std::unique_ptr<OxelProgress> (*)();
// Loads of MIDI files through the import show their progress through `open` (null: none).
void InstallMidiImportProgress(MidiImportProgressOpen open);
