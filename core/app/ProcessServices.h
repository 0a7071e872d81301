// ProcessServices.h: starting outside programs and waiting for them, opening a
// folder in the file browser, window capture, rounding and one-int formatting.
//
// Programs, arguments and folders are the file system's bytes (UTF-8), as
// every path of the program is; they reach the system as they are.
#pragma once

#include "platform/ScopedHook.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ovWindow;

// The texts RunProgramAndWait returns (the last one in every language).
inline constexpr char kRunStartFailedText[] = "Error at 'CreateProcess()'";
inline constexpr char kRunTimeOutText[] = "Error 'TimeOut'";
inline constexpr char kRunFailedText[] = "Fehler aufgetreten";

// Runs a program and waits at most `timeoutMs` milliseconds: 0 starts it and
// returns at once (it runs on by itself), a negative time-out waits without
// limit. Returns "" on success (exit code 0), kRunStartFailedText when it could
// not be started, kRunTimeOutText when it was still running at the time-out
// (it is then killed), else kRunFailedText. The program never sees a shell:
// the command line is cut into arguments by SplitCommandLine. `minimized` has
// no meaning here: the programs we start open their own windows.
std::string RunProgramAndWait(std::string_view commandLine, int timeoutMs, bool minimized);
// The same with the arguments already apart; '\' in `program` separates folders.
// Program and arguments are passed as they are (UTF-8, as paths are).
std::string RunProgramAndWait(std::string_view program, const std::vector<std::string>& args,
                              int timeoutMs, bool minimized);

// Cuts a command line into its arguments by the usual rules of such lines:
// blanks and tabs separate; "..." groups (the quotes are dropped); inside or
// outside quotes, 2n backslashes before a quote give n backslashes and the
// quote acts, 2n+1 give n backslashes and a literal quote; "" inside quotes
// gives one quote; other backslashes stay as they are.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Opens the folder in the user's file browser. On failure shows "Error %d
// opening folder!" (in the current language) as an error box with the
// system's number (3 for a folder that does not exist, 31 when no program can
// open it) and returns false. `owner` is not used.
bool OpenFolderInShell(ovWindow* owner, std::string_view folder);

// Grabs the screen area of a window into an image file whose type follows the
// file's extension, at 96 dots per inch; false with the reason in `error`.
// The window library installs it.
using WindowGrabber =
    std::function<bool(ovWindow* window, const std::string& fileName, std::string* error)>;
void SetWindowGrabber(WindowGrabber grabber);
using ScopedWindowGrabber = ScopedHook<&SetWindowGrabber>;   // tests

// An outside screen-capture program that CaptureWindow starts for the file
// when Shift and Ctrl are both held: the program and the option put before
// the file name. None is set by default.
void SetScreenCaptureProgram(std::string program, std::string option);

// Writes an image of the window's screen area to `fileName` through the
// installed grabber; false (and a trace line) when there is none or it fails.
bool CaptureWindow(ovWindow* window, std::string_view fileName);

// `format` with one int by printf rules, at most 99 characters.
std::string FormatInt(const char* format, int n);

// Round of a value beyond the int range or NaN.
int RoundBeyondInt(double value);
// The nearest int; halves go away from zero (2.5 gives 3, -2.5 gives -3).
// Values beyond the int range give its nearest end, NaN gives 0.
// Inline: a layout asks a million times and more. Within the range of an int the fraction
// decides (a value less its integer part is exact in a double); out of range and not a number
// fail both comparisons and go the long way.
inline int Round(double value)
{
    if (value > -2147483648.0 && value < 2147483647.0) {
        const int whole = static_cast<int>(value);   // towards zero
        const double fraction = value - whole;
        if (fraction >= 0.5)
            return whole + 1;
        if (fraction <= -0.5)
            return whole - 1;
        return whole;
    }
    return RoundBeyondInt(value);
}
// The value held inside the int range: beyond it gives its nearest end.
int HeldInt(int64_t value);
// The value truncated toward zero and held inside the int range; NaN gives 0.
int TruncatedInt(double value);

// The local time of the current moment, in one shared record.
const std::tm& GetLocalTimeNow();
