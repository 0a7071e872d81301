// ScoreWizard.cpp: the score wizard, the ensemble chooser and the new piece
// made from either.
#include "dialogs/ScoreWizard.h"

#include "Lib/Controls.h"
#include "Lib/ODListBox.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/StaffEditRecords.h"
#include "document/Doc.h"
#include "document/Ensemble.h"

#include <lua.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int kWizardMaxInstruments = 128;

// An identifier as a Lua string between apostrophes that reads back as
// exactly the identifier, whatever it holds: the file is run as a script.
std::string FavoriteLiteral(const std::string& id)
{
    std::string out = "'";
    for (unsigned char c : id) {
        if (c == '\\' || c == '\'')
            out += std::string("\\") + static_cast<char>(c);
        else if (c < 32 || c == 127) {
            // Three digits, so that a digit after it is not read into it.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03d", c);
            out += escape;
        }
        else
            out += static_cast<char>(c);
    }
    return out + "'";
}

int FindInstrumentIndex(const InstrumentTable& table, const std::string& id)
{
    for (int i = 0; i < table.NumInstruments(); ++i)
        if (table.GetInstrument(i).key == id)
            return i;
    return -1;
}

ovListBox* WizardList(const DlgScoreWizard& d, const char* name)
{
    return dynamic_cast<ovListBox*>(d.GetControl(name));
}

} // namespace

int DlgScoreWizard::_lastGroup = 0;
int DlgEnsemble::_lastRow = 0;

const InstrumentTable& LoadedInstruments()
{
    InstrumentTable& table = TheInstrumentTable();
    if (table.NumInstruments() == 0)
        table.Load();
    return table;
}

std::string DlgScoreWizard::FavoritesPath()
{
    const App* app = ovGetApp();
    return app ? app->GetUserFilePath("instrument-favorites.lua") : std::string("instrument-favorites.lua");
}

DlgScoreWizard::DlgScoreWizard(int mode) : _mode(mode)
{
    _resizable = true;
    Init(_7_("Score wizard", "Partitur-Assistent", "", "", "", "", ""));
    _instruments.Load();
    if (_instruments.NumInstruments() == 0)
        _instruments = LoadedInstruments();
    if (!LoadFavorites() && _instruments.NumInstruments() > 0)
        for (const std::vector<const char*>& ids :
             std::vector<std::vector<const char*>>{{"Fl"}, {"Ob"}, {"Tp", "Trp"}}) {
            // The trumpet is "Trp" in the program's own table.
            for (const char* id : ids)
                if (const int index = FindInstrumentIndex(_instruments, id); index >= 0) {
                    _instruments.AddFavorite(index);
                    break;
                }
        }
    _groupSelection.assign(static_cast<size_t>(_instruments.NumGroups()), 0);
    _group = _lastGroup < _instruments.NumGroups() ? _lastGroup : 0;
}

DlgScoreWizard::~DlgScoreWizard()
{
    _lastGroup = _group;
}

bool DlgScoreWizard::LoadFavorites()
{
    const std::string path = FavoritesPath();
    if (!std::filesystem::exists(path) || _instruments.NumGroups() == 0)
        return false;
    LuaStatePtr L = CLua::NewState(CLua::kLevelString);
    if (!L || CLua::DoFile(L, path).code != CLua::kOk || !L)
        return false;
    std::vector<int>& favourites = _instruments._groups.front().instruments;
    favourites.clear();
    if (!CLua::GetGlobalTable(L.get(), "favorite_instruments"))
        return false;
    lua_pushnil(L.get());
    while (lua_next(L.get(), -2) != 0) {
        size_t length = 0;
        const char* text = lua_type(L.get(), -1) == LUA_TSTRING || lua_type(L.get(), -1) == LUA_TNUMBER
                               ? lua_tolstring(L.get(), -1, &length)
                               : nullptr;
        const int index = FindInstrumentIndex(_instruments, text ? std::string(text, length) : std::string());
        favourites.push_back(index < 0 ? 0 : index);
        lua_pop(L.get(), 1);
    }
    lua_pop(L.get(), 1);
    return true;
}

std::string DlgScoreWizard::FavoritesText() const
{
    std::string text = "favorite_instruments = {\n";
    if (_instruments.NumGroups() > 0)
        for (int i : _instruments.GetGroup(0).instruments)
            text += FavoriteLiteral(_instruments.GetInstrument(i).key) + ", ";
    return text + "}\n";
}

void DlgScoreWizard::SaveFavorites() const
{
    std::ofstream out(FavoritesPath(), std::ios::binary | std::ios::trunc);
    out << FavoritesText();
}

std::string DlgScoreWizard::ShownName(int instrument) const
{
    const InstrumentDef& def = _instruments.GetInstrument(instrument);
    const std::string name = InstrumentName(def);
    return name.empty() ? "* ??? *" : name;
}

bool DlgScoreWizard::IsFavorite(int instrument) const
{
    if (_instruments.NumGroups() == 0)
        return false;
    for (int i : _instruments.GetGroup(0).instruments)
        if (i == instrument)
            return true;
    return false;
}

bool DlgScoreWizard::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope columns(*this);
        {
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddStatic("", _7_("Group", "Gruppe", "", "", "", "", ""), {});
            AddListBox("grp", "", {160, 1, 150, 1}, LBS_NOTIFY);
            AddButton("dummy", "DUMMY", {});
        }
        AddSpace(10, 0);
        {
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddStatic("", _7_("Instrument", "Instrument", "", "", "", "", ""), {});
            AddListBox("instr", "", {160, 1, 200, 1}, LBS_NOTIFY);
            AddButton("fav", _7_("Remove from favorites", "Aus Favoriten entfernen", "", "", "", "", ""), {0, 1, 0, 0});
        }
        if (_mode == 0) {
            AddSpace(10, 0);
            {
                BeginVBox(10, 10);
                BoxScope column(*this);
                AddSpace(0, 1);
                AddButton("add", _7_("Add >>> ", "Hinzuf\xFCgen >>> ", "", "", "", "", ""), {});
                AddButton("del", _7_("Remove", "Entfernen", "", "", "", "", ""), {});
                AddButton("up", _7_("Move up", "Nach oben", "", "", "", "", ""), {});
                AddButton("dn", _7_("Move down", "Nach unten", "", "", "", "", ""), {});
                AddSpace(0, 1);
            }
            AddSpace(10, 0);
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddStatic("", _7_("Score", "Partitur", "", "", "", "", ""), {});
            AddListBox("score", "", {100, 1, 200, 1}, LBS_NOTIFY);
        }
    }
    EndLayout();
    auto* groups = WizardList(*this, "grp");
    for (int g = 0; g < _instruments.NumGroups(); ++g)
        groups->AddString(
            [&] {
                const InstrumentGroup& group = _instruments.GetGroup(g);
                const int language = GetLanguage();
                return language >= 0 && language < 7 && !group.names[language].empty() ? group.names[language]
                                                                                       : group.names[0];
            }());
    ShowGroup(_group);
    const bool result = ovDialog::OnInitDialog();
    ShowWindow(GetItem("dummy"), false);
    UpdateButtons();
    return result;
}

void DlgScoreWizard::ShowGroup(int group)
{
    if (group < 0 || group >= _instruments.NumGroups())
        return;
    _group = group;
    auto* list = WizardList(*this, "instr");
    list->Clear();
    const std::vector<int>& members = _instruments.GetGroup(group).instruments;
    for (int i : members)
        list->AddString(ShownName(i));
    WizardList(*this, "grp")->SetCurSel(group);
    if (!members.empty())
        list->SetCurSel(std::min(_groupSelection[static_cast<size_t>(group)], static_cast<int>(members.size()) - 1));
}

int DlgScoreWizard::SelectedInstrument() const
{
    if (_group < 0 || _group >= _instruments.NumGroups())
        return -1;
    const int row = WizardList(*this, "instr")->GetCurSel();
    const std::vector<int>& members = _instruments.GetGroup(_group).instruments;
    return row >= 0 && row < static_cast<int>(members.size()) ? members[static_cast<size_t>(row)] : -1;
}

void DlgScoreWizard::UpdateButtons()
{
    const int instrument = SelectedInstrument();
    if (_mode == 1) {
        EnableWindow(GetDlgItem(_window.Handle(), IDOK), instrument >= 0);
    } else {
        const int row = WizardList(*this, "score")->GetCurSel();
        const int count = static_cast<int>(_chosen.size());
        EnableWindow(GetItem("up"), row > 0);
        EnableWindow(GetItem("dn"), row >= 0 && row < count - 1);
        EnableWindow(GetItem("del"), row >= 0);
    }
    const bool remove = _group == 0 || (instrument >= 0 && IsFavorite(instrument));
    SetWindowText(GetItem("fav"), remove ? _7_("Remove from favorites", "Aus Favoriten entfernen", "", "", "", "", "")
                                         : _7_("Add to favorites", "Zu Favoriten hinzuf\xFCgen", "", "", "", "", ""));
    EnableWindow(GetItem("fav"), instrument >= 0);
}

void DlgScoreWizard::TakeInstrument()
{
    const int instrument = SelectedInstrument();
    if (instrument < 0)
        return;
    _chosen.push_back({_instruments.GetInstrument(instrument).key, 0});
    if (_mode == 0) {
        auto* score = WizardList(*this, "score");
        score->AddString(InstrumentName(_instruments.GetInstrument(instrument)));
        score->SetCurSel(score->GetCount() - 1);
    }
}

bool DlgScoreWizard::OnCommand(int id, int notifyCode)
{
    if (_group >= 0 && _group < static_cast<int>(_groupSelection.size())) {
        const int row = WizardList(*this, "instr")->GetCurSel();
        if (row >= 0)
            _groupSelection[static_cast<size_t>(_group)] = row;
    }
    const auto is = [this, id](const char* name) { return id == GetId(name); };
    bool ok = id == IDOK;
    if (is("grp") && notifyCode == LBN_SELCHANGE) {
        ShowGroup(WizardList(*this, "grp")->GetCurSel());
    } else if (is("instr") && notifyCode == LBN_DBLCLK) {
        if (_mode == 1) {
            ok = true;
            id = IDOK;
        } else {
            TakeInstrument();
            ShowGroup(_group);
        }
    } else if (is("fav") && notifyCode == BN_CLICKED && _instruments.NumGroups() > 0) {
        std::vector<int>& favourites = _instruments._groups.front().instruments;
        if (_group == 0) {
            const int row = WizardList(*this, "instr")->GetCurSel();
            if (row >= 0 && row < static_cast<int>(favourites.size()))
                favourites.erase(favourites.begin() + row);
        } else if (const int instrument = SelectedInstrument(); instrument >= 0) {
            if (IsFavorite(instrument))
                std::erase(favourites, instrument);
            else
                favourites.push_back(instrument);
        }
        ShowGroup(_group);
    } else if (_mode == 0 && notifyCode == BN_CLICKED) {
        auto* score = WizardList(*this, "score");
        const int row = score->GetCurSel();
        if (is("add")) {
            if (static_cast<int>(_chosen.size()) < kWizardMaxInstruments) {
                TakeInstrument();
                ShowGroup(_group);
            }
        } else if (is("del") && row >= 0) {
            _chosen.erase(_chosen.begin() + row);
            score->Clear();
            for (const ChosenInstrument& c : _chosen)
                score->AddString(InstrumentName(_instruments.GetInstrument(std::max(0, FindInstrumentIndex(_instruments, c.id)))));
            if (!_chosen.empty())
                score->SetCurSel(std::min(row, static_cast<int>(_chosen.size()) - 1));
        } else if ((is("up") && row > 0) || (is("dn") && row >= 0 && row < static_cast<int>(_chosen.size()) - 1)) {
            const int other = is("up") ? row - 1 : row + 1;
            std::swap(_chosen[static_cast<size_t>(row)], _chosen[static_cast<size_t>(other)]);
            score->Clear();
            for (const ChosenInstrument& c : _chosen)
                score->AddString(InstrumentName(_instruments.GetInstrument(std::max(0, FindInstrumentIndex(_instruments, c.id)))));
            score->SetCurSel(other);
        }
    }
    if (ok && _mode == 1)
        TakeInstrument();
    UpdateButtons();
    return ovDialog::OnCommand(id, ok ? BN_CLICKED : notifyCode);
}

void DlgScoreWizard::DataExchange()
{
    if (_exchangeMode == 2)
        SaveFavorites();
}

// -- the ensemble chooser

DlgEnsemble::DlgEnsemble()
{
    _resizable = true;
    SetDefaultSize(340, 500);
    Init(_7_("Predefined scores", "Vordefinierte Partituren", "", "", "", "", ""));
    _selection = _lastRow;
}

bool DlgEnsemble::IsHeading(int row) const
{
    const int index = _firstShown + row;
    if (index < 0 || index >= TheEnsembleList().Count())
        return true;
    const std::string& name = TheEnsembleList().GetEntry(index).name;
    return name.find_first_not_of(' ') != std::string::npos && name[name.find_first_not_of(' ')] == '-';
}

bool DlgEnsemble::OnInitDialog()
{
    if (TheEnsembleList().Count() == 0)
        TheEnsembleList().Load();
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        ODListBox* list = AddODListBox("lb1", "", {180, 1, 300, 20}, LBS_NOTIFY);
        (void)list;
    }
    EndLayout();
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    const int rows = TheEnsembleList().Count() - _firstShown;
    for (int i = 0; i < rows; ++i) {
        std::string name = TheEnsembleList().GetEntry(_firstShown + i).name;
        name.erase(0, name.find_first_not_of(' ') == std::string::npos ? 0 : name.find_first_not_of(' '));
        list->AddString(name);
    }
    while (_selection < rows - 1 && IsHeading(_selection))
        ++_selection;
    if (_selection >= rows)
        _selection = rows - 1;
    if (_selection >= 0)
        list->SetCurSel(_selection);
    return ovDialog::OnInitDialog();
}

bool DlgEnsemble::OnCommand(int id, int notifyCode)
{
    if (id == GetId("lb1")) {
        auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
        const int row = list->GetCurSel();
        if (notifyCode == LBN_SELCHANGE) {
            if (IsHeading(row)) {
                list->SetCurSel(_selection);
                _ignoreDoubleClick = true;
            } else {
                _selection = row;
            }
        } else if (notifyCode == LBN_DBLCLK) {
            if (_ignoreDoubleClick) {
                _ignoreDoubleClick = false;
                return true;
            }
            if (IsHeading(row)) {
                list->SetCurSel(_selection);
                return true;
            }
            _selection = row;
            return ovDialog::OnCommand(IDOK, BN_CLICKED);
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgEnsemble::DataExchange()
{
    if (_exchangeMode != 2)
        return;
    const int row = dynamic_cast<ovListBox*>(GetControl("lb1"))->GetCurSel();
    if (row >= 0 && !IsHeading(row))
        _selection = row;
    _lastRow = _selection;
}

std::string ChooseNewPieceText(int kind)
{
    if (kind == 3) {
        DlgScoreWizard wizard(0);
        if (wizard.DoModal() != 1 || wizard.Chosen().empty())
            return "";
        std::vector<InstrumentChoice> choices;
        for (const ChosenInstrument& c : wizard.Chosen())
            choices.push_back({c.id, false});
        return InstrumentPieceText(choices, LoadedInstruments());
    }
    if (kind == 2) {
        DlgEnsemble chooser;
        if (chooser.DoModal() != 1 || chooser.Chosen() < 0 || chooser.Chosen() >= TheEnsembleList().Count())
            return "";
        return TheEnsembleList().GetEntry(chooser.Chosen()).ToOxelText(LoadedInstruments());
    }
    return "";
}

bool AddPieceByKind(Doc& doc, int kind)
{
    const std::string text = ChooseNewPieceText(kind);
    return !text.empty() && doc.AddDefaultPiece(text) >= 0;
}

void AddChosenPieceAsUndoStep(Doc* doc, int kind)
{
    if (!doc)
        return;
    const std::string text = ChooseNewPieceText(kind);
    if (text.empty())
        return;
    DocUndoStep(*doc, _7_("Add new piece", "Neues St\xFC" "ck hinzuf\xFCgen", "", "", "", "", ""),
                [&] { doc->AddDefaultPiece(text); });
    doc->Reformat();
}
