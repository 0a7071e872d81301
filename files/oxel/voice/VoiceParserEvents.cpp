// VoiceParserEvents.cpp: notes, rests and chords of the voice reader, and what every new event completes.
#include "files/oxel/voice/VoiceParser.h"

#include "core/MusicTerms/Pitch.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/Beam.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>

namespace {

const char kNoteLetters[] = "cdefgah";

int Mod7(int v)
{
    return ((v % 7) + 7) % 7;
}

// Steps outside what a note can hold are kept at its edges.
int ClampStep(int step)
{
    return std::clamp(step, 0, 127);
}

}  // namespace

int VoiceParser::ClefOffset(int code)
{
    return Clef(code).BottomStep();
}

// ---------------------------------------------------------------- pitches

int VoiceParser::PitchFromLetter(char letter)
{
    const int ref = state->refStep;
    switch (letter) {
    case '+': return ref + 1;
    case '-': return ref - 1;
    case '=': return ref;
    case 'r': {
        int sign = 1;
        if (TryChar('-'))
            sign = -1;
        else if (!TryChar('+'))
            Error("+ oder - erwartet!");
        // Far beyond any pitch either way; the step check that follows reports it.
        const long long step = static_cast<long long>(ref) + sign * static_cast<long long>(ReadInt());
        return static_cast<int>(std::clamp(step, -1000LL, 1000LL));
    }
    default: break;
    }
    const char* at = std::char_traits<char>::find(kNoteLetters, 7, letter);
    const int s = at ? static_cast<int>(at - kNoteLetters) : 0;
    int step;
    if (jumpMode > 0) {
        int d = Mod7(s - ref);
        step = ref + (d == 0 ? 7 : d);
    } else if (jumpMode < 0) {
        int d = Mod7(ref - s);
        step = s + 70 < ref ? s + 70 : ref - (d == 0 ? 7 : d);
    } else {
        const int d = Mod7(s - ref);
        step = d <= 3 ? ref + d : ref + d - 7;
    }
    jumpMode = 0;
    return step;
}

int VoiceParser::StepFromNoteName(const std::string& name)
{
    if (name.empty() || !std::char_traits<char>::find("CDEFGAHcdefgah", 14, name[0]))
        Warning("Ignore wrong note-letter");
    if (name.size() > 2)
        Warning("Notenangabe zu lang: %s", name.c_str());
    return ParsePitchLetter(name.substr(0, std::min<size_t>(name.size(), 2)));
}

// ---------------------------------------------------------------- event steps

void VoiceParser::PrepareEvent()
{
    BeginMusic(0);
    repeatRunStart = -1;
    if (queuedTextPending) {
        RunQueuedText();
    } else {
        const NoteValue next = rhythm.Next();
        status.noteValue = NoteValue(next._nominalValue, next._augmentation, 1, 1);
        if (state->tuplet.beatPending)
            state->tuplet.SetBeat(next._nominalValue);
    }
    const TupletState& t = state->tuplet;
    if (t.groupLength < 1 || !t.tuplet) {
        status.noteValue._tupletNum = 1;
        status.noteValue._tupletDen = 1;
    } else {
        status.noteValue._tupletNum = t.tuplet->_ratio._norm;
        status.noteValue._tupletDen = t.tuplet->_ratio._irr;
    }
    status.clef = clef == 0 ? 1 : clef;
    status.display = static_cast<uint8_t>(status.display | status.hideFlag);
}

void VoiceParser::ApplyPendingToEvent(Event* e)
{
    if (pendingBreak != 0 && state->eventsInBar == 0) {
        if (MasterBar* mb = voice->GetMasterBar(bar))
            mb->_lineBreakWish = pendingBreak;
        pendingBreak = 0;
    }
    if (state->stemDirOnce == 0 || state->stemDirOnce == 1) {
        // A written direction is the user's: the event keeps it through formatting.
        e->_stemUp = state->stemDirOnce == 0 ? 1 : 0;
        e->SetStemUser();
    }
    state->stemDirOnce = state->stemDir;
    if (clefChangePending) {
        e->SetAuxFlag(true);
        e->_clefChangeDx = clefChangeValue;
        clefChangePending = false;
        clefChangeValue = 0;
    }
}

// Adds the event (owned by `e` until then) to the current bar and completes what waits for it.
void VoiceParser::AddEvent(std::unique_ptr<Event> e)
{
    Event* raw = e.get();
    ApplyPendingToEvent(raw);
    if (voice->IsOnPercussionStaff() && raw->HasPitch())
        raw->PlaceOnSingleLine();
    voice->AddEventToBar(e.release(), bar);
    FinishEvent(raw);
}

void VoiceParser::AddNoteEvent()
{
    status.noteCount = static_cast<uint8_t>(status.notes.size());
    AddEvent(std::make_unique<SONote>(voice, status, true));
}

void VoiceParser::FinishEvent(Event* e)
{
    if (status.pendingPositioned)
        ResolvePendingGlissando(e);
    // 1. Time moves wait for the end of the voice.
    if (status.moveTimePending)
        deferredLinks.emplace_back(e, status.moveTimeValue);

    // 3. The tuplet group.
    TupletState& t = state->tuplet;
    if (t.groupLength > 0 && t.tuplet) {
        if (t.groupFilled == 0) {
            t.tuplet->_from = e;
            t.tuplet->_pVoice = voice;
            t.tuplet->_noteSize = e->_noteSize;
        }
        if (!status.alternatingTremolo)
            t.groupFilled += e->_noteValue.GetUntupledTicks();
        if (t.groupFilled > t.groupLength) {
            Warning("Tupletgruppe zu lang");
            t.tuplet->_to = e;
            t.tuplet->CheckComplete();
            voice->AppendTuplet(t.Release().release());
            status.noteValue._tupletNum = status.noteValue._tupletDen = 1;
        } else if (t.groupFilled == t.groupLength) {
            t.tuplet->_to = e;
            t.tuplet->CheckComplete();
            if (t.repeat) {
                voice->AppendTuplet(t.ReleaseAndRestart().release());
            } else {
                voice->AppendTuplet(t.Release().release());
                status.noteValue._tupletNum = status.noteValue._tupletDen = 1;
            }
        }
    }

    // 4. Slurs: starts first, then the ends from the newest request back.
    for (SlurRequest& r : state->slurs)
        if (r.waitingForStart) {
            if (r.fromBar < 0)
                r.startEvent = e;
            r.waitingForStart = false;
            --state->slurStartsPending;
        }
    if (state->slurEndsPending != 0) {
        for (size_t i = state->slurs.size(); i-- > 0;) {
            SlurRequest& r = state->slurs[i];
            if (!r.waitingForEnd)
                continue;
            if (r.toBar < 0)
                r.endEvent = e;
            AddSlurFromRequest(r);
            state->slurs.erase(state->slurs.begin() + static_cast<long>(i));
            --state->slurEndsPending;
        }
    }

    // 5. Ottava lines.
    if (state->ottavaMode == 1 && state->ottava) {
        state->ottava->_from = e;
        state->ottavaMode = 2;
    }

    // 6. The line objects between events.
    static const int kLineOrder[6] = {0, 4, 1, 2, 3, 5};
    for (int index : kLineOrder) {
        LineSlot& slot = state->lines[index];
        if (!slot.object)
            continue;
        SpannedObject* object = slot.object;
        if (slot.startPending) {
            slot.startPending = false;
            if (object->_barfrom < 0) {
                object->_from = e;
                if (object->_barto < 0 && !slot.endPending)
                    continue;
                if (object->_barto < 0)
                    object->_to = e;
            } else if (object->_barto < 0) {
                object->_to = e;
            }
        } else if (slot.endPending) {
            object->_to = e;
        } else {
            continue;
        }
        voice->AddSpan(object);
        slot = LineSlot{};
    }

    // 7. Pedal marks: one request per event.
    PedalSlot& pedal = state->pedal;
    if (pedal.downPending) {
        if (pedal.line)
            pedal.line->_from = e;
        pedal.downPending = false;
    } else if (pedal.changePending) {
        if (auto* line = dynamic_cast<PedalLine*>(pedal.line)) {
            line->AddInnerEvent(e);
            SetLastChangeOffset(*line, pedal.changeDx);
        } else {
            Warning("Ignore pedalChange");
        }
        pedal.changePending = false;
        pedal.changeDx = 0;
    } else if (pedal.upPending) {
        if (pedal.line) {
            pedal.line->_to = e;
            voice->AddSpan(pedal.line);
            pedal.line = nullptr;
        } else {
            Warning("Ignore pedalUp");
        }
        pedal.upPending = false;
    }
    for (size_t i = 0; i < state->pedalLines.size();) {
        PendingPedalLine& p = state->pedalLines[i];
        auto* line = static_cast<PedalLine*>(p.line);
        for (PendingPedalLine::Inner& inner : p.inner)
            if (inner.countdown > 0 && --inner.countdown == 0) {
                line->AddInnerEvent(e);
                SetLastChangeOffset(*line, inner.dx);
            }
        if (--p.eventsToCome <= 0) {
            line->_to = e;
            state->pedalLines.erase(state->pedalLines.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }

    // 8. Wedges.
    for (WedgeEntry& w : state->wedges)
        if (w.startPending) {
            w.wedge->_from = e;
            w.startPending = false;
            --state->wedgeStartsPending;
        }
    for (size_t i = state->wedges.size(); i-- > 0;) {
        WedgeEntry& w = state->wedges[i];
        if (!w.endPending || w.startPending)
            continue;
        w.wedge->_to = e;
        voice->AddSpan(w.wedge);
        state->wedges.erase(state->wedges.begin() + static_cast<long>(i));
        --state->wedgeEndsPending;
    }

    // 9. Ties from the last event.
    // A tie asked for by LeftTie comes from nowhere: it is made below, not from the last event.
    if (state->tieToNext && !state->leftTiePending) {
        auto* from = dynamic_cast<SONote*>(state->lastEvent);
        auto* to = dynamic_cast<SONote*>(e);
        if (from && to) {
            voice->CreateTie(from, to, false);
            if (!state->tieNotes[0].empty() && voice->FindTieGroupFrom(from))
                voice->FindTieGroupFrom(from)->SetPendingReadings(state->tieNotes[0]);
        } else if (from) {
            Warning("%s", _7_("Ignore Tie before Rest", "Haltebogen vor Pause wird ignoriert", "", "", "", "", ""));
        } else if (state->lastEvent) {
            Warning("%s", _7_("Ignore Tie after Rest", "Haltebogen nach Pause wird ignoriert", "", "", "", "", ""));
        }
        state->tieNotes[0].clear();
        state->tieToNext = false;
    }
    if (state->tieRequested) {
        if (state->tieList == 1) {
            std::swap(state->tieNotes[0], state->tieNotes[1]);
            state->tieNotes[1].clear();
            state->tieList = 0;
        }
        state->tieRequested = false;
        state->tieToNext = true;
    }

    // 10. Open ties at the event.
    if (state->leftTiePending) {
        if (auto* chord = dynamic_cast<SONote*>(e)) {
            voice->CreateOpenTieEnd(chord);
            if (!state->CurrentTieList().empty() && voice->FindTieGroupTo(chord))
                voice->FindTieGroupTo(chord)->SetPendingReadings(state->CurrentTieList());
        }
        state->CurrentTieList().clear();
        state->leftTiePending = false;
        state->tieToNext = false;
    }
    if (state->rightTiePending) {
        if (auto* chord = dynamic_cast<SONote*>(e)) {
            voice->CreateOpenTieStart(chord);
            if (!state->CurrentTieList().empty() && voice->FindTieGroupFrom(chord))
                voice->FindTieGroupFrom(chord)->SetPendingReadings(state->CurrentTieList());
        }
        state->CurrentTieList().clear();
        state->rightTiePending = false;
    }

    // 11. The first event after '[' starts the beam.
    if (state->beams.IsWaiting())
        state->beams.Begin(e);
    else
        state->beams.Extend(e);

    // 12. Alternating tremolo with the last event.
    if (status.alternatingTremolo) {
        auto* first = dynamic_cast<NoteEvent*>(state->lastEvent);
        auto* second = dynamic_cast<NoteEvent*>(e);
        if (second && !e->IsRest() && first) {
            if (first->_noteValue != second->_noteValue) {
                Warning("ATremolo nur zwischen identischen Notenwerten m\xF6glich");
                second->ClearTremolo();
            } else {
                const NoteValue value = status.tremoloValue;
                first->SetAlternatingTremolo(value);
                second->SetAlternatingTremolo(value);
                if (!first->_beamMember) {
                    bool allShort = true;
                    for (Event* x = first; x; x = x->_next) {
                        auto* n = dynamic_cast<NoteEvent*>(x);
                        if (!(x->_noteValue._nominalValue > NVQuarter || (n && n->_tremoloKind == 2)))
                            allShort = false;
                        if (x == second)
                            break;
                    }
                    if (allShort)
                        voice->Unbeam(first, second);
                }
            }
        } else if (second) {
            Warning("ATremolo nur zwischen Noten m\xF6glich");
            second->ClearTremolo();
        }
    }

    // 13. The action text.
    if (!actionText.empty()) {
        e->CreateAction(actionText);
        actionText.clear();
    }

    // 14. What carries over.
    octaveMarks = 0;
    state->lastEvent = e;
    status.ResetForNextEvent();
    ++state->eventsInBar;
    ++state->events;
    ++eventCount;
}

// ---------------------------------------------------------------- notes

void VoiceParser::OnNoteLetter(char letter)
{
    if (voice->IsOnTabStaff()) {
        Error("Noteneingabe in Tabulatur nur mit Note-Befehl.");
        return;
    }
    PrepareEvent();
    const int step = ClampStep(PitchFromLetter(letter) + 7 * octaveMarks);
    status.head.step = step;
    status.head.line = step - ClefOffset(clef);
    status.head.headType = state->headType;
    Note note(status.head.line, step, status.head.accidental);
    note._accFlags = status.head.accidentalFlags;
    note._head = static_cast<uint16_t>(state->headType);
    status.notes.push_back(note);
    AddNoteEvent();
    state->refStep = step;
}

// ---------------------------------------------------------------- rests

void VoiceParser::ReadRestOffset()
{
    if (TryChar('y'))
        status.restOffset = ReadInt();
}

void VoiceParser::OnRest()
{
    ReadRestOffset();
    AddRest();
}

void VoiceParser::OnHiddenRest()
{
    ReadRestOffset();
    status.hideFlag |= kInvisible;
    AddRest();
}

void VoiceParser::CmdRest()
{
    if (TryChar('{')) {
        if (!ReadNamedValues([&](const std::string& name) {
            if (name == "DY") {
                status.restUserOffset = ReadInt();
                status.restUserMode = 1;
            } else if (name == "Y") {
                status.restUserOffset = ReadInt();
                status.restUserMode = 2;
            } else {
                return false;
            }
            return true;
        }))
            return;
    }
    if (finished == 0)
        AddRest();
}

void VoiceParser::AddRest()
{
    PrepareEvent();
    status.restShift = static_cast<uint8_t>(status.restOffset);
    status.restUserY = static_cast<uint8_t>(status.restUserOffset);
    status.restUserSet = static_cast<uint8_t>(status.restUserMode);
    auto rest = std::make_unique<SORest>(voice, status);
    if (meter.GetBarLength() == status.noteValue.GetTicks())
        rest->_display |= kBarCentered;
    Event* raw = rest.get();
    ApplyPendingToEvent(raw);
    voice->AddEventToBar(rest.release(), bar);
    state->refStep += 7 * octaveMarks;
    FinishEvent(raw);
}

void VoiceParser::AddBarRest(int count)
{
    BeginMusic(0);
    repeatRunStart = -1;
    const NoteValue kept = status.noteValue;
    int beats = 1;
    int nominal = NVWhole;
    if (!CountBeatsNoThrow(meter.GetBarLength(), beats, nominal)) {
        beats = 1;
        nominal = NVWhole;
    }
    status.noteValue = NoteValue(nominal, 0, 1, 1);
    status.numBeats = static_cast<int16_t>(beats);
    std::unique_ptr<Event> e;
    if (count > 0) {
        e = std::make_unique<MultibarRest>(voice, status, count, false);
        if (MasterBar* mb = voice->GetMasterBar(bar))
            mb->_barCount = static_cast<int16_t>(count);
    } else {
        e = std::make_unique<BarRest>(voice, status);
    }
    Event* raw = e.get();
    ApplyPendingToEvent(raw);
    raw->_display |= kBarCentered;
    voice->AddEventToBar(e.release(), bar);
    state->refStep += 7 * octaveMarks;
    FinishEvent(raw);
    status.noteValue = kept;
    rhythm.SetSingle(NoteValue(kept._nominalValue, kept._augmentation, 1, 1));
}

// ---------------------------------------------------------------- the Note command

void VoiceParser::CmdNote()
{
    if (!inChord)
        PrepareEvent();
    Expect('{');
    if (finished != 0)
        return;
    SkipWhitespace();
    Note note(0, 0);
    int ref = state->refStep;
    const int staffType = voice->GetStaffType();
    if (staffType == 1 || staffType == 2) {
        note.SetFromMidiKey(ReadDrumNote());
        note._line = static_cast<int8_t>(note._step - ClefOffset(clef));
    } else if (staffType != 3) {
        std::string name;
        ReadString(name);
        ref = ClampStep(StepFromNoteName(name));
        note._step = static_cast<uint8_t>(ref);
        note._line = static_cast<int8_t>(ref - ClefOffset(clef));
    }
    note._head = static_cast<uint16_t>(state->headType);
    int fret = 0;
    if (!ReadNamedValues([&](const std::string& name) {
        if (name == "ACC") {
            const auto [acc, flags] = ReadAccidentalParameter();
            note._acc = static_cast<uint8_t>(acc);
            note._accFlags = static_cast<uint8_t>(flags);
        } else if (name == "FAMILY") {
            const int head = NoteHeadFromName(Upper(ReadParameterValue()));
            if (head >= 0)
                note._head = static_cast<uint16_t>(head);
        } else if (name == "SYMBOL") {
            std::string symbol;
            ReadString(symbol);
            const int code = FindGlyphCode(symbol);
            if (code >= 0)
                note._head = Note::MakeGlyphHead(code);
            else
                Warning("Ignore noteheadsymbol %s", symbol.c_str());
        } else if (name == "ACCSHIFT") {
            note._accShift = static_cast<int16_t>(ReadLength());
        } else if (name == "DTA") {
            note._dta = static_cast<int16_t>(ReadInt());
        } else if (name == "DTE") {
            note._dte = static_cast<int16_t>(ReadInt());
        } else if (name == "VEL") {
            const int v = ReadInt();
            note._vel = static_cast<int8_t>(v) < 0 ? 127 : static_cast<uint8_t>(v);
        } else if (name == "STAFF" || name == "SIZE") {
            std::string ignored;
            ReadString(ignored);
        } else if (name == "SMALL") {
            if (ReadInt() != 0)
                note._flags |= Note::kSmall;
        } else if (name == "SHIFT") {
            note._flags |= Note::kUserSide;
            if (ReadInt() != 0)
                note._flags |= Note::kShifted;
            else
                note._flags &= static_cast<uint8_t>(~Note::kShifted);
        } else if (name == "PARENTHESIS") {
            if (ReadInt() != 0)
                note._flags |= Note::kParenthesis;
        } else if (name == "STRING") {
            note._string = static_cast<int8_t>(ReadInt() - 1);
        } else if (name == "FRET") {
            fret = ReadInt();
            note._fret = static_cast<int8_t>(fret);
        } else if (name == "NOTE") {
            std::string text;
            ReadString(text);
            ref = ClampStep(StepFromNoteName(text));
            note._step = static_cast<uint8_t>(ref);
            note._line = static_cast<int8_t>(ref - ClefOffset(clef));
        } else {
            return false;
        }
        return true;
    }))
        return;
    if (finished != 0)
        return;
    if (staffType == 3)
        note.SetMidiKey(fret + TabStringKey(note._string));
    status.notes.push_back(note);
    if (status.notes.size() == 1)
        state->refStep = ref;
    if (!inChord)
        AddNoteEvent();
}

int VoiceParser::TabStringKey(int string) const
{
    const MasterStaff* staff = voice->GetMasterStaff();
    if (!staff || string < 0 || string >= static_cast<int>(staff->_tuning.size()))
        return 0;
    return staff->_tuning[static_cast<size_t>(string)];
}

// ---------------------------------------------------------------- chords

void VoiceParser::OnChordOpen()
{
    ReadChord(0);
}

void VoiceParser::AddChordTieParams(int noteIndex)
{
    state->RequestChordTies();
    if (noteIndex < 0)
        return;
    TieReading tie;
    tie.note = noteIndex;
    state->CurrentTieList().push_back(tie);
}

void VoiceParser::ReadChord(int templateIndex)
{
    PrepareEvent();
    inChord = true;
    const int chordAcc = status.head.accidental;
    const int staffType = voice->GetStaffType();
    bool closed = false;
    char c;
    if ((staffType == 1 || staffType == 2) && !letterDrums) {
        while (finished == 0 && GetChar(c)) {
            const int cls = charClass[static_cast<unsigned char>(c)];
            if (cls == 1) {
                if (c == '~') {
                    AddChordTieParams(static_cast<int>(status.notes.size()) - 1);
                } else if (c == '>') {
                    closed = true;
                    break;
                }
            } else if (cls == 2) {
                Unget();
                OnCommandLetter();
            } else if (cls == 3) {
                Unget();
                Note note(0, 0);
                note.SetFromMidiKey(ReadDrumNote());
                note._head = static_cast<uint16_t>(state->headType);
                status.notes.push_back(note);
            } else if (cls != 4) {
                Warning("Fehlerhaftes Zeichen in Akkord: '%c' (ascii %d)!", c,
                        static_cast<int>(static_cast<signed char>(c)));
            }
        }
        inChord = false;
        if (!closed || finished != 0)
            return;
        if (status.notes.empty()) {
            Note note(0, 0);
            note.SetFromMidiKey(40);
            status.notes.push_back(note);
        }
        status.noteCount = static_cast<uint8_t>(status.notes.size());
        auto chord = std::make_unique<SONote>(voice, status, true);
        if (staffType == 1) {
            chord->PlaceOnSingleLine();
            if (chord->GetNoteCount() > 0)
                chord->GetNote(0)._head = static_cast<uint16_t>(chordHeadType);
        }
        chordHeadType = 0;
        Event* raw = chord.get();
        ApplyPendingToEvent(raw);
        voice->AddEventToBar(chord.release(), bar);
        FinishEvent(raw);
        return;
    }

    int ref = state->refStep;
    while (finished == 0 && GetChar(c)) {
        const int cls = charClass[static_cast<unsigned char>(c)];
        if (cls == 6) {
            int step;
            if (status.notes.empty()) {
                step = ClampStep(PitchFromLetter(c) + 7 * octaveMarks);
                octaveMarks = 0;
                state->refStep = step;
            } else if (c == '+' || c == '-' || c == '=' || c == 'r') {
                // The relative forms count from the previous note of the chord.
                const int saved = state->refStep;
                state->refStep = ref;
                step = ClampStep(PitchFromLetter(c));
                state->refStep = saved;
            } else {
                const char* at = std::char_traits<char>::find(kNoteLetters, 7, c);
                const int s = at ? static_cast<int>(at - kNoteLetters) : 0;
                step = ClampStep(ref - 7 + Mod7(s - (ref - 7)));
            }
            AddChordNote(step, chordAcc);
            ref = step;
            if (templateIndex > 0 && templateIndex < static_cast<int>(chordMacros.size()))
                PushText(chordMacros[static_cast<size_t>(templateIndex)]);
        } else if (cls == 3) {
            if (status.notes.empty()) {
                Warning("Ziffer am Anfang eines Akkordes wird ignoriert!");
            } else {
                const int step = ClampStep(ref - (c - '0'));
                AddChordNote(step, chordAcc);
                ref = step;
            }
        } else if (cls == 8) {
            Unget();
            OnAccidental();
        } else if (cls == 2) {
            Unget();
            OnCommandLetter();
        } else if (cls == 1) {
            if (c == '*') {
                char h = 0;
                GetChar(h);
                switch (h) {
                case 'n': state->headType = 0; break;
                case 'x': state->headType = 8; break;
                case 'd': state->headType = 2; break;
                case 's': state->headType = 1; break;
                case '?':
                    state->headType = 0;
                    Warning("Unbekannter Notenkopftyp");
                    break;
                default:
                    state->headType = 0;
                    Warning("Falsche Notenkopfnamen '%c'", h);
                    break;
                }
            } else if (c == '\\') {
                ref -= 7;
            } else if (c == 'i') {
                OnEventSymbolInChord(static_cast<int>(status.notes.size()));
            } else if (c == '~') {
                AddChordTieParams(static_cast<int>(status.notes.size()) - 1);
            } else if (c == '>') {
                closed = true;
                break;
            }
        } else if (cls != 4) {
            Warning("Fehlerhaftes Zeichen in Akkord: '%c' (ascii %d)!", c,
                    static_cast<int>(static_cast<signed char>(c)));
        }
    }
    inChord = false;
    // The symbols keep the head they were written at, counted from the last note.
    const int count = static_cast<int>(status.notes.size());
    for (EventAddition* a : status.additions)
        if (auto* symbol = dynamic_cast<EventSymbol*>(a); symbol && symbol->_headIndex != EventAddition::kNoHead) {
            const int stored = symbol->_headIndex;
            symbol->_headIndex = static_cast<uint8_t>((stored & 0x80) ? 0 : std::max(0, count - 1 - stored));
        }
    if (!closed)
        return;   // the input ended inside the chord: no event
    if (finished != 0)
        return;
    if (status.notes.empty()) {
        Warning("Chord without notes");
        status.DeleteAdditions();
        status.head.accidental = 0;
        return;
    }
    AddNoteEvent();
}

void VoiceParser::AddChordNote(int step, int chordAcc)
{
    Note note(step - ClefOffset(clef), step, status.head.accidental);
    note._accFlags = status.head.accidentalFlags;
    note._head = static_cast<uint16_t>(state->headType);
    status.notes.push_back(note);
    status.head.step = step;
    status.head.accidental = static_cast<uint8_t>(chordAcc);
    status.head.accidentalFlags = 0;
}

void VoiceParser::OnEventSymbolInChord(int notesRead)
{
    auto it = activeChars.find('i');
    if (it == activeChars.end()) {
        Warning("Unbekanntes aktives Zeichen '%c' (ascii %d)", 'i', 'i');
        return;
    }
    const size_t before = status.additions.size();
    (this->*(it->second))();
    // The symbol remembers how many notes stood before it; the chord's end
    // turns that into the head it belongs to.
    if (status.additions.size() > before)
        if (auto* symbol = dynamic_cast<EventSymbol*>(status.additions.back()))
            symbol->_headIndex = static_cast<uint8_t>(std::clamp(notesRead, 0, 127));
}
