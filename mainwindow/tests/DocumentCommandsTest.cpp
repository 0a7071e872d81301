// DocumentCommandsTest.cpp: loading, saving, backups, archive copies, exports
// and the batch commands of the program's document commands.
#include "mainwindow/MainCommandPool.h"
#include "diagnostics/SelfTest.h"

#include "core/app/AppSettings.h"
#include "core/app/ExitException.h"
#include "core/files/FileDialog.h"
#include "core/files/RecentFiles.h"
#include "core/diag/ProblemList.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeSnapshots.h"
#include "files/native/ZipContainer.h"
#include "files/oxel/OxelReading.h"
#include "mainwindow/CommandLine.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const kTwoPieces = "Music\nSet title \"Gigue\"\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n"
                               "Music\nSet title \"Gigue\"\nVoice\n Time{3/4} g a b |\nEnd\nEnd\n";

// Answers the open and save dialogs with a path given by the test.
class ScriptedDialogs : public FileDialogService
{
public:
    FileDialogAnswer Run(const FileDialog& dialog, ovWindow*) override
    {
        ++shown;
        offered = dialog._fileName;
        dialogAsks = dialog._askOverwrite;
        FileDialogAnswer answer;
        if (path.empty() && several.empty())
            return answer;
        answer.outcome = FileDialogAnswer::Chosen;
        answer.paths = several.empty() ? std::vector<std::string>{path} : several;
        return answer;
    }
    bool ChooseFolder(std::string&, const std::string&, const std::string&, ovWindow*) override { return false; }
    std::string path;
    std::vector<std::string> several;   // answers a dialog of several files when not empty
    int shown = 0;
    std::string offered;                 // the name the last dialog proposed
    bool dialogAsks = true;              // whether it would ask before replacing a file
};

// The name of a zip archive's first entry, from its local header.
std::string FirstEntryName(const std::string& zip)
{
    if (zip.size() < 30)
        return "";
    const size_t length = static_cast<unsigned char>(zip[26]) | (static_cast<unsigned char>(zip[27]) << 8);
    return zip.substr(30, length);
}

class DocumentCommandsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        SetLanguage(0);
        InstallNativeSnapshots();
        AppSettings::_confirmOverwrite = true;
        _docs = Root() / "docs";
        fs::create_directories(_docs);
    }
    void TearDown() override
    {
        _pool.reset();
        _doc.reset();
        AppFixture::TearDown();
    }

    MainCommandPool& Pool(const std::string& oxel = kTwoPieces)
    {
        _doc = std::make_unique<Doc>();
        if (!oxel.empty()) {
            EXPECT_EQ(ReadOxelText(*_doc, oxel, true), 0);
        }
        _doc->Reformat();
        _pool = std::make_unique<MainCommandPool>(*_doc, _options);
        return *_pool;
    }
    Doc& D() { return *_doc; }
    std::string Path(const std::string& name) const { return (_docs / name).string(); }
    std::string Boxes() const
    {
        std::string all;
        for (const std::string& b : _ui.boxes)
            all += b + "\n";
        return all;
    }

    AnsweringUi _ui;
    ScopedUi _scopedUi{&_ui};
    CommandLineOptions _options;
    std::unique_ptr<Doc> _doc;
    std::unique_ptr<MainCommandPool> _pool;
    fs::path _docs;
};

} // namespace

TEST_F(DocumentCommandsTest, TheNativeFileIsAZipWithOneEntryNamedLikeTheFile)
{
    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.SaveNative(Path("song.oxel"), false));   // the extension becomes ".tvn"
    const std::string bytes = TempFolder::Read(_docs / "song.tvn");
    EXPECT_TRUE(IsZipArchive(bytes));
    EXPECT_EQ(FirstEntryName(bytes), "song.tvn");
    std::string entry;
    ASSERT_TRUE(UnzipSingleEntry(bytes, entry));   // refuses an archive of two entries
    EXPECT_EQ(D().GetFilePath(), Path("song.tvn"));
    EXPECT_FALSE(D()._modified);

    Doc back;
    ASSERT_EQ(ReadNativeBytes(back, entry, NativeReadOptions()).code, 0);
    EXPECT_EQ(back.NumPieces(), 2);
}

TEST_F(DocumentCommandsTest, BackupChainsFollowTheDepth)
{
    struct Case
    {
        bool create;
        int depth;
        int saves;
        std::set<std::string> backups;
    };
    const Case cases[] = {
        {true, 3, 4, {"song-backup-1.tvk", "song-backup-2.tvk", "song-backup-3.tvk"}},
        {true, 1, 3, {"song-backup.tvk"}},
        {false, 3, 3, {}},
    };
    for (const Case& c : cases) {
        fs::remove_all(_docs);
        fs::create_directories(_docs);
        AppSettings::_createBackup = c.create;
        AppSettings::_confirmOverwrite = false;
        AppSettings::_backupDepth = c.depth;
        MainCommandPool& pool = Pool();
        std::vector<std::string> versions;
        for (int i = 0; i < c.saves; ++i) {
            D()._docTitle = "version " + std::to_string(i);
            D().SetModified();
            ASSERT_TRUE(pool.SaveNative(Path("song.tvn"), false)) << c.depth << " save " << i << "\n" << Boxes();
            versions.push_back(TempFolder::Read(_docs / "song.tvn"));
        }
        EXPECT_FALSE(pool.HasFailed()) << Boxes();
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(_docs))
            if (entry.path().filename() != "song.tvn")
                found.insert(entry.path().filename().string());
        EXPECT_EQ(found, c.backups) << c.depth;
        if (c.create && c.depth >= 2) {
            // Number 1 is the version before the last save, the highest the oldest kept.
            EXPECT_EQ(TempFolder::Read(_docs / "song-backup-1.tvk"), versions[versions.size() - 2]);
            EXPECT_EQ(TempFolder::Read(_docs / "song-backup-3.tvk"), versions[versions.size() - 4]);
        }
    }
}

TEST_F(DocumentCommandsTest, ArchiveCopiesAreNamedByCounterDateAndTime)
{
    EXPECT_EQ(ArchiveCopyPath("/m/song.tvn", 8, 2024, 5, 1, 14, 30), "/m/song (008 2024-05-01 14-30).tvn");
    EXPECT_EQ(ArchiveCopyPath("/m/a.b/song", 12, 2026, 12, 15, 9, 5), "/m/a.b/song (012 2026-12-15 09-05)");

    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.SaveNative(Path("song.tvn"), false));
    D()._archiveNumber = 7;
    ASSERT_TRUE(pool.SaveArchive());
    EXPECT_EQ(D()._archiveNumber, 8);
    const DateTime& when = D()._archiveDate;
    const std::string archive =
        ArchiveCopyPath(Path("song.tvn"), 8, when.year + 1900, when.mon + 1, when.mday, when.hour, when.min);
    EXPECT_TRUE(fs::exists(archive)) << archive;
    EXPECT_EQ(D().GetFilePath(), Path("song.tvn"));
    EXPECT_NE(D()._docComment.find("Archive No. 8\r\n"), std::string::npos);
    // The document file itself records the new counter.
    Doc back;
    std::string entry;
    ASSERT_TRUE(UnzipSingleEntry(TempFolder::Read(_docs / "song.tvn"), entry));
    ASSERT_EQ(ReadNativeBytes(back, entry, NativeReadOptions()).code, 0);
    EXPECT_EQ(back._archiveNumber, 8);
}

TEST(MakeUniqueName, NumberTagsGrowUntilTheTitleIsFree)
{
    struct Case
    {
        const char* name;
        std::set<std::string> used;
        const char* expected;
    };
    const Case cases[] = {
        {"Adagio.oxel", {}, "Adagio.oxel"},
        {"Adagio.oxel", {"Adagio"}, "Adagio_2.oxel"},
        {"Adagio.oxel", {"Adagio", "Adagio_2"}, "Adagio_3.oxel"},
        {"Adagio_2.oxel", {"Adagio_2"}, "Adagio_3.oxel"},
        {"Op_9.oxel", {"Op_9", "Op_10"}, "Op_11.oxel"},
        {"Piece", {"Piece"}, "Piece_2"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        std::set<std::string> used = c.used;
        MakeUniqueName(name, used);
        EXPECT_EQ(name, c.expected) << c.name;
        EXPECT_EQ(used.count(name.substr(0, name.rfind('.') == std::string::npos ? name.size() : name.rfind('.'))),
                  1u);
    }
}

TEST_F(DocumentCommandsTest, SinglePieceExportNamesEachPieceUniquely)
{
    MainCommandPool& pool = Pool(std::string(kTwoPieces) + "Music\nVoice\n c c c c |\nEnd\nEnd\n");
    ASSERT_TRUE(pool.SaveNative(Path("Suite.tvn"), false));
    const std::vector<std::string> written = pool.ExportPiecesToSingleFiles(OxelExportOptions());
    const std::string folder = Path("Suite - single pieces/");
    EXPECT_EQ(written, (std::vector<std::string>{folder + "Gigue.oxel", folder + "Gigue_2.oxel", folder + "Piece.oxel"}));
    EXPECT_EQ(D().GetActivePieceIndex(), 2);
    for (const std::string& file : written) {
        Doc back;
        EXPECT_EQ(ReadOxelText(back, TempFolder::Read(file), true), 0) << file;
        EXPECT_EQ(back.NumPieces(), 1) << file;
    }
    EXPECT_FALSE(pool.HasFailed());
}

TEST_F(DocumentCommandsTest, AFailedLoadOrAppendKeepsTheOpenDocument)
{
    TempFolder::Write(_docs / "broken.oxel", "Music\nVoice\n c d e |\nEnd\n Set nosuchsetting {\n");
    TempFolder::Write(_docs / "broken.tvn", "PK\x03\x04 not a real archive");
    TempFolder::Write(_docs / "unknown.xyz", "anything");
    struct Case
    {
        std::string file;
        bool append;
    };
    const Case cases[] = {{"broken.tvn", false}, {"broken.tvn", true}, {"missing.oxel", false},
                          {"unknown.xyz", false}, {"missing.tvn", true}};
    for (const Case& c : cases) {
        MainCommandPool& pool = Pool();
        D()._path = Path("mine.tvn");
        D().SetModified();
        FileLoadInfo info(Path(c.file));
        info._appendMode = c.append;
        EXPECT_FALSE(pool.LoadDocument(info)) << c.file;
        EXPECT_EQ(D().NumPieces(), 2) << c.file;
        EXPECT_EQ(D().GetFilePath(), Path("mine.tvn")) << c.file;
        EXPECT_TRUE(D()._modified) << c.file;
        EXPECT_TRUE(pool.HasFailed()) << c.file;
    }
    // The undoable append of a missing file leaves nothing to undo.
    MainCommandPool& pool = Pool();
    EXPECT_FALSE(pool.AppendFileUndoable(Path("missing.tvn")));
    EXPECT_EQ(D().NumPieces(), 2);
}

TEST_F(DocumentCommandsTest, AGoodAppendAddsThePiecesAndIsListed)
{
    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.SaveNative(Path("other.tvn"), false));
    MainCommandPool& again = Pool();
    ASSERT_TRUE(again.AppendFileUndoable(Path("other.tvn")));
    EXPECT_EQ(D().NumPieces(), 4);
    RecentFiles recent(RecentFiles::Kind::Recent);
    ASSERT_GE(recent.Count(), 1);
    EXPECT_EQ(recent.Get(0), Path("other.tvn"));
}

TEST_F(DocumentCommandsTest, EveryModifiedDocumentIsAskedAboutEvenTestOxel)
{
    MainCommandPool& pool = Pool();
    D()._path = Path("test.oxel");
    D().SetModified();
    _ui.boxes.clear();
    EXPECT_FALSE(pool.AskSaveChanges(false));   // the box's default: Cancel
    EXPECT_NE(Boxes().find("Save changes to test.oxel?"), std::string::npos) << Boxes();
    D()._modified = false;
    _ui.boxes.clear();
    EXPECT_TRUE(pool.AskSaveChanges(false));
    EXPECT_TRUE(_ui.boxes.empty());
}

TEST_F(DocumentCommandsTest, AFailedWriteMakesNoRecentEntryAndKeepsTheDocumentModified)
{
    ScriptedDialogs dialogs;
    ScopedFileDialogService scoped(&dialogs);
    MainCommandPool& pool = Pool();
    D().SetModified();
    dialogs.path = Path("no-such-folder/song.tvn");
    EXPECT_FALSE(pool.SaveAs(false));
    EXPECT_TRUE(D()._modified);
    EXPECT_TRUE(D().IsUnnamed());
    EXPECT_TRUE(pool.HasFailed());
    EXPECT_NE(Boxes().find("Error while saving:"), std::string::npos) << Boxes();
    RecentFiles recent(RecentFiles::Kind::Recent);
    for (int i = 0; i < recent.Count(); ++i)
        EXPECT_NE(recent.Get(i), dialogs.path);

    // The same dialog answered with a good name saves and lists it.
    dialogs.path = Path("song.tvn");
    EXPECT_TRUE(pool.SaveAs(false));
    EXPECT_FALSE(D()._modified);
    RecentFiles after(RecentFiles::Kind::Recent);
    ASSERT_GE(after.Count(), 1);
    EXPECT_EQ(after.Get(0), Path("song.tvn"));
}

// Save As writes the native type: the name it offers and the file it writes
// carry ".tvn", and the question before replacing names that file.
TEST_F(DocumentCommandsTest, SaveAsOffersAndWritesTheNativeNameAndAsksAboutThatFile)
{
    ScriptedDialogs dialogs;
    ScopedFileDialogService scoped(&dialogs);
    MainCommandPool& pool = Pool();
    struct Case
    {
        const char* documentName;
        const char* chosen;
        const char* offered;
        const char* written;
    };
    const Case cases[] = {
        {"t1.oxel", "t2.oxel", "t1.tvn", "t2.tvn"},
        {"lc5015573.mxl", "lc5015573.tvn", "lc5015573.tvn", "lc5015573.tvn"},
        {"song.tvn", "Sonata No. 5", "song.tvn", "Sonata No. 5.tvn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        D()._path = Path(c.documentName);
        D().SetModified();
        dialogs.path = Path(c.chosen);
        _ui.boxes.clear();
        _ui.answer = MessageAnswer::Yes;
        ASSERT_TRUE(pool.SaveAs(false));
        EXPECT_EQ(dialogs.offered, c.offered);
        EXPECT_FALSE(dialogs.dialogAsks);
        EXPECT_TRUE(fs::exists(Path(c.written)));
        EXPECT_FALSE(fs::exists(Path(c.written) + ".tvn"));
        EXPECT_EQ(D()._path, Path(c.written));
    }
    // Saving over an existing file asks about the file that is written, and No keeps it.
    D().SetModified();
    dialogs.path = Path("t2.oxel");
    _ui.boxes.clear();
    _ui.answer = MessageAnswer::No;
    EXPECT_FALSE(pool.SaveAs(false));
    EXPECT_NE(Boxes().find(Path("t2.tvn") + " already exists"), std::string::npos) << Boxes();
    EXPECT_TRUE(D()._modified);
}

TEST_F(DocumentCommandsTest, BatchSaveOverwritesWithoutAskingAndRestoresTheSetting)
{
    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.SaveNative(Path("score.tvn"), false));
    _ui.answer = MessageAnswer::No;
    _ui.boxes.clear();
    D()._docTitle = "changed";
    D().SetModified();
    AppSettings::_confirmOverwrite = true;
    EXPECT_TRUE(pool.ExecuteCommand("Batch_Save_Tavrin"));
    EXPECT_TRUE(_ui.boxes.empty()) << Boxes();
    EXPECT_TRUE(AppSettings::_confirmOverwrite);
    EXPECT_FALSE(D()._modified);
    EXPECT_FALSE(pool.HasFailed());
}

TEST_F(DocumentCommandsTest, BatchExportsAreNamedAfterTheDocument)
{
    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.SaveNative(Path("score.tvn"), false));
    EXPECT_TRUE(pool.ExecuteCommand("Batch_Export_OXEL"));
    EXPECT_TRUE(pool.ExecuteCommand("batch_export_incipit"));   // names are found in any case
    EXPECT_TRUE(fs::exists(_docs / "score.oxix"));
    EXPECT_TRUE(fs::exists(_docs / "score-incipit.oxix"));
    Doc back;
    EXPECT_EQ(ReadOxelText(back, TempFolder::Read(_docs / "score.oxix"), true), 0);
    EXPECT_EQ(back.NumPieces(), 2);
    EXPECT_FALSE(pool.HasFailed());
    // The MIDI file of the active piece: a conductor track and the piece's
    // tracks, in format 1 even when the last export by hand chose format 0.
    AppSettings::_midiExportFormat0 = true;
    EXPECT_TRUE(pool.ExecuteCommand("Batch_Export_MIDI"));
    ASSERT_TRUE(fs::exists(_docs / "score.mid"));
    EXPECT_FALSE(pool.HasFailed());
    EXPECT_TRUE(AppSettings::_midiExportFormat0);
    AppSettings::_midiExportFormat0 = false;
    EXPECT_EQ(TempFolder::Read(_docs / "score.mid").substr(8, 2), std::string("\0\1", 2));
    MidiSong song;
    std::string error;
    ASSERT_TRUE(LoadMidiFileIntoSong(song, _docs / "score.mid", &error)) << error;
    EXPECT_GE(song.NumTracks(), 1);
    EXPECT_TRUE(song.GetTrack(0)->IsConductor());

    // Run by hand, the MIDI export asks before it writes over a file, as the
    // other exports do; a No keeps the file.
    AppSettings::_confirmOverwrite = true;
    _ui.answer = MessageAnswer::No;
    _ui.boxes.clear();
    TempFolder::Write(_docs / "score.mid", "kept");
    EXPECT_TRUE(pool.ExecuteCommand("Batch_Export_MIDI"));
    EXPECT_NE(Boxes().find("already exists.\nOverwrite anyway?"), std::string::npos) << Boxes();
    EXPECT_EQ(TempFolder::Read(_docs / "score.mid"), "kept");
    EXPECT_TRUE(AppSettings::_confirmOverwrite);
}

TEST_F(DocumentCommandsTest, AMidiExportReplacesItsFileWithoutABackupAndAlwaysEndsInMid)
{
    namespace fs = std::filesystem;
    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.SaveNative(Path("score.tvn"), false));
    AppSettings::_createBackup = true;
    AppSettings::_confirmOverwrite = false;
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(_docs))
            names.insert(entry.path().filename().string());
        return names;
    };
    TempFolder::Write(_docs / "score.mid", "an older export");
    const struct
    {
        const char* given;
        const char* written;
    } cases[] = {
        {"score.mid", "score.mid"},
        {"score.midi", "score.mid"},
        {"score.txt", "score.mid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const std::set<std::string> before = files();
        ASSERT_TRUE(pool.ExportMidi(Path(c.given)));
        EXPECT_EQ(files(), before);   // the file replaced, nothing beside it
        const std::string written = TempFolder::Read(_docs / c.written);
        EXPECT_EQ(written.substr(0, 4), "MThd");
        MidiSong song;
        std::string error;
        EXPECT_TRUE(LoadMidiFileIntoSong(song, _docs / c.written, &error)) << error;
    }
    EXPECT_FALSE(pool.HasFailed());
}

TEST_F(DocumentCommandsTest, BatchSnapRectsAppendsEachRectanglesPictureWithTheDocumentToTheList)
{
    const std::string snaps = std::string(kTwoPieces) +
                              "PageSnap{ 100 100 4000 2000 file={shots/first.png} origin=0 }\n"
                              "PageSnap{ 500 3000 4000 2000 file={shots/second.png} origin=0 }\n";
    MainCommandPool& pool = Pool(snaps);
    ASSERT_TRUE(pool.SaveNative(Path("score.tvn"), false));
    // An earlier run's lines stay: runs over several documents gather one list.
    TempFolder::Write(_docs / "snaplist-tmp.lua", "  [ [[old.png]] ] = [[old.tvn]],\n");
    EXPECT_TRUE(pool.ExecuteCommand("BatchSnapRects"));
    EXPECT_FALSE(pool.HasFailed());
    EXPECT_TRUE(_ui.boxes.empty()) << Boxes();
    const std::string doc = Path("score.tvn");
    EXPECT_EQ(TempFolder::Read(_docs / "snaplist-tmp.lua"),
              "  [ [[old.png]] ] = [[old.tvn]],\n  [ [[shots/first.png]] ] = [[" + doc +
                  "]],\n  [ [[shots/second.png]] ] = [[" + doc + "]],\n");

    // A list that cannot be written is a failure the user is told of.
    fs::remove(_docs / "snaplist-tmp.lua");
    fs::create_directory(_docs / "snaplist-tmp.lua");
    EXPECT_TRUE(pool.ExecuteCommand("BatchSnapRects"));
    EXPECT_TRUE(pool.HasFailed());
    EXPECT_NE(Boxes().find("The list of snapshot rectangles could not be written to"), std::string::npos) << Boxes();
}

TEST_F(DocumentCommandsTest, ConfirmOverwriteAsksOnlyForExistingFilesWhileSwitchedOn)
{
    MainCommandPool& pool = Pool();
    TempFolder::Write(_docs / "there.oxel", "x");
    _ui.answer = MessageAnswer::No;
    EXPECT_TRUE(pool.ConfirmOverwrite(Path("absent.oxel")));
    EXPECT_FALSE(pool.ConfirmOverwrite(Path("there.oxel")));
    EXPECT_NE(Boxes().find("already exists.\nOverwrite anyway?"), std::string::npos);
    // A refused question writes nothing.
    EXPECT_FALSE(pool.WriteOxel(Path("there.oxel"), OxelExportOptions(), true));
    EXPECT_EQ(TempFolder::Read(_docs / "there.oxel"), "x");
    AppSettings::_confirmOverwrite = false;
    EXPECT_TRUE(pool.ConfirmOverwrite(Path("there.oxel")));
}

TEST_F(DocumentCommandsTest, PackedOxelHoldsOneEntryNamedLikeTheFile)
{
    MainCommandPool& pool = Pool();
    AppSettings::_compressData = true;
    ASSERT_TRUE(pool.WriteOxel(Path("x.oxel"), OxelExportOptions(), true));
    const std::string bytes = TempFolder::Read(_docs / "x.oxel");
    EXPECT_EQ(FirstEntryName(bytes), "x.oxel");
    std::string text;
    ASSERT_TRUE(UnzipSingleEntry(bytes, text));
    EXPECT_NE(text.find("Music"), std::string::npos);
}

TEST_F(DocumentCommandsTest, MusicXMLExportWritesPlainOrPackedByExtension)
{
    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.ExportMusicXML(Path("s.xml")));
    ASSERT_TRUE(pool.ExportMusicXML(Path("s.mxl")));
    EXPECT_NE(TempFolder::Read(_docs / "s.xml").find("<score-partwise"), std::string::npos);
    EXPECT_TRUE(IsZipArchive(TempFolder::Read(_docs / "s.mxl")));
    MainCommandPool& loaded = Pool("");
    ASSERT_TRUE(loaded.LoadDocumentByPath(Path("s.xml")));
    EXPECT_EQ(D().NumPieces(), 1);
    EXPECT_EQ(D()._name, Path("s.xml"));   // an import has no native path yet
}

TEST_F(DocumentCommandsTest, UnknownCommandsAreNamedInTheCommandError)
{
    MainCommandPool& pool = Pool();
    EXPECT_FALSE(pool.ExecuteCommand("NoSuchCommand"));
    EXPECT_NE(Boxes().find("Command-Error:\nKommando 'NoSuchCommand' unbekannt!"), std::string::npos) << Boxes();
    EXPECT_TRUE(pool.HasFailed());
}

TEST_F(DocumentCommandsTest, AnEmergencyExitSaysWhetherTheSaveWorked)
{
    MainCommandPool& pool = Pool();
    D().SetModified();   // unnamed: Save As is offered, and the headless dialog cancels
    EXPECT_THROW(pool.ExecuteCommand("EmergencyExit"), ovExitException);
    EXPECT_EQ(pool.RequestedExitCode(), 1);
    EXPECT_EQ(Boxes().find("has been saved"), std::string::npos) << Boxes();
    EXPECT_NE(Boxes().find("The document could not be saved. Tavrin is shut down now."), std::string::npos);

    ASSERT_TRUE(pool.SaveNative(Path("rescued.tvn"), false));
    D().SetModified();
    _ui.boxes.clear();
    EXPECT_THROW(pool.ExecuteCommand("EmergencyExit"), ovExitException);
    EXPECT_NE(Boxes().find("The document has been saved. Tavrin is shut down now."), std::string::npos) << Boxes();
}

TEST_F(DocumentCommandsTest, NewDocumentsAreUnnamedWithOneDefaultPiece)
{
    MainCommandPool& pool = Pool();
    EXPECT_EQ(pool.FindDefaultTemplateIndex(), -1);
    pool.ExecuteCommand("File_NewEx");
    EXPECT_TRUE(D().IsUnnamed());
    EXPECT_EQ(D().NumPieces(), 1);
    EXPECT_FALSE(D()._modified);
    pool.ExecuteCommand("File_NewEmpty");
    EXPECT_EQ(D().NumPieces(), 0);
}

TEST_F(DocumentCommandsTest, ATemplateLoadsUnnamedAndIsNotListed)
{
    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.SaveNative(Path("form.tvn"), false));
    MainCommandPool& fresh = Pool("");
    const std::string recentBefore = AppSettings::_recentFile;
    FileLoadInfo info(Path("form.tvn"));
    info._isTemplateDoc = true;
    ASSERT_TRUE(fresh.LoadDocument(info));
    EXPECT_TRUE(D().IsUnnamed());
    EXPECT_EQ(D().NumPieces(), 2);
    EXPECT_EQ(AppSettings::_recentFile, recentBefore);
}

TEST_F(DocumentCommandsTest, LineBreakParametersTravelWithThePieceAndControlLinesIsClearedOnReading)
{
    MainCommandPool& pool = Pool();
    Piece& piece = *D().GetPiece(0);
    piece._lineBreak.stretch = -7;
    piece._lineBreak.userlines = 0x0A0B0C;
    piece._lineBreak.controllines = true;
    const std::string bytes = WriteNativeBytes(D());
    // stretch, userlines and controllines, little-endian, nothing between them.
    const std::string record("\xF9\xFF\xFF\xFF\x0C\x0B\x0A\x00\xB2\xFA\xB1\xFA", 12);
    EXPECT_NE(bytes.find(record), std::string::npos);
    // A new piece writes 0, 0 and the false code.
    EXPECT_NE(bytes.find(std::string("\0\0\0\0\0\0\0\0\xD2\xBA\xD1\xBA", 12)), std::string::npos);
    Doc back;
    ASSERT_EQ(ReadNativeBytes(back, bytes, NativeReadOptions()).code, 0);
    EXPECT_EQ(back.GetPiece(0)->_lineBreak.stretch, -7);
    EXPECT_EQ(back.GetPiece(0)->_lineBreak.userlines, 0x0A0B0C);
    EXPECT_FALSE(back.GetPiece(0)->_lineBreak.controllines);
    (void)pool;
}

TEST_F(DocumentCommandsTest, AStoredLineCountFlagThatIsNeitherCodeStopsTheReadingOfThatPiece)
{
    Pool();
    Piece& piece = *D().GetPiece(0);
    piece._lineBreak.stretch = 0x13579B;
    piece._lineBreak.userlines = 0x2468AC;
    std::string bytes = WriteNativeBytes(D());
    const std::string head("\x9B\x57\x13\x00\xAC\x68\x24\x00", 8);
    const size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + 8, 4, std::string("\x01\x00\x00\x00", 4));
    Doc back;
    EXPECT_EQ(ReadNativeBytes(back, bytes, NativeReadOptions()).code, 0);
    // The damaged piece is dropped with the stream's reason; the other one is read.
    EXPECT_EQ(back.NumPieces(), 1);
    const std::vector<std::string>& problems = ovGetApp()->_problems.Messages();
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& problem) {
        return problem.find("wrong bool - data corruption") != std::string::npos;
    }));
}

TEST_F(DocumentCommandsTest, SeveralChosenFilesLoadTheLastAndAppendTheOthersLastToFirst)
{
    for (const char* name : {"a", "b", "c"})
        TempFolder::Write(_docs / (std::string(name) + ".oxel"),
                          std::string("Music\nSet title \"") + name + "\"\nVoice\n c |\nEnd\nEnd\n");
    ScriptedDialogs dialogs;
    ScopedFileDialogService scoped(&dialogs);
    dialogs.several = {Path("a.oxel"), Path("b.oxel"), Path("c.oxel")};
    MainCommandPool& pool = Pool();
    pool.ExecuteCommand("File_Load");
    ASSERT_EQ(D().NumPieces(), 3);
    EXPECT_EQ(D().GetPiece(0)->GetTitleText(), "c");
    EXPECT_EQ(D().GetPiece(1)->GetTitleText(), "b");
    EXPECT_EQ(D().GetPiece(2)->GetTitleText(), "a");
}

TEST_F(DocumentCommandsTest, MusicXMLExportNamesFollowTheTypedExtension)
{
    ScriptedDialogs dialogs;
    ScopedFileDialogService scoped(&dialogs);
    MainCommandPool& pool = Pool();
    // An unnamed document is refused before any dialog.
    pool.ExecuteCommand("File_Export_XML");
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_NE(Boxes().find("The document has to be saved first."), std::string::npos);
    ASSERT_TRUE(pool.SaveNative(Path("score.tvn"), false));

    AppSettings::_confirmOverwrite = false;
    AppSettings::_compressedMusicXML = false;
    dialogs.path = Path("score.txt");   // not an XML name: written as score.xml
    pool.ExecuteCommand("File_Export_XML");
    EXPECT_TRUE(fs::exists(_docs / "score.xml"));
    EXPECT_FALSE(fs::exists(_docs / "score.txt"));
    // Now score.xml exists: the changed name is asked about although the setting is off.
    _ui.answer = MessageAnswer::No;
    _ui.boxes.clear();
    const std::string before = TempFolder::Read(_docs / "score.xml");
    D().GetPiece(0)->_lineBreak.stretch = 11;
    pool.ExecuteCommand("File_Export_XML");
    EXPECT_NE(Boxes().find("already exists"), std::string::npos) << Boxes();
    EXPECT_FALSE(AppSettings::_confirmOverwrite);
    // A name typed as score.XML is written under that name, without a question.
    dialogs.path = Path("score.XML");
    _ui.boxes.clear();
    pool.ExecuteCommand("File_Export_XML");
    EXPECT_TRUE(_ui.boxes.empty()) << Boxes();
    EXPECT_TRUE(fs::exists(_docs / "score.XML"));
    (void)before;
}

TEST_F(DocumentCommandsTest, ReloadReadsBackOnlyAFileThatWasWritten)
{
    MainCommandPool& pool = Pool();
    ASSERT_TRUE(pool.SaveNative(Path("r.tvn"), false));
    D()._docTitle = "edited";
    D().SetModified();
    pool.ExecuteCommand("File_Reload");
    EXPECT_EQ(D()._docTitle, "edited");   // saved, then read back
    EXPECT_FALSE(D()._modified);
    // A path that cannot be written: the document in memory stays as it is.
    D()._path = Path("no-folder/r.tvn");
    D()._docTitle = "kept";
    D().SetModified();
    pool.ExecuteCommand("File_Reload");
    EXPECT_EQ(D()._docTitle, "kept");
    EXPECT_TRUE(D()._modified);
    EXPECT_EQ(D().NumPieces(), 2);
}

TEST_F(DocumentCommandsTest, TextStyleCollectionsAreSavedLoadedAndListedFromTheStylesFolder)
{
    MainCommandPool& pool = Pool();
    const std::string styles = ovGetApp()->GetStylesFolder();
    fs::create_directories(styles);
    ASSERT_TRUE(pool.SaveTextStyleCollection(styles + "Serif.tss"));
    TempFolder::Write(fs::path(styles) / "Damaged.tss", "not a collection");
    const auto list = MainCommandPool::TextStyleCollectionList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, "Damaged");
    EXPECT_EQ(list[1].first, "Serif");
    EXPECT_EQ(pool.LoadTextStyleCollection(styles + "Serif.tss"), 0);
    EXPECT_NE(pool.LoadTextStyleCollection(styles + "Damaged.tss"), 0);
    EXPECT_TRUE(pool.ExecuteCommand("LoadUStyle1"));
    EXPECT_FALSE(pool.HasFailed());
    // An index beyond the list is reported by the command execution.
    EXPECT_TRUE(pool.ExecuteCommand("LoadUStyle5"));
    EXPECT_TRUE(pool.HasFailed());
    EXPECT_NE(pool.Failures().back().find("invalid vector<T> subscript"), std::string::npos);
    // The chooser: a damaged file is named by its error number.
    ScriptedDialogs dialogs;
    ScopedFileDialogService scoped(&dialogs);
    dialogs.path = styles + "Damaged.tss";
    _ui.boxes.clear();
    pool.ExecuteCommand("LoadStyleSlotManager");
    EXPECT_NE(Boxes().find("while loading textstyles"), std::string::npos) << Boxes();
    dialogs.path = styles + "Saved";
    pool.ExecuteCommand("SaveStyleSlotManager");
    EXPECT_TRUE(fs::exists(styles + "Saved.tss"));
}

TEST_F(DocumentCommandsTest, TheSelfTestCommandShowsTheRunsReport)
{
    MainCommandPool& pool = Pool();
    _ui.boxes.clear();
    EXPECT_TRUE(pool.ExecuteCommand("RunSelfTests"));
    ASSERT_EQ(_ui.boxes.size(), 1u) << Boxes();
    EXPECT_NE(_ui.boxes[0].find(std::to_string(GetTestList().size()) + " tests, 0 failures"), std::string::npos)
        << _ui.boxes[0];
}

TEST_F(DocumentCommandsTest, NewPiecesAreAppendedAsOneUndoStepAndTheProblemListIsShown)
{
    MainCommandPool& pool = Pool();
    TheUndoManager().Clear();
    const int before = D().NumPieces();
    ASSERT_TRUE(pool.ExecuteCommand("AppendDefaultPiece"));
    EXPECT_EQ(D().NumPieces(), before + 1);
    EXPECT_EQ(TheUndoManager().GetUndoNames().rfind("Add new piece", 0), 0u) << TheUndoManager().GetUndoNames();
    TheUndoManager().Undo();
    EXPECT_EQ(D().NumPieces(), before);

    // A template chosen in the dialog: the whole file is appended, one step again.
    const std::string templ = Path("two.tvn");
    ASSERT_TRUE(pool.SaveNative(templ, true));
    ScriptedDialogs dialogs;
    ScopedFileDialogService installed(&dialogs);
    dialogs.path = templ;
    ASSERT_TRUE(pool.ExecuteCommand("AppendPiece_from_Template"));
    EXPECT_EQ(D().NumPieces(), before + 2);
    TheUndoManager().Undo();
    EXPECT_EQ(D().NumPieces(), before);
    // Cancelled: nothing changes and no step is left.
    dialogs.path.clear();
    const std::string names = TheUndoManager().GetUndoNames();
    ASSERT_TRUE(pool.ExecuteCommand("AppendPiece_from_Template"));
    EXPECT_EQ(TheUndoManager().GetUndoNames(), names);
    TheUndoManager().Clear();

    ProblemList problems;
    ScopedProblemList list(&problems);
    EXPECT_NE(MainCommandPool::ProblemReportLines(false).front().find("did not beep"), std::string::npos);
    problems.Add("first\nsecond line");
    problems.Add("newest");
    EXPECT_EQ(MainCommandPool::ProblemReportLines(false).front(), "Tavrin beeped for this reason:\nnewest");
    const std::vector<std::string> all = MainCommandPool::ProblemReportLines(true);
    const std::vector<std::string> expected = {"Tavrin beeped for this reason:\n", "first", "second line",
                                               std::string(50, '='), "newest", std::string(50, '=')};
    EXPECT_EQ(all, expected);
    // Commands that keep old menus working do nothing.
    EXPECT_TRUE(pool.ExecuteCommand("NoCommand"));
    EXPECT_TRUE(pool.ExecuteCommand("AppendPiece_from_Wizard"));
    EXPECT_EQ(D().NumPieces(), before);
}
