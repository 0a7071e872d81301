// PieceMixerSettings.cpp: a song's mixer settings copied back into the piece it was built from.
#include "midi/piece/PieceMixerSettings.h"

#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "midi/MidiSong.h"
#include "voices/Voice.h"

#include <set>

void TakeSequencerSettings(Piece& piece, const MidiSong& song)
{
    std::set<const MidiTrack*> tracks;
    for (int i = 0; i < song.NumTracks(); ++i)
        tracks.insert(song.GetTrack(i));
    for (int s = 0; s < piece.NumStaves(); ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        if (staff->_pMidiTrack && tracks.count(staff->_pMidiTrack))
            staff->_midi = staff->_pMidiTrack->GetStaffSettings();
        // The tracks' volume is the voices' own when the song is built.
        for (Voice* v : staff->_voices)
            if (v->_pMidiTrack && tracks.count(v->_pMidiTrack))
                v->_trackVolume = v->_pMidiTrack->GetStaffSettings().volume;
    }
    piece._playSettings.volume = static_cast<unsigned char>(song.GetMainVolume() & 0x7F);
    if (song.GetTempoFactor() > 0.0f)
        piece._playSettings.tempoFactor = song.GetTempoFactor();
    if (piece._pDoc)
        piece._pDoc->SetModified();
}
