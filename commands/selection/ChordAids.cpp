// ChordAids.cpp: the selection commands' aids at one event: glissandos, generated texts, colours
// and chord symbols (the chord's own operations), and notes made from a chord symbol.
#include "commands/selection/ChordAids.h"

#include "core/MusicTerms/Pitch.h"
#include "document/MasterStaff.h"
#include "layout/shapes/AnchoredShapes.h"
#include "notation/ChordSymbol.h"
#include "notation/EventChord.h"
#include "voices/Event.h"
#include "voices/NoteSpelling.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <vector>

bool AddGlissando(Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    if (!chord)
        return false;
    chord->AddGlissando();
    return true;
}

int DeleteGlissandos(Event& e)
{
    auto* note = dynamic_cast<NoteEvent*>(&e);
    return note ? note->RemoveGlissandos() : 0;
}

bool CreateNoteNameText(Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    return chord && chord->NoteNames();
}

bool CreateMidiPitchText(Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    return chord && chord->MidiPitchAsText();
}

bool CreateBeatNameText(Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    return chord && chord->BeatNames();
}

bool CreateNoteColors(Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    return chord && chord->NoteColors();
}

EventAddition* ApplyColorShape(MasterStaff& staff, Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    return chord ? chord->ApplyColorShape(staff) : nullptr;
}

bool CreateColorShape(Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    return chord && chord->ColorShapes();
}

bool ComputeChordSymbol(Event& e)
{
    if (auto* chord = dynamic_cast<SONote*>(&e))
        return chord->ComputeChord();
    MasterStaff* staff = e._pVoice ? e._pVoice->GetMasterStaff() : nullptr;
    return staff && staff->RecognizeChord(e);
}

bool CreateNotesFromChordSymbol(Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    if (!chord || chord->GetNoteCount() == 0 || !e._pVoice || e._pVoice->IsOnAnyPercussionStaff() ||
        e._pVoice->IsOnTabStaff())
        return false;
    // Tied heads would lose their partners.
    if (chord->_tieStarts > 0 || chord->_tieEnds > 0)
        return false;
    const EventChord* symbol = nullptr;
    for (const EventAddition* a : e._additions)
        if (a->GetAdditionType() == 4) {
            symbol = static_cast<const EventChord*>(a);
            break;
        }
    if (!symbol)
        return false;
    int lowest = chord->GetNote(0)._step;
    for (int i = 1; i < chord->GetNoteCount(); ++i)
        lowest = std::min(lowest, static_cast<int>(chord->GetNote(i)._step));
    std::vector<Pitch> pitches;
    symbol->Symbol()._chord.GetPitches(pitches, lowest);
    if (pitches.empty())
        return false;
    for (const Pitch& p : pitches)
        if (p.Step() < 0 || p.Step() > 74)
            return false;
    const bool keysKnown = chord->GetNote(0)._midiKey != 255;
    chord->ClearHeads();
    for (const Pitch& p : pitches) {
        Note note(LineOfStep(e, p.Step()), p.Step(), p.Alteration(), 0);
        if (note._alter != 0)
            note.SetAccidentalFromAlteration();
        // Keys not yet worked out stay so until the next layout works out all of them.
        if (keysKnown)
            note.CalcMidiKey();
        chord->AddHead(note);
    }
    chord->SetStateBits(kFmtPitch | kFmtHorizontal);
    e._pVoice->RecalcAll();
    return true;
}
