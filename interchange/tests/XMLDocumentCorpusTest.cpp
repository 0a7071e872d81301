// XMLDocumentCorpusTest.cpp: every plain MusicXML file of the shared corpus
// is read, indented, saved and read back; elements, attributes and data must
// survive unchanged. Skipped when the corpus is absent.
#include "interchange/XMLDocument.h"

#include "core/text/StringUtils.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using XD = XMLDocument;

std::string Trimmed(std::string text)
{
    Trim(text);
    return text;
}

// Compares two documents element by element in document order.
void ExpectSameElements(XMLDocument& a, XMLDocument& b)
{
    ASSERT_EQ(a.GetElementCount(), b.GetElementCount());
    uint32_t x = a.NextInDocument(0), y = b.NextInDocument(0);
    for (; x && y; x = a.NextInDocument(x), y = b.NextInDocument(y)) {
        ASSERT_EQ(a.GetTagNameAt(x), b.GetTagNameAt(y));
        a.SetPosition(a.GetElementPos(x).parent, x, 0);
        b.SetPosition(b.GetElementPos(y).parent, y, 0);
        for (int i = 0;; ++i) {
            const std::string name = a.GetAttributeName(i);
            ASSERT_EQ(name, b.GetAttributeName(i)) << a.GetCurrentPath();
            if (name.empty())
                break;
            EXPECT_EQ(a.GetAttribute(name), b.GetAttribute(name)) << a.GetCurrentPath();
        }
        EXPECT_EQ(Trimmed(a.GetData()), Trimmed(b.GetData())) << a.GetCurrentPath();
    }
    EXPECT_EQ(x, 0u);
    EXPECT_EQ(y, 0u);
}

} // namespace

TEST(XMLDocumentCorpus, PlainFilesSurviveIndentSaveAndRead)
{
    const fs::path corpus = TAVRIN_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const TempFolder temp;
    const fs::path& folder = temp.Path();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".xml" && ext != ".musicxml"))
            continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        std::string text, result;
        unsigned flags = 0;
        ASSERT_TRUE(XD::ReadFile(entry.path().string(), text, &result, &flags)) << result;
        XMLDocument original;
        original.SetDocFlags(flags);
        if (!original.SetDocText(text)) {
            // The suite holds one file with an unclosed measure: it is
            // repaired and reported with the offsets of both tags.
            EXPECT_EQ(entry.path().filename(), "32ad-Notations5.musicxml") << original.GetResultText();
            EXPECT_EQ(original.GetResultText(),
                      "End tag 'part' at offset 3585 does not match start tag 'measure' at offset 1794");
            continue;
        }
        XMLDocument indented = original;
        IndentXMLDocument(indented, 2, ' ');
        ASSERT_TRUE(indented.IsWellFormed()) << indented.GetResultText();
        ExpectSameElements(original, indented);

        const std::string path = (folder / "out.xml").string();
        ASSERT_TRUE(indented.Save(path)) << indented.GetResultText();
        std::string back;
        unsigned backFlags = 0;
        ASSERT_TRUE(XD::ReadFile(path, back, &result, &backFlags));
        EXPECT_EQ(back, indented.GetDocText());
        EXPECT_EQ(backFlags, flags);
    }
    EXPECT_GT(files, 100);
}
