// MasterStaffAlterations.cpp: accidentals and alterations kept consistent bar by bar: within a bar an
// accidental holds for later notes on its diatonic step, and the key gives the alterations at its start.
#include "document/MasterStaff.h"
#include "core/stream/FileDamage.h"
#include "document/StaffColorShapes.h"

#include "core/text/BoundedFormat.h"
#include "document/Clef.h"
#include "document/Piece.h"
#include "notation/TieGroup.h"
#include "platform/UiServices.h"
#include "voices/AccidentalChoices.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Cautionary: shown although the context makes it redundant.
constexpr uint8_t kCautionary = 0x20;
// Written accidentals 1..5 are natural, sharp, double sharp, flat, double flat; the others are left alone.
constexpr int kFirstOtherAccidental = 6;

// The chord the event's heads are tied from, when a tie ends at it.
const SONote* TieSource(const Event& e)
{
    const Voice* voice = e.GetVoice();
    if (!voice)
        return nullptr;
    const TieGroup* group = voice->FindTieGroupTo(&e);
    return group ? dynamic_cast<const SONote*>(group->_fromEvent) : nullptr;
}

void MarkChanged(Event& e)
{
    e._fmtflags |= kFmtHorizontal;
    if (Voice* v = e.GetVoice())
        v->SetUpdateFlags(4);
}

// The event's own clef and octave line give the staff positions of its notes.
void TakeEventPlace(const Event& e, AlterationContext& context)
{
    const int clef = e.GetClef();
    if (clef >= 0 && clef < Clef::kCount)
        context.clefOffset = -Clef(clef).BottomStep();
    context.octaveOffset = -7 * e.GetOttava();
}

// The staff's events of the bar into `events` (emptied first), by position, the voices in
// order; whether any of them is a chord.
bool CollectBarEventsInto(const MasterStaff& staff, int bar, std::vector<Event*>& events)
{
    events.clear();
    if (bar < 0)
        return false;
    const int index = staff.GetIndex();
    const std::vector<Voice*>& voices = staff._shownVoices.empty() ? staff._voices : staff._shownVoices;
    size_t count = 0;
    for (const Voice* v : voices)
        if (bar < v->GetBarCount())
            count += static_cast<size_t>(std::max<int>(0, v->GetBarRecord(bar)._count));
    events.reserve(count);
    bool anyChord = false;
    for (Voice* v : voices) {
        if (bar >= v->GetBarCount())
            continue;
        const BarRecord& r = v->GetBarRecord(bar);
        Event* e = r._first;
        for (int i = 0; e && i < r._count; ++i, e = e->_next)
            if (e->GetMasterStaffIndex() == index) {
                events.push_back(e);
                anyChord = anyChord || e->AsChord() != nullptr;
            }
    }
    const auto earlier = [](const Event* a, const Event* b) {
        return a->_ibar < b->_ibar || (a->_ibar == b->_ibar && a->_time < b->_time);
    };
    // Most staff bars hold one voice, already in reading order: the stable sort (and the
    // buffer it takes) would change nothing there.
    if (!std::is_sorted(events.begin(), events.end(), earlier))
        std::stable_sort(events.begin(), events.end(), earlier);
    return anyChord;
}

// Walks the chords of a bar in reading order, each with the accidental context in force
// before it (the key, the clef and octave line at the chord, the accidentals written so far);
// `fn` may read and extend the context. `events` is left holding the bar's events. A bar
// without chords (a staff resting through it) has no context to set up.
template <class Fn>
void ForEachChordInContext(const MasterStaff& staff, int bar, std::vector<Event*>& events, Fn fn)
{
    if (!CollectBarEventsInto(staff, bar, events))
        return;
    AlterationContext context;
    staff.InitBarContext(bar, context);
    for (Event* e : events) {
        TakeEventPlace(*e, context);
        if (SONote* chord = e->AsChord())
            fn(*chord, context);
    }
}

template <class Fn>
void ForEachChordInContext(const MasterStaff& staff, int bar, Fn fn)
{
    std::vector<Event*> events;
    ForEachChordInContext(staff, bar, events, fn);
}

} // namespace

int MasterStaff::InitBarContext(int bar, AlterationContext& context) const
{
    const StaffBar* sb = bar >= 0 && bar < NumBars() ? GetStaffBar(bar) : nullptr;
    context.clefOffset = -Clef(sb ? sb->GetClef() : GetClefAt(BarTime{bar, 0}).Kind()).BottomStep();
    context.table.ResetToKey(_noKey || !sb ? Key(0) : sb->GetKey());
    const int shift = GetOttavaShiftAt(BarTime{bar, 0});
    context.octaveOffset = -7 * shift;
    return shift;
}

std::vector<Event*> MasterStaff::CollectBarEvents(int bar) const
{
    std::vector<Event*> events;
    CollectBarEventsInto(*this, bar, events);
    return events;
}

void MasterStaff::SetAlterationsByContext(int bar)
{
    const char* const where = "SetAlterationsByContext";
    try {
        ForEachChordInContext(*this, bar, [this](SONote& chord, AlterationContext& context) {
            const SONote* source = nullptr;
            bool sourceLooked = false;
            for (int i = 0; i < chord.GetNoteCount(); ++i) {
                Note& note = chord.GetNote(i);
                bool fromTie = false;
                if (note._flags & Note::kTieEnd) {
                    if (!sourceLooked) {
                        source = TieSource(chord);
                        sourceLooked = true;
                    }
                    for (int k = 0; source && k < source->GetNoteCount(); ++k) {
                        const Note& from = source->GetNote(k);
                        const bool same = IsTablature() ? from._string == note._string : from._line == note._line;
                        if (same) {
                            note._alter = from._alter;
                            note.CalcMidiKey();
                            fromTie = true;
                            break;
                        }
                    }
                }
                note._line = static_cast<int8_t>(note._step + context.clefOffset + context.octaveOffset);
                if (note._acc != 0)
                    context.table.SetAt(note._step, note.GetAccidentalAlteration());
                if (!fromTie) {
                    note._alter = static_cast<int8_t>(context.table.GetAt(note._step));
                    note.CalcMidiKey();
                }
            }
        });
    } catch (const std::out_of_range&) {
        PassOnOwnBug();
        TheUi().ShowMessage(FormatBounded(128, "Bereichsverletzung \nin %s", where), "", MessageButtons::Ok,
                            MessageIcon::Error, MessageAnswer::Ok);
    } catch (const std::exception& x) {
        PassOnOwnBug();
        TheUi().ShowMessage(FormatBounded(512, "Absturz %s  \nin %s", x.what(), where), "", MessageButtons::Ok,
                            MessageIcon::Error, MessageAnswer::Ok);
    } catch (const char* text) {
        PassOnOwnBug();
        TheUi().ShowMessage(FormatBounded(512, "char-exc  %s  \nin %s", text ? text : "", where), "",
                            MessageButtons::Ok, MessageIcon::Error, MessageAnswer::Ok);
    } catch (...) {
        PassOnOwnBug();
        TheUi().ShowMessage(FormatBounded(128, "unbekannte Ausnahme in %s", where), "", MessageButtons::Ok,
                            MessageIcon::Error, MessageAnswer::Ok);
    }
}

void MasterStaff::SetAccidentalsByContext(int bar)
{
    SetAccidentalsByContext(bar, bar);
}

void MasterStaff::SetAccidentalsByContext(int first, int last)
{
    // Only the chords whose heads change their accidentals are laid out again: a key change
    // reaches every chord of many bars, and most keep their spelling. The chords of the other
    // voices sounding with one of them go with it, as the heads and accidentals of chords
    // sounding together are arranged together.
    // The respelled chords are few, and most bars have none. One list of events and one of
    // respelled chords serve all the bars: a key change reaches many bars of every staff.
    std::vector<Event*> events;
    std::vector<SONote*> respelled;
    const auto together = [](const SONote& a, const SONote& b) {
        return a._time == b._time
               || (a._time < b._time + b.GetDuration() && b._time < a._time + a.GetDuration());
    };
    for (int bar = first; bar <= last; ++bar) {
        respelled.clear();
        ForEachChordInContext(*this, bar, events, [&](SONote& chord, AlterationContext& context) {
            bool chordRespelled = false;
            for (int i = 0; i < chord.GetNoteCount(); ++i) {
                Note& note = chord.GetNote(i);
                // A tied head sounds as the head it continues and shows no accidental of its own
                // (the tie takes it away when it links the heads), nor does it alter the bar's
                // steps: spelled here, a head tied on from one tied over the barline would get a
                // sign the tie does not give it, and the next head of its step a natural.
                if (note._flags & Note::kTieEnd)
                    continue;
                if (note._acc < kFirstOtherAccidental) {
                    const int plain = AccidentalFromAlteration(note._alter);
                    const int spelled =
                        context.table.GetAt(note._step) != note._alter || (note._accFlags & kCautionary) ? plain : 0;
                    if (note._acc != spelled) {
                        note._acc = static_cast<uint8_t>(spelled);
                        chordRespelled = true;
                    }
                }
                context.table.SetAt(note._step, note._alter);
            }
            if (chordRespelled)
                respelled.push_back(&chord);
        });
        if (respelled.empty())
            continue;
        for (Event* e : events) {
            SONote* chord = e->AsChord();
            if (!chord)
                continue;
            bool mark = false;
            for (size_t k = 0; k < respelled.size() && !mark; ++k)
                mark = respelled[k] == chord || together(*chord, *respelled[k]);
            if (mark)
                MarkChanged(*chord);
        }
    }
}

void MasterStaff::DeriveCautionaryFlags(int bar)
{
    ForEachChordInContext(*this, bar, [](SONote& chord, AlterationContext& context) {
        for (int i = 0; i < chord.GetNoteCount(); ++i) {
            Note& note = chord.GetNote(i);
            if ((note._flags & Note::kTieEnd) && chord._time == 0) {
                if (note._acc != 0)
                    note._accFlags |= kCautionary;
                continue;
            }
            if (note._acc != 0 && context.table.GetAt(note._step) == note._alter)
                note._accFlags |= kCautionary;
            else
                note._accFlags &= static_cast<uint8_t>(~kCautionary);
            context.table.SetAt(note._step, note._alter);
        }
    });
}

void MasterStaff::ResetAccidentalsByContext(int bar)
{
    ForEachChordInContext(*this, bar, [](SONote& chord, AlterationContext& context) {
        for (int i = 0; i < chord.GetNoteCount(); ++i) {
            Note& note = chord.GetNote(i);
            note._acc = static_cast<uint8_t>(context.table.GetAt(note._step) == note._alter ? 0
                                                                                         : AccidentalFromAlteration(note._alter));
            note._accFlags &= static_cast<uint8_t>(~kCautionary);
            context.table.SetAt(note._step, note._alter);
        }
        MarkChanged(chord);
        chord._fmtflags |= kFmtLayoutMask;
    });
}

AlterationContext MasterStaff::GetAlterationsAt(int bar, int time) const
{
    AlterationContext context;
    InitBarContext(bar, context);
    for (Event* e : CollectBarEvents(bar)) {
        if (e->_time >= time)
            break;
        TakeEventPlace(*e, context);
        const auto* chord = dynamic_cast<const SONote*>(e);
        if (!chord)
            continue;
        for (int i = 0; i < chord->GetNoteCount(); ++i) {
            const Note& note = chord->GetNote(i);
            if (note._acc != 0) {
                context.table.SetAt(note._step, note.GetAccidentalAlteration());
                context.table.Mark(note._step) = 0;
            } else if (e->_time == 0 && (note._flags & Note::kTieEnd)
                       && note._alter != context.table.GetAt(note._step)) {
                context.table.Mark(note._step) = 1;
            } else {
                context.table.Mark(note._step) = 0;
            }
        }
    }
    return context;
}

void MasterStaff::DeriveAllCautionaryFlags()
{
    for (int b = 0; b < NumBars(); ++b)
        DeriveCautionaryFlags(b);
}

void MasterStaff::ResetAllAccidentals()
{
    for (int b = 0; b <= NumBars(); ++b)
        if (StaffBar* sb = GetStaffBar(b))
            sb->SetUpdateFlags(1);
    for (int b = 0; b < NumBars(); ++b)
        ResetAccidentalsByContext(b);
    for (Voice* v : _voices) {
        const int type = v->GetStaffType();
        if (type != 1 && type != 2)
            v->SetUpdateFlags(12);
    }
}

void MasterStaff::ProcessUpdates()
{
    ProcessTypeUpdates();
    if (_type == 1 || _type == 2 || _type == 3) {
        ClearUpdateFlags(kAlterations | kStaffSteps | kClefEntries | kAccidentals);
        return;
    }
    RecomputeNotePlaces();
    ClearUpdateFlags(kStaffSteps | kClefEntries);
    if (TestUpdateFlags(kAlterations)) {
        for (int b = 0; b < NumBars(); ++b)
            SetAlterationsByContext(b);
        ClearUpdateFlags(kAlterations);
        DeriveAllCautionaryFlags();
    } else if (TestUpdateFlags(kAccidentals)) {
        SetAccidentalsByContext(0, NumBars() - 1);
        ClearUpdateFlags(kAccidentals);
    }
    // The teaching aids follow the notes.
    if (_noteNames.actionMode != 0)
        RefreshNoteNames();
    if (_colorShapes.IsActive())
        RefreshColorShapes(*this);
}
