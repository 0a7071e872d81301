// MessageBoxes.cpp: the message dialogs and the message service over them.
#include "dialogs/MessageBoxes.h"

#include "Lib/widgets/Clipboard.h"
#include "core/app/App.h"
#include "core/app/ExitException.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"

#include <ctime>
#include <fstream>
#include <memory>

namespace {

std::string& QuietLogPath()
{
    static std::string path;
    return path;
}

std::vector<std::string> SplitTrimmedLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Trim(line);
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::string NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Appended, never rewritten: a log that collects the runs of a script keeps
// the earlier runs' reasons. A log that cannot be opened gets nothing.
void AppendQuietEnd(const char* text)
{
    const std::string& path = QuietLogPath();
    if (path.empty())
        return;
    std::ofstream out(ToDiskPath(path), std::ios::binary | std::ios::app);
    if (!out)
        return;
    out << "Tavrin Version " << App::GetVersion().ToLongString() << ", " << NowText() << "\n"
        << "Tavrin terminated with error:\n"
        << (text ? text : "") << "\n";
}

ovWindow MainWindowOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

const SizeSpec kBoxButton{70, 0, 25, 0};
constexpr const char* kBoxCaption = "Tavrin";

// Opens the row of a message dialog: the icon of `kind` over a filling space,
// a space of 10 and the text column, which the caller fills and closes
// together with the row (DoubleBoxScope).
void BeginIconAndText(WindowManager& m, int kind)
{
    m.BeginHBox(10, 10);
    {
        m.BeginVBox(10, 10);
        BoxScope icon(m);
        m.AddSystemIcon("icon", kind);
        m.AddSpace(0, 1);
    }
    m.AddSpace(10, 0);
    m.BeginVBox(10, 10);
}

} // namespace

void SetQuietErrorLog(const std::string& path)
{
    QuietLogPath() = path;
}

const std::string& QuietErrorLog()
{
    return QuietLogPath();
}

// ---------------------------------------------------------------- DlgMessage

DlgMessage::DlgMessage(const char* caption, const char* text, int buttonKind, int iconKind)
    : _text(text ? text : ""), _iconKind(iconKind)
{
    if (IsQuiet()) {
        TheUi().Beep();
        AppendQuietEnd(_text);
        throw ovExitException();
    }
    SetTitle(caption ? caption : "Tavrin");
    _buttonKind = buttonKind;
    BuildTemplate();
}

bool DlgMessage::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        if (_iconKind != 0) {
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddSystemIcon("icon", _iconKind);
            AddSpace(0, 1);
        }
        if (_iconKind != 0)
            AddSpace(10, 0);
        AddStatic("msg", "", {});
    }
    EndLayout();
    SetWindowText(GetItem("msg"), _text);
    return ovDialog::OnInitDialog();
}

bool DlgMessage::OnCommand(int id, int notifyCode)
{
    if (id == IDOK && TheUi().IsCtrlDown())
        CopyTextToClipboard(_text);
    return ovDialog::OnCommand(id, notifyCode);
}

bool AskYesNo(const char* text)
{
    DlgMessage dialog("Tavrin", text, 2, 2);
    dialog.SetPositionAtCursor(1);
    const int result = dialog.DoModal(MainWindowOwner());
    return result == IDYES || result == IDOK;
}

int AskYesNoCancel(const char* text)
{
    DlgMessage dialog("Tavrin", text, 3, 2);
    dialog.SetPositionAtCursor(1);
    return dialog.DoModal(MainWindowOwner());
}

// ---------------------------------------------------------------- DlgUpdate

DlgUpdate::DlgUpdate(const std::string& title, const std::string& text, int buttonSet)
    : _lines(SplitTrimmedLines(text)), _buttonSet(buttonSet)
{
    SetTitle(title);
    _buttonKind = 0;
    BuildTemplate();
}

bool DlgUpdate::OnInitDialog()
{
    BeginLayout();
    {
        FrameScope frame(*this, 17, 17);
        {
            BeginIconAndText(*this, 1);
            DoubleBoxScope row(*this);
            for (const std::string& line : _lines)
                AddStatic("", line, {});
        }
        AddSpace(17, 0);
        BeginHBox(10, 10);
        BoxScope buttons(*this);
        AddSpace(0, 1);
        if (_buttonSet == 1) {
            AddButton("IDOK", "Ok", kBoxButton);
        } else {
            AddButton("IDYES", _7_("&Yes", "&Ja", "&Ja", "&Ja", "&Ja", "&Oui", "&Ano"), kBoxButton, BS_DEFPUSHBUTTON);
            AddSpace(10, 0);
            AddButton("IDNO", _7_("&No", "&Nein", "&Nee", "&Nej", "&Nej", "&Non", "&Ne"), kBoxButton);
            if (_buttonSet == 3) {
                AddSpace(10, 0);
                AddButton("LATER", _7_("&Later", "&Sp\xE4ter", "&Later", "&Senere", "&Senare", "&Plus tard", "&Pozd\xECji"),
                          kBoxButton);
            }
        }
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

bool DlgUpdate::OnCommand(int id, int notifyCode)
{
    if (notifyCode != 0)
        return ovDialog::OnCommand(id, notifyCode);
    _result = -1;
    if (id == IDOK)
        _result = 0;
    else if (id == IDYES)
        _result = 1;
    else if (id == IDNO)
        _result = 2;
    else if (id == GetId("LATER"))
        _result = 3;
    if (_result >= 0) {
        EndDialog(1);
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgNews

DlgNews::DlgNews()
{
    SetTitle(kBoxCaption);
    _buttonKind = 0;
    BuildTemplate();
}

bool DlgNews::OnInitDialog()
{
    BeginLayout();
    {
        FrameScope frame(*this, 17, 17);
        {
            BeginIconAndText(*this, 1);
            DoubleBoxScope row(*this);
            AddStatic("msg1", "", {});
            {
                BeginHBox(10, 10);
                BoxScope centre(*this);
                AddSpace(0, 1);
                AddButton("show", "   Was ist neu...   ", {0, 0, 50, 0});
                AddSpace(0, 1);
            }
            AddStatic("msg2", "", {});
        }
        AddSpace(17, 0);
        BeginHBox(10, 10);
        BoxScope bottom(*this);
        AddCheckbox("notagain", "&Diese Meldung nicht mehr zeigen", {});
        AddSpace(0, 1);
        AddDefaultButton("IDOK", "&OK", kBoxButton);
    }
    EndLayout();
    SetWindowText(GetItem("msg1"), "Ihr Programm wurde erfolgreich auf die Version 1.1." +
                                       std::to_string(App::GetBuildNumber()) + " aktualisiert.\n\n");
    SetWindowText(GetItem("msg2"), "\nDie Liste der Neuigkeiten k\xF6nnen Sie auch jederzeit \xFC" "ber\n"
                                   "diesen Men\xFCpunkt \xF6" "ffnen:    [Hilfe] - [Was ist neu] ");
    return ovDialog::OnInitDialog();
}

void DlgNews::DataExchange()
{
    ExchangeCheck("notagain", _doNotShowAgain);
}

bool DlgNews::OnCommand(int id, int notifyCode)
{
    if (id == GetId("show")) {
        _showNews = true;
        return ovDialog::OnCommand(IDOK, notifyCode);
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgLanguage

DlgLanguage::DlgLanguage()
{
    SetTitle(kBoxCaption);
    _buttonKind = 0;
    BuildTemplate();
}

bool DlgLanguage::OnInitDialog()
{
    BeginLayout();
    {
        FrameScope frame(*this, 17, 17);
        BeginIconAndText(*this, 1);
        DoubleBoxScope row(*this);
        AddStatic("msg1", "W\xE4hlen Sie Ihre Sprache / Select your language:", {});
        AddSpace(10, 0);
        {
            BeginHBox(10, 10);
            BoxScope buttons(*this);
            AddSpace(0, 1);
            AddButton("de", "   Deutsch   ", {});
            AddButton("en", "   English   ", {});
            AddButton("nl", "   Nederlands   ", {});
            AddButton("da", "   Dansk   ", {});
            AddSpace(0, 1);
        }
        AddStatic("msg2", "", {});
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

bool DlgLanguage::OnCommand(int id, int notifyCode)
{
    struct Choice
    {
        const char* button;
        const char* code;
        int index;
    };
    // Danish is "dk": the name of its settings file "Tavrin-dk.ini".
    static const Choice choices[] = {{"de", "de", 1}, {"en", "en", 0}, {"nl", "nl", 2}, {"da", "dk", 3}};
    for (const Choice& choice : choices) {
        if (id == GetId(choice.button)) {
            _code = choice.code;
            _index = choice.index;
            return ovDialog::OnCommand(IDOK, notifyCode);
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgInstallationError

DlgInstallationError::DlgInstallationError(const std::string& failure)
{
    SetTitle(kBoxCaption);
    _buttonKind = 0;
    BuildTemplate();
    const char* body =
        GetLanguage() == 1
            ? "Offenbar ist die Installation unvollst\xE4ndig oder besch\xE4" "digt.\n"
              "Vielleicht hat ein Virenschutzprogramm einige Dateien blockiert.\n\n"
              "L\xF6sung: Laden Sie das Setup-Programm von der Tavrin-\n"
              "Homepage herunter und installieren Sie das Programm, indem\n"
              "Sie das Setup-Programm von Hand starten."
            : "Apparently the installation is incomplete or corrupt.\nMaybe a virus protector has blocked some "
              "files.\n\nSolution: Download the setup program from the Tavrin-\nhomepage and install the program by "
              "manually starting\nthe setup program.";
    _lines.push_back(failure);
    _lines.emplace_back();
    for (std::string& line : SplitTrimmedLines(body))
        _lines.push_back(std::move(line));
}

bool DlgInstallationError::OnInitDialog()
{
    BeginLayout();
    {
        FrameScope frame(*this, 17, 17);
        BeginIconAndText(*this, 3);
        DoubleBoxScope row(*this);
        for (const std::string& line : _lines)
            AddStatic("", line.empty() ? " " : line, {});
        AddSpace(17, 0);
        {
            BeginHBox(10, 10);
            BoxScope centre(*this);
            AddSpace(0, 1);
            AddButton("show", "Open download page...", {0, 0, 37, 0});
            AddSpace(0, 1);
        }
        AddSpace(17, 0);
        {
            BeginHBox(10, 10);
            BoxScope centre(*this);
            AddSpace(0, 1);
            AddDefaultButton("IDOK", "Cancel", kBoxButton);
            AddSpace(0, 1);
        }
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

bool DlgInstallationError::OnCommand(int id, int notifyCode)
{
    if (id == GetId("show")) {
        _openDownloadPage = true;
        return ovDialog::OnCommand(IDOK, notifyCode);
    }
    return ovDialog::OnCommand(id, notifyCode);
}

std::string DownloadPageAddress(const std::string& languageCode)
{
    std::string page;
    SetIniSection("General");
    IniReadStringDefault("downloadPage", "https://www.tavrin.org/servicedownloads.php", page);
    ResetIniSection();
    return page + "?reason=fail001&lng=" + languageCode;
}

void ShowInstallationError(const std::string& failure)
{
    DlgInstallationError dialog(failure);
    dialog.DoModal();
    if (dialog._openDownloadPage)
        (void)RunProgramAndWait("xdg-open", {DownloadPageAddress(GetLanguageCode(GetLanguage()))}, 0, false);
}

// ---------------------------------------------------------------- the service

MessageAnswer DialogMessageUi::ShowMessage(const std::string& text, const std::string& caption,
                                           MessageButtons buttons, MessageIcon icon, MessageAnswer defaultAnswer)
{
    const bool question = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ||
                          buttons == MessageButtons::OkCancel;
    if (question) {
        const int kind = buttons == MessageButtons::YesNo ? 2 : buttons == MessageButtons::YesNoCancel ? 3 : 1;
        DlgMessage dialog(caption.c_str(), text.c_str(), kind, 2);
        dialog.SetPositionAtCursor(1);
        const int result = dialog.DoModal(MainWindowOwner());
        if (result == IDOK)
            return buttons == MessageButtons::OkCancel ? MessageAnswer::Ok : MessageAnswer::Yes;
        if (result == IDYES)
            return MessageAnswer::Yes;
        if (result == IDNO)
            return MessageAnswer::No;
        // Escape or the close box: Cancel where there is one, else No.
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    }
    if (icon == MessageIcon::Error && caption == kErrorCaption) {
        DlgMessage dialog(caption.c_str(), text.c_str(), 4, 3);
        dialog.DoModal(MainWindowOwner());
        return MessageAnswer::Ok;
    }
    // Plain messages of a quiet run go to the day's log; error boxes of the
    // program's own failures are shown even then.
    if (IsQuiet() && icon != MessageIcon::Error) {
        WriteLog("%s\n", text.c_str());
        return defaultAnswer;
    }
    return _plain.ShowMessage(text, caption, buttons, icon, defaultAnswer);
}

namespace {

std::unique_ptr<DialogMessageUi>& Installed()
{
    static std::unique_ptr<DialogMessageUi> installed;
    return installed;
}

} // namespace

void InstallMessageBoxes()
{
    auto& installed = Installed();
    UiServices* current = &TheUi();
    if (installed && current == installed.get())
        return;
    auto next = std::make_unique<DialogMessageUi>(*current);
    SetUiServices(next.get());
    // The one installed before stays alive until now: nothing refers to it.
    installed = std::move(next);
}

void RemoveMessageBoxes()
{
    auto& installed = Installed();
    if (!installed)
        return;
    if (&TheUi() == installed.get()) {
        SetUiServices(&installed->Plain());
    }
    installed.reset();
}
