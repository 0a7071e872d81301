// MidiFile.h: Standard MIDI Files (".mid", ".midi", ".kar") read into a song and written from its tracks.
//
// A file is read whole into memory and its chunks are found by walking the chunk
// headers, so a chunk header never gets lost at a buffer boundary. Writing builds
// the whole file in memory; Close puts it on disk through the atomic writer and
// reports any failure, so an export never claims success for half a file.
#pragma once

#include "midi/MidiEvent.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class MidiSong;
class MidiTrack;

// One meta event of a track chunk, at its absolute time.
struct SmfMeta
{
    int32_t time = 0;
    uint8_t type = 0;
    std::string data;
    int channel = -1;   // of the last channel message before it, -1 when none
    size_t eventIndex = 0;   // the number of events read before it
};

// The events of one track chunk: MIDI messages (system exclusive as one start
// event, one event per byte and a closing 0xF7) and tempo changes at absolute
// times, and the meta events beside them.
struct SmfTrackData
{
    std::vector<MidiEvent> events;
    std::vector<SmfMeta> metas;
    bool ended = false;   // an end-of-track event was found
};

class MidiFile
{
public:
    MidiFile() = default;
    ~MidiFile();
    MidiFile(const MidiFile&) = delete;
    MidiFile& operator=(const MidiFile&) = delete;

    // Reading: false with the reason when the file cannot be read or is no MIDI file.
    bool OpenRead(const std::filesystem::path& path, std::string* error = nullptr);
    // The same from bytes already in memory (tests, fuzzing).
    bool OpenBytes(std::string bytes, std::string* error = nullptr);
    // Fills a cleared song; false with the reason ("No track contained!") when
    // there is nothing to read. A faulty chunk ends the reading; the song keeps
    // the tracks before it and the reason is given, the result is still true.
    // Both are shown to the user in an error box as the reading meets them.
    bool ReadSong(MidiSong& song, std::string* error = nullptr);
    // Whether the last ReadSong showed its reason in an error box.
    bool ErrorShown() const { return _errorShown; }
    int GetFormat() const { return _format; }
    int GetTrackCount() const { return _trackCount; }
    int GetDivision() const { return _division; }
    // The events and metas of track chunk i as the chunk layer reads them.
    SmfTrackData ReadTrackChunk(int index) const;

    // Writing.
    bool OpenWrite(const std::filesystem::path& path, int format);
    void RegisterTrack(MidiTrack* track, int position = -1);
    // Encodes the registered tracks at `division` ticks per quarter; the tracks
    // themselves are left as they are.
    void WriteSong(int division);
    // The bytes written so far (complete after WriteSong).
    const std::string& Bytes() const { return _out; }
    // Writing: puts the file on disk; false with the reason when that fails.
    bool Close(std::string* error = nullptr);

    bool IsOpen() const { return _mode != ' '; }

private:
    struct Chunk
    {
        size_t start = 0;
        size_t length = 0;
    };

    char _mode = ' ';
    int _format = 1;
    int _trackCount = 0;
    int _division = 960;
    std::string _in;
    std::vector<Chunk> _chunks;
    std::filesystem::path _path;
    std::vector<MidiTrack*> _tracks;
    std::string _out;
    bool _errorShown = false;
};

// The sequence an export runs: no note before 0, setup events at the start of
// every track but the conductor track, then format and division as asked.
bool SaveSongAsMidiFile(MidiSong& song, const std::filesystem::path& path, int format, int division,
                        std::string* error);
// Reads a file into a cleared song; false with the reason when it cannot.
// `shown`, when given, tells whether the reader already showed the reason to the user.
bool LoadMidiFileIntoSong(MidiSong& song, const std::filesystem::path& path, std::string* error,
                          bool* shown = nullptr);
