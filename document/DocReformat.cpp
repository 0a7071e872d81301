// DocReformat.cpp: the document's formatting entry: every piece runs the formatting
// passes its update flags ask for and is broken into pages, then the vertical list
// is placed on the document's pages.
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
#include "layout/format/PieceLayout.h"
#include "layout/pages/DocPage.h"
#include "document/VListElement.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

void Doc::Reformat()
{
    for (int i = 0; i < NumPieces(); ++i) {
        Piece* piece = GetPiece(i);
        try {
            // A piece never formatted before is prepared and broken whole.
            if (!piece->FindLayout())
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

namespace {

bool TakesPart(const Doc& doc, const VListElement& e)
{
    return !e._excluded && (doc._showAllElements || e.InVariant(doc._partIndex));
}

// Every piece spreads the systems of its page frames over their pages: all frames but the
// last by the document's stretch, the last one only when the piece ends its page.
void StretchPieceFrames(Doc& doc)
{
    const int stretch = static_cast<signed char>(doc._stretchPieceFrames);
    const int lastStretch = static_cast<signed char>(doc._stretchLastPieceFrame);
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        VListElement* e = doc.GetVListElement(i);
        if (e->GetKind() != VListElement::kPiece)
            continue;
        Piece& piece = *static_cast<Piece*>(e);
        const PieceLayout* layout = piece.FindLayout();
        const int frames = layout ? static_cast<int>(layout->_pages.size()) : 0;
        for (int f = 0; f + 1 < frames; ++f)
            piece.JustifyPageVertically(f, stretch, doc._maxVerticalOvershoot);
        if (frames > 0 && piece._breakAfter && lastStretch >= 1)
            piece.JustifyPageVertically(frames - 1, lastStretch, doc._maxVerticalOvershoot);
    }
}

} // namespace

void Doc::ReformatDocumentVertical()
{
    StopWatch pass("Formatieren der tvn-Datei %d\n", DebugSwitches::_time1 != 0);
    StopWatch whole("Zeit f\xFCr ReformatDocumentVertical: %d ms\n", DebugSwitches::_vformattime != 0);
    pass.Start();
    whole.Start();
    if (DebugSwitches::_format)
        Trace("Start ReformatDocumentVertical()\n");
    try {
        _pages.clear();
        AddPage();
        if (!_vlist.empty()) {
            PlaceVListOnPages();
            if (static_cast<signed char>(_stretchPieceFrames) >= 1)
                StretchPieceFrames(*this);
        }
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
    // The running texts were expanded with the page count of the last layout: when
    // it changed, "page 1 of N" would show the old N until the next layout.
    const int before = _pageCount;
    _pageCount = NumPages();
    if (_pageCount != before)
        for (DocPagePtr& page : _pages)
            if (page->NumRunningTexts() > 0)
                page->BuildRunningTexts();
    _reformatPending = false;
    NotifyLayoutChanged();
    ClampCurrentPage();
}

void Doc::PlaceVListOnPages()
{
    const CPoint pageCorner(0, 0);
    const int top = _pageLayout.topMargin;
    auto marginCorner = [&](int page) { return CPoint(GetLeftMargin(page), top); };
    int y = 0;          // height used on the current page below the top margin
    int c = 0;          // the page of the last flowing element
    int a = 0;          // where attached elements stand
    VListElement* last = nullptr;
    auto newPage = [&] {
        AddPage();
        y = 0;
        if (last)
            last->_breakAfter = true;
    };
    for (VListPtr& p : _vlist) {
        VListElement& e = *p;
        if (!TakesPart(*this, e))
            continue;
        if (e._placement == VListElement::kFlow) {
            e._breakAfter = false;
            if (e.GetKind() == VListElement::kPageBreak) {
                newPage();
            } else if (!_fixedPages && !e.HasNoFormfeed()) {
                // A page taller than the page stays where it starts when it starts a page.
                const int h1 = e.GetHeight(true);
                if (h1 <= _printableHeight ? y + e.GetHeight(y == 0) > _printableHeight : y > 0)
                    newPage();
            }
            e.SetY(y);
            a = y + e.preSpace;
            c = NumPages() - 1;
            const std::vector<PieceFrame*> frames = e.BreakIntoPages();
            if (!frames.empty())
                PlacePieceFrames(e, frames, y);
            else {
                const int page = NumPages() - 1;
                e.PlaceAt(pageCorner, marginCorner(page), top + y);
                GetPageOrCreate(-1)->AddFrame(e);
            }
            y = e.GetBottom() - top;
            e._pageFrom = c;
            e._pageTo = NumPages() - 1;
            last = &e;
        } else if (e._placement == VListElement::kFixed) {
            if (e._pageFrom == -1)
                e._pageFrom = c;
        } else {
            e.PlaceAt(pageCorner, marginCorner(c), top + a);
            GetPage(c)->AddFrame(e);
            e._pageFrom = e._pageTo = c;
        }
    }
    if (last)
        last->_breakAfter = true;
    if (DebugSwitches::_vformattime)
        Trace("Zwischenzeit : %d ms\n", 0);
    // Free elements: from the last to the first, each in front of its page's frames, so
    // that they stand in list order there and under the flow.
    for (auto it = _vlist.rbegin(); it != _vlist.rend(); ++it) {
        VListElement& e = **it;
        if (e._placement != VListElement::kFixed || !TakesPart(*this, e))
            continue;
        const int page = std::max(e._pageFrom, 0);
        while (page >= NumPages())
            AddPage();
        e.PlaceAt(pageCorner, marginCorner(page), 0);
        GetPage(page)->InsertFront(e.GetPlacedObject(), &e);
        e._pageTo = e._pageFrom = page;
    }
}

void Doc::PlacePieceFrames(VListElement& element, const std::vector<PieceFrame*>& frames, int& y)
{
    const int top = _pageLayout.topMargin;
    // The piece's header texts stand above the systems of its first frame.
    const int header = element.GetKind() == VListElement::kPiece ? static_cast<Piece&>(element)._header.height : 0;
    for (size_t k = 0; k < frames.size(); ++k) {
        if (k >= 1) {
            AddPage();
            y = 0;
        }
        const int page = NumPages() - 1;
        frames[k]->SetPosition(CPoint(GetLeftMargin(page), top), top + y + (k == 0 ? header : 0));
        GetPage(page)->Append(frames[k], &element);
    }
}
