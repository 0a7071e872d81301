// OxelReadingTest.cpp: opening Oxel files plain and zipped, and what a failed load leaves.
#include "files/oxel/OxelReading.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/ZipContainer.h"
#include "files/oxel/OxelProgress.h"
#include "files/oxel/document/DocParser.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class RecordingProgress : public OxelProgress
{
public:
    void AddMessage(const std::string& text) override { lines.push_back(text); }
    void Halt() override { halted = true; }
    void SetStatus(int line, const std::string& text) override
    {
        if (line == 0)
            file = text;
    }
    void WaitForClose() override { ++waits; }
    std::vector<std::string> lines;
    std::string file;
    bool halted = false;
    int waits = 0;
};

struct OxelReadingFixture
{
    TempFolder dir;
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    RecordingProgress progress;

    std::string Write(const std::string& name, const std::string& bytes)
    {
        TempFolder::Write(dir / name, bytes);
        return (dir / name).string();
    }
    void AddPiece() { doc.AddPiece(std::make_unique<Piece>(&doc)); }
};

const char* const kScript = "% settings only\nCreator{ program=Tavrin }\nEnd\n";

}  // namespace

TEST(OxelReading, ZippedAndPlainFilesReadAlike)
{
    OxelReadingFixture f;
    const std::string plain = f.Write("a.oxel", kScript);
    const std::string zipped = f.Write("b.oxel", ZipSingleEntry("a.oxel", kScript, std::tm{}));
    EXPECT_EQ(LoadFromOxelFile(f.doc, plain, false, false, &f.progress).code, 0);
    EXPECT_EQ(LoadFromOxelFile(f.doc, zipped, false, true, &f.progress).code, 0);
    EXPECT_TRUE(f.progress.lines.empty());
    EXPECT_EQ(f.progress.file, zipped);
}

TEST(OxelReading, UnreadableSourcesThrowBeforeTheDocumentChanges)
{
    OxelReadingFixture f;
    f.AddPiece();
    f.doc._modified = true;
    const std::string broken = f.Write("c.oxel", "PK\x03\x04 not really");
    try {
        LoadFromOxelFile(f.doc, broken, false, true, &f.progress);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error while decompressing data");
    }
    EXPECT_THROW(LoadFromOxelFile(f.doc, (f.dir / "none.oxel").string(), false, false, &f.progress),
                 std::runtime_error);
    EXPECT_THROW(ReadOxelFile(f.doc, (f.dir / "none.oxel").string()), std::runtime_error);
    EXPECT_EQ(f.doc.NumPieces(), 1);
    EXPECT_TRUE(f.doc._modified);
}

TEST(OxelReading, FailedAppendKeepsWhatWasThere)
{
    OxelReadingFixture f;
    f.AddPiece();
    f.AddPiece();
    f.doc._modified = true;
    const std::string bad = f.Write("d.oxel", "\n\nUnknownThing here\n");
    const OxelLoadResult result = LoadFromOxelFile(f.doc, bad, true, false, &f.progress);
    EXPECT_EQ(result.code, DocParser::kStopped);
    EXPECT_EQ(f.doc.NumPieces(), 2);
    EXPECT_TRUE(f.doc._modified);
    ASSERT_EQ(f.progress.lines.size(), 1u);
    EXPECT_EQ(f.progress.lines[0], "Fehler: Unbekanntes Kommando 'UnknownThing'\nParsing in mode 'Outer'\n~~File : " + bad +
                                       "\nLine 3");
    EXPECT_TRUE(f.progress.halted);
    EXPECT_EQ(f.progress.waits, 1);
    EXPECT_TRUE(f.recording.boxes.empty());
}

TEST(OxelReading, DocumentScriptRunsRestricted)
{
    OxelReadingFixture f;
    f.doc._docScript = "imagepath = './img;/pics' allowredundantclefchanges = true";
    EXPECT_EQ(ReadOxelText(f.doc, "End", true), 0);
    EXPECT_EQ(f.doc._imagePath, "./img;/pics");
    EXPECT_TRUE(f.doc._allowRedundantClefChanges);
    // No files, no programs: the script fails, the settings stay empty.
    const std::string marker = (f.dir / "ran").string();
    f.doc._docScript = "imagepath = 'x' os.execute('touch " + marker + "') io.open('" + marker + "', 'w')";
    EXPECT_EQ(ReadOxelText(f.doc, "End", true), 0);
    EXPECT_EQ(f.doc._imagePath, "");
    EXPECT_FALSE(std::filesystem::exists(marker));
    // An endless script is stopped.
    f.doc._docScript = "while true do end";
    EXPECT_EQ(ReadOxelText(f.doc, "End", true), 0);
}
