// NativeSave.cpp: saving a document as a zipped native file through the backup rotation.
#include "files/native/NativeSave.h"

#include "core/app/App.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/StopWatch.h"
#include "core/files/FileUtils.h"
#include "core/files/SafeFileWriter.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeHeader.h"
#include "files/native/ZipContainer.h"
#include "platform/BusyCursor.h"
#include "platform/FileOps.h"

#include <stdexcept>

namespace {

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string SaveErrorText(const std::string& reason)
{
    return FormatBounded(4096, _7_("Error while saving:\n\n%s", "Fehler beim Speichern:\n\n%s", "", "", "", "", ""),
                         reason.c_str());
}

void SaveNativeDocument(Doc& doc, const std::string& path, bool asCopy)
{
    const BusyCursor busy;
    SafeFileWriter writer(path, SafeFileWriter::ConfiguredDepth());
    if (!writer.Prepare())
        throw std::runtime_error(_7_("File write failed.", "Speichern fehlgeschlagen.", "", "", "", "", ""));

    const DocStamp changedBefore = doc._changed;
    const int16_t versionBefore = doc._fileVersion, kindBefore = doc._fileKind;
    if (!asCopy) {
        if (doc._modified)
            doc._changed.SetNow(App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber());
        doc._fileVersion = kNativeVersion;
        doc._fileKind = kNativeRevision;
    }
    auto restore = [&] {
        doc._changed = changedBefore;
        doc._fileVersion = versionBefore;
        doc._fileKind = kindBefore;
    };
    std::string archive;
    try {
        std::string bytes;
        {
            StopWatch saving("Gesamtzeit f\xFCr tvn-Speicherung: %d ms\n", DebugSwitches::_time1 != 0);
            bytes = WriteNativeBytes(doc);
            saving.Report();
        }
        StopWatch packing("Gesamtzeit f\xFCr tvn-Komprimierung: %d ms\n", DebugSwitches::_time1 != 0);
        archive = ZipSingleEntry(FileNameOf(path), bytes, doc._changed.time.ToTm());
        packing.Report();
    } catch (...) {
        restore();
        throw;
    }
    std::string error;
    if (!WriteFileAtomically(ToDiskPath(writer.GetTempPath()), archive, &error) || !writer.Commit()) {
        restore();
        const std::string folder = path.substr(0, path.find_last_of("/\\") + 1);
        if (GetDiskFreeBytes(folder) < static_cast<int64_t>(archive.size()) + 4000)
            throw std::runtime_error(_7_("Disk full, file write failed.", "Freier Speicherplatz reicht nicht aus.", "",
                                         "", "", "", ""));
        throw std::runtime_error(_7_("File write failed.", "Speichern fehlgeschlagen.", "", "", "", "", ""));
    }
    doc._newerVersionLoaded = false;
    if (!asCopy)
        doc._modified = false;
}
