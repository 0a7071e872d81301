// EventCommands.cpp: replacing, re-valuing, dividing, joining and deleting the selected events of a piece.
#include "commands/selection/EventCommands.h"

#include "commands/pool/ActionCommand.h"
#include "commands/selection/SelectionIterator.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/WrapCommand.h"
#include "core/text/Language.h"
#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/Beam.h"
#include "notation/MasterbarAddition.h"
#include "notation/StaffbarAddition.h"
#include "voices/BarRest.h"
#include "voices/EventData.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <memory>

namespace {

// The smallest remainder worth a piece of its own: a 128th.
constexpr int kSmallestRemainder = 30;

bool IsNoteOrRest(const Event* e) { return dynamic_cast<const NoteEvent*>(e) != nullptr; }
bool IsBarRest(const Event* e) { return dynamic_cast<const BarRest*>(e) != nullptr; }
bool IsMultibarRest(const Event* e) { return dynamic_cast<const MultibarRest*>(e) != nullptr; }

void Refresh(Piece& piece) { piece.SetUpdateFlags(Piece::kAllFormatting); }

void AfterTimingChange(Piece& piece)
{
    Refresh(piece);
    piece._midiTracksValid = false;
    piece._location = IndexRange();
}

void SwapInSelection(Piece& piece, const Event* old, Event* replacement)
{
    for (EventRange& range : piece._selectedRanges) {
        if (range.first != old && range.last != old)
            continue;
        if (range.first == old)
            range.first = replacement;
        if (range.last == old)
            range.last = replacement;
        return;
    }
}

void ReplaceInVoice(Piece& piece, Event* old, Event* replacement)
{
    SwapInSelection(piece, old, replacement);
    Voice* voice = old->_pVoice;
    const int bar = old->_ibar;
    const int time = old->_time;
    voice->DeleteEvent(old, 16);
    voice->InsertEventAtTime(replacement, bar, time);
}

void RetimeBar(Event& e)
{
    if (Voice* voice = e._pVoice) {
        voice->CalcEventtimesForBar(e._ibar);
        voice->SetUpdateFlags(12);
    }
}

// An ordinary rest in place of a whole-bar rest, built from its record.
Event* PlainRestFor(Piece& piece, Event* barRest, const NoteValue* value)
{
    EventData data;
    barRest->GetData(data);
    if (value)
        data.noteValue = *value;
    else
        data.noteValue = NoteValue(NVWhole, 0, 1, 1);
    auto* rest = new SORest(barRest->_pVoice, data);
    ReplaceEvent(piece, barRest, rest);
    return rest;
}

} // namespace

void ReplaceEventNoRefresh(Piece& piece, Event* old, Event* replacement)
{
    ReplaceInVoice(piece, old, replacement);
    RetimeBar(*replacement);
}

void ReplaceEvent(Piece& piece, Event* old, Event* replacement)
{
    ReplaceInVoice(piece, old, replacement);
    AfterTimingChange(piece);
    RetimeBar(*replacement);
}

void SLChangeNoteToRest(Piece& piece)
{
    {
        SelectionIterator it(piece);
        while (it.Next()) {
            Event* e = it.Current();
            if (!dynamic_cast<SONote*>(e))
                continue;
            EventData data;
            e->GetData(data);
            data.kind = 1;
            data.notes.clear();
            data.noteCount = 0;
            ReplaceEvent(piece, e, new SORest(e->_pVoice, data));
        }
    }
    Refresh(piece);
}

void SLChangeRestToNote(Piece& piece)
{
    {
        SelectionIterator it(piece);
        while (it.Next()) {
            Event* e = it.Current();
            if (!dynamic_cast<SORest*>(e))
                continue;
            EventData data;
            e->GetData(data);
            data.kind = 0;
            // Middle C on its own line of the event's clef, no accidental.
            Note note(35 - Clef(e->GetClef()).BottomStep(), 35, 0);
            note.SetMidiKey(60);
            data.notes.assign(1, note);
            data.noteCount = 1;
            ReplaceEvent(piece, e, new SONote(e->_pVoice, data, true));
        }
    }
    Refresh(piece);
}

namespace {

void SetNoteValueOfSelectedEvents(Piece& piece, const NoteValue& value)
{
    SelectionIterator it(piece);
    while (it.Next()) {
        Event* e = it.Current();
        if (IsBarRest(e)) {
            if (!IsMultibarRest(e))
                PlainRestFor(piece, e, &value);
            continue;
        }
        if (!IsNoteOrRest(e))
            continue;
        e->_beamUser = 0;
        e->SetNoteValue(value, 1);
        RetimeBar(*e);
    }
}

}  // namespace

void SetSelectedNoteValues(Piece& piece, const NoteValue& value)
{
    // Run by name, the pool command's own step already covers the change.
    if (!HasSelection(piece) || ActionCommand::IsRunning()) {
        SetSelectedNoteValuesInOpenStep(piece, value);
        return;
    }
    // The new values change only the events of the selected bars, each retimed in its own bar:
    // the step keeps those bars of the selected staves (widened over what reaches out of them),
    // and the bars it tells are what the next layout lays out again.
    StepMark mark;
    {
        const char* caption = _7_("Change notevalue", "Notenwert \xe4ndern", nullptr, nullptr, nullptr, nullptr, nullptr);
        CommandHolder holder;
        int firstStaff = 0, lastStaff = -1, first = 0, last = -1;
        if (SelectionReach(piece, firstStaff, lastStaff, first, last))
            holder.BeginBlockBars(&piece, caption, firstStaff, lastStaff, first, last);
        else
            holder.BeginPieceWrap(&piece, caption);
        holder.MarkBeforeStep(mark);
        SetNoteValueOfSelectedEvents(piece, value);
        Refresh(piece);
        holder.Finish();
    }
    int first = 0, last = -1;
    if (piece._pDoc && BarsOfTheStepSince(*piece._pDoc, mark, first, last)) {
        piece._keepLineBreaks = false;
        piece.NoteEditedBars(first, last);
    }
}

void SetSelectedNoteValuesInOpenStep(Piece& piece, const NoteValue& value)
{
    if (HasSelection(piece))
        SetNoteValueOfSelectedEvents(piece, value);
    Refresh(piece);
}

void SplitEvent(Piece& piece, const NoteValue& value, Event*& event, bool rests)
{
    if (IsMultibarRest(event))
        return;
    if (IsBarRest(event))
        event = PlainRestFor(piece, event, nullptr);
    if (!IsNoteOrRest(event))
        return;
    Event* const e = event;
    Voice* const voice = e->_pVoice;
    const int remainder = e->GetDuration() - value.GetTicks();
    if (remainder < kSmallestRemainder)
        return;
    bool retie = false;
    if (auto* chord = dynamic_cast<SONote*>(e); chord && voice && voice->FindTieGroupFrom(chord)) {
        voice->DeleteTiesFrom(chord);
        retie = true;
    }
    const std::vector<NoteValue> values = Ticks2NoteValue(remainder);
    if (!values.empty() && voice) {
        Beam* const beam = voice->FindBeam(e);
        Event* const follower = e->_next && e->_next->_ibar == e->_ibar ? e->_next : nullptr;
        e->_beamUser = 0;
        e->SetNoteValue(value, 1);
        if (auto* chord = dynamic_cast<SONote*>(e))
            chord->SetPlayEndOffsets(0);
        voice->CalcEventtimesForBar(e->_ibar);
        const int bar = e->_ibar;
        int time = e->_time + e->GetDuration();
        Event* previous = e;
        for (const NoteValue& pieceValue : values) {
            Event* next = nullptr;
            if (rests) {
                EventData data;
                e->GetData(data);
                data.kind = 1;
                data.notes.clear();
                data.noteCount = 0;
                next = new SORest(voice, data);
            } else {
                next = e->Clone();
            }
            if (auto* chord = dynamic_cast<SONote*>(next)) {
                chord->ClearAccidentals();
                chord->SetPlayEndOffsets(0);
            }
            next->SetLyrics(nullptr);
            next->DeleteAdditions();
            if (MasterStaff* staff = voice->GetMasterStaff())
                staff->SetUpdateFlags(16);
            next->SetNoteValue(pieceValue, 1);
            if (follower)
                voice->InsertEventBefore(next, bar, follower);
            else
                voice->InsertEventAtTime(next, bar, time);
            voice->CalcEventtimesForBar(bar);
            time += next->GetDuration();
            if (!rests)
                voice->TieToNext(previous, false);
            previous = next;
        }
        if (retie)
            voice->TieToNext(previous, false);
        // The pieces put inside the event's beam are its members at once, as the layout's beaming
        // makes them: an undo step's record of the voice taken now holds the beam with them, and
        // reads back the voice the layout goes on from.
        if (beam && voice->FindBeam(e) == beam)
            beam->CollectEvents();
    }
    AfterTimingChange(piece);
    RetimeBar(*e);
}

void DivideEvent(Piece& piece, const NoteValue& value, Event* event) { SplitEvent(piece, value, event, false); }

void DivideSelectedEvents(Piece& piece, const NoteValue& value)
{
    SelectionIterator it(piece);
    while (it.Next())
        DivideEvent(piece, value, it.Current());
}

bool AppendTiedCopy(Piece& piece, Event* event, const NoteValue& value, bool checkOnly)
{
    auto* chord = dynamic_cast<SONote*>(event);
    if (!chord || !chord->_pVoice)
        return false;
    Voice* voice = chord->_pVoice;
    if (voice->FindTieGroupFrom(chord))
        return false;
    int bar = chord->_ibar;
    int time = chord->_time + chord->GetDuration();
    if (time >= voice->GetBarLength(bar)) {
        ++bar;
        time = 0;
    }
    if (bar >= piece.NumBars() || bar >= voice->GetBarCount())
        return false;
    if (checkOnly)
        return true;
    auto* copy = static_cast<SONote*>(chord->Clone());
    copy->ClearAccidentals();
    if (MasterStaff* staff = voice->GetMasterStaff())
        staff->SetUpdateFlags(16);
    copy->SetNoteValue(value, 1);
    voice->InsertEventAtTime(copy, bar, time);
    voice->CalcEventtimesForBar(bar);
    voice->TieToNext(chord, false);
    AfterTimingChange(piece);
    return true;
}

bool AppendTiedCopies(Piece& piece, const NoteValue& value, bool checkOnly)
{
    if (piece._selectedRanges.empty())
        return false;
    // Copies may extend the list's ranges' voices; walk a copy of the ends.
    const std::vector<EventRange> ranges = piece._selectedRanges;
    for (const EventRange& range : ranges)
        if (range.first == range.last && !AppendTiedCopy(piece, range.first, value, checkOnly))
            return false;
    return true;
}

int JoinSelectedEvents(Piece& piece)
{
    if (!HasSelection(piece))
        return 0;
    const bool fromBlock = !piece._selectedBlocks.empty();
    if (fromBlock)
        BlockToEventRanges(piece);
    for (size_t i = 0; i < piece._selectedRanges.size(); ++i) {
        Event* e = piece._selectedRanges[i].first;
        while (e) {
            Event* next = e->_next;
            piece._midiTracksValid = false;
            piece._location = IndexRange();
            const bool nextIsLast = next == piece._selectedRanges[i].last;
            if (e == piece._selectedRanges[i].last)
                break;
            if (e->JoinWithNext()) {
                // The merged event is gone: a range that ended there ends at the joined one.
                if (nextIsLast) {
                    piece._selectedRanges[i].last = e;
                    break;
                }
                e = e->_next;
            } else {
                e = next;
            }
        }
    }
    if (fromBlock)
        piece._selectedRanges.clear();
    Refresh(piece);
    return 0;
}

void DeleteUnnecessaryRests(Piece& piece)
{
    for (Voice* voice : piece._voices) {
        if (!voice)
            continue;
        bool changed = true;
        while (changed) {
            changed = false;
            for (Event* e = voice->GetFirstEvent(); e; e = e->_next) {
                if (e->IsRest() && e->IsInvisible() && e->IsLastInBar()) {
                    voice->DeleteEvent(e, 0);
                    changed = true;
                    break;
                }
            }
        }
    }
}

void SLDeleteNotes(Piece& piece)
{
    if (piece._locks & 1)
        return;
    DeleteSelectedEvents(piece, 16);
}

void DeleteSelectedEvents(Piece& piece, int flags)
{
    if (!HasSelection(piece))
        return;
    piece._midiTracksValid = false;
    if (!piece._selectedBlocks.empty()) {
        const SelectedBlock block = piece._selectedBlocks.front();
        for (int s = std::max(block.firstStaff, 0); s <= block.lastStaff && s < piece.NumStaves(); ++s) {
            MasterStaff* staff = piece.GetStaff(s);
            for (Voice* voice : staff->_voices)
                if (voice)
                    voice->ClearBars(block.firstBar, block.lastBar);
            for (int b = std::max(block.firstBar, 0); b <= block.lastBar && b < staff->NumBars(); ++b)
                staff->GetStaffBar(b)->DeleteAllAdditions();
        }
        // Ranges next to a block point into the emptied bars.
        piece._selectedRanges.clear();
    } else {
        for (const EventRange& range : piece._selectedRanges) {
            Event* e = range.last;
            while (e) {
                Event* previous = e == range.first ? nullptr : e->_prev;
                e->_pVoice->DeleteEvent(e, flags);
                e = previous;
            }
        }
        piece._selectedRanges.clear();
    }
    Refresh(piece);
}

void DeleteBarTexts(Piece& piece, int firstBar, int lastBar, int firstStaff, int lastStaff)
{
    for (int s = std::max(firstStaff, 0); s <= lastStaff && s < piece.NumStaves(); ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        for (int b = std::max(firstBar, 0); b <= lastBar && b < staff->NumBars(); ++b) {
            StaffBar* bar = staff->GetStaffBar(b);
            for (int i = static_cast<int>(bar->_additions.size()) - 1; i >= 0; --i)
                if (bar->_additions[static_cast<size_t>(i)]->GetAdditionType() == StaffbarAddition::kBarText)
                    bar->RemoveAdditionAt(i);
        }
    }
    for (int b = std::max(firstBar, 0); b <= lastBar && b < piece.NumBars(); ++b) {
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        if (!bar)
            continue;
        for (int i = bar->NumAdditions() - 1; i >= 0; --i) {
            MasterbarAddition* addition = bar->_additions[static_cast<size_t>(i)];
            if (addition->GetAdditionType() != 3)
                continue;
            if (bar->_rehearsalText == addition)
                bar->_rehearsalText = nullptr;
            delete addition;
            bar->_additions.erase(bar->_additions.begin() + i);
        }
    }
}

void DeleteBarGraphics(Piece& piece, int firstBar, int lastBar, int firstStaff, int lastStaff)
{
    for (int s = std::max(firstStaff, 0); s <= lastStaff && s < piece.NumStaves(); ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        for (int b = std::max(firstBar, 0); b <= lastBar && b < staff->NumBars(); ++b) {
            StaffBar* bar = staff->GetStaffBar(b);
            for (int i = static_cast<int>(bar->_additions.size()) - 1; i >= 0; --i)
                if (bar->_additions[static_cast<size_t>(i)]->GetAdditionType() == StaffbarAddition::kBarShape)
                    bar->RemoveAdditionAt(i);
        }
    }
}
