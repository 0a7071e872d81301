// BatchDialog.cpp: the batch job dialog and its settings file.
#include "dialogs/BatchDialog.h"

#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/files/FileDialog.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "platform/FileOps.h"

#include <filesystem>

namespace {

const char* const kBatchPatterns[] = {"*.tvn", "*.tvk", "*.xml", "*.cap"};

bool BatchExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

// The pattern as a Lua string: the plain quoted form where it reads back as
// it is, an escaped literal otherwise.
std::string PatternLiteral(const std::string& pattern)
{
    for (char c : pattern)
        if (c == '\'' || c == '\\' || c == '\n' || c == '\r' || c == '\0')
            return CLua::Quote(pattern);
    return "'" + pattern + "'";
}

} // namespace

std::string DlgBatch::SettingsPath()
{
    return ovGetApp() ? ovGetApp()->GetUserFilePath("batchsettings.lua") : std::string();
}

std::string DlgBatch::SettingsText(const std::string& root, const std::string& pattern)
{
    std::string text = "filebatch = {\n";
    text += "  root   =" + CLua::LongString(root) + ",\n";
    text += "  pattern  =" + PatternLiteral(pattern) + ",\n";
    text += "}\n";
    return text;
}

bool DlgBatch::ReadSettings(const std::string& path, std::string& root, std::string& pattern)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(ToNativePath(path), ec))
        return false;
    // The file is data: it runs without the libraries that reach the system.
    const LuaStatePtr state = CLua::CreateStateFromFile(path, CLua::kLevelConfig);
    if (!state)
        return false;
    lua_State* L = state.get();
    if (!CLua::GetGlobalTable(L, "filebatch"))
        return false;
    root = CLua::GetStringField(L, "root");
    pattern = CLua::GetStringField(L, "pattern");
    CLua::Pop(L);
    return true;
}

const char* DlgBatch::Explanation(int task)
{
    switch (task) {
    case 1:
        return _7_("Description:\nAll files ending with \".tvn\" are loaded and their version-number is displayed.",
                   "Beschreibung:\nAlle Dateien mit der Endung \".tvn\" werden geladen und ihre Versionsnummer "
                   "wird angezeigt.",
                   "", "", "", "", "");
    case 2:
        return _7_("Description:\nAll files ending with \".tvn\" are loaded and saved one after another, by which "
                   "they are transformed to the current format-version 101.\nIMPORTANT: this function should only be "
                   "applied to folders, which had been COMPLETELY BACKUPED BEFORE.!!!!",
                   "Beschreibung:\nAlle Dateien mit der Endung \".tvn\" werden nacheinander geladen und gespeichert "
                   "und so ins aktuelle Format 101 umgewandelt.\nWICHTIG: diese Funktion nur auf Ordner anwenden, "
                   "die VORHER VOLLST\xC4NDIG GESICHERT wurden!!!!",
                   "", "", "", "", "");
    case 3:
        return _7_("Description:\nAll files with newer file-format than 101 (Build 8316) are loaded and saved one "
                   "after another as Oxel. The Oxel-Files can be opened by Tavrin Build 8316.",
                   "Beschreibung:\nAlle Dateien mit neuerem Dateiformat als 101 (Build 8316) werden nacheinander "
                   "geladen und als Oxel gespeichert. Die Oxel-Dateien kann Tavrin Build 8316 \xF6" "ffnen.",
                   "", "", "", "", "");
    default:
        return _7_("Description:\nAll files ending with \".tvn\" are counted.",
                   "Beschreibung:\nAlle Dateien mit der Endung \".tvn\" werden gez\xE4hlt.", "", "", "", "", "");
    }
}

DlgBatch::DlgBatch(BatchJobChoice& job) : _job(job)
{
    _resizable = true;
    Init(_7_("Batchjob for tvn-files", "Stapelverarbeitung f\xFCr tvn-Dateien", "", "", "", "", ""));
    std::string root, pattern;
    if (ReadSettings(SettingsPath(), root, pattern)) {
        _job.root = root;
        _job.pattern = pattern;
    }
}

bool DlgBatch::OnInitDialog()
{
    EnableTooltips(_window);
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddStatic("tit", _7_("Directory:", "Ordner:", "", "", "", "", ""), {0, 1, 0, 0});
        AddEdit("root", "", {350, 10, 20, 0});
        AddButton("browse", "...", {20, 0, 20, 0});
        SetLastTooltip(_7_("Select path", "Pfad ausw\xE4hlen", "", "", "", "", ""));
    }
    AddSpace(10, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        {
            BeginGroupVBox(_7_("Select which files:", "Welche Dateien:", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("rec", _7_("only in the selected directory|also from all subdirectories",
                                     "nur im gew\xE4hlten Ordner|auch aus allen Unterordnern", "", "", "", "", ""),
                          {});
        }
        AddSpace(0, 1);
        if (BatchExtendedFunctions()) {
            BeginGroupVBox(_7_("Select types:", "Dateitypen:", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("type", "tvn|tvk|xml|cap", {});
        }
    }
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Task", "Aufgabe", "", "", "", "", ""), {0, 1, 0, 1});
        DoubleBoxScope group(*this);
        AddRadioGroup("tsk",
                      _7_("Count tvn-Files|Read and list file-versions|Convert tvn-files to the current "
                          "file-format|Export oxel-files",
                          "Dateien z\xE4hlen|Dateiversionen lesen und ausgeben|Dateien ins aktuelle tvn-Format "
                          "konvertieren|Als oxel-Dateien exportieren",
                          "", "", "", "", ""),
                      {});
        AddSpace(10, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(20, 0);
        AddStatic("hlp", "", {0, 1, 80, 1});
        AddSpace(20, 0);
    }
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    ShowExplanation();
    return result;
}

void DlgBatch::ShowExplanation()
{
    int task = 0;
    const int first = GetId("tsk");
    for (int i = 0; i < 4; ++i)
        if (FindButton(first + i)->IsChecked())
            task = i;
    WriteText(GetId("hlp"), Explanation(task));
}

void DlgBatch::DataExchange()
{
    ExchangeString("root", _job.root);
    int task = _job.task >= 0 && _job.task <= 3 ? _job.task : 0;
    ExchangeRadio("tsk", task, 4);
    int sub = _job.subfolders ? 1 : 0;
    ExchangeRadio("rec", sub, 2);
    if (BatchExtendedFunctions()) {
        const int first = GetId("type");
        if (_exchangeMode == 1) {
            for (int i = 0; i < 4; ++i)
                FindButton(first + i)->SetCheck(_job.pattern == kBatchPatterns[i]);
        } else if (_exchangeMode == 2) {
            for (int i = 0; i < 4; ++i)
                if (FindButton(first + i)->IsChecked())
                    _job.pattern = kBatchPatterns[i];
        }
    }
    if (_exchangeMode == 2) {
        _job.task = task;
        _job.subfolders = sub == 1;
        const std::string path = SettingsPath();
        if (!path.empty())
            (void)WriteFileAtomically(ToNativePath(path), SettingsText(_job.root, _job.pattern));
    }
}

bool DlgBatch::OnCommand(int id, int notifyCode)
{
    if (id == GetId("browse")) {
        std::string folder = ReadText(GetId("root"), 1024);
        if (BrowseForFolder(folder, folder, _7_("Select Root-Directory", "Stammordner w\xE4hlen", "", "", "", "", "")))
            WriteText(GetId("root"), folder);
    }
    if (_window.Handle())
        ShowExplanation();
    return ovDialog::OnCommand(id, notifyCode);
}
