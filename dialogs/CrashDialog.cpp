// CrashDialog.cpp: the crash dialog.
#include "dialogs/CrashDialog.h"

#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"

DlgCrash::DlgCrash(const std::string& place, const std::string& reason, const std::string& tool)
    : _place(place), _reason(reason), _tool(tool)
{
    SetTitle("Crash");
    _buttonKind = 0;
    BuildTemplate();
}

bool DlgCrash::OnInitDialog()
{
    BeginLayout();
    {
        FrameScope frame(*this, 17, 17);
        {
            BeginGridBox(2, 1, 0);
            BoxScope grid(*this);
            AddStatic("", _7_("Place:", "Ort:", "Plaats:", "Sted:", "Plats:", "Endroit :", "M\xEDsto:"), {});
            AddStatic("place", _place, {});
            AddStatic("", _7_("Tool:", "Werkzeug:", "Gereedschap:", "V\xE6rkt\xF8j:", "Verktyg:", "Outil :",
                              "N\xE1stroj:"),
                      {});
            AddStatic("tool", _tool, {});
            AddStatic("", _7_("Reason:", "Ursache:", "Oorzaak:", "\xC5rsag:", "Orsak:", "Cause :", "P\xF8\xED\xE8ina:"),
                      {});
            AddStatic("reason", _reason, {});
        }
        AddSpace(17, 0);
        BeginHBox(10, 10);
        BoxScope centre(*this);
        AddSpace(0, 1);
        {
            BeginVBox(1, 0);
            BoxScope buttons(*this);
            AddDefaultButton("cont",
                             _7_("Ignore and try to proceed", "Ignorieren und weiterarbeiten",
                                 "Negeren en doorgaan", "Ignorer og forts\xE6t", "Ignorera och forts\xE4tt",
                                 "Ignorer et continuer", "Ignorovat a pokra\xE8ovat"),
                             {0, 1, 25, 0});
            AddSpace(3, 0);
            AddButton("save",
                      _7_("Save document (try it) and exit", "Dokument speichern (Versuch) und beenden",
                          "Document opslaan (poging) en afsluiten", "Gem dokumentet (fors\xF8g) og afslut",
                          "Spara dokumentet (f\xF6rs\xF6k) och avsluta", "Enregistrer le document (essai) et quitter",
                          "Ulo\x9Eit dokument (pokus) a skon\xE8it"),
                      {0, 1, 25, 0});
            AddSpace(3, 0);
            AddButton("exit",
                      _7_("Exit without saving", "Beenden ohne zu speichern", "Afsluiten zonder opslaan",
                          "Afslut uden at gemme", "Avsluta utan att spara", "Quitter sans enregistrer",
                          "Skon\xE8it bez ulo\x9E" "en\xED"),
                      {0, 1, 25, 0});
        }
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

bool DlgCrash::OnCommand(int id, int notifyCode)
{
    const int choice = id == GetId("cont") ? kContinue : id == GetId("save") ? kSaveAndExit
                                                       : id == GetId("exit") ? kExit
                                                                             : kNoChoice;
    if (choice != kNoChoice) {
        _result = choice;
        EndDialog(1);
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

int RunCrashDialog(const std::string& place, const std::string& reason, const std::string& tool)
{
    if (IsQuiet()) {
        WriteLog("Crash in %s (tool %s): %s\n", place.c_str(), tool.c_str(), reason.c_str());
        return DlgCrash::kExit;
    }
    DlgCrash dialog(place, reason, tool);
    dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    return dialog.Result();
}
