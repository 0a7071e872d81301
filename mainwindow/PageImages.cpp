// PageImages.cpp: pages rendered off screen as picture files, the snapshot
// rectangles written as pictures, and their recording as the frames of an
// animated picture joined by gifsicle.
#include "mainwindow/PageImages.h"

#include "Lib/MemoryDC.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/ProcessWindow.h"
#include "core/app/AppSettings.h"
#include "core/app/NamedSound.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocOptionsText.h"
#include "layout/shapes/SnapShapes.h"
#include "layout/xdc/ImageReader.h"
#include "mainwindow/ScoreWindow.h"
#include "tools/Tool.h"
#include "platform/Process.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr WPARAM kRecordTimer = 2;
constexpr const char* kFramePattern = "tmp-frame-*.gif";

const char* NoRegionsText()
{
    return _7_("No snap-regions defined in this document.", "Es sind keine Ausschnitte im Dokument angelegt.", "",
               "", "", "", "");
}

bool Inside(const fs::path& path, const fs::path& folder)
{
    const std::string p = path.lexically_normal().string(), f = folder.lexically_normal().string();
    return !f.empty() && p.compare(0, f.size(), f) == 0;
}

// Saves the restored zoom of the window on every way out.
struct ZoomKeeper
{
    ChildController& view;
    double zoom;
    ~ZoomKeeper() { view.SetZoomFactor(zoom); view.UpdateBookSize(); }
};

} // namespace

int GifDelayFor(int intervalMs)
{
    return static_cast<int>(std::lround(intervalMs / 10.0));
}

std::vector<std::string> GifJoinArguments(int delay, const std::string& output, const std::vector<std::string>& frames)
{
    std::vector<std::string> args = {"--loop", "--delay=" + std::to_string(delay), "-o", output};
    args.insert(args.end(), frames.begin(), frames.end());
    return args;
}

void ChildController::ChooseOffscreenZoom(double target, int dpi)
{
    ZoomManager steps;
    steps.BuildStepsForSystemHeight(700, dpi / 2540.0, 1.0);
    SetZoomFactor(steps.FindNearestStep(target, false));
    UpdateBookSize();
}

void ChildController::ExportPageImages(const GraphicExportSettings& settings, ProcessWinController* progress,
                                       std::vector<std::string>* results)
{
    if (!_pDoc)
        return;
    _pDoc->RebuildAllPieces();
    const double f = settings.GetResampleFactor();
    ZoomKeeper keep{*this, _zoom};
    ChooseOffscreenZoom(settings.dpi / 96.0 / f, settings.dpi);
    WritePageImages(*_pDoc, static_cast<float>(_zoom), _scale, settings, progress, results);
}

void WritePageImages(Doc& doc, float zoom, double scale, const GraphicExportSettings& settings,
                     ProcessWinController* progress, std::vector<std::string>* results)
{
    int width = static_cast<int>(doc._pageLayout.width * scale);
    int height = static_cast<int>(doc._pageLayout.height * scale);
    if (settings.evenSize) {
        width += width % 2;
        height += height % 2;
    }
    const bool colour = settings.color || settings.IsResampled();
    for (int p : settings.pageList) {
        if (p < 0 || p >= doc.NumPages())
            continue;
        if (!settings.allPages && p + 1 != settings.singlePage)
            continue;
        const std::string name = PageImageName(settings.namePattern, p + 1);
        const std::string path = settings.folder + name;
        if (progress) {
            progress->SetLineNumber(1, p + 1);
            progress->SetLineText(2, name);
        }
        MemoryDC memory(width, height, colour ? 24 : 1);
        memory.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
        memory.SetScaleFromDevice(zoom);
        memory._printing = true;
        doc.PaintPage(memory, p);
        const Bitmap32 pixels = memory.GrabPixels(CRect(0, 0, width, height));
        ImageWriter* writer = TheImageWriter();
        ImageWriteOptions options;
        options.colour = colour;
        options.dpi = settings.dpi;
        // The zoom steps only come near the finer resolution: the resample
        // factor takes the picture to the size of the resolution asked for.
        options.resample = settings.IsResampled() && width > 0
                               ? std::round(doc._pageLayout.width * settings.dpi / 2540.0) / width
                               : 1.0;
        // -1 asks for the program's TIF choice ("tifmode").
        options.tifCompression = settings.tifCompression >= 0 ? settings.tifCompression : AppSettings::_tifmode;
        // An unknown format writes nothing and says so: no file is taken for a picture.
        const bool known = settings.format >= 0 && settings.format < kGraphicFormatCount;
        // Without a picture writer the memory device writes what it knows by
        // the name's extension; a GIF it would write as a bitmap under that name.
        const bool written = known && (writer ? writer->WriteImage(pixels, path, settings.format, options)
                                              : settings.format != 0 && memory.SaveBitmap(path));
        if (results)
            results->push_back(written ? path : "ERROR: " + path);
        if (progress && written) {
            std::error_code ec;
            const auto size = fs::file_size(fs::path(path), ec);
            progress->AddMessage(name + " (" + std::to_string(ec ? 0 : size / 1000) + "kB)");
        }
    }
}

void WritePageImagesWithoutWindow(Doc& doc, const GraphicExportSettings& settings, std::vector<std::string>* results)
{
    doc.RebuildAllPieces();
    // The page bitmap at the asked resolution, as a zoom on the memory
    // device's own resolution.
    MemoryDC probe(1, 1, 32);
    const double deviceDpi = probe.GetDpi() > 0 ? probe.GetDpi() : 96;
    const double f = settings.GetResampleFactor();
    const double zoom = settings.dpi / deviceDpi / f;
    WritePageImages(doc, static_cast<float>(zoom), settings.dpi / 2540.0 / f, settings, nullptr, results);
}

std::string ChildController::SnapshotFolder() const
{
    if (!_pDoc)
        return {};
    const fs::path docFolder = fs::path(_pDoc->GetFolder()).lexically_normal();
    fs::path folder = fs::path(_pDoc->GetSnapshotFolder());
    if (folder.is_relative())
        folder = docFolder / folder;
    folder = folder.lexically_normal();
    // A document names its snapshot folder; it may point only into the
    // document's own folder, which is where its exports go.
    if (!Inside(folder, docFolder)) {
        ReportProblem("%s", _7_("The snapshot folder of the document lies outside its folder; the snapshots go to "
                                "\"Snapshots\" beside the document.",
                                "Der Snapshot-Ordner des Dokuments liegt au\xDF" "erhalb seines Ordners; die "
                                "Snapshots kommen in \"Snapshots\" neben dem Dokument.",
                                "", "", "", "", ""));
        folder = docFolder / "Snapshots";
    }
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

int ChildController::SnapPages(bool countOnly)
{
    if (!_pDoc)
        return 0;
    if (countOnly)
        _pDoc->RebuildAllPieces();
    SnapshotRegistry& registry = TheSnapshotRegistry();
    registry.Reset();
    const std::string folder = SnapshotFolder();
    registry.SetBaseFolder(folder);
    registry.SetDocumentFolder(folder);
    registry.SetOnlyScale(100);
    ZoomKeeper keep{*this, _zoom};
    const bool screenMode = DocOptionIsSet(*_pDoc, "snapScreenMode");
    // The document may ask for the mouse pointer in its pictures: it is drawn
    // where it stands over the page in the score window, on every page.
    std::optional<CPoint> cursor;
    if (DocOptionIsSet(*_pDoc, "snapIncludeCursor") && !_h.IsNull()) {
        const POINT at = ScreenToClient(_h.Handle(), GetCursorPos());
        ClickInfo click(_pDoc, static_cast<int>(at.x), static_cast<int>(at.y));
        ClientToDoc(click, -1);
        if (click._page >= 0)
            cursor = click._pagePoint;
    }
    bool anyRegion = false;
    const std::vector<int> scales = registry._scales;
    for (int r : scales) {
        registry._currentScale = r;
        const int dpi = static_cast<int>(std::lround(r * _pDoc->_snapResolution / 100.0));
        ChooseOffscreenZoom(dpi / 96.0, dpi);
        const int width = static_cast<int>(_pDoc->_pageLayout.width * _scale);
        const int height = static_cast<int>(_pDoc->_pageLayout.height * _scale);
        for (int i = 0; i < _pDoc->NumPages(); ++i) {
            MemoryDC memory(width, height, _snapColour ? 24 : 1);
            memory.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
            memory.SetScaleFromDevice(static_cast<float>(_zoom));
            // The document may ask for its pages as the screen shows them
            // (guides, page colours) instead of as printed.
            memory._printing = !screenMode;
            registry._frames.clear();
            SnapshotRegistry::_snapshotPass = true;
            try {
                _pDoc->PaintPage(memory, i);
            } catch (...) {
                SnapshotRegistry::_snapshotPass = false;
                throw;
            }
            SnapshotRegistry::_snapshotPass = false;
            if (cursor)
                SnapshotRegistry::DrawCursorIcon(memory, memory.Scale(cursor->x * r / 100),
                                                 memory.Scale(cursor->y * r / 100));
            anyRegion = anyRegion || !registry._frames.empty();
            if (countOnly) {
                registry.CollectFilePaths();
                continue;
            }
            // Recorded frames are pictures for the animation; other snapshots
            // take the document's format.
            registry.SaveSnapshots(memory, _recordFrame > 0 ? 0 : _snapFormat, 0, _snapColour, _recordFrame);
            registry._frames.clear();
        }
    }
    const int count = static_cast<int>(registry._files.size());
    if (!countOnly && _recordFrame == 0) {
        if (!IsQuiet()) {
            if (count > 0) {
                std::string report = _7_("Generated files:", "Es wurden folgende Dateien erzeugt:", "", "", "", "", "");
                report += "\n";
                for (const std::string& file : registry._files)
                    report += "\n" + file;
                ShowMessageStr(report);
            } else if (anyRegion) {
                ShowMessage(_7_("No snapshot files generated.", "Es wurden keine Grafik-Dateien erzeugt.", "", "", "",
                                "", ""));
            } else {
                ShowMessage(NoRegionsText());
            }
        }
        registry.Reset();
    }
    return count;
}

namespace {

ChildController::SnapSaveDialog& InstalledSnapSaveDialog()
{
    static ChildController::SnapSaveDialog dialog;
    return dialog;
}

} // namespace

void ChildController::SnapRects()
{
    if (!_pDoc)
        return;
    // Snapshots are cut from the pages as printed: piece view lays the piece
    // out as one long line, so it is left for the command and entered again.
    struct PagesForAWhile
    {
        ChildController& window;
        const bool wasPieceView;
        explicit PagesForAWhile(ChildController& w) : window(w), wasPieceView(w.IsPieceView())
        {
            if (wasPieceView)
                window.LeavePieceView(true);
        }
        ~PagesForAWhile()
        {
            if (wasPieceView)
                window.EnterPieceView();
        }
    } pages(*this);
    if (_pDoc->RequireSaved())
        return;
    const int files = SnapPages(true);
    _snapFormat = 3;
    _snapColour = true;
    TheSnapshotRegistry().Reset();
    if (const SnapSaveDialog& dialog = InstalledSnapSaveDialog()) {
        // The dialog says how many areas there are; without one OK writes nothing.
        int dpi = _pDoc->_snapResolution;
        if (!dialog(_snapFormat, _snapColour, dpi, files))
            return;
        _pDoc->_snapResolution = dpi;
        if (files > 0)
            SnapPages(false);
        return;
    }
    if (files > 0)
        SnapPages(false);
    else
        ShowMessage(NoRegionsText());
}

void ChildController::SetSnapSaveDialog(SnapSaveDialog dialog)
{
    InstalledSnapSaveDialog() = std::move(dialog);
}

void ChildController::ToggleSnaps()
{
    if (_recordFrame != 0)
        StopRecording();
    else
        StartRecording();
}

void ChildController::StartRecording()
{
    if (!_pDoc)
        return;
    if (SnapPages(true) == 0) {
        ShowMessage(NoRegionsText());
        return;
    }
    ShowMessage(_7_("Start to record region (stop with same key)",
                    "Starte die Bildschirmaufnahme\n(Stop mit derselben Taste).", "", "", "", "", ""));
    SnapshotRegistry& registry = TheSnapshotRegistry();
    registry.UsePattern();
    const fs::path folder = SnapshotFolder();
    std::error_code ec;
    // Only the frames of an earlier recording go, and only in the snapshot folder.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && name.rfind("tmp-frame-", 0) == 0 && extension == ".gif") {
            Trace("%s\n", entry.path().string().c_str());
            fs::remove(entry.path(), ec);
        }
    }
    _recordFrame = 1;
    if (!_h.IsNull())
        _h.SetTimer(kRecordTimer, static_cast<unsigned>(std::max(10, _pDoc->_snapInterval)));
}

void ChildController::RecordFrame()
{
    SnapPages(false);
    PlayNamedSound("Blip.wav");
    ++_recordFrame;
}

void ChildController::StopRecording()
{
    if (!_h.IsNull())
        _h.KillTimer(kRecordTimer);
    SnapshotRegistry& registry = TheSnapshotRegistry();
    const int frames = _recordFrame - 1;
    _recordFrame = 0;
    // The animation is named after the first snapshot rectangle's file.
    registry._usePattern = false;
    std::string output = SnapPages(true) > 0 ? registry._files.front() : std::string("recording.gif");
    registry.Reset();
    ReplaceExtension(output, "GIF");
    const fs::path folder = SnapshotFolder();
    fs::path out = fs::path(output);
    if (out.is_relative())
        out = folder / out;
    if (!Inside(out, folder))
        out = folder / out.filename();
    std::vector<std::string> frameFiles;
    for (int n = 1; n <= frames; ++n)
        for (const char* extension : {".GIF", ".gif"}) {
            const fs::path frame = folder / ("tmp-frame-" + std::to_string(n) + extension);
            if (fs::exists(frame)) {
                frameFiles.push_back(frame.string());
                break;
            }
        }
    const std::vector<std::string> args = GifJoinArguments(GifDelayFor(_pDoc ? _pDoc->_snapInterval : 800),
                                                           out.string(), frameFiles);
    // The command is kept beside the frames as a script with quoted words, so
    // it can be run again by hand; it is started with the argument list, never
    // through a shell.
    std::ofstream script(folder / "createAnimatedGif.sh", std::ios::binary);
    script << "gifsicle";
    for (const std::string& a : args) {
        std::string quoted;
        for (char c : a)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        script << " '" << quoted << '\'';
    }
    script << '\n';
    script.close();
    if (!frameFiles.empty())
        StartProcess("gifsicle", args, static_cast<std::string*>(nullptr));
}

bool ChildController::OnTimer(WPARAM id)
{
    if (id == kRecordTimer && _recordFrame > 0)
        RecordFrame();
    return true;
}
