// MailConfig.h: the connection data of bug reports sent by mail and the
// tester code of the testers' web page, kept in the user file
// "MailConfig.lua" as the table "mailconfig".
//
// The password is stored scrambled (the eexec byte cipher): that only keeps
// it out of plain sight in the file, it is no protection. It is never written
// to a log, a trace or a command line. The account a bug report uses when the
// user has set up none is a setting of its own (ini section "BugReport":
// "host", "mailbox", "password"), with the program's account as default.
#pragma once

#include <cstdint>
#include <string>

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
    std::string HPUser;
    std::string fileName = "MailConfig.lua";

    // The initial values, then the file's table (when the file is there);
    // a file without the table, or a key it lacks, keeps those values.
    void Load();
    // Loads from a given file (Load uses the user file).
    void LoadFrom(const std::string& path);
    // Writes the whole record, the password scrambled; false when the file
    // cannot be written.
    bool Save() const;
    bool SaveTo(const std::string& path) const;
    // The file's text.
    std::string Text() const;
    // The account used when the record has no sender: the "BugReport"
    // settings, authentication on, no copy; the user's name when none is set.
    void SetDefaults();
};

// The default bug-report account, as the settings give it.
struct BugReportAccount
{
    std::string host;
    std::string mailbox;
    std::string password;
};
BugReportAccount DefaultBugReportAccount();
