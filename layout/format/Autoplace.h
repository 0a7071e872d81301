// Autoplace.h: the automatic placement of what hangs on the notes of a system (dynamics,
// wedges, words, tempo and repeat marks, fermatas, pedal marks, and the lyrics below them all)
// clear of the music and of each other.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class EventAddition;
class Piece;
class PieceLayout;
class SpannedObject;
class SystemLine;
class Voice;

namespace Autoplace {

// Whether the automatic placement moves the attachment: dynamics, texts, fermatas, pedal
// marks, the repeat signs (coda, segno, da capo, dal segno), fingerings and the letters of
// the plucking fingers, the signs of technical marks (harmonic, open, stopped, thumb
// position, snap pizzicato, holes), and trills with their wave. Articulations and ornaments
// stand at their notes and count as music.
bool IsPlacedAutomatically(const EventAddition& addition);

// Places the attachments, wedges and lyrics of every row of the system. The moves are layout
// results (kept in the PlacementStore, and for the texts of the staff bars and the system
// texts in SystemLine::_barTextLifts),
// computed afresh each time; the bars' positions, the events' extents, the beams, the spans and
// the lyrics' x must be current. Attachments placed by hand keep their place.
void PlaceSystem(SystemLine& system);

// The spans of a piece's voices by the bar they start in. Placing many systems with it, each
// system looks only at the spans that start in its own bars instead of at every span of each
// voice. Valid while the voices' spans, their bars and their staves stay as they were when it was made.
class SpanIndex
{
public:
    explicit SpanIndex(const Piece& piece);
    // Only the spans that start in the bars first..last: the systems laid out again after an
    // edit ask for no others, and sorting every span of a long score for them costs more than
    // their placement.
    SpanIndex(const Piece& piece, int first, int last);
    // The spans of the voice (by its index in the piece) that start in the bars first..last,
    // in the order the voice lists them.
    void Collect(int voice, int first, int last, std::vector<SpannedObject*>& spans) const;
    // The same for one of the piece's voices; nothing for a voice the piece did not have.
    void Collect(const Voice& voice, int first, int last, std::vector<SpannedObject*>& spans) const;
    // The piece's voices (by their index) of each staff, and those crossing staves, each in the
    // piece's order: every row of every system asks which voices draw in it.
    const std::vector<std::vector<int>>& StaffVoices() const { return _staffVoices; }
    const std::vector<int>& CrossingVoices() const { return _crossing; }

private:
    struct Entry
    {
        int bar;
        std::size_t order;
        SpannedObject* span;
    };
    std::vector<std::vector<Entry>> _voices;   // each sorted by bar, then by the voice's order
    std::vector<std::pair<const Voice*, int>> _numbers;   // each voice's index, sorted by address
    std::vector<std::vector<int>> _staffVoices;
    std::vector<int> _crossing;
};

// PlaceSystem with the piece's spans looked up in `spans`. With `betweenStaves`, a mark that
// meets what the neighbouring staff reaches into the gap (high notes of the staff below, the
// stems rising to a beam between the staves) goes between the two where it fits; for that
// the rows must have their places and the beams between them be formed there.
// With `kept`, the layout being made: a row whose notes it keeps as its last layout placed
// them (PieceLayout::KeepsPlacesOf, in every bar of the system) takes over what the last
// placement of the row gave, as long as the little it read beyond its own staff (the row's
// frame, the neighbouring rows' dynamics beside its wedges) reads as it did then; its bar
// texts are placed again, as they are cheap and read the bar numbers.
void PlaceSystem(SystemLine& system, const SpanIndex& spans, bool betweenStaves = false,
                 const PieceLayout* kept = nullptr);

}  // namespace Autoplace
