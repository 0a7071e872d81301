// Output.cpp: message boxes through the UI services, and the quiet-mode log.
#include "core/app/Output.h"

#include "core/text/BoundedFormat.h"
#include "core/diag/Trace.h"

#include <cstdarg>

Output TheOutput;

namespace {

constexpr std::size_t kMessageBuffer = 2048;
constexpr std::size_t kErrorBoxBuffer = 1024;
constexpr const char* kProgramName = "Tavrin";

bool gQuiet = false;

const char* NonNull(const char* text)
{
    return text ? text : "";
}

void LogQuietMessage(const std::string& text)
{
    if (text.empty() || text.back() != '\n')
        WriteLog("%s\n", text.c_str());
    else
        WriteLog("%s", text.c_str());
}

} // namespace

void Output::Init(void* owner, const char* caption)
{
    _owner = owner;
    _caption = caption ? caption : kProgramName;
    _setForeground = true;
    _showAll = true;
}

MessageAnswer Output::Show(const char* text, MessageIcon icon)
{
    if (!_showAll && icon != MessageIcon::Error)
        return MessageAnswer::Ok;
    return TheUi().ShowMessage(NonNull(text), NonNull(_caption), MessageButtons::Ok, icon,
                               MessageAnswer::Ok);
}

void ShowError(const char* text)
{
    TheOutput.Show(text, MessageIcon::Error);
}

MessageAnswer ErrorBox(const char* text)
{
    return TheUi().ShowMessage(NonNull(text), "Tavrin-Error", MessageButtons::Ok,
                               MessageIcon::Error, MessageAnswer::Ok);
}

MessageAnswer ErrorBoxInt(const char* format, int n)
{
    return ErrorBox(FormatBounded(kErrorBoxBuffer, format, n).c_str());
}

void ShowMessage(const char* text)
{
    if (gQuiet) {
        LogQuietMessage(NonNull(text));
        return;
    }
    TheUi().ShowMessage(NonNull(text), kProgramName, MessageButtons::Ok, MessageIcon::None,
                        MessageAnswer::Ok);
}

void ShowMessageStr(const std::string& text)
{
    ShowMessage(text.c_str());
}

void ShowMessageF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(kMessageBuffer, format, args);
    va_end(args);
    ShowMessage(text.c_str());
}

void ShowErrorF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(kMessageBuffer, format, args);
    va_end(args);
    if (gQuiet && !TheUi().LogsMessages())
        LogQuietMessage(text);
    TheUi().ShowMessage(text, "*** Tavrin - ERROR ***", MessageButtons::Ok, MessageIcon::Error,
                        MessageAnswer::Ok);
}

void SetQuiet(bool quiet)
{
    gQuiet = quiet;
}

bool IsQuiet()
{
    return gQuiet;
}
