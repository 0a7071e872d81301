// PieceStepEntry.cpp: step entry into the active voice with its undo steps.
#include "midi/piece/PieceStepEntry.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/RecordedGroup.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

Voice* StepVoice(Piece& piece, int staff)
{
    if (staff < 0 || staff >= piece.NumStaves())
        return nullptr;
    return piece.GetStaff(staff)->GetActiveVoice();
}

const char* AppendNoteCaption()
{
    return _7_("Append note", "Note anh\xE4ngen", "Noot toevoegen", "", "", "Ajouter une note", "");
}

}  // namespace

StepEntryAnswer AppendStepNote(Doc& doc, Piece& piece, int staff, int bar, std::vector<int> keys,
                               const NoteValue& value, bool tie)
{
    Voice* voice = StepVoice(piece, staff);
    if (!voice || bar < 0)
        return {};
    const MasterStaff& masterStaff = *piece.GetStaff(staff);
    if (masterStaff._type == 2 && masterStaff._pDrummap) {
        const Drummap& map = *masterStaff._pDrummap;
        std::erase_if(keys, [&](int key) { return map.GetPlacement(key).slot == 255; });
        if (keys.empty())
            return {};
    }
    // The voice writes a transposing staff's keys at their written pitch; one that would lie
    // outside the MIDI range there cannot be written (nor played back as it was played).
    const int step = masterStaff._transpositionSuspended ? 0 : masterStaff._transposition.GetChromaticStep();
    if (std::erase_if(keys, [step](int key) { return key - step < 0 || key - step > 127; }) > 0 && keys.empty())
        return {};
    for (;;) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, AppendNoteCaption());
        int at = std::min(bar, voice->GetBarCount() - 1);
        Event* out = nullptr;
        const Event* before = voice->GetLastEvent();
        const StepEntryResult result = voice->AppendStepEntry(keys, value, at, out, tie ? before : nullptr, tie && before);
        if (result.done) {
            piece.SetUpdateFlags(60);
            piece._midiTracksValid = false;
            holder.Finish();
            return {at, result.firstBarWasEmpty, out};
        }
        holder.Discard();
        // No room in the last bar: one bar more, unless the piece cannot hold another.
        const int bars = piece.NumBars();
        if (bars >= Piece::kMaxBars)
            return {};
        DocFlexCommmander::Get().ExecuteByName("AddBar", &doc);
        if (piece.NumBars() <= bars)
            return {};
    }
}

bool IsInputBarFull(Piece& piece, int staff, int bar)
{
    Voice* voice = StepVoice(piece, staff);
    if (!voice || bar < 0 || bar >= voice->GetBarCount())
        return false;
    return voice->GetBarLength(bar) - voice->GetBarRecord(bar)._totalTicks < 1;
}
