// MeterReach.cpp: the bars whose layout a meter change changed, found by what their layout reads.
#include "commands/undo/MeterReach.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// The length of one automatic beam group in the staff's bar, as the voices' beaming measures it.
int BeamGroupOf(const MasterStaff& staff, const StaffBar& bar)
{
    if (staff._beaming == -127)
        return 1;
    return bar.meter.GetBeamGroupLength(bar.beaminggrade);
}

// Whether the voice's automatic beams in the bar follow the length of its beam groups: a group
// of its own begins at some beamable event that stands outside a group the user's marks hold
// together (inside one the groups' length is not asked; a rest outside any group begins none
// where the staff beams over rests or not at all, and grace notes beam by their own runs).
bool BeamsFollowGroups(const Voice& voice, int bar)
{
    const MasterStaff* staff = voice.GetMasterStaff();
    const int restMode = staff ? staff->_restBeaming : 1;
    const BarRecord& record = voice.GetBarRecord(bar);
    bool held = false;
    for (const Event* e = record._first; e && e->_ibar == bar; e = e->_next) {
        if (e->IsGrace())
            continue;
        if (e->_beamUser & 1)
            held = true;
        if (e->_noteValue._nominalValue > 5 || (e->_beamUser & 1)) {
            if (!held && !(e->IsRest() && restMode != 0))
                return true;
        } else if (!(e->_beamUser & 2)) {
            held = false;   // an event too long for a beam ends any group
        }
        if (e->_beamUser & 2)
            held = false;
    }
    return false;
}

} // namespace

MeterReach::BarMeters MeterReach::BarOf(const Piece& piece, int bar)
{
    const MasterBar& master = *piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    BarMeters meters;
    meters.meter = master._meter;
    meters.change = master._meterChange;
    // Shown in every system or bar, in this bar by its own setting, at a change, or at the piece's
    // start: there the sign's width follows the meter.
    meters.shown = bar == 0 || master._meterChange || master._meterDisplay == 2 || piece._meterIndication >= 2;
    return meters;
}

std::vector<MeterReach::StaffMeters> MeterReach::StaffBarsOf(const Piece& piece, int bar)
{
    std::vector<StaffMeters> staves;
    for (const MasterStaff* staff : piece._staves) {
        const StaffBar* sb = bar <= staff->NumBars() ? staff->GetStaffBar(bar) : nullptr;
        if (sb)
            staves.push_back({sb->meter, sb->meterchange, BeamGroupOf(*staff, *sb)});
        else
            staves.push_back({});
    }
    return staves;
}

MeterReach::MeterReach(const Piece& piece, int first, int last)
    : _first(std::max(first, 0)), _last(std::min(last, piece.NumBars())), _numBars(piece.NumBars())
{
    for (int b = _first; b <= _last; ++b) {
        _bars.push_back(BarOf(piece, b));
        _staffBars.push_back(StaffBarsOf(piece, b));
    }
}

bool MeterReach::FindChangedBars(Piece& piece, int& first, int& last) const
{
    first = 0;
    last = -1;
    if (piece.NumBars() != _numBars)
        return false;
    for (int b = _first; b <= _last; ++b) {
        const BarMeters& before = _bars[static_cast<size_t>(b - _first)];
        const BarMeters after = BarOf(piece, b);
        bool changed = before.change != after.change || before.meter.GetBarLength() != after.meter.GetBarLength()
                       || ((before.shown || after.shown) && before.meter != after.meter);
        const std::vector<StaffMeters>& staffBefore = _staffBars[static_cast<size_t>(b - _first)];
        const std::vector<StaffMeters> staffAfter = StaffBarsOf(piece, b);
        for (size_t s = 0; s < staffAfter.size() && s < staffBefore.size(); ++s) {
            const StaffMeters& was = staffBefore[s];
            const StaffMeters& is = staffAfter[s];
            if (was.change != is.change || ((before.shown || after.shown || is.change) && was.meter != is.meter))
                changed = true;
            // A staff's voices beam by the groups of its bar's meter: where those changed, the
            // voices whose beams follow them are beamed anew in the bar.
            if (was.beamGroup != is.beamGroup && b < piece.NumBars())
                for (Voice* voice : piece.GetStaff(static_cast<int>(s))->_voices)
                    if (b < voice->GetBarCount() && BeamsFollowGroups(*voice, b)) {
                        voice->SetUpdateFlagsForBar(12, b);
                        changed = true;
                    }
        }
        if (!changed)
            continue;
        // The end bar holds only the closing line of the last bar.
        const int bar = std::min(b, piece.NumBars() - 1);
        if (first > last) {
            first = bar;
            last = bar;
        } else {
            first = std::min(first, bar);
            last = std::max(last, bar);
        }
    }
    return true;
}
