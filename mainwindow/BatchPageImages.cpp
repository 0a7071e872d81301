// BatchPageImages.cpp: "BatchSnapPages", the pages of the document written as
// picture files by a batch run (key X), with the format, resolution, colour,
// page, folder and file name of the command line.
#include "mainwindow/MainCommandPool.h"

#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "Lib/WindowServices.h"
#include "document/Doc.h"
#include "layout/pages/DrawingPass.h"
#include "layout/xdc/ImageReader.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/PageImages.h"

#include <string>
#include <vector>

GraphicExportSettings BatchPageImageSettings(const Doc& doc, const BatchSnapshotSettings& batch)
{
    GraphicExportSettings settings;
    settings.format = batch.format;
    settings.dpi = batch.dpi > 0 ? batch.dpi : 96;
    settings.resample = batch.scale > 0 ? batch.scale : 100;
    settings.color = batch.colour;
    settings.tifCompression = batch.tiffMode;
    settings.allPages = batch.allPages;
    settings.singlePage = batch.page;
    // Without a file name the pictures are named after the document; with
    // several pages the page marker goes behind the title.
    std::string name = batch.fileName.empty() ? GetFileNameFromPath(doc.GetPathOrName()) : batch.fileName;
    if (batch.fileName.empty() && doc.NumPages() > 1) {
        const std::string title = GetFileTitleFromPath(name);
        name = title + _7_(" page #", " Seite #", " pagina #", " side #", " sida #", " page #", " strana #") +
               name.substr(title.size());
    }
    ReplaceExtension(name, settings.GetFormatName());
    settings.namePattern = name;
    // The folder lies beside the document (or in the current folder for a
    // document without one).
    std::string base = GetPathOnly(doc.GetPathOrName());
    if (base.empty())
        base = GetCurrentFolder();
    AddTrailingSeparator(base);
    if (!batch.folder.empty()) {
        std::string folder = IsAbsolutePath(batch.folder) ? batch.folder : base + batch.folder;
        AddTrailingSeparator(folder);
        settings.folder = folder;
    } else {
        settings.folder = base;
    }
    settings.pageCount = doc.NumPages();
    for (int i = 0; i < doc.NumPages(); ++i)
        settings.pageList.push_back(i);
    return settings;
}

void MainCommandPool::BatchSnapPages()
{
    // A document never saved has no name to give its pictures.
    if (_doc.RequireSaved())
        return;
    if (_doc._path.empty()) {
        ShowMessageF("%s", _7_("The document has to be saved first.", "Zuerst mu\xdf das Dokument abgespeichert werden.",
                               "Eerst moet het document opgeslagen worden.", "Dokumentet skal f\xf8rst gemmes.",
                               "Dokumentet m\xe5ste sparas f\xf6rst.", "", "Nejprve je nutno ulo\x9eit dokument."));
        return;
    }
    _doc.Reformat();
    const GraphicExportSettings settings = BatchPageImageSettings(_doc, _options.snapshots);
    if (!CreateFolderPath(settings.folder)) {
        ShowMessageF(_7_("The folder %s could not be made.", "Der Ordner %s konnte nicht angelegt werden.", "", "", "",
                         "", ""),
                     settings.folder.c_str());
        Fail("the folder " + settings.folder + " could not be made");
        return;
    }
    // A batch run has no window, and so no window services: the pictures
    // need their writer all the same.
    if (!TheImageWriter())
        InstallImageServices();
    std::vector<std::string> results;
    {
        DrawingPass pass;
        WritePageImagesWithoutWindow(_doc, settings, &results);
    }
    // No report in a batch run; a picture that could not be written fails the run.
    for (const std::string& line : results)
        if (line.rfind("ERROR: ", 0) == 0) {
            Fail("the picture " + line.substr(7) + " could not be written");
        }
}
