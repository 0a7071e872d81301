// LogWinText.h: the text the log window shows, kept short, with an optional
// copy of everything added in a file.
//
// The window library's log window shows this text in its read-only edit
// control; core keeps the rules so they hold without a display.
#pragma once

#include <filesystem>
#include <string>

class LogWinText
{
public:
    // Above this many characters the oldest kCutCount are dropped before the
    // next text is added.
    static constexpr std::size_t kMaxCount = 25000;
    static constexpr std::size_t kCutCount = 15000;

    // Appends the text; first copies it to the copy file (when one is set) and
    // trims the held text when it is longer than kMaxCount. Line breaks stay
    // "\n" (the Linux line end).
    void AddText(const char* text);
    void Clear() { _text.clear(); }
    const std::string& Text() const { return _text; }

    // The file that receives a copy of every added text; empty for none. The
    // extended functions switch it on with DefaultTraceFile() (TraceFiles.h), so
    // the window's copy and the start-up trace land in one file.
    void SetCopyFile(const std::filesystem::path& file) { _copyFile = file; }
    const std::filesystem::path& CopyFile() const { return _copyFile; }

private:
    std::string _text;
    std::filesystem::path _copyFile;
};
