// DocVList.cpp: the document's vertical list (order, page breaks, frozen pages),
// the page format with its header and footer fields, and the piece as an element.
#include "document/Doc.h"

#include "core/app/App.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/Trace.h"
#include "core/files/PathUtils.h"
#include "core/text/DateTexts.h"
#include "core/text/Language.h"
#include "document/Piece.h"
#include "document/PieceLayoutRecord.h"
#include "document/VListElement.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

Doc::VerticalLayoutFn theVerticalLayout = nullptr;

const char* KindName(int32_t kind)
{
    static const char* const kNames[] = {"Piece", "VText", "Formfeed", "VShape", "VSkip", "VSymbol"};
    return kind >= 0 && kind <= VListElement::kLastKind ? kNames[kind] : "?";
}

bool IsAutomaticPageBreak(const VListElement& e)
{
    return e.GetKind() == VListElement::kPageBreak && static_cast<const Formfeed&>(e).IsAutomatic();
}

// Text placed into the formatted text of a header: its markup characters are escaped.
std::string EscapeForText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\backslash ";
        else if (c == '}')
            out += "\\}";
        else if (c == '{')
            out += "\\{";
        else
            out += c;
    }
    return out;
}

} // namespace

void VListDeleter::operator()(VListElement* element) const
{
    // Pieces belong to the piece list.
    if (element && element->GetKind() != VListElement::kPiece)
        delete element;
}

// ---------------------------------------------------------------- lookups

VListElement* Doc::GetVListElement(int index) const
{
    TAVRIN_ASSERT_INDEX(index >= 0 && index < NumVListElements(),
                        "vertical list index " + std::to_string(index) + " out of range");
    return _vlist[static_cast<size_t>(index)].get();
}

int Doc::FindVListElement(const VListElement* element) const
{
    for (size_t i = 0; i < _vlist.size(); ++i)
        if (_vlist[i].get() == element)
            return static_cast<int>(i);
    return -1;
}

int Doc::FindVListIndexOfPiece(const Piece* piece) const
{
    return FindVListElement(piece);
}

PiecePosition Doc::FindNthPiece(int n) const
{
    PiecePosition position;
    position.ordinal = n;
    int ordinal = 0;
    for (size_t i = 0; i < _vlist.size(); ++i) {
        if (_vlist[i]->GetKind() != VListElement::kPiece)
            continue;
        if (ordinal++ == n) {
            position.listIndex = static_cast<int>(i);
            position.pieceIndex = IndexOfPiece(static_cast<const Piece*>(_vlist[i].get()));
            return position;
        }
    }
    return position;
}

PiecePosition Doc::FindPiecePosition(const Piece* piece) const
{
    PiecePosition position;
    position.pieceIndex = IndexOfPiece(piece);
    int ordinal = 0;
    for (size_t i = 0; i < _vlist.size(); ++i) {
        if (_vlist[i]->GetKind() != VListElement::kPiece)
            continue;
        if (_vlist[i].get() == piece) {
            position.listIndex = static_cast<int>(i);
            position.ordinal = ordinal;
            return position;
        }
        ++ordinal;
    }
    return position;
}

VText* Doc::FindContentsText() const
{
    for (const VListPtr& e : _vlist)
        if (e->GetKind() == VListElement::kText && (e->_flags & VText::kContentsFlag))
            return static_cast<VText*>(e.get());
    return nullptr;
}

// ---------------------------------------------------------------- adding and removing

VListElement* Doc::InsertVListElement(std::unique_ptr<VListElement> element, int at)
{
    if (!element)
        return nullptr;
    if (element->GetKind() == VListElement::kPiece)
        throw std::invalid_argument("a piece enters the vertical list through AddPiece");
    element->_pDoc = this;
    if (at < 0 || at > NumVListElements())
        at = NumVListElements();
    VListElement* e = element.release();
    _vlist.insert(_vlist.begin() + at, VListPtr(e));
    return e;
}

std::unique_ptr<VListElement> Doc::TakeVListElement(int index)
{
    if (GetVListElement(index)->GetKind() == VListElement::kPiece)
        throw std::invalid_argument("a piece leaves the vertical list through RemovePieceAt");
    VListElement* e = _vlist[static_cast<size_t>(index)].release();
    _vlist.erase(_vlist.begin() + index);
    ForgetPageFrames(e);
    return std::unique_ptr<VListElement>(e);
}

void Doc::DeleteVListElement(int index)
{
    if (index < 0)
        index += NumVListElements();
    TakeVListElement(index);
    RequestReformat();
}

VText* Doc::AddVText(const TextParams& params, bool atTop)
{
    // A full-width style takes the text width less the indents.
    TextParams fitted = params;
    TextStyleManager* styles = params._pManager ? params._pManager : _pTextStyles.get();
    if (styles && styles->IsValidSlot(params._style) && styles->GetSlot(params._style.slot)->_widthMode == -1)
        fitted._width = GetTypeAreaWidth() - params._lskip - params._rskip;
    auto text = std::make_unique<VText>(this, fitted, VListElement::kFlow);
    return static_cast<VText*>(InsertVListElement(std::move(text), atTop ? 0 : -1));
}

VListElement* Doc::InsertIntoVList(std::unique_ptr<VListElement> element, int page)
{
    VListElement* e = InsertVListElement(std::move(element), FindVListPlaceForPage(page));
    if (e)
        e->_pageFrom = page;
    return e;
}

int Doc::FindVListPlaceForPage(int page) const
{
    // Just after the last flowing element that starts on this page or before it,
    // then past the free elements of the pages up to this one.
    int at = NumVListElements();
    while (at > 0) {
        const VListElement& e = *_vlist[static_cast<size_t>(at - 1)];
        if (e._placement == VListElement::kFlow && e._pageFrom <= page)
            break;
        --at;
    }
    while (at < NumVListElements()) {
        const VListElement& e = *_vlist[static_cast<size_t>(at)];
        if (e._placement != VListElement::kFixed || e._pageFrom > page)
            break;
        ++at;
    }
    return at;
}

void Doc::MoveToPosition(VListElement* element)
{
    const int from = FindVListElement(element);
    if (from < 0)
        return;
    const int page = element->_pageFrom;
    const int y = element->GetY();
    int after = -1;
    for (int i = 0; i < NumVListElements(); ++i) {
        const VListElement& e = *_vlist[static_cast<size_t>(i)];
        if (i == from || e._placement != VListElement::kFlow)
            continue;
        if (e._pageFrom > page || (e._pageFrom == page && e.GetY() > y))
            break;
        after = i;
    }
    int to = after + 1;
    if (to > from)
        --to;   // the element itself leaves its place first
    if (to == from)
        return;
    VListPtr moving = std::move(_vlist[static_cast<size_t>(from)]);
    _vlist.erase(_vlist.begin() + from);
    _vlist.insert(_vlist.begin() + to, std::move(moving));
}

void Doc::InsertPageBreakBefore(const VListElement* element)
{
    int at = FindVListElement(element);
    InsertVListElement(std::make_unique<Formfeed>(this, false), at);
}

bool Doc::RemovePageBreakBefore(const VListElement* element)
{
    const int at = FindVListElement(element);
    if (at <= 0 || _vlist[static_cast<size_t>(at - 1)]->GetKind() != VListElement::kPageBreak)
        return false;
    TakeVListElement(at - 1);
    return true;
}

bool Doc::MoveFreeElement(VListElement* element, int step)
{
    const int page = element->_pageFrom;
    auto isPeer = [&](int i) {
        const VListElement& e = *_vlist[static_cast<size_t>(i)];
        return e._placement == VListElement::kFixed && e._pageFrom == page;
    };
    auto neighbour = [&](int from, int dir) {
        for (int i = from + dir; i >= 0 && i < NumVListElements(); i += dir)
            if (isPeer(i))
                return i;
        return -1;
    };
    int at = FindVListElement(element);
    if (at < 0 || step == 0)
        return false;
    const int dir = step > 0 ? 1 : -1;
    const bool all = step >= 1000 || step <= -1000;
    bool moved = false;
    for (;;) {
        const int other = neighbour(at, dir);
        if (other < 0)
            break;
        std::swap(_vlist[static_cast<size_t>(at)], _vlist[static_cast<size_t>(other)]);
        at = other;
        moved = true;
        if (!all)
            break;
    }
    if (moved)
        RunVerticalLayout();
    return moved;
}

// ---------------------------------------------------------------- frozen pages and order

void Doc::FixPages()
{
    if (_fixedPages || NumVListElements() < 2)
        return;
    RunVerticalLayout();
    _fixedPages = true;
    for (int i = NumVListElements() - 1; i >= 1; --i) {
        const VListElement& previous = *_vlist[static_cast<size_t>(i - 1)];
        const VListElement& next = *_vlist[static_cast<size_t>(i)];
        if (next.GetKind() == VListElement::kPageBreak)
            continue;
        const int gap = next._pageFrom - previous._pageTo;
        for (int k = 0; k < gap; ++k)
            InsertVListElement(std::make_unique<Formfeed>(this, true), i);
    }
}

void Doc::UnfixPages()
{
    if (!_fixedPages)
        return;
    _fixedPages = false;
    for (int i = NumVListElements() - 1; i >= 0; --i)
        if (IsAutomaticPageBreak(*_vlist[static_cast<size_t>(i)]))
            TakeVListElement(i);
    RunVerticalLayout();
}

int Doc::SortVList()
{
    std::vector<VListElement*> work;
    for (const VListPtr& e : _vlist)
        work.push_back(e.get());
    std::vector<bool> taken(work.size(), false);
    std::vector<VListElement*> result;
    auto takeFree = [&](int first, int last) {
        for (size_t j = 0; j < work.size(); ++j) {
            VListElement* e = work[j];
            if (!taken[j] && e->_placement == VListElement::kFixed && e->_pageFrom >= first && e->_pageFrom <= last) {
                result.push_back(e);
                taken[j] = true;
            }
        }
    };
    int p = 0;
    for (size_t i = 0; i < work.size(); ++i) {
        VListElement* e = work[i];
        if (e->_placement == VListElement::kAttached)
            e->_placement = VListElement::kFlow;
        if (e->_placement != VListElement::kFlow)
            continue;
        if (p < e->_pageFrom)
            takeFree(p, e->_pageFrom - 1);
        result.push_back(e);
        taken[i] = true;
        p = e->_pageTo;
        takeFree(e->_pageFrom, p - 1);
    }
    takeFree(p, INT32_MAX);
    // A free element without a page (or on a page the flow passed already) keeps its
    // order at the end rather than being lost.
    for (size_t j = 0; j < work.size(); ++j)
        if (!taken[j])
            result.push_back(work[j]);

    int changed = 0;
    for (size_t i = 0; i < result.size(); ++i)
        if (result[i] != work[i])
            ++changed;
    if (changed) {
        for (VListPtr& e : _vlist)
            e.release();
        for (size_t i = 0; i < result.size(); ++i)
            _vlist[i].reset(result[i]);
    }
    return changed;
}

void Doc::ShiftFreeElements(int fromPage, int count)
{
    for (VListPtr& e : _vlist)
        if (e->_placement == VListElement::kFixed && e->_pageFrom >= fromPage) {
            e->_pageFrom += count;
            e->_pageTo += count;
        }
}

void Doc::DumpVList() const
{
    Trace("\n**** Ausgabe der Vertikalen Liste:\n");
    Trace("Anzahl Elemente = %d\n", NumVListElements());
    for (int i = 0; i < NumVListElements(); ++i) {
        const VListElement* e = _vlist[static_cast<size_t>(i)].get();
        const bool isPiece = e->GetKind() == VListElement::kPiece;
        Trace("%2d: %8x %8x %s  dy-min=%d\n", i, static_cast<unsigned>(reinterpret_cast<uintptr_t>(e)),
              isPiece ? static_cast<unsigned>(reinterpret_cast<uintptr_t>(e)) : 0u, KindName(e->GetKind()),
              e->GetHeight(false));
    }
    for (int i = 0; i < NumVListElements(); ++i) {
        Trace("--- %d. ---------\n", i);
        _vlist[static_cast<size_t>(i)]->Dump();
    }
}

void Doc::BroadcastPageFormat()
{
    for (VListPtr& e : _vlist)
        e->OnPageFormatChanged(_printableWidth, _printableHeight);
}

void Doc::RequestReformat()
{
    _reformatPending = true;
    NotifyLayoutChanged();
}

void Doc::SetVerticalLayout(VerticalLayoutFn layout)
{
    theVerticalLayout = layout;
}

void Doc::RunVerticalLayout()
{
    if (theVerticalLayout)
        theVerticalLayout(*this);
    else
        ReformatDocumentVertical();
}

// ---------------------------------------------------------------- page format and page fields

void Doc::SetPageFormat(int width, int height, int left, int right, int top, int bottom)
{
    _pageLayout.width = width;
    _pageLayout.height = height;
    _pageLayout.leftMargin = left;
    _pageLayout.rightMargin = right;
    _pageLayout.topMargin = top;
    _pageLayout.bottomMargin = bottom;
    CalcPrintableArea();
}

int Doc::GetLeftMargin(int page) const
{
    return _pageLayout.symmetricLayout && (page % 2) != 0 ? _pageLayout.rightMargin : _pageLayout.leftMargin;
}

void Doc::SetDefaultHeaderFooter()
{
    _pageLayout.headerC = _7_("page \\p of \\P", "Seite \\p von \\P", "Pagina \\p van \\P", "side \\p af \\P",
                              "Sidan \\p av \\P", "", "Strana \\p z \\P");
    _pageLayout.footerC = _7_("File \\f", "Datei: \\f", "Bestand: \\f", "Fil: \\f", "Fil: \\f", "", "Data: \\f");
}

std::string Doc::ExpandPageFields(const std::string& pattern, int pageNumber) const
{
    const std::tm changed = _changed.time.ToTm();
    std::string out = pattern;
    size_t p = out.find('\\');
    while (p != std::string::npos) {
        if (p + 1 >= out.size())
            break;
        std::string value;
        bool replace = true;
        switch (out[p + 1]) {
        case 'p': value = std::to_string(pageNumber); break;
        case 'P': value = std::to_string(_pageCount); break;
        case 'f': {
            std::string name = GetFileNameFromPath(_path);
            value = EscapeForText(name.empty() ? "<Dateinamen?>" : name);
            break;
        }
        case 'j': {
            std::string title = GetFileTitleFromPath(_path);
            value = EscapeForText(title.empty() ? "<Jobnamen?>" : title);
            break;
        }
        case 'F': value = EscapeForText(_path); break;
        case 'D': value = FormatDate(changed); break;
        case 'd': value = FormatLongDate(changed); break;
        case 'T': value = FormatTime2(changed); break;
        case 't': value = FormatTime(changed); break;
        case 'v': value = std::to_string(App::GetBuildNumber()); break;
        case '\\':
            replace = false;
            p += 2;
            break;
        default:
            replace = false;
            p += 1;
            break;
        }
        if (replace) {
            out.replace(p, 2, value);
            p += value.size();
        }
        p = out.find('\\', p);
    }
    return out;
}

// ---------------------------------------------------------------- the piece as an element

void Piece::Read(BinaryStream& s, Doc* doc)
{
    if (doc)
        _pDoc = doc;
    Read(s);
}

void Piece::SetElementY(int y)
{
    _yStart = y;
    if (y != 0 || !_dropTopSpace)
        _yStart = y + preSpace;
}

int Piece::GetY() const
{
    if (_dropTopSpace && _yStart == 0)
        return 0;
    return _yStart - preSpace;
}

int Piece::GetHeight(bool atPageTop) const
{
    // The pre-space, the header texts and the systems of the piece's first page: what must
    // fit where the piece starts.
    int height = atPageTop && _dropTopSpace ? 0 : preSpace;
    if (const PieceLayoutRecord* layout = FindLayoutRecord(); layout && !layout->_pages.empty())
        height += _header.height + std::max(layout->_pages.front().bottom, 0);
    return height;
}

int Piece::GetBottom() const
{
    // Below the systems of the piece's last page, once its frames stand on the pages.
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (!layout || layout->_pages.empty())
        return GetY();
    const PageRecord& last = layout->_pages.back();
    return last.top + std::max(last.bottom, 0);
}

void Piece::Dump() const
{
    VListElement::Dump();
    Trace("pos %d %d\n", _pos.x, _pos.y);
}
