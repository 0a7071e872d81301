// OxelReading.h: the ways Oxel reaches a document: a file opened as a document, a file read in, a text read in.
#pragma once

#include <string>

class Doc;
class OxelProgress;

// Result codes of the readers: 0 read completely, 1 stopped after an error,
// 2 a command failed with an exception (reported by the reader); -1 a
// consistency failure of the reader, -2 and -3 other failures (the message
// then goes to the progress window).
struct OxelLoadResult
{
    int code = 0;
    std::string message;
    bool Succeeded() const { return code == 0; }
};

// Opens an Oxel file (plain or a zip archive holding one entry) as the
// document, or adds its content (append). An archive that cannot be unpacked
// and a file that cannot be read throw before the document is touched. After
// a failure the messages stay in the progress window until the user closes
// it, and the document is given back as it was before the load (its pieces,
// information and modified flag).
OxelLoadResult LoadFromOxelFile(Doc& doc, const std::string& path, bool appendMode, bool compressed,
                                OxelProgress* progress);

// Reads a file into the document without a window; throws when it cannot be opened.
int ReadOxelFile(Doc& doc, const std::string& path);
// Reads Oxel text held in memory; positions in messages have line 0.
int ReadOxelText(Doc& doc, const std::string& text, bool keepLayout);
