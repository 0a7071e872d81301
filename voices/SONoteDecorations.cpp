// SONoteDecorations.cpp: what the staff's aids put at a chord: note names, key numbers and
// counting as texts, the colour of its first head's step, the colour shape behind it, and a
// chord symbol named from its heads.
#include "voices/SONote.h"

#include "document/MasterStaff.h"
#include "document/StaffDisplayOptions.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/RectBase.h"
#include "voices/Voice.h"

#include <memory>

namespace {

// The colour shape's fixed look: a grey frame of thickness 10 and corners rounded by 200.
constexpr uint32_t kShapeFrameColor = 0x969696;
constexpr int16_t kShapeFrameThickness = 10;
constexpr int16_t kShapeEdgeRadius = 200;

}  // namespace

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

EventShape* SONote::ApplyColorShape(MasterStaff& staff)
{
    // A chord that continues a tie from the chord before it gets no shape of its own.
    if (_noteCount == 0 || _notes.empty() || _tieEnds > 0)
        return nullptr;
    const ColorShapesOption& option = staff._colorShapes;
    const uint32_t color = staff.ColorShapeColor(*this);
    for (EventAddition* a : _additions) {
        auto* shape = dynamic_cast<EventShape*>(a);
        if (!shape || shape->generatorid != option.shapeKind)
            continue;
        if (auto* rect = dynamic_cast<RectBase*>(shape->GetShape())) {
            rect->fillcolor = color;
            rect->filled = true;
            rect->shape = static_cast<uint8_t>(option.shape);
            return shape;
        }
    }
    auto holder = std::make_unique<EventShape>();
    auto rect = std::make_unique<RectBase>(&staff);
    rect->filled = true;
    rect->framed = true;
    rect->linecolor = kShapeFrameColor;
    rect->linethickness = kShapeFrameThickness;
    rect->edgeradius = kShapeEdgeRadius;
    rect->fillcolor = color;
    rect->shape = static_cast<uint8_t>(option.shape);
    holder->SetShape(std::move(rect));
    holder->xmode = SpannedPosition::FIXED;
    holder->generatorid = option.shapeKind;
    holder->SetFromText(&staff, option.pos, option.size);
    EventShape* placed = holder.get();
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
