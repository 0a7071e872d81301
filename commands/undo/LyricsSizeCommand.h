// LyricsSizeCommand.h: the undo step of the lyrics' size: the voices' lyric settings and their styles' fonts.
#pragma once

#include "commands/undo/AddedFonts.h"
#include "commands/undo/WrapCommand.h"
#include "notation/LyricsLineSettings.h"
#include "text/TextFont.h"

#include <optional>
#include <vector>

class Piece;

// The lyric settings of every voice of the piece and the fonts of the styles they name, and
// nothing else (the lyrics tool's keys that make the lyrics larger or smaller). Every syllable of
// the piece is measured anew from them and every bar with syllables spaced anew, so its Undo and
// Redo lay out the whole piece; the step keeps only these, not the piece's record. The edit must
// keep the piece's voices; the piece is found again by its index. The fonts the edit added to the
// process-wide font list are taken out of it again at the Undo, where the list holds nothing newer,
// as the document's own record would put the list back.
class LyricsSizeCommand : public WrapCommand
{
public:
    LyricsSizeCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;

private:
    struct StyleFont
    {
        int staff = 0;                // whose style manager holds the slot
        int slot = 0;
        TextFont font;
    };
    struct Kept
    {
        std::vector<std::optional<LyricsLineSettings>> voices;   // per voice of the piece
        std::vector<StyleFont> fonts;
    };
    static Kept KeptOf(const Piece& piece);
    bool Restore(const Kept& kept);

    int _pieceIndex = -1;
    AddedFonts _fonts;
    Piece* _piece;                    // not owned; used for the after copy only
    Kept _before, _after;
};
