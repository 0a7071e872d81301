// ProgramListCommands.cpp: the numbered list commands ("LoadRF0" ...), the
// one-line forwards of the file menu that have no table entry elsewhere, and
// the self-checks of the file formats.
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/DocumentDialogCommands.h"

#include "commands/tables/CommandManagerList.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/files/DirListing.h"
#include "core/files/FileDialog.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/RecentFiles.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "mainwindow/ExternalEditors.h"
#include "mainwindow/ServiceCommands.h"
#include "mainwindow/SettingSwitch.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The files of a list folder, by name.
std::vector<std::string> FolderFiles(const std::string& folder, const char* mask)
{
    std::vector<std::string> paths;
    if (folder.empty())
        return paths;
    DirListing listing(folder, mask, false);
    listing.SortByName();
    for (size_t i = 0; i < listing.GetCount(); ++i)
        paths.push_back(listing.GetFullPath(i));
    return paths;
}

// The loadable documents of a folder, by name.
std::vector<std::string> LoadableDocuments(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        const std::string extension = Upper(entry.path().extension().string());
        if (extension == ".TVN" || extension == ".OXEL" || extension == ".XML" || extension == ".MUSICXML" ||
            extension == ".MXL")
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

const char* FamilyText(int id)
{
    switch (id) {
    case 1: return _7_("Load file", "Datei laden", "", "", "", "", "");
    case 2: return _7_("Load file from favorites", "Datei aus den Favoriten laden", "", "", "", "", "");
    case 3: return _7_("New document from template", "Neues Dokument aus Vorlage", "", "", "", "", "");
    case 4: return _7_("Load tutorial", "Tutorial laden", "", "", "", "", "");
    case 5: return _7_("Load example", "Beispiel laden", "", "", "", "", "");
    case 6: return _7_("Load next document of the folder", "N\xE4" "chstes Dokument des Ordners laden", "", "", "", "", "");
    case 7: return _7_("Load previous document of the folder", "Vorheriges Dokument des Ordners laden", "", "", "", "", "");
    case 8: return _7_("Add current document to favorites", "Aktuelle Datei eintragen", "", "", "", "", "");
    default: return "?????";
    }
}

} // namespace

// The table of the numbered families and forwards, made once: each entry
// captures its family and index.
const std::vector<CommandItem<MainCommandPool>>& MainCommandPool::ListCommands()
{
    static const std::vector<CommandItem<MainCommandPool>> table = [] {
        static std::deque<std::string> names;
        std::vector<CommandItem<MainCommandPool>> items;
        auto family = [&](const char* stem, int count, int textId, void (MainCommandPool::*load)(int)) {
            for (int i = 0; i < count; ++i) {
                names.push_back(stem + std::to_string(i));
                items.push_back({[load, i](MainCommandPool& p) { (p.*load)(i); }, {}, names.back().c_str(), textId});
            }
        };
        family("LoadRF", 20, 1, &MainCommandPool::LoadRecentByIndex);
        family("LoadFAV", 13, 2, &MainCommandPool::LoadFavoriteByIndex);
        family("LoadTMPL", 20, 3, &MainCommandPool::LoadTemplateByIndex);
        family("LoadTUT", 20, 4, &MainCommandPool::LoadTutorialByIndex);
        family("LoadXMPL", 20, 5, &MainCommandPool::LoadExampleByIndex);
        items.push_back({[](MainCommandPool& p) { p.LoadNeighbourDocument(1); }, {}, "File_LoadNext", 6});
        items.push_back({[](MainCommandPool& p) { p.LoadNeighbourDocument(-1); }, {}, "File_LoadPrev", 7});
        items.push_back({[](MainCommandPool& p) {
                             RecentFiles favorites(RecentFiles::Kind::Favorites);
                             favorites.AddFavorite(p.GetDoc().GetPathOrName());
                         },
                         {}, "AddToFavorites", 8});
        struct Import
        {
            const char* name;
            int type;
        };
        static const Import imports[] = {{"OXEL", 1}, {"MIDI", 2}, {"XML", 3}, {"QMB", 4},
                                         {"CAP", 8},  {"CAPX", 10}, {"GuitarPro", 9}};
        for (const Import& import : imports)
            for (bool append : {false, true}) {
                names.push_back(std::string(append ? "File_ImportAppend_" : "File_Import_") + import.name);
                const int type = import.type;
                items.push_back({[type, append](MainCommandPool& p) { p.ImportByType(type, append); }, {},
                                 names.back().c_str()});
            }
        AddLoadCommands(items);
        items.push_back({[](MainCommandPool& p) { p.SelfCheckOxel(2); }, {}, "TestOXEL2"});
        items.push_back({[](MainCommandPool& p) { p.SelfCheckOxel(3); }, {}, "TestOXEL3"});
        items.push_back({[](MainCommandPool& p) { p.SelfCheckOxel(4); }, {}, "TestInvarianz"});
        items.push_back({[](MainCommandPool& p) { p.SelfCheckOxel(1); }, {}, "TestOXEL"});
        items.push_back({[](MainCommandPool& p) { p.TextList(); }, {}, "Dlg_TextTools"});
        items.push_back({[](MainCommandPool& p) { RunDocumentContent(p); }, {}, "Dlg_DocContent"});
        items.push_back({{}, {}, nullptr});
        return items;
    }();
    return table;
}

const char* MainCommandPool::ListCommandText(int id)
{
    return FamilyText(id);
}

void MainCommandPool::LoadFromList(const std::string& path, bool asTemplate)
{
    if (!AskSaveChanges(false))
        return;
    FileLoadInfo info(path);
    info._isTemplateDoc = asTemplate;
    LoadDocument(info);
}

void MainCommandPool::LoadRecentByIndex(int index)
{
    RecentFiles recent(RecentFiles::Kind::Recent);
    // An entry the list does not hold is our own caller's mistake: the
    // command execution reports the range error.
    if (index < 0 || index >= recent.Count())
        throw std::out_of_range("recent file " + std::to_string(index));
    LoadFromList(recent.Get(index), false);
}

void MainCommandPool::LoadFavoriteByIndex(int index)
{
    RecentFiles favorites(RecentFiles::Kind::Favorites);
    if (index < 0 || index >= favorites.Count())
        return;
    LoadFromList(favorites.Get(index), false);
}

void MainCommandPool::LoadTemplateByIndex(int index)
{
    const std::vector<std::string> paths = TemplatePaths();
    if (index < 0 || index >= static_cast<int>(paths.size()))
        return;
    LoadFromList(paths[static_cast<size_t>(index)], true);
}

std::vector<std::pair<std::string, std::string>> MainCommandPool::TutorialList()
{
    std::vector<std::pair<std::string, std::string>> list;
    if (!ovGetApp())
        return list;
    for (const std::string& path : FolderFiles(ovGetApp()->GetSysDocFolder(), "*.tvn")) {
        std::string title = GetFileTitleFromPath(path);
        if (FilterByLanguagePrefix(title))
            list.emplace_back(title, path);
    }
    return list;
}

std::vector<std::pair<std::string, std::string>> MainCommandPool::ExampleList()
{
    std::vector<std::pair<std::string, std::string>> list;
    if (!ovGetApp())
        return list;
    for (const char* mask : {"*.oxel", "*.tvn"})
        for (const std::string& path : FolderFiles(ovGetApp()->GetExamplesFolder(), mask))
            list.emplace_back(GetFileTitleFromPath(path), path);
    return list;
}

void MainCommandPool::LoadTutorialByIndex(int index)
{
    const auto list = TutorialList();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    LoadFromList(list[static_cast<size_t>(index)].second, false);
}

void MainCommandPool::LoadExampleByIndex(int index)
{
    const auto list = ExampleList();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    LoadFromList(list[static_cast<size_t>(index)].second, false);
}

std::vector<std::string> MainCommandPool::ListFolderDocuments(const std::string& folder)
{
    return LoadableDocuments(folder);
}

void MainCommandPool::LoadNeighbourDocument(int step)
{
    const std::string own = _doc.IsUnnamed() ? std::string() : _doc.GetPathOrName();
    if (own.empty())
        return;
    const std::vector<std::string> paths = LoadableDocuments(GetPathOnly(own));
    const auto at = std::find(paths.begin(), paths.end(), fs::path(own).lexically_normal().string());
    if (at == paths.end())
        return;
    const long index = (at - paths.begin()) + step;
    if (index < 0 || index >= static_cast<long>(paths.size()))
        return;
    LoadFromList(paths[static_cast<size_t>(index)], false);
}

bool MainCommandPool::ImportByType(int type, bool append)
{
    // Appends keep the open document: no save question for them.
    if (!append && !AskSaveChanges(false))
        return false;
    FileDialog dialog;
    dialog._folder = ovGetApp()->GetLoadFolder();
    switch (type) {
    case 1:
        dialog._title = _7_("Open Oxel-file", "OXEL-Datei \xF6" "ffnen", "", "", "", "", "");
        dialog.AddFilter(_7_("OXEL-Files", "OXEL-Dateien", "", "", "", "", ""), "*.oxel;*.oxix");
        break;
    case 2:
        dialog._title = _7_("Open midifile", "Midi-Datei \xF6" "ffnen", "", "", "", "", "");
        dialog.AddFilter("Midi-Files", "*.mid;*.kar");
        break;
    case 3:
    case 7:
        dialog._title = _7_("Open MusicXML-file", "MusicXML-Datei \xF6" "ffnen", "", "", "", "", "");
        dialog.AddFilter(_7_("MusicXML-Files", "MusicXML-Dateien", "", "", "", "", ""), "*.xml;*.mxl;*.musicxml");
        break;
    case 4:
        dialog._title = _7_("Open ZOK-file", "ZOK-Datei \xF6" "ffnen", "", "", "", "", "");
        dialog.AddFilter("ZOK-files", "*.zok");
        break;
    case 8:
    case 10:
        dialog._title = _7_("Open capella-file", "capella-Datei \xF6" "ffnen", "", "", "", "", "");
        dialog.AddFilter(_7_("capella-files", "capella-Dateien", "", "", "", "", ""), "*.cap;*.capx");
        break;
    case 9:
        dialog._title = _7_("Open GuitarPro-file", "GuitarPro-Datei \xF6" "ffnen", "", "", "", "", "");
        dialog.AddFilter("GuitarPro", "*.gp?");
        break;
    default:
        dialog._title = _7_("Open file", "Datei \xF6" "ffnen", "", "", "", "", "");
        dialog.AddFilter("Tavrin (Oxel)", "*.oxel;*.oxix");
        dialog.AddFilter("ZOK-files", "*.zok");
        break;
    }
    dialog.AddAllFilesFilter();
    if (!dialog.Run())
        return false;
    if (append) {
        AppendFileUndoable(dialog._path);
    } else {
        ovGetApp()->SetLoadFolder(dialog._path);
        LoadDocumentByPath(dialog._path);
    }
    return true;
}

// -- self-checks of the file formats

std::string MainCommandPool::CompareTextFiles(const std::string& first, const std::string& second)
{
    std::ifstream a{fs::path(first)}, b{fs::path(second)};
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return {};
        if (moreA != moreB || lineA != lineB)
            return FormatBoundedLine(line, lineA, lineB);
    }
}

std::string MainCommandPool::FormatBoundedLine(int line, const std::string& a, const std::string& b)
{
    return _7_("The files differ in line ", "Die Dateien unterscheiden sich in Zeile ", "", "", "", "", "") +
           std::to_string(line) + ":\n" + a.substr(0, 200) + "\n" + b.substr(0, 200);
}

void MainCommandPool::SelfCheckOxel(int kind)
{
    // The files go beside the document (the folder of the last load).
    const std::string own = _doc.IsUnnamed() ? std::string() : _doc.GetPathOrName();
    const std::string folder = own.empty() ? GetCurrentFolder() : GetPathOnly(own);
    auto path = [&folder](const char* name) { return (fs::path(folder) / name).string(); };
    const SettingSwitch unpacked(AppSettings::_compressData, false);
    const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
    if (kind == 1 || kind == 2) {
        const std::string file = path("OxelTemp-export.oxix");
        RemoveFile(file);
        // A write that failed has been reported: nothing is read after it.
        if (!WriteOxel(file, OxelExportOptions(), true))
            return;
        if (kind == 2) {
            LoadDocumentByPath(file);
            return;
        }
        OpenInTextEditor(file);
        return;
    }
    const std::string first = path(kind == 3 ? "oxelcomp1.oxix" : "k7comp1.oxix");
    const std::string second = path(kind == 3 ? "oxelcomp2.oxix" : "k7comp2.oxix");
    const std::string native = path("k7bintest.tvn");
    for (const std::string& file : {first, second, native})
        RemoveFile(file);
    if (!WriteOxel(first, OxelExportOptions(), true))
        return;
    const std::string path0 = _doc._path, name0 = _doc._name, source0 = _doc._sourcePath;
    if (kind == 3) {
        if (!LoadDocumentByPath(first))
            return;
    } else {
        // A copy: the open document keeps its own name.
        if (!SaveNative(native, true) || !LoadDocumentByPath(native))
            return;
    }
    _doc._path = path0;
    _doc._name = name0;
    _doc._sourcePath = source0;
    UpdateTitle();
    if (!WriteOxel(second, OxelExportOptions(), true))
        return;
    const std::string difference = CompareTextFiles(first, second);
    ShowMessage(difference.empty() ? _7_("The files are equal.", "Die Dateien sind gleich.", "", "", "", "", "")
                                   : difference.c_str());
}
