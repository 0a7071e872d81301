// NativeDocument.cpp: header and body of the native stream: writing, reading, the element loop, loading and saving files.
#include "files/native/NativeDocument.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/ExitException.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/StopWatch.h"
#include "core/files/FileUtils.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocStorage.h"
#include "document/NativeRecordSupport.h"
#include "document/Piece.h"
#include "files/native/DocScriptSettings.h"
#include "files/native/NativeContainer.h"
#include "files/native/NativeDocStorage.h"
#include "files/native/NativeHeader.h"
#include "files/native/SnapshotParts.h"
#include "layout/shapes/VShape.h"
#include "document/VListElement.h"
#include "notation/VSymbol.h"
#include "platform/BusyCursor.h"
#include "platform/FileOps.h"
#include "platform/Process.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/TextVisitor.h"
#include "text/VText.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int32_t kPieceElement = 0;

constexpr int32_t kLastElementKind = 5;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The fields of the native record that the document's own reset does not
// know yet go back to their defaults with it.
void ResetRecordFields(Doc& doc)
{
    doc._pageLayout = PageLayout();
    doc._snapResolution = 96;
    doc._snapInterval = 800;
    doc._snapCursor = true;
    doc._snapPath.clear();
    doc._htmlExport = HTMLExportSettings();
    doc._partExtraction.Clear();
    doc._viewPoint = CPoint{0, 0};
    doc._roleStretch = 1.0f;
    doc._verticalMode = 0;
    doc._verticalSwitch = true;
    doc._kept = Doc::KeptRecord();
    doc._imageFolder.clear();
    doc._imageFolderPrint.clear();
    doc.CalcPrintableArea();
}

std::map<int, int> ApplyAppendedStyles(Doc& doc)
{
    std::map<int, int> remap;
    if (!doc._pImportedTextStyles)
        return remap;
    MergeAppendedStyles(*doc._pTextStyles, *doc._pImportedTextStyles, remap);
    doc._pImportedTextStyles.reset();
    return remap;
}

void RenumberAppendedTexts(Doc& doc, const std::map<int, int>& remap, int piecesBefore, int elementsBefore)
{
    if (remap.empty())
        return;
    // The appended texts name their styles by the appended file's slot numbers.
    MergedSlotsRemapper renumber(remap);
    for (int i = piecesBefore; i < doc.NumPieces(); ++i)
        doc.GetPiece(i)->VisitTextObjects(renumber);
    for (int i = elementsBefore; i < doc.NumVListElements(); ++i) {
        VListElement* element = doc.GetVListElement(i);
        if (element->GetKind() == VListElement::kText)
            renumber.VisitText(*static_cast<VText*>(element));
    }
}

// A page text, page break, shape, skip or free symbol of the element loop.
// A damaged element of a file is dropped so that the rest of the file still
// loads; an undo snapshot must come back whole, so there it ends the read and
// the scratch pass refuses the snapshot before the open document changes.
// `error` is null when the element read without error but did not end where
// its block ends.
void DropDamagedElement(BinaryStream& s, EndOffsetBlock& block, int index, const std::exception* error, bool strict)
{
    const char* text = _7_("Error while loading.\\Document-Element %d crashed.", "", "", "", "", "", "");
    if (strict) {
        const std::string what = FormatBounded(128, text, index);
        if (const auto* damage = dynamic_cast<const FileDamage*>(error))
            throw FileDamage(what + ": " + damage->what(), damage->Offset(), damage->Record());
        if (error)
            throw FileDamage(what + ": " + error->what(), -1, std::string());
        s.Damaged(what + ": it does not end where its block ends", block.EndPosition());
    }
    ReportProblem(text, index);
    if (error)
        ReportProblem("%s", ReadFailureText(*error).c_str());
    block.SkipToEnd();
}

void ReadOtherElement(Doc& doc, BinaryStream& s, EndOffsetBlock& block, int index, int32_t kind, bool append,
                      int pagesBefore, bool strict)
{
    std::unique_ptr<VListElement> element = NewOtherElement(doc, kind);
    if (!element) {
        ReportProblem("Document element %d of kind %d skipped: not supported.", index, kind);
        block.SkipToEnd();
        return;
    }
    try {
        element->Read(s, &doc);
    } catch (const std::exception& e) {
        PassOnOwnBug();
        DropDamagedElement(s, block, index, &e, strict);
        return;
    }
    if (s.GetPos() != block.EndPosition()) {
        DropDamagedElement(s, block, index, nullptr, strict);
        return;
    }
    if (append && element->_placement == VListElement::kFixed) {
        element->_pageFrom += pagesBefore;
        element->_pageTo += pagesBefore;
    }
    doc.InsertVListElement(std::move(element));
}

// The element loop and trailer of the body.
void ReadElements(Doc& doc, BinaryStream& s, bool append, bool onlyPiece, int piecesBefore, int pagesBefore,
                  bool strict)
{
    int32_t count = 0;
    s.Serialize(count);
    const int64_t left = s.BytesLeft();
    if (count < 0 || (left >= 0 && int64_t{count} * 12 > left))
        s.Damaged(FormatBounded(96, "element count %d out of range", count), s.GetPos() - 4);
    bool stopAfterPiece = false;
    for (int32_t i = 0; i < count; ++i) {
        StreamRecord record(s, "document element", i);
        EndOffsetBlock block(s);
        if (stopAfterPiece) {
            block.SkipToEnd();
            continue;
        }
        s._contextIndex[0] = i;
        s.SerializeMark("VOBJ");
        int32_t kind = -1;
        s.Serialize(kind);
        if (kind < 0 || kind > kLastElementKind)
            s.Damaged(FormatBounded(128,
                                    _7_("Datablock %d has unknown object-ID %d.",
                                        "Datenblock Nr. %d hat unbekannten Inhalt (ID=%d).", "", "", "", "", ""),
                                    i, kind),
                      s.GetPos() - 4);
        if (kind != kPieceElement) {
            ReadOtherElement(doc, s, block, i, kind, append, pagesBefore, strict);
            continue;
        }
        auto piece = std::make_unique<Piece>(&doc);
        try {
            piece->Read(s);
        } catch (const std::exception& e) {
            // The element goes, and reading goes on behind its stored end, so a
            // damaged element never drags the ones after it along.
            PassOnOwnBug();
            DropDamagedElement(s, block, i, &e, strict);
            continue;
        }
        if (s.GetPos() != block.EndPosition()) {
            DropDamagedElement(s, block, i, nullptr, strict);
            continue;
        }
        if (append && piece->_placement == VListElement::kFixed) {
            piece->_pageFrom += pagesBefore;
            piece->_pageTo += pagesBefore;
        }
        doc.AddPiece(std::move(piece));
        if (onlyPiece)
            stopAfterPiece = true;
    }
    s._contextIndex[0] = -1;

    StreamRecord trailer(s, "trailer");
    s.SerializeMark("TRAI");
    int32_t active = -1;
    s.Serialize(active);
    const int n = doc.NumPieces();
    if (!append) {
        // A stored index outside the pieces is repaired to the first piece, with a note in the
        // problem list (which the quiet trial read of the whole file keeps to itself).
        if (active < -1 || active >= n) {
            ReportProblem("Problem beim Laden abgefangen: Korrigiere Index\ndes aktiven St\xfc" "cks von %d auf 0",
                          active);
            active = 0;
        }
        doc._activePiece.index = -1;
        if (!doc.SetActivePiece(active))
            doc.ValidateActivePiece();
    } else if (onlyPiece) {
        doc.SetActivePiece(n - 1);
    } else {
        const int k = piecesBefore;
        doc.SetActivePiece(k + 1 < n - 1 ? k + 1 : n - 1);
    }
}

CommentedInt ReadStream(Doc& doc, const std::string& bytes, const NativeReadOptions& o, bool refuseOnly)
{
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._options[kOptionAppend] = o.append ? 1 : 0;
    s._options[kOptionUndo] = o.undo ? 1 : 0;
    s._options[kOptionKeepFonts] = o.keepFonts ? 1 : 0;
    NativeHeader header;
    bool newer = false;
    CommentedInt result = header.Read(s, &newer);
    if (result.code != NativeHeader::kLoaded || refuseOnly)
        return result;

    const int piecesBefore = doc.NumPieces();
    const int elementsBefore = doc.NumVListElements();
    const int pagesBefore = doc._pageCount;
    if (!o.append) {
        doc.Clear();
        doc.InitDefaults();
        ResetRecordFields(doc);
    }
    doc._fileVersion = header.version;
    doc._fileKind = header.revision;
    {
        StreamRecord record(s, "document settings");
        doc.SerializeDocData(s);
    }
    if (!o.append) {
        if (!doc._docScript.empty())
            ReadScriptSettings(doc);
        ResolveImagePaths(doc);
    }
    const std::map<int, int> remap = o.append ? ApplyAppendedStyles(doc) : std::map<int, int>();
    // An undo snapshot's font list is the list the document stood with: the pieces made to be
    // read add nothing to it (a document read from its file keeps what they add).
    FontListAsItStood fonts;
    ReadElements(doc, s, o.append, o.onlyPiece, piecesBefore, pagesBefore, o.undo);
    if (o.undo && !o.append) {
        std::vector<Piece*> built;
        for (int i = 0; i < doc.NumPieces(); ++i)
            built.push_back(doc.GetPiece(i));
        fonts.PutBack(built);
    }
    RenumberAppendedTexts(doc, remap, piecesBefore, elementsBefore);
    if (newer)
        doc._newerVersionLoaded = true;
    return CommentedInt(NativeHeader::kLoaded);
}

// The program-wide font table that every read replaces, kept so that a read
// that fails can put it back.
class FontTableGuard
{
public:
    FontTableGuard()
    {
        std::ostringstream out;
        BinaryStream s;
        s.OpenWrite(&out);
        s._version = kNativeVersion;
        TheTextFontManager().Write(s);
        s.Close();
        _bytes = out.str();
    }
    ~FontTableGuard()
    {
        if (_kept)
            return;
        std::istringstream in(_bytes);
        BinaryStream s(&in);
        s._version = kNativeVersion;
        TheTextFontManager().Read(s);
    }
    void Keep() { _kept = true; }

private:
    std::string _bytes;
    bool _kept = false;
};

} // namespace

void MergeAppendedStyles(TextStyleManager& document, TextStyleManager& appended, std::map<int, int>& remap)
{
    remap.clear();
    for (int i = 0; i < appended.SlotCount(); ++i) {
        if (appended.GetSlot(i)->_builtIn)
            continue;
        const std::string key = appended.GetSlot(i)->_key;
        int target = document.FindSlotByKey(key);
        if (target < 0) {
            auto copy = std::make_unique<TextStyleSlot>(*appended.GetSlot(i));
            target = document.AddSlot(copy);
            if (target < 0)
                continue;
        }
        remap[i] = target;
        document.GetSlot(target)->_useCount = 1;
    }
}

CommentedInt ReadNativeBytes(Doc& doc, const std::string& bytes, const NativeReadOptions& options)
{
    // A version that is refused is refused before anything else is read.
    {
        Doc probe;
        CommentedInt header = ReadStream(probe, bytes, options, true);
        if (header.code != NativeHeader::kLoaded)
            return header;
    }
    // The whole stream is read once into a scratch document, quietly: damage
    // throws here, while the open document is still untouched.
    FontTableGuard fonts;
    {
        ProblemList quiet;
        struct Quiet
        {
            ProblemList* previous = &TheProblemList();
            explicit Quiet(ProblemList* list) { SetProblemList(list); }
            ~Quiet() { SetProblemList(previous); }
        } hook(&quiet);
        Doc scratch;
        NativeReadOptions full = options;
        full.append = false;
        try {
            ReadStream(scratch, bytes, full, false);
        } catch (const std::logic_error& e) {
            // A stored value that reaches the model unchecked (a count past its
            // limits, an index out of range) is a reader's bug; a user's file is
            // still refused as damaged rather than taking the program down.
            PassOnOwnBug();
            throw FileDamage(e.what(), -1, std::string());
        }
    }
    CommentedInt result = ReadStream(doc, bytes, options, false);
    fonts.Keep();
    // The file keeps the header texts but not the height of their rows: measured, so that the
    // first system and what follows a titled piece stand where they stood when it was saved.
    if (result.code == NativeHeader::kLoaded)
        for (int i = 0; i < doc.NumPieces(); ++i)
            SettleRestoredPiece(*doc.GetPiece(i));
    return result;
}

std::unique_ptr<VListElement> NewOtherElement(Doc& doc, int kind)
{
    switch (kind) {
    case VListElement::kText: return std::make_unique<VText>(&doc, TextParams(), VListElement::kFlow);
    case VListElement::kPageBreak: return std::make_unique<Formfeed>(&doc);
    case VListElement::kSkip: return std::make_unique<VSkip>(&doc);
    case VListElement::kSymbol: return std::make_unique<VSymbol>(&doc);
    case VListElement::kShape: return std::make_unique<VShape>(&doc);
    default: return nullptr;
    }
}

std::string WriteNativeBytes(Doc& doc, bool undo)
{
    std::string out;
    BinaryStream s;
    s.OpenWriteMemory(&out);
    s._version = kNativeVersion;
    s._options[kOptionUndo] = undo ? 1 : 0;
    TheNativeDocStorage().WriteBinary(doc, s);
    s.Close();
    return out;
}

void NativeDocStorage::WriteBinary(Doc& doc, BinaryStream& s)
{
    NativeHeader().Write(s);
    doc.SerializeDocData(s);
    int32_t count = doc.NumVListElements();
    s.Serialize(count);
    for (VListPtr& element : doc._vlist) {
        EndOffsetBlock block(s);
        s.SerializeMark("VOBJ");
        int32_t kind = element->GetKind();
        s.Serialize(kind);
        element->Write(s);
        block.End();
    }
    s.SerializeMark("TRAI");
    int32_t active = doc._activePiece.index;
    if (active < -1 || active >= doc.NumPieces()) {
        ShowMessageF("%s", "Problem beim Speichern abgefangen. Korrigiere Index des aktiven St\xfc" "cks!");
        active = 0;
    }
    s.Serialize(active);
}

CommentedInt NativeDocStorage::LoadFromBinaryStream(Doc& doc, BinaryStream& s, bool onlyPiece, bool noReformat)
{
    // The rest of the stream, read as a whole so that nothing changes unless all of it can be read.
    std::string bytes;
    if (s.IsMemory()) {
        bytes = s.ReadRest();
    } else if (s._pIn) {
        const int32_t start = s.GetPos();
        bytes.assign(std::istreambuf_iterator<char>(*s._pIn), std::istreambuf_iterator<char>());
        s.Seek(start + static_cast<int32_t>(bytes.size()));
    }
    NativeReadOptions options;
    options.append = s._options[kOptionAppend] != 0;
    options.undo = s._options[kOptionUndo] != 0;
    options.keepFonts = s._options[kOptionKeepFonts] != 0;
    options.onlyPiece = onlyPiece;
    CommentedInt result = ReadNativeBytes(doc, bytes, options);
    if (result.code == NativeHeader::kLoaded && !noReformat)
        doc.Reformat();
    return result;
}

namespace {

// A newer file in an archive is handed to the later program generation named
// in the settings. It gets the path as one argument and never a shell.
void StartLaterGeneration(const std::string& path)
{
    IoError error;
    if (!StartProcess(AppSettings::_version2exe, {path}, &error)) {
        const int code = error.code != 0 ? error.code : 1;
        ShowMessageF(_7_("Error %d occured when starting Tavrin 2!", "Fehler %d beim Aufruf von Tavrin 2!", "", "",
                         "", "", ""),
                     code);
    }
}

bool PagesOutOfOrder(const Doc& doc)
{
    for (int i = 1; i < doc.NumVListElements(); ++i)
        if (doc.GetVListElement(i)->_pageFrom < doc.GetVListElement(i - 1)->_pageFrom)
            return true;
    return false;
}

} // namespace

CommentedInt NativeDocStorage::LoadFromBINFile(Doc& doc, const std::string& path, bool append, bool onlyPiece,
                                               bool keepFonts)
{
    const BusyCursor busy;
    bool zipped = false;
    std::string plain;
    {
        StopWatch unpack("Dekomprimierung der tvn-Datei %d\n", DebugSwitches::_time1 != 0);
        plain = NativePlainStream(ReadFileBytes(path), &zipped);
        if (zipped)
            unpack.Report();
    }
    NativeReadOptions options;
    options.append = append;
    options.onlyPiece = onlyPiece;
    options.keepFonts = keepFonts;
    CommentedInt result;
    {
        StopWatch reading("Einlesen der tvn-Datei %d\n", DebugSwitches::_time1 != 0);
        try {
            result = ReadNativeBytes(doc, plain, options);
        } catch (const FileDamage& damage) {
            // what was wrong, and where: the byte offset and the record
            throw std::runtime_error(damage.Report());
        }
        reading.Report();
    }
    if (result.code == NativeHeader::kNewer && zipped && !AppSettings::_version2exe.empty()) {
        StartLaterGeneration(path);
        // Unsaved changes of the open document are never given up for this:
        // the program then stays and reports the newer file.
        if (!doc._modified)
            throw ovExitException();
    }
    if (result.code != NativeHeader::kLoaded)
        return result;
    if (!append) {
        // the image folders of the script are found beside the file just read
        doc._path = path;
        ResolveImagePaths(doc);
    }
    // Laid out as it was stored. The scaled styles are not purged and the pieces
    // not rebuilt here: both renumber stored records (the font table, the
    // pieces' derived data), and a file must load and save to the same bytes.
    doc.Reformat();
    for (auto& piece : doc._pieces) {
        if (!doc._keepSelections)
            piece->ClearSelection();
        piece->_stepMode = false;
        piece->_stepStaff = 0;
        piece->_stepBar = 0;
    }
    doc._partExtraction.Validate(doc);
    doc._modified = false;
    if (doc.NumVListElements() >= 2 && PagesOutOfOrder(doc) && doc.SortVList() > 0) {
        DateTime now;
        now.SetNow();
        doc._docComment += "\r\n" + now.ToString() +
                       _7_(" - The internal order of the document elements has been sorted by pages.", "", "", "",
                           "", "", "");
        doc.Reformat();   // the pages were laid out in the old order
    }
    doc.UpdateAllPieces();
    return CommentedInt(NativeHeader::kLoaded);
}

int GetDiskFreeBytes(const std::string& folder)
{
    struct statvfs info {};
    const std::string where = folder.empty() ? std::string(".") : folder;
    if (statvfs(ToDiskPath(where).c_str(), &info) != 0)
        return 0;
    const unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
    return bytes > 0x7fffffffULL ? 0x7fffffff : static_cast<int>(bytes);
}

void NativeDocStorage::SaveToBINFile(Doc& doc, const std::string& path, bool asCopy)
{
    const BusyCursor busy;
    const DocStamp changedBefore = doc._changed;
    const int16_t versionBefore = doc._fileVersion, kindBefore = doc._fileKind;
    if (!asCopy) {
        if (doc._modified)
            doc._changed.SetNow(App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber());
        doc._fileVersion = kNativeVersion;
        doc._fileKind = kNativeRevision;
    }
    std::string bytes;
    try {
        bytes = WriteNativeBytes(doc);
    } catch (...) {
        // nothing was written: the document keeps its stamps
        doc._changed = changedBefore;
        doc._fileVersion = versionBefore;
        doc._fileKind = kindBefore;
        throw;
    }
    std::string error;
    if (!WriteFileAtomically(ToDiskPath(path), bytes, &error)) {
        if (GetDiskFreeBytes(FolderOf(path)) < static_cast<int64_t>(bytes.size()) + 4000)
            throw std::runtime_error(_7_("Disk full, file write failed.", "Freier Speicherplatz reicht nicht aus.", "",
                                         "", "", "", ""));
        throw std::runtime_error(_7_("File write failed.", "Speichern fehlgeschlagen.", "", "", "", "", ""));
    }
    doc._newerVersionLoaded = false;
    if (!asCopy)
        doc._modified = false;
}

NativeDocStorage& TheNativeDocStorage()
{
    static NativeDocStorage storage;
    return storage;
}
