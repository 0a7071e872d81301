// QuickTextsTest.cpp: quick texts, their sort letters and their Lua file.
#include "text/QuickTexts.h"

#include "testing/TempFolder.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <fstream>

namespace {

class QuickTextsTest : public TextTest
{
protected:
    QuickTextsTest() { TheQuickTextIndex() = 0; }

    std::string WriteFile(const std::string& body)
    {
        const std::string path = (folder.Path() / "quicktext.lua").string();
        std::ofstream(path, std::ios::binary) << "P = 'Ausdruck'\nR = 'Wiederholung'\nT = 'Technik'\ntext = {\n"
                                              << body << "}\n";
        return path;
    }

    TempFolder folder;
    TextStyleManager styles;
};

} // namespace

TEST_F(QuickTextsTest, LoadingEntries)
{
    QuickTexts q(&styles, WriteFile("  {\"dolce\"},\n  {\"D.C. al Fine\", R},\n  {\"hidden\", R, 0},\n"
                                    "  {\"pizz.\", T, 1},\n  {\"x\", \"No such style\"},\n  7,\n"));
    ASSERT_EQ(q.Entries().size(), 5u);
    const QuickTextEntry& dolce = q.Entries()[q.IndexOf("dolce")];
    EXPECT_EQ(dolce._styleIndex, kQuickExpressionStyle);
    EXPECT_TRUE(dolce._listed);
    EXPECT_EQ(q.Entries()[q.IndexOf("D.C. al Fine")]._styleIndex, kQuickRepeatStyle);
    EXPECT_FALSE(q.Entries()[q.IndexOf("hidden")]._listed);
    EXPECT_EQ(q.Entries()[q.IndexOf("pizz.")]._styleIndex, kQuickTechniqueStyle);
    EXPECT_EQ(q.Entries()[q.IndexOf("x")]._styleIndex, -1);
    EXPECT_EQ(q.IndexOf("nothing"), -1);
}

TEST_F(QuickTextsTest, SortLetters)
{
    struct Case { const char* text; char letter; };
    for (const Case& c : {Case{"(dim.)", 'D'}, Case{"dim.", 'D'}, Case{"\\b{}ff", 'B'}, Case{"\xC9tude", 'E'},
                          Case{"\xDF", 'S'}, Case{"\xE6", 'S'}, Case{"[a]", 'A'}, Case{"5", '5'}})
        EXPECT_EQ(QuickTextEntry(c.text, 15, "", true)._sortKey[0], c.letter) << c.text;
}

TEST_F(QuickTextsTest, CyclingByLetter)
{
    QuickTexts q(&styles, WriteFile("  {\"dolce\"},\n  {\"(dim.)\"},\n  {\"hidden d\", R, 0},\n  {\"forte\"},\n"));
    // Sorted: "(dim.)", "dolce", "forte", "hidden d".
    ASSERT_EQ(q.Entries()[0]._text, "(dim.)");
    EXPECT_EQ(q.GetCurrentForLetter('d')._text, "(dim.)");
    EXPECT_EQ(q.GetNextForLetter('d')._text, "dolce");
    EXPECT_EQ(q.GetNextForLetter('d')._text, "(dim.)");
    EXPECT_EQ(q.GetPreviousForLetter('d')._text, "dolce");
    EXPECT_EQ(TheQuickTextIndex(), 1);
    const QuickTextEntry none = q.GetNextForLetter('h');   // only an unlisted entry
    EXPECT_EQ(none._text, "");
    EXPECT_EQ(none._styleIndex, kQuickPlainStyle);
    EXPECT_EQ(TheQuickTextIndex(), 1);
    EXPECT_EQ(q.GetCurrentForLetter('f')._text, "");
}

TEST_F(QuickTextsTest, SaveAndLoadAgain)
{
    const std::string path = WriteFile("  {\"say \\\"hi\\\" \\\\b\"},\n  {\"rit.\", T},\n  {\"Fine\", \"Titel\", 0},\n");
    QuickTexts q(&styles, path);
    ASSERT_EQ(q.Entries().size(), 3u);
    EXPECT_EQ(q.Entries()[q.IndexOf("say \"hi\" \\b")]._styleIndex, kQuickExpressionStyle);
    ASSERT_TRUE(q.Save());
    const std::string text = q.FileText();
    EXPECT_EQ(text.rfind(std::string(64, '-') + "\n-- quicktext.lua\n-- \n", 0), 0u);
    EXPECT_NE(text.find("  {\"say \\\"hi\\\" \\\\b\", P, 1},\n"), std::string::npos);
    EXPECT_NE(text.find("  {\"Fine\", \"TITLE\", 0},\n"), std::string::npos);
    EXPECT_NE(text.find("  {\"rit.\", T, 1},\n"), std::string::npos);
    QuickTexts back(&styles, path);
    ASSERT_EQ(back.Entries().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Entries()[i]._text, q.Entries()[i]._text);
        EXPECT_EQ(back.Entries()[i]._styleIndex, q.Entries()[i]._styleIndex);
        EXPECT_EQ(back.Entries()[i]._listed, q.Entries()[i]._listed);
    }
    EXPECT_EQ(back.FileText(), text);
}

TEST_F(QuickTextsTest, MissingOrBrokenFilesGiveEmptyLists)
{
    QuickTexts missing(&styles, (folder.Path() / "none.lua").string());
    EXPECT_TRUE(missing.Entries().empty());
    EXPECT_EQ(missing.GetNextForLetter('a')._styleIndex, kQuickPlainStyle);
    const std::string path = (folder.Path() / "broken.lua").string();
    std::ofstream(path) << "text = { {\"a\" ";
    QuickTexts broken(&styles, path);
    EXPECT_TRUE(broken.Entries().empty());
}
