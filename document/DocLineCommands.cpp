// DocLineCommands.cpp: the named commands that change a piece's lines and bar widths, fix or
// free its line breaks, make it a free piece, and the joins and splits that follow a dialog.
#include "document/DocCommandMethods.h"

#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Update flags 60 on the active piece, which formats itself again.
// Whether the piece stands laid out with nothing waiting for the layout: only then are the bars
// a bar edit tells all there is to lay out again.
bool LaidOutAndSettled(const Doc& doc, const Piece& piece)
{
    return !doc.IsPieceView() && piece.FindLayout() && piece.NumSystems() > 0 && !doc._reformatPending
           && !piece.TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify | Piece::kIndent
                                     | Piece::kBarWidths)
           && !piece._editedBarsKnown;
}

// Whether the block covers every staff of the piece.
bool CoversAllStaves(const Piece& piece, const SelectedBlock& block)
{
    return block.firstStaff <= 0 && block.lastStaff + 1 >= piece.NumStaves();
}

// The events of the block's staves moved from its first bar on (bars put in or taken out on
// some staves only): the bars from the first one the move reaches to the piece's end are told,
// and the systems before them kept. `appended` bars were added at the piece's end for the move.
void LayOutMovedStaffBars(Doc& doc, Piece& piece, int from, int appended)
{
    if (appended > 0)
        piece.NoteBarsMoved(piece.NumBars() - appended, appended);
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(std::clamp(from, 0, piece.NumBars() - 1), piece.NumBars() - 1);
    doc.ReformatActivePiece();
    doc.NotifyLayoutChanged();
}

void ReformatActivePiece(Doc& doc, Piece& piece)
{
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.Format();
    doc.NotifyLayoutChanged();
}

template <class Operation>
void OnActivePiece(Doc& doc, Operation operation)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return;
    operation(*piece);
    ReformatActivePiece(doc, *piece);
}

} // namespace

namespace DocCommands {

void IncLines(Doc& doc) { OnActivePiece(doc, [](Piece& p) { p.AddLine(); }); }
void DecLines(Doc& doc) { OnActivePiece(doc, [](Piece& p) { p.RemoveLine(); }); }
void IncLinesPerPage(Doc& doc) { OnActivePiece(doc, [](Piece& p) { p.ChangeSystemsPerPage(1); }); }
void DecLinesPerPage(Doc& doc) { OnActivePiece(doc, [](Piece& p) { p.ChangeSystemsPerPage(-1); }); }

void FormatLonger(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (piece && piece->_rollView) {
        IncRoleStretch(doc);
        return;
    }
    OnActivePiece(doc, [](Piece& p) { p.FormatLonger(); });
}

void FormatShorter(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (piece && piece->_rollView) {
        DecRoleStretch(doc);
        return;
    }
    OnActivePiece(doc, [](Piece& p) { p.FormatShorter(); });
}

void SLWider(Doc& doc) { OnActivePiece(doc, [](Piece& p) { p.ChangeBarStretch(1); }); }
void SLNarrower(Doc& doc) { OnActivePiece(doc, [](Piece& p) { p.ChangeBarStretch(-1); }); }
void SLOriginalWidth(Doc& doc) { OnActivePiece(doc, [](Piece& p) { p.ChangeBarStretch(0); }); }

void ClearUserBreaks(Doc& doc)
{
    if (Piece* piece = doc.GetActivePiece())
        piece->ClearFixedLines();
}

void FixAllLinebreaks(Doc& doc) { OnActivePiece(doc, [](Piece& p) { p.FixLines(-1); }); }

void SetSystemsFixed(Doc& doc)
{
    FixAllLines(doc);
    for (int i = 0; i < doc.NumPieces(); ++i)
        doc.GetPiece(i)->FixAllPageBreaks();
}

void ChangeToFreePiece(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece || !piece->HasOnePieceFrame())
        return;
    piece->MakeFreePiece();
    doc.Reformat();
}

void FixAllLines(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        doc.GetPiece(i)->FixLines(-1);
}

void ClearAllFixedLines(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        doc.GetPiece(i)->ClearFixedLines();
    for (int i = 0; i < doc.NumPieces(); ++i)
        doc.GetPiece(i)->ClearLineBreakWishes();
}

void AutoCombineRestsAll(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        doc.GetPiece(i)->AutoCombineRests();
}

bool SetDistanceTableAll(Doc& doc, const DistanceTable& table)
{
    doc._distances = table;
    bool changed = false;
    for (int i = 0; i < doc.NumPieces(); ++i)
        changed = doc.GetPiece(i)->SetDistanceTable(table) || changed;
    if (changed)
        doc.Reformat();
    return changed;
}

CommentedInt JoinWithNextPiece(Doc& doc, int& count, int mode)
{
    if (doc.NumPieces() < 2)
        return CommentedInt(0);
    if (count <= 0 || count > doc.NumPieces())
        count = doc.NumPieces();
    if (mode == 1) {
        const CommentedBool stacked = doc.JoinVertically(count);
        if (!stacked.ok) {
            ShowMessageF("%s", stacked.comment.c_str());
            return CommentedInt(4, "%s", stacked.comment.c_str());
        }
        return CommentedInt(0);
    }
    const int active = doc.GetActivePieceIndex();
    const int next = doc.NextPieceOnPages();
    if (active < 0 || next < 0)
        return CommentedInt(3, "%s", _7_("There is no piece following the active piece.",
                                   "Hinter dem aktuellen St\xfc" "ck folgt keins mehr.", "", "", "", "", ""));
    const CommentedInt fits = doc.GetPiece(active)->CheckCompatible(*doc.GetPiece(next));
    if (fits.code != 0) {
        ShowMessageF("%s%s",
                     _7_("Pieces cannot be linked! Reason:\n",
                         "St\xfc" "cke k\xf6nnen nicht verbunden werden! Grund:\n", "", "", "", "", ""),
                     fits.comment.c_str());
        return fits;
    }
    JoinWithNextPieceH(doc);
    return CommentedInt(0);
}

std::string ProposedSplitBarsText(const Piece& piece)
{
    std::string text;
    for (int bar : piece.CollectSplitBars()) {
        if (!text.empty())
            text += ',';
        text += std::to_string(bar);
    }
    return text;
}

bool SplitActivePieceAt(Doc& doc, const std::string& text, bool removeEmptyStaves)
{
    if (!doc.GetActivePiece())
        return false;
    std::vector<int> bars;
    SplitInts(text, ',', bars);
    return doc.SplitPieceAt(bars, removeEmptyStaves);
}

} // namespace DocCommands

namespace DocCommands {

void SetClefChangeOverSelection(Doc& doc, int clefKind)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return;
    for (const EventRange& range : piece->_selectedRanges) {
        if (!range.first || !range.last || !range.first->GetVoice())
            continue;
        MasterStaff* staff = range.first->GetVoice()->GetMasterStaff();
        if (!staff || staff->_type == 1)
            continue;
        const BarTime start{range.first->_ibar, range.first->_time};
        BarTime end{range.last->_ibar, range.last->_time + range.last->GetDuration()};
        if (end.bar < piece->NumBars() && end.time >= piece->GetBarList().GetBar(static_cast<unsigned>(end.bar))->GetLength())
            end = BarTime{end.bar + 1, 0};
        // The clef in force after the range comes back where the range ends.
        const Clef after = staff->GetClefAt(end);
        staff->SetClefAt(Clef(clefKind), start);
        if (end.bar < piece->NumBars() && !staff->HasClefChangeAt(end))
            staff->SetClefAt(after, end);
        staff->InvalidateClefs();
    }
    piece->SetUpdateFlags(Piece::kAllFormatting);
    // A piece not laid out yet waits for its first layout like after any other edit.
    if (piece->NumSystems() > 0)
        piece->Format();
}

void SLSetClefChangeG(Doc& doc) { SetClefChangeOverSelection(doc, 1); }
void SLSetClefChangeF(Doc& doc) { SetClefChangeOverSelection(doc, 2); }
void SLSetClefChangeA(Doc& doc) { SetClefChangeOverSelection(doc, 3); }
void SLSetClefChangeT(Doc& doc) { SetClefChangeOverSelection(doc, 4); }

} // namespace DocCommands

namespace DocCommands {

int FirstBarReachedByStaffMove(const Piece& piece, int first, int last, int at)
{
    int from = at;
    for (int s = std::max(first, 0); s <= last && s < piece.NumStaves(); ++s)
        for (const Voice* voice : piece.GetStaff(s)->_voices) {
            for (const SpannedObject* span : voice->_spans)
                if (span->GetFromBar() < at && span->GetToBar() >= at)
                    from = std::min(from, std::max(span->GetFromBar(), 0));
            for (const TieGroup* tie : voice->_tieGroups)
                if (tie->_fromEvent && tie->_toEvent && tie->_fromEvent->_ibar < at && tie->_toEvent->_ibar >= at)
                    from = std::min(from, std::max(static_cast<int>(tie->_fromEvent->_ibar), 0));
            for (const Beam* beam : voice->_beams)
                if (beam->StartBar() < at && beam->EndBar() >= at)
                    from = std::min(from, std::max(beam->StartBar(), 0));
        }
    return from;
}

void InsertBars(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece || !piece->HasBlockSelection())
        return;
    // Empty bars put in across every staff move what the layout keeps of the bars after them:
    // only the new bars, and the systems whose lines they change, are laid out again.
    const SelectedBlock block = piece->_selectedBlocks.front();
    if (CoversAllStaves(*piece, block) && LaidOutAndSettled(doc, *piece) && doc.GetActivePiece() == piece) {
        const int before = piece->NumBars();
        piece->InsertBarsAtBlock();
        const int count = piece->NumBars() - before;
        if (count <= 0)
            return;
        piece->_keepLineBreaks = false;
        piece->SetUpdateFlags(Piece::kAllFormatting);
        const int at = std::min(block.firstBar, piece->NumBars() - count);
        piece->NoteEditedBars(at, at + count - 1);
        doc.ReformatActivePiece();
        doc.NotifyLayoutChanged();
        return;
    }
    // On some staves only, their events move on from the place: the systems before the first bar
    // that reaches are kept.
    if (LaidOutAndSettled(doc, *piece) && doc.GetActivePiece() == piece) {
        const int from = FirstBarReachedByStaffMove(*piece, block.firstStaff, block.lastStaff, block.firstBar);
        const int before = piece->NumBars();
        piece->InsertBarsAtBlock();
        LayOutMovedStaffBars(doc, *piece, from, piece->NumBars() - before);
        return;
    }
    piece->InsertBarsAtBlock();
    doc.RebuildAllPieces();
}

bool RemoveBlock(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return false;
    if (!piece->HasBlockSelection()) {
        ShowMessageF("%s", _7_("First mark the bars which should be deleted.",
                               "F\xfcr die L\xf6schung mu\xdf ein Taktblock definiert sein!", "", "", "", "", ""));
        return false;
    }
    // Bars taken out across every staff move what the layout keeps of the bars after them: only
    // the bars beside the cut, and the systems whose lines it changes, are laid out again.
    const SelectedBlock block = piece->_selectedBlocks.front();
    const bool told = CoversAllStaves(*piece, block) && LaidOutAndSettled(doc, *piece);
    // On some staves only, their events move back to the place: the systems before the first bar
    // that reaches are kept.
    if (!CoversAllStaves(*piece, block) && LaidOutAndSettled(doc, *piece)) {
        const int from = FirstBarReachedByStaffMove(*piece, block.firstStaff, block.lastStaff, block.firstBar);
        if (!piece->DeleteBlock())
            return false;
        LayOutMovedStaffBars(doc, *piece, from, 0);
        return true;
    }
    if (!piece->DeleteBlock())
        return false;
    if (told) {
        const int at = std::clamp(block.firstBar, 0, piece->NumBars() - 1);
        piece->_keepLineBreaks = false;
        piece->NoteEditedBars(std::max(at - 1, 0), at);
        doc.ReformatActivePiece();
        doc.NotifyLayoutChanged();
        return true;
    }
    ReformatActivePiece(doc, *piece);
    return true;
}

void FillWithRestsAll(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        doc.GetPiece(i)->FillWithRests();
}

} // namespace DocCommands
