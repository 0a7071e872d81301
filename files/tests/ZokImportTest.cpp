// ZokImportTest.cpp: the converter started with an argument list, a time limit and a fresh output.
#include "files/oxel/ZokImport.h"

#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "zok2oxel/tests/ZokBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

// A namespace of its own keeps the song builder's names (Bar, Meter) out of
// the other files of a unity chunk.
namespace zok_import_test {

namespace {

using namespace zoktest;

std::string OneNoteSong()
{
    SongBuilder song;
    song.barCount = 1;
    song.voices = {VoiceSpec{"Piano"}};
    song.bars = {{Bar({NoteSpec().Bytes()})}};
    return song.Build();
}

// A stand-in converter: a shell script with the given body.
std::filesystem::path Script(const TempFolder& dir, const std::string& body)
{
    const auto path = dir / "fake-converter";
    TempFolder::Write(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0700);
    return path;
}

struct ZokImportFixture
{
    TempFolder dir;
    TempFolder out;
    RecordingUi recording;
    ScopedUi ui{&recording};
    ZokImportOptions options;
    std::string source;

    ZokImportFixture()
    {
        source = (dir / "song.zok").string();
        TempFolder::Write(source, OneNoteSong());
        options.tempFolder = out.Path().string() + "/";
    }
    std::string Output() const { return options.tempFolder + "tmp-song.oxel"; }
};

}  // namespace

TEST(ZokImport, ArgumentsAreOneEachAndNeverAShellLine)
{
    ZokImportOptions options;
    options.separateLyrics = true;
    options.append = true;
    EXPECT_EQ(ZokConverterArguments("/a/b \"c\".zok", "/t/tmp-b.oxel", options),
              (std::vector<std::string>{"/a/b \"c\".zok", "-N", "-L", "-P", "-F", "-O/t/tmp-b.oxel"}));
    options = {};
    options.split = true;
    EXPECT_EQ(ZokConverterArguments("C:\\a\\b.zok", "/t/x.oxel", options),
              (std::vector<std::string>{"C:/a/b.zok", "-S", "-N", "-O/t/x.oxel"}));
}

TEST(ZokImport, ConvertsWithTheRealConverter)
{
    ZokImportFixture f;
    f.options.converter = ZOK2OXEL_PROGRAM;
    std::string temp;
    ASSERT_TRUE(ImportZokFile(f.source, temp, f.options)) << (f.recording.boxes.empty() ? "" : f.recording.boxes[0]);
    EXPECT_EQ(temp, f.Output());
    std::ifstream in(temp, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("% Sourcefile: "), std::string::npos);
    EXPECT_TRUE(f.recording.boxes.empty());
}

TEST(ZokImport, StaleOutputIsNeverTakenForAResult)
{
    ZokImportFixture f;
    TempFolder::Write(f.Output(), "Music old End");
    f.options.converter = Script(f.dir, "exit 0");   // ends without writing anything
    std::string temp;
    EXPECT_FALSE(ImportZokFile(f.source, temp, f.options));
    EXPECT_TRUE(temp.empty());
    EXPECT_FALSE(std::filesystem::exists(f.Output()));
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_NE(f.recording.boxes[0].find("Konvertierte Datei nicht gefunden"), std::string::npos);
}

TEST(ZokImport, FailuresAreShownAndGiveFalse)
{
    struct Case { const char* name; std::string body; bool f0; bool missing; const char* message; };
    for (const Case& c : {
             Case{"format", "exit 0", true, false, "This file has another, unknown format."},
             Case{"no converter", "", false, true, "Converter not found!"},
             Case{"time-out", "exec sleep 60", false, false, "Fehler bei Konvertierung!"},
             Case{"failed", "for a; do case $a in -O*) echo x > \"${a#-O}\";; esac; done; exit 2", false, false, "Fehler bei Konvertierung!"},
         }) {
        SCOPED_TRACE(c.name);
        ZokImportFixture f;
        if (c.f0)
            TempFolder::Write(f.source, "\xF0\xF0rest");
        f.options.converter = c.missing ? f.dir / "none" : Script(f.dir, c.body);
        f.options.timeout = std::chrono::milliseconds(c.body == "exec sleep 60" ? 1 : 10000);
        std::string temp;
        EXPECT_FALSE(ImportZokFile(f.source, temp, f.options));
        ASSERT_EQ(f.recording.boxes.size(), 1u);
        EXPECT_NE(f.recording.boxes[0].find(c.message), std::string::npos) << f.recording.boxes[0];
        EXPECT_FALSE(std::filesystem::exists(f.Output()));
    }
}

TEST(ZokImport, PrivateFolderIsOnlyOurs)
{
    const std::string folder = PrivateImportFolder();
    struct stat info{};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(folder, PrivateImportFolder());
}

} // namespace zok_import_test
