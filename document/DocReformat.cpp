// DocReformat.cpp: the document's formatting entry: every piece runs the formatting
// passes its update flags ask for and is broken into pages, then the installed vertical
// layout places the vertical list on the document's pages.
#include "document/Doc.h"

#include "core/app/DebugSwitches.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/StopWatch.h"
#include "core/diag/Trace.h"
#include "core/stream/FileDamage.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "document/PieceFrame.h"
#include "document/DocPageList.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

void Doc::Reformat()
{
    for (int i = 0; i < NumPieces(); ++i) {
        Piece* piece = GetPiece(i);
        try {
            // A piece never formatted before is prepared and broken whole.
            if (!piece->FindLayoutRecord())
                piece->SetUpdateFlags(Piece::kAllFormatting);
            piece->Format();
            ThePieceFormatter().BreakIntoPages(*piece);
        } catch (const std::exception& e) {
            PassOnOwnBug();
            // One broken piece must not stop the layout of the others.
            ReportProblem("Formatting piece %d failed: %s", i + 1, e.what());
        }
    }
    ReformatDocumentVertical();
}

void Doc::SetConcertPitch(bool on)
{
    if (on != _concertPitch) {
        _concertPitch = on;
        // Every staff shows sounding pitch (its transposition held back) or its written pitch again.
        for (int i = 0; i < NumPieces(); ++i) {
            Piece* piece = GetPiece(i);
            piece->SetSoundingPitch(on);
            piece->Format();
        }
    }
    Reformat();
    UpdateAllPieces();
}

void Doc::ToggleConcertPitch()
{
    SetConcertPitch(!_concertPitch);
}

void Doc::LeavePieceView()
{
    Piece* active = IsValidPieceIndex(GetActivePieceIndex()) ? GetActivePiece() : nullptr;
    if (active) {
        active->_rollView = false;
        active->LeaveSingleSystemView();
        // Broken into lines afresh; bars never prepared are prepared first.
        active->SetUpdateFlags(Piece::kJustify | Piece::kLineBreaks);
        active->Format();
    }
    for (int i = 0; i < NumPieces(); ++i) {
        Piece* piece = GetPiece(i);
        try {
            if (piece != active)
                piece->Format();
            ThePieceFormatter().BreakIntoPages(*piece);
        } catch (const std::exception& e) {
            PassOnOwnBug();
            ReportProblem("Formatting piece %d failed: %s", i + 1, e.what());
        }
    }
    ReformatDocumentVertical();
}

void Doc::ReformatDocumentVertical()
{
    StopWatch pass("Formatieren der tvn-Datei %d\n", DebugSwitches::_time1 != 0);
    StopWatch whole("Zeit f\xFCr ReformatDocumentVertical: %d ms\n", DebugSwitches::_vformattime != 0);
    pass.Start();
    whole.Start();
    if (DebugSwitches::_format)
        Trace("Start ReformatDocumentVertical()\n");
    try {
        TheDocPagesLayout().LayOutPages(*this);
        if (DebugSwitches::_format)
            Trace("End ReformatDocumentVertical()\n");
        whole.Report();
        pass.Report();
    } catch (const std::out_of_range&) {
        ErrorBox("Exception beim vertikalen Formatieren des Dokuments (out of range)");
        throw;
    } catch (...) {
        ErrorBox("Exception beim vertikalen Formatieren des Dokuments");
        throw;
    }
    _reformatPending = false;
    NotifyLayoutChanged();
    ClampCurrentPage();
}
