// DocCommandMethods.cpp: the document operations behind named commands.
#include "document/DocCommandMethods.h"

#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "platform/UiServices.h"

#include <string>

namespace {

// The active piece formats itself again and the views hear of it.
void ReformatActive(Doc& doc)
{
    // The systems made anew stand nowhere until they are placed on the pages again.
    if (Piece* piece = doc.GetActivePiece()) {
        piece->SetUpdateFlags(Piece::kAllFormatting);
        doc.ReformatActivePiece();
    }
    doc.NotifyLayoutChanged();
}

void RefreshPieceView(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (piece && piece->_rollView) {
        piece->SetUpdateFlags(Piece::kLineBreaks);
        piece->Format();
    }
}

} // namespace

namespace DocCommands {

void AddBar(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return;
    if (piece->NumBars() >= Piece::kMaxBars) {
        ShowMessageF(_7_("Maximum %d bars possible!", "Mehr als %d Takte nicht m\xf6glich!",
                         "Meer dan %d maten niet mogelijk!", "", "", "", ""),
                     Piece::kMaxBars);
        return;
    }
    if (piece->AppendBars(1))
        ReformatActive(doc);
}

void AddStaff(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return;
    const CommentedBool room = piece->CheckStaffLimits(1);
    if (!room.ok) {
        ShowMessageF("%s", room.comment.c_str());
        return;
    }
    piece->InsertStaff(-1);   // lays the active piece out again itself
}

void DeleteLastStaff(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece || piece->NumStaves() < 2)
        return;
    if (!piece->GetStaff(piece->NumStaves() - 1)->IsEmpty()) {
        const std::string question = _7_("Delete last staff?", "Letztes System komplett entfernen?",
                                         "Laatste notenbalk compleet verwijderen?", "", "", "", "");
        if (TheUi().ShowMessage(question, "", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No)
            != MessageAnswer::Yes)
            return;
    }
    const bool wasSplit = piece->ImplodeIfSplit();
    if (wasSplit)
        piece->Format();
    piece->DeleteStaff(piece->NumStaves() - 1);
    piece->TrimStaffGroupings();
    piece->SetUpdateFlags(Piece::kAllFormatting);
    if (wasSplit) {
        piece->SplitAllStaves();
        piece->Format();
    }
    ReformatActive(doc);
}

void ImplodeOrExplode(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return;
    piece->ToggleStaffSplit();
    ReformatActive(doc);
}

void JoinWithNextPieceH(Doc& doc)
{
    const int next = doc.NextPieceOnPages();
    if (next < 0)
        return;
    const CommentedInt result = doc.JoinPiecesHorizontally(doc.GetActivePieceIndex(), next);
    if (result.code != 0)
        ShowMessageF("%s%s",
                     _7_("Pieces cannot be linked! Reason:\n", "St\xfc" "cke k\xf6nnen nicht verbunden werden! Grund:\n",
                         "", "", "", "", ""),
                     result.comment.c_str());
    else
        ReformatActive(doc);
}

void JoinWithNextPieceV(Doc& doc)
{
    const CommentedBool result = doc.JoinVertically(2);
    if (!result.ok) {
        ShowMessageF("%s", result.comment.c_str());
        return;
    }
    ReformatActive(doc);
}

void CopyPiece(Doc& doc)
{
    if (doc.CopyActivePiece())
        doc.NotifyLayoutChanged();
}

void SLDiscardSelections(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        doc.GetPiece(i)->ClearSelection();
}

void IncRoleStretch(Doc& doc)
{
    doc._roleStretch += kRoleStretchStep;
    RefreshPieceView(doc);
}

void DecRoleStretch(Doc& doc)
{
    doc._roleStretch -= kRoleStretchStep;
    if (doc._roleStretch < kMinRoleStretch)
        doc._roleStretch = kMinRoleStretch;
    RefreshPieceView(doc);
}

void ResetRoleStretch(Doc& doc)
{
    doc._roleStretch = 0.0f;
    RefreshPieceView(doc);
}

} // namespace DocCommands
