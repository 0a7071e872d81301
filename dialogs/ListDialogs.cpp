// ListDialogs.cpp: the favourites, the recent-file list and the command list.
#include "dialogs/ListDialogs.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandManagerList.h"
#include "core/app/Output.h"
#include "core/files/RecentFiles.h"
#include "core/text/Language.h"
#include "core/text/NativePath.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"

#include <filesystem>
#include <sstream>

namespace {

constexpr int kFavoritesFontHeight = 16;

ovListBox* ListDialogList(const WindowManager& manager, const char* name)
{
    return dynamic_cast<ovListBox*>(manager.GetControl(name));
}

bool ListDialogFileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(ToNativePath(path), error);
}

std::vector<std::string> ListFilterWords(const std::string& filter)
{
    std::vector<std::string> words;
    std::istringstream in(Upper(filter));
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

} // namespace

// -- favourites ------------------------------------------------------------

DlgFavorites::DlgFavorites(RecentFiles& favorites) : _favorites(favorites)
{
    _resizable = true;
    Init(_7_("Manage favorite documents", "Favoriten verwalten", "", "", "", "", ""));
}

bool DlgFavorites::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddListBox("list", "", {240, 1, 430, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
        SetFixedPitchFont(GetItem("list"), kFavoritesFontHeight);
        AddSpace(10, 0);
        BeginVBox(0, 0);
        BoxScope column(*this);
        AddButton("up", _7_("Move up", "Nach oben", "", "", "", "", ""), {0, 1, 0, 0});
        AddSpace(3, 0);
        AddButton("dn", _7_("Move down", "Nach unten", "", "", "", "", ""), {0, 1, 0, 0});
        AddSpace(13, 0);
        AddButton("del", _7_("Delete", "L\xF6schen", "", "", "", "", ""), {0, 1, 0, 0});
        AddSpace(0, 1);
    }
    EndLayout();
    const bool done = ovDialog::OnInitDialog();
    Fill(_items.empty() ? -1 : 0);
    return done;
}

void DlgFavorites::DataExchange()
{
    if (_exchangeMode == 1) {
        _items = _favorites.Entries();
        return;
    }
    if (_exchangeMode != 2)
        return;
    _favorites.Entries() = _items;
    if (!_favorites.SaveFavorites())
        ShowErrorF(_7_("The favorites could not be written to %s.", "Die Favoriten konnten nicht in %s geschrieben "
                                                                    "werden.",
                       "", "", "", "", ""),
                   _favorites.Path().c_str());
}

void DlgFavorites::Fill(int select)
{
    ovListBox* list = ListDialogList(*this, "list");
    list->Clear();
    for (const std::string& item : _items)
        list->AddString(item);
    if (select >= 0 && select < static_cast<int>(_items.size()))
        list->SetCurSel(select);
    RefreshButtons();
}

int DlgFavorites::Selected() const
{
    const int row = ListDialogList(*this, "list")->GetCurSel();
    return row >= 0 && row < static_cast<int>(_items.size()) ? row : -1;
}

void DlgFavorites::RefreshButtons()
{
    const int row = Selected();
    const int count = static_cast<int>(_items.size());
    EnableWindow(GetItem("up"), count > 0 && row >= 1);
    EnableWindow(GetItem("dn"), count > 0 && row >= 0 && row < count - 1);
    EnableWindow(GetItem("del"), row >= 0);
}

bool DlgFavorites::OnCommand(int id, int notifyCode)
{
    const int row = Selected();
    if (id == GetId("up") && row >= 1) {
        std::swap(_items[static_cast<size_t>(row)], _items[static_cast<size_t>(row - 1)]);
        Fill(row - 1);
    } else if (id == GetId("dn") && row >= 0 && row + 1 < static_cast<int>(_items.size())) {
        std::swap(_items[static_cast<size_t>(row)], _items[static_cast<size_t>(row + 1)]);
        Fill(row + 1);
    } else if (id == GetId("del") && row >= 0) {
        _items.erase(_items.begin() + row);
        Fill(row < static_cast<int>(_items.size()) ? row : static_cast<int>(_items.size()) - 1);
    }
    RefreshButtons();
    return ovDialog::OnCommand(id, notifyCode);
}

// -- recent files ----------------------------------------------------------

bool FileListFilterPasses(const std::string& path, const std::string& filter)
{
    const std::string upper = Upper(path);
    for (const std::string& word : ListFilterWords(filter))
        if (upper.find(word) == std::string::npos)
            return false;
    return true;
}

std::string& DlgFileList::Filter()
{
    static std::string filter;
    return filter;
}

DlgFileList::DlgFileList(std::vector<std::string> paths) : _paths(std::move(paths))
{
    _resizable = true;
    Init("Dateiliste");
}

bool DlgFileList::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 0);
        BoxScope all(*this);
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddLabeledEdit("flt", _7_("Filter: ", "Filter: ", "", "", "", "", ""), 100, 0, ES_AUTOHSCROLL);
            AddSpace(0, 1);
        }
        AddSpace(8, 0);
        AddListBox("list", "", {340, 1, 430, 100}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
        AddSpace(8, 0);
        BeginHBox(0, 0);
        BoxScope row(*this);
        AddStatic("MSG", _7_("File has been deleted or moved", "Datei wurde gel\xF6scht oder verschoben", "", "", "",
                             "", ""),
                  {});
        AddSpace(0, 1);
    }
    EndLayout();
    ShowWindow(GetItem("MSG"), false);
    return ovDialog::OnInitDialog();
}

void DlgFileList::Refill()
{
    ovListBox* list = ListDialogList(*this, "list");
    list->Clear();
    _shown.clear();
    _rows.clear();
    for (size_t i = 0; i < _paths.size(); ++i) {
        const std::string& path = _paths[i];
        if (!FileListFilterPasses(path, Filter()))
            continue;
        // Network paths are not checked: asking can take long.
        const bool shownPlain = path.find("\\\\") != std::string::npos || ListDialogFileExists(path);
        _rows.push_back(shownPlain ? path : "  ?  " + path);
        _shown.push_back(static_cast<int>(i));
        list->AddString(_rows.back());
    }
}

void DlgFileList::ShowMissing()
{
    const int row = ListDialogList(*this, "list")->GetCurSel();
    const bool missing = row >= 0 && row < static_cast<int>(_shown.size()) &&
                         !ListDialogFileExists(_paths[static_cast<size_t>(_shown[static_cast<size_t>(row)])]);
    ShowWindow(GetItem("MSG"), missing);
}

void DlgFileList::DataExchange()
{
    if (_exchangeMode == 1) {
        std::string filter = Filter();
        ExchangeString("flt", filter);
        Refill();
        return;
    }
    if (_exchangeMode != 2)
        return;
    const int row = ListDialogList(*this, "list")->GetCurSel();
    _chosen = row >= 0 && row < static_cast<int>(_shown.size())
                  ? _paths[static_cast<size_t>(_shown[static_cast<size_t>(row)])]
                  : std::string();
}

bool DlgFileList::OnCommand(int id, int notifyCode)
{
    if (id == GetId("flt") && notifyCode == EN_CHANGE && !_initialising) {
        const std::string text = GetWindowText(GetItem("flt"));
        if (text != Filter()) {
            Filter() = text;
            Refill();
            ShowMissing();
        }
        return true;
    }
    if (id == GetId("list")) {
        if (notifyCode == LBN_DBLCLK)
            return ovDialog::OnCommand(IDOK, BN_CLICKED);
        if (notifyCode == LBN_SELCHANGE)
            ShowMissing();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// -- commands --------------------------------------------------------------

std::string& DlgCommandList::Filter()
{
    static std::string filter;
    return filter;
}

DlgCommandList::DlgCommandList(std::string& name, std::string& text) : _name(name), _text(text)
{
    DocFlexCommmander::Get().ListCommands(_entries);
    CommandManagerList::Get().ListEntries(_entries);
    DocFlexCommmander::Get().Dump();
    _resizable = true;
    Init(_7_("Choose command", "Kommando ausw\xE4hlen", "Commando selecteren", "V\xE6lg kommando",
             "V\xE4lj kommando", "", "Vybrat p\xF8\xEDkaz"));
}

DlgCommandList::DlgCommandList(std::string& name, std::string& text,
                               std::vector<std::pair<std::string, std::string>> entries)
    : _name(name), _text(text), _entries(std::move(entries))
{
    _resizable = true;
    Init(_7_("Choose command", "Kommando ausw\xE4hlen", "Commando selecteren", "V\xE6lg kommando",
             "V\xE4lj kommando", "", "Vybrat p\xF8\xEDkaz"));
}

bool DlgCommandList::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 0);
        BoxScope all(*this);
        {
            BeginGroupVBox(_7_("Command", "Kommando", "", "", "", "", ""), {0, 1, 0, 1});
            DoubleBoxScope group(*this);
            AddListBox("cmd", "", {200, 1, 400, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
        }
        AddSpace(10, 0);
        AddStatic("hlp", "", {0, 1, 0, 0});
        AddSpace(10, 0);
        BeginHBox(0, 0);
        BoxScope row(*this);
        AddLabeledEdit("flt", _7_("Filter: ", "Filter: ", "", "", "", "", ""), 100, 0, ES_AUTOHSCROLL);
        AddSpace(0, 1);
    }
    EndLayout();
    Refill();
    SetWindowText(GetItem("flt"), Filter());
    return ovDialog::OnInitDialog();
}

void DlgCommandList::Refill()
{
    ovListBox* list = ListDialogList(*this, "cmd");
    list->Clear();
    _shown.clear();
    _rows.clear();
    const std::string filter = Upper(Filter());
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (!filter.empty() && Upper(_entries[i].first).find(filter) == std::string::npos)
            continue;
        _rows.push_back(std::to_string(i + 1) + ": " + _entries[i].first);
        _shown.push_back(static_cast<int>(i));
        list->AddString(_rows.back());
    }
}

int DlgCommandList::SelectedEntry() const
{
    const int row = ListDialogList(*this, "cmd")->GetCurSel();
    return row >= 0 && row < static_cast<int>(_shown.size()) ? _shown[static_cast<size_t>(row)] : -1;
}

void DlgCommandList::DataExchange()
{
    if (_exchangeMode == 1) {
        for (size_t row = 0; row < _shown.size(); ++row)
            if (_entries[static_cast<size_t>(_shown[row])].first == _name)
                ListDialogList(*this, "cmd")->SetCurSel(static_cast<int>(row));
        return;
    }
    if (_exchangeMode != 2)
        return;
    const int entry = SelectedEntry();
    if (entry >= 0) {
        _name = _entries[static_cast<size_t>(entry)].first;
        _text = _entries[static_cast<size_t>(entry)].second;
    }
}

bool DlgCommandList::OnCommand(int id, int notifyCode)
{
    if (id == GetId("cmd") && notifyCode == LBN_SELCHANGE) {
        const int entry = SelectedEntry();
        SetWindowText(GetItem("hlp"), entry >= 0 ? _entries[static_cast<size_t>(entry)].second : std::string());
        return true;
    }
    if (id == GetId("flt") && notifyCode == EN_CHANGE && !_initialising) {
        const std::string text = GetWindowText(GetItem("flt"));
        if (text != Filter()) {
            Filter() = text;
            Refill();
        }
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
