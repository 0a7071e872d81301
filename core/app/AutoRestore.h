// AutoRestore.h: restore files that name the document and the autosave file of
// a running instance, and the detection of crashed instances at start-up.
//
// Each running copy of the program holds the instance lock of its number
// (1 to 10). While it edits a document it keeps "AutoRestore_" + n + ".txt"
// in the autosave folder (the documents folder's "Autosave/"): two lines, the
// document's path and the autosave file's path. Saving or closing removes the
// file; a crash leaves it, and the next start recovers the autosave file.
//
// Folders and paths are the file system's bytes (UTF-8), kept in the restore
// file as they are; either separator works.
#pragma once

#include <string>
#include <string_view>

// The instance lock name of instance `instance`: "OstrevanSoftTVN1" + n.
std::string InstanceMutexName(int instance);
// "AutoRestore_" + n + ".txt" and "autosave_" + n + ".tvn".
std::string AutoRestoreFileName(int instance);
std::string AutosaveFileName(int instance);

// Writes the instance's restore file anew: the document path, then the
// instance's autosave path, each ended by a line break. The folder is made
// when missing. False when the file cannot be written (nobody is told).
bool WriteAutoRestoreInfo(std::string_view autosaveFolder, int instance,
                          std::string_view documentPath);
// Deletes the instance's restore file; true when none is left.
bool RemoveAutoRestoreInfo(std::string_view autosaveFolder, int instance);

// Looks for the restore file of an instance that is not running (its lock is
// free) and whose autosave file exists, instances 1 to 10 in order. The first
// one found wins: its lock is taken and kept for the life of the process (so
// this start takes another number), the notice is shown, the restore file is
// deleted, the paths go to the caller and the result is true. A restore file
// whose autosave file is missing stays where it is and the search goes on.
bool CheckCrashedInstances(std::string_view autosaveFolder, std::string& autosavePath,
                           std::string& documentPath);

// The same for the running program: its autosave folder and instance number
// (App::GetAutosaveFolder, App::GetInstanceNumber).
bool WriteAutoRestoreInfo(std::string_view documentPath);
bool RemoveAutoRestoreInfo();
bool CheckCrashedInstances(std::string& autosavePath, std::string& documentPath);

// The notice text of the current language; "%s" stands for the document path.
const char* ShowCrashNotice();

// Gives up the instance lock CheckCrashedInstances took (tests start afresh).
void ReleaseCrashDetectionLock();
