// VoicePiece.cpp: what a voice asks of its piece: its index, the playback flag, marked ranges, repeat breaks and
// numbers, chord sizes.
#include "voices/Voice.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "voices/BarRepeat.h"
#include "voices/Event.h"
#include "voices/SONote.h"

#include <algorithm>

int Voice::PieceIndexOf(const Piece* piece)
{
    if (!piece || !piece->_pDoc)
        return 0;
    const int index = piece->_pDoc->IndexOfPiece(piece);
    return index < 0 ? 0 : index;
}

void Voice::MarkPlaybackOutdated()
{
    if (Piece* piece = GetPiece())
        piece->_midiTracksValid = false;
}

void Voice::ForgetEventInPiece(Event* e)
{
    // A marked range that starts or ends at the event moves to its neighbour, or goes
    // when the event was all it held, so no range keeps a deleted event.
    Piece* piece = GetPiece();
    if (!piece)
        return;
    auto& ranges = piece->_selectedRanges;
    for (size_t i = 0; i < ranges.size();) {
        EventRange& r = ranges[i];
        if (r.first == e && r.last == e) {
            ranges.erase(ranges.begin() + static_cast<long>(i));
            continue;
        }
        if (r.first == e)
            r.first = e->_next;
        if (r.last == e)
            r.last = e->_prev;
        if (!r.first || !r.last) {
            ranges.erase(ranges.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

void Voice::MarkRepeatBarBreak(Event& e)
{
    // A two-bar repeat is drawn across its barline: no line break may fall there.
    if (const BarRepeat* r = e.AsBarRepeat(); r && r->_type == BarRepeat::DOUBLEBAR2)
        if (MasterBar* mb = GetMasterBar(e._ibar))
            mb->_lineBreakWish = -1;
}

void Voice::NumberBarRepeats(Event* first, int start, int step)
{
    int n = start;
    for (Event* e = first; e; e = e->_next) {
        auto* r = dynamic_cast<BarRepeat*>(e);
        if (!r)
            break;
        r->_n = static_cast<uint8_t>(n);
        if (r->_type != BarRepeat::DOUBLEBAR1)
            n += step;
    }
}

int Voice::GetMaxChordSize() const
{
    std::array<int, 5> counts{};
    return CountChordSizes(counts);
}

int Voice::CountChordSizes(std::array<int, 5>& counts) const
{
    counts.fill(0);
    int most = 0;
    for (const Event* e = _events._first; e; e = e->_next)
        if (const auto* chord = dynamic_cast<const SONote*>(e)) {
            const int heads = chord->GetNoteCount();
            most = std::max(most, heads);
            ++counts[static_cast<size_t>(std::min(heads, 4))];
            ++counts[0];
        }
    return most;
}
