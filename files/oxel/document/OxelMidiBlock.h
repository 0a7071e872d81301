// OxelMidiBlock.h: what a document's "Midi ... End" block asks of the MIDI import,
// and the import the reader calls for it. The import itself lives above the file
// formats (it builds pieces from songs); the program and its tests install it.
#pragma once

#include "platform/ScopedHook.h"

#include <filesystem>
#include <map>
#include <string>

class PianoRollGraphic;

struct OxelMidiBlock
{
    std::filesystem::path file;            // the MIDI file, as the reader found it
    std::map<std::string, int> options;    // the block's import variables, as its Set lines gave them
    std::string tracks;                    // "Set tracks": comma-separated track numbers, empty for all
    PianoRollGraphic* pianoRoll = nullptr; // "Set pianoroll": the picture the import fills (not owned)
    std::filesystem::path qtreeFile;       // "Set qtree": where the quantisation tree's picture goes
    std::map<int, int>* histogram = nullptr; // "Set timehistogram": receives the onset gaps (not owned)
};

// The Oxel text of the imported piece ("Music", its settings, staves and voices, "End");
// false with the reason when the file cannot be made into a piece.
using OxelMidiImporter = bool (*)(const OxelMidiBlock& block, std::string& oxel, std::string* error);
void SetOxelMidiImporter(OxelMidiImporter importer);
OxelMidiImporter TheOxelMidiImporter();

// Writes a piece just read as a Standard MIDI File at `path` (the piece variable "midisave");
// false with the reason. Without one installed nothing is written.
class Piece;
using OxelMidiSaver = bool (*)(Piece& piece, const std::string& path, std::string* error);
void SetOxelMidiSaver(OxelMidiSaver saver);
OxelMidiSaver TheOxelMidiSaver();
using ScopedOxelMidiSaver = ScopedHook<&SetOxelMidiSaver>;
