// LoaderTypesTest.cpp: native documents through the loader switch, and the types
// whose readers this program lacks (MIDI, picture pages).
#include "files/FileTypes.h"

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/FileLoadInfo.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/OxelReading.h"
#include "files/tests/native/NativeTestSupport.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A saved native document of two pieces, its bytes kept for comparison.
struct SavedNative
{
    TempFolder dir;
    std::string bytes;

    SavedNative()
    {
        SetLanguage(0);
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        EXPECT_EQ(ReadOxelText(doc, "Set doctitle Stored Music Voice c d e f | g1 | End End Music Voice a | End End",
                               true),
                  0);
        // Files are written from laid-out documents, as loading lays them out.
        doc.Reformat();
        bytes = WriteNativeBytes(doc);
        for (const char* name : {"a.tvn", "b.TVK"})
            TempFolder::Write(dir / name, bytes);
        TempFolder::Write(dir / "broken.tvn", bytes.substr(0, bytes.size() / 2));
        TempFolder::Write(dir / "song.mid", std::string("MThd\0\0\0\6\0\0\0\1\1\xE0", 14));
        TempFolder::Write(dir / "page.bmp", "BM");
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

// An open document that failed loads must leave as it was.
void LoadOpenDocument(Doc& doc)
{
    ASSERT_EQ(ReadOxelText(doc, "Set doctitle Kept Music Voice c | End End", true), 0);
    doc._modified = true;
    doc._path = "/somewhere/kept.tvn";
}

}  // namespace

TEST(LoadByFileType, NativeFilesBecomeTheDocumentsOwnFile)
{
    SavedNative saved;
    for (const char* name : {"a.tvn", "b.TVK"}) {
        SCOPED_TRACE(name);
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        LoadOpenDocument(doc);
        doc._sourcePath = "converted.oxel";
        LoadByFileType(doc, FileLoadInfo(saved.Path(name)));
        EXPECT_EQ(doc.NumPieces(), 2);
        EXPECT_EQ(doc._docTitle, "Stored");
        EXPECT_FALSE(doc._modified);
        EXPECT_EQ(doc._path, saved.Path(name));
        EXPECT_TRUE(doc._name.empty());
        EXPECT_TRUE(doc._sourcePath.empty());
        // What was loaded saves again to the same bytes.
        EXPECT_EQ(WriteNativeBytes(doc), saved.bytes);
    }
}

TEST(LoadByFileType, NativeFileAppendedKeepsTheDocumentsPath)
{
    SavedNative saved;
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    LoadOpenDocument(doc);
    FileLoadInfo info(saved.Path("a.tvn"));
    info._appendMode = true;
    LoadByFileType(doc, info);
    EXPECT_EQ(doc.NumPieces(), 3);
    EXPECT_EQ(doc._path, "/somewhere/kept.tvn");
    EXPECT_TRUE(recording.boxes.empty());
}

TEST(LoadByFileType, DamagedNativeFileLeavesTheOpenDocument)
{
    SavedNative saved;
    for (bool append : {false, true}) {
        SCOPED_TRACE(append);
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        LoadOpenDocument(doc);
        FileLoadInfo info(saved.Path("broken.tvn"));
        info._appendMode = append;
        EXPECT_THROW(LoadByFileType(doc, info), std::runtime_error);
        EXPECT_EQ(doc.NumPieces(), 1);
        EXPECT_EQ(doc._docTitle, "Kept");
        EXPECT_TRUE(doc._modified);
        EXPECT_EQ(doc._path, "/somewhere/kept.tvn");
    }
}

TEST(LoadByFileType, RefusedNativeVersionIsReportedAndChangesNothing)
{
    SavedNative saved;
    // A file of a later version is refused before anything is read.
    const std::string newer = WithVersion(saved.bytes, 132);
    TempFolder::Write(saved.dir / "newer.tvn", newer);
    {
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        LoadOpenDocument(doc);
        EXPECT_THROW(LoadByFileType(doc, FileLoadInfo(saved.Path("newer.tvn"))), std::runtime_error);
        EXPECT_EQ(doc._docTitle, "Kept");
        EXPECT_TRUE(doc._modified);
    }
    {
        // Appended, the reason is shown and the document keeps what it had.
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        LoadOpenDocument(doc);
        FileLoadInfo info(saved.Path("newer.tvn"));
        info._appendMode = true;
        LoadByFileType(doc, info);
        EXPECT_EQ(doc.NumPieces(), 1);
        EXPECT_EQ(doc._docTitle, "Kept");
        EXPECT_EQ(recording.boxes.size(), 1u);
    }
}

TEST(LoadByFileType, TypesWithoutAReaderAreRefusedBeforeAnythingChanges)
{
    SavedNative saved;
    struct Case
    {
        const char* name;
        const char* text;
    };
    for (const Case& c : {Case{"song.mid", GetNoMidiReaderText()}}) {
        SCOPED_TRACE(c.name);
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        LoadOpenDocument(doc);
        try {
            LoadByFileType(doc, FileLoadInfo(saved.Path(c.name)));
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string(c.text) + " " + saved.Path(c.name));
        }
        EXPECT_EQ(doc.NumPieces(), 1);
        EXPECT_EQ(doc._docTitle, "Kept");
        EXPECT_TRUE(doc._modified);
    }
}

TEST(PictureFitScale, NeverEnlargesAndTakesTheSmallerFactor)
{
    struct Case
    {
        int w, h, pageW, pageH;
        double scale;
    };
    for (const Case& c : {Case{42000, 10000, 21000, 29700, 0.5}, Case{10000, 10000, 21000, 29700, 1.0},
                          Case{42000, 59400, 21000, 29700, 0.5}, Case{21000, 59400, 21000, 29700, 0.5},
                          Case{30000, 29700, 21000, 29700, 0.7}, Case{0, 0, 21000, 29700, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_DOUBLE_EQ(PictureFitScale(c.w, c.h, c.pageW, c.pageH), c.scale);
    }
}
