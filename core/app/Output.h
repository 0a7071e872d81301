// Output.h: the program's message output: the output record of the program's
// message boxes, the error boxes, and the plain message calls that model code
// uses (ShowMessage and its kin).
//
// Every box goes through the installed UI services (platform/UiServices.h):
// the window library puts up a real box; batch runs and tests keep the
// headless services, which never block. Texts are 8-bit texts of the current
// language's code page (Language.h).
#pragma once

#include "platform/UiServices.h"

#include <string>

// Owner, caption and manner of the program's message boxes. Until Init the
// boxes have no owner (task-modal) and the caption "Application".
class Output
{
public:
    // Called by the entry point once the main window exists.
    void Init(void* owner, const char* caption);

    // Shows the text when _showAll is set or the icon is the stop (error) icon.
    MessageAnswer Show(const char* text, MessageIcon icon = MessageIcon::Information);

    void* _owner = nullptr;               // the main window (opaque here)
    const char* _caption = "Application";
    bool _setForeground = false;
    bool _showAll = true;
};

extern Output TheOutput;

// Always shown, with the stop icon, also in quiet mode.
void ShowError(const char* text);

// A box without owner, caption "Tavrin-Error", stop icon; works before the main
// window exists and after it is gone. Shown also in quiet mode.
MessageAnswer ErrorBox(const char* text);
// `format` with one int, cut to 1023 bytes, then ErrorBox.
MessageAnswer ErrorBoxInt(const char* format, int n);

// A box with the caption "Tavrin" and an OK button. In quiet mode the text goes
// to the dated log instead (WriteLog), ended by a line break.
void ShowMessage(const char* text);
void ShowMessageStr(const std::string& text);
// Formats into at most 2047 bytes, then ShowMessage. A text that is not a
// format of its own is passed as ShowMessageF("%s", text).
void ShowMessageF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats as ShowMessageF and shows the text with the caption
// "*** Tavrin - ERROR ***" and the error icon; in quiet mode it is also
// written to the dated log.
void ShowErrorF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The quiet flag (command-line key S): the program runs without user
// interaction, so plain messages go to the log.
void SetQuiet(bool quiet);
bool IsQuiet();
