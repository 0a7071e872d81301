// ChordAids.cpp: glissandos, generated texts, colours and chord symbols attached to one chord by the selection commands.
#include "commands/selection/ChordAids.h"

#include "core/MusicTerms/Pitch.h"
#include "document/ChordDetection.h"
#include "document/MasterStaff.h"
#include "document/StaffDisplayOptions.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/RectBase.h"
#include "notation/ChordSymbol.h"
#include "notation/EventChord.h"
#include "voices/Event.h"
#include "voices/NoteSpelling.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A line position used for a rest or a missing chord at either end of a glissando.
constexpr int kMiddleLine = 4;
// One staff step in staff units.
constexpr int kStaffStep = 50;

// The colour shape's fixed look: a grey frame of thickness 10 and corners rounded by 200.
constexpr uint32_t kShapeFrameColor = 0x969696;
constexpr int16_t kShapeFrameThickness = 10;
constexpr int16_t kShapeEdgeRadius = 200;

MasterStaff* StaffOf(const Event& e)
{
    return e._pVoice ? e._pVoice->GetMasterStaff() : nullptr;
}

double ScaleOf(const MasterStaff* staff)
{
    return staff && staff->_scale != 0.0 ? staff->_scale : 1.0;
}

int TopLineOf(const Event* e)
{
    const auto* chord = dynamic_cast<const SONote*>(e);
    return chord && chord->GetNoteCount() > 0 ? chord->GetTopLine() : kMiddleLine;
}

bool IsGlissando(const EventAddition& a)
{
    const auto* shape = dynamic_cast<const EventShape*>(&a);
    return shape && dynamic_cast<const GlissandoLine*>(shape->GetShape());
}

// A chord that continues a tie from the chord before it gets no new aid.
bool ContinuesTie(const SONote& chord)
{
    return chord._tieEnds > 0;
}

void Changed(Event& e)
{
    e.SetStateBits(kFmtAdditions);
    if (e._pVoice)
        e._pVoice->SetUpdateFlags(12);
}

} // namespace

bool AddGlissando(Event& e)
{
    if (!dynamic_cast<SONote*>(&e))
        return false;
    MasterStaff* staff = StaffOf(e);
    const double f = ScaleOf(staff);
    auto holder = std::make_unique<EventShape>();
    holder->SetShape(std::make_unique<GlissandoLine>(staff));
    ShapeBase& line = *holder->GetShape();
    line._a = CPoint(0, ShapeRound(-TopLineOf(&e) * kStaffStep * f));
    line._e = CPoint(0, ShapeRound(-TopLineOf(e._next) * kStaffStep * f));
    line.Normalize();
    // Linked to the next event: it starts right of this head and ends just before the next one,
    // as a glissando read from a score file without coordinates.
    holder->xmode = SpannedPosition::LINKED;
    holder->x = static_cast<int16_t>(ShapeRound(180 * f));
    holder->x2 = static_cast<int16_t>(ShapeRound(-50 * f));
    EventShape* placed = holder.get();
    e.AddAddition(holder.release());
    placed->CalcPosition();
    Changed(e);
    return true;
}

int DeleteGlissandos(Event& e)
{
    int removed = 0;
    for (size_t i = e._additions.size(); i-- > 0;) {
        if (!IsGlissando(*e._additions[i]))
            continue;
        delete e._additions[i];
        e._additions.erase(e._additions.begin() + static_cast<long>(i));
        ++removed;
    }
    if (removed)
        Changed(e);
    return removed;
}

bool CreateNoteNameText(Event& e)
{
    MasterStaff* staff = StaffOf(e);
    if (!staff || !dynamic_cast<SONote*>(&e))
        return false;
    staff->GetNoteNames();
    staff->ApplyNoteNames(e);
    Changed(e);
    return true;
}

bool CreateMidiPitchText(Event& e)
{
    MasterStaff* staff = StaffOf(e);
    if (!staff || !dynamic_cast<SONote*>(&e))
        return false;
    // The note-name aid in its key-number form, at the event's own height; the
    // staff's own note-name settings are left as they were.
    NoteNamesOption& option = staff->_noteNames;
    const NoteNamesOption kept = option;
    option.owner = staff;
    option.actionMode = 2;
    option.mode = 100;
    option.pos = 0;
    option.asLyrics = false;
    staff->ApplyNoteNames(e);
    option = kept;
    Changed(e);
    return true;
}

bool CreateBeatNameText(Event& e)
{
    MasterStaff* staff = StaffOf(e);
    if (!staff || !dynamic_cast<SONote*>(&e))
        return false;
    if (!staff->_counting.IsActive())
        staff->ActivateCounting();
    staff->ApplyCounting(e);
    Changed(e);
    return true;
}

bool CreateNoteColors(Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    if (!chord || chord->GetNoteCount() == 0)
        return false;
    chord->_color = ColorShapesOption::StepColor(chord->GetNote(0)._step);
    return true;
}

EventShape* ApplyColorShape(MasterStaff& staff, Event& e)
{
    auto* chord = dynamic_cast<SONote*>(&e);
    if (!chord || chord->GetNoteCount() == 0 || ContinuesTie(*chord))
        return nullptr;
    const ColorShapesOption& option = staff._colorShapes;
    const uint32_t color = staff.ColorShapeColor(e);
    for (EventAddition* a : e._additions) {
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
    e.AddAddition(holder.release());
    placed->CalcPosition();
    return placed;
}

bool CreateColorShape(Event& e)
{
    MasterStaff* staff = StaffOf(e);
    if (!staff)
        return false;
    staff->GetColorShapes();
    if (!ApplyColorShape(*staff, e))
        return false;
    Changed(e);
    return true;
}

bool ComputeChordSymbol(Event& e)
{
    MasterStaff* staff = StaffOf(e);
    if (!staff || !staff->RecognizeChord(e))
        return false;
    Changed(e);
    return true;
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
