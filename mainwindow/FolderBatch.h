// FolderBatch.h: the batch over a folder tree of document files: count them,
// list their file versions, convert them to the current native format or
// export them as Oxel files, one file at a time, each failure a result line.
#pragma once

#include "core/stream/CommentedInt.h"

#include <functional>
#include <string>
#include <vector>

struct FolderBatchSettings
{
    enum Task { kCount = 0, kListVersions = 1, kConvert = 2, kExportOxel = 3 };
    std::string root;          // empty: the user's documents folder
    std::string mask = "*.tvn";
    bool subfolders = true;
    int task = kCount;
};

class FolderBatch
{
public:
    // The question before files are rewritten; true: go on.
    using Confirm = std::function<bool(const std::string& question)>;

    // Runs the task and gives the result lines. A root that does not exist
    // is said once (through `say`) and lists nothing.
    static std::vector<std::string> Run(FolderBatchSettings settings, const Confirm& confirm,
                                        const std::function<void(const std::string&)>& say);
    // The file read into a document of its own and written back in the
    // current native format under its own name, its old content kept as
    // "<title>-backup.tvk" beside it and its file time kept. A file that does
    // not load is left as it is. 0 on success, else the failure with a line.
    static CommentedInt ResaveDocumentFile(const std::string& path, std::vector<std::string>& lines);
    // The file read into a document of its own and written as an Oxel file
    // beside it; nothing is written for a file that does not load.
    static CommentedInt ExportDocumentFileToOxel(const std::string& path, std::vector<std::string>& lines);
    // An old backup file: its path holds "backup-".
    static bool IsOldBackup(const std::string& path);
    // The position from which paths are shown so that one character before
    // their first difference stays visible.
    static size_t CommonCut(const std::vector<std::string>& paths);
};
