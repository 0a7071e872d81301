// RangeCommands.cpp: tuplets, beams, tremolos and lines made over each selected event range.
#include "commands/selection/RangeCommands.h"

#include "commands/selection/LyricsCommands.h"
#include "commands/selection/SLInterpreter.h"
#include "commands/selection/SelectionIterator.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/EventSymbol.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "notation/Tuplet.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <stdexcept>
#include <vector>

namespace {

std::vector<Event*> EventsOf(const EventRange& range)
{
    std::vector<Event*> events;
    for (Event* e = range.first; e; e = e->_next) {
        events.push_back(e);
        if (e == range.last)
            break;
    }
    return events;
}

// The events of the range as one tuplet of the ratio their values give; a sum of
// ticks that cannot be counted in beats makes nothing (result 1).
int MakeTuplet(Voice& voice, Event* first, Event* last)
{
    try {
        return voice.MakeTupletAuto(first, last);
    } catch (const std::runtime_error&) {
        return 1;
    }
}

void SetBeamSubgroups(Event* first, Event* last)
{
    Event* before = first->_prev;
    if (before && before->_beamMember && !before->_beamEnd)
        before->_beamDiv = 1;
    if (last->_beamMember && !last->_beamEnd)
        last->_beamDiv = 1;
    if (Voice* voice = first->_pVoice)
        voice->SetUpdateFlags(12);
}

// The same heads: the same MIDI keys, or, where a key is not worked out yet
// (before the first layout), the same step and alteration.
bool SameNotes(const SONote& x, const SONote& y)
{
    if (x.GetNoteCount() != y.GetNoteCount())
        return false;
    for (int i = 0; i < x.GetNoteCount(); ++i) {
        const Note& a = x.GetNote(i);
        const Note& b = y.GetNote(i);
        if (a._midiKey != 255 && b._midiKey != 255 ? a._midiKey != b._midiKey : a._step != b._step || a._alter != b._alter)
            return false;
    }
    return true;
}

bool SameChord(const Event* a, const Event* b, const NoteValue& value)
{
    const auto* x = dynamic_cast<const SONote*>(a);
    const auto* y = dynamic_cast<const SONote*>(b);
    return x && y && y->GetNoteValue() == value && SameNotes(*x, *y);
}

// The value that n strokes of `v` add up to; v itself when the table has no entry.
NoteValue CombinedValue(const NoteValue& v, int n)
{
    NoteValue w = v;
    const bool tuplet = v._tupletNum != 1 || v._tupletDen != 1;
    auto steps = [&w](int k) { w._nominalValue = static_cast<uint8_t>(w._nominalValue - k); };
    auto plain = [&w]() { w._tupletNum = w._tupletDen = 1; };
    switch (n) {
    case 2: steps(1); break;
    case 4: steps(2); break;
    case 8: steps(3); break;
    case 16: steps(4); break;
    case 32:
        if (v._nominalValue >= 8)
            steps(5);
        break;
    case 64:
        if (v._nominalValue >= 9)
            steps(6);
        break;
    case 3: case 6: case 12: {
        const int k = n == 3 ? 1 : n == 6 ? 2 : 3;
        if (!tuplet) {
            steps(k);
            w._augmentation = 1;
        } else if (n == 3 ? v._tupletDen == 3 : v._tupletDen % 3 == 0) {
            plain();
            steps(k);
        }
        break;
    }
    case 5:
        if (tuplet && v._tupletDen == 5) {
            plain();
            steps(2);
        }
        break;
    default: break;
    }
    return w;
}

void DeleteFromBack(Voice& voice, const std::vector<Event*>& events, size_t from)
{
    for (size_t i = events.size(); i-- > from;)
        voice.DeleteEvent(events[i], 16);
}

int NominalTicks(const NoteValue& value)
{
    NoteValue plain = value;
    plain._tupletNum = plain._tupletDen = 1;
    return plain.GetTicks();
}

Piece* RangeCommandsPieceToRun(Doc& doc) { return doc.GetActivePieceIndex() < 0 ? nullptr : doc.GetActivePiece(); }

} // namespace

void CombineTremolo(Piece& piece, EventRange& range)
{
    const std::vector<Event*> events = EventsOf(range);
    const int n = static_cast<int>(events.size());
    auto* first = dynamic_cast<SONote*>(range.first);
    if (!first || n < 2 || !first->_pVoice)
        return;
    const NoteValue v = first->GetNoteValue();
    if (v._nominalValue <= NVQuarter)
        return;
    bool repeated = true;
    for (const Event* e : events)
        repeated = repeated && SameChord(first, e, v);
    bool alternating = !repeated && SameChord(first, events[0], v) && SameChord(events[1], events[1], v);
    for (int i = 2; alternating && i < n; ++i)
        alternating = SameChord(events[static_cast<size_t>(i % 2)], events[static_cast<size_t>(i)], v);
    if (!repeated && !alternating)
        return;
    const NoteValue w = CombinedValue(v, n);
    if (w == v)
        return;
    Voice& voice = *first->_pVoice;
    if (repeated) {
        first->SetNoteValue(w, 1);
        first->SetRepeatedTremolo(v);
        if (w._nominalValue < NVEighth) {
            voice.UnbeamEvent(first);
            first->_beamUser = 0;
        }
        if (n >= 2 && n <= 4) {
            first->AddAddition(new EventSymbol(134 + n));
            voice.SetUpdateFlags(16);
        }
        DeleteFromBack(voice, events, 1);
        range.last = first;
    } else {
        auto* second = static_cast<SONote*>(events[1]);
        first->SetNoteValue(w, 1);
        second->SetNoteValue(w, 1);
        first->SetAlternatingTremolo(v);
        second->SetAlternatingTremolo(v);
        DeleteFromBack(voice, events, 2);
        voice.BeamTogether(first, second);
        range.last = second;
    }
    voice.CalcEventtimesForBar(first->_ibar);
    piece._midiTracksValid = false;
}

int ResolveTremolo(Piece& piece, Event* event)
{
    auto* e = dynamic_cast<NoteEvent*>(event);
    if (!e || !e->_pVoice || e->_tremoloKind == 0)
        return 0;
    Voice& voice = *e->_pVoice;
    const NoteValue stroke = e->_tremoloValue;
    const int strokeTicks = NominalTicks(stroke);
    if (strokeTicks <= 0)
        return 0;
    if (e->_tremoloKind == 1) {
        const int count = NominalTicks(e->GetNoteValue()) / strokeTicks;
        e->ClearTremolo();
        e->SetNoteValue(stroke, 1);
        Event* before = e;
        for (int i = 1; i < count; ++i) {
            Event* copy = e->Clone();
            voice.InsertEventBefore(copy, e->_ibar, before);
            before = copy;
        }
        before->_beamUser = static_cast<uint8_t>(before->_beamUser | 1);
        e->_beamUser = static_cast<uint8_t>(e->_beamUser | 2);
        voice.CalcEventtimesForBar(e->_ibar);
        voice.SetUpdateFlags(12);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        return 1;
    }
    // The pair: whichever partner starts it comes first.
    NoteEvent* a = e;
    auto* b = dynamic_cast<NoteEvent*>(e->_next);
    if (!b || b->_tremoloKind != 2 || (e->_beamUser & 2)) {
        auto* previous = dynamic_cast<NoteEvent*>(e->_prev);
        if (previous && previous->_tremoloKind == 2) {
            a = previous;
            b = e;
        }
    }
    if (!b)
        return 0;
    const int half = NominalTicks(a->GetNoteValue()) / strokeTicks / 2;
    a->_beamUser = b->_beamUser = 0;
    a->ClearTremolo();
    b->ClearTremolo();
    a->SetNoteValue(stroke, 1);
    b->SetNoteValue(stroke, 1);
    Event* last = b;
    for (int i = 1; i < half; ++i) {
        Event* first = a->Clone();
        Event* second = b->Clone();
        Event* follower = last->_next && last->_next->_ibar == last->_ibar ? last->_next : nullptr;
        if (follower) {
            voice.InsertEventBefore(first, last->_ibar, follower);
            voice.InsertEventBefore(second, last->_ibar, follower);
        } else {
            voice.AddEventToBar(first, last->_ibar);
            voice.AddEventToBar(second, last->_ibar);
        }
        last = second;
    }
    a->_beamUser = static_cast<uint8_t>(a->_beamUser | 1);
    last->_beamUser = static_cast<uint8_t>(last->_beamUser | 2);
    voice.CalcEventtimesForBar(a->_ibar);
    voice.SetUpdateFlags(12);
    piece.SetUpdateFlags(Piece::kAllFormatting);
    return 2;
}

void SLResolveTremolo(Piece& piece)
{
    {
        SelectionIterator it(piece);
        while (it.Next())
            if (ResolveTremolo(piece, it.Current()) == 2)
                it.Next();   // the partner is resolved already
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

namespace {
// The opcode that removes the lyrics of every selected event.
constexpr int kDeleteLyricsOpcode = 88;
} // namespace

void RunRangeCommand(Piece& piece, int type)
{
    if (!HasSelection(piece))
        return;
    for (size_t i = 0; i < piece._selectedRanges.size(); ++i) {
        EventRange& range = piece._selectedRanges[i];
        Voice* voice = range.first ? range.first->_pVoice : nullptr;
        if (!voice)
            continue;
        switch (type) {
        case 1: {
            const int result = MakeTuplet(*voice, range.first, range.last);
            if (result == 2)
                ErrorBox(_7_("Triplets are not allowed to span barlines!", "Triolen nicht \xfc" "ber Taktgrenzen hinweg m\xf6glich",
                             nullptr, nullptr, nullptr, nullptr, nullptr));
            else if (result == 3)
                ErrorBox(_7_("Triplets are not allowed over grace notes!", "Triolen nicht \xfc" "ber Vorschlagnoten m\xf6glich",
                             nullptr, nullptr, nullptr, nullptr, nullptr));
            break;
        }
        case 2: CombineTremolo(piece, range); break;
        case 3: voice->BeamTogether(range.first, range.last); break;
        case 5: voice->Unbeam(range.first, range.last); break;
        case 10: SetBeamSubgroups(range.first, range.last); break;
        case 7: case 8:
            // Only the first range's lyrics go to the clipboard; a cut then
            // deletes the lyrics of every selected event.
            voice->CopyLyricsToClipboard(range.first, range.last);
            if (type == 8)
                ExecuteSLCommand(piece, kDeleteLyricsOpcode);
            piece.SetUpdateFlags(Piece::kAllFormatting);
            return;
        case 9: voice->ConvertToOrnament(range.first, range.last); break;
        default: break;
        }
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void SLSetSlur(Piece& piece)
{
    for (const EventRange& range : piece._selectedRanges)
        if (range.first != range.last && range.first->_pVoice)
            range.first->_pVoice->AddSpan(new Slur(range.first->_pVoice, range.first, range.last, 0, 0));
    piece.SetUpdateFlags(Piece::kLineBreaks);
}

void SetWedgeOnRanges(Piece& piece, int kind)
{
    for (const EventRange& range : piece._selectedRanges)
        if (range.first->_pVoice)
            range.first->_pVoice->AddSpan(new Crescendo(range.first->_pVoice, range.first, range.last, kind, false));
    piece.SetUpdateFlags(Piece::kLineBreaks);
}

void SLSetDashLine(Piece& piece)
{
    for (const EventRange& range : piece._selectedRanges)
        if (range.first != range.last && range.first->_pVoice)
            range.first->_pVoice->AddSpan(new DashLine(range.first->_pVoice, range.first, range.last));
    piece.SetUpdateFlags(Piece::kLineBreaks);
}

void SLSetPedalLine(Piece& piece)
{
    for (const EventRange& range : piece._selectedRanges)
        if (range.first != range.last && range.first->_pVoice)
            range.first->_pVoice->AddSpan(new PedalLine(range.first->_pVoice, EventsOf(range)));
    piece.SetUpdateFlags(Piece::kLineBreaks);
}

void DocSLLyricsCopyToClipboard(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        RunRangeCommand(*piece, 7);
}
void DocSLLyricsCutToClipboard(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        RunRangeCommand(*piece, 8);
}
void DocSLJoinTrillnotes(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        RunRangeCommand(*piece, 9);
}
void DocSLTupletSet(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        RunRangeCommand(*piece, 1);
}
void DocSLCombineTremolo(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        RunRangeCommand(*piece, 2);
}
void DocSLBeamSet(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        RunRangeCommand(*piece, 3);
}
void DocSLBeamNone(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        RunRangeCommand(*piece, 5);
}
void DocSLBeamSetSubgroup(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        RunRangeCommand(*piece, 10);
}
void DocSLSetCrescendo(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        SetWedgeOnRanges(*piece, 0);
}
void DocSLSetDecrescendo(Doc& doc)
{
    if (Piece* piece = RangeCommandsPieceToRun(doc))
        SetWedgeOnRanges(*piece, 1);
}
