// CrashDialog.h: the dialog shown when a failure escapes a handler of the
// score window or a command: where and why, and the choice to go on, to try
// to save and end, or to end at once.
#pragma once

#include "Lib/Dialog.h"

#include <string>

class DlgCrash : public TDialog<DlgCrash>
{
public:
    // The choice: closed without one (Escape, the close box), go on, save
    // and end, end without saving.
    enum Choice { kNoChoice = -1, kContinue = 0, kSaveAndExit = 1, kExit = 2 };

    DlgCrash(const std::string& place, const std::string& reason, const std::string& tool);
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;

    int Result() const { return _result; }

private:
    std::string _place;
    std::string _reason;
    std::string _tool;
    int _result = kNoChoice;
};

// Runs the crash dialog over the main window and gives its choice; in a
// quiet run nobody can answer: the failure goes to the log and the answer
// is "end" (a failure code follows).
int RunCrashDialog(const std::string& place, const std::string& reason, const std::string& tool);
