// VoicePiece.cpp: what a voice asks of its piece: its index, the playback flag, marked ranges, repeat breaks.
#include "voices/Voice.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "voices/BarRepeat.h"
#include "voices/Event.h"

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

void Voice::ForgetEventInPiece(Event*)
{
    // The piece keeps no marked event ranges yet; nothing refers to the event.
}

void Voice::MarkRepeatBarBreaks()
{
    // A two-bar repeat is drawn across its barline: no line break may fall there.
    for (Event* e = _events._first; e; e = e->_next)
        if (auto* r = dynamic_cast<BarRepeat*>(e); r && r->_type == BarRepeat::DOUBLEBAR2)
            if (MasterBar* mb = GetMasterBar(e->_ibar))
                mb->_lineBreakWish = -1;
}
