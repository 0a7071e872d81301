// CommandLineTest.cpp: tokens, keys, forced batch flags and document names of the command line.
#include "mainwindow/CommandLine.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> out;
    for (CommandLineTokenizer t(line); t.GetKind() != CommandLineTokenizer::kEnd; t.Next())
        out.push_back(t.GetKind() == CommandLineTokenizer::kOption ? "<->" : t.GetToken());
    return out;
}

struct Parsed
{
    CommandLineOptions options;
    std::string doc;
};

Parsed Parse(const std::string& line)
{
    Parsed p;
    ParseCommandLine(line, p.options, p.doc);
    return p;
}

} // namespace

TEST(CommandLineTokenizer, WordsQuotesAndOptionSigns)
{
    EXPECT_EQ(Tokens(""), std::vector<std::string>{});
    EXPECT_EQ(Tokens(" \t\r\n "), std::vector<std::string>{});
    EXPECT_EQ(Tokens("-E  \"my song.tvn\"\tb.tvn"),
              (std::vector<std::string>{"<->", "E", "my song.tvn", "b.tvn"}));
    // An unclosed quote runs to the end of the text.
    EXPECT_EQ(Tokens("\"open ended"), std::vector<std::string>{"open ended"});
    EXPECT_EQ(Tokens("--x"), (std::vector<std::string>{"<->", "<->", "x"}));
}

TEST(CommandLine, EachKeySetsItsField)
{
    struct Case
    {
        const char* line;
        bool (*check)(const CommandLineOptions&);
    };
    const Case cases[] = {
        {"-B", [](const CommandLineOptions& o) { return o.batchMode && !o.quiet; }},
        {"-s", [](const CommandLineOptions& o) { return o.quiet && !o.batchMode; }},
        {"-P", [](const CommandLineOptions& o) { return o.print && !o.quiet && !o.errorLog; }},
        {"-X", [](const CommandLineOptions& o) { return o.snapPages; }},
        {"-Y", [](const CommandLineOptions& o) { return o.snapRects; }},
        {"-T", [](const CommandLineOptions& o) { return o.saveNative; }},
        {"-tx", [](const CommandLineOptions& o) { return o.saveNative; }},
        {"-FF", [](const CommandLineOptions& o) { return o.formfeed && !o.batchMode; }},
        {"-E", [](const CommandLineOptions& o) { return o.exportOxel; }},
        {"-EI", [](const CommandLineOptions& o) { return o.exportIncipit; }},
        {"-EM", [](const CommandLineOptions& o) { return o.exportMidi; }},
        {"-L", [](const CommandLineOptions& o) { return o.errorLog && o.errorLogPath == "tavrin-batch.log"; }},
        {"-LOG", [](const CommandLineOptions& o) { return o.sourceTrace && !o.sourceTracePath.empty(); }},
        {"-PAGES 2-4", [](const CommandLineOptions& o) { return o.pageRange == "2-4"; }},
        {"-NOPRINT", [](const CommandLineOptions& o) { return o.noPrinterAccess; }},
        {"-NOMRU", [](const CommandLineOptions& o) { return o.noRecentFiles; }},
        {"-LOCKFORMAT", [](const CommandLineOptions& o) { return o.lockFormat; }},
        {"-PRN \"Office Laser\"", [](const CommandLineOptions& o) { return o.printerName == "Office Laser"; }},
        {"-DPI 300", [](const CommandLineOptions& o) { return o.snapshots.dpi == 300; }},
        {"-DPI many", [](const CommandLineOptions& o) { return o.snapshots.dpi == 0; }},
        {"-COLOR 1", [](const CommandLineOptions& o) { return o.snapshots.colour; }},
        {"-COLOR 0", [](const CommandLineOptions& o) { return !o.snapshots.colour; }},
        {"-FMT .png", [](const CommandLineOptions& o) { return o.snapshots.format == 3; }},
        {"-FMT jpeg", [](const CommandLineOptions& o) { return o.snapshots.format == 2; }},
        {"-FMT tif", [](const CommandLineOptions& o) { return o.snapshots.format == 4; }},
        {"-FMT webp", [](const CommandLineOptions& o) { return o.snapshots.format == -1; }},
        {"-PAGE 3", [](const CommandLineOptions& o) { return !o.snapshots.allPages && o.snapshots.page == 3; }},
        {"-PAGE 0", [](const CommandLineOptions& o) { return o.snapshots.allPages; }},
        {"-PAGE -2", [](const CommandLineOptions& o) { return o.snapshots.allPages; }},
        {"-FOLDER pics", [](const CommandLineOptions& o) { return o.snapshots.folder == "pics"; }},
        {"-FILENAME shot", [](const CommandLineOptions& o) { return o.snapshots.fileName == "shot"; }},
        {"-TIF 7", [](const CommandLineOptions& o) { return o.snapshots.tiffMode == 7; }},
        {"-TIF 8", [](const CommandLineOptions& o) { return o.snapshots.tiffMode == 4; }},
        {"-UNKNOWN", [](const CommandLineOptions& o) { return !o.AnyBatchCommand() && !o.quiet; }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.check(Parse(c.line).options)) << c.line;
}

TEST(CommandLine, BatchCommandsForceBatchQuietAndErrorLogButNotItsPath)
{
    for (const char* key : {"-X", "-Y", "-T", "-TX", "-E", "-EM", "-EI"}) {
        const Parsed p = Parse(std::string(key) + " a.tvn");
        EXPECT_TRUE(p.options.batchMode && p.options.quiet && p.options.errorLog) << key;
        EXPECT_EQ(p.options.errorLogPath, "") << key;
    }
    const Parsed printing = Parse("-P a.tvn");
    EXPECT_FALSE(printing.options.batchMode || printing.options.quiet || printing.options.errorLog);
}

TEST(CommandLine, FirstNameIsTheDocumentTheLastLaterOneIsAppended)
{
    const Parsed p = Parse("-T \"first song.tvn\" second.tvn third.tvn");
    EXPECT_EQ(p.doc, "first song.tvn");
    EXPECT_EQ(p.options.appendFile, "third.tvn");
}

TEST(CommandLine, KeyLTakesNoValueSoTheDocumentNameFollowingItStays)
{
    const Parsed p = Parse("-L score.tvn");
    EXPECT_TRUE(p.options.errorLog);
    EXPECT_EQ(p.options.errorLogPath, "tavrin-batch.log");
    EXPECT_EQ(p.doc, "score.tvn");
}

TEST(CommandLine, TwoOptionSignsAreDroppedAndTheNextWordIsAName)
{
    const Parsed p = Parse("- - E song.tvn");
    EXPECT_FALSE(p.options.exportOxel);
    EXPECT_EQ(p.doc, "E");
    EXPECT_EQ(p.options.appendFile, "song.tvn");
}

TEST(CommandLine, AtMostOneHundredAndOneItemsAreRead)
{
    std::string line = "doc.tvn";
    for (int i = 0; i < 100; ++i)
        line += " -S";
    line += " -E";
    const Parsed p = Parse(line);
    EXPECT_TRUE(p.options.quiet);
    EXPECT_FALSE(p.options.exportOxel);
}

TEST(CommandLine, JoinedArgumentsParseBackToTheSameNames)
{
    const Parsed p = Parse(JoinArguments({"-E", "a song.tvn", "-PRN", "My Printer"}));
    EXPECT_EQ(p.doc, "a song.tvn");
    EXPECT_EQ(p.options.printerName, "My Printer");
}

class DocumentNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _cwd = std::filesystem::current_path();
        std::filesystem::current_path(_folder.Path());
        TempFolder::Write(_folder / "rondo.tvn", "x");
        TempFolder::Write(_folder / "recent.tvn", "x");
        _sources.mostRecentFile = [this] { return (_folder / "recent.tvn").string(); };
        _sources.developerDocument1 = "/dev/one.oxel";
        _sources.developerDocument2 = "/dev/two.oxel";
        _sources.problemFolder = "/problems/";
    }
    void TearDown() override { std::filesystem::current_path(_cwd); }

    std::string Named(std::string name)
    {
        PreprocessDocumentFilename(name, _sources);
        return name;
    }

    TempFolder _folder;
    std::filesystem::path _cwd;
    DocumentNameSources _sources;
};

TEST_F(DocumentNameTest, ANameStartingWithRIsThatFileNotTheMostRecentOne)
{
    const std::string full = std::filesystem::canonical(_folder / "rondo.tvn").string();
    EXPECT_EQ(Named("rondo.tvn"), full);
    EXPECT_EQ(Named("\"rondo.tvn\""), full);
    EXPECT_EQ(Named("r"), (_folder / "recent.tvn").string());
}

TEST_F(DocumentNameTest, ShortNamesAndMissingFiles)
{
    EXPECT_EQ(Named("1"), "/dev/one.oxel");
    EXPECT_EQ(Named("2"), "/dev/two.oxel");
    EXPECT_EQ(Named("3"), "");
    EXPECT_EQ(Named("e12"), "/problems/error-12.oxel");
    EXPECT_EQ(Named("e0"), "");
    EXPECT_EQ(Named("missing.tvn"), "");
    // An empty name stays empty unless the start with the recent file is asked for.
    EXPECT_EQ(Named(""), "");
    _sources.startWithRecentFile = true;
    EXPECT_EQ(Named(""), (_folder / "recent.tvn").string());
}

TEST_F(DocumentNameTest, AFileNamedLikeAShortNameOpensAsItself)
{
    TempFolder::Write(_folder / "r", "x");
    EXPECT_EQ(Named("r"), std::filesystem::canonical(_folder / "r").string());
}

TEST(CommandLine, HelpListsEveryKeyInTheUsualForm)
{
    const std::string help = CommandLineHelpText();
    EXPECT_EQ(help.rfind("Usage: tavrin [OPTION]... [FILE [APPENDFILE]]\n", 0), 0u);
    for (const char* key : {"-X ", "-E ", "-EM ", "-EI ", "-T,", "-TX ", "-P ", "-Y ", "-B ", "-S ", "-L ", "-FF ",
                            "-LOCKFORMAT", "-NOMRU", "-LOG", "-PAGES", "-PRN", "-NOPRINT", "-FMT", "-DPI", "-COLOR",
                            "-PAGE ", "-FOLDER", "-FILENAME", "-TIF", "--help", "--version"})
        EXPECT_NE(help.find(key), std::string::npos) << key;
}
