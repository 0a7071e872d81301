// BugReportDialogs.h: the testers' bug report sent through an outside mail
// program, and the mail account it uses. The password never goes on a
// command line, into a log or into the account file: it is kept in a file
// of its own that only the user may read, and handed to the mail program
// through its environment.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class Doc;

struct MailConfig
{
    std::string host;
    std::string email;
    bool auth = false;
    std::string user;
    std::string password;
    int32_t port = 25;
    std::string name;
    bool cc = false;
    std::string hpUser;
    // The mail program; a bare name is looked up in the program's "System"
    // folder, then on the PATH.
    std::string program = "mailsend";

    // The program's account (ini section "BugReport", with the program's
    // values): server, mailbox as sender and login, password, authentication
    // on, no copy; the sender's name becomes the user's when none is given.
    // Port, tester code and mail program stay.
    void SetDefaults();
    // "MailConfig.lua" (table "mailconfig", without the password) and the
    // password file in `folder`; false when the account file is missing or
    // damaged (the fields then stay).
    bool Load(const std::string& folder);
    // Writes both; the password file gets the user's read and write rights
    // only. False with the reason in `error`.
    bool Save(const std::string& folder, std::string* error = nullptr) const;

    static std::string AccountPath(const std::string& folder);
    static std::string PasswordPath(const std::string& folder);
};

// What one report holds.
struct BugReport
{
    int type = 0;                 // 0 bug, 1 proposal
    std::string title;
    std::string body;
    std::string document;         // attached when set
    std::string importFile;
    std::string picture;
    std::string extra;
    std::string user;
    std::string date;             // "2026-12-16 08:05"
    int build = 0;
};

// The Lua text of the message ("message = { ... }").
std::string BugReportMessage(const BugReport& report);
// The mail program's arguments after the program itself: the message file,
// the server, the sender, the account's user name (never the password), the
// recipient, copy, subject and attachments, each one argument.
std::vector<std::string> BugReportArguments(const MailConfig& account, const BugReport& report,
                                            const std::string& messageFile, const std::string& recipient);
// The address the reports go to (a setting, "bugreports@tavrin.org" unless set).
std::string& BugReportRecipient();

class DlgMailConfig : public TDialog<DlgMailConfig>
{
public:
    // Edits `account` in place on OK; `passwordFile` is named in the dialog.
    DlgMailConfig(MailConfig& account, std::string passwordFile);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void RefreshAuth();

    MailConfig& _account;
    std::string _passwordFile;
};

class DlgBugReport : public TDialog<DlgBugReport>
{
public:
    DlgBugReport(Doc& doc, const MailConfig& account);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnOK() override;

    // Sends now; the status field says how it went. True when sent.
    bool Send();
    const std::string& Status() const { return _status; }
    // The report type kept for the program run.
    static int& ReportType();
    // Where the report log goes (tests; empty: the user folder's
    // "bugreports.log").
    static void SetLogPath(const std::string& path);

private:
    void Refresh();
    void SetStatus(const std::string& text);

    Doc& _doc;
    MailConfig _account;
    std::string _title;
    std::string _body;
    std::string _documentText;
    std::string _importFile;
    std::string _extra;
    std::uint8_t _withDocument = 0;
    std::uint8_t _withPicture = 0;
    std::uint8_t _withImport = 0;
    std::uint8_t _withExtra = 0;
    bool _sent = false;
    std::string _status;
};

// "Program_Bugreport" and "SetupTesterAcccount" on the program's document.
void RunBugReport(Doc& doc, ovWindow owner);
void RunMailSetup(ovWindow owner);
