// ProgramDialogCommands.cpp: the program commands that open the dialogs of
// the program's settings and of its testers.
#include "mainwindow/MainCommandPool.h"

#include "commands/undo/CommandHolder.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BatchDialog.h"
#include "core/files/PathUtils.h"
#include "dialogs/DebugDialogs.h"
#include "dialogs/GraphicExportDialogs.h"
#include "dialogs/OptionsDialogs.h"
#include "dialogs/OxelExportDialog.h"
#include "dialogs/ReportDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "document/Doc.h"
#include "mainwindow/FolderBatch.h"
#include "mainwindow/ProgramWindow.h"
#include "platform/UiServices.h"

namespace {

ovWindow ProgramDialogOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

} // namespace

void MainCommandPool::ProgramOptions()
{
    DlgOptions dialog;
    dialog.DoModal(ProgramDialogOwner());
}

void MainCommandPool::LoadFolders()
{
    DlgPath dialog(_doc);
    dialog.DoModal(ProgramDialogOwner());
}

void MainCommandPool::DebugOptions()
{
    DlgDebug dialog;
    if (dialog.DoModal(ProgramDialogOwner()) == 1)
        _doc.Reformat();
}

void MainCommandPool::TesterOptions()
{
    std::string font = _doc._musicFontName;
    bool keep = _doc._keepSelections;
    DlgTestOptions dialog(font, keep);
    if (dialog.DoModal(ProgramDialogOwner()) != 1)
        return;
    _doc._keepSelections = keep;
    if (font != _doc._musicFontName) {
        _doc.SetMusicFont(font);
        _doc.SetModified();
        _doc.RebuildAllPieces();
        UpdateTitle();
    }
    if (_window)
        _window->ReloadMenu();
}

void MainCommandPool::ListFiles()
{
    // The job's choices last for the program run; the root and the pattern
    // also come from the settings file the dialog keeps.
    static BatchJobChoice job;
    if (job.root.empty() && ovGetApp())
        job.root = ovGetApp()->GetDocumentsFolder();
    DlgBatch dialog(job);
    if (dialog.DoModal(ProgramDialogOwner()) != 1)
        return;
    FolderBatchSettings settings;
    settings.root = job.root;
    settings.mask = job.pattern;
    settings.subfolders = job.subfolders;
    settings.task = job.task;
    const std::vector<std::string> lines = FolderBatch::Run(
        settings, [](const std::string& question) { return AskYesNo(question.c_str()); },
        [](const std::string& text) { ShowMessage(text.c_str()); });
    if (lines.empty())
        return;
    ShowReport(ProgramDialogOwner(), lines, _7_("Result:", "Ergebnis:", "", "", "", "", ""));
}

namespace {

MainCommandPool::PageImageExporter& InstalledPageImageExporter()
{
    static MainCommandPool::PageImageExporter exporter;
    return exporter;
}

} // namespace

void MainCommandPool::SetPageImageExporter(PageImageExporter exporter)
{
    InstalledPageImageExporter() = std::move(exporter);
}

void MainCommandPool::SnapPages()
{
    if (!InstalledPageImageExporter())
        return;
    // The files are named after the document and go beside it.
    if (!RequireSavedDocument())
        return;
    _doc.Reformat();
    GraphicExportSettings settings;
    (void)settings.Load(DlgImageSave::SettingsPath());
    // The files are named after the document, "#" standing for the page number.
    std::string name = _doc.GetFileName();
    if (_doc.NumPages() > 1) {
        const std::string title = GetFileTitleFromPath(name);
        name = title + _7_(" page #", " Seite #", "", "", "", "", "") + name.substr(title.size());
    }
    settings.namePattern = name;
    settings.folder = GetPathOnly(_doc.GetPathOrName());
    if (settings.folder.empty() && ovGetApp())
        settings.folder = ovGetApp()->GetDocumentsFolder();
    settings.pageCount = _doc.NumPages();
    settings.allPages = false;
    const int current = std::max(0, static_cast<int>(_doc._currentPage)) + 1;
    settings.singlePage = current;
    DlgImageSave dialog(settings, current);
    if (dialog.DoModal(ProgramDialogOwner()) != 1)
        return;
    if (settings.color && settings.dpi >= 600
        && !AskYesNo(_7_("Colored pages in more than 300dpi generate a huge amount of data.\nAre you sure, that you "
                         "want to export with these settings?",
                         "Farbige Seiten in mehr als 300dpi erzeugen eine riesige Menge an Daten.\nSind Sie sicher, "
                         "da\xDF Sie die Operation ausf\xFChren wollen?",
                         "", "", "", "", "")))
        return;
    settings.pageList.clear();
    for (int i = 0; i < _doc.NumPages(); ++i)
        settings.pageList.push_back(i);
    const std::vector<std::string> results = InstalledPageImageExporter()(settings);
    std::vector<std::string> written;
    std::string failed;
    for (const std::string& line : results) {
        if (line.rfind("ERROR: ", 0) == 0)
            failed += line.substr(7) + "\n";
        else
            written.push_back(GetFileNameFromPath(line));
    }
    if (!failed.empty())
        ShowErrorF(_7_("These picture files could not be written:\n%s",
                       "Diese Bilddateien konnten nicht geschrieben werden:\n%s", "", "", "", "", ""),
                   failed.c_str());
    if (!written.empty() && !IsQuiet())
        ShowReportEx(ProgramDialogOwner(), written, settings.folder,
                     _7_("The following files have been created:", "Folgende Dateien wurden erzeugt:", "", "", "", "",
                         ""),
                     _7_("Graphic export", "Grafikexport", "", "", "", "", ""));
}

void MainCommandPool::ExportOxelWithChoice()
{
    OxelExportOptions options;
    DlgOxelExport dialog(options);
    if (dialog.DoModal(ProgramDialogOwner()) != 1)
        return;
    if (DlgOxelExport::LastChoice() == DlgOxelExport::kSingleFiles)
        (void)ExportPiecesToSingleFiles(options);
    else
        ExportOxelWithDialog(options);
}
