// DocContent.cpp: what the document adds to its vertical list besides pieces: paragraphs, listings,
// skips, page breaks, pictures, lines and rectangles, the title page, the table of contents, the
// chord and grid lists, and the MusicXML listings of the active piece.
#include "document/Doc.h"
#include "document/DocContent.h"

#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"
#include "document/DocFormats.h"
#include "document/DocShapes.h"
#include "document/Piece.h"
#include "document/TableOfContents.h"
#include "document/VListElement.h"
#include "notation/ChordTable.h"
#include "notation/EventGrid.h"
#include "text/TextCursor.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The selection opcode that turns chord symbols into the notes they name.
constexpr int kCreateChordNotes = 141;

constexpr const char* kLineBreak = "\\\\";
constexpr const char* kStartMark = "<!--START-MARK-->";
constexpr const char* kStopMark = "<!--STOP-MARK-->";

// The shape kinds the document makes here.
constexpr int kRectangle = 0;
constexpr int kLine = 1;

// Where a line break is followed by something other than a fixed space; a break at the very end
// does not count.
bool HasLineWithoutFixedSpace(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '\\' || text[i + 1] != '\\')
            continue;
        if (i + 2 < text.size() && text[i + 2] != '~')
            return true;
        ++i;
    }
    return false;
}

// Every piece's fretboard grids (with their grips), piece by piece, voice by voice, in event order.
template <class Addition, class Visit>
void ForEachAddition(const Doc& doc, int type, Visit visit)
{
    for (int p = 0; p < doc.NumPieces(); ++p)
        for (const Voice* voice : doc.GetPiece(p)->_voices)
            if (voice)
                for (const Event* e = voice->GetFirstEvent(); e; e = e->_next)
                    for (const EventAddition* a : e->_additions)
                        if (a->GetAdditionType() == type)
                            visit(static_cast<const Addition&>(*a));
}

} // namespace

// ---------------------------------------------------------------- paragraphs

VText* Doc::AppendTextInStyle(int slot)
{
    TextParams params = TextParams::TextParamsForStyle(_pTextStyles.get(), TextStyleRef(slot, 0));
    params._width = GetTypeAreaWidth();
    VText* text = AddVText(params, false);
    RequestReformat();
    return text;
}

void Doc::AddListingText(std::string& text)
{
    // Fixed spaces that start every line were indentation: take one away from each line as long
    // as no line is left without.
    while (!HasLineWithoutFixedSpace(text)) {
        const std::string before = text;
        ReplaceAll(text, "\\\\~", kLineBreak);
        if (text == before)
            break;
    }
    TextParams params = TextParams::TextParamsForStyle(_pTextStyles.get(), _pTextStyles->GetListingStyle());
    params._width = GetTypeAreaWidth();
    VText* paragraph = AddVText(params, false);
    paragraph->SetText(text);
    RequestReformat();
}

// ---------------------------------------------------------------- skips, page breaks, pictures, shapes

void Doc::AppendVSkip(int height)
{
    InsertVListElement(std::make_unique<VSkip>(this, height));
}

void Doc::AppendFormfeed(unsigned char kind)
{
    InsertVListElement(std::make_unique<Formfeed>(this, kind != 0));
}

void Doc::AppendPicture(const std::string& path)
{
    InsertVListElement(TheDocShapes().MakePicture(*this, path));
    RequestReformat();
}

void Doc::AppendShape(int kind)
{
    if (kind != kLine && kind != kRectangle)
        return;
    InsertVListElement(TheDocShapes().MakeLineOrRectangle(*this, kind == kLine, GetTypeAreaWidth()));
}

// ---------------------------------------------------------------- title page

void Doc::CreateTitlepage()
{
    InsertVListElement(std::make_unique<Formfeed>(this, false), 0);
    struct Line
    {
        const char* text;
        int style;
        int preSpace;
    };
    const int height = _pageLayout.height;
    // Inserted at the front one after the other, so the list reads them in reverse.
    const Line lines[] = {{"Verlag, Edition,..", 5, height / 2}, {"Untertitel", 5, 1000}, {"Titel", 4, height / 6}};
    for (const Line& line : lines) {
        TextParams params = TextParams::TextParamsForIndex(_pTextStyles.get(), line.style);
        params._preSpace = line.preSpace;
        VText* text = AddVText(params, true);
        text->SetText(line.text);
    }
    std::vector<int>& freePages = _pageLayout.emptyStylePages;
    if (std::find(freePages.begin(), freePages.end(), 0) == freePages.end())
        freePages.insert(freePages.begin(), 0);
    RequestReformat();
}

// ---------------------------------------------------------------- table of contents

std::string& Doc::BuildTocText(std::string& out, TocCollector& collector, bool sort, bool number)
{
    for (const VListPtr& element : _vlist)
        element->CollectTocEntries(collector.State(), collector.entries);
    out = TocTextOf(collector, sort, number);
    return out;
}

VText* Doc::AddTocText(const TocCollector& collector)
{
    if (!_vlist.empty() && _vlist.back()->GetKind() != VListElement::kPageBreak)
        AppendFormfeed(0);
    TextStyleRef style(0, 0);
    const std::string name = collector.GetStyleName();
    if (!name.empty()) {
        const TextStyleRef found = _pTextStyles->FindStyleRef(name);
        if (found.slot >= 0)
            style = found;
    }
    TextParams params = TextParams::TextParamsForStyle(_pTextStyles.get(), style);
    params._preSpace = 1000;
    params._lskip = 2000;
    params._rskip = 2000;
    VText* text = AddVText(params, false);
    text->_flags |= VText::kContentsFlag;
    return text;
}

VText* Doc::CreateTableOfContents(bool update, bool sort, bool number)
{
    TocCollector collector(_docScript);
    std::string text;
    BuildTocText(text, collector, sort, number);
    VText* paragraph = update ? FindContentsText() : nullptr;
    if (!paragraph)
        paragraph = AddTocText(collector);
    paragraph->SetText(text);
    if (sort)
        paragraph->_flags |= 0x02;
    else
        paragraph->_flags &= static_cast<unsigned char>(~0x02);
    RequestReformat();
    return paragraph;
}

// ---------------------------------------------------------------- splitting a paragraph

void Doc::SplitTextAtCursor()
{
    VText* text = nullptr;
    for (const VListPtr& element : _vlist)
        if (element->GetKind() == VListElement::kText && static_cast<VText*>(element.get())->HasCursor())
            text = static_cast<VText*>(element.get());
    if (!text)
        return;
    const int position = std::clamp(static_cast<int>(text->GetCursor()->_position), 0, text->Length());
    std::unique_ptr<VListElement> clone = text->Clone();
    auto* first = static_cast<VText*>(InsertVListElement(std::move(clone), FindVListElement(text)));
    text->preSpace = 0;
    first->RemoveFrom(position);
    // The cursor stays in the paragraph, at its new start.
    TextCursor& cursor = *text->GetCursor();
    cursor = TextCursor{};
    text->RemoveFirst(position);
    text->SetCursorToStart(false);
    ReformatDocumentVertical();
}

// ---------------------------------------------------------------- chord and grid lists

void Doc::AddChordList()
{
    if (IsPieceView())
        return;
    std::string text;
    TheChordTable().WriteTestScore(text, false);
    const int before = NumPieces();
    TheOxelStorage().ReadText(*this, text, true);
    if (NumPieces() > 0)
        SetActivePiece(NumPieces() - 1);
    for (int i = before; i < NumPieces(); ++i) {
        Piece& piece = *GetPiece(i);
        piece.SelectAllEvents();
        TheModelCommands().ExecuteSLCommand(piece, kCreateChordNotes);
        piece.ClearSelection();
    }
}

void Doc::AddChordInputList()
{
    if (IsPieceView())
        return;
    std::string text;
    TheChordTable().WriteTestScore(text, true);
    TheOxelStorage().ReadText(*this, text, true);
    if (NumPieces() > 0)
        SetActivePiece(NumPieces() - 1);
    if (Piece* piece = GetActivePiece()) {
        piece->SelectAllEvents();
        TheModelCommands().ExecuteSLCommand(*piece, kCreateChordNotes);
        piece->ClearSelection();
    }
}

std::string GridListText(const Doc& doc)
{
    std::vector<GridSymbol> grids;
    ForEachAddition<EventGrid>(doc, 5, [&grids](const EventGrid& grid) { grids.push_back(grid.Symbol()); });
    if (grids.empty())
        return {};
    std::string text = "Music Set clefindication NEVER Set meterindication NEVER Staff{ygrid=-200} Voice HideStaff ";
    for (size_t i = 0; i < grids.size(); ++i) {
        if (i > 0 && i % 8 == 0)
            text += " Break | ";
        text += "F{" + grids[i].GetChord().GetText();
        const int variant = grids[i].GetGridVariant();
        if (variant > 0)
            text += ":" + std::to_string(variant + 1);
        text += "} 2u ";
    }
    return text + "End End";
}

std::string ChordSymbolListText(const Doc& doc)
{
    std::vector<ChordBase> chords;
    for (int p = 0; p < doc.NumPieces(); ++p)
        doc.GetPiece(p)->CollectChordSymbols(chords);
    if (chords.empty())
        return {};
    std::stable_sort(chords.begin(), chords.end(), [](const ChordBase& a, const ChordBase& b) {
        if (a._root.Step() != b._root.Step())
            return a._root.Step() < b._root.Step();
        return a.GetText() < b.GetText();
    });
    std::string text = "NewPage Music Set clefindication NEVER Set meterindication NEVER Staff{ygrid=-200} "
                       "Voice HideStaff ";
    for (size_t i = 0; i < chords.size(); ++i) {
        if (i > 0 && i % 8 == 0)
            text += " Break ";
        text += " C{" + chords[i].GetText() + "} 2u | ";
    }
    return text + "End End";
}

void Doc::AddGridList()
{
    if (NumPieces() == 0)
        return;
    AddListPiece(GridListText(*this));
}

void Doc::AddChordSymbolList()
{
    AddListPiece(ChordSymbolListText(*this));
}

void Doc::AddListPiece(const std::string& text)
{
    SetModified();
    if (!text.empty())
        TheOxelStorage().ReadText(*this, text, false);
    if (NumPieces() > 0)
        SetActivePiece(NumPieces() - 1);
    NotifyObservers();
}

// ---------------------------------------------------------------- MusicXML listings

std::string Doc::MakeMusicXMLText(int count, char indent)
{
    if (const MusicXMLWriter write = TheMusicXMLWriter())
        return write(*this, count, indent);
    Trace("No MusicXML text: no MusicXML writer is installed\n");
    return {};
}

void Doc::AddMusicXMLText()
{
    std::string text = MakeMusicXMLText(3, '~');
    const size_t start = text.find(kStartMark);
    if (start != std::string::npos) {
        const size_t from = std::min(start + std::string(kStartMark).size() + 2, text.size());
        size_t to = text.find(kStopMark, from);
        to = to == std::string::npos ? text.size() : (to >= from + 2 ? to - 2 : from);
        text = text.substr(from, to - from);
    }
    ReplaceAll(text, "\r\n", kLineBreak);
    ReplaceAll(text, "<", "{\\nb<");
    ReplaceAll(text, ">", ">}");
    text = std::string("\\b") + kLineBreak + text;
    AddListingText(text);
}

std::string SourceSnippetMarkup(const std::string& source, long start, long length)
{
    if (start < 0 || length < 0 || static_cast<size_t>(start) > source.size())
        return {};
    size_t from = static_cast<size_t>(start);
    const size_t to = std::min(source.size(), from + static_cast<size_t>(length));
    // The indentation of the snippet's first line belongs to it.
    while (from > 0 && (source[from - 1] == ' ' || source[from - 1] == '\t'))
        --from;
    std::string text = "\\b";
    for (size_t i = from; i < to; ++i) {
        const char c = source[i];
        if (c == ' ')
            text += '~';
        else if (c == '\t')
            text += "~~";
        else if (c == '\r' && i + 1 < to && source[i + 1] == '\n')
            continue;
        else if (c == '\n' || c == '\r')
            text += kLineBreak;
        else if (c == '<')
            text += "{\\nb<";
        else if (c == '>')
            text += ">}";
        else
            text += c;
    }
    return text;
}

bool Doc::AddSourceSnippet(const std::string& source, long start, long length)
{
    std::string text = SourceSnippetMarkup(source, start, length);
    if (text.empty())
        return false;
    AddListingText(text);
    return true;
}

void Doc::AddDummyText()
{
    TextParams params = TextParams::TextParamsForIndex(_pTextStyles.get(), 0);
    params._text = GetLoremText();
    VText* paragraph = AddVText(params, false);
    paragraph->SetText(GetLoremText());
    std::string text = MakeMusicXMLText(3, '~');
    const size_t start = text.find(kStartMark);
    if (start != std::string::npos) {
        const size_t from = start + std::string(kStartMark).size();
        const size_t stop = text.find(kStopMark, from);
        text = text.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
    }
    paragraph->SetText(text);
    RequestReformat();
}
