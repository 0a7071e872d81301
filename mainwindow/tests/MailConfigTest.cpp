// MailConfigTest.cpp: the mail settings written and read back, the password
// never in clear in the file, and the default account from the settings.
#include "mainwindow/MailConfig.h"

#include "core/app/Ini.h"
#include "core/lua/Eexec.h"
#include "testing/AppTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class MailConfigTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
    }
};

} // namespace

TEST_F(MailConfigTest, EveryFieldReadsBackAndThePasswordIsNeverInTheFile)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "MailConfig.lua").string();
    MailConfig c;
    c.host = "smtp.example.net";
    c.email = "anna@example.net";
    c.auth = true;
    c.user = "anna";
    c.password = "s\xE9" "cret\"]]";   // non-ASCII and Lua quotes
    c.port = 587;
    c.name = "Anna B.";
    c.cc = true;
    c.HPUser = "T-17";
    ASSERT_TRUE(c.SaveTo(path));
    const std::string text = TempFolder::Read(path);
    EXPECT_EQ(text.rfind("-- Einstellungen f\xFCr Mailversand und Homepagezugriff\nmailconfig = {\n", 0), 0u) << text;
    EXPECT_EQ(text.find("cret"), std::string::npos) << text;
    // n bytes of password are n signed numbers.
    EXPECT_NE(text.find("password="), std::string::npos) << text;

    MailConfig back;
    back.LoadFrom(path);
    EXPECT_EQ(back.host, c.host);
    EXPECT_EQ(back.email, c.email);
    EXPECT_EQ(back.auth, c.auth);
    EXPECT_EQ(back.user, c.user);
    EXPECT_EQ(back.password, c.password);
    EXPECT_EQ(back.port, c.port);
    EXPECT_EQ(back.name, c.name);
    EXPECT_EQ(back.cc, c.cc);
    EXPECT_EQ(back.HPUser, c.HPUser);
}

TEST_F(MailConfigTest, AFileWithSomeKeysChangesOnlyThoseAndRunsNothing)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "MailConfig.lua").string();
    // The file only sets values: without libraries, os.execute is not there.
    std::ofstream(path) << "mailconfig = { host = 'h', port = 2525 }\nif os then os.execute('touch " +
                               (folder.Path() / "ran").string() + "') end\n";
    MailConfig c;
    c.LoadFrom(path);
    EXPECT_EQ(c.host, "h");
    EXPECT_EQ(c.port, 2525);
    EXPECT_EQ(c.password, "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "ran"));

    std::ofstream(path, std::ios::trunc) << "other = {}\n";
    MailConfig none;
    none.LoadFrom(path);
    EXPECT_EQ(none.host, "");
    EXPECT_EQ(none.port, 25);
}

TEST_F(MailConfigTest, DefaultsComeFromTheSettingsAndKeepAName)
{
    MailConfig c;
    c.name = "Kept";
    c.SetDefaults();
    EXPECT_EQ(c.password, "plumcedar");
    EXPECT_TRUE(c.auth);
    EXPECT_FALSE(c.cc);
    EXPECT_EQ(c.email, c.user);
    EXPECT_EQ(c.name, "Kept");

    SetIniSection("BugReport");
    ASSERT_TRUE(IniWriteString("host", "smtp.distribution.example"));
    ASSERT_TRUE(IniWriteString("password", "other"));
    ResetIniSection();
    MailConfig d;
    d.SetDefaults();
    EXPECT_EQ(d.host, "smtp.distribution.example");
    EXPECT_EQ(d.password, "other");
    // Scrambling does not leave zero bytes as zero bytes.
    EXPECT_NE(EexecEncrypt(std::string(4, '\0'), kEexecStandardKey), std::string(4, '\0'));
}
