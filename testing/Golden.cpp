// Golden.cpp: golden-file comparison for the tests of every folder.
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadAll(const std::filesystem::path& file, bool& found)
{
    std::ifstream in(file, std::ios::binary);
    found = bool(in);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

std::filesystem::path SourcePath(const std::filesystem::path& relative)
{
    return std::filesystem::path(TAVRIN_SOURCE_DIR) / relative;
}

std::filesystem::path CorpusPath()
{
    const std::filesystem::path corpus(TAVRIN_CORPUS_DIR);
    std::error_code ec;
    return std::filesystem::is_directory(corpus, ec) ? corpus : std::filesystem::path();
}

void ExpectMatchesGolden(const std::string& text, const std::filesystem::path& refPath)
{
    const std::filesystem::path ref = refPath.is_absolute() ? refPath : SourcePath(refPath);
    const char* update = std::getenv("TAVRIN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(ref.parent_path());
        std::ofstream(ref, std::ios::binary) << text;
        return;
    }
    bool found = false;
    const std::string expected = ReadAll(ref, found);
    if (!found) {
        ADD_FAILURE() << "no reference file " << ref << " (run with TAVRIN_UPDATE_GOLDEN=1 to write it)";
        return;
    }
    if (expected == text)
        return;
    const auto want = Lines(expected), got = Lines(text);
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    std::ostringstream msg;
    msg << "output differs from " << ref << " at line " << (i + 1) << "\n";
    const size_t from = i >= 2 ? i - 2 : 0;
    for (size_t k = from; k < i; ++k)
        msg << "    " << want[k] << "\n";
    msg << "  - " << (i < want.size() ? want[i] : std::string("<end of reference>")) << "\n";
    msg << "  + " << (i < got.size() ? got[i] : std::string("<end of output>")) << "\n";
    for (size_t k = i + 1; k < got.size() && k <= i + 2; ++k)
        msg << "    " << got[k] << "\n";
    msg << "(TAVRIN_UPDATE_GOLDEN=1 rewrites the reference)";
    ADD_FAILURE() << msg.str();
}
