// ConverterTest.cpp: the program's frame run in process: options, exit codes, console texts, key
// waits, the stub file, and output files that are written whole or not at all.
#include "zok2oxel/Converter.h"
#include "zok2oxel/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using namespace zoktest;

namespace {

struct RunResult
{
    int code = -1;
    std::string out, err;
    int waits = 0;
};

RunResult RunWith(const std::vector<std::string>& arguments, bool interactive = false)
{
    std::ostringstream out, err;
    RunResult run;
    ConverterConsole console{out, err, interactive, [&run] { ++run.waits; }};
    run.code = RunConverter(arguments, console);
    run.out = out.str();
    run.err = err.str();
    return run;
}

SongBuilder OneNoteSong()
{
    SongBuilder song;
    song.barCount = 1;
    song.voices = {VoiceSpec{"Piano"}};
    song.bars = {{Bar({NoteSpec().Bytes()})}};
    return song;
}

// Every file in the folder, to see that no temporary file is left behind.
std::vector<std::string> Listing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kStub = "% 1.6a\r\nVSkip 20mm Text Dieses ZOK-Format wird nicht unterst\xFCtzt. \\End\r\n";

} // namespace

TEST(ConverterOptions, Parsing)
{
    auto options = [](bool l, bool s, bool g, bool b, bool p, bool f, bool n, bool w, std::string o = {}) {
        return ConverterOptions{l, s, g, b, p, f, n, w, std::move(o)};
    };
    const ConverterOptions defaults;
    const struct { const char* name; std::vector<std::string> arguments; ConverterOptions expected; } cases[] = {
        {"defaults", {}, defaults},
        {"letters after L and a cleared grid", {"-Lxyz", "-G"}, options(true, false, false, false, false, false, false, false)},
        {"--L is no switch", {"--L"}, defaults},
        {"without minus, any case", {"s", "b", "p", "f", "n", "w"}, options(false, true, true, true, true, true, true, true)},
        {"unknown letters and empty arguments", {"-", "", "-X", "Q"}, defaults},
        {"output path keeps its case", {"-OOut/Song.OXEL"}, options(false, false, true, false, false, false, false, false, "Out/Song.OXEL")},
        {"a later O replaces", {"-Oa.oxel", "ob.oxel"}, options(false, false, true, false, false, false, false, false, "b.oxel")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConverterOptions options;
        ParseOptions(options, c.arguments);
        EXPECT_EQ(options.lyricsBlocks, c.expected.lyricsBlocks);
        EXPECT_EQ(options.splitVoices, c.expected.splitVoices);
        EXPECT_EQ(options.grids, c.expected.grids);
        EXPECT_EQ(options.batch, c.expected.batch);
        EXPECT_EQ(options.noPageLayout, c.expected.noPageLayout);
        EXPECT_EQ(options.freeFormatting, c.expected.freeFormatting);
        EXPECT_EQ(options.noStamp, c.expected.noStamp);
        EXPECT_EQ(options.noWarnings, c.expected.noWarnings);
        EXPECT_EQ(options.outputPath, c.expected.outputPath);
    }
}

TEST(ConverterOptions, DefaultOutputPath)
{
    EXPECT_EQ(DefaultOutputPath("/a/Song.zok"), "/a/Song.oxel");
    EXPECT_EQ(DefaultOutputPath("/a/Song"), "/a/Song.oxel");
    EXPECT_EQ(DefaultOutputPath("/a.b/Song.x.ZOK"), "/a.b/Song.x.oxel");
}

TEST(Converter, ExitCodesAndTexts)
{
    SongFolder folder;
    WriteFile(folder / "qmb5.zok", Bytes({0xF0, 0xF0, 1, 2}));
    WriteFile(folder / "type.zok", Bytes({0xF0, 0xEE, 0xEC}));
    WriteFile(folder / "other.zok", Bytes({0x00, 0x00}));
    WriteFile(folder / "empty.zok", "");
    const std::string song = OneNoteSong().Build();
    WriteFile(folder / "cut.zok", song.substr(0, song.size() - 5));
    WriteFile(folder / "song.zok", song);
    std::filesystem::create_directory(folder / "dir.zok");

    const struct { const char* name; std::vector<std::string> arguments; int code; const char* out; const char* err;
                   const char* output; } cases[] = {
        {"no argument", {}, 0, "*** ZOK2OXEL-Modul Version 1.6a ***\n...exit\n", "", nullptr},
        {"missing input", {folder / "none.zok"}, 1, "nicht gefunden! Ende mit Taste...\n", "", nullptr},
        {"QMB5", {folder / "qmb5.zok"}, 3, "QMB5-Dateien k\xC3\xB6nnen nicht gelesen werden.\n\n", "Fehler 2 beim Lesen des Headers",
         "qmb5.oxel"},
        {"other file type", {folder / "type.zok"}, 2, "Fehler beim Einlesen der ZOK-Datei\n",
         "Fehler 3 beim Lesen des Songs...Ende mit Taste\n", nullptr},
        {"not a song", {folder / "other.zok"}, 2, "Fehler beim Einlesen der ZOK-Datei\n", "Fehler 1 beim Lesen des Headers", nullptr},
        {"empty file", {folder / "empty.zok"}, 2, "Fehler beim Einlesen der ZOK-Datei\n", "Fehler 8 beim Lesen des Headers", nullptr},
        {"truncated song", {folder / "cut.zok"}, 2, "Fehler beim Einlesen der ZOK-Datei\n", "Dateiende", nullptr},
        {"a folder", {folder / "dir.zok"}, 2, "Fehler beim \xC3\x96" "ffnen von ", "", nullptr},
        {"converted", {folder / "song.zok"}, 0, " ... ok.\n\n", "", "song.oxel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunWith(c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (c.output) {
            EXPECT_TRUE(Exists(folder / c.output));
        }
    }
    EXPECT_EQ(ReadFile(folder / "qmb5.oxel"), kStub);
    EXPECT_EQ(ReadFile(folder / "song.oxel").substr(0, 53), "%--------------------------------------------------\r\n");
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"cut.zok", "dir.zok", "empty.zok", "other.zok",
                                                                 "qmb5.oxel", "qmb5.zok", "song.oxel", "song.zok",
                                                                 "type.zok"}));
}

TEST(Converter, OutputPathKeepsItsCaseAndTheConsoleNamesIt)
{
    SongFolder folder;
    WriteFile(folder / "a.zok", OneNoteSong().Build());
    const RunResult run = RunWith({folder / "a.zok", "-o" + (folder / "Out.OXEL"), "-N"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("Erzeuge Datei " + (folder / "Out.OXEL") + "\n"), std::string::npos);
    const std::string text = ReadFile(folder / "Out.OXEL");
    EXPECT_NE(text.find("% Sourcefile: " + (folder / "a.zok")), std::string::npos);
    EXPECT_EQ(text.find("Text{style=stamp}"), std::string::npos);
}

TEST(Converter, RelativeInputBecomesAbsolute)
{
    SongFolder folder;
    WriteFile(folder / "rel.zok", OneNoteSong().Build());
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const RunResult run = RunWith({"./rel.zok"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(ReadFile(folder / "rel.oxel").find("% Sourcefile: " + (folder / "rel.zok") + "\r\n"), std::string::npos);
}

// An output that cannot be written: exit 3, a message, nothing left behind,
// and a file already at the target keeps its contents.
TEST(Converter, UnwritableOutputLeavesNothingBehind)
{
    SongFolder folder;
    WriteFile(folder / "a.zok", OneNoteSong().Build());
    const struct { const char* name; std::string output; } cases[] = {
        {"missing folder", folder / "no/such/folder/x.oxel"},
        {"a folder in the way", folder.Path().string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunWith({folder / "a.zok", "-O" + c.output, "-B"}, true);
        EXPECT_EQ(run.code, 3);
        EXPECT_NE(run.out.find("Fehler beim Erzeugen des Oxel-Formats\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.waits, 0);  // B
        EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"a.zok"});
    }
    if (::geteuid() != 0) {  // root writes into read-only folders
        std::filesystem::create_directory(folder / "locked");
        WriteFile(folder / "locked/x.oxel", "old");
        ::chmod((folder / "locked").c_str(), 0500);
        const RunResult run = RunWith({folder / "a.zok", "-O" + (folder / "locked/x.oxel")});
        ::chmod((folder / "locked").c_str(), 0700);
        EXPECT_EQ(run.code, 3);
        EXPECT_EQ(ReadFile(folder / "locked/x.oxel"), "old");
        EXPECT_EQ(Listing(folder / "locked"), std::vector<std::string>{"x.oxel"});
    }
}

// Note data damaged before its heads ends the writing: exit 3, and the old
// output file is untouched.
TEST(Converter, FatalNoteDamageKeepsTheOldOutput)
{
    SongFolder folder;
    SongBuilder song = OneNoteSong();
    song.bars = {{Bar({Bytes({0, 0, 1, 8, 0, 3, 30})})}};
    WriteFile(folder / "a.zok", song.Build());
    WriteFile(folder / "a.oxel", "previous");
    const RunResult run = RunWith({folder / "a.zok"});
    EXPECT_EQ(run.code, 3);
    EXPECT_NE(run.out.find("Datenfehler 0 bei System 1 Takt 1\nFehler beim Erzeugen des Oxel-Formats\n"),
              std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(folder / "a.oxel"), "previous");
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"a.oxel", "a.zok"}));
}

TEST(Converter, SplitVoicesAreWrittenBesideTheOutput)
{
    SongFolder folder;
    SongBuilder song = OneNoteSong();
    song.voices.push_back(VoiceSpec{"B"});
    song.bars.push_back({Bar({NoteSpec().Bytes()})});
    std::filesystem::create_directory(folder / "in");
    std::filesystem::create_directory(folder / "out");
    WriteFile(folder / "in/s.zok", song.Build());
    const RunResult run = RunWith({folder / "in/s.zok", "-S", "-O" + (folder / "out/s.oxel")});
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(Listing(folder / "out"), (std::vector<std::string>{"s.oxel", "s.zok_1.oxel", "s.zok_2.oxel"}));
    EXPECT_NE(ReadFile(folder / "out/s.oxel").find("Input \"" + (folder / "out/s.zok_2.oxel") + "\""), std::string::npos);
    EXPECT_NE(ReadFile(folder / "out/s.zok_1.oxel").find("Voice\r\n"), std::string::npos);
}

// Key waits: only with a terminal; B drops the waits after options were read,
// never those before or those for unexpected trouble.
TEST(Converter, KeyWaits)
{
    SongFolder folder;
    WriteFile(folder / "type.zok", Bytes({0xF0, 0xEE, 0xEC}));
    std::filesystem::create_directory(folder / "dir.zok");
    const struct { const char* name; std::vector<std::string> arguments; bool interactive; int waits; } cases[] = {
        {"no argument, terminal", {}, true, 1},
        {"no argument, no terminal", {}, false, 0},
        {"missing input with B", {folder / "none.zok", "-B"}, true, 1},
        {"read error", {folder / "type.zok"}, true, 1},
        {"read error with B", {folder / "type.zok", "-B"}, true, 0},
        {"read error without terminal", {folder / "type.zok"}, false, 0},
        {"cannot be opened", {folder / "dir.zok"}, true, 2},
        {"cannot be opened, with B", {folder / "dir.zok", "-B"}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunWith(c.arguments, c.interactive).waits, c.waits);
    }
}
