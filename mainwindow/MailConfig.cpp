// MailConfig.cpp: the mail settings' file, read in a Lua state without
// libraries, and written with the password scrambled.
#include "mainwindow/MailConfig.h"

#include "core/app/App.h"
#include "core/app/Ini.h"
#include "core/files/FileUtils.h"
#include "core/lua/CLua.h"
#include "core/lua/ParTab.h"
#include "core/diag/Trace.h"

#include <lua.hpp>

#include <fstream>
#include <stdexcept>
#include <sstream>

namespace {

// The table's keys in their fixed order; the password is the scrambled entry.
void Describe(ParTab& table, MailConfig& c)
{
    table.AddStr("host", &c.host);
    table.AddStr("email", &c.email);
    table.AddBool("auth", &c.auth);
    table.AddStr("user", &c.user);
    table.AddCryptedStr("password", &c.password);
    table.AddInt("port", &c.port);
    table.AddStr("name", &c.name);
    table.AddBool("cc", &c.cc);
    table.AddStr("HPUser", &c.HPUser);
}

} // namespace

BugReportAccount DefaultBugReportAccount()
{
    // The program's own account, as settings: a distribution sets its own.
    BugReportAccount account{"mail.example.org", "bugreport@example.org", "plumcedar"};
    SetIniSection("BugReport");
    IniReadString("host", account.host);
    IniReadString("mailbox", account.mailbox);
    IniReadString("password", account.password);
    ResetIniSection();
    return account;
}

void MailConfig::Load()
{
    LoadFrom(ovGetApp() ? ovGetApp()->GetUserFilePath(fileName) : std::string());
}

void MailConfig::LoadFrom(const std::string& path)
{
    const std::string keepName = fileName;
    *this = MailConfig{};
    fileName = keepName;
    if (path.empty() || !FileExist(path))
        return;
    LuaStatePtr L = CLua::NewState(CLua::kLevelNone);
    if (!L) {
        Trace("Error Initializing lua\n");
        return;
    }
    (void)CLua::DoFile(L, path);
    if (!L || !CLua::GetGlobalTable(L.get(), "mailconfig")) {
        Trace("err1\n");
        return;
    }
    // Only the keys the file holds change (a scrambled entry would otherwise
    // empty its value when missing).
    ParTab table;
    Describe(table, *this);
    for (size_t i = 0; i < table.Size(); ++i) {
        ParTabEntry* entry = table.At(i);
        lua_getfield(L.get(), -1, entry->Name().c_str());
        const bool present = !lua_isnil(L.get(), -1);
        lua_pop(L.get(), 1);
        if (!present)
            continue;
        try {
            entry->ReadLua(L.get());
        } catch (const std::runtime_error&) {
            // a value of the wrong kind keeps the field as it was
        }
    }
    CLua::Pop(L.get());
}

std::string MailConfig::Text() const
{
    MailConfig copy = *this;
    ParTab table;
    Describe(table, copy);
    table.SetStyle(4);
    std::ostringstream out;
    out << "-- Einstellungen f\xFCr Mailversand und Homepagezugriff\n";
    out << "mailconfig = {\n";
    table.Write(out, false, 1);
    out << "}\n";
    return out.str();
}

bool MailConfig::SaveTo(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Text();
    return static_cast<bool>(out.flush());
}

bool MailConfig::Save() const
{
    return ovGetApp() && SaveTo(ovGetApp()->GetUserFilePath(fileName));
}

void MailConfig::SetDefaults()
{
    const BugReportAccount account = DefaultBugReportAccount();
    host = account.host;
    email = account.mailbox;
    user = account.mailbox;
    password = account.password;
    auth = true;
    cc = false;
    if (name.empty() && ovGetApp())
        name = ovGetApp()->_userName;
}
