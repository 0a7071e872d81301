// RecognitionTest.cpp: the recognition engine's configuration file, character
// mask, arguments, result name and progress lines.
#include "interchange/export/Recognition.h"

#include "core/files/FileUtils.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(Recognition, ProgressLinesByKind)
{
    struct Case { const char* line; bool taken; const char* percent; const char* error; bool finished, failed; };
    const Case cases[] = {
        {"0 37", true, "37%", "", false, false},
        {"1 100", true, "100% -> fertig!", "", true, false},
        {"2 1604", true, "Fehler Nummer 1604 aufgetreten", "Failed to find any staves", false, true},
        {"2 1234", true, "Fehler Nummer 1234 aufgetreten", "UNBEKANNT!!!", false, true},
        {"3 5", false, "", "", false, false},
        {"hello", false, "", "", false, false},
        {"0 37 extra", false, "", "", false, false},
        {"", false, "", "", false, false},
    };
    for (const Case& c : cases) {
        RecognitionProgress p;
        EXPECT_EQ(p.Apply(c.line), c.taken) << c.line;
        EXPECT_EQ(p.percentText, c.percent) << c.line;
        EXPECT_EQ(p.errorText, c.error) << c.line;
        EXPECT_EQ(p.finished, c.finished) << c.line;
        EXPECT_EQ(p.failed, c.failed) << c.line;
    }
}

TEST(Recognition, CharacterMaskAndRhythmFlagsInTheConfiguration)
{
    RecognitionSettings s;
    s._charNumbers = s._charExtra = s._charGerman = s._charFrench = s._charItalian = s._charSpanish = false;
    const std::string mask = s.BuildCharMask();
    ASSERT_EQ(mask.size(), 224u);
    EXPECT_EQ(mask.substr(0, 16), "-##----###--###-");
    s._charGerman = true;
    EXPECT_EQ(s.BuildCharMask()[0xDF - 0x20], '#');
    EXPECT_EQ(mask[0xDF - 0x20], '-');

    for (int level : {0, 3}) {
        s.rhythm_level = level;
        s.DeriveRhythmFlags();
        const std::string text = s.EngineConfigText("/tmp/errors.txt");
        const std::string v = level ? "1" : "0";
        EXPECT_NE(text.find("rhythm_partialvoices=" + v + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("rhythm_optimistic=" + v + "\n"), std::string::npos);
        EXPECT_NE(text.find("rhythm_allowoverspill=" + v + "\n"), std::string::npos);
    }
    const std::string text = s.EngineConfigText("/tmp/errors.txt");
    EXPECT_EQ(text.rfind("[General]\nerrorlog=/tmp/errors.txt\nreporterrors=1\nsenderrors=1\noutputformat=MXML\n", 0), 0u);
    EXPECT_NE(text.find("lyriclanguage=German\n"), std::string::npos);
    EXPECT_NE(text.find("charsused20=-##----###--###-"), std::string::npos);
    EXPECT_NE(text.find("charsusedE0="), std::string::npos);
    EXPECT_NE(text.find("midi_tempo=180\nmidi_velocity=100\n"), std::string::npos);
}

TEST(Recognition, ConfigurationFileWrittenOrTheReason)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "cfg.ini").string();
    RecognitionSettings s;
    EXPECT_EQ(s.WriteEngineConfig(path, "e.txt"), "");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), s.EngineConfigText("e.txt"));
    EXPECT_EQ(s.WriteEngineConfig((folder.Path() / "missing" / "cfg.ini").string(), "e.txt"),
              "Failed to open config file for writing");
}

TEST(Recognition, ResultFileNeverReplacesAFileThatIsThere)
{
    TempFolder folder;
    const std::string image = (folder.Path() / "p1.bmp").string();
    const std::string plain = (folder.Path() / "p1.xml").string();
    EXPECT_EQ(RecognitionResultPath(image), plain);
    { std::ofstream(plain) << "the user's own file"; }
    EXPECT_EQ(RecognitionResultPath(image), (folder.Path() / "p1-1.xml").string());
    { std::ofstream((folder.Path() / "p1-1.xml").string()) << "x"; }
    EXPECT_EQ(RecognitionResultPath(image), (folder.Path() / "p1-2.xml").string());
    EXPECT_EQ(LenFile(plain), 19);
}

TEST(Recognition, EachPathIsOneArgument)
{
    RecognitionEngine engine;
    engine.program = "/opt/engine/Brusk";
    engine.configPath = "/tmp/my cfg.ini";
    const std::vector<std::string> args = engine.Arguments("/home/u/a \"b\" $(x).bmp", "/home/u/a.xml");
    EXPECT_EQ(args, (std::vector<std::string>{"/home/u/a \"b\" $(x).bmp", "/home/u/a.xml", "/tmp/my cfg.ini"}));
    EXPECT_STREQ(RecognitionErrorText(1999), "Unknown error");
    EXPECT_STREQ(RecognitionOutputFormatName(9), "MXML");
    EXPECT_STREQ(RecognitionLanguageName(0), "Danish");
}
