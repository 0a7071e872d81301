// OxelScriptReader.h: a test script read by the document reader into a fresh document,
// with its warnings kept and the user interface's message boxes recorded.
#pragma once

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/document/DocParser.h"
#include "testing/RecordingUi.h"

#include <sstream>
#include <string>

struct OxelScriptReader
{
    explicit OxelScriptReader(const std::string& text)
        : stream(text), input(ParserInput::Text(&stream)), reader(&input, nullptr, &doc, nullptr)
    {
        SetLanguage(0);
    }
    int Read() { return reader.Parse(true); }
    // Whether the reading warned with a message starting with `start`.
    bool Warned(const std::string& start) const
    {
        for (const std::string& m : *reader.messages)
            if (m.rfind("Warning: " + start, 0) == 0)
                return true;
        return false;
    }
    Piece& P(int i) { return *doc.GetPiece(i); }

    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    std::istringstream stream;
    ParserInput input;
    DocParser reader;
};
