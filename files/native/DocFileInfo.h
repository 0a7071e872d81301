// DocFileInfo.h: the header information of a native file (versions, information texts, stamps, music font) without loading it.
#pragma once

#include "core/stream/CommentedInt.h"
#include "document/DocInfo.h"

#include <cstdint>
#include <string>

class BinaryStream;

struct DocFileInfo
{
    int16_t version = 0, revision = 0;
    std::string title, composer, author, keywords, comment, history;
    DocStamp created, changed;
    std::string musicFont;

    // Codes: 0 read, 1 "Error while decompressing data", 2 not a native file,
    // 3 a read error with its text.
    CommentedInt ReadFromFile(const std::string& path);
    CommentedInt ReadFromStream(BinaryStream& s);
};
