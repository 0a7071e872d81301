// RecordedMarks.h: the recording device's text read back as marks, each with the points
// ("x,y" pairs) of its line in order, for tests that compare pictures by position.
#pragma once

#include "core/stream/CPoint.h"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

struct RecordedMark
{
    std::string kind;   // the line's first word: "glyph", "text", "fill", "line", ...
    std::string what;   // the kind and, for glyphs and texts, the code or the string
    std::vector<CPoint> points;
};

inline std::vector<RecordedMark> RecordedMarks(const std::string& text)
{
    std::vector<RecordedMark> marks;
    std::istringstream in(text);
    std::string line;
    const std::regex pair(R"((-?\d+),(-?\d+))");
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        RecordedMark m;
        m.kind = line.substr(0, line.find(' '));
        m.what = m.kind == "glyph" || m.kind == "text" ? line.substr(0, line.find(" at ")) : m.kind;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
            m.points.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
        marks.push_back(std::move(m));
    }
    return marks;
}
