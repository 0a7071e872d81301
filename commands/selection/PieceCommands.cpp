// PieceCommands.cpp: whole-selection, colour, bar, tempo, staff-size and octave-line commands of a piece.
#include "commands/selection/PieceCommands.h"

#include "commands/selection/AnchorCommands.h"
#include "commands/selection/SelectionIterator.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/MasterbarAddition.h"
#include "notation/Ottava.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The colour of the marking tool.
constexpr uint32_t kMarkingColour = 68603;

// The staff sizes that stepping walks through, ascending.
constexpr int kStaffSizes[] = {200,  220,  240,  260,  280,  300,  320,  340,  360,  380,  400,  420,
                               440,  460,  480,  500,  520,  550,  570,  600,  620,  650,  670,  700,
                               720,  750,  800,  850,  900,  1000, 1100, 1200, 1300, 1400, 1500, 1700,
                               2000, 2200, 2400, 2600, 2800, 3000, 3300, 3600, 4000, 4500, 5000};
constexpr int kLargestStaffSize = 8000;
constexpr int kSmallestStaffSize = 220;
// The text style whose size follows the staff size.
constexpr int kStaffSizedStyleSlot = 26;

void ForEachEvent(Piece& piece, void (*change)(Event&))
{
    for (Voice* voice : piece._voices)
        if (voice)
            for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
                change(*e);
}

// What grows and shrinks with the staves: the staff-size related text style, the
// bars' additions and the staff distances; the scaled style variants no staff
// uses any more are dropped.
void ScaleWithStaffSize(Piece& piece, double factor)
{
    if (factor == 1.0)
        return;
    if (TextStyleManager* styles = piece._pStyles) {
        const TextStyleRef staffSized(kStaffSizedStyleSlot, 0);
        if (styles->IsValidSlot(staffSized))
            styles->ScaleFont(staffSized, factor);
    }
    piece.GetBarList().ScaleAllAdditions(static_cast<float>(factor));
    piece.ScaleStaffDistances(factor);
    if (piece._pDoc)
        DocWalks::PurgeScaledStyles(*piece._pDoc);
}

Piece* PieceToRun(Doc& doc) { return doc.GetActivePieceIndex() < 0 ? nullptr : doc.GetActivePiece(); }

} // namespace

void SelectAllEvents(Piece& piece)
{
    piece.SelectAllEvents();
}

void SLJoinSelections(Piece& piece)
{
    piece.JoinSelections();
}

void UncolorMarkedNotes(Piece& piece)
{
    ForEachEvent(piece, [](Event& e) {
        if (e._color == kMarkingColour)
            e._color = 0;
    });
}

void UncolorNotes(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i) {
        Piece& piece = *doc.GetPiece(i);
        ForEachEvent(piece, [](Event& e) { e._color = 0; });
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
}

void CutEmptyBarsCommand(Piece& piece)
{
    piece.CutEmptyBars(false);
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void CutLastEmptyBarCommand(Piece& piece)
{
    piece.CutEmptyBars(true);
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void DeleteTempoChangesCommand(Piece& piece)
{
    piece.DeleteTempoChanges();
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void DeleteMetronomeMarks(Piece& piece)
{
    if (piece._selectedBlocks.empty()) {
        ReportProblem("%s", _7_("A bar-selection has to be defined", "Es mu\xdf ein Taktbereich definiert sein.", nullptr,
                                nullptr, nullptr, nullptr, nullptr));
        return;
    }
    const SelectedBlock block = piece._selectedBlocks.front();
    std::vector<TempoChange>& tempi = piece._tempoChanges;
    tempi.erase(std::remove_if(tempi.begin(), tempi.end(),
                               [&block](const TempoChange& c) {
                                   return c.position.bar >= block.firstBar && c.position.bar <= block.lastBar;
                               }),
                tempi.end());
    // The marks' texts go with them; a removed text takes its bar's tempo change along.
    for (int b = std::max(block.firstBar, 0); b <= block.lastBar && b < piece.NumBars(); ++b)
        if (MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b)))
            bar->RemoveTempoTexts();
    piece._midiTracksValid = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

int StaffSizeStepUp(int size)
{
    int next = size + 200;
    if (size < 5000)
        next = *std::upper_bound(std::begin(kStaffSizes), std::end(kStaffSizes), size);
    return next > kLargestStaffSize ? -1 : next;
}

int StaffSizeStepDown(int size)
{
    int next = size - 50;
    if (size > kStaffSizes[0]) {
        const int* it = std::lower_bound(std::begin(kStaffSizes), std::end(kStaffSizes), size);
        next = *(it - 1);
    }
    return next < kSmallestStaffSize ? -1 : next;
}

bool ScaleStaffSize(Piece& piece, float factor)
{
    if (!(factor > 0))
        return false;
    int normal = piece._normalStaff;
    int small = piece._smallStaff;
    if (factor > 1) {
        normal = StaffSizeStepUp(piece._normalStaff);
        small = StaffSizeStepUp(piece._smallStaff);
        if (normal < 0 || small < 0) {
            ReportProblem("%s", _7_("Maximal staff size reached",
                                    "Maximale Systemgr\xf6\xdf" "e erreicht, weitere Vergr\xf6\xdf" "erung nicht m\xf6glich.",
                                    nullptr, nullptr, nullptr, nullptr, nullptr));
            return false;
        }
    } else if (factor < 1) {
        normal = StaffSizeStepDown(piece._normalStaff);
        small = StaffSizeStepDown(piece._smallStaff);
        if (normal < 0 || small < 0) {
            ReportProblem("%s", _7_("Minimal staff size reached",
                                    "Minimale Systemgr\xf6\xdf" "e erreicht, weitere Verkleinerung nicht m\xf6glich.",
                                    nullptr, nullptr, nullptr, nullptr, nullptr));
            return false;
        }
    }
    const double scale = piece._normalStaff > 0 ? static_cast<double>(normal) / piece._normalStaff : 1.0;
    piece._normalStaff = normal;
    piece._smallStaff = small;
    for (MasterStaff* staff : piece._staves) {
        switch (staff->_sizeKind) {
        case 0: staff->SetSize(normal, 0); break;
        case 1: staff->SetSize(small, 1); break;
        default: staff->SetSize(static_cast<int>(std::lround(staff->_size * scale)), staff->_sizeKind); break;
        }
    }
    if (scale == 1.0)
        ScaleChordSymbols(piece, 1.0);
    ScaleWithStaffSize(piece, scale);
    piece.SetUpdateFlags(Piece::kAllFormatting);
    if (piece._pDoc) {
        piece._pDoc->RequestReformat();
        piece._pDoc->NotifyObservers();
    }
    return true;
}

void IncStaffsize(Piece& piece) { ScaleStaffSize(piece, 1.1f); }
void DecStaffsize(Piece& piece) { ScaleStaffSize(piece, 0.9090909f); }

void SetOttavaOnRanges(Piece& piece, int kind)
{
    if (!HasSelection(piece))
        return;
    {
        SelectionIterator blockRanges(piece);   // a block counts as its ranges for this call
        for (const EventRange& range : piece._selectedRanges) {
            Voice* voice = range.first ? range.first->_pVoice : nullptr;
            if (!voice || voice->IsOnAnyPercussionStaff())
                continue;
            // Octave lines that start inside the range give way to the new one.
            std::vector<Ottava*> old;
            for (SpannedObject* span : voice->_spans)
                if (auto* line = dynamic_cast<Ottava*>(span); line && !line->_prev && range.Contains(line->_from))
                    old.push_back(line);
            for (Ottava* line : old)
                voice->DeleteSpan(line);
            if (kind != 0)
                voice->AddSpan(new Ottava(voice, range.first, range.last, kind));
            voice->SetUpdateFlags(12);
        }
    }
    piece.SetUpdateFlags(Piece::kLineBreaks | Piece::kJustify | Piece::kPrepareBars);   // what octave lines change
}

void DocSLSetOttava8(Doc& doc)
{
    if (Piece* piece = PieceToRun(doc))
        SetOttavaOnRanges(*piece, 1);
}
void DocSLSetOttava15(Doc& doc)
{
    if (Piece* piece = PieceToRun(doc))
        SetOttavaOnRanges(*piece, 2);
}
void DocSLSetOttava8down(Doc& doc)
{
    if (Piece* piece = PieceToRun(doc))
        SetOttavaOnRanges(*piece, -1);
}
void DocSLSetOttava15down(Doc& doc)
{
    if (Piece* piece = PieceToRun(doc))
        SetOttavaOnRanges(*piece, -2);
}
void DocSLClearOttava(Doc& doc)
{
    if (Piece* piece = PieceToRun(doc))
        SetOttavaOnRanges(*piece, 0);
}
