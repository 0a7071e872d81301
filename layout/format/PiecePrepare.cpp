// PiecePrepare.cpp: bar preparation: the voices' preparation steps, then per bar
// the width records, the time columns and the gap springs, and the piece's minimal width.
#include "layout/format/PieceLayouter.h"

#include "document/Piece.h"

#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/stream/FileDamage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/format/ChordSymbolLayout.h"
#include "layout/format/MarkRoom.h"
#include "layout/format/PieceLayout.h"
#include "notation/EventAddition.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffBarLeads.h"
#include "voices/Voice.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace {

bool HasEventsIn(const Voice& voice, int bar)
{
    const BarRecord& record = voice.GetBarRecord(bar);
    return record._count > 0 && record._first && record._first->_ibar == bar;
}

// Whether the voice keeps the room of the time it leaves empty in the bar: its own flag, and
// in the first bar (an upbeat, most often) only on a staff that does not exempt it.
bool StretchesUnderfullBars(const Voice& voice, int bar)
{
    if (!voice._storedFlag)
        return false;
    if (bar > 0)
        return true;
    const MasterStaff* staff = voice.GetMasterStaff();
    return staff && !staff->_extraFlag;
}

// The next main (not grace) event of the bar from `e` on.
Event* MainFrom(Event* e, int bar)
{
    while (e && e->_ibar == bar && e->IsGrace())
        e = e->_next;
    return e && e->_ibar == bar ? e : nullptr;
}

// What a voice claims while one of its events sounds across a gap.
struct Claim
{
    Event* event = nullptr;
    DynDist spring;
    int length = 0;
    bool sounding = false;

    void MoveTo(Event* e)
    {
        event = e;
        spring = e->_dist;
        length = e->GetDuration();
        sounding = true;
    }
    // The share of the spring for a gap of `delta` ticks.
    DynDist Share(int delta) const
    {
        if (length <= 0)
            return spring;
        return spring.Scaled(static_cast<float>(delta) / static_cast<float>(length));
    }
};

// Raises the least length of a gap spring; its natural length follows only where the least
// would pass it, so a gap set at its natural length or wider keeps its place.
void RaiseMinimum(DynDist& spring, int by)
{
    spring._min += by;
    if (spring._d < spring._min)
        spring._d = spring._min;
    spring._minus = spring._d - spring._min;
}

// Two voices on one staff each keep their own notes apart, but not from the other voice's:
// a triplet's note and the other voice's next eighth claim only the shares of their springs
// for the short gap between them, and squeezed they would sit head on head. Between two
// nodes at which a staff has notes, the gaps together keep at least the right width of the
// earlier notes and the left width of the later ones; the last gap takes what is missing.
void KeepStaffNodesApart(const Piece& piece, MasterBar& master, int bar, const std::vector<size_t>& present)
{
    const int staves = piece.NumStaves();
    const int m = master.NumNodes();
    if (staves == 0 || m < 2)
        return;
    // A staff that one voice fills alone is kept by that voice's springs.
    std::vector<int> voicesOn(static_cast<size_t>(staves), 0);
    bool shared = false;
    for (size_t i = 0; i < present.size() && !shared; ++i) {
        const Voice& voice = *piece.GetVoice(static_cast<int>(present[i]));
        const int s = voice.GetStaffIndex();
        shared = voice.IsCrossStaff() || (s >= 0 && s < staves && ++voicesOn[static_cast<size_t>(s)] > 1);
    }
    if (!shared)
        return;
    // The widest left and right of the staff's events at each node; -1 where it has none.
    std::vector<int> left(static_cast<size_t>(m * staves), -1), right(static_cast<size_t>(m * staves), -1);
    for (size_t v : present) {
        const Voice& voice = *piece.GetVoice(static_cast<int>(v));
        for (Event* e = voice.GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next) {
            const int s = voice.GetStaffIndex() + e->_extern;
            if (e->IsGrace() || (e->_display & kBarCentered) || e->_iSyncnode < 0 || e->_iSyncnode >= m || s < 0
                || s >= staves)
                continue;
            const size_t at = static_cast<size_t>(e->_iSyncnode * staves + s);
            left[at] = std::max(left[at], std::max(e->GetLeftWidth(), 0));
            right[at] = std::max(right[at], std::max(e->GetRightWidth(), 0));
        }
    }
    std::vector<int> lastRight(static_cast<size_t>(staves), -1), since(static_cast<size_t>(staves), 0);
    for (int i = 0; i < m; ++i) {
        DynDist& gap = master._springs[static_cast<size_t>(i)];
        const size_t row = static_cast<size_t>(i * staves);
        if (i > 0) {
            int missing = 0;
            for (size_t s = 0; s < static_cast<size_t>(staves); ++s)
                if (left[row + s] >= 0 && lastRight[s] >= 0)
                    missing = std::max(missing, lastRight[s] + left[row + s] - since[s] - gap._min);
            if (missing > 0)
                RaiseMinimum(gap, missing);
        }
        for (size_t s = 0; s < static_cast<size_t>(staves); ++s) {
            if (left[row + s] >= 0) {
                lastRight[s] = right[row + s];
                since[s] = 0;
            } else if (i > 0) {
                since[s] += gap._min;
            }
        }
    }
}

// A clef changed inside a bar belongs to the whole column at its time, not to the one event
// that carries it: it stands left of the leftmost head, accidental or shifted chord of every
// voice of the staff there, and a third of a space clear of what the column before it prints
// (its heads, dots, flags and accidentals, of every voice), which the bar's springs keep
// because the carrying event's left edge takes that gap too. The event's own left edge is
// found again from the room the clef took before, so a column laid out once more (or not at
// all since) gets the same place.
void PlaceClefChangesInTheirColumns(MasterStaff& staff, int first, int last)
{
    for (ClefChange& c : staff._clefChanges) {
        if (c.time <= 0 || c.atBar || c.bar < first || c.bar > last || c.width <= 0)
            continue;
        Event* marked = nullptr;
        Event* column[Piece::kMaxVoices] = {};
        size_t count = 0;
        for (Voice* voice : staff._voices) {
            if (c.bar >= voice->GetBarCount() || !HasEventsIn(*voice, c.bar) || count == static_cast<size_t>(Piece::kMaxVoices))
                continue;
            const BarRecord& record = voice->GetBarRecord(c.bar);
            Event* e = record._first;
            for (int i = 0; e && i < record._count && e->_time <= c.time; ++i, e = e->_next)
                if (e->_time == c.time && !e->IsGrace()) {
                    column[count++] = e;
                    if (!marked && e->GetAuxFlag())
                        marked = e;
                    break;
                }
        }
        if (!marked)
            continue;
        // The carrying event's own left edge, as its layout left it before the clef's room.
        const int own = marked->_xLeft + c.room;
        int left = own;
        for (size_t i = 0; i < count; ++i)
            if (column[i] != marked)
                left = std::min(left, column[i]->_xLeft + column[i]->_xShift - marked->_xShift);
        const int gap = marked->ToStaffUnits(2) / 3;
        const int clefLeft = left - marked->Scale(30) - c.width;
        marked->_xLeft = static_cast<int16_t>(clefLeft - gap);
        c.relpos = static_cast<int16_t>(clefLeft);
        c.room = static_cast<int16_t>(own - marked->_xLeft);
    }
}

// What a staff's voices give the spacing of a bar: their bar records, their events' times,
// columns, springs and widths, and the places and boxes of their marks.
std::vector<int64_t> StaffSpacingOf(const MasterStaff& staff, int bar)
{
    std::vector<int64_t> out;
    const auto spring = [&out](const DynDist& d) { out.insert(out.end(), {d._d, d._plus, d._minus, d._min}); };
    for (const Voice* voice : staff._voices) {
        if (bar >= voice->GetBarCount())
            continue;
        const BarRecord& record = voice->GetBarRecord(bar);
        spring(record._dist);
        out.insert(out.end(), {record._totalTicks, record._count});
        for (const Event* e = record._first; e && e->_ibar == bar; e = e->_next) {
            spring(e->_dist);
            out.insert(out.end(), {e->_time, e->_display, e->_iSyncnode, e->IsGrace() ? 1 : 0, e->GetLeftWidth(),
                                   e->GetRightWidth(), e->GetFullLeftWidth(), e->GetFullRightWidth(),
                                   e->GetLeftExtent(), e->GetRightExtent()});
            for (const EventAddition* a : e->_additions) {
                const CPoint p = a->GetPos();
                const CRect box = a->GetBounds();
                out.insert(out.end(), {p.x, p.y, box.left, box.top, box.right, box.bottom});
            }
        }
    }
    return out;
}

// What an event gives the spacing of its bar besides its spring: its edges, its shifts, its
// syllables' reach and extents, and the places and boxes of its marks.
struct EventSpacing
{
    std::array<int, 11> edges{};
    std::vector<int> marks;

    explicit EventSpacing(const Event& e)
        : edges{e._xLeft, e._xRight, e._yTop, e._yBot, e._xShift, e._dxUser, e._wLyrL, e._wLyrR, e.GetLeftExtent(),
                e.GetRightExtent(), static_cast<int>(e._additions.size())}
    {
        for (const EventAddition* a : e._additions) {
            const CPoint p = a->GetPos();
            const CRect box = a->GetBounds();
            marks.insert(marks.end(), {p.x, p.y, box.left, box.top, box.right, box.bottom});
        }
    }
    bool operator==(const EventSpacing&) const = default;
};

// After an edit that only spelled heads anew (a key change reaches every bar up to the next
// change of key, and in most of them the heads of a few staves change, or of none), a staff's
// bar whose events are not laid out again, or come out as they were, spaces its voices as
// before: their springs stand unless the lead of the bar after it changed, and a bar whose
// staves all stand, before a bar that leads and begins as it did, keeps its columns and
// springs. Only the events marked for a layout can change; a chord marked counts as changed,
// another event as far as its layout moved its edges or its marks.
class RespelledBars
{
public:
    // Taken before the events are laid out, which clears their marks.
    RespelledBars(const Piece& piece, int first, int last) : _piece(piece), _first(first), _last(last)
    {
        const int staves = piece.NumStaves();
        for (const Voice* v : piece._voices)
            if (v->IsCrossStaff() || v->GetStaffIndex() < 0 || v->GetStaffIndex() >= staves)
                return;
        _staffBars.assign(static_cast<size_t>(staves * Window()), false);
        for (const Voice* v : piece._voices) {
            const int staff = v->GetStaffIndex();
            const bool rebeamed = v->TestUpdateFlags(8);
            for (int b = first; b <= last && b < v->GetBarCount(); ++b) {
                if (rebeamed) {
                    _staffBars[At(staff, b)] = true;
                    continue;
                }
                const BarRecord& record = v->GetBarRecord(b);
                const Event* e = record._first;
                for (int n = 0; e && n < record._count && e->_ibar == b; ++n, e = e->_next) {
                    if (!(e->_fmtflags & kFmtLayoutMask))
                        continue;
                    if (e->AsChord()) {
                        _staffBars[At(staff, b)] = true;
                        break;
                    }
                    _marked.push_back(Marked{e, At(staff, b), EventSpacing(*e)});
                }
            }
        }
        _active = true;
    }
    bool Active() const { return _active; }

    // After the events' layout: the events other than chords that it moved.
    void NoteLaidOut()
    {
        for (const Marked& m : _marked)
            if (!_staffBars[m.at] && !(EventSpacing(*m.event) == m.before))
                _staffBars[m.at] = true;
        _marked.clear();
    }
    // The leads inside a line of the told bars and the bar after them, before and after the
    // preparation measures them again: what a bar's spacing reads of the bar after it, besides
    // its first column's marks.
    void NoteLeadsBefore()
    {
        for (int b = _first; b <= _last + 1; ++b)
            _leadsBefore.push_back(InsideLead(b));
    }
    void NoteLeadsAfter()
    {
        for (int b = _first; b <= _last + 1; ++b) {
            _leadChanged.push_back(InsideLead(b) != _leadsBefore[static_cast<size_t>(b - _first)]);
            bool any = _leadChanged.back();
            for (int staff = 0; staff < _piece.NumStaves() && !any && b <= _last; ++staff)
                any = _staffBars[At(staff, b)];
            _barChanged.push_back(any);
        }
    }
    // Whether the voice's springs in bar b are measured again, and the bar's columns.
    bool FormatsAgain(const Voice& voice, int b) const
    {
        return _staffBars[At(voice.GetStaffIndex(), b)] || _leadChanged[static_cast<size_t>(b + 1 - _first)];
    }
    // Whether any told bar of the staff holds an event whose layout changed (or a voice beamed
    // anew): only there do the staff's voices stand otherwise than the last preparation left
    // them beside each other.
    bool StaffChanged(int staff) const
    {
        for (int b = _first; b <= _last; ++b)
            if (_staffBars[At(staff, b)])
                return true;
        return false;
    }
    bool SpacesAgain(int b) const
    {
        return _barChanged[static_cast<size_t>(b - _first)] || _barChanged[static_cast<size_t>(b + 1 - _first)];
    }

private:
    using Lead = std::array<int32_t, MasterBar::kRecordSize>;
    struct Marked
    {
        const Event* event;
        size_t at;
        EventSpacing before;
    };

    int Window() const { return _last - _first + 1; }
    size_t At(int staff, int b) const { return static_cast<size_t>(staff * Window() + b - _first); }
    Lead InsideLead(int b) const
    {
        Lead lead{};
        if (const MasterBar* bar = _piece._barList.GetBar(static_cast<unsigned>(b)))
            std::copy_n(bar->_layout + MasterBar::kInsideRecord, MasterBar::kRecordSize, lead.begin());
        return lead;
    }

    const Piece& _piece;
    const int _first, _last;
    bool _active = false;
    std::vector<bool> _staffBars;
    std::vector<Marked> _marked;
    std::vector<Lead> _leadsBefore;
    std::vector<bool> _leadChanged, _barChanged;
};

}  // namespace

void PieceLayouter::PrepareFormatting(bool linesFollow)
{
    PieceLayout& layout = _piece.GetLayout();
    try {
        Trace("\nPiece::PrepareFormatting() \t\t(%d. Mal)\n", ++layout._prepareCount);
        // An edit that told its bars has only those prepared again, with a bar on either side
        // (a voice's last event keeps room for the lead of the bar after it); the rest keeps
        // what the last preparation gave it. Prepared whole, the piece is laid out whole too.
        int first = 0, last = _piece.NumBars() - 1;
        // Bars put in or taken out since: what is kept by bar moves with them where it can, and
        // the piece is prepared whole where it cannot.
        std::vector<std::pair<int, int>> moves;
        moves.swap(_piece._barsMoved);
        layout._barsMoved = false;
        if (!moves.empty() && !(_piece._editedBarsKnown && MoveBarRecords(moves)))
            layout._preparedBars = -1;
        if (!EditedBarWindow(first, last))
            _piece._editedBarsKnown = false;
        layout._voicesChanged.clear();
        layout._barsBefore.clear();
        layout._systemsBefore.clear();
        // An edit of one staff's clefs alone: the other staves' notes may keep their places
        // where the bars keep theirs, which the layout of the lines finds by these.
        if (_piece._editedBarsKnown && first <= last && _piece.ClefsOnlyStaff() >= 0 && !layout.HasDeferredSystems())
            layout.NotePlacesBefore(_piece);
        // Told that no bar changed, with no change of a voice or a clef waiting: every bar
        // is as the last preparation left it.
        if (_piece._editedBarsKnown && first > last && !ChangeWaitsForPreparation())
            return;
        // What an edit that told its bars changed, for the layout of the lines: a voice it left
        // alone keeps its syllables linked as the last layout linked them, and so does every
        // voice after an edit that only spelled heads anew (their events and syllables stand).
        if (_piece._editedBarsKnown && first <= last)
            for (const Voice* v : _piece._voices)
                layout._voicesChanged.push_back(layout._barsMoved
                                                || (!_piece._editedSpellingsOnly && v->TestUpdateFlags(4 | 8)));
        // Clef changes edited since the last layout reach the staff bars first: the leads
        // and the clefs drawn inside bars follow them.
        for (MasterStaff* staff : _piece._staves)
            if (staff->TestUpdateFlags(MasterStaff::kClefChange)) {
                staff->UpdateBarClefs();
                staff->ClearUpdateFlags(MasterStaff::kClefChange);
            }
        Trace("AutoCreateBeams\n");
        // The voices beamed anew here, and the bars each was beamed in: their events lost
        // their beams' stems there. After an edit that told its bars, a voice is beamed in
        // those bars and in the bars a beam over a bar line joins to them.
        const bool told = _piece._editedBarsKnown && first <= last;
        // An edit of one staff's clefs alone (the last layout's places noted) changes the
        // spacing of the other staves' notes only through the leads of the bars after them: a
        // bar whose own notes and leads, and the next bar's, space as they did keeps its
        // columns and springs.
        int clefStaff = told && !layout._barsBefore.empty() ? _piece.ClefsOnlyStaff() : -1;
        if (clefStaff >= _piece.NumStaves() || layout._barsBefore.size() != static_cast<size_t>(_piece.NumBars()) + 1)
            clefStaff = -1;
        for (const Voice* v : _piece._voices)
            if (clefStaff >= 0
                && (v->IsCrossStaff() || (v->GetStaffIndex() != clefStaff && v->TestUpdateFlags(4 | 8))))
                clefStaff = -1;
        const int spacedLast = std::min(last + 1, _piece.NumBars() - 1);
        std::vector<std::vector<int64_t>> spacingBefore;
        if (clefStaff >= 0)
            for (int b = first; b <= spacedLast; ++b)
                spacingBefore.push_back(StaffSpacingOf(*_piece.GetStaff(clefStaff), b));
        struct Beamed
        {
            bool again = false;
            int first = 0, last = -1;
        };
        std::vector<Beamed> rebeamed(_piece._voices.size());
        for (size_t i = 0; i < _piece._voices.size(); ++i)
            if (_piece._voices[i]->TestUpdateFlags(8)) {
                Beamed& b = rebeamed[i];
                b.again = true;
                b.first = told ? first : 0;
                b.last = told ? last : INT_MAX;
                if (told)
                    _piece._voices[i]->AutoCreateBeams(b.first, b.last);
                else
                    _piece._voices[i]->AutoCreateBeams();
            }
        // Voices sharing a staff in a bar stem apart there: the first half up, the rest down.
        Trace("SetVoiceDirections\n");
        for (MasterStaff* staff : _piece._staves)
            staff->SetStemDirectionsPerBar(first, last);
        // After an edit that told its bars, only their events are looked at: the edit marked
        // none outside them, and walking every event of a long voice costs more than laying
        // out the few that changed.
        const int walkFirst = told ? first : 0;
        const int walkLast = told ? last : INT_MAX;
        // The voices whose chords an edit changed, taken before laying their events out clears
        // the mark: their ties are matched to the heads again below.
        std::vector<bool> chordsChanged;
        for (const Voice* v : _piece._voices)
            chordsChanged.push_back(v->TestUpdateFlags(4 | 8));
        // An edit that only spelled heads anew spaces again only what its heads' layout changed.
        std::optional<RespelledBars> respelled;
        if (told && clefStaff < 0 && _piece._editedSpellingsOnly && !layout._barsMoved)
            respelled.emplace(_piece, first, last);
        if (respelled && !respelled->Active())
            respelled.reset();
        Trace("ArrangeEventAdditions\n");
        for (Voice* v : _piece._voices)
            if (v->TestUpdateFlags(4))
                v->ArrangeEventAdditions(walkFirst, walkLast);
        // A beam points the stems of its chords from their laid-out heads; a chord whose stem
        // it turns is laid out again before the bars are spaced, its seconds and accidentals
        // on the sides the new stem gives them.
        for (Voice* v : _piece._voices)
            if (v->TestUpdateFlags(8)) {
                v->DecideBeamLocations();
                v->ArrangeEventAdditions(walkFirst, walkLast);
            }
        if (respelled)
            respelled->NoteLaidOut();
        // Ties follow their chords: a group whose chords changed matches their heads again, and
        // one left without a tie goes. After an edit that told its bars only the voices it
        // changed have chords that changed.
        for (size_t i = 0; i < _piece._voices.size(); ++i)
            if (!told)
                _piece._voices[i]->DropInvalidTies();
            else if (chordsChanged[i] || _piece._voices[i]->TestUpdateFlags(4 | 8))
                _piece._voices[i]->DropInvalidTies(walkFirst, walkLast);
        // With the chords laid out, the staves settle what two of their voices put at one time:
        // chords side by side, rests out of each other's and the chords' way.
        // After an edit that only spelled heads anew, only the staves whose events it changed.
        for (int s = 0; s < _piece.NumStaves(); ++s)
            if ((clefStaff < 0 || s == clefStaff) && (!respelled || respelled->StaffChanged(s)))
                _piece.GetStaff(s)->ArrangeRestsOfTwoVoices(first, last);
        for (MasterStaff* staff : _piece._staves)
            if (!staff->_clefChanges.empty())
                PlaceClefChangesInTheirColumns(*staff, first, last);
        if (respelled)
            respelled->NoteLeadsBefore();
        // The lead widths of the staff bars whose contents changed. After an edit that told its
        // bars, only the bars whose master bar a changed staff bar marked are looked at: reading
        // every staff bar of a long score costs more than the few leads that changed.
        const LeadOptions leadOptions = LeadOptions::FromPiece(&_piece);
        if (told) {
            std::vector<int> leadBars;
            for (int b = 0; b <= _piece.NumBars(); ++b)
                if (const MasterBar* bar = _piece._barList.GetBar(static_cast<unsigned>(b));
                    bar && bar->TestUpdateFlags(1))
                    leadBars.push_back(b);
            for (MasterStaff* staff : _piece._staves)
                PrepareStaffLeads(*staff, leadOptions, leadBars);
        } else {
            for (MasterStaff* staff : _piece._staves)
                PrepareStaffLeads(*staff, leadOptions);
        }
        // The bars' merged lead records before the voices space their bars: a voice's last
        // event keeps room for the clef change or lead of the bar after it, and reading a record
        // left from the formatting before would make the result depend on that formatting (a
        // redo would then differ from the step it repeats).
        for (int b = 0; b < _piece.NumBars(); ++b)
            CollectBarWidths(b);
        CollectClosingWidths();
        Trace("SetDistances\n");
        // With a clef change alone, the bars whose next bar's lead records changed.
        const auto recordsChanged = [&](int b) {
            const MasterBar* bar = _piece._barList.GetBar(static_cast<unsigned>(b));
            return !bar || b < 0 || b > _piece.NumBars()
                   || !std::equal(std::begin(bar->_layout), std::end(bar->_layout),
                                  layout._barsBefore[static_cast<size_t>(b)].records.begin());
        };
        if (respelled)
            respelled->NoteLeadsAfter();
        for (Voice* v : _piece._voices) {
            if (respelled) {
                for (int b = first; b <= last; ++b)
                    if (respelled->FormatsAgain(*v, b))
                        v->FormatBars(b, b);
                continue;
            }
            if (clefStaff < 0 || v->GetStaffIndex() == clefStaff) {
                v->FormatBars(first, last);
                continue;
            }
            for (int b = first; b <= last; ++b)
                if (recordsChanged(b + 1))
                    v->FormatBars(b, b);
        }
        // A voice whose events of the told bars turned a beam's stems (laying out a chord
        // again does) places only the beams of those bars again: the others kept their events
        // and their places. A voice beamed anew places those of the bars it was beamed in.
        // When the lines are laid out next, they place the beams of the told bars' systems
        // after the justification has moved their events anyway: placed here too, they would
        // be placed twice (a key change marks every voice of the staves it reaches).
        for (size_t i = 0; i < _piece._voices.size(); ++i)
            if (_piece._voices[i]->TestUpdateFlags(8) && !(told && linesFollow)) {
                const Beamed& b = rebeamed[i];
                if (b.again)
                    _piece._voices[i]->BeamPostStep(std::min(b.first, walkFirst), std::max(b.last, walkLast));
                else
                    _piece._voices[i]->BeamPostStep(walkFirst, walkLast);
            }
        for (Voice* v : _piece._voices)
            v->ClearUpdateFlags(4 | 8);
        if (told)
            UpdateBarMaxima(first, last);
        else
            UpdateBarMaxima();
        _piece._barList.NumberBars();
        std::vector<bool> spacingChanged;
        if (clefStaff >= 0)
            for (int b = first; b <= spacedLast; ++b)
                spacingChanged.push_back(recordsChanged(b)
                                         || StaffSpacingOf(*_piece.GetStaff(clefStaff), b)
                                                != spacingBefore[static_cast<size_t>(b - first)]);
        const auto spacedAgain = [&](int b) {
            if (respelled)
                return respelled->SpacesAgain(b);
            if (clefStaff < 0)
                return true;
            // A bar's marks keep clear of those at the next bar's start, past its lead.
            const auto changedAt = [&](int k) {
                return k > spacedLast ? recordsChanged(k) : spacingChanged[static_cast<size_t>(k - first)];
            };
            return changedAt(b) || changedAt(b + 1);
        };
        for (int b = first; b <= last; ++b)
            if (spacedAgain(b))
                PrepareBar(b);
        ComputeMinimalWidth();
        layout._preparedBars = _piece.NumBars();
        layout._preparedBarList.clear();
        for (int b = 0; b < _piece.NumBars(); ++b)
            layout._preparedBarList.push_back(_piece._barList.GetBar(static_cast<unsigned>(b)));
    } catch (const std::out_of_range& e) {
        // Reported and passed on: a half-prepared piece must not be formatted as if complete.
        layout._preparedBars = -1;
        ReportProblem("out of range in PIECE::PrepareFormatting: %s", e.what());
        throw;
    } catch (const std::exception& e) {
        layout._preparedBars = -1;
        ReportProblem("Exception in PIECE::PrepareFormatting:\n%s", e.what());
        throw;
    }
}

bool PieceLayouter::ChangeWaitsForPreparation() const
{
    for (const Voice* v : _piece._voices)
        if (v->TestUpdateFlags(4 | 8))
            return true;
    for (const MasterStaff* staff : _piece._staves)
        if (staff->TestUpdateFlags(MasterStaff::kClefChange))
            return true;
    return false;
}

bool PieceLayouter::EditedBarWindow(int& first, int& last) const
{
    const PieceLayout* layout = _piece.FindLayout();
    if (!_piece._editedBarsKnown || !layout || layout->_preparedBars != _piece.NumBars()) {
        first = 0;
        last = _piece.NumBars() - 1;
        return false;
    }
    if (_piece._editedFirst > _piece._editedLast) {
        first = 0;
        last = -1;
    } else {
        first = std::max(0, _piece._editedFirst - 1);
        last = std::min(_piece.NumBars() - 1, _piece._editedLast + 1);
    }
    return true;
}

void PieceLayouter::PrepareBar(int bar)
{
    MasterBar* master = _piece._barList.GetBarChecked(bar);
    master->ClearNodes();
    const size_t voices = std::min(_piece._voices.size(), static_cast<size_t>(Piece::kMaxVoices));
    // The voices with events in the bar, found once for the steps below (a large score has
    // many voices, and each bar of a part has only some of them).
    std::vector<size_t> present;
    present.reserve(voices);
    for (size_t v = 0; v < voices; ++v)
        if (bar < _piece._voices[v]->GetBarCount() && HasEventsIn(*_piece._voices[v], bar))
            present.push_back(v);
    for (size_t v : present)
        _piece._voices[v]->RegisterSyncNodes(bar, static_cast<int>(v));
    // Only with every voice's times in the list do the node indices stand still: a later
    // voice inserting a time before an earlier voice's event would move that event's node.
    for (size_t v : present)
        _piece._voices[v]->AssignSyncNodes(static_cast<int>(v), bar);
    const bool chordSymbols = AddChordSymbolColumns(_piece, bar);
    // A voice that ends early in the bar keeps the room of its missing time after its last event.
    if (_piece._keepBarsOpen)
        for (size_t v : present)
            if (StretchesUnderfullBars(*_piece._voices[v], bar))
                _piece._voices[v]->StretchUnderfullBar(bar);
    ComputeBarDistances(bar, present);
    if (chordSymbols)
        GiveChordSymbolsRoom(_piece, bar);
    GiveMarksRoom(_piece, bar);
    master->SumSprings();
}

void PieceLayouter::ComputeBarDistances(int bar, const std::vector<size_t>& present)
{
    MasterBar* master = _piece._barList.GetBarChecked(bar);
    const int m = master->NumNodes();
    master->_springs.assign(static_cast<size_t>(m + 1), DynDist());
    const size_t voices = std::min(_piece._voices.size(), static_cast<size_t>(Piece::kMaxVoices));
    auto applyUserStretch = [master] {
        if (master->_userStretch != 0)
            for (DynDist& s : master->_springs)
                s.ApplyStretch(static_cast<float>(master->_userStretch) / 100.0f);
    };
    if (m == 0) {
        DynDist& only = master->_springs[0];
        for (size_t v = 0; v < voices; ++v)
            if (bar < _piece._voices[v]->GetBarCount())
                only.Max(_piece._voices[v]->GetBarRecord(bar)._dist);
        applyUserStretch();
        return;
    }

    // Only a voice with events in the bar claims a gap, or has a node of its own.
    std::vector<Claim> claims(voices);
    for (size_t v : present) {
        Voice* voice = _piece._voices[v];
        master->_springs[0].Max(voice->GetBarRecord(bar)._dist);
        if (Event* first = MainFrom(voice->GetBarRecord(bar)._first, bar))
            claims[v].MoveTo(first);
    }
    const std::vector<TimeNode>& nodes = master->_timeNodes;
    for (int i = 1; i < m; ++i) {
        const int delta = nodes[static_cast<size_t>(i)].time - nodes[static_cast<size_t>(i - 1)].time;
        DynDist& spring = master->_springs[static_cast<size_t>(i)];
        for (size_t v : present)
            if (const Claim& c = claims[v]; c.sounding)
                spring.Max(c.Share(delta));
        for (size_t v : present) {
            Claim& c = claims[v];
            if (!c.event && !nodes[static_cast<size_t>(i)].voices.test(v))
                continue;
            if (nodes[static_cast<size_t>(i)].voices.test(v)) {
                Event* e = c.event;
                while (e && e->_ibar == bar && (e->IsGrace() || e->_time < nodes[static_cast<size_t>(i)].time))
                    e = e->_next;
                if (e && e->_ibar == bar && e->_time == nodes[static_cast<size_t>(i)].time)
                    c.MoveTo(e);
            } else if (nodes[static_cast<size_t>(i)].time >= _piece._voices[v]->GetBarRecord(bar)._totalTicks) {
                c.sounding = false;
            }
        }
    }
    const TimeNode& end = master->_workNode;
    const int delta = end.time - nodes.back().time;
    DynDist& last = master->_springs.back();
    for (size_t v : present) {
        if (!claims[v].event)
            continue;
        if (end.voices.test(v)) {
            last.Max(claims[v].Share(delta));
        } else if (_piece._keepBarsOpen && nodes.back().voices.test(v)
                   && (bar > 0 || StretchesUnderfullBars(*_piece._voices[v], bar))) {
            // A voice that ended early holds the spring of its missing time whole.
            last.Max(claims[v].spring);
        }
    }
    KeepStaffNodesApart(_piece, *master, bar, present);
    applyUserStretch();
    if (!master->_nodeShifts.empty()) {
        master->MatchNodeShifts();
        master->ApplyNodeShifts();
    }
}

namespace {

// A record of the staves merged into the bar's record of its kind.
void StoreMergedRecord(MasterBar* master, const LeadRecord& merged, int record)
{
    for (int k = 0; k < MasterBar::kRecordSize; ++k)
        master->_layout[record + k] = merged[k];
}

// The staves' records of one kind merged into the bar's record of that kind.
void StoreMergedRecord(const Piece& piece, MasterBar* master, int bar, LeadKind kind, int record)
{
    StoreMergedRecord(master, MergedLead(piece, bar, kind), record);
}

}  // namespace

void PieceLayouter::CollectBarWidths(int bar)
{
    MasterBar* master = _piece._barList.GetBarChecked(bar);
    // A piece formatted for the first time collects every bar.
    if (!master->TestUpdateFlags(1) && _piece.GetLayout()._prepareCount > 1)
        return;
    // The three kinds in one walk over the staves: a long score's bars have many.
    const std::array<LeadRecord, 3> merged = MergedLeads(_piece, bar);
    StoreMergedRecord(master, merged[kLineStartLead], MasterBar::kLineStartRecord);
    StoreMergedRecord(master, merged[kLineEndLead], MasterBar::kClosingRecord);
    StoreMergedRecord(master, merged[kBarLead], MasterBar::kInsideRecord);
    master->ClearUpdateFlags(1);
}

void PieceLayouter::CollectClosingWidths()
{
    if (MasterBar* spare = _piece._barList.GetEndBar())
        StoreMergedRecord(_piece, spare, _piece.NumBars(), kLineEndLead, MasterBar::kClosingRecord);
}

int PieceLayouter::UpdateBarMaxima()
{
    return UpdateBarMaxima(0, _piece.NumBars() - 1);
}

int PieceLayouter::UpdateBarMaxima(int first, int last)
{
    PieceLayout& layout = _piece.GetLayout();
    // The other bars keep what they measured, while the piece keeps its bars.
    if (layout._maxFilled.size() != static_cast<size_t>(_piece.NumBars())) {
        layout._maxFilled.assign(static_cast<size_t>(_piece.NumBars()), 0);
        first = 0;
        last = _piece.NumBars() - 1;
    }
    for (int i = std::max(first, 0); i <= last && i < _piece.NumBars(); ++i) {
        int a = 0;
        for (const Voice* v : _piece._voices)
            if (i < v->GetBarCount())
                a = std::max(a, static_cast<int>(v->GetBarRecord(i)._totalTicks));
        layout._maxFilled[static_cast<size_t>(i)] = a;
        // Pickup and split bars measure themselves by it.
        _piece._barList.GetBarChecked(i)->_actualLength = a;
    }
    _piece._barList._lastContentBar = -1;
    for (int i = _piece.NumBars() - 1; i >= 0; --i)
        if (layout._maxFilled[static_cast<size_t>(i)] != 0) {
            _piece._barList._lastContentBar = i;
            break;
        }
    return _piece.NumBars();
}

int PieceLayouter::ComputeMinimalWidth()
{
    PieceLayout& layout = _piece.GetLayout();
    int m = 0, w = 0;
    for (int i = 0; i < _piece.NumBars(); ++i) {
        m = std::max(m, static_cast<int>(_piece._barList.GetBarSpringAlone(i)._min));
        w = std::max(w, _piece.GetLineRightIndent(i) + GetLineIndent(i) + m);
    }
    layout._minimalWidth = w;
    layout._largestBarMinimum = m;
    // Half a metre for one bar: the piece's content (a staff name of a thousand
    // letters, say) cannot be laid out on any page.
    if (w > 50000)
        throw ContentLimit("minimalw");
    return _piece.NumBars();
}

void PieceLayouter::ChangeBarStretch(int delta)
{
    if (_piece._selectedBlocks.empty())
        return;
    const SelectedBlock& block = _piece._selectedBlocks.front();
    for (int b = std::max(0, block.firstBar); b <= block.lastBar && b < _piece.NumBars(); ++b) {
        MasterBar* bar = _piece._barList.GetBarChecked(b);
        if (delta == 1)
            bar->IncStretch();
        else if (delta == -1)
            bar->DecStretch();
        else
            bar->ResetStretch();
    }
    _piece.SetUpdateFlags(Piece::kAllFormatting);
}

void PieceLayouter::ClearAllUserStretches(bool wholePiece)
{
    int first = 0, last = _piece.NumBars() - 1;
    if (!wholePiece) {
        if (_piece._selectedBlocks.empty())
            return;
        first = std::max(0, _piece._selectedBlocks.front().firstBar);
        last = std::min(last, _piece._selectedBlocks.front().lastBar);
    }
    for (int b = first; b <= last; ++b)
        _piece._barList.GetBarChecked(b)->ResetStretch();
    _piece.SetUpdateFlags(Piece::kAllFormatting);
}
