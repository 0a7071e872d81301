// FileDialog.cpp: the open and save dialogs and the folder chooser, as the
// rest of the program sees them.
#include "core/files/FileDialog.h"

#include "core/diag/Assert.h"
#include "core/app/App.h"
#include "core/text/Language.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"

#include <algorithm>

namespace {

HeadlessFileDialogService gHeadless;
FileDialogService* gService = &gHeadless;

void UseForwardSlashes(std::string& path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
}

} // namespace

FileDialogAnswer HeadlessFileDialogService::Run(const FileDialog&, ovWindow*)
{
    return {};
}

bool HeadlessFileDialogService::ChooseFolder(std::string&, const std::string&, const std::string&,
                                             ovWindow*)
{
    return false;
}

FileDialogService& TheFileDialogService()
{
    return *gService;
}

void SetFileDialogService(FileDialogService* service)
{
    AssertGuiThread();
    gService = service ? service : &gHeadless;
}

void FileDialog::AddFilter(const std::string& description, const std::string& pattern)
{
    _filters.emplace_back(description, pattern);
}

void FileDialog::AddAllFilesFilter()
{
    AddFilter(_7_("All files", "Alle Dateitypen", "Alle bestandstypen", "Alle filtyper",
                  "Alla filtyper", "", "V\x9A" "echny typy dat"),
              "*.*");
}

void FileDialog::AddImageFormatFilters()
{
    for (const char* format : {"GIF", "BMP", "JPG", "PNG", "TIF"})
        AddFilter(format, std::string("*.") + format);
}

std::vector<std::pair<std::string, std::string>> FileDialog::EffectiveFilters() const
{
    if (_filters.empty())
        return {{"*.*", "*.*"}};
    return _filters;
}

bool FileDialog::Run(ovWindow* owner)
{
    UseForwardSlashes(_folder);
    const FileDialogAnswer answer = TheFileDialogService().Run(*this, owner);
    if (answer.outcome == FileDialogAnswer::Failed) {
        if (ovGetApp()->_extendedFunctions)
            ShowMessage(std::to_string(answer.errorCode).c_str());
        return false;
    }
    if (answer.outcome != FileDialogAnswer::Chosen || answer.paths.empty())
        return false;

    if (_multiple && answer.paths.size() > 1) {
        // Several files: their folder, and their names.
        std::string folder = GetPathOnly(answer.paths[0]);
        _folder = folder;
        if (folder.size() > 1 && IsPathSeparator(folder.back()))
            folder.pop_back();
        _path = folder;
        _names.clear();
        for (const std::string& path : answer.paths)
            _names.push_back(GetFileNameFromPath(path));
        return true;
    }
    _path = answer.paths[0];
    _names.clear();
    if (!_multiple)
        _chosenName = GetFileNameFromPath(_path);
    _folder = GetPathOnly(_path);
    return true;
}

bool BrowseForFolder(std::string& chosen, const std::string& startFolder, const std::string& title,
                     ovWindow* owner)
{
    std::string start = startFolder;
    UseForwardSlashes(start);
    std::string folder;
    if (!TheFileDialogService().ChooseFolder(folder, start, title, owner) || folder.empty())
        return false;
    chosen = folder;
    return true;
}
