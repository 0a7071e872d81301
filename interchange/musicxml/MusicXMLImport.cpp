// MusicXMLImport.cpp: the import drivers (document, template, progress window,
// the parser run) and the zip routines for compressed MusicXML files.
#include "interchange/musicxml/MusicXMLImport.h"

#include "interchange/musicxml/FileCharacters.h"

#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/ImportUi.h"
#include "interchange/musicxml/XMLParser.h"
#include "platform/Machine.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include "interchange/musicxml/ZipChecksum.h"

#include <libdeflate.h>
#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// ---------------------------------------------------------------- zip

// An open archive, closed with the object.
class ZipArchive
{
public:
    explicit ZipArchive(const std::string& path) : _diskPath(ToDiskPath(path)), _file(unzOpen64(_diskPath.c_str())) {}
    ~ZipArchive()
    {
        if (_file)
            unzClose(_file);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool IsOpen() const { return _file != nullptr; }
    unzFile Get() const { return _file; }

    // The entry count; -1 when the directory cannot be read.
    long long EntryCount() const
    {
        unz_global_info64 info{};
        return unzGetGlobalInfo64(_file, &info) == UNZ_OK ? static_cast<long long>(info.number_entry) : -1;
    }

    // Makes the first entry whose name equals `name` (case ignored) current.
    bool LocateIgnoringCase(const std::string& name)
    {
        for (int status = unzGoToFirstFile(_file); status == UNZ_OK; status = unzGoToNextFile(_file))
            if (NCEqual(CurrentName(), name))
                return true;
        return false;
    }

    bool LocateIndex(long long index)
    {
        if (index < 0)
            return false;
        int status = unzGoToFirstFile(_file);
        for (long long i = 0; status == UNZ_OK && i < index; ++i)
            status = unzGoToNextFile(_file);
        return status == UNZ_OK;
    }

    std::string CurrentName() const
    {
        std::vector<char> name(4096, '\0');
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(_file, &info, name.data(), static_cast<uLong>(name.size() - 1), nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            return {};
        return std::string(name.data());
    }

    // Unpacks the current entry, counting what actually comes out: the size
    // the entry record claims is never trusted for the result, only taken as
    // a hint for the buffer (within the limit and what the packed size can
    // plausibly hold), so the text is unpacked straight into one string.
    // 0 done, 1 damaged (also a wrong checksum), 2 larger than `limit`.
    int ReadCurrent(std::string& out, std::size_t limit)
    {
        out.clear();
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(_file, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
            const std::size_t plausible = static_cast<std::size_t>(info.compressed_size) * 1032 + 64;
            // One byte more than the text: the read that finds the end needs room too.
            out.reserve(std::min<std::size_t>({static_cast<std::size_t>(info.uncompressed_size), limit, plausible}) + 1);
            AdviseHugePages(out.data(), out.capacity());
            // A deflated entry without encryption is unpacked here and summed
            // by the fast checksum; the archive reader hands over its packed bytes.
            if (info.compression_method == Z_DEFLATED && !(info.flag & 1))
                return ReadDeflated(out, limit, static_cast<uint32_t>(info.crc));
        }
        if (unzOpenCurrentFile(_file) != UNZ_OK)
            return 1;
        constexpr std::size_t kChunk = 1 << 16;
        std::size_t used = 0;
        for (;;) {
            // The room left in the buffer, or a new chunk when it is full.
            if (out.size() == used)
                out.resize(out.capacity() > used ? out.capacity() : used + kChunk);
            const std::size_t room = std::min(out.size() - used, kChunk);
            const int n = unzReadCurrentFile(_file, out.data() + used, static_cast<unsigned>(room));
            if (n < 0) {
                unzCloseCurrentFile(_file);
                out.clear();
                return 1;
            }
            if (n == 0)
                break;
            used += static_cast<std::size_t>(n);
            if (used > limit) {
                unzCloseCurrentFile(_file);
                out.clear();
                return 2;
            }
        }
        out.resize(used);
        return unzCloseCurrentFile(_file) == UNZ_OK ? 0 : 1;
    }

    // ReadCurrent for a deflated entry: the same results (0, 1 damaged or a
    // wrong checksum, 2 larger than `limit`). The packed bytes are read whole
    // and unpacked in one call into the buffer reserved from the stated size;
    // when the text does not fit, the buffer grows (up to one byte past the
    // limit, which tells a text too large) and the unpacking starts again.
    int ReadDeflated(std::string& out, std::size_t limit, uint32_t checksum)
    {
        int method = 0, level = 0;
        if (unzOpenCurrentFile2(_file, &method, &level, 1) != UNZ_OK)
            return 1;
        std::vector<unsigned char> packed;
        const bool readable = ReadPackedBytes(packed);
        unzCloseCurrentFile(_file);
        if (!readable)
            return 1;
        struct Decompressor
        {
            libdeflate_decompressor* d = libdeflate_alloc_decompressor();
            ~Decompressor()
            {
                if (d)
                    libdeflate_free_decompressor(d);
            }
        } decompressor;
        if (!decompressor.d)
            return 1;
        const std::size_t most = limit == std::numeric_limits<std::size_t>::max() ? limit : limit + 1;
        out.resize(std::min(std::max<std::size_t>(out.capacity(), 1), most));
        std::size_t used = 0;
        int result = 0;
        for (;;) {
            std::size_t consumed = 0;
            const libdeflate_result status = libdeflate_deflate_decompress_ex(
                decompressor.d, packed.data(), packed.size(), out.data(), out.size(), &consumed, &used);
            if (status == LIBDEFLATE_SUCCESS) {
                if (used > limit)
                    result = 2;
                break;
            }
            if (status != LIBDEFLATE_INSUFFICIENT_SPACE) {
                result = 1;  // damaged, or the packed bytes end before the stream does
                break;
            }
            if (out.size() >= most) {
                result = 2;
                break;
            }
            out.resize(out.size() > most / 2 ? most : std::min(most, std::max<std::size_t>(out.size() * 2, 1 << 16)));
        }
        if (result == 0 && ZipChecksum(0, reinterpret_cast<const unsigned char*>(out.data()), used) != checksum)
            result = 1;
        if (result != 0) {
            out.clear();
            return result;
        }
        out.resize(used);
        return 0;
    }

    // The current entry's packed bytes as they are stored, read from the file
    // in one piece (the archive reader would copy them a byte at a time);
    // false when they would run past the file's end, as the archive reader
    // finds too. The stated packed size is checked against the file before
    // anything is allocated for it.
    bool ReadPackedBytes(std::vector<unsigned char>& packed)
    {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(_file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        const ZPOS64_T start = unzGetCurrentFileZStreamPos64(_file);
        std::ifstream in(_diskPath, std::ios::binary | std::ios::ate);
        const std::streamoff end = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (end < 0 || static_cast<ZPOS64_T>(end) < start ||
            static_cast<ZPOS64_T>(end) - start < info.compressed_size)
            return false;
        packed.resize(static_cast<std::size_t>(info.compressed_size));
        in.seekg(static_cast<std::streamoff>(start));
        in.read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        return static_cast<bool>(in);
    }

private:
    std::filesystem::path _diskPath;
    unzFile _file = nullptr;
};

constexpr std::size_t kMaxContainerBytes = 1u << 20;

const char* UnpackErrorText()
{
    return _7_("Error occurred while unpacking data", "Fehler beim Entpacken der Daten", "", "", "", "", "");
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(ToDiskPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

void SetWhy(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
}

std::string FormatTooLarge(const std::string& name, std::size_t limit)
{
    return std::string(_7_("The MusicXML file in the compressed file is too large",
                           "Die MusicXML-Datei in der komprimierten Datei ist zu gro\xDF", "", "", "", "", "")) +
           " (" + name + ", > " + std::to_string(limit) + " bytes)";
}

// ---------------------------------------------------------------- templates

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FindPlainTemplate(const std::string& path, const MusicXMLTemplates& templates)
{
    const std::string folder = FolderOf(path);
    for (const char* name : {"musicxml-template.tvn", "musicxml-import.tvn"})
        if (FileExist(folder + name))
            return folder + name;
    if (templates.findInTemplatesFolder)
        for (const char* name : {"musicxml-template", "musicxml-import"}) {
            const std::string found = templates.findInTemplatesFolder(name);
            if (!found.empty() && FileExist(found))
                return found;
        }
    return {};
}

// Empties the template's last piece so that the import fills it: its
// settings stay, its music goes.
void EmptyPiece(Piece& piece)
{
    for (Voice* voice : piece._voices)
        delete voice;
    piece._voices.clear();
    for (MasterStaff* staff : piece._staves)
        delete staff;
    piece._staves.clear();
    piece._barList.DeleteAll();
    piece._barList.Init(&piece, &piece._staves, &piece._voices);
    piece._voltas.clear();
    piece._tempoChanges.clear();
    piece._bracketGroup->Clear();
    piece._braceGroup->Clear();
    piece._vBarlineGroups.clear();
    piece._vBarlineGroups.push_back(std::make_unique<StaffGrouping>());
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void UseDefaults(Doc& doc)
{
    doc.Clear();
    doc.InitDefaults();
    doc._pageLayout = PageLayout();
}

// The steps both entry points share: document, progress window, parser run,
// names and flags afterwards.
MusicXMLImportOutcome RunImport(Doc& doc, std::string&& text, const std::string& path, bool append,
                                Piece* target, bool compressed, const MusicXMLTemplates& templates,
                                const std::string& replacedCharacters)
{
    MusicXMLImportOutcome outcome;
    XMLParser parser(nullptr, &doc);
    parser.TakeText(std::move(text));
    parser._replacedCharacters = replacedCharacters;
    Piece* templatePiece = nullptr;
    if (!append) {
        doc.Clear();
        const std::string found = compressed
                                      ? (templates.findInTemplatesFolder
                                             ? templates.findInTemplatesFolder("musicxml-import")
                                             : std::string())
                                      : FindPlainTemplate(path, templates);
        const bool loaded = !found.empty() && templates.load && templates.load(doc, found);
        if (!loaded) {
            UseDefaults(doc);
        } else if (!compressed) {
            parser._templateLoaded = true;
            if (doc.NumPieces() > 0) {
                templatePiece = doc.GetPiece(doc.NumPieces() - 1);
                EmptyPiece(*templatePiece);
                parser._intoTemplatePiece = true;
                parser._discardTargetOnFailure = true;
            }
        }
    }
    doc._busy = true;

    ImportUi& ui = TheImportUi();
    ui.SetState(ImportUi::StateRunning);
    ui.Open(_7_("Read XML-file", "XML-Datei einlesen", "", "", "", "", ""),
            {compressed ? "XML-Datei:" : _7_("XML-file:", "XML-Datei:", "", "", "", "", ""), "Status:", "Part:",
             "Bar:"});
    ui.SetLineText(0, path);

    parser.SetTargetPiece(target ? target : templatePiece);
    parser.SetProgress(&ui);
    if (!compressed) {
        parser._keepSystemLayout = parser._intoTemplatePiece && templatePiece && templatePiece->_autoIndent;
        parser._keepPageLayout = append || parser._templateLoaded;
    }

    try {
        outcome.result = parser.Import();
    } catch (const XMLParser::ParserException&) {
        outcome.result = MusicXMLImportOutcome::FatalError;
        outcome.message = parser.GetFatalMessage();
        // Only a window somebody can close is waited for.
        if (ui.GetState() == ImportUi::StateWaitForUser && !ui.IsBatch())
            ui.WaitUntilClosed();
    } catch (...) {
        ui.Close();
        doc._busy = false;
        throw;
    }
    ui.Close();

    if (outcome.result != MusicXMLImportOutcome::Done) {
        if (!append) {
            doc._path.clear();
            doc._name = path;
            doc._sourcePath.clear();
        } else if (compressed) {
            doc._sourcePath.clear();
        }
        if (outcome.result == MusicXMLImportOutcome::Cancelled && outcome.message.empty())
            outcome.message = _7_("Import cancelled", "Import abgebrochen", "", "", "", "", "");
    }
    doc.ValidateActivePiece();
    doc._modified = false;
    doc._busy = false;
    doc.NotifyDocChanged();
    return outcome;
}

}  // namespace

// ---------------------------------------------------------------- reading the text

bool ReadMusicXMLText(const std::string& path, std::string& text, std::string* why, FileCharacters* characters)
{
    text.clear();
    std::string result;
    if (!XMLDocument::ReadFile(path, text, &result, nullptr,
                               characters ? characters->Fallback() : UnmappableCharacter())) {
        SetWhy(why,
               std::string(_7_("Cannot read the file", "Datei kann nicht gelesen werden", "", "", "", "", "")) +
                   ": " + path + (result.empty() ? "" : " (" + result + ")"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- entry points

MusicXMLImportOutcome ImportMusicXMLFromTemplate(Doc& doc, const std::string& path, bool append, Piece* target,
                                                 const MusicXMLTemplates& templates)
{
    std::string text;
    std::string why;
    FileCharacters characters;
    if (!ReadMusicXMLText(path, text, &why, &characters))
        return {MusicXMLImportOutcome::Unreadable, why};
    return RunImport(doc, std::move(text), path, append, target, false, templates, characters.Report());
}

namespace {

struct ReadAhead
{
    std::string path;
    std::future<std::optional<std::string>> bytes;  // none when the file could not be read so
};

std::mutex gReadAheadGuard;
ReadAhead* gReadAhead = nullptr;  // never destroyed: a batch run may end before it is taken

// The bytes read ahead for `path`, once they are there; none for another path.
std::optional<std::string> TakeReadAhead(const std::string& path)
{
    std::unique_ptr<ReadAhead> ahead;
    {
        const std::lock_guard lock(gReadAheadGuard);
        if (!gReadAhead || gReadAhead->path != path)
            return std::nullopt;
        ahead.reset(gReadAhead);
        gReadAhead = nullptr;
    }
    return ahead->bytes.get();
}

}  // namespace

void ReadCompressedMusicXMLAhead(const std::string& path)
{
    const std::lock_guard lock(gReadAheadGuard);
    if (gReadAhead)
        return;
    auto ahead = std::make_unique<ReadAhead>();
    ahead->path = path;
    try {
        ahead->bytes = std::async(std::launch::async, [path]() -> std::optional<std::string> {
            try {
                std::string bytes;
                if (ReadCompressedMusicXMLBytes(path, bytes) != 0)
                    return std::nullopt;
                return bytes;
            } catch (const std::bad_alloc&) {
                return std::nullopt;
            }
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the import reads the file itself
    }
    gReadAhead = ahead.release();
}

MusicXMLImportOutcome ImportMusicXMLFile(Doc& doc, const std::string& path, bool append, Piece* target,
                                         const MusicXMLTemplates& templates)
{
    // The root file is read into memory and decoded there as a plain file
    // is: one buffer from the archive to the parser.
    std::string why;
    std::string bytes;
    if (std::optional<std::string> ahead = TakeReadAhead(path))
        bytes = std::move(*ahead);
    else if (ReadCompressedMusicXMLBytes(path, bytes, &why) != 0)
        return {MusicXMLImportOutcome::Unreadable, why};
    std::string text;
    FileCharacters characters;
    XMLDocument::DecodeText(std::move(bytes), text, nullptr, nullptr, characters.Fallback());
    return RunImport(doc, std::move(text), path, append, target, true, templates, characters.Report());
}

// ---------------------------------------------------------------- zip routines

int ReadCompressedMusicXMLBytes(const std::string& archivePath, std::string& bytes, std::string* why,
                                std::size_t limit)
{
    bytes.clear();
    ZipArchive zip(archivePath);
    if (!zip.IsOpen()) {
        SetWhy(why, std::string(_7_("The file is no readable compressed MusicXML file (zip)",
                                    "Die Datei ist keine lesbare komprimierte MusicXML-Datei (zip)", "", "", "", "",
                                    "")) +
                        ": " + archivePath);
        return 1;
    }
    std::string container;
    if (!zip.LocateIgnoringCase("META-INF/container.xml") || zip.ReadCurrent(container, kMaxContainerBytes) != 0) {
        SetWhy(why, std::string(_7_("The compressed MusicXML file has no readable META-INF/container.xml",
                                    "Die komprimierte MusicXML-Datei enth\xE4lt keine lesbare META-INF/container.xml",
                                    "", "", "", "", "")) +
                        ": " + archivePath);
        return 1;
    }
    XMLDocument xml(container);
    std::vector<std::string> paths;
    if (xml.FindElement("container") && xml.EnterElement() && xml.FindElement("rootfiles") && xml.EnterElement())
        while (xml.FindElement("rootfile")) {
            const std::string type = xml.GetAttribute("media-type");
            if (type.empty() || type == "musicxml" || type == "application/vnd.recordare.musicxml+xml")
                paths.push_back(xml.GetAttribute("full-path"));
        }
    paths.erase(std::remove(paths.begin(), paths.end(), std::string()), paths.end());
    if (paths.empty()) {
        SetWhy(why, _7_("The container of the compressed MusicXML file names no MusicXML root file",
                        "Der Container der komprimierten MusicXML-Datei nennt keine MusicXML-Datei", "", "", "", "",
                        ""));
        return 2;
    }
    if (!zip.LocateIgnoringCase(paths.front())) {
        SetWhy(why, std::string(_7_("The compressed MusicXML file lacks its root file",
                                    "Der komprimierten MusicXML-Datei fehlt ihre Hauptdatei", "", "", "", "", "")) +
                        ": " + paths.front());
        return 3;
    }
    const int read = zip.ReadCurrent(bytes, limit);
    if (read == 2) {
        SetWhy(why, FormatTooLarge(paths.front(), limit));
        return 4;
    }
    if (read != 0) {
        SetWhy(why, std::string(_7_("The root file of the compressed MusicXML file is damaged",
                                    "Die Hauptdatei der komprimierten MusicXML-Datei ist besch\xE4" "digt", "", "",
                                    "", "", "")) +
                        ": " + paths.front());
        return 4;
    }
    return 0;
}

int ReadCompressedMusicXML(const std::string& archivePath, const std::string& outputPath, std::string* why)
{
    std::string bytes;
    const int code = ReadCompressedMusicXMLBytes(archivePath, bytes, why);
    if (code != 0)
        return code;
    if (!WriteBytes(outputPath, bytes)) {
        SetWhy(why, std::string(_7_("Cannot write the file", "Datei kann nicht geschrieben werden", "", "", "", "",
                                    "")) +
                        ": " + outputPath);
        return 4;
    }
    return 0;
}

std::unique_ptr<std::string> UnzipSingleFile(const std::string& path, std::size_t limit)
{
    ZipArchive zip(path);
    if (!zip.IsOpen()) {
        ShowErrorF("%s", UnpackErrorText());
        return nullptr;
    }
    if (zip.EntryCount() != 1 || !zip.LocateIndex(0))
        return nullptr;
    auto bytes = std::make_unique<std::string>();
    if (zip.ReadCurrent(*bytes, limit) != 0)
        return nullptr;
    return bytes;
}

int ExtractMusicXMLEntry(const std::string& archivePath, const std::string& outputPath)
{
    ZipArchive zip(archivePath);
    if (!zip.IsOpen()) {
        ShowErrorF("%s", UnpackErrorText());
        return 1;
    }
    std::string bytes;
    if (zip.LocateIgnoringCase("musicxml.xml") && zip.ReadCurrent(bytes, kMaxUnpackedMusicXMLBytes) == 0)
        WriteBytes(outputPath, bytes);
    return 0;
}

int ExtractZipEntry(const std::string& archivePath, const std::string& outputPath, int index)
{
    ZipArchive zip(archivePath);
    if (!zip.IsOpen()) {
        ShowErrorF("%s", UnpackErrorText());
        return 1;
    }
    if (!zip.LocateIndex(index))
        return 2;
    std::string bytes;
    if (zip.ReadCurrent(bytes, kMaxUnpackedMusicXMLBytes) != 0 || !WriteBytes(outputPath, bytes))
        return 3;
    return 0;
}
