// ProcessServices.cpp: outside programs, the file browser, window capture and
// small numeric helpers.
#include "core/app/ProcessServices.h"

#include "core/text/BoundedFormat.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "platform/Process.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <filesystem>
#include <system_error>

namespace {

WindowGrabber& Grabber()
{
    static WindowGrabber grabber;
    return grabber;
}

struct CaptureProgram
{
    std::string program;
    std::string option;
};

CaptureProgram& TheCaptureProgram()
{
    static CaptureProgram program;
    return program;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> args;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                size_t slashes = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::string RunProgramAndWait(std::string_view program, const std::vector<std::string>& args,
                              int timeoutMs, bool)
{
    // Arguments, like paths, are the file system's bytes: a folder the code
    // page cannot spell reaches the program intact.
    const std::vector<std::string>& nativeArgs = args;
    const std::filesystem::path path = ToDiskPath(program);

    if (timeoutMs == 0) {
        std::string error;
        if (!StartProcess(path, nativeArgs, &error)) {
            Trace("RunProgramAndWait: %s\n", error.c_str());
            return kRunStartFailedText;
        }
        return "";
    }
    const ProcessResult result =
        RunProcess(path, nativeArgs, std::chrono::milliseconds(timeoutMs < 0 ? -1 : timeoutMs));
    if (result.notFound) {
        Trace("RunProgramAndWait: %s\n", result.error.c_str());
        return kRunStartFailedText;
    }
    if (result.timedOut)
        return kRunTimeOutText;
    return result.exitCode == 0 ? "" : kRunFailedText;
}

std::string RunProgramAndWait(std::string_view commandLine, int timeoutMs, bool minimized)
{
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty())
        return kRunStartFailedText;
    const std::string program = args.front();
    args.erase(args.begin());
    return RunProgramAndWait(program, args, timeoutMs, minimized);
}

bool OpenFolderInShell(ovWindow*, std::string_view folder)
{
    // The numbers the shell gives for these failures: path not found, no association.
    constexpr int kPathNotFound = 3;
    constexpr int kNoAssociation = 31;
    const std::filesystem::path native = ToDiskPath(folder);
    std::error_code ec;
    int failure = 0;
    if (folder.empty() || !std::filesystem::is_directory(native, ec))
        failure = kPathNotFound;
    else if (!OpenWithDesktop(native.string()))
        failure = kNoAssociation;
    if (failure == 0)
        return true;
    ErrorBoxInt(_7_("Error %d opening folder!", "Fehler %d beim \xD6" "ffnen des Ordners!",
                    "Fout %d bij het openen van een map!",
                    "Fejl %d ved \xE5" "bning af mappe!", "Fel %d vid \xF6ppning av mapp!", "",
                    "Chyba %d p\xF8i otev\xEDr\xE1n\xED adres\xE1\xF8" "e!"),
                failure);
    return false;
}

void SetWindowGrabber(WindowGrabber grabber)
{
    Grabber() = std::move(grabber);
}

void SetScreenCaptureProgram(std::string program, std::string option)
{
    TheCaptureProgram() = {std::move(program), std::move(option)};
}

bool CaptureWindow(ovWindow* window, std::string_view fileName)
{
    const std::string file(fileName);
    std::string error = "no window capture is available";
    if (!Grabber() || !Grabber()(window, file, &error)) {
        Trace("CaptureWindow %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    const CaptureProgram& capture = TheCaptureProgram();
    if (TheUi().IsShiftDown() && TheUi().IsCtrlDown() && !capture.program.empty()) {
        std::vector<std::string> args;
        if (!capture.option.empty())
            args.push_back(capture.option);
        args.push_back(file);
        RunProgramAndWait(capture.program, args, 0, false);
    }
    return true;
}

std::string FormatInt(const char* format, int n)
{
    return FormatBounded(100, format, n);
}

int RoundBeyondInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);  // halves away from zero
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

int HeldInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int TruncatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

const std::tm& GetLocalTimeNow()
{
    static std::tm now;
    now = LocalTimeNow();  // the one clock, which tests can set
    return now;
}
