// PrintCommandsTest.cpp: the print command of a batch run, which writes the
// document's pages to a PDF file beside it.
#include "mainwindow/MainCommandPool.h"

#include "document/Doc.h"
#include "files/oxel/OxelReading.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/Program.h"
#include "testing/AppTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHashSeed>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Music, a title and a composer: three fonts in the file.
constexpr char kScore[] =
    "Music\nSet title {Die Forelle}\nSet composer {F. Schubert}\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n";

// Blanks the text of the PDF string after `key`, everywhere.
void BlankField(std::string& bytes, const std::string& key)
{
    for (size_t at = bytes.find(key + " ("); at != std::string::npos; at = bytes.find(key + " (", at + 1)) {
        const size_t open = at + key.size() + 2;
        const size_t close = bytes.find(')', open);
        if (close == std::string::npos)
            break;
        bytes.replace(open, close - open, close - open, '-');
    }
}

class PrintCommandsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        SetLanguage(0);
    }

    // The batch print of the score saved as `name` in a folder of its own: the
    // PDF file's bytes, with the time it was made and the title taken from the
    // file's name blanked.
    std::string Print(const std::string& name)
    {
        const fs::path folder = Root() / "print";
        fs::remove_all(folder);
        fs::create_directories(folder);
        CommandLineOptions options;
        std::string ignored;
        ParseCommandLine("-P", options, ignored);
        Doc doc;
        EXPECT_EQ(ReadOxelText(doc, kScore, true), 0);
        doc._path = (folder / name).string();
        MainCommandPool pool(doc, options);
        bool failed = false;
        EXPECT_TRUE(RunBatchCommand(pool, failed, doc._path));
        EXPECT_FALSE(failed) << name;
        std::string bytes = ReadFile(fs::path(doc._path).replace_extension(".pdf"));
        BlankField(bytes, "/CreationDate");
        BlankField(bytes, "/Title");
        return bytes;
    }
};

} // namespace

// Two prints of one score are the same file, whatever the document is called
// and whichever run of the program prints it. Qt seeds its hash tables afresh
// in every process, and the PDF writer kept the fonts in such a table: their
// order in the file (and the subset names that go with it) changed from run to
// run. A new seed before each print stands for another run here. The two names
// are of one length, so that the title takes the same room in both files.
TEST_F(PrintCommandsTest, OneScorePrintsTheSameBytesUnderAnyNameInAnyRun)
{
    ASSERT_NE(QGuiApplication::instance(), nullptr);
    QHashSeed::resetRandomGlobalSeed();
    const std::string first = Print("forelle.tvn");
    ASSERT_EQ(first.rfind("%PDF-", 0), 0u);
    ASSERT_NE(first.find("Bravura"), std::string::npos);
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        QHashSeed::resetRandomGlobalSeed();
        const std::string again = Print(run % 2 == 0 ? "trout-3.tvn" : "forelle.tvn");
        EXPECT_EQ(again.size(), first.size());
        EXPECT_TRUE(again == first);
    }
}
