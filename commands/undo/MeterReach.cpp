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
#include <cstring>

namespace {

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

MeterReach::StaffMeters MeterReach::StaffBarOf(const MasterStaff& staff, int bar)
{
    const StaffBar* sb = bar <= staff.NumBars() ? staff.GetStaffBar(bar) : nullptr;
    if (!sb)
        return {};
    return {sb->meter, sb->meterchange, true, sb->beaminggrade, staff._beaming == -127};
}

int MeterReach::StaffMeters::BeamGroup() const
{
    return alone ? 1 : meter.GetBeamGroupLength(grade);
}

bool MeterReach::StaffMeters::BeamsAlike(const StaffMeters& other) const
{
    if (alone != other.alone)
        return false;
    if (alone)
        return true;
    // The group's length is measured only where the meter or the grade changed.
    if (grade == other.grade && std::memcmp(&meter, &other.meter, sizeof(Meter)) == 0)
        return true;
    return BeamGroup() == other.BeamGroup();
}

MeterReach::MeterReach(const Piece& piece, int first, int last)
    : _first(std::max(first, 0)), _last(std::min(last, piece.NumBars())), _numBars(piece.NumBars()),
      _numStaves(piece.NumStaves())
{
    _bars.reserve(static_cast<size_t>(std::max(_last - _first + 1, 0)));
    _staffBars.reserve(_bars.capacity() * static_cast<size_t>(_numStaves));
    for (int b = _first; b <= _last; ++b) {
        _bars.push_back(BarOf(piece, b));
        for (const MasterStaff* staff : piece._staves)
            _staffBars.push_back(StaffBarOf(*staff, b));
    }
}

bool MeterReach::FindChangedBars(Piece& piece, int& first, int& last, bool keepLeads) const
{
    first = 0;
    last = -1;
    if (piece.NumBars() != _numBars || piece.NumStaves() != _numStaves)
        return false;
    for (int b = _first; b <= _last; ++b) {
        const BarMeters& before = _bars[static_cast<size_t>(b - _first)];
        const BarMeters after = BarOf(piece, b);
        const bool shown = before.shown || after.shown;
        bool changed = before.change != after.change || before.meter.GetBarLength() != after.meter.GetBarLength()
                       || (shown && before.meter != after.meter);
        const StaffMeters* staffBefore = &_staffBars[static_cast<size_t>(b - _first) * static_cast<size_t>(_numStaves)];
        for (int s = 0; s < _numStaves; ++s) {
            MasterStaff& staff = *piece._staves[static_cast<size_t>(s)];
            const StaffMeters& was = staffBefore[s];
            const StaffMeters is = StaffBarOf(staff, b);
            if (was.present != is.present || was.change != is.change
                || ((shown || is.change) && was.meter != is.meter))
                changed = true;
            // A staff's voices beam by the groups of its bar's meter: where those changed, the
            // voices whose beams follow them are beamed anew in the bar.
            if (!was.BeamsAlike(is) && b < piece.NumBars())
                for (Voice* voice : staff._voices)
                    if (b < voice->GetBarCount() && BeamsFollowGroups(*voice, b)) {
                        voice->SetUpdateFlagsForBar(12, b);
                        changed = true;
                    }
        }
        if (!changed) {
            // Neither the sign nor the length nor the beams: the leads measure as they did.
            if (keepLeads) {
                for (MasterStaff* staff : piece._staves)
                    if (b <= staff->NumBars())
                        if (StaffBar* sb = staff->GetStaffBar(b))
                            sb->ClearUpdateFlags(1);
                piece.GetBarList().GetBar(static_cast<unsigned>(b))->ClearUpdateFlags(1);
            }
            continue;
        }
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
