// FileTypesTest.cpp: extensions to loader types, whatever their case.
#include "files/FileTypes.h"

#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/native/ZipContainer.h"
#include "files/oxel/OxelReading.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/TextFont.h"
#include "text/TextFontManager.h"

#include <ctime>
#include <stdexcept>

#include <gtest/gtest.h>

TEST(FileTypes, ExtensionsMapToTypesWhateverTheirCase)
{
    struct Case { const char* ext; int type; };
    for (const Case& c : {Case{".tvn", 0}, Case{".TVK", 6}, Case{".oxel", 1}, Case{".OXIX", 1}, Case{"k7", 1},
                          Case{".k7", -1}, Case{".MID", 2}, Case{".Mid", 2}, Case{".midi", 2}, Case{".KAR", 2},
                          Case{".xml", 3}, Case{".MusicXML", 3}, Case{".zok", 4}, Case{".bmp", 5}, Case{".JPG", 5}, Case{".tiff", 5}, Case{".mxl", 7},
                          Case{".cap", 8}, Case{".capx", 10}, Case{".gp?", 9}, Case{".GP5", 9}, Case{".gtp", 9},
                          Case{".txt", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.ext);
        EXPECT_EQ(TheFileTypes().GetTypeFromExtension(c.ext), c.type);
    }
}

TEST(FileTypes, RecordsKeepTheirKeyNamesInTypeOrder)
{
    const char* keys[] = {"loadtavrin", "loadoxel", "loadmidi", "loadmusicxml", "loadzok", "loadomrsource",
                          "loadtavrinbackup", "loadmusicmxl", "loadcapella", "loadguitarpro", "loadcapellax"};
    ASSERT_EQ(TheFileTypes().Count(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(TheFileTypes().GetRecord(i).typeId, i);
        EXPECT_EQ(TheFileTypes().GetRecord(i).keyName, keys[i]);
    }
    // Each Guitar Pro extension was registered as a new record: the last one stays.
    EXPECT_EQ(TheFileTypes().GetRecord(9).extensions, std::vector<std::string>{".gp"});
    EXPECT_EQ(TheFileTypes().GetRecord(1).extensions, (std::vector<std::string>{".oxel", ".oxix", "k7"}));
}

TEST(FileTypes, LoadableAndNewerVersionPaths)
{
    EXPECT_TRUE(TheFileTypes().IsLoadable("/a/b/Song.MID"));
    EXPECT_TRUE(TheFileTypes().IsLoadable("x.tvn"));
    EXPECT_FALSE(TheFileTypes().IsLoadable("score.k7"));
    EXPECT_FALSE(TheFileTypes().IsLoadable("noext"));
    EXPECT_FALSE(TheFileTypes().IsLoadable("x.tvn2"));
    EXPECT_TRUE(IsNewerVersionExtension("x.tvn2"));
    EXPECT_TRUE(IsNewerVersionExtension("x.TVK9"));
    EXPECT_FALSE(IsNewerVersionExtension("x.txt"));
    EXPECT_FALSE(IsNewerVersionExtension("x.tv"));
    EXPECT_FALSE(IsNewerVersionExtension("x.tvnx"));
    EXPECT_STREQ(GetUnknownFileTypeText(), "Unkown filetype");
}

TEST(FileTypes, ImportTemplatePrefersOxel)
{
    TempFolder dir;
    const std::string folder = dir.Path().string() + "/";
    EXPECT_EQ(FindImportTemplate(folder, "midi-import"), "");
    TempFolder::Write(dir / "midi-import.tvn", "x");
    EXPECT_EQ(FindImportTemplate(folder, "midi-import"), folder + "midi-import.tvn");
    TempFolder::Write(dir / "midi-import.oxel", "x");
    EXPECT_EQ(FindImportTemplate(folder, "midi-import"), folder + "midi-import.oxel");
}

TEST(LoadByFileType, OxelFilesPlainAndZippedWhateverTheirName)
{
    TempFolder dir;
    const std::string text = "Set doctitle Song\nMusic Voice c d | End End\n";
    TempFolder::Write(dir / "a.oxel", text);
    TempFolder::Write(dir / "c.oxel", ZipSingleEntry("c.oxel", text, std::tm{}));
    for (const char* name : {"a.oxel", "c.oxel"}) {
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        doc._modified = true;
        LoadByFileType(doc, FileLoadInfo((dir / name).string()));
        EXPECT_EQ(doc.NumPieces(), 1) << name;
        EXPECT_EQ(doc._docTitle, "Song") << name;
        EXPECT_FALSE(doc._modified) << name;
        EXPECT_EQ(doc._name, (dir / name).string());
        EXPECT_TRUE(doc._path.empty());
    }
}

TEST(LoadByFileType, ADocumentReadAnewHasTheFontListToItself)
{
    TempFolder dir;
    TempFolder::Write(dir / "a.oxel", "Set doctitle Song\nMusic Voice c d | End End\n");
    RecordingUi recording;
    ScopedUi ui{&recording};
    // The documents read before have filled the list.
    TextFontManager& fonts = TheTextFontManager();
    for (int k = 0; fonts.Count() < TextFontManager::kMaxFonts; ++k)
        fonts.AddFont(TextFont::TextFontFromDesc(5.0 + 0.25 * k, "Times New Roman", ""));
    Doc doc;
    LoadByFileType(doc, FileLoadInfo((dir / "a.oxel").string()));
    EXPECT_LT(fonts.Count(), TextFontManager::kMaxFonts / 2);
    // A font new to the list gets an entry of its own, not the last one of a full list.
    const TextFont wide = TextFont::TextFontFromDesc(33.0, "Times New Roman", "b");
    const int id = fonts.AddFont(wide);
    EXPECT_LT(id, TextFontManager::kMaxFonts - 1);
    EXPECT_TRUE(fonts.GetTextFont(id) == wide);
}

TEST(LoadByFileType, FailuresThrowAndKeepTheDocument)
{
    TempFolder dir;
    TempFolder::Write(dir / "bad.oxel", "Music Voice c | End End Foo\n");
    TempFolder::Write(dir / "x.txt", "text");
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    ASSERT_EQ(ReadOxelText(doc, "Set doctitle Kept Music Voice c | End End", true), 0);
    doc._modified = true;
    struct Case
    {
        std::string path;
        std::string start;
    };
    const Case cases[] = {
        {(dir / "none.oxel").string(), "Error while opening file " + (dir / "none.oxel").string() + "\nDatei existiert nicht"},
        {(dir / "x.txt").string(), GetUnknownFileTypeText()},
        {(dir / "bad.oxel").string(), "Error while reading file"},
    };
    for (const Case& c : cases) {
        try {
            LoadByFileType(doc, FileLoadInfo(c.path));
            ADD_FAILURE() << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
        EXPECT_EQ(doc._docTitle, "Kept") << c.path;
        EXPECT_EQ(doc.NumPieces(), 1) << c.path;
        EXPECT_TRUE(doc._modified) << c.path;
    }
}
