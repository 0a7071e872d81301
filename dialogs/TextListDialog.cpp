// TextListDialog.cpp: the text list.
#include "dialogs/TextListDialog.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The lists' fixed-pitch font: 12 points at 96 dots per inch.
constexpr int kTextListFontPixels = 16;
// The kinds of place a text can be removed from.
constexpr int kTextListEventKind = 2;
constexpr int kTextListStaffBarKind = 4;
constexpr int kTextListMasterBarKind = 5;

std::string TextListUpper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

int TextListSlot(const TextObject* text)
{
    return text->GetStyle().slot;
}

std::string TextListStyleName(const TextObject* text)
{
    const TextStyleSlot* slot = text->GetStyleSlot();
    return slot ? slot->GetDisplayName() : std::string();
}

} // namespace

std::string& DlgTextTools::Filter()
{
    static std::string filter;
    return filter;
}

DlgTextTools::DlgTextTools(Doc& doc, BarShower showBar) : _doc(doc), _showBar(std::move(showBar))
{
    _resizable = true;
    Init("Text-Tools");
}

bool DlgTextTools::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddListBox("list", "", {240, 1, 260, 1}, LBS_NOTIFY | 0x800 | LBS_NOINTEGRALHEIGHT | WS_HSCROLL);
        AddSpace(10, 0);
        BeginVBox(0, 8);
        BoxScope buttons(*this);
        AddButton("sty", "sort styles", {0, 1, 0, 0});
        AddButton("txt", "sort text", {0, 1, 0, 0});
        AddButton("del", _7_("delete", "l\xF6schen", "", "", "", "", ""), {0, 1, 0, 0});
        AddButton("chgsty", _7_("Style", "Stil", "", "", "", "", ""), {0, 1, 0, 0});
        AddButton("show", _7_("show", "zeigen", "", "", "", "", ""), {0, 1, 0, 0});
        AddButton("next", _7_(" show next", " n\xE4" "chsten zeigen", "", "", "", "", ""), {0, 1, 0, 0});
        AddLabeledEdit("flt", _7_("Filter: ", "Filter: ", "", "", "", "", ""), 80, 0);
        AddSpace(0, 1);
    }
    EndLayout();
    SetFixedPitchFont(GetItem("list"), kTextListFontPixels);
    const bool done = ovDialog::OnInitDialog();
    RefreshSelection();
    return done;
}

void DlgTextTools::DataExchange()
{
    if (_exchangeMode != 1)
        return;
    WriteText(GetId("flt"), Filter());
    TextCollector collector;
    DocWalks::VisitTextObjects(_doc, collector);
    _entries.clear();
    for (const auto& [text, where] : collector._texts)
        _entries.push_back({text, where});
    Fill();
}

void DlgTextTools::Fill()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    list->Clear();
    _shown.clear();
    _rows.clear();
    const std::string filter = TextListUpper(Filter());
    for (int i = 0; i < static_cast<int>(_entries.size()); ++i) {
        const Entry& e = _entries[static_cast<size_t>(i)];
        const std::string text = e.text->GetPlainText();
        if (!filter.empty() && TextListUpper(text).find(filter) == std::string::npos)
            continue;
        char place[64];
        std::snprintf(place, sizeof place, "%2d %2d %2d %2d %2d: ", e.where._iPiece, e.where._iStaff, e.where._iBar,
                      e.where._reserved1, e.where._reserved2);
        _rows.push_back(std::string(place) + "[" + TextListStyleName(e.text) + "] " + (text.empty() ? "<EMPTY>" : text));
        list->AddString(_rows.back());
        _shown.push_back(i);
    }
}

std::vector<int> DlgTextTools::SelectedEntries() const
{
    std::vector<int> selected;
    const auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    for (int row = 0; row < list->GetCount() && row < static_cast<int>(_shown.size()); ++row)
        if (list->IsSelected(row))
            selected.push_back(_shown[static_cast<size_t>(row)]);
    return selected;
}

void DlgTextTools::RefreshSelection()
{
    const size_t selected = SelectedEntries().size();
    EnableWindow(GetItem("chgsty"), selected > 0);
    EnableWindow(GetItem("del"), selected > 0);
    EnableWindow(GetItem("show"), selected == 1);
}

bool DlgTextTools::Remove(const Entry& entry)
{
    // The owner is found from the place the walk gave; the text itself is
    // looked for there, so a removal before it in the same owner cannot
    // make it take a neighbour.
    const DocumentLocation& at = entry.where;
    if (at._iPiece < 0 || at._iPiece >= _doc.NumPieces())
        return false;
    Piece& piece = *_doc.GetPiece(at._iPiece);
    if (at._type == kTextListMasterBarKind) {
        if (at._iBar < 0 || at._iBar >= piece.NumBars())
            return false;
        auto* text = dynamic_cast<MBarText*>(entry.text);
        if (!text || !piece.GetBarList().GetBar(static_cast<unsigned>(at._iBar))->RemoveAddition(text))
            return false;
        delete text;
        return true;
    }
    if (at._iStaff < 0 || at._iStaff >= piece.NumStaves())
        return false;
    MasterStaff& staff = *piece.GetStaff(at._iStaff);
    if (at._type == kTextListStaffBarKind) {
        if (at._iBar < 0 || at._iBar >= staff.NumBars())
            return false;
        StaffBar& bar = *staff._bars[static_cast<size_t>(at._iBar)];
        for (size_t i = 0; i < bar._additions.size(); ++i)
            if (dynamic_cast<TextObject*>(bar._additions[i]) == entry.text) {
                bar.RemoveAdditionAt(static_cast<int>(i));
                return true;
            }
        return false;
    }
    if (at._type == kTextListEventKind) {
        if (at._iVoice < 0 || at._iVoice >= staff.NumVoices())
            return false;
        Voice& voice = *staff._voices[static_cast<size_t>(at._iVoice)];
        if (at._iBar < 0 || at._iBar >= voice.GetBarCount())
            return false;
        Event* event = voice.GetBarRecord(at._iBar)._first;
        for (int n = 0; event && n < at._reserved1; ++n)
            event = event->_next;
        if (!event)
            return false;
        for (size_t i = 0; i < event->_additions.size(); ++i)
            if (dynamic_cast<TextObject*>(event->_additions[i]) == entry.text) {
                event->DeleteAdditionAt(static_cast<int>(i));
                return true;
            }
    }
    return false;
}

void DlgTextTools::DeleteSelected()
{
    std::vector<int> selected = SelectedEntries();
    std::vector<int> removed;
    for (int index : selected)
        if (Remove(_entries[static_cast<size_t>(index)]))
            removed.push_back(index);
    if (removed.empty())
        return;
    std::sort(removed.rbegin(), removed.rend());
    for (int index : removed)
        _entries.erase(_entries.begin() + index);
    _changed = true;
    Fill();
    _doc.Reformat();
}

void DlgTextTools::ChangeStyle()
{
    const std::vector<int> selected = SelectedEntries();
    if (selected.empty() || !_doc._pTextStyles)
        return;
    TextObject* first = _entries[static_cast<size_t>(selected.front())].text;
    const int slot = ChooseTextStyleSlot(*_doc._pTextStyles, TextListSlot(first), GetItem("chgsty"), showStyleMenu);
    if (slot < 0)
        return;
    for (int index : selected) {
        TextObject* text = _entries[static_cast<size_t>(index)].text;
        text->SetStyle(TextStyleRef(slot, text->GetStyle().scale), false);
    }
    const auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    std::vector<int> rows;
    for (int row = 0; row < list->GetCount(); ++row)
        if (list->IsSelected(row))
            rows.push_back(row);
    Fill();
    for (int row : rows)
        list->SetSelected(row, true);
    _changed = true;
    _doc.Reformat();
}

void DlgTextTools::ShowRow(int row)
{
    if (row < 0 || row >= static_cast<int>(_shown.size()))
        return;
    const DocumentLocation& at = _entries[static_cast<size_t>(_shown[static_cast<size_t>(row)])].where;
    if (at._iPiece < 0 || at._iPiece >= _doc.NumPieces())
        return;
    Piece& piece = *_doc.GetPiece(at._iPiece);
    if (at._iBar < 0 || at._iBar >= piece.NumBars())
        return;
    const int staff = at._iStaff >= 0 && at._iStaff < piece.NumStaves() ? at._iStaff : 0;
    piece.ClearSelection();
    piece._selectedBlocks.push_back({at._iBar, staff, at._iBar, staff});
    _doc.SetActivePieceIndex(at._iPiece);
    if (_showBar)
        _showBar(at._iBar, staff);
}

bool DlgTextTools::OnCommand(int id, int notifyCode)
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    if (id == GetId("flt")) {
        if (notifyCode == EN_CHANGE) {
            const std::string typed = ReadText(GetId("flt"), 256);
            if (typed != Filter()) {
                Filter() = typed;
                Fill();
            }
        }
        RefreshSelection();
        return true;
    }
    if (id == GetId("sty") || id == GetId("txt")) {
        if (id == GetId("sty"))
            std::stable_sort(_entries.begin(), _entries.end(),
                             [](const Entry& a, const Entry& b) { return TextListSlot(a.text) < TextListSlot(b.text); });
        else
            std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
                return a.text->GetPlainText() < b.text->GetPlainText();
            });
        Fill();
        RefreshSelection();
        return true;
    }
    if (id == GetId("del")) {
        DeleteSelected();
        RefreshSelection();
        return true;
    }
    if (id == GetId("chgsty")) {
        ChangeStyle();
        RefreshSelection();
        return true;
    }
    if (id == GetId("show")) {
        ShowRow(list->GetCurSel());
        RefreshSelection();
        return true;
    }
    if (id == GetId("next")) {
        const int focus = list->GetCurSel();
        if (focus >= 0 && focus + 1 < list->GetCount()) {
            std::vector<int> kept;
            for (int row = 0; row < list->GetCount(); ++row)
                if (row != focus && list->IsSelected(row))
                    kept.push_back(row);
            list->SetCurSel(focus + 1);
            for (int row : kept)
                list->SetSelected(row, true);
            list->SetSelected(focus, false);
            list->SetSelected(focus + 1, true);
            ShowRow(focus + 1);
        }
        RefreshSelection();
        return true;
    }
    const bool handled = ovDialog::OnCommand(id, notifyCode);
    if (id == GetId("list"))
        RefreshSelection();
    return handled;
}
