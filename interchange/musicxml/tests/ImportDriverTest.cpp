// ImportDriverTest.cpp: the import entry points: plain and compressed files,
// the container, UTF-16, templates, the progress window and failures.
#include "NoteImportSupport.h"

#include "core/files/FileUtils.h"
#include "document/MasterStaff.h"
#include "interchange/musicxml/ImportUi.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "interchange/musicxml/ZipChecksum.h"
#include "interchange/ZipWriter.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/oxel/OxelReading.h"
#include "testing/TempFolder.h"

#include "core/text/Language.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

using namespace importtest;

namespace {

// The messages compared below are the English ones.
class EnglishTexts
{
public:
    EnglishTexts() : _saved(GetLanguage()) { SetLanguage(kEnglish); }
    ~EnglishTexts() { SetLanguage(_saved); }

private:
    int _saved;
};

// A progress window that fails the test if anybody waits for it.
class NeverWaitUi : public RecordingImportUi
{
public:
    void Open(const std::string& caption, const std::vector<std::string>& labels) override
    {
        ++opened;
        this->caption = caption;
        this->labels = labels;
    }
    void Close() override { ++closed; }
    void WaitUntilClosed() override { ADD_FAILURE() << "a headless import waited for the user"; }

    int opened = 0;
    int closed = 0;
    std::string caption;
    std::vector<std::string> labels;
};

// A document that already holds one piece with one staff named "kept".
void FillDocument(Doc& doc)
{
    Piece* piece = doc.AddPiece(std::make_unique<Piece>(&doc));
    piece->AppendStaff()->SetName("kept");
    doc._path = "/somewhere/old.tvn";
}

std::string StaffName(const Doc& doc, int piece, int staff)
{
    return doc.GetPiece(piece)->GetStaff(staff)->_name;
}

}  // namespace

TEST(ImportDriver, PlainFileReplacesTheDocument)
{
    NeverWaitUi ui;
    ScopedImportUi scoped(&ui);
    Doc doc;
    FillDocument(doc);
    const MusicXMLImportOutcome outcome = ImportMusicXMLFromTemplate(doc, DataPath("simple.musicxml"), false, nullptr);
    EXPECT_TRUE(outcome.Succeeded()) << outcome.message;
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(StaffName(doc, 0, 0), "Flute");
    EXPECT_EQ(doc.GetPiece(0)->NumBars(), 2);
    EXPECT_FALSE(doc._modified);
    EXPECT_FALSE(doc._busy);
    EXPECT_EQ(ui.opened, 1);
    EXPECT_EQ(ui.closed, 1);
    EXPECT_EQ(ui.lines[0], DataPath("simple.musicxml"));
    EXPECT_EQ(ui.labels, (std::vector<std::string>{"XML-Datei:", "Status:", "Part:", "Bar:"}));
}

TEST(ImportDriver, AppendingAddsAPiece)
{
    Doc doc;
    FillDocument(doc);
    const MusicXMLImportOutcome outcome = ImportMusicXMLFromTemplate(doc, DataPath("simple.musicxml"), true, nullptr);
    EXPECT_TRUE(outcome.Succeeded());
    ASSERT_EQ(doc.NumPieces(), 2);
    EXPECT_EQ(StaffName(doc, 0, 0), "kept");
    EXPECT_EQ(StaffName(doc, 1, 0), "Flute");
    EXPECT_EQ(doc._path, "/somewhere/old.tvn");
}

TEST(ImportDriver, IntoAGivenPiece)
{
    Doc doc;
    Piece* target = doc.AddPiece(std::make_unique<Piece>(&doc));
    const MusicXMLImportOutcome outcome = ImportMusicXMLFromTemplate(doc, DataPath("simple.musicxml"), true, target);
    EXPECT_TRUE(outcome.Succeeded());
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(doc.GetPiece(0), target);
    EXPECT_EQ(target->GetStaff(0)->_name, "Flute");
}

TEST(ImportDriver, UnreadableFileLeavesTheDocumentAlone)
{
    Doc doc;
    FillDocument(doc);
    const MusicXMLImportOutcome outcome =
        ImportMusicXMLFromTemplate(doc, DataPath("no-such-file.musicxml"), false, nullptr);
    EXPECT_EQ(outcome.result, MusicXMLImportOutcome::Unreadable);
    EXPECT_NE(outcome.message.find("no-such-file.musicxml"), std::string::npos);
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(StaffName(doc, 0, 0), "kept");
}

// Found by fuzzing the importer: a grace-note file whose notes name a staff the
// part does not have (and a slur that runs backwards). The staff number was
// taken as it stood and indexed the staff list when the import laid the piece out.
TEST(ImportDriver, ANoteOnAStaffThePartLacksIsReportedAndLaidOutOnItsOwnStaff)
{
    Doc doc;
    const MusicXMLImportOutcome outcome =
        ImportMusicXMLFromTemplate(doc, DataPath("musicxml-arrange-additions.xml"), false, nullptr);
    EXPECT_TRUE(outcome.Succeeded()) << outcome.message;
    ASSERT_EQ(doc.NumPieces(), 1);
    const Piece* piece = doc.GetPiece(0);
    for (int v = 0; v < piece->NumVoices(); ++v)
        for (const Event* e = piece->GetVoice(v)->GetFirstEvent(); e; e = e->_next)
            EXPECT_LT(e->GetMasterStaffIndex(), piece->NumStaves());
}

TEST(ImportDriver, FatalErrorNeverWaitsHeadless)
{
    const EnglishTexts english;
    NeverWaitUi ui;
    ScopedImportUi scoped(&ui);
    const std::string path = MakeTempFilePath("musicxml");
    {
        std::ofstream out(path);
        out << "<score-timewise/>";
    }
    Doc doc;
    FillDocument(doc);
    const MusicXMLImportOutcome outcome = ImportMusicXMLFromTemplate(doc, path, false, nullptr);
    RemoveFile(path);
    EXPECT_EQ(outcome.result, MusicXMLImportOutcome::FatalError);
    EXPECT_EQ(outcome.message, "score-timewise not yet allowed, only score-partwise");
    EXPECT_EQ(ui.GetState(), ImportUi::StateBatch);
    EXPECT_EQ(ui.closed, 1);
    // Not appending: the document was cleared and is named after the file, without a path to save to.
    EXPECT_EQ(doc.NumPieces(), 0);
    EXPECT_TRUE(doc._path.empty());
    EXPECT_EQ(doc._name, path);
}

TEST(ImportDriver, CancelLeavesNoPiece)
{
    class CancellingUi : public NeverWaitUi
    {
    public:
        // The user cancels as soon as the second pass shows its first part.
        void SetLineNumber(int line, int number) override
        {
            if (line == 2)
                SetState(StateCancelled);
            NeverWaitUi::SetLineNumber(line, number);
        }
    } ui;
    ScopedImportUi scoped(&ui);
    Doc doc;
    FillDocument(doc);
    const MusicXMLImportOutcome outcome = ImportMusicXMLFromTemplate(doc, DataPath("simple.musicxml"), true, nullptr);
    EXPECT_EQ(outcome.result, MusicXMLImportOutcome::Cancelled);
    EXPECT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(StaffName(doc, 0, 0), "kept");
}

TEST(ImportDriver, Utf16FilesAreDecodedInMemory)
{
    for (const char* name : {"utf16-bom.musicxml", "utf16-nobom.musicxml"}) {
        const std::string path = DataPath(name);
        const auto before = std::filesystem::file_size(path);
        Doc doc;
        const MusicXMLImportOutcome outcome = ImportMusicXMLFromTemplate(doc, path, false, nullptr);
        ASSERT_TRUE(outcome.Succeeded()) << name << ": " << outcome.message;
        // Windows-1252, the model's text: a-grave is 0xE0.
        EXPECT_EQ(StaffName(doc, 0, 0), "Violoncello \xE0 la") << name;
        // The file on disk is never rewritten.
        EXPECT_EQ(std::filesystem::file_size(path), before) << name;
    }
}

TEST(ImportDriver, TemplateBesideTheFileFillsItsLastPiece)
{
    const std::filesystem::path folder = std::filesystem::path(MakeTempFilePath("d"));
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(DataPath("simple.musicxml"), folder / "score.musicxml");
    { std::ofstream(folder / "musicxml-template.tvn") << "template"; }
    std::vector<std::string> loaded;
    MusicXMLTemplates templates;
    templates.findInTemplatesFolder = [](const std::string& name) { return "/nowhere/" + name + ".tvn"; };
    templates.load = [&](Doc& doc, const std::string& path) {
        loaded.push_back(path);
        Piece* piece = doc.AddPiece(std::make_unique<Piece>(&doc));
        piece->AppendStaff()->SetName("template staff");
        piece->_autoIndent = true;
        doc._pageLayout.width = 12345;
        return true;
    };
    Doc doc;
    const MusicXMLImportOutcome outcome =
        ImportMusicXMLFromTemplate(doc, (folder / "score.musicxml").string(), false, nullptr, templates);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.message;
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], (folder / "musicxml-template.tvn").string());
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(doc.GetPiece(0)->NumStaves(), 1);
    EXPECT_EQ(StaffName(doc, 0, 0), "Flute");
    EXPECT_EQ(doc._pageLayout.width, 12345);
}

TEST(ImportDriver, TemplateThatFailsFallsBackToDefaults)
{
    MusicXMLTemplates templates;
    templates.findInTemplatesFolder = [](const std::string& name) {
        return name == "musicxml-import" ? DataPath("simple.musicxml") : std::string();
    };
    templates.load = [](Doc& doc, const std::string&) {
        doc._pageLayout.width = 1;
        return false;
    };
    Doc doc;
    const MusicXMLImportOutcome outcome =
        ImportMusicXMLFromTemplate(doc, DataPath("simple.musicxml"), false, nullptr, templates);
    ASSERT_TRUE(outcome.Succeeded());
    EXPECT_EQ(doc._pageLayout.width, PageLayout().width);
}

// ---------------------------------------------------------------- compressed files

TEST(ImportDriver, CompressedFile)
{
    NeverWaitUi ui;
    ScopedImportUi scoped(&ui);
    Doc doc;
    const MusicXMLImportOutcome outcome = ImportMusicXMLFile(doc, DataPath("simple.mxl"), false, nullptr);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.message;
    EXPECT_EQ(StaffName(doc, 0, 0), "Oboe");
    EXPECT_EQ(doc.GetPiece(0)->NumBars(), 3);
}

TEST(ImportDriver, ContainerPicksTheFirstMusicXMLRoot)
{
    std::string bytes;
    EXPECT_EQ(ReadCompressedMusicXMLBytes(DataPath("two-roots.mxl"), bytes), 0);
    // "Second.xml" is found ignoring case, as is "meta-inf/CONTAINER.XML"; the pdf is skipped.
    EXPECT_NE(bytes.find("<part-name>Second</part-name>"), std::string::npos);
}

TEST(ImportDriver, BrokenCompressedFilesSayWhy)
{
    const EnglishTexts english;
    struct Case
    {
        const char* file;
        int code;
        const char* why;
    };
    const Case cases[] = {
        {"not-a-zip.mxl", 1, "no readable compressed MusicXML file"},
        {"no-such-file.mxl", 1, "no readable compressed MusicXML file"},
        {"no-container.mxl", 1, "META-INF/container.xml"},
        {"no-musicxml-root.mxl", 2, "names no MusicXML root file"},
        {"missing-root.mxl", 3, "lacks its root file: gone.xml"},
        {"damaged.mxl", 4, "is damaged"},
        {"wrong-checksum.mxl", 4, "is damaged"},  // unpacks, but not to the bytes packed
    };
    for (const Case& c : cases) {
        std::string bytes, why;
        EXPECT_EQ(ReadCompressedMusicXMLBytes(DataPath(c.file), bytes, &why), c.code) << c.file;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
        Doc doc;
        FillDocument(doc);
        const MusicXMLImportOutcome outcome = ImportMusicXMLFile(doc, DataPath(c.file), false, nullptr);
        EXPECT_EQ(outcome.result, MusicXMLImportOutcome::Unreadable) << c.file;
        EXPECT_EQ(outcome.message, why) << c.file;
        // Nothing changed.
        ASSERT_EQ(doc.NumPieces(), 1) << c.file;
        EXPECT_EQ(doc._path, "/somewhere/old.tvn") << c.file;
    }
}

// A file read ahead on its own thread imports as the import's own read of it would: the
// piece, or the reason it cannot be read; a file read ahead leaves the import of another
// file alone, and the read is taken by the import of its own.
TEST(ImportDriver, AFileReadAheadImportsAsTheImportsOwnRead)
{
    const EnglishTexts english;
    NeverWaitUi ui;
    ScopedImportUi scoped(&ui);
    for (const char* file : {"simple.mxl", "two-roots.mxl", "not-a-zip.mxl", "no-such-file.mxl", "missing-root.mxl",
                             "damaged.mxl", "wrong-checksum.mxl"}) {
        SCOPED_TRACE(file);
        Doc own, ahead;
        const MusicXMLImportOutcome read = ImportMusicXMLFile(own, DataPath(file), false, nullptr);
        ReadCompressedMusicXMLAhead(DataPath(file));
        const MusicXMLImportOutcome readAhead = ImportMusicXMLFile(ahead, DataPath(file), false, nullptr);
        EXPECT_EQ(readAhead.result, read.result);
        EXPECT_EQ(readAhead.message, read.message);
        ASSERT_EQ(ahead.NumPieces(), own.NumPieces());
        if (own.NumPieces() > 0 && read.Succeeded()) {
            EXPECT_EQ(ahead.GetPiece(0)->NumBars(), own.GetPiece(0)->NumBars());
        }
    }
    ReadCompressedMusicXMLAhead(DataPath("simple.mxl"));
    Doc other;
    ASSERT_TRUE(ImportMusicXMLFile(other, DataPath("two-roots.mxl"), false, nullptr).Succeeded());
    EXPECT_EQ(StaffName(other, 0, 0), "Second");
    Doc own;
    ASSERT_TRUE(ImportMusicXMLFile(own, DataPath("simple.mxl"), false, nullptr).Succeeded());
    EXPECT_EQ(StaffName(own, 0, 0), "Oboe");
}

TEST(ImportDriver, UnpackedSizeIsCheckedWhileReading)
{
    const EnglishTexts english;
    std::string bytes, why;
    EXPECT_EQ(ReadCompressedMusicXMLBytes(DataPath("large.mxl"), bytes, &why), 0);
    const std::size_t size = bytes.size();
    EXPECT_EQ(ReadCompressedMusicXMLBytes(DataPath("large.mxl"), bytes, &why, size - 1), 4);
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(why.find("too large"), std::string::npos);
    EXPECT_EQ(ReadCompressedMusicXMLBytes(DataPath("large.mxl"), bytes, &why, size), 0);
}

// An archive of a container and `text` as "score.xml", whose score entry can
// be made to state any unpacked (and packed) size, in its local header and in
// the directory alike.
class ArchiveOfText
{
public:
    explicit ArchiveOfText(const std::string& text)
    {
        const std::string container = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<container><rootfiles><rootfile full-path=\"score.xml\"/></rootfiles></container>";
        std::tm when{};
        when.tm_year = 126;
        when.tm_mday = 1;
        EXPECT_TRUE(WriteZipInMemory({{"META-INF/container.xml", container}, {"score.xml", text}}, when, _bytes));
        for (std::size_t at = 0; at + 46 < _bytes.size(); ++at) {
            // The local header's size is only checked when no record follows the data (flag bit 3).
            if (_bytes.compare(at, 4, "PK\3\4") == 0 && _bytes.compare(at + 30, 9, "score.xml") == 0 &&
                !(static_cast<unsigned char>(_bytes[at + 6]) & 8))
                _sizes.push_back(at + 18);
            if (_bytes.compare(at, 4, "PK\1\2") == 0 && _bytes.compare(at + 46, 9, "score.xml") == 0)
                _sizes.push_back(at + 20);
        }
        EXPECT_FALSE(_sizes.empty());
    }

    // `packed` 0 keeps the packed size as it is.
    std::string Stating(uint32_t size, uint32_t packed = 0) const
    {
        std::string bytes = _bytes;
        const auto put = [&bytes](std::size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        for (std::size_t at : _sizes) {
            if (packed)
                put(at, packed);
            put(at + 4, size);
        }
        return bytes;
    }

private:
    std::string _bytes;
    std::vector<std::size_t> _sizes;
};

TEST(ImportDriver, StatedUnpackedSizeIsOnlyAHint)
{
    const EnglishTexts english;
    // A text long enough that the buffer has to grow more than once past a small stated size.
    std::string text = "<?xml version=\"1.0\"?>\n<score-partwise>";
    for (int i = 0; text.size() < 200000; ++i)
        text += "<!-- " + std::to_string(i * 7919 % 100003) + " -->";
    text += "</score-partwise>\n";
    const std::size_t size = text.size();
    struct Case
    {
        uint32_t stated;
        std::size_t limit;
        int code;  // 0 read whole, 4 too large or damaged
        uint32_t packed = 0;
    };
    const Case cases[] = {
        {0, kMaxUnpackedMusicXMLBytes, 0},
        {10, kMaxUnpackedMusicXMLBytes, 0},                   // smaller than the text
        {static_cast<uint32_t>(size - 1), kMaxUnpackedMusicXMLBytes, 0},
        {static_cast<uint32_t>(size * 3), kMaxUnpackedMusicXMLBytes, 0},  // larger than the text
        {10, size, 0},                                        // grows to the limit exactly
        {10, size - 1, 4},                                    // and no further
        {static_cast<uint32_t>(size * 3), size - 1, 4},
        {static_cast<uint32_t>(size), size - 1, 4},
        {static_cast<uint32_t>(size - 1), size - 1, 4},
        // A packed size past the file's end, or short of the stream's: damaged.
        {static_cast<uint32_t>(size), kMaxUnpackedMusicXMLBytes, 4, 0xFFFFFFF0u},
        {static_cast<uint32_t>(size), kMaxUnpackedMusicXMLBytes, 4, 100},
    };
    const ArchiveOfText archive(text);
    TempFolder dir;
    for (const Case& c : cases) {
        const std::filesystem::path path = dir.Path() / "stated.mxl";
        TempFolder::Write(path, archive.Stating(c.stated, c.packed));
        std::string bytes, why;
        EXPECT_EQ(ReadCompressedMusicXMLBytes(path.string(), bytes, &why, c.limit), c.code)
            << c.stated << " " << c.limit << " " << c.packed << ": " << why;
        if (c.code == 0)
            EXPECT_TRUE(bytes == text) << c.stated << " " << c.limit << ": " << bytes.size();
        else
            EXPECT_TRUE(bytes.empty()) << c.stated << " " << c.limit;
    }
}

TEST(ImportDriver, ZipHelpers)
{
    const std::string out = MakeTempFilePath("xml");
    EXPECT_EQ(ReadCompressedMusicXML(DataPath("simple.mxl"), out), 0);
    EXPECT_NE(ReadFileToString(out).find("<part-name>Oboe</part-name>"), std::string::npos);
    EXPECT_EQ(ExtractZipEntry(DataPath("simple.mxl"), out, 1), 0);
    EXPECT_NE(ReadFileToString(out).find("Oboe"), std::string::npos);
    EXPECT_EQ(ExtractZipEntry(DataPath("simple.mxl"), out, 2), 2);
    EXPECT_EQ(ExtractZipEntry(DataPath("damaged.mxl"), out, 1), 3);
    RemoveFile(out);
    EXPECT_EQ(UnzipSingleFile(DataPath("simple.mxl")), nullptr);   // two entries
    std::unique_ptr<std::string> single = UnzipSingleFile(DataPath("no-container.mxl"));
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single->find("Oboe"), std::string::npos);
}

// ---------------------------------------------------------------- the callers in the document files

TEST(ImportDriver, LoaderSwitchImportsPlainAndCompressedFiles)
{
    for (const char* name : {"simple.musicxml", "simple.mxl"}) {
        Doc doc;
        FillDocument(doc);
        LoadByFileType(doc, FileLoadInfo(DataPath(name)));
        ASSERT_EQ(doc.NumPieces(), 1) << name;
        EXPECT_NE(StaffName(doc, 0, 0), "kept") << name;
        // Saving must not overwrite the document that was open before.
        EXPECT_TRUE(doc._path.empty()) << name;
        EXPECT_EQ(doc._name, DataPath(name)) << name;
    }
}

TEST(ImportDriver, LoaderSwitchReportsABrokenFile)
{
    const EnglishTexts english;
    Doc doc;
    FillDocument(doc);
    try {
        LoadByFileType(doc, FileLoadInfo(DataPath("no-container.mxl")));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("META-INF/container.xml"), std::string::npos) << e.what();
    }
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(StaffName(doc, 0, 0), "kept");
}

TEST(ImportDriver, OxelMusicXMLBlockFillsItsPiece)
{
    TempFolder dir;
    std::filesystem::copy_file(DataPath("simple.musicxml"), dir.Path() / "score.musicxml");
    std::filesystem::copy_file(DataPath("simple.mxl"), dir.Path() / "score.mxl");
    TempFolder::Write(dir.Path() / "a.oxel",
                      "Music Voice c | End End\n"
                      "MusicXML Set file \"score.musicxml\" EndMusicXML\n"
                      "MusicXML Set file \"score.mxl\" EndMusicXML\n");
    Doc doc;
    ReadOxelFile(doc, (dir.Path() / "a.oxel").string());
    ASSERT_EQ(doc.NumPieces(), 3);
    EXPECT_EQ(StaffName(doc, 1, 0), "Flute");
    EXPECT_EQ(doc.GetPiece(1)->NumBars(), 2);
    EXPECT_EQ(StaffName(doc, 2, 0), "Oboe");
    EXPECT_EQ(doc.GetPiece(2)->NumBars(), 3);
}

namespace {

// CRC-32 of the zip format a bit at a time, straight from its definition.
uint32_t ChecksumBitByBit(const std::string& bytes)
{
    uint32_t r = 0xFFFFFFFFu;
    for (const char c : bytes) {
        r ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            r = (r & 1) ? 0xEDB88320u ^ (r >> 1) : r >> 1;
    }
    return ~r;
}

} // namespace

// The checksum of unpacked entries: the known values, and over every length
// up to a few hundred bytes, at every start within a block, in one go and in
// pieces, the fast sum agrees with the sum taken a bit at a time.
TEST(ImportDriver, EntryChecksumsAgreeWithTheirDefinition)
{
    const auto sum = [](const std::string& s) {
        return ZipChecksum(0, reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    EXPECT_EQ(sum(""), 0u);
    EXPECT_EQ(sum("123456789"), 0xCBF43926u);
    EXPECT_EQ(sum("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    std::string bytes;
    uint32_t seed = 2024;
    for (int i = 0; i < 4096 + 80; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 23);
    }
    EXPECT_EQ(sum(bytes), ChecksumBitByBit(bytes));
    EXPECT_EQ(sum(std::string(100000, '\0')), ChecksumBitByBit(std::string(100000, '\0')));
    for (size_t start = 0; start < 17; ++start)
        for (size_t length = 0; length < 300; ++length) {
            const std::string part = bytes.substr(start, length);
            const uint32_t expected = ChecksumBitByBit(part);
            ASSERT_EQ(sum(part), expected) << start << " " << length;
            ASSERT_EQ(ZipChecksumByTable(0, reinterpret_cast<const unsigned char*>(part.data()), part.size()),
                      expected);
            // In two pieces, each continuing the sum before.
            const size_t cut = length / 3;
            const auto* p = reinterpret_cast<const unsigned char*>(part.data());
            ASSERT_EQ(ZipChecksum(ZipChecksum(0, p, cut), p + cut, length - cut), expected) << start << " " << length;
        }
}
