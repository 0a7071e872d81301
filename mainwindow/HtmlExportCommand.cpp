// HtmlExportCommand.cpp: "Dlg_HTML" and "File_Export_HTML": the web-site
// export's dialog, then the site written under a progress window, then what
// the user asked to happen after it (report, browser, folder).
#include "mainwindow/MainCommandPool.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/ProcessWindow.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/app/ProcessServices.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "dialogs/HtmlExportDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/ReportDialogs.h"
#include "document/Doc.h"
#include "mainwindow/WebSiteExport.h"
#include "platform/Process.h"

#include <memory>
#include <optional>

namespace {

ovWindow HtmlCommandOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

WebSitePictureWriter& InstalledWebSitePictures()
{
    static WebSitePictureWriter writer;
    return writer;
}

// The window the export runs under, and what it changed for that time: the
// main window disabled, pages drawn as printed. Both come back on every way
// out, a failed page included.
class HtmlExportRun
{
public:
    HtmlExportRun() : _simulatePrint(AppSettings::_simulatePrint)
    {
        AppSettings::_simulatePrint = true;
        if (IsQuiet())
            return;
        _progress = std::make_unique<ProcessWinController>();
        _progress->AddLine(_7_("Step", "Schritt", "", "", "", "", ""));
        _progress->AddLine(_7_("Page:", "Seite:", "", "", "", "", ""));
        _progress->AddLine(_7_("File:", "Datei:", "", "", "", "", ""));
        _progress->SetWithButton(false);
        _progress->SetSize(500, 250);
        _window.emplace(*_progress, static_cast<HWND>(TheOutput._owner),
                        _7_("Create website", "Webseite erzeugen", "", "", "", "", ""));
    }
    ~HtmlExportRun()
    {
        _window.reset();
        AppSettings::_simulatePrint = _simulatePrint;
    }
    HtmlExportRun(const HtmlExportRun&) = delete;
    HtmlExportRun& operator=(const HtmlExportRun&) = delete;

    ProcessWinController* Progress() const { return _window && _window->Window() ? _progress.get() : nullptr; }

private:
    bool _simulatePrint;
    std::unique_ptr<ProcessWinController> _progress;
    std::optional<ProcessWindowScope> _window;   // after the controller it shows
};

void ShowWebSiteReport(const HtmlSiteResult& result, const Doc& doc)
{
    // A site of several pages has its own folder beside the document.
    std::string subfolder;
    if (doc.NumPages() >= 2) {
        subfolder = result.folder;
        if (!subfolder.empty() && subfolder.back() == '/')
            subfolder.pop_back();
        subfolder = GetFileNameFromPath(subfolder) + "/";
    }
    std::vector<std::string> lines = {
        std::string(_7_("In subfolder ", "Im Unterordner ", "", "", "", "", "")) + subfolder,
        _7_("these files have been created:", "folgende Dateien wurden erzeugt:", "", "", "", "", ""), ""};
    lines.insert(lines.end(), result.files.begin(), result.files.end());
    ShowReport(HtmlCommandOwner(), lines);
}

void OpenWebSiteInBrowser(const std::string& indexPath)
{
    // A name that starts with '-' would be taken as an option of the opener.
    const std::string target = !indexPath.empty() && indexPath[0] == '-' ? "./" + indexPath : indexPath;
    IoError error;
    if (!StartProcess("xdg-open", {target}, &error))
        ShowErrorF(_7_("Error %d occurred when opening browser!", "Fehler %d beim Aufruf des Browsers!", "", "", "", "",
                       ""),
                   error.code);
}

} // namespace

void MainCommandPool::SetWebSitePictureWriter(WebSitePictureWriter writer)
{
    InstalledWebSitePictures() = std::move(writer);
}

void MainCommandPool::HtmlExport(bool exportAfterwards)
{
    if (exportAfterwards) {
        // Every export starts with all pages chosen; the dialog may leave some out.
        _doc.Reformat();
        _doc._htmlExport.pages.clear();
        for (int p = 0; p < _doc.NumPages(); ++p)
            _doc._htmlExport.pages.push_back(p);
        if (_doc.RequireSaved())
            return;
    }
    HTMLExportSettings edited = _doc._htmlExport;
    DlgHTMLExport dialog(edited, _doc.NumPages(), GetPathOnly(_doc.GetPathOrName()));
    if (dialog.DoModal(HtmlCommandOwner()) != 1)
        return;
    if (!edited.SameStoredValues(_doc._htmlExport)) {
        CommandHolder holder;
        holder.BeginDocDataCommand(&_doc, _7_("HTML-Export settings", "HTML-Export-Einstellungen", "", "", "", "", ""));
        _doc._htmlExport = edited;
        _doc.SetModified();
    }
    // The page choice is not saved with the document and makes no undo step.
    _doc._htmlExport.pages = edited.pages;
    if (!exportAfterwards)
        return;
    HtmlSiteResult result;
    {
        HtmlExportRun run;
        result = WriteDocumentWebSite(_doc, InstalledWebSitePictures(), run.Progress());
    }
    if (!result.problems.empty()) {
        std::string problems;
        for (const std::string& problem : result.problems)
            problems += (problems.empty() ? "" : "\n") + problem;
        ShowErrorF("%s", problems.c_str());
    }
    if (AppSettings::_htmlShowReport)
        ShowWebSiteReport(result, _doc);
    if (IsQuiet())
        return;
    if (AppSettings::_htmlTestInBrowser)
        OpenWebSiteInBrowser(result.indexPath);
    if (AppSettings::_htmlOpenFolder) {
        ovWindow owner = HtmlCommandOwner();
        (void)OpenFolderInShell(&owner, result.folder);
    }
}
