// AnsweringFileDialogs.h: a file chooser for tests that answers with one
// path (or cancels while none is set) and keeps what it was asked.
#pragma once

#include "core/files/FileDialog.h"

#include <string>
#include <utility>
#include <vector>

class AnsweringFileDialogs : public FileDialogService
{
public:
    FileDialogAnswer Run(const FileDialog& dialog, ovWindow*) override
    {
        title = dialog._title;
        filters = dialog._filters;
        FileDialogAnswer answer;
        if (!chosen.empty()) {
            answer.outcome = FileDialogAnswer::Chosen;
            answer.paths = {chosen};
        }
        return answer;
    }
    bool ChooseFolder(std::string&, const std::string&, const std::string&, ovWindow*) override { return false; }

    std::string chosen;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;
};
