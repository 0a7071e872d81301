// DocFormats.h: the document's text formats and the commands its own edits
// are made of, done by the libraries above the model.
//
// New pieces, chord and grid lists and style files are read from Oxel text, a
// copied block is written as Oxel, the listings show the document's MusicXML,
// chord lists get their notes and colour shapes their colours through
// selection-language steps. The files, MusicXML and commands libraries install
// their own at program start (InstallModelServices); until then reading reads
// nothing, writing gives an empty text and the steps change nothing, each with
// a trace.
#pragma once

#include "platform/ScopedHook.h"

#include <string>

class Doc;
class Piece;

class OxelStorage
{
public:
    virtual ~OxelStorage() = default;
    // Reads Oxel text into the document; the Oxel readers' result code (0: read completely).
    virtual int ReadText(Doc& doc, const std::string& text, bool keepLayout) = 0;
    // Reads an Oxel file into the document; throws when the file cannot be opened.
    virtual int ReadFile(Doc& doc, const std::string& path) = 0;
    // The piece's music as Oxel without its title texts and settings: a copied block's text.
    virtual std::string PieceMusicText(Piece& piece) = 0;
};

// The installed Oxel reader and writer (not owned; nullptr: the one that reads nothing).
OxelStorage& TheOxelStorage();
void SetOxelStorage(OxelStorage* storage);
using ScopedOxelStorage = ScopedHook<&SetOxelStorage>;

// The document as MusicXML text, each level indented by `count` characters `indent`.
using MusicXMLWriter = std::string (*)(Doc& doc, int count, char indent);
// The installed writer; nullptr until one is set.
MusicXMLWriter TheMusicXMLWriter();
void SetMusicXMLWriter(MusicXMLWriter writer);
using ScopedMusicXMLWriter = ScopedHook<&SetMusicXMLWriter>;

class ModelCommands
{
public:
    virtual ~ModelCommands() = default;
    // One selection-language step on the piece's selection.
    virtual void ExecuteSLCommand(Piece& piece, int opcode) = 0;
    // The piece's staff sizes a step larger (factor > 1), smaller (< 1) or, at 1,
    // the sizes it names applied to every staff; false when refused.
    virtual bool ScaleStaffSize(Piece& piece, float factor) = 0;
};

// The installed commands (not owned; nullptr: the ones that change nothing).
ModelCommands& TheModelCommands();
void SetModelCommands(ModelCommands* commands);
using ScopedModelCommands = ScopedHook<&SetModelCommands>;
