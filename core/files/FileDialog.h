// FileDialog.h: the open and save dialogs and the folder chooser, as the rest
// of the program sees them.
//
// The dialogs themselves are drawn by the window library, which installs a
// FileDialogService; until it does (batch runs, tests) the headless service
// answers every dialog as cancelled. FileDialog keeps the fields callers fill
// in and read back, and turns the service's answer into them.
#pragma once

#include "platform/ScopedHook.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ovWindow;
class FileDialog;

// What a dialog gave back.
struct FileDialogAnswer
{
    enum Outcome { Chosen, Cancelled, Failed };
    Outcome outcome = Cancelled;
    uint32_t errorCode = 0;           // with Failed: the dialog's own error number
    std::vector<std::string> paths;   // with Chosen: the full path of each chosen file
};

class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // Shows the dialog that `dialog` describes (title, folder, fileName,
    // defaultExtension, filters, filterIndex, save, multiple) over `owner`.
    virtual FileDialogAnswer Run(const FileDialog& dialog, ovWindow* owner) = 0;
    // The folder chooser: true with the chosen folder in `chosen`.
    virtual bool ChooseFolder(std::string& chosen, const std::string& startFolder,
                              const std::string& title, ovWindow* owner) = 0;
};

// Answers every dialog as cancelled.
class HeadlessFileDialogService : public FileDialogService
{
public:
    FileDialogAnswer Run(const FileDialog& dialog, ovWindow* owner) override;
    bool ChooseFolder(std::string& chosen, const std::string& startFolder,
                      const std::string& title, ovWindow* owner) override;
};

// The installed service; the headless one until SetFileDialogService is called.
FileDialogService& TheFileDialogService();
// Installs `service` (not owned; nullptr restores the headless one).
void SetFileDialogService(FileDialogService* service);
using ScopedFileDialogService = ScopedHook<&SetFileDialogService>;   // tests

class FileDialog
{
public:
    FileDialog() = default;

    // `pattern` may hold several wildcards separated by ';' ("*.bmp;*.png").
    void AddFilter(const std::string& description, const std::string& pattern);
    // "All files" with "*.*".
    void AddAllFilesFilter();
    // "GIF", "BMP", "JPG", "PNG", "TIF", each with "*." and its name.
    void AddImageFormatFilters();

    // True when the user chose a file. Afterwards, for one file: path is its
    // full path, chosenName its name, folder its folder. With multiple set and
    // several files chosen: path is their folder (no trailing separator),
    // names their names, folder that folder with its separator. A cancelled or
    // failed dialog changes nothing; a failure's error number is shown only
    // while the extended functions are on.
    bool Run(ovWindow* owner = nullptr);

    std::string GetPath() const { return _path; }

    // The filters as the service shows them: the list, or "*.*" with "*.*"
    // when none was added.
    std::vector<std::pair<std::string, std::string>> EffectiveFilters() const;

    std::string _title;             // empty: the dialog's own caption
    std::string _folder;            // start folder; afterwards the chosen file's folder
    std::string _fileName;          // name proposed in the dialog
    std::string _defaultExtension;  // added to a typed name without extension
    int _filterIndex = 0;           // filter shown first (0-based); never read back
    bool _save = false;
    bool _multiple = false;         // open dialog only
    // Save dialog: whether the dialog itself asks before a chosen file is
    // replaced. A caller that changes the chosen name asks for the file it
    // will really write, and turns this off.
    bool _askOverwrite = true;

    std::string _path;
    std::string _chosenName;
    std::vector<std::string> _names;
    std::vector<std::pair<std::string, std::string>> _filters;  // description, pattern
};

// The folder chooser: true with the chosen folder in `chosen`; a cancelled
// chooser leaves `chosen` alone.
bool BrowseForFolder(std::string& chosen, const std::string& startFolder, const std::string& title,
                     ovWindow* owner = nullptr);
