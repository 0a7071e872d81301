// DocFileInfoTest.cpp: the header information of native files for file lists.
#include "files/native/DocFileInfo.h"

#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "files/native/NativeDocument.h"
#include "files/native/ZipContainer.h"
#include "files/tests/native/NativeTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(DocFileInfo, ReadsTextsStampsAndFontOfPlainAndZippedFiles)
{
    TempFolder folder;
    Doc doc;
    BuildSampleDocument(doc);
    doc._docHistory = "history";
    doc._musicFontName = "Other";
    doc._changed.time.year = 125;
    const std::string bytes = WriteNativeBytes(doc);
    TempFolder::Write(folder / "a.tvn", bytes);
    TempFolder::Write(folder / "b.tvn", ZipSingleEntry("b.tvn", bytes, std::tm{}));
    for (const char* name : {"a.tvn", "b.tvn"}) {
        SCOPED_TRACE(name);
        DocFileInfo info;
        const CommentedInt result = info.ReadFromFile((folder / name).string());
        ASSERT_EQ(result.code, 0) << result.comment;
        EXPECT_EQ(info.version, 131);
        EXPECT_EQ(info.revision, 3);
        EXPECT_EQ(info.title, "Sonata");
        EXPECT_EQ(info.composer, "Composer");
        EXPECT_EQ(info.history, "history");
        EXPECT_EQ(info.changed.time.year, 125);
        EXPECT_EQ(info.musicFont, "Other");
    }
}

TEST(DocFileInfo, OlderVersionsAndForeignFiles)
{
    TempFolder folder;
    Doc doc;
    BuildVersionSample(doc, false);
    TempFolder::Write(folder / "v104.tvn", WriteLayoutOfVersion(doc, 104));
    DocFileInfo info;
    ASSERT_EQ(info.ReadFromFile((folder / "v104.tvn").string()).code, 0);
    EXPECT_EQ(info.version, 104);
    EXPECT_EQ(info.title, "Sonata");

    TempFolder::Write(folder / "text.tvn", "just some text here");
    const CommentedInt text = DocFileInfo().ReadFromFile((folder / "text.tvn").string());
    EXPECT_EQ(text.code, 2);
    EXPECT_EQ(text.comment, "Keine Tavrin-Datei (Kennung falsch)");

    // version 11: nothing but the versions
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s.WriteInt(0x59190503);
    s.WriteShort(11);
    s.WriteShort(1);
    s.Close();
    TempFolder::Write(folder / "v11.tvn", out.str());
    DocFileInfo old;
    EXPECT_EQ(old.ReadFromFile((folder / "v11.tvn").string()).code, 0);
    EXPECT_EQ(old.version, 11);
    EXPECT_EQ(old.title, "");

    TempFolder::Write(folder / "bad.tvn", std::string("PK\x03\x04xxxxxxxx", 12));
    const CommentedInt zip = DocFileInfo().ReadFromFile((folder / "bad.tvn").string());
    EXPECT_EQ(zip.code, 1);
    EXPECT_EQ(zip.comment, "Error while decompressing data");

    const std::string cut = WriteNativeBytes(doc).substr(0, 60);
    TempFolder::Write(folder / "cut.tvn", cut);
    EXPECT_EQ(DocFileInfo().ReadFromFile((folder / "cut.tvn").string()).code, 3);
}
