#include "layout/shapes/SnapShapes.h"

#include "core/app/AppSettings.h"
#include "core/app/NamedSound.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/xdc/Bitmap32.h"
#include "layout/xdc/ImageReader.h"
#include "layout/xdc/XDC.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A path with its dots resolved, without touching the disk.
fs::path Normal(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return fs::path(p).lexically_normal();
}

bool Inside(const fs::path& file, const std::string& folder)
{
    if (folder.empty())
        return false;
    const fs::path root = Normal(folder);
    const fs::path relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

void SnapshotRegistry::DrawCursorIcon(XDC& dc, int x, int y)
{
    // B the outline, W the inside, blank the background that stays.
    static const char* const kArrow[] = {
        "B",          "BB",          "BWB",          "BWWB",        "BWWWB",       "BWWWWB",     "BWWWWWB",
        "BWWWWWWB",   "BWWWWWWWB",   "BWWWWWWWWB",   "BWWWWWWWWWB", "BWWWWWWBBBBB", "BWWWBWWB",   "BWWBBWWB",
        "BWB  BWWB",  "BB   BWWB",   "B     BWWB",   "      BWWB",  "       BB",
    };
    for (int row = 0; row < static_cast<int>(std::size(kArrow)); ++row)
        for (int column = 0; kArrow[row][column] != '\0'; ++column) {
            const char pixel = kArrow[row][column];
            if (pixel != ' ')
                dc.SetPixel(x + column, y + row, pixel == 'B' ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
}

SnapshotRegistry& TheSnapshotRegistry()
{
    static SnapshotRegistry registry;
    return registry;
}

// ---------------------------------------------------------------- the frame

SnapShape::SnapShape(MasterStaff* staff) : RectBase(staff)
{
    shape = kNormalRect;
    filled = false;
    framed = true;
    shadow = false;
    linecolor = 0xE6C837;
    linethickness = 1;
    SetScale(kDefaultScale);
}

SnapShape::~SnapShape()
{
    TheSnapshotRegistry().Forget(this);
}

void SnapShape::SetScale(int percent)
{
    scale = static_cast<int16_t>(percent);
    TheSnapshotRegistry().AddScale(percent);
}

void SnapShape::Draw(XDC& dc, CPoint origin)
{
    const CRect r = DeviceRect(dc, origin);
    if (SnapshotRegistry::_snapshotPass) {
        TheSnapshotRegistry().Register(this, r.left, r.top, r.right, r.bottom);
        return;
    }
    RectBase::Draw(dc, origin);
    if (dc.GetScale() > 0.03f)
        DrawShapeLabel(dc, CPoint(_a.x + origin.x, _a.y + origin.y), GetFileNameFromPath(file));
}

void SnapShape::Serialize(BinaryStream& s)
{
    RectBase::Serialize(s);
    s.Serialize(scale);
    s.Serialize(file);
    s.Serialize(colored);
    s.Skip(8);
}

void SnapShape::AddParameters(ParTab& table)
{
    table.AddStr("file", &file);
    table.AddShort("scale", &scale);
    table.AddBool("colored", &colored);
}

// ---------------------------------------------------------------- the registry

void SnapshotRegistry::Register(SnapShape* shape, int left, int top, int right, int bottom)
{
    for (Frame& f : _frames) {
        if (f.shape == shape) {
            f = Frame{shape, left, top, right, bottom};
            return;
        }
    }
    _frames.push_back(Frame{shape, left, top, right, bottom});
}

void SnapshotRegistry::Forget(const SnapShape* shape)
{
    _frames.erase(std::remove_if(_frames.begin(), _frames.end(), [&](const Frame& f) { return f.shape == shape; }),
                  _frames.end());
}

void SnapshotRegistry::Reset()
{
    _pending = true;
    _files.clear();
    _failures = 0;
}

void SnapshotRegistry::ClearFrames()
{
    _pending = false;
    _frames.clear();
    _files.clear();
    _failures = 0;
}

void SnapshotRegistry::ClearAll()
{
    _scales.clear();
    ClearFrames();
}

void SnapshotRegistry::AddScale(int percent)
{
    if (std::find(_scales.begin(), _scales.end(), percent) == _scales.end())
        _scales.push_back(percent);
}

void SnapshotRegistry::SetOnlyScale(int percent)
{
    _scales.clear();
    _scales.push_back(percent);
}

void SnapshotRegistry::UsePattern()
{
    _usePattern = true;
    _pattern = "tmp-frame-*.gif";
}

bool SnapshotRegistry::SetGifName()
{
    if (_frames.empty() || !_frames.front().shape)
        return false;
    _pattern = _frames.front().shape->GetFilePath();
    ReplaceExtension(_pattern, "GIF");
    _usePattern = false;
    return true;
}

void SnapshotRegistry::CollectFilePaths()
{
    for (const Frame& f : _frames) {
        std::string path = f.shape->GetFilePath();
        if (FileNameStart(path) == 0)
            path = _baseFolder + path;
        _files.push_back(path);
    }
    _frames.clear();
}

std::string SnapshotRegistry::TargetPath(const SnapShape& shape, int frameNumber) const
{
    std::string name;
    if (_usePattern) {
        name = _pattern;
        const size_t star = name.find('*');
        if (star != std::string::npos)
            name.replace(star, 1, std::to_string(frameNumber));
    } else {
        name = shape.GetFilePath();
        if (AppSettings::_translateSnapshots) {
            const size_t at = name.find("\\C\\");
            if (at != std::string::npos)
                name.replace(at, 3, "\\C\\DK\\");
        }
    }
    const fs::path normal = Normal(name);
    fs::path full = normal.is_absolute() ? normal : (Normal(_baseFolder) / normal).lexically_normal();
    // A document names where its snapshots go: only its own folder and the
    // export folder may be written to.
    if (!Inside(full, _baseFolder) && !Inside(full, _documentFolder))
        return {};
    return full.string();
}

void SnapshotRegistry::SaveSnapshots(XDC& dc, int format, int option, bool colour, int frameNumber)
{
    for (const Frame& f : _frames) {
        const int x = std::min(f.left, f.right), y = std::min(f.top, f.bottom);
        const int width = std::abs(f.right - f.left), height = std::abs(f.bottom - f.top);
        if (width < 1 || height < 1) {
            PlayNamedSound("st-thud");
            _files.push_back("Error: " + f.shape->GetFilePath());
            continue;
        }
        std::string target = TargetPath(*f.shape, frameNumber);
        std::error_code ec;
        if (!target.empty())
            fs::create_directories(fs::path(target).parent_path(), ec);
        if (target.empty() || ec) {
            ShowMessageF(_7_("Invalid Drive in '%s'.\nPlease correct snapshot-properties.\n",
                             "Ung\xfclige Laufwerksangabe in '%s'.\nBitte in den Eigenschaften des "
                             "Snapshot-Rechtecks \xe4ndern.",
                             "", "", "", "", ""),
                         (target.empty() ? f.shape->GetFilePath() : target).c_str());
            ++_failures;
            continue;
        }
        ReplaceExtension(target, GetGraphicFormatName(format));
        const Bitmap32 region = dc.GrabPixels(CRect(x, y, x + width, y + height));
        ImageWriter* writer = TheImageWriter();
        if (region.IsEmpty() || !writer || !writer->Write(region, target, format, colour, option)) {
            _files.push_back("Error: " + target);
            ++_failures;
            continue;
        }
        _files.push_back(target);
    }
}
