// ReaderTestSupport.h: small helpers of the element-reader tests: fixture text
// and the importer's message lists.
#pragma once

#include "testing/Golden.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The text of a file in the importer's test data.
inline std::string ReadFixture(const char* name)
{
    std::ifstream in(SourcePath(std::string("interchange/musicxml/tests/data/") + name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A message list as one text, one message a line (for failure output).
inline std::string Joined(const std::vector<std::string>& list)
{
    std::string all;
    for (const std::string& s : list)
        all += s + "\n";
    return all;
}

// Whether some message of the list contains `text`.
inline bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    for (const std::string& s : list)
        if (s.find(text) != std::string::npos)
            return true;
    return false;
}
