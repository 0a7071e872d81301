// Doc.h: the open score document: pieces, information, page layout, observers, deferred commands, snapshots.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CommentedBool.h"
#include "core/stream/CommentedInt.h"
#include "document/ViewFocus.h"
#include "document/DocInfo.h"
#include "document/DocPageList.h"
#include "document/DocObserver.h"
#include "document/HTMLExportSettings.h"
#include "document/PageLayout.h"
#include "document/PartExtractionData.h"
#include "voices/DistanceTable.h"
#include "document/PageGrid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BinaryStream;
struct CommentedInt;
struct DocData;
class DocPage;
class DocSequencer;
class IShapeBase;
class Event;
struct EventAddress;
class MasterBar;
class Voice;
struct InstrumentChoice;
class PieceFrame;
struct PageClick;
struct PieceRef;
struct SystemToolRequest;
struct SystemHit;
struct FrameToolRequest;
struct ActionHover;
class MusicFontManager;
class ParTab;
class Piece;
class TextParams;
class TextStyleManager;
class TocCollector;
class VListElement;
class VText;
class XDC;

class StaffheightObserver
{
public:
    virtual ~StaffheightObserver() = default;
    virtual void OnStaffheightChanged() = 0;
};

// Where a piece stands: its index among the pieces, in the vertical list, and
// its ordinal among the list's pieces (-1 each when it is not there).
struct PiecePosition
{
    int pieceIndex = -1;
    int listIndex = -1;
    int ordinal = -1;
};

// The vertical list owns its elements except the pieces, which the piece list owns.
struct VListDeleter
{
    void operator()(VListElement* element) const;
};
using VListPtr = std::unique_ptr<VListElement, VListDeleter>;

// The document's active piece: an index into the pieces, -1 for none.
struct ActivePiece
{
    bool locked = false;
    int index = -1;
};

class Doc
{
public:
    Doc();
    virtual ~Doc();
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;

    // -- lifetime
    virtual void Reset();
    virtual void Clear();
    virtual void InitDefaults();
    virtual void SetModified() { _modified = true; }

    // -- observers
    void AddObserver(DocObserver* observer);
    void RemoveObserver(DocObserver* observer);
    void NotifyDocChanged();
    void NotifyLayoutChanged();
    void AddStaffheightObserver(StaffheightObserver* observer);
    void RemoveStaffheightObserver(StaffheightObserver* observer);
    void NotifyStaffheightChanged();

    // -- pieces
    int NumPieces() const { return static_cast<int>(_pieces.size()); }
    Piece* GetPiece(int i) const;                 // throws std::out_of_range
    int GetPieceIndex(const Piece* piece) const;  // -1 when absent
    int IndexOfPiece(const Piece* piece) const;   // the number of pieces when absent
    bool IsValidPieceIndex(int index) const { return index >= 0 && index < NumPieces(); }
    Piece* AddPiece(std::unique_ptr<Piece> piece, int at = -1);
    std::unique_ptr<Piece> RemovePieceAt(int i);
    // Null without pieces; with pieces but none active, the first becomes active (the user is told).
    Piece* GetActivePiece() const;
    int GetActivePieceIndex() const { return _activePiece.index; }
    // While locked (a recording runs), choosing another piece beeps and changes nothing.
    void LockActivePiece() { _activePiece.locked = true; }
    void UnlockActivePiece() { _activePiece.locked = false; }
    bool SetActivePiece(int index);               // false when locked or out of range
    // Repairs the active index and tells the sequencer (and so the mixer) at once when the
    // repair made another piece active.
    void ValidateActivePiece();
    // The piece after the active one on the pages (in the vertical list), -1 when none follows or
    // no piece is active.
    int NextPieceOnPages() const;

    // -- whole pieces (DocPieces.cpp)
    // An empty piece appended to the piece list only: the caller places it in the vertical list
    // (PlacePieceInVList) and makes it active.
    Piece* AppendNewPiece();
    // A piece of the piece list into the vertical list at `at` (-1: the end); nothing when it is there.
    void PlacePieceInVList(Piece* piece, int at = -1);
    // A copy made through the piece's native record in memory; throws when the record cannot be read back.
    std::unique_ptr<Piece> CopyOfPiece(Piece& source);
    Piece* CopyActivePiece(bool withoutHeaderTexts = false);   // appended; null without an active piece
    // Splits the active piece before `bar` (1 .. bars - 1, else std::out_of_range); the second half follows
    // the first and becomes active; returns the first half.
    Piece* SplitPiece(int bar);
    // Splits at every listed bar; a list with a bar outside 1 .. bars - 1 is refused whole (false).
    bool SplitPieceAt(std::vector<int> bars, bool removeEmptyStaves);
    bool DeleteActivePiece();
    // The next piece's bars after the first piece's (refused with the reason when they do not fit), or its
    // staves below them; the next piece goes and the first becomes active. Bad indexes throw std::out_of_range.
    CommentedInt JoinPiecesHorizontally(int first, int next);
    // Refused (nothing changed) when the staves or voices would pass the limits.
    CommentedBool JoinPiecesVertically(int first, int next);
    // (DocPieceRuns.cpp) A copy of any element at the end of the vertical list: a piece through its
    // record, any other element through its clone; null when the element cannot be copied.
    VListElement* AppendCopyOf(const VListElement* element);
    // Stacks the pieces of records start + 1 .. start + count - 1 below the piece of record `start`,
    // which becomes active; refused whole (nothing changed) past the staff and voice limits.
    CommentedBool JoinRun(const std::vector<PiecePosition>& records, int start, int count);
    // Stacks n pieces: all of them in page order, the active one and the next in a document of
    // two, else n pieces from the active one in piece order.
    CommentedBool JoinVertically(int n);
    // An empty free piece of one bar at (x, y) on the page, made active.
    Piece* CreateFreePiece(int x, int y, int page);

    // -- information
    void UpdateStatistics();
    void AppendArchiveNote(const std::string& fileName);
    void CountArchiveCopy();

    // -- deferred commands a loaded file asks for; only harmless ones are kept
    static bool IsAllowedDeferredCommand(const std::string& name);
    bool AddDeferredCommand(const std::string& name);     // false (and a problem message) when refused
    bool QueueCommand(const std::string& name) { return AddDeferredCommand(name); }
    // Hands each queued name, in order, to `run` (the main window), then empties the list.
    int RunDeferredCommands(const std::function<void(const std::string&)>& run);

    // -- undo and redo of the main window (commands/undo/DocUndo.cpp): nothing while
    // the setting "noUndo" is on or the list is empty; both are refused while a text is edited.
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Merges a style collection file into the text styles as one undo step
    // (commands/undo/DocTextStyles.cpp): 0, or the file's error code with nothing changed.
    int ImportTextStyles(const std::string& path);

    bool IsUnnamed() const;
    static std::string GetUnnamedDocText();

    // -- file names, observers, the active piece and selection questions (DocObject.cpp)
    void SetPath(const std::string& path);                 // name and source path cleared
    void SetNameAndSource(const std::string& name, const std::string& source);   // path cleared
    void SetUnnamed();                                     // the "unnamed" text; the others cleared
    void SetPathOnly(const std::string& path) { _path = path; }
    std::string GetPathOrName() const { return _path.empty() ? _name : _path; }
    // The file an unsaved document was imported from; empty once it has a path of its own.
    std::string GetImportSourcePath() const { return _path.empty() ? _name : std::string(); }
    std::string GetFilePath() const { return _path; }
    std::string GetFolder() const;
    std::string GetFileTitle() const;
    std::string GetFileName() const;
    // True (after telling the user) when the document has no file yet: the caller stops.
    bool RequireSaved() const;
    void RegisterObserver(DocObserver* observer) { AddObserver(observer); }
    void NotifyObservers() { NotifyDocChanged(); }
    void Changed() { NotifyDocChanged(); }
    bool IsPieceView() const;                              // the active piece shows its roll view
    bool SetActivePiece(const Piece* piece);               // false when it was active already
    bool SetActivePieceIndex(int index) { return SetActivePiece(index); }
    bool ActivateNextPiece();
    bool ActivatePreviousPiece();
    bool ActivateLastPiece();
    void NormalizeActivePiece();                           // clamped; every piece's flag rewritten
    // Out of the piece list, the vertical list and the pages, handed to the caller; the active
    // index follows. Null when the piece is not the document's.
    std::unique_ptr<Piece> DetachPiece(const Piece* piece);
    bool HasSelection() const;
    bool HasBlockSelection() const;
    // 3 while the sequencer plays or records; else 0 nothing selected, 1 objects, 2 a block.
    int GetSelectionState() const;
    // -- the sequencer the document feeds (set by the main window, not owned)
    void SetSequencer(DocSequencer* sequencer) { _pSequencer = sequencer; }
    void ClearSequencer() { _pSequencer = nullptr; }
    DocSequencer* GetSequencer() const { return _pSequencer; }
    bool IsPlaying() const;
    // The sequencer's song made the active piece's again (for playing when `forPlayback`, else
    // for a file), or emptied without an active piece; nothing without a sequencer.
    void UpdateMidiSong(bool forPlayback);
    // The sequencer told of the active piece when it is another than the song's.
    void FollowActivePiece();
    // The active index clamped to the pieces and the pieces' active flags set by it.
    void RepairActivePieceIndex();
    // A file name from the active piece's title; with `lyrics`, a short title gains the lyrics' start.
    std::string SuggestFileName(bool lyrics) const;
    std::string GetSnapshotFolder();                       // "Snapshots/" below the document when unset
    std::string ActivePieceDumpText() const;               // "Aktives Stück: %d (von %d)\n"
    // -- new pieces from Oxel text (DocNewPieces.cpp); each returns the reader's result, or -1 when
    // nothing was read (piece view).
    // The text (an empty one: one empty staff and voice) read as a new last piece, made active.
    int AddDefaultPiece(const std::string& text);
    // A piece with the staves of the instruments chosen in the score wizard.
    int AddInstrumentPiece(const std::vector<InstrumentChoice>& choices);
    // The fretboard-grid table as a piece; neither the observers nor the modified flag hear of it.
    int AddGridTable();
    // -- content of the vertical list: paragraphs, skips, page breaks, pictures, shapes, the title
    // page, the table of contents, and the chord and grid lists (DocContent.cpp). Each asks for a
    // reformat where said.
    VText* AppendTextInStyle(int slot);                    // the text width; reformats
    // Fixed spaces that start every line are taken away while all lines have them; appended in the
    // listing style; reformats.
    void AddListingText(std::string& text);
    void AppendVSkip(int height);                          // no reformat
    void AppendFormfeed(unsigned char kind);               // 0 the user's, else automatic; no reformat
    // ".EMF" and ".WMF" files as metafiles, any other as a bitmap, fitted into the page; reformats.
    void AppendPicture(const std::string& path);
    void AppendShape(int kind);                            // 0 a rectangle, 1 a line; no reformat
    void AddRectShape() { AppendShape(0); }
    void AddLineShape() { AppendShape(1); }
    // "Titel", "Untertitel", "Verlag, Edition,.." and a page break at the front; page 0 loses its
    // running texts.
    void CreateTitlepage();
    // The contents paragraph (the existing one with `update`), its text from the elements' entries.
    VText* CreateTableOfContents(bool update, bool sort, bool number);
    std::string& BuildTocText(std::string& out, TocCollector& collector, bool sort, bool number);
    VText* AddTocText(const TocCollector& collector);
    // The paragraph being edited is cut at its cursor; the first half goes before it.
    void SplitTextAtCursor();
    void AddChordList();                                   // nothing in piece view
    void AddChordInputList();
    void AddChordSymbolList();                             // the chord symbols of every piece
    void AddGridList();                                    // the fretboard grids of every piece
    // The list text read as a new piece (an empty text adds none), the last piece made active.
    void AddListPiece(const std::string& text);
    void AddMusicXMLText();                                // the active piece's MusicXML as a listing
    // The `length` bytes of `source` at `start` (with the blanks and tabs before them on
    // their line) as a listing text; false when the place lies outside the source.
    bool AddSourceSnippet(const std::string& source, long start, long length);
    void AddDummyText();
    // The active piece's MusicXML text, indented by `count` characters `indent`; empty without one.
    std::string MakeMusicXMLText(int count, char indent);
    // -- document commands and developer tools (DocCommandsExtra.cpp)
    // The caption of a help code of the document's command table; "?????" (traced) for none.
    static const char* GetCommandCaption(int helpCode);
    // Every staff of the active piece to the voice (at most 7); the printed look goes off, and
    // every observer hears of the layout and then of the document.
    void SwitchToVoice(int voice);
    // Stored addresses back to objects: null when the piece, staff or bar does not exist.
    struct ResolvedAddress
    {
        Piece* piece = nullptr;
        Voice* voice = nullptr;
        Event* event = nullptr;
    };
    ResolvedAddress ResolveEventAddress(const EventAddress& address) const;
    Voice* GetVoiceAt(const EventAddress& address) const;   // voice 0 for an index past the staff's
    MasterBar* GetBarAt(const EventAddress& address) const;
    bool IsValidBarIndex(int piece, int bar) const;
    bool IsValidStaffIndex(int piece, int staff) const;
    Event* GetEventAt(const EventAddress& address) const;   // null when the bar has no such event
    // Page size, margins, offsets and the two frame stretches (70 when asked) of a part layout.
    void ApplyPageSetup(const PartExtractionSettings& layout);
    // The document rewritten for one part: the staves of `set` (or the one at `position` with
    // `single`), the part layout's page and piece settings, and the part's name on page 0.
    void ExtractPart(int partIndex, const PartDefinition& set, const PartExtractionSettings& layout, bool single,
                     int position);
    struct PartSettings
    {
        PartExtractionData parts;
        PageLayout page;
    };
    void SavePartSettings(PartSettings& record) const;
    void RestorePartSettings(const PartSettings& record);
    void InvalidatePageBreaks();                  // update flag 16 on every piece
    void RefreshVoices();                         // every staff of every piece refreshes its voices
    std::string DumpDocumentText() const;         // pages, save state, the vertical list, the pieces
    std::string DumpViewStatusText() const;       // "Piece %d: scrollview=%d" per piece
    std::string DumpDistanceTablesText() const;
    // The layout values of every vertical-list element as a Lua table.
    void WriteFormattingValues(std::ostream& out);
    // (DocViewOps.cpp) The single-system width of a piece (index, or -1 for the active piece),
    // and that piece formatted into its one system again; nothing without an active piece.
    void SetPieceLineWidth(int width, int index = -1);
    // The size of a piece's roll-view system (x: width, y: height); (0, 0) without an active piece.
    CPoint GetPieceViewExtent(int index = -1) const;
    // Loads the named music font unless it is the current one; the name kept is the one
    // the font manager reports.
    void SetMusicFont(const std::string& name);
    // The music-font manager's fonts and their metrics, traced.
    std::string DumpMusicMetricText() const;
    void DumpMusicMetric() const;
    // The one-bar piece whose staff metrics draw the free symbols of the vertical list,
    // made when first asked for: the short-lived documents of undo and loading never need it.
    Piece* GetSymbolPiece();
    void CreateSymbolPiece();

    // FileDoc
    bool _modified = false;
    std::string _path;
    std::string _name;
    std::string _sourcePath;

    std::string _docTitle, _docComposer, _docAuthor, _docKeywords, _docHistory, _docComment;
    DocStamp _created, _changed;
    DocStatistics _statistics;
    std::string _interfaceSettings;
    bool _noSavePrompt = false;
    int32_t _archiveNumber = 0;
    DateTime _archiveDate;
    std::string _docScript;
    std::string _musicFontName = "Tavrin";
    unsigned char _partIndex = 0;
    bool _showAllElements = true;
    int32_t _pageCount = 1;
    std::vector<std::unique_ptr<Piece>> _pieces;
    int16_t _fileVersion = 131;
    int16_t _fileKind = 3;
    std::string _imagePath, _imagePathPrint;
    bool _allowRedundantClefChanges = false;
    std::unique_ptr<TextStyleManager> _pTextStyles;
    DocSequencer* _pSequencer = nullptr;          // the playback engine; not owned
    const Piece* _songPiece = nullptr;            // the piece the sequencer's song was last made of
    bool _busy = false;
    bool _shiftMode = false;                      // the pages show frame and system handles
    unsigned char _stretchPieceFrames = 0, _stretchLastPieceFrame = 0;
    int32_t _maxVerticalOvershoot = 0;
    int32_t _currentPage = -1;
    mutable ActivePiece _activePiece;   // GetActivePiece repairs a lost index
    ViewFocus _viewFocus;
    bool _fixedPages = false;
    int32_t _pieceViewWidth = -1;
    std::vector<std::string> _deferredCommands;
    bool _concertPitch = false;
    bool _keepSelections = false;
    bool _newerVersionLoaded = false;
    int32_t _dropMode = 0;

    // -- page format, snapshot settings, exports and the kept fields of the native record
    PageLayout _pageLayout;
    int32_t _printableWidth = 19000, _printableHeight = 27000;
    int32_t _snapResolution = 96, _snapInterval = 800;   // "snapresolution", "snapinterval"
    bool _snapCursor = true;                             // "snapcursor"
    std::string _snapPath;                               // "snappath"
    HTMLExportSettings _htmlExport;
    DistanceTable _distances;                            // the default spacing of new pieces
    PartExtractionData _partExtraction;
    CPoint _viewPoint{0, 0};
    float _roleStretch = 1.0f;
    unsigned char _verticalMode = 0;
    bool _verticalSwitch = true;
    struct KeptRecord
    {
        int32_t number = 0;
        bool flags[3] = {false, false, false};
        std::string texts[2];
    } _kept;                                             // reserved fields, written back as read
    std::string _imageFolder, _imageFolderPrint;
    std::unique_ptr<TextStyleManager> _pImportedTextStyles;   // styles of a file being appended

    // -- native document record (DocNative.cpp) and settings tables
    void SerializeDocData(BinaryStream& s);
    void CalcPrintableArea();
    std::unique_ptr<ParTab> MakePageParTab();
    std::unique_ptr<ParTab> MakeDocParTab();
    // -- native stream and file (files/native)
    void WriteBinary(BinaryStream& s);
    CommentedInt LoadFromBinaryStream(BinaryStream& s, bool onlyPiece, bool noReformat);

    // -- laying out again (DocReformat.cpp): every piece into systems and pages, then
    // the pages of the document; a piece that fails is reported and the others go on
    void Reformat();
    void ReformatDocumentVertical();
    // Sounding pitch on or off: on a change every staff holds back or restores its transposition
    // and its piece formats again; then, changed or not, the document is reformatted and checked.
    void SetConcertPitch(bool on);
    void ToggleConcertPitch();
    // The active piece leaves its roll view and is broken into lines again; every other piece
    // formats; then the pages are laid out, with or without an active piece.
    void LeavePieceView();
    // (DocActivePiece.cpp) In piece view the active piece's single system again and the views
    // told; else the active piece justified again and the pages laid out. Nothing without one.
    void ReformatActivePiece();
    // A told edit's layout lays out first the systems up to the pages the window showed last
    // (and the one after them) and leaves the rest of its systems waiting; everything that
    // reads the layout past those pages (painting them, clicks, commands, printing, saving)
    // calls FinishLayout first. The window says what it shows at each paint; -1 shows nothing,
    // and then nothing waits.
    void SetShownPages(int first, int last);
    bool LayoutWaits() const;
    // Whether painting the page (the document's index) must wait for the layout to finish.
    bool LayoutWaitsForPage(int page) const;
    // The waiting systems laid out and the pages placed again, as a layout of them at once
    // would have left them; nothing when none waits.
    void FinishLayout();
    int _shownFirstPage = -1, _shownLastPage = -1;
    // True while FinishLayout tells the views of the pages it placed again when every page
    // the window showed stands as drawn (no staff size changed).
    bool _shownPagesStand = false;
    // -- after a load or a change of global settings; stamps (DocFileSteps.cpp)
    void RebuildAllPieces();                      // every piece rebuilt, then Reformat
    void UpdateAllPieces();                       // the active index checked, every piece checked
    void StampNow();                              // created and modified: now, this program's version
    CommentedInt LoadFromBINFile(const std::string& path, bool append, bool onlyPiece, bool keepFonts);
    void SaveToBINFile(const std::string& path, bool asCopy);
    bool ReadPieceSnapshot(BinaryStream& s);
    bool ReadVoiceSnapshot(BinaryStream& s);

    // -- the vertical list (DocVList.cpp): pieces, page texts, skips, page breaks, shapes and
    // free symbols in page order. Pieces enter and leave it with AddPiece and RemovePieceAt.
    int NumVListElements() const { return static_cast<int>(_vlist.size()); }
    VListElement* GetVListElement(int index) const;          // throws std::out_of_range
    int FindVListElement(const VListElement* element) const; // -1 when absent
    int FindVListIndexOfPiece(const Piece* piece) const;     // -1 when absent
    PiecePosition FindNthPiece(int n) const;
    PiecePosition FindPiecePosition(const Piece* piece) const;
    // Takes an element that is not a piece; at = -1 appends. Returns it.
    VListElement* InsertVListElement(std::unique_ptr<VListElement> element, int at = -1);
    // Deletes the element (not a piece) at the index; -1 is the last one; then asks for a reformat.
    void DeleteVListElement(int index);
    // Takes the element (not a piece) out of the list and hands it over.
    std::unique_ptr<VListElement> TakeVListElement(int index);
    // A page text in the flow, first in the list (atTop) or last.
    VText* AddVText(const TextParams& params, bool atTop);
    // A free element at its place for the page, which it keeps as its first page.
    VListElement* InsertIntoVList(std::unique_ptr<VListElement> element, int page);
    int FindVListPlaceForPage(int page) const;   // where InsertIntoVList puts a free element
    void MoveToPosition(VListElement* element);
    void InsertPageBreakBefore(const VListElement* element);
    bool RemovePageBreakBefore(const VListElement* element);
    bool MoveFreeElement(VListElement* element, int step);
    void FixPages();
    void UnfixPages();
    int SortVList();
    void ShiftFreeElements(int fromPage, int count);
    VText* FindContentsText() const;
    void DumpVList() const;
    void BroadcastPageFormat();
    // Marks the layout as outdated and tells the views.
    void RequestReformat();
    // The vertical layout that places the list on pages: the one installed, else the
    // document's own (ReformatDocumentVertical).
    using VerticalLayoutFn = void (*)(Doc&);
    static void SetVerticalLayout(VerticalLayoutFn layout);
    void RunVerticalLayout();

    // (DocDataRecord.cpp) A new empty text paragraph in the flow at the place (0 .. the number of
    // elements, else std::out_of_range), in the first text style; a reformat is asked for.
    VText* InsertVText(int position);
    // The document's own record (information, page format, snap, grid, frames, spacing, part
    // and export settings) copied out and written back, for undo of the settings dialogs.
    void GetDocData(DocData& record) const;
    void SetDocData(const DocData& record);

    // -- page format (DocVList.cpp)
    void SetPageFormat(int width, int height, int left, int right, int top, int bottom);
    void SetDefaultPageFormat() { SetPageFormat(21000, 29700, 1000, 1000, 1200, 1500); }
    int GetLeftMargin(int page) const;
    int GetTypeAreaWidth() const { return _printableWidth; }
    void SetDefaultHeaderFooter();
    std::string ExpandPageFields(const std::string& pattern, int pageNumber) const;

    // -- pages (DocPages.cpp): made afresh by every vertical layout (DocPageList.h)
    // The vertical layout's result in place of the pages before it (null: none).
    void SetPages(std::unique_ptr<DocPageList> pages);
    DocPage* GetPage(int index) const;            // throws std::out_of_range
    int NumPages() const;
    // The first page showing the number; the last page when none does (-1 without pages); 0 below 0.
    int FindPageByNumber(int number) const;
    void SetCurrentPage(int index);               // refused while busy; clamped to the pages
    void ClampCurrentPage();
    // Takes the element's frames off every page (the element leaves the list).
    void ForgetPageFrames(const VListElement* element);
    // The indexes of the first and last piece with a frame on the pages (-1, -1 when none).
    std::pair<int, int> GetPieceRangeOfPages(int firstPage, int lastPage) const;
    void ActivatePieceOnPages(int firstPage, int lastPage);
    // The first frame of the active piece on the page, null when it has none there.
    IShapeBase* FindActivePieceFrame(int pageIndex) const;
    int FindPageOfItem(const IShapeBase* item) const;   // -1 when on no page
    // A copy of a text fixed on a page, fixed at the same place on the current page and
    // shown there at once; null for other texts or without a current page.
    VText* CloneTextToCurrentPage(const VText& text);

    // -- painting a page, forwarded to the installed painter (PagePainter.cpp); lengths in
    // 1/100 mm from the paper's corner
    // One page: margin guides, binding marks and the page's frames. A failure is
    // reported once and leaves the document busy until it is reset.
    void PaintPage(XDC& dc, int pageIndex);
    void DrawPaper(XDC& dc) const;                // screen only: paper and shadows
    void DrawPaperSpineRight(XDC& dc) const;      // book view, left-hand page
    void DrawPaperSpineLeft(XDC& dc) const;       // book view, right-hand page
    void DrawPaperBackground(XDC& dc, CPoint size) const;
    void DrawPaperFrame(XDC& dc) const;
    void DrawCropMarks(XDC& dc) const;
    void DrawMarginGuides(XDC& dc, int x) const;
    void DrawBindingMarks(XDC& dc, bool leftSide) const;
    // Piece view: the active piece's roll-view system; its action areas go to the piece view's map.
    void PaintPieceView(XDC& dc);

    // -- clicks on the current page (DocPageClicks.cpp): the page's items asked in page order,
    // the first answer winning; in piece view the active piece answers. A missing current page
    // throws std::out_of_range, except where said.
    int GetHitItemIndex(const PageClick& click) const;   // -1 in piece view and when nothing is hit
    int GetItemAction(const PageClick& click) const;     // 0 when no item acts
    // Null without a current page; in piece view a holder of the active piece.
    std::unique_ptr<PieceRef> GetItemHolder(const PageClick& click) const;
    // With Shift held, the move tool of the first item hit; in piece view the active piece's tool.
    SystemToolRequest CreateShiftTool(PageClick& click);
    void RemoveAction(const void* key);                  // from every page and from the piece view
    // (DocItemClicks.cpp) The first item answer of the current page, or the active piece's in
    // piece view. HitTest and the two tool queries give nothing without a current page.
    SystemHit HitTest(const PageClick& click) const;
    SystemToolRequest CreateItemTool(const PageClick& click) const;
    // The first item the click hits answers whether it lies over one of its items.
    bool IsOverItem(const PageClick& click) const;
    FrameToolRequest CreatePageTool(const PageClick& click) const;
    // Marks the action area under the click hovered and every other one not; a change asks
    // for a redraw.
    ActionHover TrackActionHover(const PageClick& click);

    // The placing grids (shown and snapped to by the page view, stored with the document).
    PageGrid _pageGrid;
    StaffGrid _staffGrid;
    // Where the piece view's clickable areas were drawn (rebuilt by every paint).
    std::map<const void*, CRect> _pieceViewActions;

    std::unique_ptr<Piece> _symbolPiece;
    std::vector<VListPtr> _vlist;
    std::unique_ptr<DocPageList> _pages;
    bool _reformatPending = false;

private:
    std::vector<DocObserver*> _observers;
    std::vector<StaffheightObserver*> _staffheightObservers;
};
