// SONoteDecorations.cpp: what the staff's aids put at a chord: note names, key numbers and
// counting as texts, the colour of its first head's step, the colour shape behind it, and a
// chord symbol named from its heads.
#include "voices/SONote.h"

#include "document/MasterStaff.h"
#include "document/StaffDisplayOptions.h"
#include "notation/AttachedShapes.h"
#include "notation/EventAddition.h"
#include "voices/Voice.h"

#include <memory>

void SONote::DecorationChanged()
{
    SetStateBits(kFmtAdditions);
    if (_pVoice)
        _pVoice->SetUpdateFlags(12);
}

bool SONote::NoteNames()
{
    MasterStaff* staff = GetMasterStaff();
    if (!staff)
        return false;
    staff->GetNoteNames();
    staff->ApplyNoteNames(*this);
    DecorationChanged();
    return true;
}

bool SONote::MidiPitchAsText()
{
    MasterStaff* staff = GetMasterStaff();
    if (!staff)
        return false;
    // The note-name aid in its key-number form, at the event's own height; the staff's own
    // note-name settings are left as they were.
    NoteNamesOption& option = staff->_noteNames;
    const NoteNamesOption kept = option;
    option.owner = staff;
    option.actionMode = 2;
    option.mode = 100;
    option.pos = 0;
    option.asLyrics = false;
    staff->ApplyNoteNames(*this);
    option = kept;
    DecorationChanged();
    return true;
}

bool SONote::BeatNames()
{
    MasterStaff* staff = GetMasterStaff();
    if (!staff)
        return false;
    if (!staff->_counting.IsActive())
        staff->ActivateCounting();
    staff->ApplyCounting(*this);
    DecorationChanged();
    return true;
}

bool SONote::NoteColors()
{
    if (_noteCount == 0 || _notes.empty())
        return false;
    _color = ColorShapesOption::StepColor(_notes[0]._step);
    return true;
}

EventAddition* SONote::ApplyColorShape(MasterStaff& staff)
{
    // A chord that continues a tie from the chord before it gets no shape of its own.
    if (_noteCount == 0 || _notes.empty() || _tieEnds > 0)
        return nullptr;
    const ColorShapesOption& option = staff._colorShapes;
    const uint32_t color = staff.ColorShapeColor(*this);
    const AttachedShapes& shapes = TheAttachedShapes();
    for (EventAddition* a : _additions)
        if (a->generatorid == option.shapeKind && shapes.Recolor(*a, color, option.shape))
            return a;
    std::unique_ptr<EventAddition> holder = shapes.MakeColorShape(staff, color, option.shape, option.pos, option.size);
    if (!holder)
        return nullptr;
    holder->generatorid = option.shapeKind;
    EventAddition* placed = holder.get();
    AddAddition(holder.release());
    placed->CalcPosition();
    return placed;
}

bool SONote::ColorShapes()
{
    MasterStaff* staff = GetMasterStaff();
    if (!staff)
        return false;
    staff->GetColorShapes();
    if (!ApplyColorShape(*staff))
        return false;
    DecorationChanged();
    return true;
}

bool SONote::ComputeChord()
{
    MasterStaff* staff = GetMasterStaff();
    if (!staff || !staff->RecognizeChord(*this))
        return false;
    DecorationChanged();
    return true;
}

bool SONote::AutoChords()
{
    return ComputeChord();
}
