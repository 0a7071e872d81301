// Trace.cpp: the trace, start-up trace and dated log channels.
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"

#include "core/text/BoundedFormat.h"
#include "core/diag/LogSink.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "platform/Folders.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <utility>

namespace {

constexpr std::size_t kTraceBuffer = 2048;
constexpr std::size_t kFileLineBuffer = 4096;
constexpr std::size_t kPointLabelMax = 241;

// Trace and WriteLog may be called from any thread (playback has its own): one
// lock keeps their lines whole and their settings steady while a line is
// written. Recursive, because a debug output or log window may trace again.
std::recursive_mutex& ChannelLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::filesystem::path& TraceFile()
{
    static std::filesystem::path path;
    return path;
}

std::filesystem::path& LogFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::function<std::tm()>& TimeSource()
{
    static std::function<std::tm()> source;
    return source;
}

std::function<void(const char*)>& DebugOutput()
{
    static std::function<void(const char*)> output;
    return output;
}

// Texts arrive as the current language's 8-bit text (Windows-1250 for
// Czech, else Windows-1252); the console and the log files are UTF-8.
std::string ForConsoleOrFile(const std::string& text)
{
    return ToUtf8(text, CurrentCodePage());
}

void EmitTrace(const std::string& text)
{
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    if (LogSink* window = GetLogWin())
        window->AddText(text.c_str());
    else if (DebugOutput())
        DebugOutput()(text.c_str());
    else
        std::fputs(ForConsoleOrFile(text).c_str(), stderr);
}

} // namespace

bool AppendToFile(const std::filesystem::path& file, const std::string& text)
{
    if (file.empty())
        return false;
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

void Trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(kTraceBuffer, format, args);
    va_end(args);
    EmitTrace(text);
}

void TraceInt(const char* format, int n)
{
    EmitTrace(FormatBounded(kTraceBuffer, format, n));
}

void TraceDouble(const char* format, double x)
{
    EmitTrace(FormatBounded(kTraceBuffer, format, x));
}

void TracePoint(const char* label, int x, int y)
{
    const std::string shortLabel = std::string(label ? label : "").substr(0, kPointLabelMax);
    Trace("%s(x,y)=(%d,%d)\n", shortLabel.c_str(), x, y);
}

void TraceWhole(const std::string& text)
{
    constexpr size_t kPiece = 2000;
    for (size_t pos = 0; pos < text.size(); pos += kPiece)
        EmitTrace(text.substr(pos, kPiece));
}

void TraceLine(const char* format, ...)
{
    if (!IsTraceLineOn())
        return;
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(kFileLineBuffer, format, args);
    va_end(args);
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    AppendToFile(TraceFile(), ForConsoleOrFile(text));
}

void WriteLog(const char* format, ...)
{
    // One reading of the clock names the file and stamps the line, so a line
    // written at midnight never lands in the other day's file.
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(kFileLineBuffer, format, args);
    va_end(args);
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    const std::tm now = LocalTimeNow();
    AppendToFile(LogFilePath(now), LogStamp(now) + ForConsoleOrFile(text));
}

void SetTraceFile(const std::filesystem::path& path)
{
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    TraceFile() = path;
    if (!path.empty() && path.has_parent_path())
        Folders::Ensure(path.parent_path());
}

const std::filesystem::path& GetTraceFile()
{
    return TraceFile();
}

bool IsTraceLineOn()
{
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    return !TraceFile().empty();
}

std::filesystem::path DefaultTraceFile()
{
    return Folders::State() / "tavrin.log";
}

void SetLogFolder(const std::filesystem::path& folder)
{
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    LogFolder() = folder;
}

std::filesystem::path GetLogFolder()
{
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    if (LogFolder().empty())
        return Folders::Documents().parent_path();
    return LogFolder();
}

std::filesystem::path LogFilePath(const std::tm& when)
{
    const std::string name = FormatBounded(64, "Tavrin_%04d-%02d-%02d.log", when.tm_year + 1900,
                                           when.tm_mon + 1, when.tm_mday);
    return GetLogFolder() / name;
}

std::string LogStamp(const std::tm& when)
{
    return FormatBounded(64, "%04d-%02d-%02d,%02d:%02d'%02d: ", when.tm_year + 1900,
                         when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
}

void SetLocalTimeSource(std::function<std::tm()> source)
{
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    TimeSource() = std::move(source);
}

std::tm LocalTimeNow()
{
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    if (TimeSource())
        return TimeSource()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void SetDebugOutput(std::function<void(const char*)> output)
{
    const std::lock_guard<std::recursive_mutex> hold(ChannelLock());
    DebugOutput() = std::move(output);
}
