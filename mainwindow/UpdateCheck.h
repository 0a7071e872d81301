// UpdateCheck.h: the check for a newer build.
//
// Off until the user names the address of an update description (ini section
// "Update", key "address"; empty by default). The request sends nothing but
// the program's product number, build and platform. The description is a Lua
// file that is read as data: it runs in a state without any library and with
// an instruction budget, and only its function "check" is called. A download
// address it gives is only ever opened in the browser (http and https), never
// downloaded or started by the program.
#pragma once

#include "interchange/export/UpdateCheckStatus.h"

#include <string>

class MainCommandPool;

// The address of the update description; "" when the check is off.
std::string UpdateCheckAddress();
// The request: the address with "?prod=", "&build=" and "&os=linux".
std::string UpdateRequestUrl(const std::string& address, bool ignoreBuild);
// Runs the description's "check" on the status's inputs; the results go into
// the status (code, offer text, download address). False with the status
// failed when the script cannot be run or "check" fails.
bool RunUpdateInfoScript(UpdateCheckStatus& status, const std::string& scriptPath);
// The worker's whole check: download (through "curl", each value one
// argument), then the script. A failed download fails the status, so the
// running state ends and a later start is taken.
void RunUpdateCheck(UpdateCheckStatus& status);
// Whether the download address may be opened: an http or https address.
bool IsOpenableUpdateLocation(const std::string& location);

// The program's check: one at a time on a worker thread; the main window
// collects the result on its timer (PollUpdateCheck) and shows it.
bool StartUpdateCheck(bool beta, bool shiftHeld);
void PollUpdateCheck(MainCommandPool& pool);
// The check at the program's start, when "autoUpdateCheck" is on and an
// address is set: skipped on the day the user last chose "Later" (ini
// section "General", "RecentAutoUpdateCheckDay"); the beta channel when
// "beta.ini" lies in the program folder. True when a check was started.
bool StartAutomaticUpdateCheck();
// The end of an automatic check: an offer is shown with Yes, No and Later,
// a failed script is reported; a failed download passes quietly.
void HandleAutomaticUpdateResult();
// The offer of an automatic check: Yes (true), No (the next start asks
// again) or Later (no automatic check again today).
bool OfferUpdate();
// Today's day of the year (0 to 365, local time).
int UpdateCheckDayOfYear();
// Deletes the user's copy of a data file when it equals the program's copy,
// so that the user takes the program's file again after an update.
void RemoveIdenticalUserCopy(const std::string& name);
// Waits for a running worker (at exit and in tests).
void JoinUpdateCheck();
UpdateCheckStatus& TheUpdateStatus();
// Shows the result of a finished check: the error, or the offer with
// Yes/No (Yes opens the download address in the browser), or the note.
void FinishUpdateCheck(MainCommandPool& pool);
