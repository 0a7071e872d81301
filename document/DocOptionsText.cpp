// DocOptionsText.cpp: switches kept as lines of the document's comments.
#include "document/DocOptionsText.h"

#include "document/Doc.h"

#include <vector>

namespace {

std::string TrimmedOptionLine(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

std::vector<std::string> SplitOptionLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

bool DocOptionIsSet(const Doc& doc, const std::string& word)
{
    for (const std::string& line : SplitOptionLines(doc._docComment))
        if (TrimmedOptionLine(line) == word)
            return true;
    return false;
}

void SetDocOption(Doc& doc, const std::string& word, bool on)
{
    if (on == DocOptionIsSet(doc, word))
        return;
    std::string& text = doc._docComment;
    if (on) {
        // The comments as the editor leaves them end with or without a line
        // break; the word gets a line of its own either way.
        if (!text.empty() && text.back() != '\n')
            text += "\n";
        text += word + "\n";
        return;
    }
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        if (TrimmedOptionLine(line) != word)
            kept += line;
        start = end;
    }
    text = kept;
}
