// PieceMidiExport.h: the MIDI song of a piece as playback and export need it, and the MIDI file export.
#pragma once

#include <filesystem>
#include <string>

class Doc;
class MidiSong;
class Piece;

// Formats the piece when it waits for that, gives the heads their sounding keys
// and ties, and builds the song (conductor track first). False with the reason
// when the piece cannot be built.
bool BuildPieceSong(Piece& piece, MidiSong& song, bool markers, std::string* error);

// Writes the piece as a Standard MIDI File of the format (0 or 1) at `division`
// ticks per quarter; false with the reason when building or writing fails.
bool ExportPieceAsMidiFile(Piece& piece, const std::filesystem::path& path, int format, int division,
                           std::string* error);

// The document's active piece (the only one a MIDI file holds) with the
// program's export settings ("midiExportFormat0", "SMFResolution").
bool ExportDocumentAsMidiFile(Doc& doc, const std::filesystem::path& path, std::string* error);

// The copy of a piece just read that its "Set midisave" asks for, with the program's export
// settings; installed for the Oxel reader by InstallMidiImport.
bool SavePieceMidiCopy(Piece& piece, const std::string& path, std::string* error);
