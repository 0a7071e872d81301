// BugReportDialogs.cpp: the bug report, its message and argument list, and
// the mail account with its password file.
#include "dialogs/BugReportDialogs.h"

#include "Lib/Controls.h"
#include "Lib/MessageLoop.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "core/app/ProcessServices.h"
#include "core/files/FileDialog.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/lua/CLua.h"
#include "core/lua/Eexec.h"
#include "core/lua/LuaUserFile.h"
#include "core/lua/ParTab.h"
#include "core/text/Language.h"
#include "core/text/NativePath.h"
#include "dialogs/BoxScope.h"
#include "dialogs/MessageBoxes.h"
#include "document/Doc.h"
#include "platform/Process.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The password file holds the password scrambled, as a list of signed byte
// numbers ("{12,-5,33}"). The scrambling is reversible and no protection:
// only the file's rights (the user's alone) keep the password private; it
// keeps the password from being read off the screen or by a search for it.
std::string ScrambledPasswordText(const std::string& password)
{
    const std::string bytes = EexecEncrypt(password, CryptedStrVar::Key());
    std::string text = "{";
    for (size_t i = 0; i < bytes.size(); ++i)
        text += (i ? "," : "") + std::to_string(static_cast<int>(static_cast<signed char>(bytes[i])));
    return text + "}\n";
}

// The password of a password file; empty when the file holds no list of byte numbers.
std::string UnscrambledPassword(const std::string& text)
{
    const size_t open = text.find('{'), close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return {};
    std::string bytes;
    std::istringstream numbers(text.substr(open + 1, close - open - 1));
    for (std::string item; std::getline(numbers, item, ',');) {
        char* end = nullptr;
        const long value = std::strtol(item.c_str(), &end, 10);
        if (end == item.c_str() || value < -128 || value > 255)
            return {};
        bytes += static_cast<char>(value);
    }
    return EexecDecrypt(bytes, CryptedStrVar::Key());
}

std::unique_ptr<ParTab> MailConfigTable(MailConfig& c)
{
    auto tab = std::make_unique<ParTab>();
    tab->AddStr("host", &c.host);
    tab->AddStr("email", &c.email);
    tab->AddBool("auth", &c.auth);
    tab->AddStr("user", &c.user);
    tab->AddInt("port", &c.port);
    tab->AddStr("name", &c.name);
    tab->AddBool("cc", &c.cc);
    tab->AddStr("HPUser", &c.hpUser);
    tab->AddStr("program", &c.program);
    return tab;
}

std::string& BugReportLogOverride()
{
    static std::string path;
    return path;
}

std::string BugReportLogPath()
{
    if (!BugReportLogOverride().empty())
        return BugReportLogOverride();
    const std::string folder = ovGetApp() ? ovGetApp()->GetUserFolder() : GetTempFolder();
    return (fs::path(ToNativePath(folder)) / "bugreports.log").string();
}

bool AppendToBugLog(const std::string& text)
{
    std::ofstream out(ToNativePath(BugReportLogPath()), std::ios::binary | std::ios::app);
    out << std::string(80, '-') << "\n" << text;
    return static_cast<bool>(out.flush());
}

// The mail program: a path as it stands, a bare name from the program's
// "System" folder or else from the PATH; empty when there is none.
std::string FindMailProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return FindProgram(ToNativePath(program));
    return FindProgram(program, ovGetApp() ? fs::path(ToNativePath(ovGetApp()->GetProgramFolder())) / "System"
                                           : fs::path());
}

std::string FileNameOnly(const std::string& path)
{
    return fs::path(path).filename().string();
}

// Puts the password into the environment of the mail program for one run
// and takes it out again: it is neither on the command line nor in the log.
class ScopedMailPassword
{
public:
    explicit ScopedMailPassword(const MailConfig& account)
    {
        if (account.auth && !account.password.empty())
            setenv("SMTP_USER_PASS", account.password.c_str(), 1);
    }
    ~ScopedMailPassword() { unsetenv("SMTP_USER_PASS"); }
    ScopedMailPassword(const ScopedMailPassword&) = delete;
    ScopedMailPassword& operator=(const ScopedMailPassword&) = delete;
};

} // namespace

// -- the account -------------------------------------------------------------

void MailConfig::SetDefaults()
{
    // The program's own bug-report account is a setting (ini section
    // "BugReport"), so a distribution can give its own and no password sits in
    // the code's logic; the defaults are the program's.
    // The fields of the connection; the port, the tester code, the mail
    // program and a sender's name already given stay as they are.
    host = "mail.example.org";
    email = "bugreport@example.org";
    password = "plumcedar";
    SetIniSection("BugReport");
    IniReadString("host", host);
    IniReadString("mailbox", email);
    IniReadString("password", password);
    ResetIniSection();
    user = email;
    auth = true;
    cc = false;
    if (name.empty() && ovGetApp())
        name = ovGetApp()->_userName;
}

std::string MailConfig::AccountPath(const std::string& folder)
{
    return (fs::path(ToNativePath(folder)) / "MailConfig.lua").string();
}

std::string MailConfig::PasswordPath(const std::string& folder)
{
    return (fs::path(ToNativePath(folder)) / "MailPassword").string();
}

bool MailConfig::Load(const std::string& folder)
{
    std::error_code error;
    const std::string path = AccountPath(folder);
    if (!fs::exists(path, error))
        return false;
    // The file is data: it runs without the libraries that reach the system.
    const LuaStatePtr state = CLua::CreateStateFromFile(path, CLua::kLevelConfig);
    if (!state || !CLua::GetGlobalTable(state.get(), "mailconfig"))
        return false;
    MailConfigTable(*this)->ReadLua(state.get());
    CLua::Pop(state.get());
    std::ifstream in(PasswordPath(folder), std::ios::binary);
    const std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    password = UnscrambledPassword(secret);
    return true;
}

bool MailConfig::Save(const std::string& folder, std::string* error) const
{
    MailConfig copy = *this;
    std::ostringstream text;
    text << "-- MailConfig.lua (the password is kept apart, in \"MailPassword\", readable by the user alone;\n"
            "-- it is scrambled there, which is no protection: only the file's rights keep it private)\n"
            "mailconfig = {\n";
    auto tab = MailConfigTable(copy);
    tab->SetStyle(kStyleLua);
    tab->Write(text, false, 1);
    text << "}\n";
    bool damaged = false;
    if (!LuaUserFile::Replace(AccountPath(folder), text.str(), damaged, error))
        return false;
    const std::string secretPath = PasswordPath(folder);
    std::error_code failure;
    if (password.empty()) {
        fs::remove(secretPath, failure);
        return true;
    }
    // The file is made empty and closed to the others before the secret goes in.
    { std::ofstream create(secretPath, std::ios::binary | std::ios::trunc); }
    fs::permissions(secretPath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, failure);
    if (failure) {
        fs::remove(secretPath, failure);
        if (error)
            *error = "the password file cannot be made private: " + secretPath;
        return false;
    }
    std::ofstream out(secretPath, std::ios::binary | std::ios::trunc);
    out << ScrambledPasswordText(password);
    if (!out.flush()) {
        if (error)
            *error = "the password file cannot be written: " + secretPath;
        return false;
    }
    return true;
}

// -- message and arguments ---------------------------------------------------

std::string& BugReportRecipient()
{
    static std::string recipient = "bugreports@tavrin.org";
    return recipient;
}

std::string BugReportMessage(const BugReport& r)
{
    std::string m = "message =\n{\n";
    auto quoted = [&m](const char* key, const std::string& value) {
        m += std::string(key) + "=\"" + value + "\", \n";
    };
    quoted("user", r.user);
    quoted("date", r.date);
    quoted("type", r.type == 1 ? "pro" : "bug");
    m += "build=" + std::to_string(r.build) + ", \n";
    if (!r.document.empty())
        quoted("attach", FileNameOnly(r.document));
    if (!r.importFile.empty())
        quoted("import", FileNameOnly(r.importFile));
    if (!r.picture.empty())
        quoted("pic", FileNameOnly(r.picture));
    m += "title=[[" + r.title + "]], \n";
    m += "body=[[\n" + r.body;
    if (!r.body.empty() && r.body.back() != '\n')
        m += "\n";
    m += "]]\n}\n";
    return m;
}

std::vector<std::string> BugReportArguments(const MailConfig& a, const BugReport& r, const std::string& messageFile,
                                            const std::string& recipient)
{
    std::vector<std::string> args = {"-attach", messageFile + ",text/plain,i", "-smtp", a.host, "-port",
                                     std::to_string(a.port), "-f", a.email};
    if (a.auth) {
        // The password goes through the environment (SMTP_USER_PASS).
        args.insert(args.end(), {"-auth", "-user", a.user});
    }
    if (a.port == 587)
        args.insert(args.end(), {"-starttls", "-auth"});
    args.insert(args.end(), {"-t", recipient});
    if (a.cc)
        args.insert(args.end(), {"-cc", a.email});
    args.insert(args.end(), {"-sub", "[Bugreport] " + r.title});
    if (!r.document.empty())
        args.insert(args.end(), {"-attach", r.document + ",unknown,a"});
    if (!r.picture.empty())
        args.insert(args.end(), {"-attach", r.picture + ",image/gif,i"});
    if (!r.importFile.empty())
        args.insert(args.end(), {"-attach", r.importFile + ",unknown,a"});
    if (!r.extra.empty())
        args.insert(args.end(), {"-attach", r.extra + ",unknown,a"});
    return args;
}

// -- the account dialog --------------------------------------------------------

DlgMailConfig::DlgMailConfig(MailConfig& account, std::string passwordFile)
    : _account(account), _passwordFile(std::move(passwordFile))
{
    _resizable = true;
    Init("Einstellungen Email");
}

bool DlgMailConfig::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginGroupVBox("Tester", {0, 1, 0, 0});
            DoubleBoxScope group(*this);
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddLabeledEdit("name", _7_("Name: ", "Nachnamen: ", "", "", "", "", ""), 150, 0, ES_AUTOHSCROLL);
            AddSpace(5, 0);
            AddCheckbox("cc", _7_("Send cc to own address", "Kopie an die eigene Adresse", "", "", "", "", ""), {});
            AddSpace(0, 1);
        }
        AddSpace(10, 0);
        {
            BeginGroupVBox(_7_("Account", "Mailkonto", "", "", "", "", ""), {0, 1, 0, 0});
            DoubleBoxScope group(*this);
            BeginGridBox(2, 1, 0);
            BoxScope grid(*this);
            AddStatic("", _7_("Server: ", "Servernamen: ", "", "", "", "", ""), {});
            AddEdit("host", "", {150, 1, 0, 0}, ES_AUTOHSCROLL);
            AddStatic("", _7_("Email:", "Email-Adresse:", "", "", "", "", ""), {});
            AddEdit("mail", "", {150, 1, 0, 0}, ES_AUTOHSCROLL);
            AddStatic("", _7_("Port:", "Port:", "", "", "", "", ""), {});
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddEdit("port", "", {50, 0, 0, 0}, ES_AUTOHSCROLL);
                AddStatic("", " (normal:25,starttls:587)", {});
                AddSpace(0, 1);
            }
            AddStatic("", "", {});
            AddCheckbox("auth", _7_("Authentification required", "Anmeldung erforderlich", "", "", "", "", ""), {});
            AddStatic("", _7_("Username:", "Benutzername:", "", "", "", "", ""), {});
            AddEdit("usr", "", {150, 1, 0, 0}, ES_AUTOHSCROLL);
            AddStatic("", _7_("Password:", "Passwort:", "", "", "", "", ""), {});
            AddEdit("pw", "", {150, 1, 0, 0}, ES_AUTOHSCROLL | ES_PASSWORD);
            AddStatic("", "", {});
            AddStatic("pwnote", std::string(_7_("Kept in a file only you can read: ", "Gespeichert in einer Datei, die nur "
                                                "Sie lesen k\xF6nnen: ", "", "", "", "", "")) + _passwordFile,
                      {});
        }
        AddSpace(10, 0);
        BeginGroupVBox(_7_("", "Betatest-Homepage", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        BeginGridBox(2, 1, 0);
        BoxScope grid(*this);
        AddStatic("", _7_("Access code:", "Zugangsnamen: ", "", "", "", "", ""), {});
        AddEdit("hpus", "", {100, 0, 0, 0}, ES_AUTOHSCROLL);
        AddStatic("", "", {});
        AddStatic("", _7_("Customer id and ZIP-code", "(Kundennummer gefolgt von Postleitzahl)", "", "", "", "", ""), {});
    }
    EndLayout();
    const bool done = ovDialog::OnInitDialog();
    RefreshAuth();
    return done;
}

void DlgMailConfig::DataExchange()
{
    ExchangeInt("port", _account.port);
    ExchangeString("host", _account.host);
    ExchangeString("mail", _account.email);
    ExchangeString("usr", _account.user);
    ExchangeString("pw", _account.password);
    ExchangeString("name", _account.name);
    std::uint8_t auth = _account.auth ? 1 : 0;
    std::uint8_t cc = _account.cc ? 1 : 0;
    ExchangeCheckByte("auth", auth);
    ExchangeCheckByte("cc", cc);
    if (_exchangeMode == 2) {
        _account.auth = auth != 0;
        _account.cc = cc != 0;
    }
    ExchangeString("hpus", _account.hpUser);
}

void DlgMailConfig::RefreshAuth()
{
    const bool auth = IsDlgButtonChecked(_window.Handle(), GetId("auth")) == BST_CHECKED;
    EnableWindow(GetItem("usr"), auth);
    EnableWindow(GetItem("pw"), auth);
}

bool DlgMailConfig::OnCommand(int id, int notifyCode)
{
    RefreshAuth();
    return ovDialog::OnCommand(id, notifyCode);
}

// -- the report dialog ---------------------------------------------------------

int& DlgBugReport::ReportType()
{
    static int type = 0;
    return type;
}

void DlgBugReport::SetLogPath(const std::string& path)
{
    BugReportLogOverride() = path;
}

DlgBugReport::DlgBugReport(Doc& doc, const MailConfig& account) : _doc(doc), _account(account)
{
    _documentText = doc.GetPathOrName();
    std::error_code error;
    if (doc.GetFilePath() == _documentText) {
        const std::string capella = fs::path(_documentText).replace_extension("cap").string();
        if (!_documentText.empty() && fs::is_regular_file(ToNativePath(capella), error))
            _importFile = capella;
    } else {
        _importFile = doc.GetFilePath();
    }
    _resizable = true;
    Init("Sende Report");
}

bool DlgBugReport::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddGroupRadios("rtyp", _7_("bug|proposal", "Fehlermeldung|Vorschlag", "", "", "", "", ""), {});
            AddSpace(0, 1);
        }
        AddSpace(8, 0);
        AddStatic("", _7_("Title", "Titel (Kurzbeschreibung):", "", "", "", "", ""), {});
        AddEdit("title", "", {600, 10, 20, 0}, ES_AUTOHSCROLL);
        SetFixedPitchFont(GetItem("title"), 14);
        AddSpace(8, 0);
        AddStatic("", _7_("Message:", "Nachricht:", "", "", "", "", ""), {});
        AddEdit("body", "", {600, 10, 180, 1000}, ES_MULTILINE);
        SetFixedPitchFont(GetItem("body"), 14);
        AddSpace(5, 0);
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            {
                BeginVBox(0, 0);
                BoxScope column(*this);
                AddSpace(12, 0);
                AddStatic("", _7_("Attachments:", "Anh\xE4nge:", "", "", "", "", ""), {});
                AddSpace(5, 0);
                BeginHBox(0, 0);
                BoxScope indent(*this);
                AddSpace(10, 0);
                BeginVBox(0, 0);
                BoxScope boxes(*this);
                AddCheckbox("doc", _documentText, {});
                AddSpace(5, 0);
                AddCheckbox("imp", _importFile.empty() ? _7_("Attach import-file for current document",
                                                            "Importdatei des Dokuments anh\xE4ngen", "", "", "", "",
                                                            "")
                                                       : _importFile,
                            {});
                AddSpace(5, 0);
                AddCheckbox("pic", _7_("Screenshot", "Screenshot (Tavrin-Fenster)", "", "", "", "", ""), {});
                AddSpace(5, 0);
                BeginHBox(0, 0);
                BoxScope extra(*this);
                AddCheckbox("att1", "", {400, 1, 0, 0});
                AddButton("selatt1", " ... ", {20, 0, 20, 0});
            }
            BeginVBox(0, 0);
            BoxScope right(*this);
            AddButton("clr", _7_("Delete text", "Text l\xF6schen", "", "", "", "", ""), {80, 0, 0, 0});
            AddSpace(0, 1);
        }
        AddSpace(12, 0);
        BeginHBox(0, 0);
        BoxScope row(*this);
        AddButton("send", _7_("Send now", "Jetzt senden", "", "", "", "", ""), {150, 0, 0, 0});
        AddSpace(10, 0);
        AddStatic("status", "", {0, 1, 0, 0});
    }
    EndLayout();
    const bool done = ovDialog::OnInitDialog();
    if (_doc._modified)
        EnableWindow(GetItem("doc"), false);
    Refresh();
    return done;
}

void DlgBugReport::DataExchange()
{
    ExchangeString("title", _title);
    ExchangeString("body", _body);
    ExchangeCheckByte("doc", _withDocument);
    ExchangeCheckByte("imp", _withImport);
    ExchangeCheckByte("pic", _withPicture);
    if (_exchangeMode == 1)
        SetGroupSelection("rtyp", ReportType());
    else if (_exchangeMode == 2 && GetGroupSelection("rtyp") >= 0)
        ReportType() = GetGroupSelection("rtyp");
}

void DlgBugReport::Refresh()
{
    if (_importFile.empty())
        EnableWindow(GetItem("imp"), false);
    _title = GetWindowText(GetItem("title"));
    _body = GetWindowText(GetItem("body"));
    auto checked = [this](const char* name) {
        return static_cast<std::uint8_t>(IsDlgButtonChecked(_window.Handle(), GetId(name)) == BST_CHECKED);
    };
    _withDocument = checked("doc");
    _withPicture = checked("pic");
    _withImport = checked("imp");
    _withExtra = checked("att1") && !_extra.empty();
    const bool content = !_title.empty() && !_body.empty();
    EnableWindow(GetItem("send"), content || _withDocument || _withPicture || _withImport || _withExtra);
}

void DlgBugReport::SetStatus(const std::string& text)
{
    _status = text;
    SetWindowText(GetItem("status"), text);
}

bool DlgBugReport::Send()
{
    if (_title.empty() && !_withDocument) {
        SetStatus("Title missing.. nothing sent");
        return false;
    }
    if (_body.empty() && !_withDocument) {
        SetStatus("Message empty. .nothing sent");
        return false;
    }
    const std::string program = FindMailProgram(_account.program);
    if (program.empty()) {
        ShowError("Email-program not found!");
        return false;
    }
    BugReport report;
    report.type = ReportType();
    report.title = _title;
    report.body = _body;
    report.user = _account.name;
    report.build = App::GetBuildNumber();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    std::snprintf(date, sizeof date, "%4d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    report.date = date;
    const std::string temp = GetTempFolder();
    if (_withDocument)
        report.document = _documentText;
    if (_withPicture) {
        report.picture = (fs::path(ToNativePath(temp)) / "tavrin-screen.gif").string();
        const HWND mainWindow = static_cast<HWND>(TheOutput._owner);
        ovWindow main(mainWindow);
        // The picture is of the main window, not of this dialog over it: the
        // dialog steps aside, all but its two rightmost pixels off the screen,
        // and comes back once the picture is taken.
        const HWND self = GetWindow().Handle();
        const RECT place = GetWindowRect(self);
        const int aside = 2 - (place.right - place.left);
        SetWindowPos(self, aside, place.top);
        if (mainWindow)
            ShowWindow(mainWindow, true);
        ProcessPendingMessages();
        // The window's frame may shift the move once it is done; the right edge is what counts.
        const RECT moved = GetWindowRect(self);
        if (moved.right != 2) {
            SetWindowPos(self, aside + 2 - moved.right, place.top);
            ProcessPendingMessages();
        }
        const bool captured = CaptureWindow(&main, report.picture);
        SetWindowPos(self, place.left, place.top);
        if (mainWindow) {
            InvalidateRect(mainWindow, nullptr, true);
            UpdateWindow(mainWindow);
        }
        if (!captured)
            report.picture.clear();
    }
    if (_withImport)
        report.importFile = _importFile;
    if (_withExtra)
        report.extra = _extra;
    BugReport subject = report;
    if (report.title.empty() && (_withDocument || _withPicture || _withImport || _withExtra))
        report.title = "Dateianh\xE4nge";
    const std::string message = BugReportMessage(report);
    const std::string messageFile = (fs::path(ToNativePath(temp)) / "tmp-tavrin-mail.txt").string();
    {
        std::ofstream out(messageFile, std::ios::binary | std::ios::trunc);
        out << message;
    }
    (void)AppendToBugLog(message);
    const std::vector<std::string> args = BugReportArguments(_account, subject, messageFile, BugReportRecipient());
    std::string line = program;
    for (const std::string& arg : args)
        line += " " + arg;
    (void)AppendToBugLog(line + "\n");
    SetStatus("Send...");
    std::string result;
    {
        ScopedMailPassword secret(_account);
        result = RunProgramAndWait(program, args, 20000, true);
    }
    if (!result.empty()) {
        SetStatus(result);
        return false;
    }
    SetStatus("Email successfully sent");
    _sent = true;
    return true;
}

void DlgBugReport::OnOK()
{
    Refresh();
    const bool content = _title.size() > 1 || _body.size() > 6;
    if (content && !_sent && !AskYesNo("Message not sent. Quit anyway?"))
        return;
    ovDialog::OnOK();
}

bool DlgBugReport::OnCommand(int id, int notifyCode)
{
    if (id == GetId("send") && notifyCode == BN_CLICKED) {
        _exchangeMode = 2;
        DataExchange();
        Refresh();
        Send();
        return true;
    }
    if (id == GetId("clr") && notifyCode == BN_CLICKED) {
        // A new report starts from empty fields; the attachments stay.
        SetWindowText(GetItem("title"), "");
        SetWindowText(GetItem("body"), "");
    }
    if (id == GetId("selatt1") && notifyCode == BN_CLICKED) {
        FileDialog chooser;
        chooser.AddAllFilesFilter();
        chooser._folder = ovGetApp() ? ovGetApp()->GetProgramFolder() : std::string();
        ovWindow self = GetWindow();
        if (chooser.Run(&self)) {
            const std::string path = chooser.GetPath();
            _extra = path;
            SetWindowText(GetItem("att1"), path);
            CheckDlgButton(_window.Handle(), GetId("att1"), BST_CHECKED);
        }
    }
    if (id != IDOK && id != IDCANCEL)
        Refresh();
    return ovDialog::OnCommand(id, notifyCode);
}

// -- the commands ----------------------------------------------------------------

void RunBugReport(Doc& doc, ovWindow owner)
{
    if (doc._modified) {
        ShowMessage("Please save the current document first!");
        return;
    }
    const std::string folder = ovGetApp() ? ovGetApp()->GetUserFolder() : GetTempFolder();
    MailConfig account;
    if (!account.Load(folder) || account.email.empty())
        account.SetDefaults();
    if (account.name.empty() || account.host.empty()) {
        ShowMessage("Fill out 'Betatest -> Connection-settings' first.\nOtherwise no email can be sent.");
        return;
    }
    std::string error;
    if (!account.Save(folder, &error))
        ShowErrorF("%s", error.c_str());
    DlgBugReport dialog(doc, account);
    dialog.DoModal(owner);
}

void RunMailSetup(ovWindow owner)
{
    const std::string folder = ovGetApp() ? ovGetApp()->GetUserFolder() : GetTempFolder();
    MailConfig account;
    if (!account.Load(folder))
        account.SetDefaults();
    DlgMailConfig dialog(account, MailConfig::PasswordPath(folder));
    if (dialog.DoModal(owner) != 1)
        return;
    std::string error;
    if (!account.Save(folder, &error))
        ShowErrorF("%s", error.c_str());
}
