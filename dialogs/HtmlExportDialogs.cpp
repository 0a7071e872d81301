// HtmlExportDialogs.cpp: the web-site export dialogs and their settings file.
#include "dialogs/HtmlExportDialogs.h"

#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/files/FileDialog.h"
#include "core/files/PathUtils.h"
#include "core/lua/CLua.h"
#include "core/lua/ParTab.h"
#include "core/text/Language.h"
#include "core/text/NativePath.h"
#include "dialogs/BoxScope.h"
#include "platform/FileOps.h"

#include <filesystem>
#include <sstream>

namespace {

void ExchangeHtmlCheck(WindowManager& m, const char* name, bool& value)
{
    int checked = value ? 1 : 0;
    m.ExchangeCheck(name, checked);
    if (m._exchangeMode == 2)
        value = checked != 0;
}

void ExchangeHtmlColour(WindowManager& m, const char* name, uint32_t& value)
{
    COLORREF colour = value;
    m.ExchangeColor(name, colour);
    if (m._exchangeMode == 2)
        value = colour;
}

} // namespace

// ---------------------------------------------------------------- DlgHTMLExport

DlgHTMLExport::DlgHTMLExport(HTMLExportSettings& settings, int pageCount, const std::string& folder)
    : _settings(settings), _working(settings), _pageCount(pageCount), _folder(folder)
{
    _resizable = true;
    Init("HTML-Export");
}

bool DlgHTMLExport::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupVBox(_7_(" After generation... ", " Nach dem Erzeugen... ", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddCheckbox("rep", _7_("Show &report about generated files", "&Bericht \xFC" "ber die erzeugten Dateien zeigen",
                               "", "", "", "", ""),
                    {});
        AddCheckbox("open", _7_("Open &website in browser", "&Webseite im Browser \xF6" "ffnen", "", "", "", "", ""),
                    {});
        AddCheckbox("fol", _7_("Open &folder in explorer", "&Ordner im Dateimanager \xF6" "ffnen", "", "", "", "", ""),
                    {});
    }
    AddSpace(10, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(0, 1);
        AddButton("set", _7_("&Settings...", "&Einstellungen...", "", "", "", "", ""), {});
        AddSpace(0, 1);
        AddButton("pgs", _7_("&Pageselection...", "&Seitenauswahl...", "", "", "", "", ""), {});
        AddSpace(0, 1);
    }
    AddSpace(10, 0);
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgHTMLExport::DataExchange()
{
    ExchangeHtmlCheck(*this, "open", AppSettings::_htmlTestInBrowser);
    ExchangeHtmlCheck(*this, "fol", AppSettings::_htmlOpenFolder);
    ExchangeHtmlCheck(*this, "rep", AppSettings::_htmlShowReport);
    if (_exchangeMode == 2)
        _settings = _working;
}

bool DlgHTMLExport::OnCommand(int id, int notifyCode)
{
    if (id == GetId("set")) {
        DlgHTMLSettings dialog(_working, _folder);
        dialog.DoModal(GetWindow());
        return true;
    }
    if (id == GetId("pgs")) {
        DlgHTMLPages dialog(_working.pages, _pageCount);
        dialog.DoModal(GetWindow());
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgHTMLSettings

DlgHTMLSettings::DlgHTMLSettings(HTMLExportSettings& settings, const std::string& folder)
    : _settings(settings), _working(settings), _folder(folder)
{
    _resizable = true;
    Init(_7_("HTML-Export-Settings", "HTML-Export-Einstellungen", "", "", "", "", ""));
}

std::string DlgHTMLSettings::SettingsText(HTMLExportSettings& settings)
{
    std::ostringstream out;
    out << "-- " << "Einstellungen f\xFCr den HTML-Export" << "\n";
    out << "htmlexport" << " = {\n";
    auto tab = settings.MakeParTab();
    tab->SetStyle(kStyleLua);
    tab->Write(out, false, 1);
    out << "}\n";
    return out.str();
}

bool DlgHTMLSettings::ReadSettings(const std::string& path, HTMLExportSettings& settings)
{
    std::error_code ec;
    if (!std::filesystem::exists(ToNativePath(path), ec))
        return false;
    // The file is data: it runs without the libraries that reach the system.
    const LuaStatePtr state = CLua::CreateStateFromFile(path, CLua::kLevelConfig);
    if (!state)
        return false;
    lua_State* L = state.get();
    if (!CLua::GetGlobalTable(L, "htmlexport")) {
        TraceLine("err1");
        return false;
    }
    auto tab = settings.MakeParTab();
    tab->ReadLua(L);
    CLua::Pop(L);
    return true;
}

bool DlgHTMLSettings::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        {
            BeginGroupVBox(_7_("Layout and Design", "Layout und Gestaltung", "", "", "", "", ""), {0, 1, 0, 1});
            DoubleBoxScope group(*this);
            {
                BeginGridBox(2, 1, 0);
                BoxScope grid(*this);
                AddStatic("", _7_("Textcolor", "Textfarbe", "", "", "", "", ""), {});
                AddColorButton("colt", "", {20, 0, 0, 0});
                AddStatic("", _7_("Background", "Hintergrund", "", "", "", "", ""), {});
                AddColorButton("colb", "", {20, 0, 0, 0});
            }
            AddCheckbox("ss-style", _7_("Sans-serif type", "Serifenlose Schrift", "", "", "", "", ""), {});
            AddSpace(10, 0);
            BeginGridBox(2, 1, 0);
            BoxScope grid(*this);
            AddLabeledEdit("small", _7_("Thumbnails scale (%): ", "Skalierung der Vorschaubilder (%): ", "", "", "", "", ""),
                           40, 0);
            AddLabeledEdit("large", _7_("Singlepage scale (%): ", "Skalierung der Einzelseiten (%): ", "", "", "", "", ""),
                           40, 0);
            AddLabeledEdit("row", _7_("Thumbnails: pages per row ", "Vorschaubilder: Seiten pro Zeile ", "", "", "", "",
                                      ""),
                           40, 0);
        }
        BeginVBox(10, 10);
        BoxScope column(*this);
        {
            BeginGroupVBox(_7_("Download possibilities", "Zum Herunterladen", "", "", "", "", ""), {0, 1, 0, 0});
            DoubleBoxScope group(*this);
            AddCheckbox("downmid", _7_("as midifile", "als MIDI-Datei", "", "", "", "", ""), {});
            AddCheckbox("downpri", _7_("as tavrin-file", "als Tavrin-Datei", "", "", "", "", ""), {});
            AddCheckbox("downgif", _7_("as graphic file (zipped)", "als Grafikdatei (gepackt)", "", "", "", "", ""), {});
        }
        AddSpace(5, 0);
        BeginGroupVBox(_7_("Midiplay", "MIDI-Wiedergabe", "", "", "", "", ""), {0, 1, 0, 1});
        DoubleBoxScope group(*this);
        AddRadioGroup("play", _7_("no|start by button|start when opening the page",
                                  "nein|Start \xFC" "ber Schaltfl\xE4" "che|Start beim \xD6" "ffnen der Seite", "", "",
                                  "", "", ""),
                      {});
    }
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Elements", "Elemente", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        BeginGridBox(2, 1, 0);
        BoxScope grid(*this);
        AddStatic("", _7_("Thumbnails-page: ", "Vorschauseite: ", "", "", "", "", ""), {});
        AddStatic("", "", {});
        AddStatic("", _7_("Title: ", "Titel: ", "", "", "", "", ""), {});
        AddEdit("mt", "", {300, 1, 0, 0}, ES_AUTOHSCROLL);
        AddStatic("", _7_("Subtitle: ", "Untertitel: ", "", "", "", "", ""), {});
        AddEdit("st", "", {300, 1, 0, 0}, ES_AUTOHSCROLL);
        AddStatic("", _7_("Backlink: ", "R\xFC" "cklink: ", "", "", "", "", ""), {});
        AddEdit("bl", "", {300, 1, 0, 0}, ES_AUTOHSCROLL);
        AddStatic("", _7_("Single pages: ", "Einzelseiten: ", "", "", "", "", ""), {});
        AddStatic("", "", {});
        AddStatic("", _7_("Title: ", "Titel: ", "", "", "", "", ""), {});
        AddEdit("pt", "", {300, 1, 0, 0}, ES_AUTOHSCROLL);
    }
    AddSpace(10, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddButton("save", _7_("Save", "Speichern", "", "", "", "", ""), {});
        AddButton("load", _7_("Load", "Laden", "", "", "", "", ""), {});
        AddSpace(0, 1);
    }
    AddSpace(10, 0);
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgHTMLSettings::DataExchange()
{
    HTMLExportSettings& s = _working;
    ExchangeHtmlColour(*this, "colt", s.textColor);
    ExchangeHtmlColour(*this, "colb", s.bkColor);
    ExchangeHtmlCheck(*this, "ss-style", s.sansSerif);
    ExchangeInt("small", s.smallScale);
    ExchangeInt("large", s.largeScale);
    ExchangeInt("row", s.pagesPerRow);
    ExchangeString("mt", s.title);
    ExchangeString("st", s.subtitle);
    ExchangeString("bl", s.backlink);
    ExchangeString("pt", s.pageTitle);
    int play = s.midiPlay <= 2 ? s.midiPlay : 0;
    ExchangeRadio("play", play, 3);
    if (_exchangeMode == 2)
        s.midiPlay = static_cast<unsigned char>(play);
    ExchangeHtmlCheck(*this, "downmid", s.downloadMidi);
    ExchangeHtmlCheck(*this, "downpri", s.downloadTavrin);
    ExchangeHtmlCheck(*this, "downgif", s.downloadGrafic);
}

void DlgHTMLSettings::OnOK()
{
    _settings = _working;
    ovDialog::OnOK();
}

bool DlgHTMLSettings::OnCommand(int id, int notifyCode)
{
    if (id == GetId("save") || id == GetId("load")) {
        const bool save = id == GetId("save");
        FileDialog chooser;
        chooser._save = save;
        chooser._folder = _folder;
        chooser._fileName = save ? "htmlsettings.lua" : "";
        chooser._defaultExtension = "lua";
        chooser._title = save ? _7_("Save HTML-settings", "HTML-Einstellungen speichern", "", "", "", "", "")
                              : _7_("Load HTML-settings", "HTML-Einstellungen laden", "", "", "", "", "");
        chooser.AddFilter("Lua-Dateien", "*.lua");
        ovWindow owner = GetWindow();
        if (!chooser.Run(&owner))
            return true;
        std::string path = chooser.GetPath();
        const int mode = _exchangeMode;
        if (save) {
            _exchangeMode = 2;
            DataExchange();
            ReplaceExtension(path, "lua");
            std::string error;
            if (!WriteFileAtomically(ToNativePath(path), SettingsText(_working), &error))
                ShowErrorF("%s", error.c_str());
        } else if (ReadSettings(path, _working)) {
            _exchangeMode = 1;
            DataExchange();
        }
        _exchangeMode = mode;
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgHTMLPages

DlgHTMLPages::DlgHTMLPages(std::vector<int>& pages, int pageCount) : _pages(pages), _pageCount(pageCount)
{
    _resizable = true;
    Init(_7_("HTML-Export: page-selection", "HTML-Export: Seitenauswahl", "", "", "", "", ""));
}

bool DlgHTMLPages::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupVBox(_7_(" Pages ", " Seiten ", "", "", "", "", ""), {0, 1, 0, 1});
        DoubleBoxScope group(*this);
        ovListBox* list = AddListBox("list", "", {120, 1, 150, 1}, LBS_NOTIFY | 0x800 | LBS_NOINTEGRALHEIGHT);
        for (int i = 0; i < _pageCount; ++i)
            list->AddString(std::to_string(i + 1));
        AddSpace(10, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddButton("all", _7_("select all", "alle w\xE4hlen", "", "", "", "", ""), {});
        AddButton("none", _7_("select none", "keine w\xE4hlen", "", "", "", "", ""), {});
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgHTMLPages::DataExchange()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    if (_exchangeMode == 1) {
        list->DeselectAll();
        for (int page : _pages)
            if (page >= 0 && page < list->GetCount())
                list->SetSelected(page, true);
        // Without a choice the first page is proposed; a choice that leaves
        // the first page out keeps it out.
        if (_pages.empty() && list->GetCount() > 0)
            list->SetSelected(0, true);
    } else if (_exchangeMode == 2) {
        _pages.clear();
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->IsSelected(i))
                _pages.push_back(i);
    }
}

bool DlgHTMLPages::OnCommand(int id, int notifyCode)
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    if (id == GetId("all")) {
        list->SelectAll();
        return true;
    }
    if (id == GetId("none")) {
        list->DeselectAll();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
