// StaffBarOperations.cpp: a staff's bars as layout asks for them: whether their voice data is ready,
// where the volta of a system goes, the bars marked for a rebuild, the switch list of a bar range,
// the bar dump, and the lyrics style variant.
#include "document/MasterStaff.h"

#include "core/diag/Trace.h"
#include "document/Piece.h"
#include "document/StaffBarDump.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/StaffBarLeads.h"
#include "voices/Voice.h"
#include "voices/VoltaShape.h"

#include <algorithm>

namespace {

// A voice's data of a bar is ready when the voice holds the bar and has no bar layout pending.
bool VoiceBarReady(const Voice& voice, int bar)
{
    return bar < voice.GetBarCount() && !voice.TestUpdateFlags(4 | 8);
}

// Whether any event of the voice in the bar is drawn on the staff with the given index.
bool HasEventOnStaff(const Voice& voice, int bar, int staff)
{
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        if (e->_ibar == bar && e->GetMasterStaffIndex() == staff)
            return true;
    return false;
}

} // namespace

bool MasterStaff::BarsReady(int first, int last) const
{
    const int self = _pPiece ? _pPiece->IndexOfStaff(this) : -1;
    for (int bar = std::max(first, 0); bar <= last; ++bar) {
        for (const Voice* voice : _voices)
            if (!VoiceBarReady(*voice, bar))
                return false;
        // Voices of other staves count only where they put notes on this staff.
        for (const Voice* voice : _shownVoices) {
            if (std::find(_voices.begin(), _voices.end(), voice) != _voices.end())
                continue;
            if (!VoiceBarReady(*voice, bar) && HasEventOnStaff(*voice, bar, self))
                return false;
        }
    }
    return true;
}

int MasterStaff::PlaceVolta(int first, int last)
{
    const int extent = _voltaLayout._below ? GetBottomExtent(first, last) : GetTopExtent(first, last);
    StaffBar* bar = GetStaffBar(first);
    const int y = _voltaLayout.GetLineY(_scale, extent, _height) + (bar ? bar->_voltaY : 0);
    if (bar && bar->_pVoltaShape)
        bar->_pVoltaShape->SetY(first, y);
    return y;
}

void MasterStaff::RebuildMarkedBars()
{
    PrepareStaffLeads(*this, LeadOptions::FromPiece(_pPiece));
}

void MasterStaff::CopySwitchesFrom(const MasterStaff& other, int first, int last, int to)
{
    _switches.CopyRange(other._switches, first, last, to);
}

void MasterStaff::DumpBarRange(int first, int last) const
{
    Trace("%s", StaffBarRangeDumpText(*this, first, last).c_str());
}

void MasterStaff::SetLyricsStyle(int slot)
{
    if (_pStyles)
        _lyricsLayout.SetStyleKind(slot, *_pStyles);
    CopyLyricsLayoutToVoices();
}
