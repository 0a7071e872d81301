// AboutDialog.cpp: the about dialog and its system information.
#include "dialogs/AboutDialog.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/TranslationTable.h"
#include "dialogs/BoxScope.h"
#include "files/oxel/ScriptImport.h"
#include "platform/UiServices.h"

#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr const char* kDisplayName = "Tavrin";

const std::string& Rule()
{
    static const std::string rule(40, '=');
    return rule;
}

} // namespace

DlgAbout::DlgAbout()
{
    SetTitle(std::string("About ") + kDisplayName);
    _buttonKind = 0;
    BuildTemplate();
    _picture.Load("about.png");
    _shift = TheUi().IsShiftDown();
}

std::string DlgAbout::VersionText(int major, int minor)
{
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    while (text.size() >= 2 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    return text;
}

bool DlgAbout::OnInitDialog()
{
    BeginLayout();
    {
        FrameScope margins(*this, 15, 15);
        BeginHBox(10, 10);
        BoxScope row(*this);
        if (!_picture.IsNull()) {
            AddBitmapStatic("picture", _picture);
            AddSpace(15, 0);
        }
        BeginVBox(10, 10);
        BoxScope text(*this);
        const App* app = ovGetApp();
        AddStatic("name", std::string(kDisplayName) + (app && app->_beta ? " (Beta)" : ""), {});
        // Two columns: the labels, then their values.
        {
            BeginHBox(10, 10);
            BoxScope columns(*this);
            const bool developer = app && app->_extendedFunctions;
            {
                BeginVBox(10, 10);
                BoxScope labels(*this);
                AddStatic("", _7_("Program version:", "Programmversion:", "", "", "", "", ""), {});
                AddStatic("", _7_("Build number:", "Build-Nummer:", "", "", "", "", ""), {});
                if (developer)
                    AddStatic("", "Source-Control-ID:", {});
            }
            BeginVBox(10, 10);
            BoxScope values(*this);
            AddStatic("version", VersionText(App::GetMajorVersion(), App::GetMinorVersion()), {});
            AddStatic("build", std::to_string(App::GetBuildNumber()), {});
            if (developer)
                AddStatic("", "33380[M1-u2]", {});
        }
        AddSpace(0, 1);
        AddStatic("", _7_("A music-notation editor.", "Ein Notensatzprogramm.", "Een muzieknotatieprogramma.",
                          "Et nodeskrivningsprogram.", "Ett notskrivningsprogram.", "Un \xE9" "diteur de partitions.",
                          "Editor notov\xE9ho z\xE1pisu."),
                  {});
        AddStatic("", _7_("Written by the Tavrin authors.", "Geschrieben von den Tavrin-Autoren.",
                          "Geschreven door de Tavrin-auteurs.", "Skrevet af Tavrin-forfatterne.",
                          "Skrivet av Tavrin-f\xF6rfattarna.", "\xC9" "crit par les auteurs de Tavrin.",
                          "Napsali auto\xF8i Tavrinu."),
                  {});
        AddSpace(10, 1);
        if (_shift) {
            BeginHBox(10, 10);
            BoxScope centre(*this);
            AddSpace(0, 1);
            AddButton("sys", _7_("System information", "Systeminformationen", "", "", "", "", ""), {});
            AddSpace(0, 1);
        }
        AddSpace(0, 1);
        BeginHBox(10, 10);
        BoxScope ok(*this);
        AddSpace(0, 1);
        AddDefaultButton("IDOK", "OK", {70, 0, 30, 0});
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

std::string DlgAbout::SystemInformation()
{
    const App* app = ovGetApp();
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    const char* user = std::getenv("USER");
    struct utsname system{};
    const bool known = ::uname(&system) == 0;
    std::string text;
    auto line = [&text](const std::string& l) { text += l + "\n"; };
    line(Rule());
    line(_7_("System information:", "Systeminformationen:", "", "", "", "", ""));
    line(Rule());
    line(std::string("computer = ") + host);
    line(std::string("user     = ") + (user ? user : ""));
    line(std::string("admin    = ") + (::geteuid() == 0 ? "yes" : "no"));
    line(std::string("ext_func = ") + (app && app->_extendedFunctions ? "yes" : "no"));
    line(std::string("system   = ") + (known ? std::string(system.sysname) + " " + system.release : "?"));
    line("dpi = " + std::to_string(app && app->_dpi > 0 ? app->_dpi : 96));
    line("trn = " + TheTranslationTable.GetVersion());
    line("lua = 501");
    line("lua = Lua 5.1");
    line(Rule());
    line(GetCapellaScriptVersion());
    line(GetGuitarProScriptVersion());
    line(Rule());
    return text;
}

bool DlgAbout::OnCommand(int id, int notifyCode)
{
    if (id == GetId("sys")) {
        ShowMessageStr(SystemInformation());
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
