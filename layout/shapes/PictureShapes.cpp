// Bitmap and metafile pictures.
#include "layout/shapes/PictureShapes.h"

#include "core/app/AppSettings.h"
#include "core/diag/ProblemList.h"
#include "core/files/PathUtils.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/Bitmap32.h"
#include "layout/xdc/ImageReader.h"
#include "layout/xdc/XDC.h"
#include "text/TextFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

// The size of a picture that cannot be read.
constexpr int kDefaultWidth = 5000;
constexpr int kDefaultHeight = 500;

// Paths in documents may use either separator.
std::string NativePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(NativePath(path), ec);
}

CRect PictureShapesInflated(const CRect& r, int d)
{
    return CRect(r.left - d, r.top - d, r.right + d, r.bottom + d);
}

const char* BitmapMissingText()
{
    return _7_("#FILE NOT FOUND: ", "#DATEI FEHLT: ", "#Bestand ontbreekt: ", "#FIL IKKE FUNDET:  ",
               "#FILEN EJ FUNNEN: ", "", "#DATA NEBYLA NALEZENA: ");
}

const char* BitmapConvertText()
{
    return _7_("#ERROR while converting to Screen-Format:", " #FEHLER beim Wandeln in Bildschirm-Format: ", "",
               "", "", "", "");
}

const char* MetafileMissingText()
{
    return _7_("#FILE NOT FOUND: ", "#DATEI FEHLT: ", "#BESTAND ONTBREEKT: ", "#FIL IKKE FUNDET: ",
               "#FIL SAKNAS:", "", "#DATA NENALEZENA: ");
}

void SerializeExtra(BinaryStream& s, bool& hasExtra, std::string& extra)
{
    s.Serialize(hasExtra);
    if (hasExtra)
        s.Serialize(extra);
}

// Both picture kinds: selection marks, the guide frame and the anchor line.
// A bitmap draws its guide frame also while selected, a metafile only when not.
void DrawPictureMarks(const RectBase& shape, XDC& dc, CPoint origin, const CRect& r, bool frameWhenSelected)
{
    if (dc._printing)
        return;
    const bool selected = (shape._state & Selectable::kSelected) != 0;
    if (selected)
        shape.DrawSelection(dc, r);
    if (dc._showGuides && (frameWhenSelected || !selected))
        dc.DrawDottedFrame(r, BitmapShape::kGuideColor, 0);
    if (shape.ShowsAnchorLine())
        shape.DrawAnchorLine(dc, origin, shape._a);
}

}  // namespace

void DrawShapeLabel(XDC& dc, CPoint at, const std::string& text)
{
    const TextFont font = TextFont::TextFontFromDesc(10, "wxMono", "");
    LogFont lf;
    FillLogFont(lf, -dc.Scale(font.height), font.face, false, false, false, 0);
    const Font deviceFont(lf);
    dc.SelectFont(&deviceFont);
    const int mode = dc.SetBkMode(TRANSPARENT);
    const int align = dc.SetTextAlign(TA_TOP | TA_LEFT);
    dc.DrawString(dc.Scale(at.x) + 1, dc.Scale(at.y) + 1, text);
    dc.SetTextAlign(align);
    dc.SetBkMode(mode);
    dc.RestoreFont();
}

// ---------------------------------------------------------------- bitmaps

BitmapShape::BitmapShape(MasterStaff* staff) : RectBase(staff)
{
    shape = kNormalRect;
}

BitmapShape::BitmapShape(const BitmapShape& other) = default;
BitmapShape::~BitmapShape() = default;

Doc* BitmapShape::FolderDocument() const
{
    if (_pStaff && _pStaff->_pPiece && _pStaff->_pPiece->_pDoc)
        return _pStaff->_pPiece->_pDoc;
    return _pDoc;
}

int BitmapShape::ResolveFile(bool printing)
{
    std::string folder;
    std::string docFolder;
    if (const Doc* doc = FolderDocument()) {
        folder = printing ? (doc->_imagePathPrint.empty() ? doc->_imagePath : doc->_imagePathPrint)
                          : doc->_imagePath;
        docFolder = GetPathOnly(doc->_path);
    }
    const std::string bare = GetFileNameFromPath(file);
    if (!folder.empty()) {
        // The folder settings are used as they are: they end with their separator.
        std::string candidate = folder + bare;
        if (folder[0] == '.')
            candidate = docFolder + folder.substr(std::min<size_t>(2, folder.size())) + bare;
        if (FileExists(candidate)) {
            _loadName = candidate;
            return kPictureFolder;
        }
    }
    if (FileExists(file)) {
        _loadName = file;
        return kAsGiven;
    }
    if (FileExists(bare)) {
        _loadName = bare;
        return kBareName;
    }
    _loadName.clear();
    return kNotFound;
}

int BitmapShape::Load()
{
    if (ResolveFile(false) == kNotFound)
        return 110;
    // The user's file name stays as given, whatever the outcome.
    const int type = ImageTypeFromPath(_loadName);
    if (type < 0)
        return 120;
    ImageReader* reader = TheImageReader();
    LoadedImage image;
    if (!reader || !reader->Read(NativePath(_loadName), type, image) || image.pixels.IsEmpty())
        return 130;
    _dpi = image.dpi > 0 ? image.dpi : 96;
    _resolution = static_cast<int16_t>(std::min(_dpi * 10000 / 254, 32767));
    _pixelWidth = image.pixels.Width();
    _pixelHeight = image.pixels.Height();
    _convertError = false;
    _screenBitmap = std::make_shared<const Bitmap32>(std::move(image.pixels));
    return 0;
}

int BitmapShape::EffectiveResolution() const
{
    // The stored field holds no more than 832 dpi; a loaded picture keeps its own.
    if (_dpi > 0)
        return _dpi * 10000 / 254;
    return _resolution > 0 ? _resolution : kDefaultResolution;
}

void BitmapShape::ApplyScale()
{
    if (!_screenBitmap)
        return;
    const double f = scale * 100000.0 / EffectiveResolution();
    _e = CPoint(_a.x + static_cast<int>(std::lround(f * _screenBitmap->Width())),
                _a.y + static_cast<int>(std::lround(f * _screenBitmap->Height())));
    Normalize();
}

void BitmapShape::SetDefaultSize()
{
    _e = CPoint(_a.x + kDefaultWidth, _a.y + kDefaultHeight);
    Normalize();
}

void BitmapShape::SetFileName(const std::string& name)
{
    if (name == file)
        return;
    file = name;
    if (Load() == 0) {
        ApplyScale();
    } else {
        _screenBitmap.reset();
        SetDefaultSize();
    }
}

void BitmapShape::SetScale(float s)
{
    if (s <= 0)
        return;
    scale = s;
    if (_screenBitmap)
        ApplyScale();
}

void BitmapShape::FitInto(int maxWidth, int maxHeight)
{
    const int w = _box.Width(), h = _box.Height();
    if (w <= 0 || h <= 0 || (w <= maxWidth && h <= maxHeight))
        return;
    const double fits = std::min(double(scale) * maxWidth / w, double(scale) * maxHeight / h);
    SetScale(static_cast<float>(0.5 * fits));
}

void BitmapShape::KeepAspect()
{
    if (!_screenBitmap || _screenBitmap->Width() <= 0 || _screenBitmap->Height() <= 0)
        return;
    const double fw = double(_e.x - _a.x) / _screenBitmap->Width();
    const double fh = double(_e.y - _a.y) / _screenBitmap->Height();
    if (fw == fh)
        return;
    const double f = std::fabs(fw) < std::fabs(fh) ? fw : fh;
    _e = CPoint(_a.x + static_cast<int>(std::lround(_screenBitmap->Width() * f)),
                _a.y + static_cast<int>(std::lround(_screenBitmap->Height() * f)));
    Normalize();
}

void BitmapShape::EnsureMinSize()
{
    RectBase::EnsureMinSize();
    if (_screenBitmap && _screenBitmap->Width() > 0)
        scale = static_cast<float>(double(_box.Width()) / _screenBitmap->Width() * EffectiveResolution() / 100000.0);
}

void BitmapShape::Refresh()
{
    if (file.empty())
        return;
    const int w = _box.Width(), h = _box.Height();
    _screenBitmap.reset();
    ResolveFile(false);
    if (w == 0 && h == 0)
        _e = CPoint(_a.x + kDefaultWidth, _a.y + kDefaultHeight);
    else
        _e = CPoint(_a.x + w, _a.y + h);
    Normalize();
}

void BitmapShape::Draw(XDC& dc, CPoint origin)
{
    const CRect r = DeviceRect(dc, origin);
    if (AppSettings::_dontShowPics) {
        DrawPlaceholder(dc, origin, r, 0);
    } else if (!dc._printing) {
        int code = 0;
        if (!_screenBitmap) {
            if (ResolveFile(false) == kNotFound)
                code = 100;
            else
                code = Load();
        }
        if (code != 0) {
            DrawPlaceholder(dc, origin, r, code);
        } else {
            dc.SetTextColor(0xE6D7D2);
            dc.StretchBitmap(*_screenBitmap, r);
        }
    } else if (ResolveFile(true) == kNotFound) {
        ReportProblem("Bild-Datei exisitiert nicht:\nfilename=%s\nloadfilename=%s", file.c_str(), _loadName.c_str());
        DrawPlaceholder(dc, origin, r, 200);
    } else if (ImageTypeFromPath(_loadName) < 0) {
        ReportProblem("Bild-Datei ist nicht ladbar (1).\nfilename=%s\nloadfilename=%s", file.c_str(),
                      _loadName.c_str());
        DrawPlaceholder(dc, origin, r, 1001);
    } else {
        LoadedImage image;
        ImageReader* reader = TheImageReader();
        if (!reader || !reader->Read(NativePath(_loadName), ImageTypeFromPath(_loadName), image) ||
            image.pixels.IsEmpty()) {
            ReportProblem("Bild-Datei ist nicht ladbar (2). \nfilename=%s\nloadfilename=%s", file.c_str(),
                          _loadName.c_str());
            DrawPlaceholder(dc, origin, r, 1002);
        } else {
            dc.StretchBitmap(image.pixels, r);
        }
    }
    DrawPictureMarks(*this, dc, origin, r, true);
}

void BitmapShape::DrawPlaceholder(XDC& dc, CPoint origin, const CRect& r, int code)
{
    const Brush brush(kPlaceholderColor);
    dc.SelectBrush(&brush);
    dc.DrawRectangle(PictureShapesInflated(r, 1));
    dc.RestoreBrush();
    if (dc.GetScale() <= 0.02f)
        return;
    std::string label;
    if (_fileMissing)
        label = std::string(BitmapMissingText()) + file;
    else if (_convertError)
        label = std::string(BitmapConvertText()) + file;
    else
        label = "#ERROR #" + std::to_string(code) + " " + file;
    DrawShapeLabel(dc, CPoint(_a.x + origin.x, _a.y + origin.y), label);
}

void BitmapShape::Serialize(BinaryStream& s)
{
    RectBase::Serialize(s);
    s.Serialize(file);
    s.Serialize(scale);
    s.Serialize(_resolution);
    s.Skip(8);
    SerializeExtra(s, _hasExtra, _extra);
}

void BitmapShape::AddParameters(ParTab& table)
{
    RectBase::AddParameters(table);
    table.AddStr("file", &file);
    table.AddFloat("scale", &scale);
}

void BitmapShape::WriteExtra(std::ostream& out) const
{
    out << " w=" << _box.Width() << " h=" << _box.Height();
}

// ---------------------------------------------------------------- metafiles

MetafileShape::MetafileShape(MasterStaff* staff) : RectBase(staff)
{
    shape = kNormalRect;
}

MetafileShape::MetafileShape(const MetafileShape& other) = default;

std::unique_ptr<ShapeBase> MetafileShape::Clone() const
{
    auto copy = std::make_unique<MetafileShape>(*this);
    copy->Load();
    return copy;
}

bool MetafileShape::ResolveFile()
{
    if (FileExists(file))
        return true;
    const std::string bare = GetFileNameFromPath(file);
    if (FileExists(bare)) {
        file = bare;
        _fileMissing = false;
        return true;
    }
    _fileMissing = true;
    return false;
}

bool MetafileShape::Load()
{
    _loaded = false;
    // An empty name stays empty: the placeholder says that none was given.
    if (file.empty() || !ResolveFile())
        return false;
    // The header record: type 1, size, bounds, frame (1/100 mm), signature " EMF".
    unsigned char header[108] = {};
    std::ifstream in(NativePath(file), std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto int32At = [&](int offset) {
        int32_t v;
        std::memcpy(&v, header + offset, 4);
        return v;
    };
    if (!in || int32At(0) != 1 || static_cast<uint32_t>(int32At(40)) != 0x464D4520u) {
        ReportProblem(_7_("Error on loading file %s", "Fehler beim Laden des Bildes %s", "", "", "", "", ""),
                      file.c_str());
        return false;
    }
    _frame = CRect(int32At(24), int32At(28), int32At(32), int32At(36));
    _loaded = true;
    return true;
}

void MetafileShape::ApplyScale()
{
    _e = CPoint(_a.x + static_cast<int>(std::lround(scale * _frame.Width())),
                _a.y + static_cast<int>(std::lround(scale * _frame.Height())));
    Normalize();
}

void MetafileShape::SetFileName(const std::string& name)
{
    if (name == file)
        return;
    file = name;
    if (Load()) {
        ApplyScale();
    } else {
        _e = CPoint(_a.x + kDefaultWidth, _a.y + kDefaultHeight);
        Normalize();
    }
}

void MetafileShape::SetScale(float s)
{
    if (s <= 0)
        return;
    scale = s;
    if (_loaded)
        ApplyScale();
}

void MetafileShape::FitInto(int maxWidth, int maxHeight)
{
    const int w = _box.Width(), h = _box.Height();
    if (w <= 0 || h <= 0 || (w <= maxWidth && h <= maxHeight))
        return;
    const double fits = std::min(double(scale) * maxWidth / w, double(scale) * maxHeight / h);
    SetScale(static_cast<float>(0.5 * fits));
    ReportProblem("Eingeladenes Bild zu gro\xdf.");
}

void MetafileShape::EnsureMinSize()
{
    RectBase::EnsureMinSize();
    if (_frame.Width() != 0)
        scale = static_cast<float>(double(_e.x - _a.x) / _frame.Width());
}

void MetafileShape::Refresh()
{
    if (file.empty())
        return;
    if (Load()) {
        ApplyScale();
    } else {
        _e = CPoint(_a.x + kDefaultWidth, _a.y + kDefaultHeight);
        Normalize();
    }
    SetScale(scale);
}

std::string MetafileShape::PlaceholderText() const
{
    if (file.empty())
        return "# KEIN DATEINAMEN ANGEGEBEN";
    if (_fileMissing)
        return std::string(MetafileMissingText()) + file;
    return file;
}

void MetafileShape::Draw(XDC& dc, CPoint origin)
{
    const CRect r = DeviceRect(dc, origin);
    // Metafiles are not played on this system: a loaded one shows its name in its frame.
    const Brush brush(BitmapShape::kPlaceholderColor);
    dc.SelectBrush(&brush);
    dc.DrawRectangle(PictureShapesInflated(r, 1));
    dc.RestoreBrush();
    if (dc.GetScale() > 0.02f)
        DrawShapeLabel(dc, CPoint(_a.x + origin.x, _a.y + origin.y), PlaceholderText());
    DrawPictureMarks(*this, dc, origin, r, false);
}

void MetafileShape::Serialize(BinaryStream& s)
{
    RectBase::Serialize(s);
    s.Serialize(file);
    s.Serialize(_reserved);
    s.Serialize(scale);
    s.Skip(8);
    SerializeExtra(s, _hasExtra, _extra);
    if (!s._writing) {
        Load();
        Normalize();
    }
}

void MetafileShape::AddParameters(ParTab& table)
{
    RectBase::AddParameters(table);
    table.AddStr("file", &file);
    table.AddFloat("scale", &scale);
}

void MetafileShape::WriteExtra(std::ostream& out) const
{
    out << " w=" << _box.Width() << " h=" << _box.Height();
}
