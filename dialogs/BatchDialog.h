// BatchDialog.h: the set-up of a job over the document files of a folder
// tree (count them, list their versions, convert them, export them as Oxel).
// The root folder and the file pattern are kept in "batchsettings.lua".
#pragma once

#include "Lib/Dialog.h"

#include <string>

struct BatchJobChoice
{
    enum Task { kCount = 0, kListVersions = 1, kConvert = 2, kExportOxel = 3 };
    std::string root;
    std::string pattern = "*.tvn";
    int task = kCount;
    bool subfolders = true;
};

class DlgBatch : public TDialog<DlgBatch>
{
public:
    // `job` is edited on OK only; the constructor reads "batchsettings.lua"
    // into it when the file exists.
    explicit DlgBatch(BatchJobChoice& job);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // "batchsettings.lua" in the user's folder.
    static std::string SettingsPath();
    // The file's text for a root and a pattern (reads back to both).
    static std::string SettingsText(const std::string& root, const std::string& pattern);
    // Root and pattern from the file; false when it is missing or unreadable.
    static bool ReadSettings(const std::string& path, std::string& root, std::string& pattern);
    // The explanation of a task in the interface language.
    static const char* Explanation(int task);

private:
    void ShowExplanation();

    BatchJobChoice& _job;
};
