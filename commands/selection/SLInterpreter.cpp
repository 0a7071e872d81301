// SLInterpreter.cpp: the SL opcodes and the walk over the selected event ranges.
#include "commands/selection/SLInterpreter.h"

#include "commands/selection/ChordAids.h"
#include "commands/selection/EventCommands.h"
#include "commands/selection/SelectionIterator.h"
#include "core/diag/Trace.h"
#include "layout/shapes/AnchoredShapes.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/Pitch.h"
#include "notation/Beam.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/EventAddition.h"
#include "notation/EventLyrics.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Opcodes that change nothing (no operation of their own).
bool IsEmptyOpcode(int op)
{
    switch (op) {
    case 85: case 87: case 93: case 94: case 95: case 96: case 110: case 115: case 119: case 124:
    case 144: case 145: case 150: case 162: case 169: case 170:
        return true;
    default:
        return op > 200 && op != 1031 && op != 1032;
    }
}

bool IsBuiltOpcode(int op)
{
    switch (op) {
    case 4: case 5: case 9: case 10: case 11: case 12:
    case 13: case 14: case 15: case 16: case 17: case 18: case 19:
    case 20: case 21: case 22: case 33: case 36:
    case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57:
    case 59: case 60: case 61: case 65:
    case 66: case 67: case 68: case 69: case 70: case 71: case 72: case 73: case 74: case 75:
    case 97: case 103: case 104: case 105: case 106: case 108: case 111: case 113: case 114:
    case 123: case 125: case 126: case 127: case 128:
    case 129: case 130: case 131: case 132: case 133: case 134: case 135: case 136: case 137: case 138:
    case 142: case 143: case 149: case 151: case 152: case 153: case 154: case 155: case 156:
    case 173: case 174: case 175: case 176: case 177: case 178: case 179: case 180: case 181: case 182:
    case 183: case 184: case 187: case 188: case 189: case 200:
    case 0: case 1: case 2: case 3: case 186:
    case 23: case 24: case 25: case 26: case 27: case 28: case 163: case 164:
    case 190: case 191: case 192: case 193: case 194: case 195:
    case 29: case 30: case 31: case 32: case 34: case 35:
    case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48:
    case 49: case 139: case 146:
    case 62: case 63: case 64: case 76: case 77: case 78: case 79: case 171: case 172: case 83:
    case 86: case 88: case 89: case 90: case 91: case 92: case 161: case 197: case 199:
    case 101: case 102: case 107: case 109: case 116: case 117: case 118:
    case 98: case 99: case 100: case 112: case 157: case 158: case 167: case 147: case 148:
    case 159: case 160: case 185: case 196:
    case 6: case 7: case 8: case 84: case 120: case 121: case 122:
    case 58: case 80: case 81: case 82: case 140: case 141: case 165: case 166: case 168: case 198:
        return true;
    default:
        return false;
    }
}

void SetDisplayBits(Event& e, uint8_t set, uint8_t clear)
{
    e._display = static_cast<uint8_t>((e._display & ~clear) | set);
    e.SetStateBits(kFmtHorizontal);
}

void ChangeGrace(Event& e, int kind, bool slashed)
{
    if (kind == 0)
        e.ClearGrace();
    else
        e.SetGrace(kind, slashed);
    e.UpdateDuration();
    if (Voice* voice = e._pVoice) {
        voice->CalcEventtimesForBar(e._ibar);
        voice->AutoCreateBeams();
    }
}

void SetChordFlag(Event& e, uint8_t bit, bool on)
{
    if (auto* chord = dynamic_cast<SONote*>(&e))
        chord->_flag = static_cast<uint8_t>(on ? (chord->_flag | bit) : (chord->_flag & ~bit));
    if (e._pVoice)
        e._pVoice->RecalcAll();
}

void ToggleDot(Event& e)
{
    if (!dynamic_cast<SONote*>(&e) && !dynamic_cast<SORest*>(&e))
        return;
    NoteValue value = e.GetNoteValue();
    value._augmentation = value._augmentation == 0 ? 1 : 0;
    e.SetNoteValue(value, 1);
    e._beamUser = 0;
    if (e._pVoice) {
        e._pVoice->CalcEventtimesForBar(e._ibar);
        e._pVoice->SetUpdateFlags(12);
    }
}


// Stems of chords: up, down, flipped, or locked where they stand.
void SetStem(Event& e, int mode)
{
    if (!dynamic_cast<SONote*>(&e))
        return;
    switch (mode) {
    case 0: e._stemUp = 1; break;
    case 1: e._stemUp = 0; break;
    case 3: e._stemUp = e._stemUp ? 0 : 1; break;
    default: break;   // lock: keep the direction, fix it
    }
    e.SetStemUser();
    e.SetStateBits(kFmtVertical);
}

// A head `steps` diatonic steps above the chord's top (positive) or below its bottom.
void AddIntervalNote(SONote& chord, int steps)
{
    if (chord.GetNoteCount() == 0)
        return;
    const Note& edge = steps > 0 ? chord.GetNote(chord.GetNoteCount() - 1) : chord.GetNote(0);
    const int step = edge._step + steps;
    if (step < 0 || step > 74)
        return;
    Note note(edge._line + steps, step, 0);
    // Keys not yet worked out stay so until the next layout works out all of them.
    if (edge._midiKey != 255)
        note.CalcMidiKey();
    chord.AddHead(note);
    chord.SetStateBits(kFmtPitch | kFmtHorizontal);
}

// What a chord's new pitches reach beyond its heads: the events of its bar are laid out again
// (the chord with its stem and accidentals among them), its beam follows its stem, and so does the
// side of the slurs over it. The rest of the voice keeps its layout: its times, durations, lyrics
// and the other slurs do not depend on the chord's pitches.
void PitchesMoved(SONote& chord)
{
    Voice& voice = *chord._pVoice;
    if (chord._ibar >= 0 && chord._ibar < voice.GetBarCount())
        for (Event* x = voice.GetBarRecord(chord._ibar)._first; x && x->_ibar == chord._ibar; x = x->_next)
            x->SetStateBits(kFmtLayoutMask);
    voice.SetUpdateFlags(8);
    voice.ResetSlurDirectionsOver(chord);
}

void ShiftDiatonic(Event& e, int steps)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    if (!chord || !e._pVoice || e._pVoice->IsOnPercussionStaff())
        return;
    for (int i = 0; i < chord->GetNoteCount(); ++i) {
        Note& note = chord->GetNote(i);
        const int step = note._step + steps;
        if (step < 0 || step > 74)
            return;
    }
    for (int i = 0; i < chord->GetNoteCount(); ++i) {
        Note& note = chord->GetNote(i);
        note.MoveSteps(steps);
        if (note._midiKey != 255)
            note.CalcMidiKey();
    }
    chord->SetStateBits(kFmtPitch | kFmtHorizontal);
    PitchesMoved(*chord);
}

// One half-tone up or down, spelled from the step below or above; keys not yet
// worked out stay so.
void TransposeChromatic(Event& e, int direction)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    if (!chord || !e._pVoice || e._pVoice->IsOnAnyPercussionStaff())
        return;
    for (int i = 0; i < chord->GetNoteCount(); ++i) {
        Note& note = chord->GetNote(i);
        Pitch pitch(note._step, note._alter);
        pitch.Transpose(Interval(1, -1, direction));
        if (pitch.Step() < 0 || pitch.Step() > 74)
            return;
    }
    for (int i = 0; i < chord->GetNoteCount(); ++i) {
        Note& note = chord->GetNote(i);
        Pitch pitch(note._step, note._alter);
        pitch.Transpose(Interval(1, -1, direction));
        note._line = static_cast<int8_t>(note._line + pitch.Step() - note._step);
        note._step = static_cast<uint8_t>(pitch.Step());
        note._alter = static_cast<int8_t>(pitch.Alteration());
        // The written accidental follows the new spelling.
        if (note._alter != 0)
            note.SetAccidentalFromAlteration();
        else
            note._acc = 0;
        if (note._midiKey != 255)
            note.CalcMidiKey();
        note._state |= 1;
    }
    chord->SetStateBits(kFmtPitch | kFmtHorizontal);
    PitchesMoved(*chord);
}

// Spans of one class that start at e (their first system part).
template <class Span>
std::vector<Span*> SpansAt(const Event& e)
{
    std::vector<Span*> found;
    if (!e._pVoice)
        return found;
    for (SpannedObject* span : e._pVoice->_spans)
        if (auto* s = dynamic_cast<Span*>(span); s && s->_from == &e && !s->_prev)
            found.push_back(s);
    return found;
}

template <class Span>
void DeleteSpansAt(Event& e)
{
    for (Span* span : SpansAt<Span>(e))
        e._pVoice->DeleteSpan(span);
    if (e._pVoice)
        e._pVoice->SetUpdateFlags(12);
}

template <class Span>
void ResetSpansAt(Event& e)
{
    for (Span* span : SpansAt<Span>(e)) {
        span->ResetStartOffset();
        span->ResetEndOffset();
    }
}

// Attached objects by addition type (3 text, 4 chord symbol, 5 grid), or
// music symbols of one category (1 ornaments, 2 articulations, 3 dynamics, 4 fingerings).
void DeleteAdditionsIf(Event& e, const std::function<bool(const EventAddition&)>& drop)
{
    bool changed = false;
    for (size_t i = e._additions.size(); i-- > 0;) {
        if (!drop(*e._additions[i]))
            continue;
        delete e._additions[i];
        e._additions.erase(e._additions.begin() + static_cast<long>(i));
        changed = true;
    }
    if (changed) {
        e.SetStateBits(kFmtAdditions);
        if (e._pVoice)
            e._pVoice->SetUpdateFlags(12);
    }
}

bool IsSymbolOfCategory(const EventAddition& a, int category)
{
    return a.GetAdditionType() == 0 && GetMusicSymbolInfo(a.GetSymbolInfo()).category == category;
}

// Half, double, one step shorter or longer; a whole-bar rest keeps its bar.
void ChangeNoteValue(Event& e, int factor)
{
    if (!dynamic_cast<NoteEvent*>(&e))
        return;
    NoteValue value = e.GetNoteValue();
    int nominal = value._nominalValue;
    switch (factor) {
    case -1: nominal += 1; break;
    case 1: nominal -= 1; break;
    case -2:
        if (value._augmentation > 0) {
            value._augmentation = static_cast<uint8_t>(value._augmentation - 1);
        } else {
            nominal += 1;
            value._augmentation = 1;
        }
        break;
    case 2:
        if (value._augmentation == 0) {
            value._augmentation = 1;
        } else {
            value._augmentation = 0;
            nominal -= 1;
        }
        break;
    default: break;
    }
    if (nominal < NVLonga || nominal > NV128th)
        return;
    value._nominalValue = static_cast<uint8_t>(nominal);
    e._beamUser = 0;
    e.SetNoteValue(value, 1);
    if (e._pVoice) {
        e._pVoice->CalcEventtimesForBar(e._ibar);
        e._pVoice->SetUpdateFlags(12);
    }
}

void ShiftRest(Event& e, int n)
{
    if (e.IsRest())
        e.AddYUser(n);
}

// e and the range's last event as an alternating pair, or e with repeated strokes.
// True when the pair was made (the walk goes on with the next range).
bool SetTremolo(Event& e, Event* rangeLast, int op)
{
    const NoteValue strokes(op - 60, 0, 1, 1);
    auto* a = dynamic_cast<NoteEvent*>(&e);
    auto* b = e._next == rangeLast ? dynamic_cast<NoteEvent*>(rangeLast) : nullptr;
    if (a && b && dynamic_cast<SONote*>(a) && dynamic_cast<SONote*>(b)) {
        if (a->_tremoloKind == 2)
            a->SetTremoloStrokes(0);
        if (b->_tremoloKind == 2)
            b->SetTremoloStrokes(0);
        NoteValue va = a->GetNoteValue();
        const NoteValue vb = b->GetNoteValue();
        if (va._nominalValue == vb._nominalValue && va._augmentation == vb._augmentation &&
            va._tupletNum == vb._tupletNum && va._tupletDen == vb._tupletDen && va._nominalValue >= NVHalf) {
            va._nominalValue = static_cast<uint8_t>(va._nominalValue - 1);
            a->SetNoteValue(va, 1);
            b->SetNoteValue(va, 1);
            a->SetAlternatingTremolo(strokes);
            b->SetAlternatingTremolo(strokes);
            a->_beamUser = static_cast<uint8_t>(a->_beamUser | 1);
            b->_beamUser = static_cast<uint8_t>(b->_beamUser | 2);
            if (Voice* voice = a->_pVoice) {
                voice->SetUpdateFlags(12);
                voice->MarkPlaybackOutdated();
            }
            return true;
        }
    }
    if (auto* chord = dynamic_cast<SONote*>(&e))
        chord->SetRepeatedTremolo(strokes);
    return false;
}

// One opcode on one event. True ends the current range.
bool Apply(Event& e, Event* rangeLast, int op)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    Voice* voice = e._pVoice;
    switch (op) {
    case 0: case 1: case 2: SetStem(e, op == 2 ? 3 : op); break;
    case 3:
        if (chord) {
            e._stemForce = 0;
            e.ResetStemDirection();
            e.SetStateBits(kFmtVertical | kFmtAutoStem);
        }
        break;
    case 186: SetStem(e, 2); break;
    case 23: case 24: case 25: case 26: case 27: case 28:
        if (chord)
            AddIntervalNote(*chord, (op & 1 ? 1 : -1) * (op < 25 ? 7 : op < 27 ? 2 : 5));
        break;
    case 163: case 164:
        if (chord)
            AddIntervalNote(*chord, op == 163 ? 3 : -3);
        break;
    case 190: case 191: case 192: case 193: case 194: case 195:
        if (chord)
            AddIntervalNote(*chord, (op % 2 == 0 ? 1 : -1) * (op < 192 ? 1 : op < 194 ? 4 : 6));
        break;
    case 29: ShiftDiatonic(e, 7); break;
    case 30: ShiftDiatonic(e, -7); break;
    case 31: ShiftDiatonic(e, 1); break;
    case 32: ShiftDiatonic(e, -1); break;
    case 1031: ShiftRest(e, 2); break;
    case 1032: ShiftRest(e, -2); break;
    case 34:
        for (EventAddition* a : e._additions)
            a->ResetPosition();
        e.SetStateBits(kFmtAdditions);
        if (voice)
            voice->SetUpdateFlags(12);
        break;
    case 35: e.SetUserMove(0); e.SetStateBits(kFmtHorizontal); break;
    case 37:
        for (Slur* slur : SpansAt<Slur>(e))
            slur->ResetShape();
        break;
    case 146:
        for (Slur* slur : SpansAt<Slur>(e))
            slur->ResetForcedDirection();
        break;
    case 38:
        for (Slur* slur : SpansAt<Slur>(e))
            slur->FlipDirection();
        break;
    case 39: case 40: case 139:
        for (Slur* slur : SpansAt<Slur>(e))
            slur->_style = static_cast<uint8_t>(op == 39 ? 1 : op == 40 ? 0 : 2);
        break;
    case 41: DeleteSpansAt<Slur>(e); break;
    case 42:
        for (Crescendo* wedge : SpansAt<Crescendo>(e))
            wedge->_direction = wedge->_direction == Crescendo::kCrescendo ? Crescendo::kDiminuendo : Crescendo::kCrescendo;
        break;
    case 43: DeleteSpansAt<Crescendo>(e); break;
    case 44: ResetSpansAt<Crescendo>(e); break;
    case 45: ResetSpansAt<Ottava>(e); break;
    case 46: ResetSpansAt<DashLine>(e); break;
    case 47: DeleteSpansAt<DashLine>(e); break;
    case 48: ResetSpansAt<PedalLine>(e); break;
    case 49: DeleteSpansAt<PedalLine>(e); break;
    case 62:
        if (chord && voice)
            voice->CreateOpenTieStart(chord);
        break;
    case 63:
        if (chord && voice)
            voice->CreateOpenTieEnd(chord);
        break;
    case 64:
        if (voice)
            voice->DeleteTiesTo(&e);
        break;
    case 76:
        DeleteAdditionsIf(e, [](const EventAddition& a) { return a.GetAdditionType() == 4 || a.GetAdditionType() == 5; });
        break;
    case 77: DeleteAdditionsIf(e, [](const EventAddition& a) { return a.GetAdditionType() == 5; }); break;
    case 78: ChangeNoteValue(e, -1); break;
    case 79: ChangeNoteValue(e, 1); break;
    case 171: ChangeNoteValue(e, -2); break;
    case 172: ChangeNoteValue(e, 2); break;
    case 83:
        if (voice)
            voice->DeleteTupletAt(&e);
        break;
    case 86:
        if (e._pLyrics)
            e._pLyrics->ResetOffsets();
        break;
    case 88:
        if (e._pLyrics) {
            e.SetLyrics(nullptr);
            if (voice)
                voice->SetUpdateFlags(12);
        }
        break;
    case 89: DeleteAdditionsIf(e, [](const EventAddition& a) { return a.GetAdditionType() == EventShape::kAdditionType; }); break;
    case 90: DeleteAdditionsIf(e, [](const EventAddition& a) { return a.GetAdditionType() == 3; }); break;
    case 91: DeleteAdditionsIf(e, [](const EventAddition& a) { return IsSymbolOfCategory(a, 2); }); break;
    case 92: DeleteAdditionsIf(e, [](const EventAddition& a) { return IsSymbolOfCategory(a, 1); }); break;
    case 197: DeleteAdditionsIf(e, [](const EventAddition& a) { return IsSymbolOfCategory(a, 3); }); break;
    case 199: DeleteAdditionsIf(e, [](const EventAddition& a) { return IsSymbolOfCategory(a, 4); }); break;
    case 161: DeleteAdditionsIf(e, [](const EventAddition&) { return true; }); break;
    case 101: case 102:
        e._beamDiv = op == 101 ? 1 : 0;
        if (voice)
            voice->SetUpdateFlags(12);
        break;
    case 107:
        if (e._pLyrics)
            for (int i = 0; i < e._pLyrics->GetCount(); ++i)
                Trace("%s\n", e._pLyrics->LineToText(i).c_str());
        break;
    case 109:
        for (const EventAddition* a : e._additions)
            a->Dump();
        break;
    case 117: case 118:
        if (chord)
            chord->SetArpeggio(op == 117 ? 1 : -1);
        break;
    case 147: case 148:
        // Up: an empty first line goes; down: an empty line comes in front.
        if (e._pLyrics) {
            if (op == 147)
                e._pLyrics->RemoveLeadingEmptyLine();
            else
                e._pLyrics->InsertLineAtStart();
            if (voice) {
                voice->CountLyricLines();
                voice->SetUpdateFlags(12);
            }
        }
        break;
    case 98:
        if (Beam* beam = voice ? voice->FindBeam(&e) : nullptr)
            beam->ResetToAuto();
        break;
    case 99: case 100:
        if (Beam* beam = voice ? voice->FindBeam(&e) : nullptr) {
            beam->_noteSize = op == 99 ? 2 : 0;
            voice->SetUpdateFlags(12);
        }
        break;
    case 112:
        // Back to the automatic beams of the bar.
        e._beamUser = 0;
        if (voice) {
            voice->GetBarRecord(e._ibar).SetFlags(BarRecord::kChanged);
            voice->SetUpdateFlags(12);
        }
        break;
    case 157: TransposeChromatic(e, 1); break;
    case 158: TransposeChromatic(e, -1); break;
    case 167:
        if (TieGroup* ties = voice ? voice->FindTieGroupFrom(&e) : nullptr)
            for (Tie& tie : ties->_ties)
                tie.ResetToAuto();
        break;
    case 4: SetDisplayBits(e, kHideStem, 0); break;
    case 5: SetDisplayBits(e, 0, kHideStem); break;
    case 9: SetDisplayBits(e, kInvisible, 0); break;
    case 10: SetDisplayBits(e, 0, kInvisible); break;
    case 103: SetDisplayBits(e, kHideHeads, 0); break;
    case 104: SetDisplayBits(e, 0, kHideHeads); break;
    case 105: SetDisplayBits(e, kHideAccidentals, 0); break;
    case 106: SetDisplayBits(e, 0, kHideAccidentals); break;
    case 113: SetDisplayBits(e, kHideLedgers, 0); break;
    case 114: SetDisplayBits(e, 0, kHideLedgers); break;
    case 142:
        SetDisplayBits(e, kOverlapHeads | kOverlapChoiceSet, 0);
        if (voice)
            voice->SetUpdateFlags(12);
        break;
    case 143:
        SetDisplayBits(e, kOverlapChoiceSet, kOverlapHeads);
        if (voice)
            voice->SetUpdateFlags(12);
        break;
    case 11: e.SetNoteSize(2); break;
    case 12: e.SetNoteSize(0); break;
    case 13: case 14: case 15: case 16: case 17:
        if (chord)
            chord->SetAccidentalAll(op - 12);
        break;
    case 135: case 136: case 137: case 138:
        if (chord)
            chord->SetAccidentalAll(op - 129);
        break;
    case 18:
        if (chord)
            chord->ClearAccidentals();
        break;
    case 19:
        if (chord)
            chord->FlipAccidentals(false);
        break;
    case 33:
        if (chord)
            chord->FlipAccidentals(true);
        break;
    case 20: ChangeGrace(e, 1, false); break;
    case 21: ChangeGrace(e, 1, true); break;
    case 22: ChangeGrace(e, 0, false); break;
    case 125: ChangeGrace(e, 2, false); break;
    case 126: ChangeGrace(e, 2, true); break;
    case 127: ChangeGrace(e, 3, false); break;
    case 128: ChangeGrace(e, 3, true); break;
    case 36:
        if (chord)
            chord->ClearAccidentalShifts();
        break;
    case 50: case 51: case 52: case 53: case 54: case 55: case 56:
        if (voice)
            voice->SetTupletProperty(&e, op - 49);
        break;
    case 183: case 184:
        if (voice)
            voice->SetTupletProperty(&e, op - 175);
        break;
    case 187: case 188: case 189:
        if (voice)
            voice->SetTupletProperty(&e, op - 177);
        break;
    case 57: Trace("%s\n", e.Dump().c_str()); break;
    case 60:
        if (voice)
            voice->TieToNext(&e, false);
        break;
    case 61:
        if (voice)
            voice->DeleteTiesFrom(&e);
        break;
    case 59: case 65:
        if (voice) {
            if (voice->FindTieGroupFrom(&e))
                voice->DeleteTiesFrom(&e);
            else
                voice->TieToNext(&e, false);
        }
        break;
    case 66: case 67: case 68: case 69: case 70: return SetTremolo(e, rangeLast, op);
    case 71:
        if (chord)
            chord->SetTremoloStrokes(0);
        break;
    case 111:
        if (chord)
            chord->SetTremoloDY(0);
        break;
    case 72:
        if (chord)
            chord->SetArpeggio(0);
        break;
    case 73:
        if (chord)
            chord->RemoveArpeggio();
        break;
    case 74:
        if (chord)
            chord->MoveArpeggioLeft();
        break;
    case 75:
        if (chord)
            chord->MoveArpeggioRight();
        break;
    case 108:
        if (chord)
            chord->ResetArpeggioX();
        break;
    case 97:
        if (chord)
            chord->ClearStemLengthCorrection();
        break;
    case 123:
        e.ResetMidiChange();
        if (chord) {
            chord->SetPlayStartOffsets(0);
            chord->SetPlayEndOffsets(0);
        }
        if (voice)
            voice->MarkPlaybackOutdated();
        break;
    case 156:
        if (chord) {
            chord->SetPlayStartOffsets(0);
            chord->SetPlayEndOffsets(0);
            if (voice)
                voice->MarkPlaybackOutdated();
        }
        break;
    case 129: case 130:
        if (chord) {
            chord->SetStateBits(kFmtVertical);
            chord->SetAccidentalsSmall(op == 129);
        }
        break;
    case 131: case 132:
        if (chord) {
            chord->SetStateBits(kFmtVertical);
            chord->SetAccidentalsParenthesis(op == 131);
        }
        break;
    case 133: case 134:
        if (chord)
            chord->SetHeadsParenthesis(op == 133);
        break;
    case 149: ToggleDot(e); break;
    case 151: e.ResetYUser(); break;
    case 152: case 153: case 154: case 155:
        if (chord)
            chord->KeepHeadByRank(op == 152 ? 1 : op == 153 ? 2 : op == 154 ? -1 : -2);
        break;
    case 173: case 174: case 175: case 176:
        if (chord)
            chord->DeleteHeadByRank(op == 173 ? 1 : op == 174 ? 2 : op == 175 ? -1 : -2);
        break;
    case 177: SetChordFlag(e, 1, true); break;
    case 178: SetChordFlag(e, 1, false); break;
    case 179: SetChordFlag(e, 2, true); break;
    case 180: SetChordFlag(e, 2, false); break;
    case 181: SetChordFlag(e, 4, true); break;
    case 182: SetChordFlag(e, 4, false); break;
    case 200:
        if (chord)
            chord->AlignAccidentals();
        break;
    case 6: e.SetStaffOffset(-1); break;
    case 7: e.SetStaffOffset(0); break;
    case 8: e.SetStaffOffset(1); break;
    case 84:
        if (chord) {
            // The other spelling is found from the written pitch; the stored keys
            // (not yet worked out after reading, or transposed) come back after it,
            // since the pitch does not change.
            std::vector<uint8_t> keys;
            for (int i = 0; i < chord->GetNoteCount(); ++i) {
                keys.push_back(chord->GetNote(i)._midiKey);
                chord->GetNote(i).CalcMidiKey();
            }
            chord->RespellEnharmonic(-1, -1);
            for (int i = 0; i < chord->GetNoteCount() && i < static_cast<int>(keys.size()); ++i)
                chord->GetNote(i)._midiKey = keys[static_cast<size_t>(i)];
            if (voice)
                voice->RecalcAll();
        }
        break;
    case 120: case 121: case 122:
        // A fanned beam: opening, closing, or none.
        if (Beam* beam = voice ? voice->FindBeam(&e) : nullptr) {
            const uint8_t fan = op == 120 ? Beam::kFanOpen : op == 121 ? Beam::kFanClose : 0;
            beam->_userFlags = static_cast<uint8_t>((beam->_userFlags & ~(Beam::kFanOpen | Beam::kFanClose)) | fan);
            voice->SetUpdateFlags(12);
        }
        break;
    case 159: e.ChordsToGrids(); break;
    case 160: e.GridsToChords(); break;
    case 185: e.TextsToChordSymbols(false); break;
    case 196: e.TextsToFingerings(); break;
    case 58: case 168: ComputeChordSymbol(e); break;
    case 80: CreateNoteNameText(e); break;
    case 81: AddGlissando(e); break;
    case 82: DeleteGlissandos(e); break;
    case 140: CreateMidiPitchText(e); break;
    case 141: CreateNotesFromChordSymbol(e); break;
    case 165: CreateColorShape(e); break;
    case 166: CreateNoteColors(e); break;
    case 198: CreateBeatNameText(e); break;
    default: break;
    }
    return false;
}

bool OnlyRests(const Piece& piece)
{
    for (const EventRange& range : piece._selectedRanges)
        for (const Event* e = range.first; e; e = e->_next) {
            if (!e->IsRest())
                return false;
            if (e == range.last)
                break;
        }
    return true;
}

} // namespace

bool IsSLOpcodeAvailable(int opcode) { return IsEmptyOpcode(opcode) || IsBuiltOpcode(opcode); }

void ExecuteSLCommand(Piece& piece, int opcode)
{
    if (!HasSelection(piece))
        return;
    if (!IsSLOpcodeAvailable(opcode))
        throw std::runtime_error("The selection operation " + std::to_string(opcode) + " is not available in this version.");
    if (opcode == 116) {
        JoinSelectedEvents(piece);
        return;
    }
    const bool hasBlock = !piece._selectedBlocks.empty();
    const SelectedBlock block = hasBlock ? piece._selectedBlocks.front() : SelectedBlock{};
    // A half-tone shift of the whole piece moves its keys too: the piece is transposed.
    if ((opcode == 157 || opcode == 158) && hasBlock && block.firstBar == 0 && block.lastBar == piece.NumBars() - 1 &&
        block.firstStaff == 0 && block.lastStaff == piece.NumStaves() - 1) {
        piece.Transpose(Interval(1, -1, opcode == 157 ? 1 : -1));
        piece.SetUpdateFlags(Piece::kAllFormatting);
        piece.RequestReformat();
        return;
    }
    if (opcode == 197 && hasBlock)
        for (int s = std::max(block.firstStaff, 0); s <= block.lastStaff && s < piece.NumStaves(); ++s) {
            MasterStaff* staff = piece.GetStaff(s);
            for (int b = std::max(block.firstBar, 0); b <= block.lastBar && b < staff->NumBars(); ++b)
                staff->GetStaffBar(b)->DeleteDynamics();
        }
    {
        SelectionIterator blockRanges(piece);   // turns a block into ranges for this call and drops them after
        if ((opcode == 31 || opcode == 32) && OnlyRests(piece))
            opcode += 1000;   // rests move instead of pitches
        for (size_t i = 0; i < piece._selectedRanges.size(); ++i) {
            Event* e = piece._selectedRanges[i].first;
            Event* const rangeLast = piece._selectedRanges[i].last;
            while (e) {
                const bool isLast = e == rangeLast;
                Event* next = e->_next;   // read first: the operation may replace e
                if (Apply(*e, rangeLast, opcode) || isLast)
                    break;
                e = next;
            }
        }
    }
    if (hasBlock && opcode == 90)
        DeleteBarTexts(piece, block.firstBar, block.lastBar, block.firstStaff, block.lastStaff);
    if (hasBlock && opcode == 89)
        DeleteBarGraphics(piece, block.firstBar, block.lastBar, block.firstStaff, block.lastStaff);
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.RequestReformat();
}
