// PieceSpanSteps.cpp: what follows line breaking: the voices' lines and beams cut into one
// part per system (and joined again before the next break), laid out in their systems, and
// the voltas cut into segments that the staves of each system draw.
#include "layout/format/PieceLayouter.h"

#include "document/Piece.h"

#include "core/app/CommandBase.h"
#include "core/app/Output.h"
#include "core/stream/FileDamage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "notation/Slur.h"
#include "text/TextEditSession.h"
#include "text/TextObject.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <exception>
#include <stdexcept>

namespace {

constexpr int kVoltaTextSlot = 28;

// A volta text being edited in place keeps its shape: the segments stay as they are.
bool EditingVoltaText()
{
    TextEditSession& session = TheTextEditSession();
    if (!session.IsActive() || !session.GetTool())
        return false;
    const TextObject* text = session.GetTool()->EditedText();
    return text && text->GetStyle().slot == kVoltaTextSlot;
}

// Whether a voice of another staff crosses onto the staff of `voice`.
bool ReceivesCrossingNotes(const Piece& piece, const Voice& voice)
{
    const int staff = voice.GetStaffIndex();
    for (const Voice* other : piece._voices)
        if (other && other->IsCrossStaff() && other->GetStaffIndex() != staff && other->_lowestStaff <= staff
            && staff <= other->_highestStaff)
            return true;
    return false;
}

}  // namespace

void PieceLayouter::PrepareSpans()
{
    for (Voice* voice : _piece._voices) {
        voice->UnbreakSpans();
        voice->UnbreakTies();
        voice->MergeSplitBeams();
    }
}

void PieceLayouter::BreakVoiceSpans(bool systemsKept)
{
    for (Voice* voice : _piece._voices) {
        // Under kept systems, beams already cut stay as they were cut.
        if (!systemsKept || voice->_beamsJoined)
            voice->SplitBeamsAtSystems();
        voice->BreakSpans();
        // The parts of a cut tie keep the ties they were cut with. The groups were matched to
        // their heads and checked once in this pass, by the piece's preparation, before the
        // bars were spaced.
        voice->BreakTies();
    }
}

void PieceLayouter::FormSpans(int first, int last, bool keptPlaces)
{
    const char* where = "FormSpans";
    try {
        const PieceLayout* layout = keptPlaces ? _piece.FindLayout() : nullptr;
        for (Voice* voice : _piece._voices) {
            const auto form = [voice](int from, int to) {
                voice->LayoutSpans(from, to);
                voice->LayoutTies(from, to);
                voice->LayoutTuplets(from, to);
            };
            // The lines of notes that keep their places keep their shapes.
            if (layout)
                layout->ForEachPlacedRun(*voice, first, last, form);
            else
                form(first, last);
        }
    } catch (const std::out_of_range&) {
        PassOnOwnBug();
        ShowMessageF("CATCHALL: Bereichsverletzung \nin %s", where);
    } catch (const std::exception& e) {
        PassOnOwnBug();
        ShowMessageF("CATCHALL: Absturz %s  \nin %s", e.what(), where);
    } catch (const char* text) {
        PassOnOwnBug();
        ShowMessageF("CATCHALL: char-exc  %s  \nin %s", text, where);
    } catch (...) {
        PassOnOwnBug();
        ShowMessageF("CATCHALL: unbekannte Ausnahme in %s", where);
    }
}

void PieceLayouter::UpdateAfterLineBreak()
{
    if (EditingVoltaText())
        return;
    // The bars forget the volta marks of the last breaking; every volta is linked to its
    // first bar again and cut into one segment per system. Cutting deletes the shapes of
    // the old segments.
    _piece.RelinkVoltas();
    for (const auto& volta : _piece._voltas) {
        volta->BuildSegments(_piece._barList);
        // A closed volta hooks down over its closing bar line, half a space short of where
        // the next bar starts: the hook of a volta starting there stands apart from it, and
        // the two do not read as one volta running on.
        if (volta->_openEnd || volta->_segments.empty())
            continue;
        VoltaSegment& last = *volta->_segments.back();
        const MasterBar* first = _piece._barList.GetBar(static_cast<unsigned>(last.firstBar));
        if (first && last.lastBar < first->_lastBarnumInLine && last.x2 - _piece._normalStaff / 8 > last.x1)
            last.x2 -= _piece._normalStaff / 8;
    }
    const PieceLayout* layout = _piece.FindLayout();
    if (!layout)
        return;
    // Each segment, found at the master bar it begins at, is drawn by the staff of the
    // system's first row, and by every other shown staff that shows voltas.
    for (int b = 0; b < _piece.NumBars(); ++b) {
        VoltaSegment* segment = _piece._barList.GetBar(static_cast<unsigned>(b))->GetVoltaSegment();
        if (!segment)
            continue;
        const int system = layout->FindSystemOfBar(b);
        if (system < 0)
            continue;
        const SystemLine& line = *layout->GetSystem(system);
        for (int row = 0; row < line.NumRows(); ++row) {
            const int index = line.GetRow(row).staff;
            if (index < 0 || index >= _piece.NumStaves())
                continue;
            MasterStaff* staff = _piece.GetStaff(index);
            if (row > 0 && !staff->_volta)
                continue;
            if (b > staff->NumBars())
                continue;
            if (StaffBar* bar = staff->GetStaffBar(b))
                bar->CreateVoltaShape(segment, staff, b, staff->_voltaLayout._below);
        }
    }
}

void PieceLayouter::ReformCrossStaffSpans()
{
    // Staves moved apart within their systems: what a voice draws across its staves is
    // formed again for the new distances, its beams first. Where a beam lies (above, below,
    // between) was chosen before the staves had their distances: it is chosen again.
    for (Voice* voice : _piece._voices) {
        if (!voice->IsCrossStaff())
            continue;
        voice->ResetBeamLocations(true);
        voice->InvalidateBeams(0, -1);
        voice->BeamPostStep();
        voice->LayoutSpans(0, -1);
        voice->LayoutTies(0, -1);
        voice->LayoutTuplets(0, -1);
    }
    // The notes a crossing voice draws on another staff took their stems from those beams:
    // the slurs of that staff's own voices are laid out again beside them as they stand now.
    for (Voice* voice : _piece._voices) {
        if (voice->IsCrossStaff() || !ReceivesCrossingNotes(_piece, *voice))
            continue;
        for (SpannedObject* span : voice->_spans)
            if (auto* slur = dynamic_cast<Slur*>(span)) {
                slur->_besideOtherStaves = true;
                voice->LayoutSpan(*slur);
                slur->_besideOtherStaves = false;
            }
    }
}

void PieceLayouter::RefreshCrossStaffSpans()
{
    // The staves kept their distances. The beams across them took this layout's positions in
    // the beam step of the formatting, unless the layout lock skipped that step.
    const PieceLayout* layout = _piece.FindLayout();
    if (!layout || !layout->_layoutLock)
        return;
    for (Voice* voice : _piece._voices)
        if (voice->IsCrossStaff())
            voice->BeamPostStep();
}
