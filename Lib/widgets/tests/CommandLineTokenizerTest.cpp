// CommandLineTokenizerTest.cpp: option signs, words and quoted texts.
#include "Lib/widgets/CommandLineTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> out;
    for (CommandLineTokenizer t(line);; t.Next()) {
        if (t.GetKind() == CommandLineTokenizer::kEnd) {
            out.push_back("<end>");
            return out;
        }
        out.push_back((t.GetKind() == CommandLineTokenizer::kOption ? "opt:" : "text:") + t.GetToken());
    }
}

} // namespace

TEST(CommandLineTokenizer, OptionsWordsAndQuotedTexts)
{
    const struct
    {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"-E \"my score.tvn\" out", {"opt:-", "text:E", "text:my score.tvn", "text:out", "<end>"}},
        {"-Ebatch \"a b\" plain", {"opt:-", "text:Ebatch", "text:a b", "text:plain", "<end>"}},
        {"", {"<end>"}},
        {" \t\r\n ", {"<end>"}},
        {"\"no end here", {"text:no end here", "<end>"}},
        {"\"\"", {"text:", "<end>"}},
        {"a-b --", {"text:a-b", "opt:-", "opt:-", "<end>"}},
        {"x\"y z\"", {"text:x\"y", "text:z\"", "<end>"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
}
