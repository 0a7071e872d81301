// PrintSettings.h: one print job described without any printer code: the
// printer's settings as plain values (name, paper, orientation, duplex), the
// document's page format and pages, the sheet plan that puts pages into the
// cells of sheets (one page, several pages, repeated pages, booklets, Z-fold),
// scaling, blank pages, copies and the per-printer correction offsets.
//
// The printers themselves are reached through `PrinterAccess`; its headless
// form knows only the PDF printer, which is always there. Lengths are in
// 1/100 mm unless pixels are said; page and sheet indices count from 0.
#pragma once

#include "core/stream/CPoint.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The printer that writes a PDF file; its name holds "PDF" so that the short
// job name rule applies to it.
inline constexpr const char* kPdfPrinterName = "PDF file";

// Duplex modes, with the numbers the ini key "Duplex" stores.
enum class DuplexMode : int { Simplex = 1, LongEdge = 2, ShortEdge = 3 };
enum class PaperOrientation : int { Portrait = 1, Landscape = 2 };

// What a printer offers, as far as the print run needs it.
struct PrinterCaps
{
    bool found = false;
    bool supportsDuplex = false;
    bool hasA3 = false;
    std::string defaultPaper = "A4";
    DuplexMode defaultDuplex = DuplexMode::Simplex;
};

// The machine's printers. The headless default offers the PDF printer only.
class PrinterAccess
{
public:
    virtual ~PrinterAccess() = default;
    // Every printer's name; the PDF printer is always among them.
    virtual std::vector<std::string> PrinterNames() const;
    // The system's default printer; the PDF printer when the system has none.
    virtual std::string DefaultPrinterName() const;
    virtual PrinterCaps Query(const std::string& name) const;
    // The size of a paper by name ("A4", "Letter" ...) in portrait, in
    // 1/100 mm; false for a name the printer does not know.
    virtual bool PaperSize(const std::string& printer, const std::string& paper, int& width, int& height) const;
};

// The few paper names every printer here knows, with their portrait size.
bool StandardPaperSize(const std::string& paper, int& width, int& height);

struct PrintSheet
{
    static constexpr int kCells = 16;
    static constexpr int16_t kEmpty = -999;

    PrintSheet() { front.fill(kEmpty); back.fill(kEmpty); }

    // Slot numbers become page indices on the first `cells` cells of both
    // sides; slots among the blank pages or beyond the document are empty.
    void MapSlots(int cells, int blankPages, int pageCount);
    // "1: [1|2][3|4]": the sheet number, then the printed page numbers of the
    // front cells and, with duplex, of the back cells; an empty cell shows two blanks.
    void BuildLabel(int sheetIndex, int cells, const std::vector<int>& pageNumbers, bool duplex);

    std::array<int16_t, kCells> front;
    std::array<int16_t, kCells> back;
    bool selected = true;
    std::string label;
};

class PrintSettings
{
public:
    // How pages are placed on sheets: a mode and an index into the table of
    // cell grids (1, 2 wide, 2 high, 4, 8 wide, 8 high, 16, 3 cells).
    class PageLayout
    {
    public:
        enum Mode : int { OnePage = 0, MultiDifferent = 1, MultiRepeated = 2, Booklet = 3, ZFold = 4, Booklet6 = 5 };

        int GetMode() const { return _mode; }
        int GetIndex() const { return _index; }
        int GetPagesPerSheet() const;
        int GetColumns() const;
        int GetRows() const;

        bool IsOnePageOrDifferent() const { return _mode == OnePage || _mode == MultiDifferent; }
        bool IsDifferent() const { return _mode == MultiDifferent; }
        bool IsRepeated() const { return _mode == MultiRepeated; }
        bool IsBooklet() const { return _mode == Booklet; }
        bool IsZFold() const { return _mode == ZFold; }
        bool IsBooklet6() const { return _mode == Booklet6; }

        void SetOnePage() { _mode = OnePage; _index = 0; }
        // 2, 3, 4, 8 or 16 cells; `wide` for pages wider than high; another
        // count keeps the index.
        void SetDifferent(int cells, bool wide) { _mode = MultiDifferent; SetCells(cells, wide); }
        void SetRepeated(int cells, bool wide) { _mode = MultiRepeated; SetCells(cells, wide); }
        // n booklets side by side on a sheet: 1, 2 or 4; another n keeps the index.
        void SetBooklet(int n) { _mode = Booklet; SetBooklets(n); }
        void SetBooklet6(int n) { _mode = Booklet6; SetBooklets(n); }
        void SetZFold() { _mode = ZFold; _index = 7; }
        // Any mode and index as stored; an index outside the table becomes 0.
        void Set(int mode, int index);

    private:
        void SetCells(int cells, bool wide);
        void SetBooklets(int n);
        int _mode = OnePage;
        int _index = 0;
    };

    // -- the printer (through the installed PrinterAccess)
    // The printer stored in the ini ("Printer": "Devicename", "Paper",
    // "Orientation", "Duplex"); when it is gone, the default printer with its
    // own defaults. False only when no printer at all is known.
    bool LoadPrinter();
    // Stores the printer and its settings in the ini; false when not written.
    bool SavePrinter() const;
    // Chooses a printer with its defaults; false (nothing changed) for an unknown name.
    bool SelectPrinter(const std::string& name);
    // Reads the printer's offsets and paper facts again.
    void UpdatePaperInfo();
    const std::string& GetPrinterName() const { return _printerName; }
    bool HasPrinter() const { return !_printerName.empty(); }
    bool IsPdfPrinter() const { return _printerName == kPdfPrinterName; }
    bool HasA3() const { return _hasA3; }

    void LoadOffsets();
    bool SaveOffsets() const;

    const std::string& GetPaper() const { return _paper; }
    // False (nothing changed) for a paper the printer does not know.
    bool SetPaper(const std::string& paper);
    PaperOrientation GetOrientation() const { return _orientation; }
    void SetOrientation(PaperOrientation orientation) { _orientation = orientation; }
    void ToggleOrientation();
    bool SupportsDuplex() const { return _supportsDuplex; }
    bool IsDuplex() const { return _supportsDuplex && _duplex != DuplexMode::Simplex; }
    DuplexMode GetDuplex() const { return _duplex; }
    // Switches duplex on or off; on, the binding edge follows the orientation.
    void SetDuplex(bool on);
    // The binding edge to the orientation: long edge in portrait, short edge otherwise.
    void ApplyDuplexMode();

    // -- paper, scale and placement
    // The paper of the current settings as it lies (turned for landscape);
    // A4 when the paper is unknown.
    CPoint GetPaperSize();
    float GetBestScale();
    // Turns the paper when the pages fit better turned; true then, with the new scale.
    bool AutoOrient(float* scale = nullptr);
    void ComputeCentering();

    // -- the document
    // Before each print. A new title clears the sheet selection and asks for
    // a confirmation of several copies; "fascicle=n" in the comment sets the
    // sheets per fascicle of a booklet. `pageNumbers` are the printed numbers.
    void SetDocument(const std::string& title, const std::vector<int>& pageNumbers, CPoint pageSize,
                     const std::string& comment);

    // -- the sheet plan
    void ComputeBookletOrder();
    // The sheets to print from a page-range text of the command line ("1-3,5"
    // counts from 1); false for a text naming no sheet.
    bool SelectSheetsFromText(const std::string& text);
    int CountSelectedSheets() const;

    // -- ini keys
    static constexpr const char* kSection = "Printer";

    // The fields, public as in a settings record; the dialog binds them.
    std::string _docTitle;
    bool _confirmCopies = false;
    int _pageCount = 0;
    int _pageWidth = 0, _pageHeight = 0;
    std::vector<int> _pageNumbers;
    PageLayout _layout;
    bool _autoScale = true;
    float _printScale = 1.0f;
    int _freeScale = 100;
    int _scalePercent = 100;
    int _userScale = -1;
    bool _autoOrient = true;
    int _blankPages = 0;
    int _copies = 1;
    bool _collate = true;
    CPoint _frontOffset{0, 0}, _backOffset{0, 0};
    int _paperWidth = 21000, _paperHeight = 29700;
    std::vector<PrintSheet> _sheets;
    std::vector<int> _selectedSheets;
    bool _swapDuplex = false;
    bool _alternateDuplex = false;
    CPoint _cellOffset{0, 0};
    bool _sheetBorders = false;
    bool _cropMarks = false;
    bool _reverseOrder = false;
    int _fascicleSheets = 0;

private:
    void TakePrinterDefaults(const std::string& name, const PrinterCaps& caps);
    std::string _printerName;
    std::string _paper = "A4";
    PaperOrientation _orientation = PaperOrientation::Portrait;
    DuplexMode _duplex = DuplexMode::Simplex;
    bool _supportsDuplex = false;
    bool _hasA3 = false;
};

// The installed printer access; the headless default when none is installed.
PrinterAccess& ThePrinterAccess();
// Installs `access` (borrowed); null puts back the headless default.
void SetPrinterAccess(PrinterAccess* access);

// "Tavrin - <file name>"; for a printer whose name holds "pdf" in any case,
// with `stripProgramName`, the file title alone.
std::string PrintJobName(const std::string& printerName, const std::string& fileName, const std::string& fileTitle,
                         bool stripProgramName);

// The PDF printer's file: beside the document, its file title with ".pdf"
// (a document without a folder goes to `fallbackFolder`). An existing file is
// replaced only when `mayOverwrite` says so; otherwise the first free name
// "<title> (2).pdf", "<title> (3).pdf" ... is taken.
std::string PdfPrinterFileName(const std::string& documentPath, const std::string& fallbackFolder,
                               bool (*mayOverwrite)(const std::string& path, void* context), void* context);

// The pages the system print dialog prints (0-based, first to last) for a
// document of `pageCount` pages: a one-page document prints page 0; a range
// (counted from 1) is clamped and its last raised to its first; "all" prints
// every page; anything else page 0.
enum class DialogRange { All, Range, Other };
std::vector<int> SystemDialogPages(int pageCount, DialogRange range, int fromPage, int toPage);
