// PrintSettings.cpp: the print job record, its sheet plan and its ini keys.
#include "interchange/print/PrintSettings.h"

#include "core/app/Ini.h"
#include "core/files/FileUtils.h"
#include "core/files/PageRanges.h"
#include "core/files/PathUtils.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace {

struct Grid
{
    int cells, columns, rows;
};
constexpr Grid kGrids[8] = {{1, 1, 1}, {2, 2, 1}, {2, 1, 2}, {4, 2, 2}, {8, 4, 2}, {8, 2, 4}, {16, 4, 4}, {3, 3, 1}};

struct Paper
{
    const char* name;
    int width, height;
};
constexpr Paper kPapers[] = {{"A3", 29700, 42000}, {"A4", 21000, 29700}, {"A5", 14800, 21000},
                             {"B4", 25000, 35300}, {"B5", 17600, 25000}, {"Letter", 21590, 27940},
                             {"Legal", 21590, 35560}, {"Tabloid", 27940, 43180}};

PrinterAccess gHeadlessAccess;
PrinterAccess* gAccess = nullptr;

int CeilDiv(int a, int b)
{
    return b > 0 ? (a + b - 1) / b : 0;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool StandardPaperSize(const std::string& paper, int& width, int& height)
{
    for (const Paper& p : kPapers) {
        if (Upper(p.name) == Upper(paper)) {
            width = p.width;
            height = p.height;
            return true;
        }
    }
    return false;
}

std::vector<std::string> PrinterAccess::PrinterNames() const
{
    return {kPdfPrinterName};
}

std::string PrinterAccess::DefaultPrinterName() const
{
    return kPdfPrinterName;
}

PrinterCaps PrinterAccess::Query(const std::string& name) const
{
    PrinterCaps caps;
    if (name == kPdfPrinterName) {
        caps.found = true;
        caps.hasA3 = true;
    }
    return caps;
}

bool PrinterAccess::PaperSize(const std::string& printer, const std::string& paper, int& width, int& height) const
{
    return Query(printer).found && StandardPaperSize(paper, width, height);
}

PrinterAccess& ThePrinterAccess()
{
    return gAccess ? *gAccess : gHeadlessAccess;
}

void SetPrinterAccess(PrinterAccess* access)
{
    gAccess = access;
}

// ---- sheets

void PrintSheet::MapSlots(int cells, int blankPages, int pageCount)
{
    cells = std::clamp(cells, 0, kCells);
    for (auto* side : {&front, &back}) {
        for (int i = 0; i < cells; ++i) {
            const int v = (*side)[i];
            (*side)[i] = (v < blankPages || v - blankPages >= pageCount) ? kEmpty : static_cast<int16_t>(v - blankPages);
        }
    }
}

void PrintSheet::BuildLabel(int sheetIndex, int cells, const std::vector<int>& pageNumbers, bool duplex)
{
    cells = std::clamp(cells, 0, kCells);
    auto side = [&](const std::array<int16_t, kCells>& slots) {
        std::string text = "[";
        for (int i = 0; i < cells; ++i) {
            if (i > 0)
                text += '|';
            const int page = slots[i];
            if (page == kEmpty || page < 0 || page >= static_cast<int>(pageNumbers.size()))
                text += "  ";
            else
                text += std::to_string(pageNumbers[page]);
        }
        return text + "]";
    };
    label = std::to_string(sheetIndex + 1) + ": " + side(front);
    if (duplex)
        label += side(back);
}

// ---- page layout

int PrintSettings::PageLayout::GetPagesPerSheet() const
{
    return kGrids[_index].cells;
}

int PrintSettings::PageLayout::GetColumns() const
{
    return kGrids[_index].columns;
}

int PrintSettings::PageLayout::GetRows() const
{
    return kGrids[_index].rows;
}

void PrintSettings::PageLayout::Set(int mode, int index)
{
    _mode = mode;
    _index = (index >= 0 && index < 8) ? index : 0;
}

void PrintSettings::PageLayout::SetCells(int cells, bool wide)
{
    switch (cells) {
    case 2: _index = wide ? 2 : 1; break;
    case 3: _index = 7; break;
    case 4: _index = 3; break;
    case 8: _index = wide ? 5 : 4; break;
    case 16: _index = 6; break;
    default: break;
    }
}

void PrintSettings::PageLayout::SetBooklets(int n)
{
    switch (n) {
    case 1: _index = 1; break;
    case 2: _index = 3; break;
    case 4: _index = 5; break;
    default: break;
    }
}

// ---- printer

void PrintSettings::TakePrinterDefaults(const std::string& name, const PrinterCaps& caps)
{
    _printerName = name;
    _supportsDuplex = caps.supportsDuplex;
    _duplex = caps.supportsDuplex ? caps.defaultDuplex : DuplexMode::Simplex;
    _paper = caps.defaultPaper.empty() ? "A4" : caps.defaultPaper;
    _orientation = PaperOrientation::Portrait;
}

bool PrintSettings::LoadPrinter()
{
    const PrinterAccess& access = ThePrinterAccess();
    std::string name, paper;
    int orientation = 0, duplex = 0;
    SetIniSection(kSection);
    IniReadString("Devicename", name);
    IniReadString("Paper", paper);
    IniReadInt("Orientation", orientation);
    IniReadInt("Duplex", duplex);
    ResetIniSection();

    PrinterCaps caps = name.empty() ? PrinterCaps{} : access.Query(name);
    if (caps.found) {
        TakePrinterDefaults(name, caps);
        // The stored choices count only where this printer still offers them.
        int w = 0, h = 0;
        if (!paper.empty() && access.PaperSize(name, paper, w, h))
            _paper = paper;
        if (orientation == static_cast<int>(PaperOrientation::Landscape) ||
            orientation == static_cast<int>(PaperOrientation::Portrait))
            _orientation = static_cast<PaperOrientation>(orientation);
        if (_supportsDuplex && duplex >= 1 && duplex <= 3)
            _duplex = static_cast<DuplexMode>(duplex);
    } else {
        const std::string fallback = access.DefaultPrinterName();
        caps = fallback.empty() ? PrinterCaps{} : access.Query(fallback);
        if (!caps.found) {
            _printerName.clear();
            return false;
        }
        TakePrinterDefaults(fallback, caps);
    }
    UpdatePaperInfo();
    return true;
}

bool PrintSettings::SavePrinter() const
{
    if (!HasPrinter())
        return false;
    SetIniSection(kSection);
    bool ok = IniWriteString("Devicename", _printerName);
    ok = IniWriteString("Paper", _paper) && ok;
    ok = IniWriteInt("Orientation", static_cast<int>(_orientation)) && ok;
    ok = IniWriteInt("Duplex", static_cast<int>(_duplex)) && ok;
    ResetIniSection();
    return ok;
}

bool PrintSettings::SelectPrinter(const std::string& name)
{
    const PrinterCaps caps = ThePrinterAccess().Query(name);
    if (!caps.found)
        return false;
    TakePrinterDefaults(name, caps);
    UpdatePaperInfo();
    return true;
}

void PrintSettings::UpdatePaperInfo()
{
    if (!HasPrinter())
        return;
    LoadOffsets();
    _hasA3 = ThePrinterAccess().Query(_printerName).hasA3;
}

void PrintSettings::LoadOffsets()
{
    _frontOffset = CPoint(0, 0);
    _backOffset = CPoint(0, 0);
    SetIniSection(HasPrinter() ? _printerName : "???");
    IniReadPoint("frontoffset", _frontOffset);
    IniReadPoint("backoffset", _backOffset);
    ResetIniSection();
}

bool PrintSettings::SaveOffsets() const
{
    SetIniSection(HasPrinter() ? _printerName : "???");
    bool ok = IniWritePoint("frontoffset", _frontOffset);
    ok = IniWritePoint("backoffset", _backOffset) && ok;
    ResetIniSection();
    return ok;
}

bool PrintSettings::SetPaper(const std::string& paper)
{
    int w = 0, h = 0;
    if (!ThePrinterAccess().PaperSize(_printerName, paper, w, h))
        return false;
    _paper = paper;
    return true;
}

void PrintSettings::ToggleOrientation()
{
    _orientation = _orientation == PaperOrientation::Landscape ? PaperOrientation::Portrait : PaperOrientation::Landscape;
}

void PrintSettings::SetDuplex(bool on)
{
    if (!_supportsDuplex)
        return;
    _duplex = on ? DuplexMode::LongEdge : DuplexMode::Simplex;
    ApplyDuplexMode();
}

void PrintSettings::ApplyDuplexMode()
{
    if (!_supportsDuplex)
        return;
    if (IsDuplex())
        _duplex = _orientation == PaperOrientation::Portrait ? DuplexMode::LongEdge : DuplexMode::ShortEdge;
    else
        _duplex = DuplexMode::Simplex;
}

// ---- paper, scale and placement

CPoint PrintSettings::GetPaperSize()
{
    int w = 0, h = 0;
    if (!HasPrinter() || !ThePrinterAccess().PaperSize(_printerName, _paper, w, h) || w <= 0 || h <= 0) {
        w = 21000;
        h = 29700;
    }
    if (_orientation == PaperOrientation::Landscape)
        std::swap(w, h);
    _paperWidth = w;
    _paperHeight = h;
    return CPoint(w, h);
}

namespace {

// The largest scale at which a page fits a cell of the paper.
float FitScale(int paperWidth, int paperHeight, int columns, int rows, int pageWidth, int pageHeight)
{
    if (pageWidth <= 0 || pageHeight <= 0)
        return 1.0f;
    const float cellWidth = static_cast<float>(paperWidth / columns);
    const float cellHeight = static_cast<float>(paperHeight / rows);
    return std::min(cellWidth / static_cast<float>(pageWidth), cellHeight / static_cast<float>(pageHeight));
}

} // namespace

float PrintSettings::GetBestScale()
{
    GetPaperSize();
    return FitScale(_paperWidth, _paperHeight, _layout.GetColumns(), _layout.GetRows(), _pageWidth, _pageHeight);
}

bool PrintSettings::AutoOrient(float* scale)
{
    GetPaperSize();
    const int columns = _layout.GetColumns(), rows = _layout.GetRows();
    const float now = FitScale(_paperWidth, _paperHeight, columns, rows, _pageWidth, _pageHeight);
    const float turned = FitScale(_paperHeight, _paperWidth, columns, rows, _pageWidth, _pageHeight);
    // Turn only when the pages come out larger on the turned paper.
    if (!(turned > now))
        return false;
    ToggleOrientation();
    ApplyDuplexMode();
    GetPaperSize();
    if (scale)
        *scale = turned;
    return true;
}

void PrintSettings::ComputeCentering()
{
    const int columns = _layout.GetColumns(), rows = _layout.GetRows();
    _cellOffset.x = (_paperWidth / columns - static_cast<int>(_pageWidth * _printScale)) / 2;
    _cellOffset.y = (_paperHeight / rows - static_cast<int>(_pageHeight * _printScale)) / 2;
}

// ---- the document

void PrintSettings::SetDocument(const std::string& title, const std::vector<int>& pageNumbers, CPoint pageSize,
                                const std::string& comment)
{
    _confirmCopies = false;
    if (title != _docTitle) {
        _docTitle = title;
        _selectedSheets.clear();
        _confirmCopies = _copies > 1;
    }
    _pageNumbers = pageNumbers;
    _pageWidth = pageSize.x;
    _pageHeight = pageSize.y;
    _pageCount = static_cast<int>(pageNumbers.size());
    const size_t at = comment.find("fascicle=");
    if (at != std::string::npos) {
        std::istringstream in(comment.substr(at + 9));
        int n = 0;
        if (!(in >> n) || n < 0)
            n = 0;
        _fascicleSheets = n;
    }
}

// ---- the sheet plan

void PrintSettings::ComputeBookletOrder()
{
    const bool d = IsDuplex();
    const int sides = d ? 2 : 1;
    const int n = _layout.GetPagesPerSheet();
    const int rows = _layout.GetRows();
    const int c = std::max(0, _blankPages) + std::max(0, _pageCount);
    std::vector<PrintSheet> sheets;
    auto resize = [&](int count) { sheets.assign(static_cast<size_t>(std::max(0, count)), PrintSheet()); };
    auto slot = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };

    switch (_layout.GetMode()) {
    case PageLayout::OnePage:
    case PageLayout::MultiDifferent: {
        const int perSheet = n * sides;
        resize(CeilDiv(c, perSheet));
        for (int s = 0; s < static_cast<int>(sheets.size()); ++s) {
            for (int i = 0; i < n; ++i) {
                sheets[s].front[i] = slot(s * perSheet + i);
                if (d)
                    sheets[s].back[i] = slot(s * perSheet + n + i);
            }
        }
        break;
    }
    case PageLayout::MultiRepeated:
        resize(d ? (c + 1) / 2 : c);
        for (int s = 0; s < static_cast<int>(sheets.size()); ++s) {
            const int m = d ? 2 * s : s;
            for (int i = 0; i < n; ++i) {
                sheets[s].front[i] = slot(m);
                if (d)
                    sheets[s].back[i] = slot(m + 1);
            }
        }
        break;
    case PageLayout::ZFold:
        if (d) {
            resize(1);
            sheets[0].front = {4, 5, 0};
            sheets[0].back = {1, 2, 3};
        } else {
            resize(c < 2 ? 1 : 2);
            sheets[0].front = {4, 5, 0};
            if (sheets.size() > 1)
                sheets[1].front = {1, 2, 3};
        }
        for (PrintSheet& sheet : sheets) {
            // Brace lists fill the rest with zeros; those cells stay empty.
            std::fill(sheet.front.begin() + 3, sheet.front.end(), PrintSheet::kEmpty);
            std::fill(sheet.back.begin() + 3, sheet.back.end(), PrintSheet::kEmpty);
            if (!d)
                sheet.back.fill(PrintSheet::kEmpty);
        }
        break;
    case PageLayout::Booklet6: {
        const int16_t fronts[4][2] = {{5, 0}, {1, 4}, {2, 2}, {3, 3}};
        if (d) {
            resize(2);
            for (int s = 0; s < 2; ++s) {
                sheets[s].front[0] = fronts[2 * s][0];
                sheets[s].front[1] = fronts[2 * s][1];
                sheets[s].back[0] = fronts[2 * s + 1][0];
                sheets[s].back[1] = fronts[2 * s + 1][1];
            }
        } else {
            resize(4);
            for (int s = 0; s < 4; ++s) {
                sheets[s].front[0] = fronts[s][0];
                sheets[s].front[1] = fronts[s][1];
            }
        }
        break;
    }
    default: {
        const int perSheet = d ? 4 : 2;
        int g = CeilDiv(c, perSheet);
        int u = perSheet * g;
        const int h = _fascicleSheets;
        if (d && h > 0) {
            const int q = 4 * h;
            const int fascicles = CeilDiv(u, q);
            g = h * fascicles;
            u = perSheet * g;
            resize(g);
            for (int k = 0; k < fascicles; ++k) {
                const int t = k * q, last = t + q - 1;
                for (int j = 0; j < h; ++j) {
                    PrintSheet& sheet = sheets[k * h + j];
                    const int w = t + 2 * j;
                    sheet.front[0] = slot(last - 2 * j);
                    sheet.front[1] = slot(w);
                    sheet.back[0] = slot(w + 1);
                    sheet.back[1] = slot(last - 2 * j - 1);
                }
            }
        } else if (d) {
            resize(g);
            for (int j = 0; j < g; ++j) {
                const int o = u - 2 - 2 * j;
                sheets[j].front[0] = slot(o + 1);
                sheets[j].front[1] = slot(2 * j);
                sheets[j].back[0] = slot(2 * j + 1);
                sheets[j].back[1] = slot(o);
            }
        } else {
            // One side per sheet, turned by hand: sheets come in pairs.
            if (g % 2 == 1) {
                ++g;
                u += 2;
            }
            resize(g);
            for (int t = 0; t + 1 < g; t += 2) {
                sheets[t].front[0] = slot(u - t - 1);
                sheets[t].front[1] = slot(t);
                sheets[t + 1].front[0] = slot(t + 1);
                sheets[t + 1].front[1] = slot(u - t - 2);
            }
        }
        // Further rows repeat the booklet, so that several are printed one above the other.
        for (PrintSheet& sheet : sheets) {
            for (int r = 1; r < rows; ++r) {
                for (auto* side : {&sheet.front, &sheet.back}) {
                    (*side)[2 * r] = (*side)[0];
                    (*side)[2 * r + 1] = (*side)[1];
                }
            }
        }
        break;
    }
    }

    for (int s = 0; s < static_cast<int>(sheets.size()); ++s) {
        sheets[s].MapSlots(n, _blankPages, _pageCount);
        sheets[s].BuildLabel(s, n, _pageNumbers, d);
    }
    if (!_selectedSheets.empty()) {
        for (PrintSheet& sheet : sheets)
            sheet.selected = false;
        for (int index : _selectedSheets) {
            if (index >= 0 && index < static_cast<int>(sheets.size()))
                sheets[index].selected = true;
        }
    }
    _sheets = std::move(sheets);
}

bool PrintSettings::SelectSheetsFromText(const std::string& text)
{
    PageRanges ranges;
    ranges.Parse(text);
    std::vector<int> list;
    try {
        list = ranges.Expand();
    } catch (const std::runtime_error&) {
        return false;
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](int v) { return v < 0; }), list.end());
    if (list.empty())
        return false;
    _selectedSheets = std::move(list);
    return true;
}

int PrintSettings::CountSelectedSheets() const
{
    return static_cast<int>(std::count_if(_sheets.begin(), _sheets.end(), [](const PrintSheet& s) { return s.selected; }));
}

// ---- names and ranges

std::string PrintJobName(const std::string& printerName, const std::string& fileName, const std::string& fileTitle,
                         bool stripProgramName)
{
    if (stripProgramName && Upper(printerName).find("PDF") != std::string::npos)
        return fileTitle;
    return "Tavrin - " + fileName;
}

std::string PdfPrinterFileName(const std::string& documentPath, const std::string& fallbackFolder,
                               bool (*mayOverwrite)(const std::string& path, void* context), void* context)
{
    std::string folder = GetPathOnly(documentPath);
    if (folder.empty()) {
        folder = fallbackFolder;
        if (!folder.empty())
            AddTrailingSeparator(folder);
    }
    std::string title = GetFileTitleFromPath(documentPath);
    if (title.empty())
        title = "score";
    const std::string first = folder + title + ".pdf";
    if (!FileExist(first) || (mayOverwrite && mayOverwrite(first, context)))
        return first;
    for (int n = 2;; ++n) {
        const std::string next = folder + title + " (" + std::to_string(n) + ").pdf";
        if (!FileExist(next))
            return next;
    }
}

std::vector<int> SystemDialogPages(int pageCount, DialogRange range, int fromPage, int toPage)
{
    std::vector<int> pages;
    int first = 0, last = 0;
    if (pageCount >= 2) {
        if (range == DialogRange::Range) {
            first = std::clamp(fromPage - 1, 0, pageCount - 1);
            last = std::clamp(toPage - 1, 0, pageCount - 1);
            last = std::max(last, first);
        } else if (range == DialogRange::All) {
            last = pageCount - 1;
        }
    }
    for (int p = first; p <= last; ++p)
        pages.push_back(p);
    return pages;
}
