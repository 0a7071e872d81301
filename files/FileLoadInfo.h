// FileLoadInfo.h: a request to load a file into the document, with its flags.
#pragma once

#include <string>

struct FileLoadInfo
{
    std::string _path;
    bool _appendMode = false;        // add to the open document instead of replacing it
    bool _noDialog = false;          // import without asking
    bool _onlyPiece = false;         // native files: the first piece only
    bool _dontReplaceFonts = false;  // native files: keep the document's fonts
    bool _isTemplateDoc = false;     // read only by the callers
    bool _noRecentEntry = false;     // read only by the callers: not put in the recent files

    explicit FileLoadInfo(std::string path = {}) : _path(std::move(path)) {}
};
