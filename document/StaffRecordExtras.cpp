// StaffRecordExtras.cpp: the staff's own trace and its MIDI track's settings taken back.
#include "document/MasterStaff.h"

#include "core/diag/PieceDump.h"
#include "core/text/BoundedFormat.h"
#include "document/Piece.h"
#include "document/PieceDumpAdapter.h"
#include "midi/MidiTrack.h"
#include "voices/Voice.h"

#include <algorithm>

std::string MasterStaff::StaffDumpText() const
{
    std::string text = FormatBounded(128, "\n***********************\nMasterstaff Nr. %d:\n", GetIndex());
    text += FormatBounded(128, "staff2doc: %8.3f %8.3f %8.3f \n", _unit, _scaledUnit, _scale);
    text += FormatBounded(64, "Enthaltene Stimmen: %d \n", NumVoices());
    const int external = static_cast<int>(_shownVoices.size()) - NumVoices();
    if (external == 0)
        text += "Keine externen Noten aus weiteren Stimmen.\n";
    else
        text += FormatBounded(96, "Externe Noten aus %d weiteren Stimmen.\n", external);
    text += DumpFlagsText("");
    if (_pPiece) {
        const PieceDumpAdapter source(*_pPiece);
        for (const Voice* voice : _voices) {
            const auto it = std::find(_pPiece->_voices.begin(), _pPiece->_voices.end(), voice);
            if (it != _pPiece->_voices.end())
                text += DumpVoiceBars(source, static_cast<int>(it - _pPiece->_voices.begin()));
        }
    }
    return text;
}

bool MasterStaff::TakeMidiSettingsFromTrack()
{
    const auto* track = static_cast<const MidiTrack*>(_pMidiTrack);
    if (!track)
        return false;
    _midi = track->GetStaffSettings();
    return true;
}
