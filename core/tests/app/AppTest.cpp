// AppTest.cpp: the application object: start-up, the ini round trip, folders,
// portable mode, instance numbers, derived paths and the version.
#include "core/app/App.h"

#include "testing/AppTestSupport.h"
#include "core/app/AppSettings.h"
#include "core/app/AppWindow.h"
#include "core/app/AutoRestore.h"
#include "core/stream/BinaryStream.h"
#include "core/lua/CLua.h"
#include "core/app/Ini.h"
#include "core/text/Language.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "core/text/TranslationTable.h"
#include "platform/InstanceLock.h"
#include "platform/tests/LockHolder.h"
#include "testing/RecordingUi.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// -------------------------------------------------------------- ini round trip

TEST_F(AppFixture, FirstStartWritesEveryDefault)
{
    Start();
    ASSERT_TRUE(ovGetApp()->WritePlaySettings());

    ASSERT_TRUE(fs::exists(IniPath()));
    EXPECT_EQ(GetIniFilePath(), IniPath().string());
    struct Case { const char* section; const char* key; const char* value; };
    const Case cases[] = {
        {"Play", "playShowPosition", "1"},     {"Play", "playVelocity", "90"},
        {"Play", "arpeggioStealTimePrevious", "0"},
        {"General", "XPLook", "1"},            {"General", "autoSave", "0"},
        {"General", "backupDepth", "1"},       {"General", "saveInterval", "7"},
        {"General", "clientColor", "9357804"}, {"General", "paperColor", "16777215"},
        {"General", "backupPath", ""},         {"View", "bookViewStyle", "1"},
        {"Convert", "midiImportDrumline", "1"}, {"GUI", "Use3DTool", "1"},
        {"GUI", "keyboardOctaves", "6"},       {"GUI", "keyboardLayout", "-1"},
        {"GUI", "GUILanguage", "de"},          {"OpenWindows", "logWinOpen", "0"},
        {"Midi", "SMFResolution", "960"},      {"Midi", "echoMode", "1"},
        {"Files", "welcomeDoc", ""},           {"MusicFont", "font", "Tavrin"},
        {"HTMLExport", "HTMLshowReport", "0"}, {"Profiling", "drawAllBars", "0"},
        {"FreeSwitch", "playsleep", "10"},     {"FreeSwitch", "helpwinfont", "Verdana"},
        {"FreeSwitch", "infobarfont", "Arial"}, {"UpdateSwitch", "upd25", "0"},
        {"UpdateSwitch", "smartAccidentals", "1"}, {"UpdateSwitch", "win10midifix", "0"},
        {"Support", "teamViewerProgram", ""},  {"Support", "anyDeskProgram", ""},
        // forced on at every start
        {"View", "allowSoftScroll", "1"},      {"UpdateSwitch", "version11", "1"},
        {"GUI", "mixerExtended", "1"},         {"FreeSwitch", "playthread", "1"},
        // the remembered folders
        {"Path", "recenttype", "2"},           {"Path", "loadomrsource", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ReadValue(IniPath(), c.section, c.key), c.value);
    }

    // Every setting of the table is in the file, each section once.
    const IniFile file(IniPath());
    size_t keys = 0;
    for (const std::string& section : file.SectionNames())
        if (section != "Path")
            keys += file.KeyNames(section).size();
    EXPECT_EQ(keys, AppSettingRows().size());
    EXPECT_EQ(AppSettingRows().size(), 197u);
}

TEST_F(AppFixture, SecondStartReadsTheStoredValues)
{
    Start();
    AppSettings::_playVelocity = 64;
    AppSettings::_autoSave = true;
    AppSettings::_backupPath = "/backups/\xE9t\xE9";  // Windows-1252 bytes stay as they are
    AppSettings::_guiLanguage = "en";
    AppSettings::_keyboardLayout = 3;
    AppSettings::_smartAccidentals = false;
    ASSERT_TRUE(ovGetApp()->WritePlaySettings());

    Start();
    EXPECT_EQ(AppSettings::_playVelocity, 64);
    EXPECT_TRUE(AppSettings::_autoSave);
    EXPECT_EQ(AppSettings::_backupPath, "/backups/\xE9t\xE9");
    EXPECT_EQ(AppSettings::_keyboardLayout, 3);
    EXPECT_FALSE(AppSettings::_smartAccidentals);
    EXPECT_EQ(AppSettings::_guiLanguage, "en");
    EXPECT_EQ(GetLanguage(), kEnglish);
    EXPECT_EQ(LuaScript::GetEnvironment().language, "en");
    EXPECT_EQ(LuaScript::GetEnvironment().build, "12108");
    EXPECT_EQ(LuaScript::GetEnvironment().userFolder, ovGetApp()->GetUserFolder());
}

TEST_F(AppFixture, ALineBreakInOneFolderKeepsEveryOtherSetting)
{
    App& app = Start();
    AppSettings::_playVelocity = 64;
    app._recentFolders[2] = "/music/two\nlines/";
    EXPECT_FALSE(app.WritePlaySettings());  // told, not silent

    EXPECT_EQ(ReadValue(IniPath(), "Play", "playVelocity"), "64");
    EXPECT_EQ(ReadValue(IniPath(), "Path", "loadoxel"), app._recentFolders[1]);
    EXPECT_EQ(ReadValue(IniPath(), "Path", "loadmidi"), "<missing>");
    EXPECT_NE(ReadFile(LogFilePath(LocalTimeNow())).find("[Path] loadmidi not saved"),
              std::string::npos);
}

TEST_F(AppFixture, KeysAndSectionsIgnoreLetterCase)
{
    WriteFile(IniPath(), "[play]\nPLAYVELOCITY=33\n[gui]\nguilanguage=nl\n");
    Start();
    EXPECT_EQ(AppSettings::_playVelocity, 33);
    EXPECT_EQ(GetLanguage(), kDutch);
}

TEST_F(AppFixture, ForcedValuesWinOverTheFile)
{
    WriteFile(IniPath(),
              "[View]\nallowSoftScroll=0\nmidiProgBase1=0\n"
              "[GUI]\nclassicInput=1\nmixerExtended=0\n"
              "[UpdateSwitch]\nversion11=0\n[FreeSwitch]\nplaythread=0\n");
    Start();
    EXPECT_TRUE(AppSettings::_allowSoftScroll);
    EXPECT_TRUE(AppSettings::_midiProgBase1);
    EXPECT_FALSE(AppSettings::_classicInput);
    EXPECT_TRUE(AppSettings::_mixerExtended);
    EXPECT_TRUE(AppSettings::_version11);
    EXPECT_TRUE(AppSettings::_playthread);

    ASSERT_TRUE(ovGetApp()->WritePlaySettings());
    EXPECT_EQ(ReadValue(IniPath(), "View", "allowSoftScroll"), "1");
    EXPECT_EQ(ReadValue(IniPath(), "GUI", "classicInput"), "0");
}

TEST_F(AppFixture, FormerBackgroundColourIsMigratedOnce)
{
    WriteValue(IniPath(), "General", "clientColor", "9221330");
    WriteValue(IniPath(), "General", "updatedClientColor", "0");
    Start();
    EXPECT_EQ(AppSettings::_clientColor, 9357804);
    EXPECT_TRUE(AppSettings::_updatedClientColor);
    ASSERT_TRUE(ovGetApp()->WritePlaySettings());
    EXPECT_EQ(ReadValue(IniPath(), "General", "clientColor"), "9357804");
    EXPECT_EQ(ReadValue(IniPath(), "General", "updatedClientColor"), "1");

    // The user picks the old colour again: it stays.
    WriteValue(IniPath(), "General", "clientColor", "9221330");
    Start();
    EXPECT_EQ(AppSettings::_clientColor, 9221330);
}

TEST_F(AppFixture, OtherColoursAreNotMigrated)
{
    WriteValue(IniPath(), "General", "clientColor", "255");
    Start();
    EXPECT_EQ(AppSettings::_clientColor, 255);
    EXPECT_FALSE(AppSettings::_updatedClientColor);
}

TEST_F(AppFixture, BadNumbersReadAsZeroAndLongTextsAreCut)
{
    // An empty value counts as missing: the default stays. Each case starts
    // from a file of its own, written whole, so no case sees what an earlier
    // one stored.
    struct Case { const char* stored; int velocity; bool autoSave; };
    const Case cases[] = {{"abc", 0, false}, {"12abc", 12, true}, {"-7", -7, true},
                          {"", 90, false},   {" 44", 44, true},   {"0x10", 0, false},
                          {"+5", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteFile(IniPath(), std::string("[Play]\nplayVelocity=") + c.stored +
                                 "\n[General]\nautoSave=" + c.stored + "\n");
        Start();
        EXPECT_EQ(AppSettings::_playVelocity, c.velocity);
        EXPECT_EQ(AppSettings::_autoSave, c.autoSave);
    }

    WriteFile(IniPath(), "[Files]\nrecentFile=" + std::string(300, 'x') + "\n");
    Start();
    EXPECT_EQ(AppSettings::_recentFile, std::string(255, 'x'));
}

TEST_F(AppFixture, MissingFileGivesDefaultsAndIsCreatedByTheFirstWrite)
{
    Start();
    EXPECT_FALSE(fs::exists(IniPath()));
    EXPECT_EQ(AppSettings::_playVelocity, 90);
    EXPECT_EQ(AppSettings::_guiLanguage, "de");
    EXPECT_EQ(GetLanguage(), kGerman);
    SetIniSection("General");
    EXPECT_TRUE(IniWriteInt("recentbuild", 12108));
    ResetIniSection();
    EXPECT_TRUE(fs::exists(IniPath()));
}

TEST_F(AppFixture, ShippedIniIsCopiedOnFirstUseAndNeverOverwritten)
{
    WriteFile(DataFolder() / "Tavrin.ini", "[Play]\nplayVelocity=77\n");
    Start();
    EXPECT_EQ(AppSettings::_playVelocity, 77);
    EXPECT_TRUE(fs::exists(IniPath()));

    WriteFile(DataFolder() / "Tavrin.ini", "[Play]\nplayVelocity=11\n");
    Start();
    EXPECT_EQ(AppSettings::_playVelocity, 77);
}

// -------------------------------------------------------------- ini value forms

TEST(IniForms, PointsAndRectanglesReadWithOrWithoutBlanks)
{
    EXPECT_EQ(FormatIniPoint(CPoint(10, 20)), "( 10 , 20 )");
    EXPECT_EQ(FormatIniRect(CRect(1, -2, 3, 4)), " ( 1 , -2 , 3 , 4 )");

    struct Case { const char* text; bool ok; CPoint point; };
    const Case points[] = {
        {"( 10 , 20 )", true, {10, 20}}, {"(10,20)", true, {10, 20}},
        {"(-5;7)", true, {-5, 7}},       {"", false, {1, 1}},
        {"(10)", false, {1, 1}},         {"garbage", false, {1, 1}},
        {"(99999999999,1)", false, {1, 1}},
    };
    for (const Case& c : points) {
        SCOPED_TRACE(c.text);
        CPoint p(1, 1);
        EXPECT_EQ(ParseIniPoint(c.text, p), c.ok);
        EXPECT_EQ(p, c.point);
    }

    CRect r(9, 9, 9, 9);
    EXPECT_TRUE(ParseIniRect(" ( 1 , 2 , 3 , 4 )", r));
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
    EXPECT_TRUE(ParseIniRect("(-2147483648,-2147483648,-2147483648,-2147483648)", r));
    EXPECT_EQ(r.left, -2147483647 - 1);
    EXPECT_FALSE(ParseIniRect("(1,2,3)", r));
}

TEST_F(AppFixture, IniLayerReadsKeepTheValueOfAMissingKey)
{
    Start();
    SetIniSection("Test");
    int n = 5;
    IniReadInt("missing", n);
    EXPECT_EQ(n, 5);
    IniReadIntDefault("missing", 8, n);
    EXPECT_EQ(n, 8);
    std::string text = "keep";
    IniReadString("missing", text);
    EXPECT_EQ(text, "keep");
    CPoint p(3, 4);
    IniReadPoint("missing", p);
    EXPECT_EQ(p, CPoint(3, 4));

    const int stored = 41;
    EXPECT_TRUE(IniWriteIntRef("ref", &stored));
    EXPECT_TRUE(IniWritePoint("pt", CPoint(-1, 2)));
    int read = 0;
    IniReadIntRef("ref", &read);
    EXPECT_EQ(read, 41);
    IniReadPoint("pt", p);
    EXPECT_EQ(p, CPoint(-1, 2));
    ResetIniSection();
    EXPECT_EQ(GetIniSection(), "");
}

TEST_F(AppFixture, BatchedWritesReachTheFileOnlyOnCommit)
{
    Start();
    {
        IniWriteBatch batch;
        SetIniSection("A");
        IniWriteInt("one", 1);
        SetIniSection("B");
        IniWriteString("two", "zwei");
        ResetIniSection();
        EXPECT_FALSE(fs::exists(IniPath()));
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(ReadValue(IniPath(), "A", "one"), "1");
    EXPECT_EQ(ReadValue(IniPath(), "B", "two"), "zwei");

    {
        IniWriteBatch abandoned;   // ended without Commit: nothing is written
        SetIniSection("A");
        IniWriteInt("one", 9);
        ResetIniSection();
    }
    EXPECT_EQ(ReadValue(IniPath(), "A", "one"), "1");
    SetIniSection("A");
    IniWriteInt("one", 2);          // no batch: written at once
    ResetIniSection();
    EXPECT_EQ(ReadValue(IniPath(), "A", "one"), "2");
}

TEST_F(AppFixture, BatchedReadsGiveWhatSingleReadsGiveFromOneCopyOfTheFile)
{
    Start();
    WriteValue(IniPath(), "Batch", "number", " -12x");
    WriteValue(IniPath(), "Batch", "text", "'quoted'");
    WriteValue(IniPath(), "Batch", "empty", "");
    WriteValue(IniPath(), "Batch", "rect", " ( 1 , 2 , 3 , 4 )");
    WriteValue(IniPath(), "Batch", "long", std::string(300, 'v'));

    struct Values
    {
        int number = 1, empty = 2, missing = 3;
        bool flag = true;
        std::string text = "t", longText, missingText = "keep";
        CRect rect;
        bool operator==(const Values&) const = default;
    };
    const auto readAll = [] {
        Values v;
        SetIniSection("batch");  // names compare without regard to case
        IniReadInt("NUMBER", v.number);
        IniReadInt("empty", v.empty);
        IniReadInt("missing", v.missing);
        IniReadBool("number", v.flag);
        IniReadString("text", v.text);
        IniReadString("long", v.longText);
        IniReadString("missing", v.missingText);
        IniReadRect("rect", v.rect);
        ResetIniSection();
        return v;
    };
    const Values single = readAll();
    EXPECT_EQ(single.number, -12);
    EXPECT_EQ(single.text, "quoted");
    EXPECT_EQ(single.longText.size(), 255u);
    EXPECT_EQ(single.rect, CRect(1, 2, 3, 4));
    {
        IniReadBatch batch;
        EXPECT_TRUE(readAll() == single);

        // A change made outside the layer is not in the copy; one made
        // through it is.
        WriteValue(IniPath(), "Batch", "text", "outside");
        std::string text;
        SetIniSection("Batch");
        IniReadString("text", text);
        EXPECT_EQ(text, "quoted");
        IniWriteString("other", "inside");
        IniReadString("other", text);
        EXPECT_EQ(text, "inside");
        IniReadString("text", text);
        EXPECT_EQ(text, "outside");
        ResetIniSection();
    }
    std::string text;
    SetIniSection("Batch");
    IniReadString("text", text);
    ResetIniSection();
    EXPECT_EQ(text, "outside");
}

TEST(IniLayer, WithoutAUserFolderReadsGiveDefaultsAndWritesFail)
{
    AppFixture::Reset();
    EXPECT_EQ(GetIniFilePath(), "");
    SetIniSection("General");
    int n = 3;
    IniReadInt("x", n);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(IniWriteInt("x", 4));
    ResetIniSection();
}

// -------------------------------------------------------------- folders

TEST_F(AppFixture, FoldersFollowTheXdgFoldersAndAreCreated)
{
    App& app = Start();
    const std::string user = UserFolder().string() + "/";
    const std::string data = DataFolder().string() + "/";
    EXPECT_FALSE(app._portable);
    EXPECT_EQ(app.GetUserFolder(), user);
    EXPECT_EQ(app.GetProgramFolder(), data);
    EXPECT_EQ(app.GetMetricsFolder(), user + "Metrics/");
    EXPECT_EQ(app.GetUserConfigFolder(), user + "Config/");
    EXPECT_EQ(app.GetStylesFolder(), user + "Styles/");
    EXPECT_EQ(app.GetScriptsFolder(), data + "Scripts/");
    EXPECT_EQ(app.GetFontsFolder(), data + "Fonts/");
    EXPECT_EQ(app.GetSystemConfigFolder(), data + "Config/");
    EXPECT_EQ(app.GetBitmapsFolder(), data + "Bitmaps/");
    EXPECT_EQ(app.GetSystemFolder(), data + "System/");
    EXPECT_EQ(app.GetSysDocFolder(), data + "Documents/");
    EXPECT_EQ(app.GetDocumentsFolder(), (Home() / "Documents" / "Tavrin").string() + "/");
    for (const char* made : {"Metrics", "Config", "Styles"})
        EXPECT_TRUE(fs::is_directory(UserFolder() / made)) << made;
    EXPECT_TRUE(fs::is_directory(DataFolder() / "Scripts"));
    EXPECT_FALSE(fs::exists(DataFolder() / "Fonts"));
    EXPECT_TRUE(fs::is_directory(Home() / "Documents" / "Tavrin"));
    EXPECT_EQ(app._dpi, -1);
    EXPECT_EQ(app._recentType, 2);
}

TEST_F(AppFixture, StartUpStepsRunInOrderAfterTheLanguageAndTheTranslations)
{
    WriteFile(IniPath(), "[GUI]\nGUILanguage=en\n");
    WriteFile(DataFolder() / "System" / "trn.lua", "TranslationTable = { version = \"4.2\" }\n");
    WriteFile(DataFolder() / "System" / "trnhelper.lua", "function Translate(s) return s end\n");
    Reset();
    std::vector<std::string> seen;
    ovGetApp()->AddStartupStep([&] {
        seen.push_back(std::string("instruments ") + GetLanguageCode(GetLanguage()) + " " +
                       TheTranslationTable.GetVersion());
    });
    ovGetApp()->AddStartupStep([&] { seen.push_back("ensembles"); });
    AppStartFolders folders;
    folders.executableFolder = ExecutableFolder();
    folders.dataFolder = DataFolder();
    EXPECT_TRUE(ovGetApp()->Init("", 5, folders));
    EXPECT_EQ(TheTranslationTable.Path(), DataFolder().string() + "/System/trn.lua");
    TheTranslationTable.Close();
    EXPECT_EQ(seen, (std::vector<std::string>{"instruments en 4.2", "ensembles"}));
}

TEST_F(AppFixture, DataFolderComesFromTheEnvironmentWhenNotGiven)
{
    const fs::path elsewhere = Root() / "shipped";
    fs::create_directories(elsewhere);
    ::setenv("TAVRIN_DATA_DIR", elsewhere.c_str(), 1);
    Reset();
    AppStartFolders folders;
    folders.executableFolder = ExecutableFolder();
    ovGetApp()->Init("", 5, folders);
    EXPECT_EQ(ovGetApp()->GetProgramFolder(), elsewhere.string() + "/");

    ::unsetenv("TAVRIN_DATA_DIR");
    Reset();
    ovGetApp()->Init("", 5, folders);
    EXPECT_EQ(ovGetApp()->GetProgramFolder(), (ExecutableFolder() / "data").string() + "/");
}

TEST_F(AppFixture, UserDocumentRootIsTakenWhenUsable)
{
    const fs::path root = Root() / "scores";
    WriteValue(IniPath(), "Path", "userdocroot", root.string());
    App& app = Start();
    EXPECT_EQ(app.GetDocumentsFolder(), root.string() + "/Tavrin/");
    EXPECT_TRUE(fs::is_directory(root / "Tavrin"));

    // A relative root is no usable place: the user's documents folder is taken.
    WriteValue(IniPath(), "Path", "userdocroot", "scores");
    EXPECT_EQ(Start().GetDocumentsFolder(), (Home() / "Documents" / "Tavrin").string() + "/");
}

TEST_F(AppFixture, PortableModeKeepsEverythingBesideTheProgram)
{
    WriteFile(ExecutableFolder() / "portable.ini", "");
    WriteFile(DataFolder() / "Templates" / "Vorlagen" / "a.tvn", "A");
    App& app = Start();
    const std::string exe = ExecutableFolder().string() + "/";
    EXPECT_TRUE(app._portable);
    EXPECT_EQ(app.GetUserFolder(), exe);
    EXPECT_EQ(app.GetDocumentsFolder(), exe + "Documents/Tavrin/");
    EXPECT_EQ(app.GetMetricsFolder(), exe + "Metrics/");
    ASSERT_TRUE(app.WritePlaySettings());
    EXPECT_EQ(GetIniFilePath(), exe + "Tavrin.ini");
    EXPECT_TRUE(fs::exists(ExecutableFolder() / "Tavrin.ini"));
    EXPECT_FALSE(fs::exists(UserFolder()));
    EXPECT_FALSE(fs::exists(Home() / "Documents"));

    // Templates are read from the program's folder and never copied.
    EXPECT_EQ(app.GetTemplateFolder(), DataFolder().string() + "/Templates/Vorlagen/");
    EXPECT_FALSE(fs::exists(ExecutableFolder() / "Documents" / "Tavrin" / "Vorlagen"));
}

TEST_F(AppFixture, BetaMarkerLiesInTheProgramFolder)
{
    EXPECT_FALSE(Start()._beta);
    WriteFile(DataFolder() / "beta.ini", "");
    EXPECT_TRUE(Start()._beta);
}

TEST_F(AppFixture, SearchPathGainsTheLuaModuleFolder)
{
    const std::string before = std::getenv("PATH") ? std::getenv("PATH") : "";
    Start();
    const std::string after = std::getenv("PATH");
    // The same folder as the modules' own search path names (one spelling).
    EXPECT_EQ(after, before + (before.empty() ? "" : ":") + DataFolder().string() +
                         "/Scripts/clibs");
    EXPECT_NE(LuaScript::GetEnvironment().scriptsFolder.find("Scripts/"), std::string::npos);
}

TEST_F(AppFixture, ProgramFolderWithAnAccentKeepsItsBytes)
{
    const fs::path shipped = Root() / "Programme \xC3\xA4";  // UTF-8 on disk
    fs::create_directories(shipped);
    Reset();
    AppStartFolders folders;
    folders.executableFolder = ExecutableFolder();
    folders.dataFolder = shipped;
    ovGetApp()->Init("", 5, folders);
    EXPECT_EQ(ovGetApp()->GetProgramFolder(), Root().string() + "/Programme \xC3\xA4/");
    const std::string path = std::getenv("PATH");
    const std::string entry = shipped.string() + "/Scripts/clibs";
    EXPECT_EQ(path.substr(path.size() - entry.size()), entry);
    EXPECT_TRUE(fs::is_directory(shipped / "Scripts"));
}

// -------------------------------------------------------------- environment

TEST_F(AppFixture, ExtendedFunctionsFollowTheEnvironmentVariable)
{
    struct Case { const char* value; int number; bool on; };
    const Case cases[] = {
        {nullptr, 0, false}, {"", 0, false}, {"0", 0, false},   {"1", 1, true},
        {"abc", 0, false},   {"-3", -3, true}, {" 7x", 7, true}, {"00", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            ::setenv("TAVRIN_EXTENDED_FUNCTIONS", c.value, 1);
        else
            ::unsetenv("TAVRIN_EXTENDED_FUNCTIONS");
        EXPECT_EQ(GetEnvironmentInt("TAVRIN_EXTENDED_FUNCTIONS"), c.number);
        EXPECT_EQ(Start()._extendedFunctions, c.on);
    }
    ::unsetenv("TAVRIN_EXTENDED_FUNCTIONS");
}

TEST(EnvironmentInt, OnlyTheFirst63CharactersAreRead)
{
    ::setenv("TAVRIN_TEST_NUMBER", (std::string(62, '0') + "45").c_str(), 1);
    EXPECT_EQ(GetEnvironmentInt("TAVRIN_TEST_NUMBER"), 4);
    ::unsetenv("TAVRIN_TEST_NUMBER");
}

// -------------------------------------------------------------- instance numbers

TEST_F(AppFixture, InstanceNumberSkipsLocksHeldByOthers)
{
    EXPECT_EQ(InstanceMutexName(1), "OstrevanSoftTVN11");
    EXPECT_EQ(InstanceMutexName(10), "OstrevanSoftTVN110");

    Start();
    LockHolder otherProcess(InstanceMutexName(1));
    ASSERT_TRUE(otherProcess.Holds());
    // Held by this process, as the crash check holds the number of a crashed instance.
    auto heldHere = InstanceLock::TryAcquire(InstanceMutexName(2));
    ASSERT_TRUE(heldHere);

    EXPECT_EQ(ovGetApp()->AcquireInstanceNumber(), 3);
    EXPECT_EQ(ovGetApp()->GetInstanceNumber(), 3);
    EXPECT_TRUE(InstanceLock::IsHeld(InstanceMutexName(3)));
    EXPECT_EQ(ovGetApp()->AcquireInstanceNumber(), 3);  // asked again: the same number
    EXPECT_EQ(ovGetApp()->GetAutosavePath(),
              ovGetApp()->GetDocumentsFolder() + "Autosave/autosave_3.tvn");
    EXPECT_EQ(ovGetApp()->GetAutoRestorePath(),
              ovGetApp()->GetDocumentsFolder() + "Autosave/AutoRestore_3.txt");

    // The number is given back when the program ends.
    ovDestroyApp();
    EXPECT_FALSE(InstanceLock::IsHeld(InstanceMutexName(3)));
}

TEST_F(AppFixture, NoInstanceNumberWhenAllTenAreHeld)
{
    Start();
    std::vector<std::unique_ptr<InstanceLock>> locks;
    for (int n = 1; n <= kMaxInstances; ++n)
        locks.push_back(InstanceLock::TryAcquire(InstanceMutexName(n)));
    EXPECT_EQ(ovGetApp()->AcquireInstanceNumber(), 0);
    locks[6].reset();
    EXPECT_EQ(ovGetApp()->AcquireInstanceNumber(), 7);
}

// -------------------------------------------------------------- remembered folders

TEST_F(AppFixture, RecentFoldersStartAtTheDocumentsFolderAndRoundTrip)
{
    App& app = Start();
    app.LoadRecentPath();
    const std::string docs = app.GetDocumentsFolder();
    for (int type : {0, 1, 2, 3, 4, 7, 8, 10})
        EXPECT_EQ(app._recentFolders[type], docs) << type;
    for (int type : {5, 6, 9})
        EXPECT_EQ(app._recentFolders[type], "") << type;
    EXPECT_EQ(app._recentType, 2);

    {
        ScopedFileTypeLookup lookup([](const std::string& ext) {
            return ext == ".OXEL" ? 1 : ext == ".GP5" ? 9 : -1;
        });
        app.SetLoadFolder("/music/oxel/song.oxel");
        app.SetLoadFolder("/music/gp/riff.gp5");
        app.SetLoadFolder("/music/other/readme.txt");   // unknown type: only "Loadfolder"
        EXPECT_EQ(ReadValue(IniPath(), "General", "Loadfolder"), "/music/other/");
        EXPECT_EQ(app._recentType, 9);
        ASSERT_TRUE(app.WritePlaySettings());
    }

    App& next = Start();
    next.LoadRecentPath();
    EXPECT_EQ(next._recentFolders[1], "/music/oxel/");
    EXPECT_EQ(next._recentFolders[9], "/music/gp/");
    EXPECT_EQ(next._recentFolders[0], docs);
    EXPECT_EQ(next._recentType, 9);
    EXPECT_EQ(next.GetLoadFolder(), "/music/other/");
}

TEST_F(AppFixture, LoadFolderFallsBackToTheDocumentsFolder)
{
    App& app = Start();
    EXPECT_EQ(app.GetLoadFolder(), app.GetDocumentsFolder());
    SetRecentFile("/x/y.tvn");
    EXPECT_EQ(AppSettings::_recentFile, "/x/y.tvn");
}

// -------------------------------------------------------------- derived paths

TEST_F(AppFixture, UserFilesAreCopiedFromTheProgramOnceAndNeverOverwritten)
{
    App& app = Start();
    WriteFile(DataFolder() / "Config" / "editors.lua", "shipped");
    const std::string path = app.GetUserFilePath("editors.lua");
    EXPECT_EQ(path, app.GetUserConfigFolder() + "editors.lua");
    EXPECT_EQ(ReadFile(path), "shipped");

    WriteFile(path, "mine");
    app.GetUserFilePath("editors.lua");
    EXPECT_EQ(ReadFile(path), "mine");

    // Neither exists: the path all the same.
    EXPECT_EQ(app.GetUserFilePath("none.lua"), app.GetUserConfigFolder() + "none.lua");
    EXPECT_FALSE(fs::exists(app.GetUserConfigFolder() + "none.lua"));
}

TEST_F(AppFixture, PathsChosenByLanguage)
{
    App& app = Start();
    const std::string data = app.GetProgramFolder();
    const std::string docs = app.GetDocumentsFolder();
    struct Case { int language; const char* help; const char* examples; };
    const Case cases[] = {
        {kEnglish, "tavrin_en", "Examples/"}, {kGerman, "tavrin_de", "Beispiele/"},
        {kDutch, "tavrin_nl", "Examples/"},   {kDanish, "tavrin_da", "Examples/"},
        {kSwedish, "tavrin_en", "Examples/"}, {kFrench, "tavrin_en", "Examples/"},
        {kCzech, "tavrin_en", "Examples/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguage(c.language);
        EXPECT_EQ(app.GetHelpFilePath(), data + c.help + ".html");
        EXPECT_EQ(app.GetExamplesFolder(), docs + c.examples);
    }
    SetLanguage(kGerman);
    EXPECT_EQ(app.GetManualPath(), data + "tavrin.pdf");
    EXPECT_EQ(app.GetBackupFolder(), docs + "Backups/");
    EXPECT_EQ(app.GetAutoRestorePath(4), docs + "Autosave/AutoRestore_4.txt");
    EXPECT_EQ(app.GetSystemConfigPath("menu.lua"), data + "Config/menu.lua");
}

TEST_F(AppFixture, WelcomeDocumentFallsBackToTheLanguagesDefault)
{
    App& app = Start();
    const std::string base = app.GetSysDocFolder() + "Welcome/";
    EXPECT_EQ(app.GetWelcomeDocument(), base + "Willkommen.tvn");  // even though missing
    SetLanguage(kSwedish);
    EXPECT_EQ(app.GetWelcomeDocument(), base + "V\xC3\xA4lkommen.tvn");  // a path: UTF-8
    SetLanguage(kFrench);   // no French text: English
    EXPECT_EQ(app.GetWelcomeDocument(), base + "Welcome.tvn");
    SetLanguage(kGerman);

    AppSettings::_welcomeDoc = "Tour";
    EXPECT_EQ(app.GetWelcomeDocument(), base + "Willkommen.tvn");  // Tour.tvn missing
    WriteFile(DataFolder() / "Documents" / "Welcome" / "Tour.tvn", "x");
    EXPECT_EQ(app.GetWelcomeDocument(), base + "Tour.tvn");
}

TEST_F(AppFixture, WelcomeDocumentTracesItsStepsWhileTheStartUpTraceIsOn)
{
    App& app = Start();
    app.GetWelcomeDocument();  // no trace file: nothing is written anywhere
    const fs::path traceFile = Root() / "state" / "trace.log";
    {
        ScopedTraceFile trace(traceFile);
        app.GetWelcomeDocument();
    }
    EXPECT_EQ(ReadFile(traceFile), "<<std::string base = GetSysDocFolder() + \"Welcome/\";>>\n"
                                   "<<std::string f = AppSettings::_welcomeDoc;>>\n");
}

TEST_F(AppFixture, TemplatesAreCopiedIntoTheDocumentsOnFirstUse)
{
    WriteFile(DataFolder() / "Templates" / "Vorlagen" / "Choir.tvn", "choir");
    WriteFile(DataFolder() / "Templates" / "Vorlagen" / "Band" / "Combo.tvn", "combo");
    App& app = Start();
    const std::string user = app.GetDocumentsFolder() + "Vorlagen/";
    EXPECT_EQ(app.GetTemplateFolder(), user);
    EXPECT_EQ(ReadFile(user + "Choir.tvn"), "choir");
    EXPECT_EQ(ReadFile(user + "Band/Combo.tvn"), "combo");

    // Once the folder exists nothing more is copied.
    WriteFile(DataFolder() / "Templates" / "Vorlagen" / "Late.tvn", "late");
    EXPECT_EQ(app.GetTemplateFolder(), user);
    EXPECT_FALSE(fs::exists(user + "Late.tvn"));
    EXPECT_EQ(app.GetFavoritesFolder(), user + "Favoriten/");

    SetLanguage(kGerman);
}

TEST_F(AppFixture, CzechTemplateFoldersReachTheDiskWithEveryLetter)
{
    // The program's own Czech templates, shipped under their UTF-8 name.
    WriteFile(DataFolder() / "Templates" / "P\xC5\x99" "edlohy" / "Sbor.tvn", "sbor");
    App& app = Start();
    SetLanguage(kCzech);
    const std::string user = app.GetDocumentsFolder() + "P\xC5\x99" "edlohy/";
    EXPECT_EQ(app.GetTemplateFolder(), user);
    EXPECT_EQ(ReadFile(user + "Sbor.tvn"), "sbor");
    EXPECT_EQ(app.GetFavoritesFolder(), user + "Obl\xC3\xAD" "ben\xC3\xA9/");
    SetLanguage(kGerman);
    for (const auto& entry : fs::recursive_directory_iterator(Root()))
        EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path();
}

TEST_F(AppFixture, FoldersStoredAsWindows1252ByAnEarlierVersionAreReadAsUtf8)
{
    const fs::path old = Home() / "M\xC3\xA4rz";  // on disk: UTF-8
    fs::create_directories(old);
    WriteValue(IniPath(), "Path", "loadmidi", Home().string() + "/M\xE4rz/");  // Windows-1252
    WriteValue(IniPath(), "Path", "loadoxel", Home().string() + "/M\xC3\xA4rz/");  // UTF-8 stays
    WriteValue(IniPath(), "General", "Loadfolder", Home().string() + "/M\xE4rz/");
    App& app = Start();
    app.LoadRecentPath();
    EXPECT_EQ(app._recentFolders[2], old.string() + "/");
    EXPECT_EQ(app._recentFolders[1], old.string() + "/");
    EXPECT_EQ(app.GetLoadFolder(), old.string() + "/");
}

TEST_F(AppFixture, FoldersTheCodePageCannotSpellAreUsedAsTheyAre)
{
    // "~/Документы" as the documents folder, the settings under "~/Jiří/".
    const std::string documents = "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD"
                                  "\xD1\x82\xD1\x8B";
    const fs::path config = Home() / "Ji\xC5\x99\xC3\xAD" / ".config";
    fs::create_directories(config);
    WriteFile(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/" + documents + "\"\n");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    App& app = Start();
    const std::string scores = Home().string() + "/" + documents + "/Tavrin/";
    EXPECT_EQ(app.GetDocumentsFolder(), scores);
    EXPECT_TRUE(fs::is_directory(scores));
    EXPECT_EQ(app.GetUserFolder(), config.string() + "/tavrin/");
    EXPECT_EQ(app.GetAutosaveFolder(), scores + "Autosave/");
    EXPECT_EQ(LogFilePath(LocalTimeNow()).parent_path(), Home() / documents);

    // The remembered folders keep their bytes through the ini file.
    app.LoadRecentPath();
    EXPECT_EQ(app._recentFolders[0], scores);
    ASSERT_TRUE(app.WritePlaySettings());
    EXPECT_TRUE(fs::exists(config / "tavrin" / "Tavrin.ini"));
    App& next = Start();
    next.LoadRecentPath();
    EXPECT_EQ(next._recentFolders[0], scores);
    EXPECT_EQ(next.GetLoadFolder(), scores);

    for (const auto& entry : fs::recursive_directory_iterator(Root()))
        EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path();
}

TEST_F(AppFixture, MenuFilePrefersTheUsersOwnMenu)
{
    App& app = Start();
    EXPECT_EQ(app.GetMenuFile(), app.GetSystemConfigPath("menu.lua"));
    AppSettings::_customerGUI = true;
    EXPECT_EQ(app.GetMenuFile(), app.GetSystemConfigPath("menu-full.lua"));

    WriteFile(DataFolder() / "Config" / "mymenu-full.lua", "-- own");
    EXPECT_EQ(app.GetMenuFile(), app.GetUserConfigFolder() + "mymenu-full.lua");

    SetIniSection("General");
    IniWriteString("menu", "special.lua");
    ResetIniSection();
    EXPECT_EQ(app.GetMenuFile(), app.GetSystemConfigPath("special.lua"));
}

// -------------------------------------------------------------- emergency exit

class CommandWindow : public AppWindow
{
public:
    bool IsMaximized() const override { return false; }
    bool IsMinimized() const override { return false; }
    CRect GetScreenRect() const override { return {}; }
    void MoveTo(int, int) override {}
    void SetScreenRect(const CRect&) override {}
    void CenterOnParent() override {}
    void ExecuteCommand(const std::string& name) override { _commands.push_back(name); }
    std::vector<std::string> _commands;
};

TEST_F(AppFixture, EmergencyExitReportsAndAsksTheMainWindowToEnd)
{
    App& app = Start();
    RecordingUi ui;
    CommandWindow window;
    {
        ScopedUi uiHook(&ui);
        app.EmergencyExit(4);   // no main window yet: only the box
        app.SetAppWindow(&window);
        SetLanguage(kEnglish);
        app.EmergencyExit(5);
        SetLanguage(kGerman);
    }

    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0], "*** Tavrin - ERROR ***: Tavrin hat den Fehler 4 abgefangen und "
                           "mu\xDF beendet werden.\nDas aktuelle Dokument wird vorher gespeichert.");
    EXPECT_EQ(ui.boxes[1], "*** Tavrin - ERROR ***: Tavrin has trapped the error no. 5 and has "
                           "to be closed.\nThe current document will be saved.");
    EXPECT_EQ(window._commands, std::vector<std::string>{"EmergencyExit"});
}

// -------------------------------------------------------------- version

TEST(Version, TextsAndBinaryForm)
{
    const VersionInfo v = App::GetVersion();
    EXPECT_EQ(v.ToString(), "1.1.12108");
    EXPECT_EQ(v.ToLongString(), "1.1 (Build 12108)");
    EXPECT_EQ(App::GetMajorVersion(), 1);
    EXPECT_EQ(App::GetMinorVersion(), 1);
    EXPECT_EQ(App::GetBuildNumber(), 12108);

    std::ostringstream out;
    BinaryStream writer;
    writer.OpenWrite(&out);
    VersionInfo written;
    SerializeVersion(writer, written);
    writer.Close();
    EXPECT_EQ(out.str(), std::string("\x01\x00\x01\x00\x4C\x2F", 6));

    std::istringstream in(out.str());
    BinaryStream reader(&in);
    VersionInfo read{0, 0, 0};
    SerializeVersion(reader, read);
    EXPECT_EQ(read.ToString(), "1.1.12108");
}

TEST_F(AppFixture, ScreenFactsComeFromTheWindowLibrary)
{
    App& app = Start();
    EXPECT_EQ(app._dpi, -1);
    app.SetScreenFacts(144, 1920, 1080, true);
    EXPECT_TRUE(app._highDpi);
    EXPECT_DOUBLE_EQ(app.DPIScale(10), 15.0);
    EXPECT_EQ(app._desktopWidth, 1920);
    EXPECT_TRUE(app._fontSmoothing);
    app.SetScreenFacts(96, 800, 600, false);
    EXPECT_FALSE(app._highDpi);
}

} // namespace
