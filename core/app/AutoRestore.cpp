// AutoRestore.cpp: restore files and crash detection over the instance locks.
#include "core/app/AutoRestore.h"

#include "core/app/App.h"
#include "core/text/BoundedFormat.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "platform/FileOps.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr int kMaxInstance = 10;
// The notice is formatted into the room of a 1024-byte buffer.
constexpr size_t kNoticeBuffer = 1025;

std::unique_ptr<InstanceLock>& DetectionLock()
{
    static std::unique_ptr<InstanceLock> lock;
    return lock;
}

std::string InFolder(std::string_view folder, const std::string& name)
{
    std::string path(folder);
    AddTrailingSeparator(path);
    return path + name;
}

// The first two lines of a text, without their line ends.
void FirstTwoLines(const std::string& text, std::string& first, std::string& second)
{
    std::string* lines[2] = {&first, &second};
    size_t start = 0;
    for (std::string* line : lines) {
        if (start >= text.size())
            break;
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        *line = text.substr(start, end - start);
        if (!line->empty() && line->back() == '\r')
            line->pop_back();
        start = end + 1;
    }
}

} // namespace

std::string InstanceMutexName(int instance)
{
    return std::string("OstrevanSoft") + "TVN1" + std::to_string(instance);
}

std::string AutoRestoreFileName(int instance)
{
    return "AutoRestore_" + std::to_string(instance) + ".txt";
}

std::string AutosaveFileName(int instance)
{
    return "autosave_" + std::to_string(instance) + ".tvn";
}

bool WriteAutoRestoreInfo(std::string_view autosaveFolder, int instance,
                          std::string_view documentPath)
{
    const std::string text = std::string(documentPath) + "\n" +
                             InFolder(autosaveFolder, AutosaveFileName(instance)) + "\n";
    if (!Folders::Ensure(ToDiskPath(autosaveFolder)))
        return false;
    return WriteFileAtomically(ToDiskPath(InFolder(autosaveFolder, AutoRestoreFileName(instance))),
                               text);
}

bool RemoveAutoRestoreInfo(std::string_view autosaveFolder, int instance)
{
    const auto file = ToDiskPath(InFolder(autosaveFolder, AutoRestoreFileName(instance)));
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return !std::filesystem::exists(file, ec);
}

bool CheckCrashedInstances(std::string_view autosaveFolder, std::string& autosavePath,
                           std::string& documentPath)
{
    // All ten numbers are examined: the last one crashes as easily as the others.
    for (int n = 1; n <= kMaxInstance; ++n) {
        const auto restoreFile = ToDiskPath(InFolder(autosaveFolder, AutoRestoreFileName(n)));
        std::error_code ec;
        if (!std::filesystem::exists(restoreFile, ec))
            continue;
        // Free lock: instance n is not running, so its restore file is a leftover.
        auto lock = InstanceLock::TryAcquire(InstanceMutexName(n));
        if (!lock)
            continue;
        std::string document;
        std::string autosave;
        if (const auto text = ReadWholeFile(restoreFile))
            FirstTwoLines(*text, document, autosave);
        // Without its autosave file the leftover cannot be recovered; it stays,
        // and the search goes on so that a later instance's crash is not hidden.
        if (autosave.empty() || !std::filesystem::exists(ToDiskPath(autosave), ec))
            continue;

        DetectionLock() = std::move(lock);
        ShowMessage(FormatBounded(kNoticeBuffer, ShowCrashNotice(), PathForMessage(document).c_str()).c_str());
        autosavePath = autosave;
        documentPath = document;
        std::filesystem::remove(restoreFile, ec);
        return true;
    }
    return false;
}

bool WriteAutoRestoreInfo(std::string_view documentPath)
{
    const App& app = *ovGetApp();
    return WriteAutoRestoreInfo(app.GetAutosaveFolder(), app.GetInstanceNumber(), documentPath);
}

bool RemoveAutoRestoreInfo()
{
    const App& app = *ovGetApp();
    return RemoveAutoRestoreInfo(app.GetAutosaveFolder(), app.GetInstanceNumber());
}

bool CheckCrashedInstances(std::string& autosavePath, std::string& documentPath)
{
    return CheckCrashedInstances(ovGetApp()->GetAutosaveFolder(), autosavePath, documentPath);
}

const char* ShowCrashNotice()
{
    return _7_(
        "Attention: Tavrin seems to have crashed recently.\nThe last edited file is\n\t%s\n"
        "Fortunatly Tavrin has created an autosave-file and is going to recover this now.\n"
        "Please check, whether your editings of the most recent minute are fully restored "
        "and then save the file.",
        "Achtung: Es hat offenbar zuvor einen Absturz gegeben.\nDie zuletzt bearbeitete Datei "
        "ist\n\t%s\nTavrin hat eine automatische Sicherung angelegt und wird diese jetzt "
        "laden.\n\xDC" "berpr\xFC" "fen Sie bitte, ob die Bearbeitungsschritte aus der letzten "
        "Minute alle enthalten sind und speichern Sie die Datei ab.",
        "",
        "Bem\xE6rk: Det ser ud til at Tavrin br\xF8" "d ned.\nDen sidst \xE5" "bnede fil er\n\t%s\n"
        "Tavrin gemte automatisk dit arbejde, og den gemte fil vil nu blive \xE5" "bnet.\nTjek om "
        "dine redigeringer fra det sidste minuts tid alle er bevaret og gem s\xE5" " filen.",
        "", "", "");
}

void ReleaseCrashDetectionLock()
{
    DetectionLock().reset();
}
