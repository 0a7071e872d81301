// DocContentDialog.cpp: the document content editor and the flags of one row.
// Nothing touches the document until OK; then the rows become the vertical
// list in one undo step.
#include "dialogs/DocContentDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/selection/LyricsCommands.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/diag/LogSink.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/ChoiceDialogs.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/VShape.h"
#include "document/VListElement.h"
#include "text/TextObject.h"
#include "text/VText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The list's fixed-pitch font: 12 points at 96 dots per inch, so the columns line up.
constexpr int kDocContentFontPixels = 16;
constexpr int kDocContentDescriptionLimit = 150;
constexpr DWORD kDocContentMultipleSelection = 0x8 | 0x800;   // multiple and extended selection

const char* DocContentAnchor(unsigned char placement)
{
    if (placement == VListElement::kFlow)
        return "  F  ";
    if (placement == VListElement::kFixed)
        return "   P ";
    return "  *  ";
}

// A list row shows one line: line breaks of a text become spaces.
std::string DocContentOneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return text;
}

bool DocContentIsPicture(const VListElement* element)
{
    const auto* shape = dynamic_cast<const VShape*>(element);
    return shape && (dynamic_cast<const BitmapShape*>(shape->GetShape()) ||
                     dynamic_cast<const MetafileShape*>(shape->GetShape()));
}

// While the vertical list is rebuilt the current page must not move.
class DocContentBusyScope
{
public:
    explicit DocContentBusyScope(Doc& doc) : _doc(doc), _was(doc._busy) { _doc._busy = true; }
    ~DocContentBusyScope() { _doc._busy = _was; }
    DocContentBusyScope(const DocContentBusyScope&) = delete;
    DocContentBusyScope& operator=(const DocContentBusyScope&) = delete;

private:
    Doc& _doc;
    bool _was;
};

} // namespace

// -- the flags of one row

DlgVLProperties::DlgVLProperties(DocContentRow& row) : _row(row)
{
    Init(_7_("Properties", "Eigenschaften", "", "", "", "", ""));
}

bool DlgVLProperties::OnInitDialog()
{
    BeginLayout();
    AddCheckbox("inv", _7_("invisible", "unsichtbar", "", "", "", "", ""), {});
    AddSpace(8, 0);
    AddCheckbox("unc", _7_("Disallow editing with mouse", "Bearbeitung mit der Maus sperren", "", "", "", "", ""),
                {});
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgVLProperties::DataExchange()
{
    if (_exchangeMode == 1) {
        _invisible = _row.invisible;
        _unclickable = _row.unclickable;
    }
    ExchangeCheckByte("inv", _invisible);
    ExchangeCheckByte("unc", _unclickable);
    if (_exchangeMode == 2) {
        _changed = _invisible != _row.invisible || _unclickable != _row.unclickable;
        _row.invisible = _invisible;
        _row.unclickable = _unclickable;
    }
}

// -- row texts

std::string DlgDocContent::Describe(const VListElement& element)
{
    switch (element.GetKind()) {
    case VListElement::kPiece: {
        const auto& piece = static_cast<const Piece&>(element);
        const TextObject* title = piece.GetPieceText(0);
        const std::string titleText = title ? DocContentOneLine(title->GetPlainText()) : std::string();
        if (!titleText.empty())
            return "Musik: " + titleText;
        const std::string lyrics = DocContentOneLine(GetLyricsText(piece, 0));
        if (lyrics.size() < 6)
            return "Musik: ()";
        return "Musik: (" + lyrics.substr(0, 30) + "...)";
    }
    case VListElement::kText:
        if (const auto* text = dynamic_cast<const VText*>(&element)) {
            std::string plain = DocContentOneLine(text->GetPlainText());
            if (plain.size() > 25)
                plain = plain.substr(0, 25) + "...";
            return "Text: \"" + plain + "\"";
        }
        break;
    case VListElement::kSkip: {
        const auto& skip = static_cast<const VSkip&>(element);
        return "Vertical distance " + std::to_string(std::lround(skip._height / 100.0)) + "mm";
    }
    case VListElement::kPageBreak:
        return static_cast<const Formfeed&>(element).IsAutomatic() ? "----- new page (auto)" : "----- new page";
    case VListElement::kShape:
        if (const auto* shape = dynamic_cast<const VShape*>(&element)) {
            if (const auto* bitmap = dynamic_cast<const BitmapShape*>(shape->GetShape()))
                return "Image: (" + GetFileNameFromPath(bitmap->GetFileName()) + ")";
            if (const auto* metafile = dynamic_cast<const MetafileShape*>(shape->GetShape()))
                return "Image: (" + GetFileNameFromPath(metafile->file) + ")";
            if (shape->GetShape())
                return shape->GetShape()->GetTypeName();
        }
        break;
    default: break;
    }
    return " VListElement *";
}

std::string DlgDocContent::RowText(int number, const VListElement& element, bool extended, unsigned char invisible,
                                   unsigned char unclickable)
{
    std::string description;
    if (extended) {
        description += unclickable ? " [M" : " [ ";
        description += invisible ? "H] " : " ] ";
    }
    description += Describe(element);
    if (description.size() > kDocContentDescriptionLimit)
        description.resize(kDocContentDescriptionLimit);
    const std::string page = std::to_string(element._pageFrom + 1);
    std::vector<char> buffer(description.size() + 64);
    std::snprintf(buffer.data(), buffer.size(), "%2d:%5s   %-3s %-12s", number, DocContentAnchor(element._placement),
                  page.c_str(), description.c_str());
    return buffer.data();
}

// -- the content editor

namespace {

std::function<void()>& DocContentPlaybackStopper()
{
    static std::function<void()> stop;
    return stop;
}

} // namespace

void DlgDocContent::SetPlaybackStopper(std::function<void()> stop)
{
    DocContentPlaybackStopper() = std::move(stop);
}

DlgDocContent::DlgDocContent(Doc& doc, std::function<void()> resetView)
    : _doc(doc), _resetView(std::move(resetView)), _extended(ExtendedFunctionsOn())
{
    if (const std::function<void()>& stop = DocContentPlaybackStopper())
        stop();
    _resizable = true;
    SetHelpTopic("Dialog Dokumenteninhalt");
    Init(_7_("Document content", "Dokumentinhalt", "", "", "", "", ""));
}

bool DlgDocContent::OnInitDialog()
{
    _rows.clear();
    _texts.clear();
    _removed.clear();
    for (int i = 0; i < _doc.NumVListElements(); ++i) {
        VListElement* element = _doc.GetVListElement(i);
        DocContentRow row;
        row.element = element;
        row.prespace = element->preSpace;
        row.invisible = element->_invisible ? 1 : 0;
        row.unclickable = element->_unclickable ? 1 : 0;
        _rows.push_back(row);
        _texts.push_back(RowText(i + 1, *element, _extended, row.invisible, row.unclickable));
    }

    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope column(*this);
        BeginHBox(10, 10);
        BoxScope row(*this);
        {
            BeginGroupVBox(_7_("Elements", "Elemente", "", "", "", "", ""), {0, 1, 0, 1});
            DoubleBoxScope group(*this);
            {
                BeginHBox(10, 0);
                BoxScope header(*this);
                AddSpace(3, 0);
                AddStatic("header", "No  Anchor Page Type   Content       ", {0, 1, 0, 0});
            }
            AddListBox("lb1", _7_("Choice", "Auswahl", "", "", "", "", ""), {300, 1, 200, 10},
                       LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | kDocContentMultipleSelection);
            {
                BeginHBox(10, 0);
                BoxScope legend(*this);
                AddSpace(6, 0);
                {
                    BeginVBox(10, 0);
                    BoxScope lines(*this);
                    AddStatic("cmt1", _7_("F: embedded in document-flow", "F: im Dokumentfluss eingebettet", "", "",
                                          "", "", ""),
                              {0, 1, 0, 0});
                    AddStatic("cmt2", _7_("P: placed free on page", "P: frei auf der Seite platziert", "", "", "",
                                          "", ""),
                              {0, 1, 0, 0});
                }
            }
        }
        AddSpace(10, 0);
        BeginVBox(0, 10);
        BoxScope buttons(*this);
        const SizeSpec natural{0, 1, 0, 0};
        AddStatic("text", _7_("Selected item", "Markiertes Element", "", "", "", "", ""), natural);
        AddButton("cp", _7_("Create copy", "Kopie erzeugen", "", "", "", "", ""), natural);
        AddSpace(3, 0);
        AddButton("del", _7_("Delete", "L\xF6schen", "", "", "", "", ""), natural);
        AddSpace(3, 0);
        AddButton("ff", _7_("Insert formfeed", "Seitenumbruch einf\xFCgen", "", "", "", "", ""), natural);
        AddSpace(13, 0);
        AddButton("sta", _7_("Move to start", "An den Anfang", "", "", "", "", ""), natural);
        AddSpace(3, 0);
        AddButton("up", _7_("Move up", "Nach oben", "", "", "", "", ""), natural);
        AddSpace(3, 0);
        AddButton("dn", _7_("Move down", "Nach unten", "", "", "", "", ""), natural);
        AddSpace(3, 0);
        AddButton("end", _7_("Move to end", "An das Ende", "", "", "", "", ""), natural);
        AddSpace(13, 0);
        AddButton("selall", _7_("Select all", "Alle markieren", "", "", "", "", ""), natural);
        AddSpace(3, 0);
        AddButton("selinvert", _7_("Invert selection", "Auswahl umkehren", "", "", "", "", ""), natural);
        AddSpace(13, 0);
        AddButton("prp", _7_("Properties", "Eigenschaften", "", "", "", "", ""), natural);
        if (_extended) {
            AddSpace(30, 1);
            AddButton("free", "Alles sperren/freigeben", natural);
            AddSpace(3, 0);
            AddButton("dump", "Dump", natural);
            AddSpace(3, 0);
            AddButton("y0", "Delete prespace", natural);
            AddSpace(3, 0);
            AddButton("selpieces", "Select all pieces", natural);
            AddSpace(3, 0);
            AddButton("selimg", "Select all images", natural);
            AddSpace(3, 0);
            AddButton("selnone", _7_("Discard selection", "Auswahl aufheben", "", "", "", "", ""), natural);
        }
        AddSpace(30, 1);
        AddButton("selsaveas", _7_("Save selection as...", "Auswahl speichern unter...", "", "", "", "", ""),
                  natural);
    }
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    for (const std::string& text : _texts)
        list->AddString(text);
    EndLayout();
    for (const char* name : {"lb1", "header", "cmt1", "cmt2"})
        SetFixedPitchFont(GetItem(name), kDocContentFontPixels);

    ovDialog::OnInitDialog();

    // The active piece's row, a little above the middle of the list.
    if (_doc.NumPieces() > 0) {
        const Piece* active = _doc.GetActivePiece();
        int row = -1;
        for (size_t i = 0; i < _rows.size(); ++i)
            if (active && _rows[i].element == active)
                row = static_cast<int>(i);
        if (row >= 0) {
            const int h = std::max(1, list->GetItemHeight());
            const RECT area = GetClientRect(GetItem("lb1"));
            const int rows = (area.bottom - area.top + h / 2) / h;
            list->SetTopIndex(std::max(0, row - rows * 3 / 7));
            Select({row});
        }
    }
    UpdateButtons();
    return true;
}

void DlgDocContent::DataExchange()
{
    if (_exchangeMode == 1)
        _changed = false;
    else if (_exchangeMode == 2 && _changed)
        Apply();
}

void DlgDocContent::CollectSelection()
{
    _selected.clear();
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->IsSelected(i))
            _selected.push_back(i);
}

void DlgDocContent::UpdateButtons()
{
    CollectSelection();
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    const int n = static_cast<int>(_selected.size());
    const int count = static_cast<int>(_rows.size());
    auto enable = [this](const char* name, bool on) {
        if (_extended || (std::string(name) != "dump" && std::string(name) != "selnone"))
            EnableWindow(GetItem(name), on);
    };
    if (n == 0) {
        for (const char* name : {"text", "cp", "del", "ff", "up", "dn", "sta", "end", "prp", "selsaveas", "dump",
                                 "selnone"})
            enable(name, false);
    } else if (n == 1) {
        EnableWindow(GetItem("text"), true);
        SetWindowText(GetItem("text"), _7_("Marked element:", "Markiertes Element:", "", "", "", "", ""));
        EnableWindow(GetItem("prp"), true);
        const bool current = list->HasCurrentItem() && count >= 1;
        const int f = _selected.front();
        for (const char* name : {"del", "cp", "ff"})
            enable(name, current);
        enable("up", current && f > 0);
        enable("sta", current && f > 0);
        enable("dn", current && f < count - 1);
        enable("end", current && f < count - 1);
        enable("dump", true);
        enable("selnone", true);
        enable("selsaveas", count > 1);
    } else {
        EnableWindow(GetItem("text"), true);
        SetWindowText(GetItem("text"), _7_("Marked elements:", "Markierte Elemente:", "", "", "", "", ""));
        for (const char* name : {"del", "cp", "up", "dn", "sta", "end"})
            enable(name, true);
        enable("ff", false);
        enable("prp", false);
        enable("dump", false);
        enable("selnone", true);
        enable("selsaveas", n < count);
    }
    if (_extended && n > 0)
        EnableWindow(GetItem("prp"), true);
}

void DlgDocContent::Select(const std::vector<int>& rows, bool clear)
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    if (clear)
        list->DeselectAll();
    for (int row : rows)
        list->SetSelected(row, true);
    if (!rows.empty())
        list->SetCaretIndex(rows.front());
}

void DlgDocContent::InsertRow(int at, const DocContentRow& row, const std::string& text)
{
    _rows.insert(_rows.begin() + at, row);
    _texts.insert(_texts.begin() + at, text);
    dynamic_cast<ovListBox*>(GetControl("lb1"))->InsertString(at, text);
}

void DlgDocContent::EraseRow(int at)
{
    _rows.erase(_rows.begin() + at);
    _texts.erase(_texts.begin() + at);
    dynamic_cast<ovListBox*>(GetControl("lb1"))->DeleteString(at);
}

void DlgDocContent::MoveRow(int from, int to)
{
    if (from == to)
        return;
    const DocContentRow row = _rows[static_cast<size_t>(from)];
    const std::string text = _texts[static_cast<size_t>(from)];
    EraseRow(from);
    InsertRow(to, row, text);
}

void DlgDocContent::DeleteRow(int at)
{
    const DocContentRow& row = _rows[static_cast<size_t>(at)];
    if (!row.copy && row.element)
        _removed.push_back(row.element);
    EraseRow(at);
    _changed = true;
}

void DlgDocContent::CopyRows()
{
    if (_selected.size() == 1) {
        const int r = _selected.front();
        DocContentRow copy = _rows[static_cast<size_t>(r)];
        copy.copy = 1;
        InsertRow(r + 1, copy, _texts[static_cast<size_t>(r)] + " (Kopie)");
        Select({r});
    } else {
        const int last = _selected.back();
        std::vector<int> made;
        for (size_t k = 0; k < _selected.size(); ++k) {
            const int source = _selected[k];
            DocContentRow copy = _rows[static_cast<size_t>(source)];
            copy.copy = 1;
            const int at = last + 1 + static_cast<int>(k);
            InsertRow(at, copy, _texts[static_cast<size_t>(source)] + " (Kopie)");
            made.push_back(at);
        }
        Select(made);
    }
    _changed = true;
}

void DlgDocContent::MoveRows(int command)
{
    const int count = static_cast<int>(_rows.size());
    const int first = _selected.front();
    const int last = _selected.back();
    std::vector<int> moved;
    if (command == GetId("up") || command == GetId("sta")) {
        if (first <= 0)
            return;
        const int step = command == GetId("up") ? 1 : first;
        for (int row : _selected) {
            MoveRow(row, row - step);
            moved.push_back(row - step);
        }
    } else {
        if (last >= count - 1)
            return;
        const int step = command == GetId("dn") ? 1 : count - 1 - last;
        for (auto it = _selected.rbegin(); it != _selected.rend(); ++it) {
            MoveRow(*it, *it + step);
            moved.insert(moved.begin(), *it + step);
        }
    }
    Select(moved);
    _changed = true;
}

void DlgDocContent::Properties()
{
    const int r = _selected.front();
    DlgVLProperties properties(_rows[static_cast<size_t>(r)]);
    if (properties.DoModal(_window) != 1 || !properties.Changed())
        return;
    const DocContentRow& edited = _rows[static_cast<size_t>(r)];
    for (size_t k = 1; k < _selected.size(); ++k) {
        DocContentRow& other = _rows[static_cast<size_t>(_selected[k])];
        other.invisible = edited.invisible;
        other.unclickable = edited.unclickable;
    }
    _changed = true;
}

void DlgDocContent::ToggleLocks()
{
    if (_selected.empty())
        return;
    const unsigned char locked = _rows[static_cast<size_t>(_selected.front())].unclickable ? 0 : 1;
    for (int row : _selected)
        _rows[static_cast<size_t>(row)].unclickable = locked;
    _changed = true;
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    const int top = list->GetTopIndex();
    const std::vector<int> selection = _selected;
    for (size_t i = 0; i < _rows.size(); ++i) {
        const DocContentRow& row = _rows[i];
        if (!row.element)
            continue;
        const std::string text =
            RowText(static_cast<int>(i) + 1, *row.element, _extended, row.invisible, row.unclickable);
        if (text == _texts[i])
            continue;
        _texts[i] = text;
        list->SetItemText(static_cast<int>(i), text);
    }
    list->SetTopIndex(top);
    Select(selection);
}

void DlgDocContent::SelectMatching(bool pictures)
{
    std::vector<int> rows;
    for (size_t i = 0; i < _rows.size(); ++i) {
        const bool match = pictures ? DocContentIsPicture(_rows[i].element)
                                    : _texts[i].find("] Musik: ") != std::string::npos;
        if (match)
            rows.push_back(static_cast<int>(i));
    }
    Select(rows, false);
}

void DlgDocContent::SaveSelectionAs()
{
    const int count = static_cast<int>(_rows.size());
    const int n = static_cast<int>(_selected.size());
    if (n <= 0 || n >= count)
        return;
    dynamic_cast<ovListBox*>(GetControl("lb1"))->InvertSelection();
    CollectSelection();
    for (auto it = _selected.rbegin(); it != _selected.rend(); ++it)
        DeleteRow(*it);
    _saveSelection = true;
    _changed = true;
    ovDialog::OnCommand(IDOK, 0);
}

bool DlgDocContent::OnCommand(int id, int notifyCode)
{
    CollectSelection();
    const int n = static_cast<int>(_selected.size());
    const int count = static_cast<int>(_rows.size());
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    bool handled = true;
    if (id == GetId("del") && n > 0) {
        for (auto it = _selected.rbegin(); it != _selected.rend(); ++it)
            DeleteRow(*it);
        if (!_rows.empty())
            Select({std::min(_selected.front(), static_cast<int>(_rows.size()) - 1)});
    } else if (id == GetId("cp") && n > 0) {
        CopyRows();
    } else if (id == GetId("ff") && n == 1) {
        DocContentRow pageBreak;
        pageBreak.newPageBreak = 1;
        InsertRow(_selected.front(), pageBreak, "Formfeed (new)");
        Select({_selected.front()});
        _changed = true;
    } else if ((id == GetId("up") || id == GetId("dn") || id == GetId("sta") || id == GetId("end")) && n > 0) {
        MoveRows(id);
    } else if (id == GetId("prp") && n > 0) {
        if (n == 1 || _extended)
            Properties();
    } else if (_extended && id == GetId("dump") && n == 1) {
        if (VListElement* element = _rows[static_cast<size_t>(_selected.front())].element) {
            OpenLogWin();
            element->Dump();
        }
    } else if (_extended && id == GetId("free")) {
        ToggleLocks();
    } else if (id == GetId("selall")) {
        if (n < count)
            list->SelectAll();
        else
            list->DeselectAll();
    } else if (_extended && id == GetId("selnone")) {
        list->DeselectAll();
    } else if (id == GetId("selinvert")) {
        list->InvertSelection();
    } else if (_extended && (id == GetId("selpieces") || id == GetId("selimg"))) {
        SelectMatching(id == GetId("selimg"));
    } else if (_extended && id == GetId("y0")) {
        for (DocContentRow& row : _rows)
            row.prespace = 0;
        _changed = true;
    } else if (id == GetId("selsaveas")) {
        SaveSelectionAs();
        return true;
    } else if (id != GetId("lb1")) {
        handled = false;
    }
    if (handled) {
        UpdateButtons();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgDocContent::Apply()
{
    auto command = std::make_unique<DocWrapCommand>(&_doc, "Change document-elements");
    const bool pieceView = _doc.IsPieceView();
    Piece* activeBefore = _doc.GetActivePieceIndex() >= 0 ? _doc.GetActivePiece() : nullptr;

    // Copies first: a copy may stand for an element whose own row was deleted.
    struct Placed
    {
        VListElement* element;
        const DocContentRow* row;
    };
    std::vector<Placed> order;
    std::vector<std::unique_ptr<Piece>> newPieces;
    std::vector<std::unique_ptr<VListElement>> newElements;
    for (const DocContentRow& row : _rows) {
        VListElement* element = row.element;
        if (row.copy && element) {
            if (element->GetKind() == VListElement::kPiece) {
                newPieces.push_back(_doc.CopyOfPiece(*static_cast<Piece*>(element)));
                element = newPieces.back().get();
            } else {
                std::unique_ptr<VListElement> clone = element->Clone();
                if (!clone)
                    continue;   // an element that cannot be copied gives no row
                element = clone.get();
                newElements.push_back(std::move(clone));
            }
        } else if (row.copy || row.newPageBreak) {
            newElements.push_back(std::make_unique<Formfeed>(&_doc, false));
            element = newElements.back().get();
        }
        order.push_back({element, &row});
    }

    bool activeRemoved = false;
    Piece* active = nullptr;
    {
        // The current page stays while the list is rebuilt.
        DocContentBusyScope busy(_doc);
        for (VListElement* element : _removed) {
            if (element->GetKind() == VListElement::kPiece) {
                activeRemoved = activeRemoved || element == activeBefore;
                (void)_doc.DetachPiece(static_cast<Piece*>(element));
            } else {
                const int index = _doc.FindVListElement(element);
                if (index >= 0)
                    (void)_doc.TakeVListElement(index);
            }
        }
        _removed.clear();
        active = activeRemoved ? nullptr : activeBefore;
        if (!active && _doc.GetActivePieceIndex() >= 0 && _doc.NumPieces() > 0)
            active = _doc.GetPiece(_doc.GetActivePieceIndex());
        for (auto& piece : newPieces)
            _doc.AddPiece(std::move(piece));
        for (auto& element : newElements)
            _doc.InsertVListElement(std::move(element));

        // The vertical list in the rows' order, each element with the row's values.
        std::vector<VListPtr> old = std::move(_doc._vlist);
        _doc._vlist.clear();
        for (const Placed& placed : order) {
            auto it = std::find_if(old.begin(), old.end(), [&](const VListPtr& p) { return p.get() == placed.element; });
            if (it == old.end())
                continue;
            placed.element->preSpace = placed.row->prespace;
            placed.element->_invisible = placed.row->invisible != 0;
            placed.element->_unclickable = placed.row->unclickable != 0;
            _doc._vlist.push_back(std::move(*it));
            old.erase(it);
        }
        for (VListPtr& rest : old)   // none is expected; nothing is lost if one is
            _doc._vlist.push_back(std::move(rest));

        if ((activeRemoved || _doc.NumPieces() == 0) && pieceView && _resetView)
            _resetView();
    }
    _doc.NotifyDocChanged();

    // The piece list follows the new order of the pages.
    std::vector<std::unique_ptr<Piece>> pieces;
    for (const VListPtr& element : _doc._vlist)
        if (element->GetKind() == VListElement::kPiece)
            for (auto& piece : _doc._pieces)
                if (piece.get() == element.get())
                    pieces.push_back(std::move(piece));
    for (auto& piece : _doc._pieces)
        if (piece)
            pieces.push_back(std::move(piece));
    _doc._pieces = std::move(pieces);
    const int activeIndex = active ? _doc.GetPieceIndex(active) : -1;
    _doc._activePiece.index = activeIndex >= 0 ? activeIndex : (_doc.NumPieces() > 0 ? 0 : -1);

    _doc.Reformat();
    _doc.ValidateActivePiece();
    _doc.NotifyDocChanged();
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
}
