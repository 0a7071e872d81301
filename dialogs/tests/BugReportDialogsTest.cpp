// Tests of the bug report and the mail account: the mail program's argument
// list (one argument per value, never the password), the message text, the
// account written and read back with the password in a file only the user
// can read, the account dialog's password field, and a report sent through a
// stand-in mail program that records what it got.
#include "dialogs/BugReportDialogs.h"
#include "core/app/ProcessServices.h"

#include "core/app/Ini.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "dialogs/tests/ProgramDialogFixture.h"
#include "document/Doc.h"
#include "testing/TempFolder.h"

#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

MailConfig Account()
{
    MailConfig a;
    a.host = "smtp.example.org";
    a.email = "anna@example.org";
    a.auth = true;
    a.user = "anna";
    a.password = "s3cret \"pass\"";
    a.port = 587;
    a.name = "Anna";
    a.cc = true;
    return a;
}

TEST(BugReportArgumentsTest, EveryValueIsOneArgumentAndThePasswordIsNone)
{
    BugReport report;
    report.title = "Crash \"on\" save; rm -rf ~";
    report.document = "/home/anna/My Mass.tvn";
    const std::vector<std::string> args = BugReportArguments(Account(), report, "/tmp/m.txt", "to@example.org");
    const std::vector<std::string> expected = {
        "-attach", "/tmp/m.txt,text/plain,i", "-smtp", "smtp.example.org", "-port", "587", "-f", "anna@example.org",
        "-auth", "-user", "anna", "-starttls", "-auth", "-t", "to@example.org", "-cc", "anna@example.org", "-sub",
        "[Bugreport] Crash \"on\" save; rm -rf ~", "-attach", "/home/anna/My Mass.tvn,unknown,a"};
    EXPECT_EQ(args, expected);
    for (const std::string& arg : args)
        EXPECT_EQ(arg.find("s3cret"), std::string::npos) << arg;
}

TEST(BugReportMessageTest, TheMessageTable)
{
    BugReport report;
    report.type = 1;
    report.user = "Anna";
    report.date = "2026-12-16 08:05";
    report.build = 7;
    report.title = "Slur";
    report.document = "/home/anna/Mass.tvn";
    for (const char* body : {"goes wrong", "goes wrong\n"}) {
        report.body = body;
        EXPECT_EQ(BugReportMessage(report), "message =\n{\nuser=\"Anna\", \ndate=\"2026-12-16 08:05\", \ntype=\"pro\", \n"
                                            "build=7, \nattach=\"Mass.tvn\", \ntitle=[[Slur]], \n"
                                            "body=[[\ngoes wrong\n]]\n}\n")
            << body;
    }
}

class BugReportDialogsTest : public ProgramDialogFixture
{
protected:
    TempFolder folder;
};

TEST_F(BugReportDialogsTest, TheAccountIsReadBackAndThePasswordKeptApartAndPrivate)
{
    const std::string where = folder.Path().string();
    ASSERT_TRUE(Account().Save(where));
    const std::string account = ReadAll(MailConfig::AccountPath(where));
    EXPECT_EQ(account.find("s3cret"), std::string::npos) << account;
    EXPECT_NE(account.find("smtp.example.org"), std::string::npos) << account;
    const fs::perms perms = fs::status(MailConfig::PasswordPath(where)).permissions();
    EXPECT_EQ(perms & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    MailConfig back;
    ASSERT_TRUE(back.Load(where));
    EXPECT_EQ(back.host, "smtp.example.org");
    EXPECT_EQ(back.password, "s3cret \"pass\"");
    EXPECT_EQ(back.port, 587);
    EXPECT_TRUE(back.auth);
    EXPECT_TRUE(back.cc);
    EXPECT_EQ(back.name, "Anna");
    // Without a password there is no password file.
    MailConfig none = Account();
    none.password.clear();
    ASSERT_TRUE(none.Save(where));
    EXPECT_FALSE(fs::exists(MailConfig::PasswordPath(where)));
}

TEST_F(BugReportDialogsTest, ThePasswordFileHoldsTheScrambledBytesOnly)
{
    const std::string where = folder.Path().string();
    MailConfig account = Account();
    account.password = "caf\xE9 \"x\"";
    ASSERT_TRUE(account.Save(where));
    const std::string stored = ReadAll(MailConfig::PasswordPath(where));
    EXPECT_EQ(stored.find("caf"), std::string::npos) << stored;
    ASSERT_EQ(stored.front(), '{') << stored;
    // One signed number per byte of the password.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), ',') + 1, static_cast<long>(account.password.size())) << stored;
    EXPECT_NE(ReadAll(MailConfig::AccountPath(where)).find("no protection"), std::string::npos);
    MailConfig back;
    ASSERT_TRUE(back.Load(where));
    EXPECT_EQ(back.password, account.password);
}

TEST_F(BugReportDialogsTest, TheDefaultAccountIsTheProgramsAsItsSettingsGiveIt)
{
    MailConfig defaults = Account();
    defaults.SetDefaults();
    EXPECT_EQ(defaults.host, "mail.example.org");
    EXPECT_EQ(defaults.email, "bugreport@example.org");
    EXPECT_EQ(defaults.user, defaults.email);
    EXPECT_TRUE(defaults.auth);
    EXPECT_FALSE(defaults.cc);
    // What the user gave beside the connection stays.
    EXPECT_EQ(defaults.port, 587);
    EXPECT_EQ(defaults.name, "Anna");

    SetIniSection("BugReport");
    IniWriteString("host", "smtp.distribution.example");
    IniWriteString("password", "their-own");
    ResetIniSection();
    MailConfig theirs;
    theirs.SetDefaults();
    EXPECT_EQ(theirs.host, "smtp.distribution.example");
    EXPECT_EQ(theirs.password, "their-own");
}

TEST_F(BugReportDialogsTest, TheAccountDialogHidesThePasswordAndStoresOnOkOnly)
{
    for (const char* button : {"OK", "Cancel"}) {
        MailConfig account;
        DlgMailConfig dialog(account, "/home/anna/.config/tavrin/MailPassword");
        bool hidden = false, userEnabledBefore = true, userEnabledAfter = false;
        WhileOpen([&] {
            auto* pw = qobject_cast<QLineEdit*>(WidgetOf(dialog.GetItem("pw")));
            hidden = pw && pw->echoMode() == QLineEdit::Password;
            userEnabledBefore = WidgetOf(dialog.GetItem("usr"))->isEnabled();
            Click(dialog, "auth");
            userEnabledAfter = WidgetOf(dialog.GetItem("usr"))->isEnabled();
            Type(dialog, "host", "mail.example.org");
            Type(dialog, "pw", "geheim");
            Type(dialog, "port", "587");
            ClickButton(button);
        });
        const bool ok = dialog.DoModal() == 1;
        EXPECT_TRUE(hidden) << button;
        EXPECT_FALSE(userEnabledBefore) << button;
        EXPECT_TRUE(userEnabledAfter) << button;
        EXPECT_EQ(account.host, ok ? "mail.example.org" : "") << button;
        EXPECT_EQ(account.password, ok ? "geheim" : "") << button;
        EXPECT_EQ(account.port, ok ? 587 : 25) << button;
        EXPECT_EQ(account.auth, ok) << button;
    }
}

TEST_F(BugReportDialogsTest, AReportIsSentWithThePasswordOnlyInTheMailProgramsEnvironment)
{
    const std::string record = (folder.Path() / "record.txt").string();
    const std::string program = (folder.Path() / "fake-mail").string();
    {
        std::ofstream script(program);
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"arg:$a\"; done > '" << record << "'\n"
               << "echo \"env:$SMTP_USER_PASS\" >> '" << record << "'\nexit 0\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    const std::string log = (folder.Path() / "bugreports.log").string();
    DlgBugReport::SetLogPath(log);
    MailConfig account = Account();
    account.program = program;
    Doc doc;
    DlgBugReport dialog(doc, account);
    std::string status;
    WhileOpen([&] {
        Type(dialog, "title", "Slur \"bends\"");
        Type(dialog, "body", "The slur bends the wrong way.");
        Click(dialog, "send");
        status = dialog.Status();
        ClickButton("OK");   // sent: no question
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    DlgBugReport::SetLogPath("");
    EXPECT_EQ(status, "Email successfully sent");
    const std::string got = ReadAll(record);
    EXPECT_NE(got.find("arg:[Bugreport] Slur \"bends\"\n"), std::string::npos) << got;
    EXPECT_NE(got.find("env:s3cret \"pass\""), std::string::npos) << got;
    EXPECT_EQ(got.find("arg:s3cret"), std::string::npos) << got;
    const std::string logged = ReadAll(log);
    EXPECT_NE(logged.find("title=[[Slur \"bends\"]]"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("s3cret"), std::string::npos) << logged;
    EXPECT_EQ(getenv("SMTP_USER_PASS"), nullptr);
}

TEST_F(BugReportDialogsTest, NothingIsSentWithoutTitleAndOkAsksWhileUnsent)
{
    MailConfig account = Account();
    account.program = "/no/such/mail-program";
    Doc doc;
    DlgBugReport dialog(doc, account);
    std::string status;
    QString question;
    bool openAfterNo = false;
    WhileOpen([&] {
        Type(dialog, "body", "Something long enough");
        Click(dialog, "send");   // disabled without a title: nothing happens
        status = dialog.Status();
        WhileOpen([&] {
            question = StaticTexts(OpenDialog());
            ClickButton("No");
        });
        ClickButton("OK");
        openAfterNo = OpenDialog() != nullptr;
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(status, "");
    EXPECT_TRUE(question.contains("Message not sent. Quit anyway?")) << question.toStdString();
    EXPECT_TRUE(openAfterNo);
}


TEST_F(BugReportDialogsTest, TheScreenshotIsTakenWithTheDialogMovedAside)
{
    const std::string program = (folder.Path() / "fake-mail").string();
    {
        std::ofstream script(program);
        script << "#!/bin/sh\nexit 0\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    DlgBugReport::SetLogPath((folder.Path() / "bugreports.log").string());
    MailConfig account = Account();
    account.program = program;
    Doc doc;
    DlgBugReport dialog(doc, account);
    RECT before{}, during{}, after{};
    std::string picture;
    ScopedWindowGrabber grabber([&](ovWindow*, const std::string& fileName, std::string*) {
        during = GetWindowRect(dialog.GetWindow().Handle());
        picture = fileName;
        std::ofstream(fileName) << "GIF89a";
        return true;
    });
    WhileOpen([&] {
        Type(dialog, "title", "Beams");
        Type(dialog, "body", "The beam goes the wrong way.");
        Click(dialog, "pic");
        before = GetWindowRect(dialog.GetWindow().Handle());
        Click(dialog, "send");
        after = GetWindowRect(dialog.GetWindow().Handle());
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    DlgBugReport::SetLogPath("");
    EXPECT_EQ(fs::path(picture).filename(), "tavrin-screen.gif");
    EXPECT_EQ(during.right, 2) << "only the two rightmost pixels stay on the screen";
    EXPECT_EQ(during.top, before.top);
    EXPECT_EQ(during.right - during.left, before.right - before.left);
    EXPECT_EQ(after.left, before.left) << "the dialog comes back";
    EXPECT_EQ(after.top, before.top);
}

} // namespace
