// WebSiteExport.cpp: the document as a small web site (File_Export_HTML): the
// site writer gets the document's settings, its placeholders, its pages drawn
// by the page-picture driver and its MIDI song.
#include "mainwindow/WebSiteExport.h"

#include "Lib/widgets/ProcessWindow.h"
#include "mainwindow/ScoreWindow.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "interchange/export/HtmlSite.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "mainwindow/PageImages.h"

#include <cstdio>
#include <ctime>

namespace {

std::string StampText(const std::tm& when)
{
    char text[64];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &when);
    return text;
}

std::string VersionOf(const DocStamp& stamp)
{
    return std::to_string(stamp.major) + "." + std::to_string(stamp.minor) + "." + std::to_string(stamp.build);
}

} // namespace

bool WebSitePicturesAllWritten(const std::vector<std::string>& results)
{
    for (const std::string& result : results)
        if (result.rfind("ERROR:", 0) == 0)
            return false;
    return !results.empty();
}

bool WriteWebSitePicturesWithoutWindow(Doc& doc, const GraphicExportSettings& settings)
{
    std::vector<std::string> results;
    WritePageImagesWithoutWindow(doc, settings, &results);
    return WebSitePicturesAllWritten(results);
}

HtmlSiteResult WriteDocumentWebSite(Doc& doc, const WebSitePictureWriter& pictures, ProcessWinController* progress)
{
    doc.RebuildAllPieces();
    const HTMLExportSettings& stored = doc._htmlExport;
    HtmlSiteJob job;
    HtmlSiteSettings& s = job.settings;
    s.textColor = stored.textColor;
    s.bkColor = stored.bkColor;
    s.sansSerif = stored.sansSerif;
    s.smallScale = stored.smallScale;
    s.largeScale = stored.largeScale;
    s.pagesPerRow = stored.pagesPerRow;
    s.backlink = stored.backlink;
    s.title = stored.title;
    s.subtitle = stored.subtitle;
    s.pageTitle = stored.pageTitle;
    s.midiPlay = stored.midiPlay;
    s.downloadMidi = stored.downloadMidi;
    s.downloadTavrin = stored.downloadTavrin;
    s.downloadGrafic = stored.downloadGrafic;
    job.documentPath = doc._path;
    job.pageCount = doc.NumPages();
    // The pages chosen in the export dialog, else every page.
    for (int p : stored.pages)
        if (p >= 0 && p < job.pageCount)
            job.pages.push_back(p);
    if (job.pages.empty())
        for (int p = 0; p < job.pageCount; ++p)
            job.pages.push_back(p);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const VersionInfo version = App::GetVersion();
    job.generatedLine = "HTML-file generated on " + StampText(local) + " by Tavrin " + std::to_string(version.major) +
                        "." + std::to_string(version.minor);
    job.createdLine = "Document created on " + StampText(doc._created.time.ToTm()) + " by Tavrin version " +
                      VersionOf(doc._created);
    job.modifiedLine = "Document modified on " + StampText(doc._changed.time.ToTm()) + " by Tavrin version " +
                       VersionOf(doc._changed);
    job.fillPlaceholders = [&doc](const std::string& text, int page) { return doc.ExpandPageFields(text, page + 1); };
    job.writePictures = [&](const GraphicExportSettings& settings) {
        return pictures ? pictures(settings, progress) : WriteWebSitePicturesWithoutWindow(doc, settings);
    };
    if (progress) {
        job.step = [progress](const std::string& step) { progress->SetLineText(0, step); };
        job.page = [progress](int number) { progress->SetLineNumber(1, number); };
    }
    job.writeMidi = [&doc](const std::string& path) {
        Piece* piece = doc.GetActivePiece();
        if (!piece)
            return false;
        MidiSong song;
        if (piece->BuildMidiTracks(song, false, true) != 0)
            return false;
        std::string error;
        return SaveSongAsMidiFile(song, path, 1, 960, &error);
    };
    return WriteHtmlSite(job);
}

HtmlSiteResult ChildController::ExportWebSite()
{
    return WriteDocumentWebSite(
        *_pDoc,
        [this](const GraphicExportSettings& settings, ProcessWinController* progress) {
            std::vector<std::string> results;
            ExportPageImages(settings, progress, &results);
            return WebSitePicturesAllWritten(results);
        },
        nullptr);
}
