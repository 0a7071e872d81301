// NativeDocumentTest.cpp: native documents written, read and written again; versions, damage, appending, saving.
#include "files/native/NativeDocument.h"

#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeHeader.h"
#include "files/native/NativeSave.h"
#include "files/native/ZipContainer.h"
#include "files/tests/native/NativeTestSupport.h"
#include "midi/SymbolPlayback.h"
#include "testing/TempFolder.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

std::string ReadBack(Doc& doc, const std::string& bytes, NativeReadOptions options = {})
{
    const CommentedInt result = ReadNativeBytes(doc, bytes, options);
    EXPECT_EQ(result.code, 0) << result.comment;
    return WriteNativeBytes(doc);
}

// The position of the n-th (from 0) occurrence of a four-letter mark.
size_t FindMark(const std::string& bytes, const char* mark, int n)
{
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = bytes.find(mark, i == 0 ? 0 : at + 1);
        if (at == std::string::npos)
            return at;
    }
    return at;
}

void PutInt(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// What must not change when a load is refused or fails.
struct OpenState
{
    std::string title;
    int pieces;
    bool modified;
    std::string bytes;
};

OpenState StateOf(Doc& doc)
{
    return {doc._docTitle, doc.NumPieces(), doc._modified, WriteNativeBytes(doc)};
}

void ExpectUnchanged(Doc& doc, const OpenState& before)
{
    EXPECT_EQ(doc._docTitle, before.title);
    EXPECT_EQ(doc.NumPieces(), before.pieces);
    EXPECT_EQ(doc._modified, before.modified);
    EXPECT_EQ(WriteNativeBytes(doc), before.bytes);
}

class NativeDocumentTest : public ::testing::Test
{
protected:
    ProblemList _problems;
    ScopedProblemList _hook{&_problems};
};

} // namespace

TEST_F(NativeDocumentTest, WriteReadWriteGivesTheSameBytes)
{
    Doc doc;
    BuildSampleDocument(doc);
    const std::string first = WriteNativeBytes(doc);
    Doc loaded;
    EXPECT_EQ(ReadBack(loaded, first), first);
    EXPECT_TRUE(_problems.Empty()) << _problems.Newest();
}

TEST_F(NativeDocumentTest, ReadingKeepsEveryStoredField)
{
    Doc doc;
    BuildSampleDocument(doc);
    Doc loaded;
    ReadBack(loaded, WriteNativeBytes(doc));

    EXPECT_EQ(loaded._docTitle, "Sonata");
    EXPECT_EQ(loaded._docScript, "-- options");
    EXPECT_EQ(loaded._archiveNumber, 4);
    EXPECT_TRUE(loaded._concertPitch);
    EXPECT_TRUE(loaded._kept.flags[2]);
    EXPECT_EQ(loaded._pageLayout, doc._pageLayout);
    EXPECT_EQ(loaded._printableWidth, 23000 - 2000);
    EXPECT_EQ(loaded._snapPath, "/tmp/snaps");
    EXPECT_TRUE(loaded._htmlExport.SameStoredValues(doc._htmlExport));
    ASSERT_EQ(loaded._partExtraction.parts.size(), 1u);
    EXPECT_EQ(loaded._partExtraction.parts[0].selection, (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(loaded._partExtraction.parts[0].subfolder, "Parts");
    EXPECT_TRUE(loaded._partExtraction.settings[0].replaceTacetPieces);
    EXPECT_EQ(loaded.GetActivePieceIndex(), 1);

    ASSERT_EQ(loaded.NumPieces(), 3);
    const Piece& p = *loaded.GetPiece(2);
    EXPECT_EQ(p.NumBars(), 6);
    EXPECT_EQ(p.NumStaves(), 2);
    EXPECT_EQ(p.NumVoices(), 3);
    EXPECT_EQ(p.GetStaff(0)->NumVoices(), 2);
    EXPECT_EQ(p._topDist, 557);
    EXPECT_FALSE(p._botCollision);
    EXPECT_EQ(p._hideEmptyLines, 2);
    EXPECT_EQ(p._leftIndent, (std::vector<int>{1200, 300}));
    EXPECT_EQ(p._startBarNumPos.y, -7);
    EXPECT_EQ(p._playSettings.tempo, 400002);
    EXPECT_EQ(p._playSettings.staccatoLength, 33);
    EXPECT_FLOAT_EQ(p._recordSettings._tempoFactor, 0.8f);
    EXPECT_TRUE(p._recordSettings._tempoSet);
    EXPECT_EQ(p._recordSettings._tempo.microsPerQuarter, 600000);
    EXPECT_EQ(p._comment, "piece comment 2");
    EXPECT_EQ(p._textStyle, TextStyleRef(3, 1));
    ASSERT_EQ(p._tempoChanges.size(), 1u);
    EXPECT_EQ(p._tempoChanges[0].position.time, 960);
    ASSERT_EQ(p._voltas.size(), 1u);
    EXPECT_EQ(p._voltas[0]->_text, "1.");
    // trailing zeros of the line-break list are not stored
    EXPECT_EQ(p._savedSystems, (std::vector<int32_t>{2, 2}));
    ASSERT_EQ(p._selectedBlocks.size(), 1u);
    EXPECT_EQ(p._bracketGroup->Size(), 1);
    EXPECT_NE(loaded.GetPiece(0)->_header.text[PieceHeader::kTitle], nullptr);
    EXPECT_EQ(loaded.GetPiece(1)->_header.text[PieceHeader::kTitle], nullptr);
    // "controllines" is never taken from a file
    EXPECT_FALSE(p._lineBreak.controllines);
}

TEST_F(NativeDocumentTest, EmptyDocumentIsHeaderRecordCountAndTrailer)
{
    Doc doc;
    const std::string bytes = WriteNativeBytes(doc);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x05\x19\x59", 4));
    EXPECT_EQ(bytes[4], static_cast<char>(131));
    // the trailer: element count 0, "TRAI", active index -1
    EXPECT_EQ(bytes.substr(bytes.size() - 12), std::string("\0\0\0\0TRAI\xff\xff\xff\xff", 12));
    Doc loaded;
    EXPECT_EQ(ReadBack(loaded, bytes), bytes);
}

TEST_F(NativeDocumentTest, ZippedAndPlainFilesLoadAlike)
{
    TempFolder folder;
    Doc doc;
    BuildSampleDocument(doc);
    // A file is written from a laid-out document, as loading lays it out.
    doc.Reformat();
    const std::string plainPath = (folder / "plain.tvn").string();
    const std::string zippedPath = (folder / "zipped.tvn").string();
    const std::string bytes = WriteNativeBytes(doc);
    TempFolder::Write(plainPath, bytes);
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    TempFolder::Write(zippedPath, ZipSingleEntry("zipped.tvn", bytes, when));

    Doc fromPlain, fromZip;
    EXPECT_EQ(fromPlain.LoadFromBINFile(plainPath, false, false, false).code, 0);
    EXPECT_EQ(fromZip.LoadFromBINFile(zippedPath, false, false, false).code, 0);
    EXPECT_EQ(WriteNativeBytes(fromPlain), bytes);
    EXPECT_EQ(WriteNativeBytes(fromZip), bytes);
    EXPECT_EQ(fromZip._path, zippedPath);
    EXPECT_FALSE(fromZip._modified);
}

namespace {

// The stored form of a symbol playback table: a count, then symbol, kind, persistent, value.
std::string StoredPlaybackTable(const std::vector<std::pair<int, SymbolPlayback>>& entries)
{
    std::string out;
    const auto int16 = [&](int v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    };
    int16(static_cast<int>(entries.size()));
    for (const auto& [symbol, e] : entries) {
        int16(symbol);
        out += static_cast<char>(e.kind);
        out += static_cast<char>(e.persistent);
        out += static_cast<char>(e.value);
    }
    return out;
}

}  // namespace

// The program has one symbol playback table: every document is written with it, and a document
// read puts its own table in force, for its playback and for the documents written after it.
TEST_F(NativeDocumentTest, DocumentsCarryTheProgramsSymbolPlaybackTableAndPutTheirOwnInForce)
{
    TempFolder folder;
    SymbolPlaybackTable& table = SymbolPlaybackTable::Instance();
    table.SetDefaults();
    Doc doc;
    BuildSampleDocument(doc);
    doc.Reformat();
    const std::string defaults = WriteNativeBytes(doc);
    // The default table: 23 entries from "." {3, 0, 20} on, ascending.
    const std::string head = StoredPlaybackTable({{0, {3, 0, 20}}, {2, {4, 0, 50}}, {3, {4, 0, 50}}}).substr(2);
    const auto at = defaults.find(head);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(at, 2u);
    EXPECT_EQ(defaults.substr(at - 2, 2), std::string("\x17\x00", 2));

    // A table changed in the program is the one the next document carries.
    table.Set(116, {SymbolPlayback::kDynamic, 1, 30});   // a softer "p"
    table.Set(59, {});                                    // "Ped" plays nothing
    const std::string changed = WriteNativeBytes(doc);
    EXPECT_EQ(changed.size(), defaults.size() - 5);
    EXPECT_NE(changed.find(StoredPlaybackTable({{116, {1, 1, 30}}}).substr(2)), std::string::npos);
    const auto file = folder / "softer.tvn";
    TempFolder::Write(file, changed);

    const struct
    {
        const char* name;
        int symbol;
        SymbolPlayback expected;
    } cases[] = {
        {"the file's own entry", 116, {1, 1, 30}},
        {"an entry the file leaves out plays nothing", 59, {}},
        {"an entry the file keeps", 60, {5, 1, 127}},
        {"an entry past the table", 200, {}},
    };
    table.SetDefaults();
    Doc opened;
    ASSERT_EQ(opened.LoadFromBINFile(file.string(), false, false, false).code, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolPlayback e = table.At(c.symbol);
        EXPECT_EQ(e.kind, c.expected.kind);
        EXPECT_EQ(e.persistent, c.expected.persistent);
        EXPECT_EQ(e.value, c.expected.value);
    }
    // Saved again, the file is the same; a new document goes on with the table in force.
    const auto saved = folder / "saved.tvn";
    opened.SaveToBINFile(saved.string(), false);
    EXPECT_EQ(TempFolder::Read(saved), changed);
    opened.Reset();
    EXPECT_EQ(table.At(116).value, 30);
    table.SetDefaults();
}

TEST_F(NativeDocumentTest, OutdatedAndNewerVersionsAreRefusedBeforeAnythingChanges)
{
    Doc source;
    BuildVersionSample(source);
    const std::string bytes = WriteNativeBytes(source);
    struct Case
    {
        int version;
        bool compatible;
        int code;
        const char* text;
    } cases[] = {
        {100, false, 1, "Wrong, outdated file-version.\nExpected 131.xx, found 100.xx."},
        {132, false, 2,
         "This file has been created with a more recent version of Tavrin and cannot be loaded. Expected 131, found 132."},
    };
    for (const Case& c : cases) {
        Doc open;
        open._docTitle = "open";
        open.AddPiece(std::make_unique<Piece>(&open));
        open._modified = true;
        const OpenState before = StateOf(open);
        const CommentedInt result = ReadNativeBytes(open, WithVersion(bytes, c.version, c.compatible), {});
        EXPECT_EQ(result.code, c.code) << c.version;
        EXPECT_EQ(result.comment, c.text);
        ExpectUnchanged(open, before);
    }
}

TEST_F(NativeDocumentTest, NewerFileWithTheCompatibleFlagLoadsAndIsMarked)
{
    Doc source;
    BuildVersionSample(source);
    Doc loaded;
    EXPECT_EQ(ReadNativeBytes(loaded, WithVersion(WriteNativeBytes(source), 132, true), {}).code, 0);
    EXPECT_TRUE(loaded._newerVersionLoaded);
    EXPECT_EQ(loaded._docTitle, "Sonata");
}

// Every field that came with a later version keeps its default in an older
// file and is read from a file of its own version on. (The bar records of
// versions up to 113 have a layout of their own that this writer does not
// produce, so those documents carry no piece; the piece record's own fields
// are read at every version in the next test.)
TEST_F(NativeDocumentTest, EveryVersionFrom101To131Reads)
{
    const Doc defaults;
    const Piece defaultPiece(nullptr);
    for (int v = kNativeOldestVersion; v <= kNativeVersion; ++v) {
        SCOPED_TRACE(v);
        const bool withPieces = v > 113;
        Doc source;
        BuildVersionSample(source, withPieces);
        Doc loaded;
        const CommentedInt result = ReadNativeBytes(loaded, WriteLayoutOfVersion(source, v), {});
        ASSERT_EQ(result.code, 0) << result.comment;
        EXPECT_EQ(loaded._fileVersion, v);
        EXPECT_EQ(loaded._archiveNumber, v >= 105 ? 4 : 0);
        EXPECT_EQ(loaded._archiveDate.year, v >= 105 ? 120 : defaults._archiveDate.year);
        EXPECT_EQ(loaded._docScript, v >= 107 ? "-- options" : "");
        EXPECT_EQ(loaded._partExtraction.settings.at(0).replaceTacetPieces, v >= 108);
        EXPECT_EQ(loaded._concertPitch, v >= 109);
        EXPECT_EQ(loaded._kept.flags[2], v >= 122);
        EXPECT_EQ(loaded._docTitle, "Sonata");
        EXPECT_EQ(loaded._pageLayout.width, 23000);
        ASSERT_EQ(loaded.NumPieces(), withPieces ? 2 : 0);
        if (withPieces) {
            const Piece& p = *loaded.GetPiece(1);
            EXPECT_EQ(p._tocEntry, "entry");
            EXPECT_EQ(p._textStyle, TextStyleRef(3, 1));
            EXPECT_EQ(p._playSettings.staccatoLength, v >= 121 ? 33 : 50);
            EXPECT_EQ(p._keptFlags[0], v >= 122);
            EXPECT_EQ(p._comment, v >= 127 ? "piece comment 1" : "");
            EXPECT_EQ(p._script, v >= 127 ? "x = 1" : "");
            EXPECT_EQ(p._topDist, 556);
            EXPECT_EQ(p.NumBars(), 5);
        }
        // written again it is a current file with every field
        Doc again;
        EXPECT_EQ(ReadNativeBytes(again, WriteNativeBytes(loaded), {}).code, 0);
        EXPECT_EQ(again._fileVersion, 131);
    }
}

TEST_F(NativeDocumentTest, PieceSettingsOfEveryVersionRead)
{
    Doc doc;
    BuildVersionSample(doc);
    Piece& source = *doc.GetPiece(1);
    const Piece defaults(nullptr);
    for (int v = kNativeOldestVersion; v <= kNativeVersion; ++v) {
        SCOPED_TRACE(v);
        std::ostringstream out;
        BinaryStream w;
        w.OpenWrite(&out);
        w._version = static_cast<int16_t>(v);
        source.SerializeSettings(w);
        w.Close();
        std::istringstream in(out.str());
        BinaryStream r(&in);
        r._version = static_cast<int16_t>(v);
        Piece p(&doc);
        p.SerializeSettings(r);
        EXPECT_EQ(r.GetPos(), static_cast<int32_t>(out.str().size()));
        EXPECT_EQ(p._tocEntry, v >= 104 ? "entry" : "");
        EXPECT_EQ(p._textStyle, v >= 114 ? TextStyleRef(3, 1) : defaults._textStyle);
        EXPECT_EQ(p._playSettings.staccatoLength, v >= 121 ? 33 : 50);
        EXPECT_EQ(p._keptFlags[0], v >= 122);
        EXPECT_EQ(p._comment, v >= 127 ? "piece comment 1" : "");
        EXPECT_EQ(p._topDist, 556);
        EXPECT_EQ(p._leftIndent, source._leftIndent);
    }
}

TEST_F(NativeDocumentTest, TruncatedFileFailsAndLeavesTheOpenDocument)
{
    Doc source;
    BuildSampleDocument(source);
    const std::string bytes = WriteNativeBytes(source);
    Doc open;
    open._docTitle = "open";
    open.AddPiece(std::make_unique<Piece>(&open));
    open._modified = true;
    const OpenState before = StateOf(open);
    for (size_t cut : {size_t{10}, size_t{40}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 5}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(ReadNativeBytes(open, bytes.substr(0, cut), {}), std::runtime_error);
        ExpectUnchanged(open, before);
    }
}

TEST_F(NativeDocumentTest, FailedLoadKeepsTheProgramsFontTable)
{
    Doc source;
    BuildSampleDocument(source);
    const std::string bytes = WriteNativeBytes(source);
    auto table = [] {
        std::ostringstream out;
        BinaryStream s;
        s.OpenWrite(&out);
        TheTextFontManager().Write(s);
        s.Close();
        return out.str();
    };
    // the program's table now differs from the file's
    TextFont extra;
    extra.height = 977;
    TheTextFontManager().AddFont(extra);
    const std::string before = table();
    ASSERT_NE(before.size(), 0u);
    // cut behind the font table, inside the text styles or the pieces
    EXPECT_THROW(ReadNativeBytes(source, bytes.substr(0, bytes.size() - 30), {}), std::runtime_error);
    EXPECT_EQ(table(), before);
}

TEST_F(NativeDocumentTest, FailedFileLoadKeepsTheDocumentAndItsModifiedFlag)
{
    TempFolder folder;
    const std::string path = (folder / "broken.tvn").string();
    TempFolder::Write(path, std::string("PK\x03\x04") + " not really an archive");
    Doc open;
    open._docTitle = "open";
    open._modified = true;
    const OpenState before = StateOf(open);
    try {
        open.LoadFromBINFile(path, false, false, false);
        ADD_FAILURE() << "a damaged archive loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error while decompressing data");
    }
    ExpectUnchanged(open, before);

    TempFolder::Write(path, "plain text, not a document");
    EXPECT_THROW(open.LoadFromBINFile(path, false, false, false), std::runtime_error);
    ExpectUnchanged(open, before);
}

TEST_F(NativeDocumentTest, DamagedPieceIsSkippedToItsStoredEnd)
{
    Doc source;
    BuildSampleDocument(source);
    std::string bytes = WriteNativeBytes(source);
    // the second piece's step-mode flag (behind "VOBJ", kind, reserved int,
    // empty extension block and position) is no bool
    const size_t vobj = FindMark(bytes, "VOBJ", 1);
    ASSERT_NE(vobj, std::string::npos);
    PutInt(bytes, vobj + 4 + 4 + 4 + 4 + 8, 0x12345678);

    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0);
    ASSERT_EQ(loaded.NumPieces(), 2);
    EXPECT_EQ(loaded.GetPiece(0)->_comment, "piece comment 0");
    EXPECT_EQ(loaded.GetPiece(1)->_comment, "piece comment 2");
    ASSERT_FALSE(_problems.Empty());
    bool named = false;
    for (const std::string& m : _problems.Messages())
        named = named || m == "Error while loading.\\Document-Element 1 crashed.";
    EXPECT_TRUE(named);
}

TEST_F(NativeDocumentTest, UnknownElementKindIsRefusedWithItsNumber)
{
    Doc source;
    BuildVersionSample(source);
    std::string bytes = WriteNativeBytes(source);
    const size_t vobj = FindMark(bytes, "VOBJ", 1);
    PutInt(bytes, vobj + 4, 9);
    Doc open;
    try {
        ReadNativeBytes(open, bytes, {});
        ADD_FAILURE() << "an unknown element kind was read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Datablock 1 has unknown object-ID 9.");
    }
    EXPECT_EQ(open.NumPieces(), 0);
}

TEST_F(NativeDocumentTest, AppendingKeepsTheOpenRecordAndAddsThePieces)
{
    Doc source;
    BuildSampleDocument(source);
    const std::string bytes = WriteNativeBytes(source);
    Doc open;
    open._docTitle = "open";
    open._pageLayout.width = 20000;
    open.AddPiece(std::make_unique<Piece>(&open));
    NativeReadOptions append;
    append.append = true;
    ASSERT_EQ(ReadNativeBytes(open, bytes, append).code, 0);
    EXPECT_EQ(open._docTitle, "open");
    EXPECT_EQ(open._pageLayout.width, 20000);
    ASSERT_EQ(open.NumPieces(), 4);
    EXPECT_EQ(open.GetPiece(1)->_comment, "piece comment 0");
    // k = 1 piece before, n = 4 now: piece k + 1
    EXPECT_EQ(open.GetActivePieceIndex(), 2);

    Doc single;
    append.onlyPiece = true;
    ASSERT_EQ(ReadNativeBytes(single, bytes, append).code, 0);
    ASSERT_EQ(single.NumPieces(), 1);
    EXPECT_EQ(single.GetPiece(0)->_comment, "piece comment 0");
    EXPECT_EQ(single.GetActivePieceIndex(), 0);
}

TEST_F(NativeDocumentTest, AppendedStylesMergeByName)
{
    TextStyleManager document, appended;
    const int before = document.SlotCount();
    const TextStyleRef fresh = appended.NewSlot("Fresh style");
    ASSERT_GE(fresh.slot, 0);
    std::map<int, int> remap;
    MergeAppendedStyles(document, appended, remap);
    ASSERT_EQ(document.SlotCount(), before + 1);
    EXPECT_EQ(remap.at(fresh.slot), before);
    EXPECT_EQ(document.GetSlot(before)->_useCount, 1);
    for (int i = 0; i < appended.SlotCount(); ++i) {
        if (!appended.GetSlot(i)->_builtIn)
            continue;
        EXPECT_EQ(remap.count(i), 0u) << i;
    }

    // the same name again maps to the slot that is there now and adds nothing
    MergeAppendedStyles(document, appended, remap);
    EXPECT_EQ(document.SlotCount(), before + 1);
    EXPECT_EQ(remap.at(fresh.slot), before);
}

TEST_F(NativeDocumentTest, SaveZipsTheStreamAndKeepsTheStampOfAnUnmodifiedDocument)
{
    TempFolder folder;
    const std::string path = (folder / "song.tvn").string();
    Doc doc;
    BuildSampleDocument(doc);
    doc.Reformat();
    doc._modified = false;
    const std::string stamp = doc._changed.time.ToIsoString();
    SaveNativeDocument(doc, path);
    EXPECT_EQ(doc._changed.time.ToIsoString(), stamp);
    const std::string file = TempFolder::Read(path);
    EXPECT_TRUE(IsZipArchive(file));
    std::string entry;
    ASSERT_TRUE(UnzipSingleEntry(file, entry));
    EXPECT_EQ(entry, WriteNativeBytes(doc));

    // saving again gives the same file: the archive's time is the document's
    SaveNativeDocument(doc, path);
    EXPECT_EQ(TempFolder::Read(path), file);

    Doc loaded;
    ASSERT_EQ(loaded.LoadFromBINFile(path, false, false, false).code, 0);
    EXPECT_EQ(WriteNativeBytes(loaded), entry);
}

TEST_F(NativeDocumentTest, SaveClearsTheModifiedFlagUnlessAsCopy)
{
    TempFolder folder;
    Doc doc;
    doc._modified = true;
    doc._newerVersionLoaded = true;
    doc.SaveToBINFile((folder / "copy.tvn").string(), true);
    EXPECT_TRUE(doc._modified);
    EXPECT_FALSE(doc._newerVersionLoaded);
    doc._fileVersion = 120;
    doc.SaveToBINFile((folder / "doc.tvn").string(), false);
    EXPECT_FALSE(doc._modified);
    EXPECT_EQ(doc._fileVersion, 131);
    EXPECT_EQ(TempFolder::Read(folder / "doc.tvn"), WriteNativeBytes(doc));
}

TEST_F(NativeDocumentTest, SaveIntoAMissingFolderFailsWithTheWriteText)
{
    Doc doc;
    doc._modified = true;
    try {
        doc.SaveToBINFile("/nonexistent-folder-of-tavrin/x.tvn", false);
        ADD_FAILURE() << "a save into a missing folder succeeded";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        EXPECT_TRUE(text == "File write failed." || text == "Disk full, file write failed.") << text;
    }
    EXPECT_TRUE(doc._modified);
}

TEST_F(NativeDocumentTest, ScriptImageFoldersAreFoundBesideTheFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "pictures");
    Doc doc;
    doc._docScript = "imagepath = 'missing;./pictures'";
    const std::string path = (folder / "doc.tvn").string();
    TempFolder::Write(path, WriteNativeBytes(doc));
    Doc loaded;
    ASSERT_EQ(loaded.LoadFromBINFile(path, false, false, false).code, 0);
    EXPECT_EQ(loaded._imagePath, "missing;./pictures");
    EXPECT_EQ(loaded._imageFolder, (folder / "pictures").string());
}
