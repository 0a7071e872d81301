// AutoRestoreTest.cpp: restore files and the detection of crashed instances.
#include "core/app/AutoRestore.h"

#include "core/text/Language.h"
#include "testing/AppTestSupport.h"
#include "platform/InstanceLock.h"
#include "platform/tests/LockHolder.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Locks and files live in fresh folders for each test.
class AutoRestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_RUNTIME_DIR", _runtime.Path().c_str(), 1);
        SetLanguage(kEnglish);
        _autosave = (_documents / "Autosave").string() + "/";
    }
    void TearDown() override
    {
        ReleaseCrashDetectionLock();
        SetLanguage(kGerman);
        ::unsetenv("XDG_RUNTIME_DIR");
    }

    // The state a crashed instance leaves: its restore file and autosave file.
    void LeaveCrash(int instance, const std::string& document, bool withAutosave = true)
    {
        ASSERT_TRUE(WriteAutoRestoreInfo(_autosave, instance, document));
        if (withAutosave)
            TempFolder::Write(_autosave + AutosaveFileName(instance), "TVN");
    }
    bool RestoreFileExists(int instance) const
    {
        return fs::exists(_autosave + AutoRestoreFileName(instance));
    }
    // The number a starting instance takes: the first lock nobody holds.
    static int FirstFreeInstance()
    {
        for (int n = 1; n <= 10; ++n)
            if (!InstanceLock::IsHeld(InstanceMutexName(n)))
                return n;
        return 0;
    }

    TempFolder _runtime;
    TempFolder _documents;
    std::string _autosave;
    RecordingUi _ui;
    ScopedUi _uiHook{&_ui};
};

} // namespace

TEST(AutoRestoreNames, FollowTheInstanceNumber)
{
    EXPECT_EQ(InstanceMutexName(3), "OstrevanSoftTVN13");
    EXPECT_EQ(InstanceMutexName(10), "OstrevanSoftTVN110");
    EXPECT_EQ(AutoRestoreFileName(10), "AutoRestore_10.txt");
    EXPECT_EQ(AutosaveFileName(2), "autosave_2.tvn");
}

TEST_F(AutoRestoreTest, WriteAndRemoveTheRestoreFile)
{
    ASSERT_TRUE(WriteAutoRestoreInfo(_autosave, 2, "/home/u/Lied \xFC.tvn"));
    EXPECT_EQ(TempFolder::Read(_autosave + "AutoRestore_2.txt"),
              "/home/u/Lied \xFC.tvn\n" + _autosave + "autosave_2.tvn\n");
    ASSERT_TRUE(WriteAutoRestoreInfo(_autosave, 2, "/home/u/Other.tvn"));  // replaced whole
    EXPECT_EQ(TempFolder::Read(_autosave + "AutoRestore_2.txt"),
              "/home/u/Other.tvn\n" + _autosave + "autosave_2.tvn\n");
    EXPECT_TRUE(RemoveAutoRestoreInfo(_autosave, 2));
    EXPECT_FALSE(RestoreFileExists(2));
    EXPECT_TRUE(RemoveAutoRestoreInfo(_autosave, 2));  // nothing there is fine

    // A folder that cannot be made: false, nobody told.
    TempFolder::Write(_documents / "file", "x");
    EXPECT_FALSE(WriteAutoRestoreInfo((_documents / "file" / "Autosave").string(), 1, "d"));
    EXPECT_TRUE(_ui.boxes.empty());
}

TEST_F(AutoRestoreTest, NothingLeftOverFindsNothing)
{
    std::string autosave = "unchanged";
    std::string document = "unchanged";
    EXPECT_FALSE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(autosave, "unchanged");
    EXPECT_EQ(document, "unchanged");
    EXPECT_TRUE(_ui.boxes.empty());
    EXPECT_EQ(FirstFreeInstance(), 1);
}

TEST_F(AutoRestoreTest, CrashOfInstanceTwoWhileOneRuns)
{
    // Instance 1 runs and has its own restore file; instance 2 crashed.
    auto running = InstanceLock::TryAcquire(InstanceMutexName(1));
    ASSERT_NE(running, nullptr);
    LeaveCrash(1, "/home/u/one.tvn");
    LeaveCrash(2, "/home/u/two.tvn");

    std::string autosave;
    std::string document;
    ASSERT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(document, "/home/u/two.tvn");
    EXPECT_EQ(autosave, _autosave + "autosave_2.tvn");
    EXPECT_FALSE(RestoreFileExists(2));  // consumed
    EXPECT_TRUE(RestoreFileExists(1));   // the running instance's file is left alone
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0],
              "Tavrin: Attention: Tavrin seems to have crashed recently.\nThe last edited file "
              "is\n\t/home/u/two.tvn\nFortunatly Tavrin has created an autosave-file and is "
              "going to recover this now.\nPlease check, whether your editings of the most "
              "recent minute are fully restored and then save the file.");
    // The detection keeps number 2, so this start takes 3.
    EXPECT_TRUE(InstanceLock::IsHeld(InstanceMutexName(2)));
    EXPECT_EQ(FirstFreeInstance(), 3);
}

TEST_F(AutoRestoreTest, ADocumentInAFolderTheCodePageCannotSpellIsRecovered)
{
    const std::string path = "/home/u/\xD0\x94\xD0\xBE\xD0\xBA/Lied \xC3\xBC.tvn";
    LeaveCrash(1, path);
    std::string autosave;
    std::string document;
    ASSERT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(document, path);  // the bytes as they were, ready to open
    ASSERT_EQ(_ui.boxes.size(), 1u);
    // The notice shows the path in the language's code page.
    EXPECT_NE(_ui.boxes[0].find("\t/home/u/??" "?/Lied \xFC.tvn\n"), std::string::npos) << _ui.boxes[0];
}

TEST_F(AutoRestoreTest, InstanceRunningInAnotherProcessIsNotACrash)
{
    LeaveCrash(1, "/home/u/one.tvn");
    LockHolder running(InstanceMutexName(1));
    ASSERT_TRUE(running.Holds());
    std::string autosave;
    std::string document;
    EXPECT_FALSE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_TRUE(RestoreFileExists(1));

    // Once that process has died, its file is a leftover.
    running.Die();
    EXPECT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(document, "/home/u/one.tvn");
}

TEST_F(AutoRestoreTest, TwoLeftoversAreHandledOnePerStart)
{
    LeaveCrash(2, "/home/u/two.tvn");
    LeaveCrash(4, "/home/u/four.tvn");
    std::string autosave;
    std::string document;
    ASSERT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(document, "/home/u/two.tvn");
    EXPECT_TRUE(RestoreFileExists(4));

    ReleaseCrashDetectionLock();  // the next start of the program
    ASSERT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(document, "/home/u/four.tvn");
    EXPECT_EQ(autosave, _autosave + "autosave_4.tvn");
}

TEST_F(AutoRestoreTest, InstanceTenIsExaminedToo)
{
    LeaveCrash(10, "/home/u/ten.tvn");
    std::string autosave;
    std::string document;
    ASSERT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(document, "/home/u/ten.tvn");
    EXPECT_TRUE(InstanceLock::IsHeld(InstanceMutexName(10)));
}

TEST_F(AutoRestoreTest, LeftoverWithoutAutosaveStaysAndDoesNotHideALaterCrash)
{
    LeaveCrash(3, "/home/u/three.tvn", false);
    std::string autosave;
    std::string document;
    EXPECT_FALSE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_TRUE(RestoreFileExists(3));
    EXPECT_TRUE(_ui.boxes.empty());
    EXPECT_FALSE(InstanceLock::IsHeld(InstanceMutexName(3)));

    LeaveCrash(5, "/home/u/five.tvn");
    ASSERT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(document, "/home/u/five.tvn");
    EXPECT_TRUE(RestoreFileExists(3));
    EXPECT_EQ(FirstFreeInstance(), 1);
}

TEST_F(AutoRestoreTest, RestoreFilesWithOtherLineEndsAndOddContents)
{
    fs::create_directories(_autosave);
    const std::string autosave4 = _autosave + "autosave_4.tvn";
    TempFolder::Write(autosave4, "TVN");
    // Written on another system: CRLF, and a path longer than 259 characters.
    const std::string longDocument = "/home/u/" + std::string(300, 'd') + ".tvn";
    TempFolder::Write(_autosave + "AutoRestore_4.txt", longDocument + "\r\n" + autosave4 + "\r\n");
    // Only one line, and an empty file.
    TempFolder::Write(_autosave + "AutoRestore_1.txt", "/home/u/one.tvn\n");
    TempFolder::Write(_autosave + "AutoRestore_2.txt", "");

    std::string autosave;
    std::string document;
    ASSERT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    EXPECT_EQ(document, longDocument);
    EXPECT_EQ(autosave, autosave4);
    EXPECT_TRUE(RestoreFileExists(1));
    EXPECT_TRUE(RestoreFileExists(2));
}

TEST_F(AutoRestoreTest, NoticeInGerman)
{
    SetLanguage(kGerman);
    LeaveCrash(1, "/home/u/Lied.tvn");
    std::string autosave;
    std::string document;
    ASSERT_TRUE(CheckCrashedInstances(_autosave, autosave, document));
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].substr(0, 62),
              "Tavrin: Achtung: Es hat offenbar zuvor einen Absturz gegeben.\n");
    EXPECT_NE(_ui.boxes[0].find("\t/home/u/Lied.tvn\n"), std::string::npos);
    EXPECT_NE(_ui.boxes[0].find("\n\xDC" "berpr\xFC" "fen Sie bitte"), std::string::npos);
}

// The running program's own restore file lies in its autosave folder under its number.
TEST_F(AppFixture, RestoreFileOfTheRunningProgram)
{
    App& app = Start();
    ASSERT_EQ(app.AcquireInstanceNumber(), 1);
    ASSERT_TRUE(WriteAutoRestoreInfo("/home/u/Lied.tvn"));
    EXPECT_EQ(ReadFile(app.GetAutoRestorePath()),
              "/home/u/Lied.tvn\n" + app.GetAutosavePath() + "\n");
    EXPECT_TRUE(RemoveAutoRestoreInfo());
    EXPECT_FALSE(fs::exists(app.GetAutoRestorePath()));

    // A leftover of instance 4 in the program's autosave folder is found.
    ASSERT_TRUE(WriteAutoRestoreInfo(app.GetAutosaveFolder(), 4, "/home/u/four.tvn"));
    WriteFile(app.GetAutosaveFolder() + AutosaveFileName(4), "TVN");
    std::string autosave;
    std::string document;
    EXPECT_TRUE(CheckCrashedInstances(autosave, document));
    EXPECT_EQ(document, "/home/u/four.tvn");
    EXPECT_EQ(autosave, app.GetAutosaveFolder() + "autosave_4.tvn");
    ReleaseCrashDetectionLock();
}
