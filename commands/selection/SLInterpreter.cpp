// SLInterpreter.cpp: the SL opcodes and the walk over the selected event ranges.
#include "commands/selection/SLInterpreter.h"

#include "commands/selection/SelectionIterator.h"
#include "core/diag/Trace.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <stdexcept>
#include <string>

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
    default: break;
    }
    return false;
}

} // namespace

bool IsSLOpcodeAvailable(int opcode) { return IsEmptyOpcode(opcode) || IsBuiltOpcode(opcode); }

void ExecuteSLCommand(Piece& piece, int opcode)
{
    if (!HasSelection(piece))
        return;
    if (!IsSLOpcodeAvailable(opcode))
        throw std::runtime_error("The selection operation " + std::to_string(opcode) + " is not available in this version.");
    {
        SelectionIterator blockRanges(piece);   // turns a block into ranges for this call and drops them after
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
    piece.SetUpdateFlags(Piece::kAllFormatting);
}
