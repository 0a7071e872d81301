// StepEntry.cpp: the program's step entry: the held MIDI keys entered with the notes
// palette's value into the active voice of the step cursor's staff.
#include "mainwindow/MidiInput.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "midi/piece/PieceStepEntry.h"
#include "tools/BaseTool.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

namespace {

// The entered note must still be a chord of the piece: the user may have deleted it since.
SONote* FindStepChord(Piece& piece, void* note, Voice*& voice)
{
    for (int s = 0; s < piece.NumStaves(); ++s)
        for (Voice* v : piece.GetStaff(s)->_voices)
            for (Event* e = v->GetFirstEvent(); e; e = e->_next)
                if (e == note) {
                    voice = v;
                    return dynamic_cast<SONote*>(e);
                }
    return nullptr;
}

class ProgramStepEntryTarget final : public StepEntryTarget
{
public:
    // Shift held while the keys are released ties the entry to the note before it.
    int AppendStepNote(Piece& piece, int staff, int bar, const std::vector<int>& keys, bool shift,
                       void** note) override
    {
        if (note)
            *note = nullptr;
        if (!piece._pDoc)
            return -1;
        const StepEntryAnswer answer =
            ::AppendStepNote(*piece._pDoc, piece, staff, bar, keys, TheNoteTemplate().noteValue, shift);
        if (note)
            *note = answer.note;
        return answer.bar;
    }

    bool RespellEnharmonic(Piece& piece, void* note, int pitchClass) override
    {
        Voice* voice = nullptr;
        SONote* chord = FindStepChord(piece, note, voice);
        if (!chord)
            return false;
        CommandHolder holder;
        holder.BeginVoiceWrap(voice,
                              _7_("Enharmonic change", "Enharmonische Verwechslung", "", "", "", "", ""));
        chord->RespellEnharmonic(-1, pitchClass);
        piece.SetUpdateFlags(60);
        holder.Finish();
        return true;
    }

    bool IsStepBarFull(Piece& piece, int staff, int bar) override { return ::IsInputBarFull(piece, staff, bar); }
};

}  // namespace

StepEntryTarget& ProgramStepEntry()
{
    static ProgramStepEntryTarget target;
    return target;
}
