// LoadCommands.cpp: the loading commands beside the lists: templates, new
// pieces appended to the document, the welcome document, the import of the
// last used type, a scanned page for the recognition, the MIDI round trip
// and the list of the program's problem messages.
#include "mainwindow/MainCommandPool.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/files/FileDialog.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/ReportDialogs.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "mainwindow/RecognitionDialog.h"
#include "platform/UiServices.h"

#include <sstream>

namespace {

const char* AddPieceCaption()
{
    return _7_("Add new piece", "Neues St\xFC" "ck anlegen", "", "", "", "", "");
}

// A template chosen in the template folder; "" when cancelled.
std::string ChooseTemplate()
{
    FileDialog dialog;
    dialog._title = _7_("Select template", "Vorlage ausw\xE4hlen", "", "", "", "", "");
    dialog._folder = ovGetApp() ? ovGetApp()->GetTemplateFolder() : std::string();
    dialog.AddFilter("Tavrin", "*.tvn");
    dialog.AddAllFilesFilter();
    return dialog.Run() ? dialog._path : std::string();
}

void SayFileNotFound(const std::string& path)
{
    ShowErrorF(_7_("File %s not found!", "Datei %s nicht gefunden!", "", "", "", "", ""), path.c_str());
}

} // namespace

void MainCommandPool::LoadTemplateWithDialog()
{
    if (!AskSaveChanges(false))
        return;
    const std::string path = ChooseTemplate();
    if (path.empty())
        return;
    FileLoadInfo info(path);
    info._isTemplateDoc = true;
    LoadDocument(info);
}

void MainCommandPool::AppendDefaultPiece()
{
    CommandHolder holder;
    holder.BeginDocWrap(&_doc, AddPieceCaption());
    const int index = FindDefaultTemplateIndex();
    if (index < 0) {
        _doc.AddDefaultPiece("");
    } else {
        FileLoadInfo info(TemplatePaths().at(static_cast<size_t>(index)));
        info._appendMode = true;
        info._onlyPiece = true;
        if (!LoadDocument(info)) {
            holder.Discard();
            return;
        }
    }
    holder.Finish();
}

void MainCommandPool::AppendPieceFromTemplate()
{
    const std::string path = ChooseTemplate();
    if (path.empty())
        return;
    CommandHolder holder;
    holder.BeginDocWrap(&_doc, AddPieceCaption());
    FileLoadInfo info(path);
    info._appendMode = true;
    if (!LoadDocument(info)) {
        holder.Discard();
        return;
    }
    holder.Finish();
}

void MainCommandPool::ImportRecentType()
{
    App* app = ovGetApp();
    if (!app)
        return;
    if (!ImportByType(app->_recentType, false))
        return;
    const int type = TheFileTypes().GetTypeFromExtension(Upper(GetExtensionFromPath(_doc.GetPathOrName())));
    if (type >= 0)
        app->_recentType = type;
}

void MainCommandPool::OpenWelcomeDocument()
{
    if (!AskSaveChanges(false))
        return;
    if (IsTraceLineOn())
        TraceLine("<<std::string docfile = ovGetApp()->GetWelcomeDocument();");
    const std::string path = ovGetApp() ? ovGetApp()->GetWelcomeDocument() : std::string();
    if (IsTraceLineOn()) {
        TraceLine(">>\n");
        TraceLine("<<LoadDocument(docfile);");
    }
    if (FileExist(path))
        LoadDocumentByPath(path);
    else
        SayFileNotFound(path);
    if (IsTraceLineOn())
        TraceLine(">>\n");
}

void MainCommandPool::ImportImageForRecognition()
{
    if (!AskSaveChanges(false))
        return;
    FileDialog dialog;
    dialog._title = _7_("Select image-file", "Bild-Datei ausw\xE4hlen", "", "", "", "", "");
    dialog._folder = ovGetApp() ? ovGetApp()->GetLoadFolder() : std::string();
    dialog.AddFilter(_7_("All graphic formats", "Alle Grafik-Formate", "", "", "", "", ""),
                     "*.bmp;*.gif;*.jpg;*.tif?");
    dialog.AddFilter("Bitmap", "*.bmp");
    dialog.AddFilter("GIF", "*.gif");
    dialog.AddFilter("JPEG-Format", "*.jpg");
    dialog.AddFilter("TIFF-Format", "*.tif?");
    dialog.AddAllFilesFilter();
    if (!dialog.Run())
        return;
    if (ovGetApp())
        ovGetApp()->SetLoadFolder(dialog._path);
    if (!LoadDocumentByPath(dialog._path))
        return;
    _doc.AppendFormfeed(0);
    StartRecognition(*this);
}

void MainCommandPool::ReImportMidi()
{
    const std::string path = MakeTempFilePath("mid");
    if (!ExportMidi(path))
        return;
    FileLoadInfo info(path);
    info._appendMode = true;
    info._noRecentEntry = true;
    LoadDocument(info);
}

std::vector<std::string> MainCommandPool::ProblemReportLines(bool all)
{
    const ProblemList& problems = TheProblemList();
    std::vector<std::string> lines;
    if (problems.Empty()) {
        lines.push_back(_7_("Tavrin beeps, when it detects an wrong operation.\nWhen you hear a beep, you can read the "
                            "reason here.\nBut now Tavrin did not beep!",
                            "Tavrin piept, wenn es einen Bedienungsfehler feststellt.\nWenn es gepiept hat, kann man "
                            "hier Auskunft \xFC" "ber den Fehler bekommen.\nJetzt hat es allerdings nicht gepiept!",
                            "", "", "", "", ""));
        return lines;
    }
    const std::string header = _7_("Tavrin beeped for this reason:\n", "Tavrin piepte aus folgendem Grund:\n", "", "",
                                   "", "", "");
    if (!all) {
        lines.push_back(header + problems.Newest());
        return lines;
    }
    lines.push_back(header);
    for (const std::string& message : problems.Messages()) {
        std::istringstream parts(message);
        std::string line;
        while (std::getline(parts, line))
            lines.push_back(line);
        lines.push_back(std::string(50, '='));
    }
    return lines;
}

void MainCommandPool::ShowRecentErrorMessage()
{
    const bool all = TheUi().IsShiftDown() && !TheProblemList().Empty();
    const std::vector<std::string> lines = ProblemReportLines(all);
    if (all)
        ShowReport(ovWindow(static_cast<HWND>(TheOutput._owner)), lines);
    else
        ShowMessageStr(lines.front());
}

void MainCommandPool::AddLoadCommands(std::vector<CommandItem<MainCommandPool>>& items)
{
    items.push_back({[](MainCommandPool& p) { p.LoadTemplateWithDialog(); }, {}, "File_LoadTemplate"});
    items.push_back({[](MainCommandPool& p) { p.AppendDefaultPiece(); }, {}, "AppendDefaultPiece"});
    items.push_back({[](MainCommandPool& p) { p.AppendPieceFromTemplate(); }, {}, "AppendPiece_from_Template"});
    // Kept for menus and shortcut files that name them; they do nothing.
    items.push_back({[](MainCommandPool&) {}, {}, "AppendPiece_from_Wizard"});
    items.push_back({[](MainCommandPool&) {}, {}, "NoCommand"});
    items.push_back({[](MainCommandPool& p) { p.ImportRecentType(); }, {}, "File_Import_RecentType"});
    items.push_back({[](MainCommandPool& p) { p.OpenWelcomeDocument(); }, {}, "Program_Open_Welcome"});
    items.push_back({[](MainCommandPool& p) { p.ImportImageForRecognition(); }, {}, "ImportImageForOMR"});
    items.push_back({[](MainCommandPool& p) { p.ReImportMidi(); }, {}, "ReImportMidi"});
    items.push_back({[](MainCommandPool& p) { p.ShowRecentErrorMessage(); }, {}, "ShowRecentErrorMessage"});
    items.push_back({[](MainCommandPool& p) { p.PrintWithSystemDialog(); }, {}, "File_Print_SystemDialog"});
}
