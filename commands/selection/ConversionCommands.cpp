// ConversionCommands.cpp: the attached-object conversions of a piece through the SL interpreter or over every voice.
#include "commands/selection/ConversionCommands.h"

#include "commands/selection/SLInterpreter.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/Voice.h"

namespace {

enum Opcode { kChordsToGrids = 159, kGridsToChords = 160, kTextsToChords = 185, kTextsToFingerings = 196 };

template <typename Convert>
void OverSelectionOrPiece(Piece& piece, int opcode, Convert&& convert, int voiceFlags = 0)
{
    if (piece.HasSelection()) {
        ExecuteSLCommand(piece, opcode);
        return;
    }
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
            convert(*e);
        if (voiceFlags)
            voice->SetUpdateFlags(static_cast<uint8_t>(voiceFlags));
    }
}

} // namespace

void ChangeChordsToGrids(Piece& piece)
{
    OverSelectionOrPiece(piece, kChordsToGrids, [](Event& e) { e.ChordsToGrids(); });
}

void ChangeGridsToChords(Piece& piece)
{
    OverSelectionOrPiece(piece, kGridsToChords, [](Event& e) { e.GridsToChords(); });
}

void ChangeTextToFingerings(Piece& piece)
{
    OverSelectionOrPiece(piece, kTextsToFingerings, [](Event& e) { e.TextsToFingerings(); });
}

void ChangeTextToChords(Piece& piece)
{
    OverSelectionOrPiece(piece, kTextsToChords, [](Event& e) { e.TextsToChordSymbols(false); }, 12);
    // Refreshing the staves is part of the full rebuild.
    piece.Rebuild();
}
