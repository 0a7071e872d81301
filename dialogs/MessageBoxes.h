// MessageBoxes.h: the program's message boxes and its fixed-purpose message
// dialogs. Every subsystem asks its questions and shows its errors through the
// UI services (platform/UiServices.h, core/app/Output.h); InstallMessageBoxes
// puts the dialogs below behind them.
//
// In a quiet run (command-line key S) nothing waits for a user: a plain
// message goes to the day's log, and a question or an error box ends the
// program after appending the reason to the error log of the run.
#pragma once

#include "Lib/Dialog.h"
#include "platform/UiServices.h"

#include <string>
#include <vector>

// The error log a quiet run appends its end to; empty: none is written.
void SetQuietErrorLog(const std::string& path);
const std::string& QuietErrorLog();

// The caption of error boxes (ShowErrorF).
inline constexpr const char* kErrorCaption = "*** Tavrin - ERROR ***";

// A question with Yes and No over the mouse pointer; true for Yes. No, Escape
// and the close box are false.
bool AskYesNo(const char* text);
// With Yes, No and Cancel: 1 Yes, 7 No, 0 Cancel (also Escape and the close box).
int AskYesNoCancel(const char* text);

// The small modal message dialog: the text beside an icon of `iconKind`
// (0 none, 1 information, 2 question, 3 error) over the button row of
// `buttonKind` (1 OK and Cancel, 2 Yes and No, 3 Yes, No and Cancel, 4 OK).
// `text` is not copied: it must live as long as the dialog. In a quiet run
// the constructor appends the text to the quiet error log and throws
// ovExitException.
class DlgMessage : public TDialog<DlgMessage>
{
public:
    DlgMessage(const char* caption, const char* text, int buttonKind, int iconKind);
    bool OnInitDialog() override;
    // OK with Ctrl held copies the text to the clipboard.
    bool OnCommand(int id, int notifyCode) override;

private:
    const char* _text;
    int _iconKind;
};

// An offer or note of the update check. Button set 1 "Ok"; 2 Yes and No;
// 3 Yes, No and Later. Result(): -1 none, 0 OK, 1 Yes, 2 No, 3 Later.
class DlgUpdate : public TDialog<DlgUpdate>
{
public:
    DlgUpdate(const std::string& title, const std::string& text, int buttonSet);
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    int Result() const { return _result; }
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
    int _buttonSet;
    int _result = -1;
};

// What is new after an update (German only).
class DlgNews : public TDialog<DlgNews>
{
public:
    DlgNews();
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    int _doNotShowAgain = 0;
    bool _showNews = false;
};

// The language choice at a first start without settings.
class DlgLanguage : public TDialog<DlgLanguage>
{
public:
    DlgLanguage();
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;

    std::string _code;
    int _index = 0;
};

// Building the main window failed: the failure, the advice, and a button that
// opens the download page.
class DlgInstallationError : public TDialog<DlgInstallationError>
{
public:
    explicit DlgInstallationError(const std::string& failure);
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    const std::vector<std::string>& Lines() const { return _lines; }

    bool _openDownloadPage = false;

private:
    std::vector<std::string> _lines;
};

// The download page of the interface language `languageCode`, under the
// setting "downloadPage" of [General] (a web address the user may change).
std::string DownloadPageAddress(const std::string& languageCode);

// Shows DlgInstallationError for `failure` (without owner) and, when asked,
// opens the download page in the desktop's browser (xdg-open with the
// address as its one argument). The caller then ends the program with a
// failure exit code.
void ShowInstallationError(const std::string& failure);

// The message service: questions and error boxes are DlgMessage, every other
// box goes to the services that were installed before.
class DialogMessageUi : public UiServices
{
public:
    explicit DialogMessageUi(UiServices& plain) : _plain(plain) {}
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                              MessageIcon icon, MessageAnswer defaultAnswer) override;
    bool IsShiftDown() const override { return _plain.IsShiftDown(); }
    bool IsCtrlDown() const override { return _plain.IsCtrlDown(); }
    void Beep() override { _plain.Beep(); }
    bool LogsMessages() const override { return _plain.LogsMessages(); }
    UiServices& Plain() const { return _plain; }

private:
    UiServices& _plain;
};

// Puts the message dialogs in front of the installed UI services (once; a
// second call in front of other services replaces the first).
void InstallMessageBoxes();
// Puts the services back that InstallMessageBoxes found.
void RemoveMessageBoxes();
