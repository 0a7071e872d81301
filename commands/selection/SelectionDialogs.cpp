// SelectionDialogs.cpp: the velocity and MIDI-data dialogs applied to the selected events.
#include "commands/selection/SelectionDialogs.h"

#include "commands/selection/SelectionIterator.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

SelectionDialogs* theDialogs = nullptr;

SelectionDialogs& RequireDialogs(const char* which)
{
    if (!theDialogs)
        throw std::runtime_error(std::string("The ") + which + " dialog is not available in this version.");
    return *theDialogs;
}

// The MIDI data is heard, and drawn only as a frame around an event where it stands: nothing is
// laid out again, the piece's tracks are built anew when it next plays.
void MidiDataChanged(Piece& piece)
{
    for (Voice* voice : piece._voices)
        if (voice)
            voice->MarkPlaybackOutdated();
    piece._midiTracksValid = false;
    if (piece._pDoc)
        piece._pDoc->NotifyDocChanged();
}

} // namespace

SelectionDialogs* TheSelectionDialogs() { return theDialogs; }

void SetSelectionDialogs(SelectionDialogs* dialogs) { theDialogs = dialogs; }

void SLCallDlgVelocityEdit(Piece& piece)
{
    if (!HasSelection(piece))
        return;
    VelocityEdit edit;
    if (!RequireDialogs("velocity").EditVelocity(edit))
        return;
    ApplyVelocityEdit(piece, edit);
    if (piece._pDoc)
        piece._pDoc->RequestReformat();
}

void CopyMidiData(const Event& from, Event& to)
{
    to._midi = from._midi;
    const auto* source = dynamic_cast<const SONote*>(&from);
    auto* target = dynamic_cast<SONote*>(&to);
    if (!source || !target || source->GetNoteCount() == 0)
        return;
    for (int k = 0; k < target->GetNoteCount(); ++k) {
        const Note& head = source->GetNote(std::min(k, source->GetNoteCount() - 1));
        Note& into = target->GetNote(k);
        into._vel = head._vel;
        into._dta = head._dta;
        into._dte = head._dte;
    }
}

bool EditMidiDataOfSelection(Piece& piece)
{
    SelectionDialogs& dialogs = RequireDialogs("MIDI data");
    bool any = false;
    {
        SelectionIterator it(piece);
        const bool several = it.Count() > 1;
        while (it.Next()) {
            Event& edited = *it.Current();
            const SelectionDialogs::MidiAnswer answer = dialogs.EditMidiData(edited, several);
            if (answer == SelectionDialogs::MidiAnswer::kCancel)
                break;
            any = true;
            if (answer == SelectionDialogs::MidiAnswer::kApplyToAll) {
                while (it.Next())
                    CopyMidiData(edited, *it.Current());
                break;
            }
        }
    }
    if (any)
        MidiDataChanged(piece);
    return any;
}

void SLCallDlgMidiEdit(Doc& doc)
{
    if (doc.GetActivePieceIndex() < 0)
        return;
    Piece* piece = doc.GetActivePiece();
    if (!piece || !HasSelection(*piece))
        return;
    RequireDialogs("MIDI data");
    int firstStaff = 0, lastStaff = -1, first = 0, last = -1;
    const char* caption = _7_("Edit MIDI data", "MIDI-Daten bearbeiten", nullptr, nullptr, nullptr, nullptr, nullptr);
    CommandHolder holder;
    // The walk changes the MIDI data of the selected events alone: the step keeps that of their bars.
    if (SelectionReach(*piece, firstStaff, lastStaff, first, last))
        holder.BeginMidiDataEdit(piece, caption, firstStaff, lastStaff, first, last);
    else
        holder.BeginPieceWrap(piece, caption);
    if (!EditMidiDataOfSelection(*piece))
        holder.Discard();   // cancelled at the first event: nothing to take back
}
