// MusicFontManager.cpp: choosing the music font, its entries per (size,
// scale), measuring and caching the symbols' ink boxes, engraving lengths.
//
// Ink boxes are measured from the glyph outlines with FreeType at the font
// height itself (one font unit = one device unit), rounded outward to whole
// units as a rendered black box would be. Heights of 300 units and more are
// scaled from one measurement at 4000 units. Each height's boxes are kept in
// a file "BWM<height>.mfm" in the user's cache folder, below the font's name
// and the code-table version, so caches of different tables never mix.
#include "text/MusicFontManager.h"

#include "core/app/ProcessServices.h"
#include "core/app/AppSettings.h"
#include "core/app/MusicFontInstall.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "platform/FileOps.h"
#include "platform/ThreadPriority.h"
#include "text/FreeTypeFontMeasurer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t kMetricsRecordLength = kSymbolCount * 20;  // 6220
constexpr int kMasterHeight = -4000;
constexpr char kCodeTableVersion[] = "s01";

int Display(int v, float f)
{
    return static_cast<int>(v * f + 0.5);
}

// ---- FreeType faces, opened once per run

// A glyph's outline in font units, as the face's CFF outlines come before scaling.
struct UnscaledGlyph
{
    bool loaded = false;
    FT_Pos advance = 0;
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
};

constexpr FT_Int32 kUnscaledLoad = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Loads the glyph's outline in font units; false when it cannot be loaded.
bool LoadUnscaled(FT_Face face, FT_UInt index, UnscaledGlyph& glyph)
{
    if (FT_Load_Glyph(face, index, kUnscaledLoad) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    glyph.loaded = true;
    glyph.advance = slot->advance.x;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
        const FT_Outline& o = slot->outline;
        glyph.points.assign(o.points, o.points + o.n_points);
        glyph.tags.assign(o.tags, o.tags + o.n_points);
        glyph.contours.assign(o.contours, o.contours + o.n_contours);
    }
    return true;
}

// The outlines of the symbols' glyphs, loaded on a thread of their own while
// the program starts, when the music font has never been measured for this
// user: a first run measures every symbol, and loading the glyphs took most
// of that. The thread has its own FreeType library and face (FreeType's
// objects are not shared across threads); the first measurement takes its
// outlines over, which are those a load on the measuring face gives, since an
// outline in font units does not depend on the face's size.
struct OutlineReadAhead
{
    std::mutex guard;
    std::thread thread;
    std::filesystem::path file;
    std::unordered_map<FT_UInt, UnscaledGlyph> outlines;  // by glyph index

    static OutlineReadAhead& Instance()
    {
        // Never destroyed: a thread still running at the end of the process
        // must not meet a destroyed std::thread.
        static OutlineReadAhead* instance = new OutlineReadAhead;
        return *instance;
    }

    void Start(std::filesystem::path fontFile, std::vector<char32_t> codes)
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (thread.joinable() || !outlines.empty())
            return;
        file = std::move(fontFile);
        try {
            thread = std::thread([this, codes = std::move(codes)] { Load(codes); });
            MoveOffCallingThreadsProcessor(thread.native_handle());
        } catch (const std::system_error&) {
            // No thread to be had: the measurement loads the outlines itself.
        }
    }

    // Waits for the loads; the outlines of `fontFile`, none when another file was read.
    std::unordered_map<FT_UInt, UnscaledGlyph> Take(const std::filesystem::path& fontFile)
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (thread.joinable())
            thread.join();
        std::unordered_map<FT_UInt, UnscaledGlyph> taken;
        if (fontFile == file)
            taken.swap(outlines);
        outlines.clear();
        return taken;
    }

private:
    void Load(const std::vector<char32_t>& codes)
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return;
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
            const char* format = FT_Get_Font_Format(face);
            if (format && std::strcmp(format, "CFF") == 0) {
                for (char32_t code : codes) {
                    const FT_UInt index = FT_Get_Char_Index(face, code);
                    if (index == 0 || outlines.count(index))
                        continue;
                    UnscaledGlyph glyph;
                    if (LoadUnscaled(face, index, glyph))
                        outlines.emplace(index, std::move(glyph));
                }
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
};

class GlyphOutlines
{
public:
    static GlyphOutlines& Instance()
    {
        static GlyphOutlines instance;
        return instance;
    }

    // The music font face, or null when its file cannot be found or read.
    FT_Face MusicFace()
    {
        if (!_musicTried) {
            _musicTried = true;
            _musicFile = MusicFontFile();
            if (!_musicFile.empty() && _library && FT_New_Face(_library, _musicFile.c_str(), 0, &_music) != 0)
                _music = nullptr;
        }
        return _music;
    }

    // Opens the face again when the music font file found now is another
    // one than the face was read from (a font installed or moved while the
    // program runs), so that a new measurement uses the font as it is now.
    void RefreshMusicFace()
    {
        if (_musicTried && MusicFontFile() == _musicFile)
            return;
        if (_music)
            FT_Done_Face(_music);
        _music = nullptr;
        _musicTried = false;
        Forget();
    }

    FT_Face TextFace(bool italic)
    {
        FT_Face& face = _text[italic ? 1 : 0];
        bool& tried = _textTried[italic ? 1 : 0];
        if (!tried) {
            tried = true;
            std::string used;
            const std::string file = FreeTypeFontMeasurer::FindFile(kSymbolTextFace, false, italic, used);
            if (!file.empty() && _library)
                FT_New_Face(_library, file.c_str(), 0, &face);
        }
        return face;
    }

    // A face of any font file, closed by CloseFace; null when it cannot be read.
    FT_Face OpenFace(const std::string& file)
    {
        FT_Face face = nullptr;
        if (file.empty() || !_library || FT_New_Face(_library, file.c_str(), 0, &face) != 0)
            return nullptr;
        return face;
    }
    void CloseFace(FT_Face face)
    {
        if (face)
            FT_Done_Face(face);
        Forget();
    }

    // The black box and advance of one glyph at an em of `em` units; false
    // when the glyph cannot be loaded.
    bool Measure(FT_Face face, char32_t code, int em, GlyphBox& box)
    {
        box = GlyphBox();
        if (!face || em <= 0)
            return false;
        // A face keeps its size: a symbol measured at the height of the one before
        // (every symbol of a height in turn) needs no new size.
        if (face != _sizedFace || em != _sizedEm) {
            _sizedFace = nullptr;
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0)
                return false;
            _sizedFace = face;
            _sizedEm = em;
        }
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0)
            return false;
        if (IsCff(face))
            return MeasureCff(face, index, box);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return false;
        const bool ink = face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
        SetBox(ink ? &face->glyph->outline : nullptr, face->glyph->advance.x, box);
        return true;
    }

    // The outlines read ahead for the music face, if any; their loads are
    // waited for here.
    void AdoptReadAhead()
    {
        FT_Face music = MusicFace();
        std::unordered_map<FT_UInt, UnscaledGlyph> read = OutlineReadAhead::Instance().Take(_musicFile);
        if (read.empty() || !music)
            return;
        if (_unscaledFace != music) {
            _unscaled.clear();
            _unscaledFace = music;
        }
        for (auto& [index, glyph] : read)
            _unscaled.insert_or_assign(index, std::move(glyph));
    }

private:
    using Unscaled = UnscaledGlyph;

    static void SetBox(const FT_Outline* outline, FT_Pos advance, GlyphBox& box)
    {
        box.advance = static_cast<int32_t>((advance + 32) >> 6);
        if (!outline)
            return;  // no ink (a space)
        FT_BBox b;
        FT_Outline_Get_BBox(const_cast<FT_Outline*>(outline), &b);
        box.left = static_cast<int32_t>(std::floor(b.xMin / 64.0));
        box.right = static_cast<int32_t>(std::ceil(b.xMax / 64.0));
        box.top = -static_cast<int32_t>(std::ceil(b.yMax / 64.0));
        box.bottom = -static_cast<int32_t>(std::floor(b.yMin / 64.0));
    }

    // FT_MulFix as FreeType computes it (the product rounded half away from
    // zero in 16.16), without a call into the library for every point.
    static FT_Pos MulFix(FT_Pos a, FT_Fixed b)
    {
        const int64_t product = static_cast<int64_t>(a) * static_cast<int64_t>(b);
        return static_cast<FT_Pos>((product + 0x8000 - (product < 0 ? 1 : 0)) >> 16);
    }

    // What was kept of closed faces: a face opened later may take a closed one's address.
    void Forget()
    {
        _sizedFace = nullptr;
        _unscaled.clear();
        _unscaledFace = nullptr;
        _formatFace = nullptr;
    }

    bool IsCff(FT_Face face)
    {
        if (face != _formatFace) {
            const char* format = FT_Get_Font_Format(face);
            _formatFace = face;
            _formatCff = format && std::strcmp(format, "CFF") == 0;
        }
        return _formatCff;
    }

    // Unhinted, a CFF glyph is drawn at the scale of its font units and every
    // point then multiplied by the size's scale, whatever the size: the outline
    // is loaded once and scaled here as the loader scales it, and each height
    // measured costs a multiplication per point instead of running the glyph's
    // program again (measuring the music font at a new height took the
    // longest part of a first run). TrueType glyphs are scaled otherwise (their
    // composite parts' offsets on their own) and load as before.
    bool MeasureCff(FT_Face face, FT_UInt index, GlyphBox& box)
    {
        if (face != _unscaledFace) {
            _unscaled.clear();
            _unscaledFace = face;
        }
        Unscaled& glyph = _unscaled[index];
        if (!glyph.loaded && !LoadUnscaled(face, index, glyph)) {
            _unscaled.erase(index);
            return false;
        }
        const FT_Fixed xScale = face->size->metrics.x_scale;
        const FT_Fixed yScale = face->size->metrics.y_scale;
        if (glyph.points.empty()) {
            SetBox(nullptr, FT_MulFix(glyph.advance, xScale), box);
            return true;
        }
        _scaled.resize(glyph.points.size());
        for (size_t i = 0; i < glyph.points.size(); ++i) {
            _scaled[i].x = MulFix(glyph.points[i].x, xScale);
            _scaled[i].y = MulFix(glyph.points[i].y, yScale);
        }
        FT_Outline outline{};
        outline.n_points = static_cast<decltype(outline.n_points)>(_scaled.size());
        outline.n_contours = static_cast<decltype(outline.n_contours)>(glyph.contours.size());
        outline.points = _scaled.data();
        outline.tags = glyph.tags.data();
        outline.contours = glyph.contours.data();
        SetBox(&outline, FT_MulFix(glyph.advance, xScale), box);
        return true;
    }

    // The outlines of the one face measured last, by glyph index.
    std::unordered_map<FT_UInt, Unscaled> _unscaled;
    FT_Face _unscaledFace = nullptr;
    std::vector<FT_Vector> _scaled;
    FT_Face _formatFace = nullptr;
    bool _formatCff = false;
    FT_Face _sizedFace = nullptr;  // the face whose size was set last, to _sizedEm
    int _sizedEm = 0;

    GlyphOutlines()
    {
        if (FT_Init_FreeType(&_library) != 0)
            _library = nullptr;
    }
    ~GlyphOutlines()
    {
        if (_music)
            FT_Done_Face(_music);
        for (FT_Face f : _text)
            if (f)
                FT_Done_Face(f);
        if (_library)
            FT_Done_FreeType(_library);
    }

    FT_Library _library = nullptr;
    FT_Face _music = nullptr;
    bool _musicTried = false;
    std::filesystem::path _musicFile;
    FT_Face _text[2] = {nullptr, nullptr};
    bool _textTried[2] = {false, false};
};

void Unite(GlyphBox& into, const GlyphBox& part, int ox, int oy)
{
    if (part.IsEmpty())
        return;
    const GlyphBox moved{part.left + ox, part.top - oy, part.right + ox, part.bottom - oy, 0};
    if (into.IsEmpty()) {
        into.left = moved.left;
        into.top = moved.top;
        into.right = moved.right;
        into.bottom = moved.bottom;
        return;
    }
    into.left = std::min(into.left, moved.left);
    into.top = std::min(into.top, moved.top);
    into.right = std::max(into.right, moved.right);
    into.bottom = std::max(into.bottom, moved.bottom);
}

// Place of a part of a composed symbol at an em of `em` units.
int PartOffset(int fontUnits, int em)
{
    return Round(static_cast<double>(fontUnits) * em / 1000.0);
}

int TextEm(int em)
{
    return Round(em * static_cast<double>(kSymbolTextEmFactor));
}

std::filesystem::path CacheRoot()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache)
        return std::filesystem::path(cache) / "tavrin";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".cache" / "tavrin";
}

int gBadMetricsMessages = 0;
bool gGlyphErrorShown = false;
bool gMissingFontShown = false;

} // namespace

void ForgetMusicFontMessagesShown()
{
    gBadMetricsMessages = 0;
    gGlyphErrorShown = false;
    gMissingFontShown = false;
}

std::filesystem::path MusicFontFile()
{
    const std::optional<std::filesystem::path> folder = FindMusicFontFolder({});
    if (!folder)
        return {};
    return *folder / kMusicFontFileName;
}

bool MeasureMusicGlyph(char32_t code, int em, GlyphBox& box)
{
    GlyphOutlines& outlines = GlyphOutlines::Instance();
    return outlines.Measure(outlines.MusicFace(), code, em, box);
}

// ---- GlyphMetrics

GlyphMetrics::GlyphMetrics(MusicFontManager* manager, int size, float scale) : _manager(manager)
{
    InitEngravingValues(size, scale);
}

void GlyphMetrics::InitEngravingValues(int size, float scale)
{
    _boxes.fill(GlyphBox());
    const int e = Round(static_cast<float>(size) * scale);
    const int h = e * 19 / 700;
    const int r = e * 10 / 80;
    const int u = e * 7 / 8;
    const int eighth = e / 8;
    _staffSize.doc = e;
    _eighth.doc = eighth;
    _sizeRatio = static_cast<float>(e) / 400;
    const int pens[5] = {static_cast<int>(1.3 * h), static_cast<int>(1.1 * h), r, 3 * h,
                         static_cast<int>(2.2 * h)};
    for (int i = 0; i < 5; ++i)
        _pens[i].doc = pens[i];
    _halfUnitA.doc = (100 * h + 50) / 200;
    _halfUnitB.doc = (100 * h + 50) / 200;
    const int gap = (e / 2 + h - 3 * r) / 2;
    _gap.doc = gap;
    _size30.doc = e * 12 / 40;
    _size78.doc = u;
    _size16th.doc = size / 16;
    _size12.doc = static_cast<int>(0.12 * e);
    _size4.doc = static_cast<int>(0.04 * e);
    const int B = Round(1.7 * eighth);
    const int g = gap + r;
    const int s = r + eighth;
    const int table[5][6] = {
        {u, u, u, u + g, u + 2 * g, u + 3 * g},
        {u, static_cast<int>(0.4 * u + s), static_cast<int>(0.4 * u + s + g),
         static_cast<int>(2 * g + s + 0.3 * u), static_cast<int>(3 * g + s + 0.25 * u),
         static_cast<int>(s + 4 * g + 0.2 * u)},
        {u, u, u + B / 2, u + 5 * B / 6, u + 10 * B / 6, u + 15 * B / 6},
        {static_cast<int>(0.6 * u), static_cast<int>(0.7 * u), static_cast<int>(0.9 * u), 8 * eighth,
         10 * eighth, 12 * eighth},
        {static_cast<int>(0.6 * u), static_cast<int>(0.7 * u), static_cast<int>(0.9 * u), 9 * eighth,
         11 * eighth, 13 * eighth},
    };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col)
            _lengthTable[row][col].doc = table[row][col];
    _flagFactor = 1.7f;
    _flagStep.doc = B;
    _eighth60.doc = static_cast<int>(0.6 * eighth);
    _eighth130.doc = static_cast<int>(1.3 * eighth);
    _valid = 1;
    ScaleEngravingValues(1.0f);
}

void GlyphMetrics::ScaleEngravingValues(float f)
{
    for (EngravingValue* v : {&_staffSize, &_eighth, &_halfUnitA, &_halfUnitB, &_gap, &_size30, &_size78,
                              &_size16th, &_size12, &_size4, &_flagStep, &_eighth60, &_eighth130})
        v->display = Display(v->doc, f);
    for (auto& row : _lengthTable)
        for (EngravingValue& v : row)
            v.display = Display(v.doc, f);
    // A pen is never thinner than one pixel.
    for (EngravingValue& pen : _pens)
        pen.display = std::max(Display(pen.doc, f), 1);
}

// ---- entries

MusicFontEntry::MusicFontEntry() = default;
MusicFontEntry::~MusicFontEntry() = default;

// ---- the manager

const std::vector<KnownMusicFont>& MusicFontManager::KnownFonts()
{
    static const std::vector<KnownMusicFont> fonts = {
        {"Tavrin", "Tavrin", "TavrinA", -1.0f, 2, 2, 0},
        {"TavrinSchott", "TavrinSchott", "TavrinA", -1.0f, 2, 2, 0},
        {"TavrinJazz", "TavrinJazz", "TavrinA", -1.0f, 2, 2, 0},
        {"TavrinGL", "TavrinGL", "TavrinA", -1.0f, 2, 2, 0},
    };
    return fonts;
}

MusicFontManager::MusicFontManager(const std::string& name)
{
    SymbolNames();  // filled on first use
    if (!name.empty())
        SetMusicFont(name, false);
}

MusicFontManager::~MusicFontManager()
{
    ClearEntries();
}

uint64_t MusicFontManager::NextEntriesStamp()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}

void MusicFontManager::ClearEntries()
{
    _entriesStamp = NextEntriesStamp();
    _font.clear();
    _sizeMap.clear();
    _lastSizeKey = -1;
    _lastSizeIndex = -1;
    _metrics.clear();
}

void MusicFontManager::InstallDefaultCodes()
{
    _codes.fill(0);
    for (int n = 1; n < kSymbolCount; ++n) {
        const SymbolGlyph& g = GetSymbolGlyph(n);
        _codes[n] = g.kind == SymbolGlyph::Kind::None || g.partCount == 0 ? 0 : g.parts[0].code;
    }
    _codeVersion = kCodeTableVersion;
}

void MusicFontManager::SetMusicFont(const std::string& name, bool tolerant)
{
    _scale = -1;
    Trace("Setze MusicFont '%s'\n", name.c_str());
    const std::string wanted = Upper(name);
    const KnownMusicFont* found = nullptr;
    for (const KnownMusicFont& row : KnownFonts())
        if (Upper(row.name) == wanted)
            found = &row;
    if (!found) {
        char text[300];
        std::snprintf(text, sizeof text, "Font '%s' nicht bekannt", name.c_str());
        throw std::runtime_error(text);
    }
    _row = *found;
    // Every known face is the music font file. When it is missing, the
    // program goes on (documents stay editable and can be saved): the
    // message says so once, and the symbols measure empty.
    if (!AppSettings::_switch9 && MusicFontFile().empty() && !gMissingFontShown) {
        gMissingFontShown = true;
        const std::vector<std::filesystem::path> folders = MusicFontFolders({});
        const std::string folder = folders.empty() ? std::string() : folders.front().string();
        const char* format = _7_("Couldn't create font '%s'\nLoaded: '%s', Handle %x\nFont-Folder is %s\nFont Tavrin.ttf %s",
                                 "Font '%s' konnte nicht erzeugt werden.\nGeladen: '%s', Handle %x\nFont-Ordner ist %s.\nDatei Tavrin.ttf %s.",
                                 "Font '%s' kon niet gegenereerd worden.\nLoaded: '%s', Handle %x\nFont-ordner is %s. \nBestand Tavrin.ttf %s.",
                                 "Kunne ikke oprette font '%s'\nLoaded: '%s', Handle %x\nFont-mappe er %s\nFont Tavrin.ttf %s",
                                 "", "", "");
        const char* exists = _7_("doesn't exist", "existiert nicht", "bestaat niet", "findes ikke",
                                 "existerar inte", "", "neexistuje");
        char text[2048];
        std::snprintf(text, sizeof text, format, _row.name.c_str(), "", 0u, folder.c_str(), exists);
        ShowError(text);
        (void)tolerant;  // never ends the program: both callers keep working
    }
    InstallDefaultCodes();
    RebuildEntries();
}

void MusicFontManager::RebuildEntries()
{
    _entriesStamp = NextEntriesStamp();
    _metrics.clear();
    for (auto& entry : _font) {
        entry->height = Round(static_cast<float>(entry->size) * entry->scale * _row.heightFactor);
        GlyphMetrics* m = MetricsForHeight(entry->height, entry->size, entry->scale, 1.0f);
        entry->baseMetrics = m;
        entry->displayMetrics = m;
    }
}

GlyphMetrics* MusicFontManager::MetricsForHeight(int height, int size, float scale, float engravingScale)
{
    std::unique_ptr<GlyphMetrics>& slot =
        _metrics[{height, Round(static_cast<float>(size) * scale), engravingScale}];
    if (!slot) {
        slot = std::make_unique<GlyphMetrics>(this, size, scale);
        BuildMetrics(*slot, height);
        slot->ScaleEngravingValues(engravingScale);
    }
    return slot.get();
}

int MusicFontManager::GetFontIndex(int size, float scale)
{
    // A size read from a damaged file can be anything: the metrics multiply it, so it is
    // held to what a page can hold (a staff 1 m high, drawn at up to 100 times its size).
    constexpr int kLargestSize = 100000;
    size = std::clamp(size, -kLargestSize, kLargestSize);
    if (!(scale >= 0.0f))
        scale = 1.0f;   // NaN or negative
    scale = std::min(scale, 100.0f);
    // In 64 bits: the largest size times 65536 passes the int range.
    const int64_t key = int64_t{size} * 65536 + static_cast<int64_t>(scale * 256);
    if (key == _lastSizeKey && _lastSizeIndex >= 0)
        return _lastSizeIndex;
    const auto found = _sizeMap.find(key);
    if (found != _sizeMap.end()) {
        _lastSizeKey = key;
        _lastSizeIndex = found->second;
        return found->second;
    }
    auto entry = std::make_unique<MusicFontEntry>();
    entry->size = size;
    entry->scale = scale;
    entry->height = Round(static_cast<float>(size) * scale * _row.heightFactor);
    _scale = 0;
    entry->baseMetrics = MetricsForHeight(entry->height, size, scale, 1.0f);
    entry->displayMetrics = entry->baseMetrics;
    _font.push_back(std::move(entry));
    const int index = static_cast<int>(_font.size()) - 1;
    _sizeMap[key] = index;
    _lastSizeKey = key;
    _lastSizeIndex = index;
    return index;
}

int MusicFontManager::GetFontIndexForPercent(int size, int percent)
{
    return GetFontIndex(size, static_cast<float>(percent) / 100);
}

void MusicFontManager::MakeDisplayFonts(MusicFontEntry& entry)
{
    LogFont font;
    font.height = entry.displayHeight;
    font.charSet = static_cast<uint8_t>(_row.mainCharset);
    font.faceName = _row.mainFace;
    entry.fonts[0] = std::make_unique<Font>(font);
    font.charSet = static_cast<uint8_t>(_row.auxCharset);
    font.faceName = _row.auxFace;
    entry.fonts[1] = std::make_unique<Font>(font);
    LogFont text;
    text.height = -std::max(TextEm(-entry.displayHeight), 1);
    text.faceName = kSymbolTextFace;
    entry.textFonts[0] = std::make_unique<Font>(text);
    text.italic = 1;
    entry.textFonts[1] = std::make_unique<Font>(text);
}

// Display sizes are snapped so that size x s is a multiple of 4 device
// units: staves then look alike at every zoom step.
void MusicFontManager::SetScale(float scale)
{
    if (_font.empty() || scale == _scale)
        return;
    _scale = scale;
    for (auto& entry : _font) {
        const int q = Round(entry->size * static_cast<double>(scale) / 4) * 4;
        const int t = static_cast<int>(entry->size * scale);
        // Below one device unit the snapping has nothing to divide by: the
        // size then follows the scale unsnapped.
        const double ratio = t != 0 ? static_cast<double>(scale) * q / t : static_cast<double>(scale);
        int displayHeight = Round(entry->height * ratio);
        if (displayHeight == 0)
            displayHeight = entry->height < 0 ? -1 : 1;
        entry->displayHeight = displayHeight;
        MakeDisplayFonts(*entry);
        entry->displayMetrics = MetricsForHeight(displayHeight, entry->size, entry->scale, static_cast<float>(ratio));
    }
}

GlyphMetrics* MusicFontManager::GetBaseMetrics(int index)
{
    return _font.at(static_cast<size_t>(index))->baseMetrics;
}

char32_t MusicFontManager::GetCode(int number) const
{
    if (number < 0 || number >= kSymbolCount)
        return 0;
    return _codes[number];
}

short MusicFontManager::GetSymbolNumber(std::string_view name)
{
    static const std::unordered_map<std::string, short> map = [] {
        std::unordered_map<std::string, short> m;
        const auto& names = SymbolNames();
        for (int i = 1; i < kSymbolCount; ++i)
            m.emplace(Upper(names[i]), static_cast<short>(i));
        return m;
    }();
    const auto found = map.find(Upper(name));
    return found == map.end() ? 0 : found->second;
}

int MusicFontManager::DrawSymbol(XDC& xdc, int index, int number, int x, int y)
{
    return DrawSymbolTurned(xdc, index, number, x, y, 0);
}

int MusicFontManager::DrawSymbolTurned(XDC& xdc, int index, int number, int x, int y, int escapement)
{
    const MusicFontEntry& entry = GetEntry(index);
    const SymbolGlyph& glyph = GetSymbolGlyph(number);
    if (glyph.kind == SymbolGlyph::Kind::None || _codes[number] == 0)
        return 0;
    const bool text = glyph.kind == SymbolGlyph::Kind::Text;
    const Font* font = text ? entry.textFonts[glyph.italic ? 1 : 0].get() : entry.fonts[0].get();
    if (!font)
        return 0;
    std::optional<Font> turned;
    if (escapement != 0) {
        LogFont description = font->Description();
        description.escapement = escapement;
        description.orientation = escapement;
        turned.emplace(description);
        font = &*turned;
    }
    // A part's offset along and across the glyph, turned with it (y grows downwards).
    const double angle = escapement * std::numbers::pi / 1800.0;
    const double c = std::cos(angle), s = std::sin(angle);
    auto place = [&](int along, int up) {
        return CPoint(x + static_cast<int>(std::lround(along * c - up * s)),
                      y - static_cast<int>(std::lround(along * s + up * c)));
    };
    const int em = text ? TextEm(-entry.displayHeight) : -entry.displayHeight;
    xdc.SelectFont(font);
    int advance = 0;
    for (int i = 0; i < glyph.partCount; ++i) {
        const SymbolGlyphPart& part = glyph.parts[i];
        const CPoint at = place(advance + PartOffset(part.dx, em), PartOffset(part.dy, em));
        if (text) {
            const char ch = static_cast<char>(part.code);
            xdc.DrawChar(at.x, at.y, &ch);
        } else {
            xdc.DrawGlyph(at.x, at.y, part.code);
        }
        if (text && i + 1 < glyph.partCount) {
            GlyphBox box;
            GlyphOutlines::Instance().Measure(GlyphOutlines::Instance().TextFace(glyph.italic), part.code, em, box);
            advance += box.advance;
        }
    }
    xdc.RestoreFont();
    return entry.displayMetrics ? entry.displayMetrics->_boxes[number].advance : 0;
}

// ---- measuring and the metrics files

bool MusicFontManager::MeasureGlyphs(GlyphMetrics& metrics, int height)
{
    GlyphOutlines& outlines = GlyphOutlines::Instance();
    outlines.RefreshMusicFace();
    outlines.AdoptReadAhead();
    bool complete = true;
    const int em = -height;
    for (int n = 1; n < kSymbolCount; ++n) {
        GlyphBox& box = metrics._boxes[n];
        box = GlyphBox();
        const SymbolGlyph& glyph = GetSymbolGlyph(n);
        if (glyph.kind == SymbolGlyph::Kind::None || _codes[n] == 0)
            continue;
        const bool text = glyph.kind == SymbolGlyph::Kind::Text;
        const int partEm = text ? TextEm(em) : em;
        FT_Face face = text ? outlines.TextFace(glyph.italic) : outlines.MusicFace();
        if (!face) {
            complete = false;
            continue;
        }
        int x = 0;
        for (int i = 0; i < glyph.partCount; ++i) {
            const SymbolGlyphPart& part = glyph.parts[i];
            GlyphBox partBox;
            if (!outlines.Measure(face, part.code, partEm, partBox)) {
                // The symbol keeps an empty box rather than another glyph's.
                if (!gGlyphErrorShown) {
                    gGlyphErrorShown = true;
                    char text[400];
                    std::snprintf(text, sizeof text,
                                  "Nicht schwerwiegender Fehler bei GetGlyphOutline \n(Zeichen Nr. %d, %s)\n"
                                  "Weitere Fehler werden nicht mehr angezeigt.",
                                  static_cast<int>(part.code), SymbolNames()[n].c_str());
                    ErrorBox(text);
                }
                box = GlyphBox();
                complete = false;
                break;
            }
            const int ox = text ? x : PartOffset(part.dx, partEm);
            const int oy = PartOffset(part.dy, partEm);
            Unite(box, partBox, ox, oy);
            box.advance = std::max(box.advance, ox + partBox.advance);
            x += partBox.advance;
        }
    }
    return complete;
}

namespace {

// The size of the font file the metrics are measured from is part of the
// folder's name: metrics of another font file are never read.
std::filesystem::path MetricsFolderOf(const std::string& fontName, const std::string& codeVersion,
                                      const std::filesystem::path& font)
{
    std::string stamp;
    std::error_code ec;
    if (!font.empty()) {
        const auto size = std::filesystem::file_size(font, ec);
        if (!ec)
            stamp = "-" + std::to_string(size);
    }
    return CacheRoot() / "Metrics" / (fontName + codeVersion + stamp);
}

} // namespace

std::filesystem::path MusicFontManager::GetMetricsFolder()
{
    // Found again each time metrics are built (seldom): the cache may have
    // been cleared, or moved to another place, since the last time.
    std::filesystem::path folder = MetricsFolderOf(_row.name, _codeVersion, MusicFontFile());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void ReadMusicOutlinesAheadOnFirstRun()
{
    const std::filesystem::path font = MusicFontFile();
    if (font.empty())
        return;
    for (const KnownMusicFont& row : MusicFontManager::KnownFonts()) {
        std::error_code ec;
        const bool empty = std::filesystem::is_empty(MetricsFolderOf(row.name, kCodeTableVersion, font), ec);
        if (!ec && !empty)
            return;  // measured before: the metrics are read from the cache
    }
    std::vector<char32_t> codes;
    for (int n = 1; n < kSymbolCount; ++n) {
        const SymbolGlyph& glyph = GetSymbolGlyph(n);
        if (glyph.kind != SymbolGlyph::Kind::Music)
            continue;
        for (int i = 0; i < glyph.partCount; ++i)
            codes.push_back(glyph.parts[i].code);
    }
    OutlineReadAhead::Instance().Start(font, std::move(codes));
}

int MusicFontManager::ReadMetricsFile(const std::filesystem::path& path, int mul, int div, GlyphMetrics& metrics)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 1;
    unsigned char length[4] = {};
    in.read(reinterpret_cast<char*>(length), 4);
    // An empty file is a cache write that never reached the disk (the cache is
    // not flushed): measured again, as if there were none.
    if (in.gcount() == 0)
        return 1;
    const int32_t found = in.gcount() == 4
                              ? static_cast<int32_t>(length[0] | (length[1] << 8) | (length[2] << 16)
                                                     | (static_cast<uint32_t>(length[3]) << 24))
                              : 0;
    std::vector<unsigned char> bytes;
    if (found == kMetricsRecordLength) {
        bytes.resize(kMetricsRecordLength);
        in.read(reinterpret_cast<char*>(bytes.data()), kMetricsRecordLength);
        if (in.gcount() != kMetricsRecordLength)
            bytes.clear();
    }
    if (bytes.empty()) {
        ++gBadMetricsMessages;
        if (gBadMetricsMessages <= 3) {
            const char* format = _7_("Error while loading metrics: read %d bytes, expected %d bytes.\nSolution: Delete the contents of c:\\program files\\tavrin\\metrics\\ \nand restart Tavrin",
                                     "Fehler beim Laden der Metriken:\ngelesen: %d Bytes, erwartet: %d Bytes\nAbhilfe: kompletten Metrics-Ordner c:\\programme\\tavrin\\metric l\xF6schen.",
                                     "", "", "", "", "");
            char text[1024];
            std::snprintf(text, sizeof text, format, static_cast<int>(found), static_cast<int>(kMetricsRecordLength));
            std::string message = text;
            if (gBadMetricsMessages == 3)
                message += std::string("\n") + _7_("Subsequent errors aren't indicated.", "Weitere Fehler werden nicht mehr angezegt.", "", "", "", "", "");
            ShowMessageF("%s", message.c_str());
        }
        return 2;
    }
    const auto value = [&](size_t offset) {
        return static_cast<int32_t>(bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16)
                                    | (static_cast<uint32_t>(bytes[offset + 3]) << 24));
    };
    for (int n = 0; n < kSymbolCount; ++n) {
        int32_t* fields[5] = {&metrics._boxes[n].left, &metrics._boxes[n].top, &metrics._boxes[n].right,
                              &metrics._boxes[n].bottom, &metrics._boxes[n].advance};
        for (int f = 0; f < 5; ++f) {
            int32_t v = value(static_cast<size_t>(n) * 20 + static_cast<size_t>(f) * 4);
            if (mul != 1 && n >= 1) {
                // Integer division toward zero, as the stored values are scaled.
                v = static_cast<int32_t>((static_cast<int64_t>(v) * mul + div / 2) / div);
            }
            *fields[f] = v;
        }
    }
    return 0;
}

bool MusicFontManager::WriteMetricsFile(const std::filesystem::path& path, const GlyphMetrics& metrics)
{
    std::string bytes;
    bytes.reserve(4 + kMetricsRecordLength);
    const auto put = [&](int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
    };
    put(kMetricsRecordLength);
    for (const GlyphBox& box : metrics._boxes) {
        put(box.left);
        put(box.top);
        put(box.right);
        put(box.bottom);
        put(box.advance);
    }
    // A cache: replaced whole, never flushed to the disk (a first run writes
    // several, and waiting for each would cost more than measuring again).
    return WriteCacheFile(path, bytes);
}

void MusicFontManager::BuildMetrics(GlyphMetrics& metrics, int height)
{
    const int b = -height;
    const std::filesystem::path folder = GetMetricsFolder();
    const std::filesystem::path file = folder / ("BWM" + std::to_string(height) + ".mfm");
    if (ReadMetricsFile(file, 1, 1, metrics) == 0)
        return;
    if (b >= 300) {
        const std::filesystem::path master = folder / ("BWM" + std::to_string(kMasterHeight) + ".mfm");
        GlyphMetrics measured(this, 700, 1.0f);
        bool complete = true;
        if (ReadMetricsFile(master, 1, 1, measured) != 0) {
            complete = MeasureGlyphs(measured, kMasterHeight);
            if (complete)
                WriteMetricsFile(master, measured);
        }
        if (!complete || ReadMetricsFile(master, b, -kMasterHeight, metrics) != 0) {
            // The master could not be written: scale the measurement itself.
            for (int n = 1; n < kSymbolCount; ++n) {
                GlyphBox& to = metrics._boxes[n];
                const GlyphBox& from = measured._boxes[n];
                const auto scaled = [&](int32_t v) {
                    return static_cast<int32_t>((static_cast<int64_t>(v) * b + 2000) / 4000);
                };
                to = GlyphBox{scaled(from.left), scaled(from.top), scaled(from.right), scaled(from.bottom),
                              scaled(from.advance)};
            }
        }
        if (!complete)
            return;
    } else if (!MeasureGlyphs(metrics, height)) {
        // Measured without the music font (not installed yet, or unreadable):
        // kept for this run only, so a later run with the font measures again.
        return;
    }
    WriteMetricsFile(file, metrics);
}

// ---- diagnostics

void MusicFontManager::Dump() const
{
    Trace("\nAusgabe des MusicFontManagers:\n");
    Trace("Aktuell eingestellter Skalierungsfaktor %f\n", static_cast<double>(_scale));
    Trace("Anzahl Fonts in _font: %d\n", static_cast<int>(_font.size()));
    Trace("Size-Map:\n");
    for (const auto& [key, index] : _sizeMap)
        Trace(" H\xF6he %d (ratio %f) -> Nr. %d\n", static_cast<int>(key / 65536), static_cast<double>(key % 65536) / 256.0,
              index);
    Trace("Metric-Map:\n");
    for (const auto& [key, metrics] : _metrics)
        Trace(" H\xF6he %d -> &Metric=%d\n", std::get<0>(key), static_cast<int>(reinterpret_cast<uintptr_t>(metrics.get()) & 0x7FFFFFFF));
    Trace("Zeichenabmessungen (%s):\n", _row.name.c_str());
    for (const auto& [key, metrics] : _metrics) {
        Trace(" Metric f\xFCr H\xF6he %d:\n", std::get<0>(key));
        Trace("\nNr. : Fnt-Char     Symbol                   x   y   w   h\n");
        for (int n : {56, 57}) {
            const GlyphBox& b = metrics->_boxes[n];
            Trace("%3d : %d -%3d ", n, 0, static_cast<int>(_codes[n] & 0xFF));
            Trace(" '%24s' ", SymbolNames()[n].c_str());
            Trace("%3d %3d %3d %3d\n", b.left, b.top, b.right - b.left, b.bottom - b.top);
        }
    }
}

void MusicFontManager::DumpCharacters() const
{
    Trace("Liste der Musikzeichen und ihrer Symbolnamen/-nummern\n");
    Trace("Font Nummer %d : \n", 0);
    FT_Face face = GlyphOutlines::Instance().MusicFace();
    for (int n = 1; n < kSymbolCount; ++n) {
        const char32_t code = _codes[n];
        if (code == 0) {
            Trace(" %3d:    -\n", n);
            continue;
        }
        const SymbolGlyph& glyph = GetSymbolGlyph(n);
        const bool present = glyph.kind == SymbolGlyph::Kind::Text || (face && FT_Get_Char_Index(face, code) != 0);
        if (present)
            Trace(" %3d: U+%04X %s\n", n, static_cast<unsigned>(code), SymbolNames()[n].c_str());
        else
            Trace(" %3d: MISSING %s\n", n, SymbolNames()[n].c_str());
    }
    Trace("Legende: \n");
    Trace("  -   hei\xDFt: Zeichenposition nicht belegt (keines im Font vorhanden)\n");
    Trace("  MISSING hei\xDFt: Zeichenposition nicht belegt aber es gibt einen Verweis darauf.\n");
}

void MusicFontManager::DrawSymbolChart(XDC& xdc, int x, int y, int width, int height)
{
    const int index = GetFontIndex(700, 1.0f);
    SetScale(xdc.GetScale());
    const MusicFontEntry& entry = GetEntry(index);
    const GlyphMetrics& base = *entry.baseMetrics;
    constexpr int kColumns = 16;
    constexpr int kRows = 20;
    const int cellW = width / kColumns;
    const int cellH = height / kRows;
    LogFont labelDescription;
    labelDescription.height = -std::max(xdc.Scale(141), 1);  // 4 points
    labelDescription.faceName = "Arial";
    const Font label(labelDescription);
    const Pen frame(RGB(160, 160, 160), 0);
    const int oldAlign = xdc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const int oldMode = xdc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = xdc.SetTextColor(0);
    for (int n = 1; n < kSymbolCount; ++n) {
        const int col = (n - 1) % kColumns;
        const int row = (n - 1) / kColumns;
        const CRect cell(x + col * cellW, y + row * cellH, x + (col + 1) * cellW, y + (row + 1) * cellH);
        const bool hasGlyph = _codes[n] != 0;
        if (!hasGlyph) {
            xdc.FillSolidRectScaled(cell, RGB(240, 240, 240));
            xdc.SelectPen(&frame);
            xdc.DrawLineScaled(cell.left, cell.top, cell.right, cell.bottom);
            xdc.DrawLineScaled(cell.right, cell.top, cell.left, cell.bottom);
            xdc.RestorePen();
        }
        xdc.SelectPen(&frame);
        xdc.DrawFrameScaled(cell);
        xdc.RestorePen();
        xdc.SelectFont(&label);
        xdc.DrawStringScaled(cell.left + 30, cell.top + 15 + 141, std::to_string(n));
        xdc.DrawStringScaled(cell.left + 30, cell.bottom - 30, SymbolNames()[n]);
        xdc.RestoreFont();
        if (hasGlyph) {
            const GlyphBox& b = base._boxes[n];
            const int cx = (cell.left + cell.right) / 2 - (b.left + b.right) / 2;
            const int cy = (cell.top + cell.bottom) / 2 - (b.top + b.bottom) / 2;
            DrawSymbol(xdc, index, n, xdc.Scale(cx), xdc.Scale(cy));
        }
    }
    xdc.SetTextColor(oldColor);
    xdc.SetBkMode(oldMode);
    xdc.SetTextAlign(oldAlign);
}

void MusicFontManager::DrawCharChart(XDC& xdc, int x, int y, int width, int height, const std::string& faceName)
{
    constexpr int kColumns = 12;
    constexpr int kRows = 19;
    constexpr int kEm = 700;
    const int cellW = width / kColumns;
    const int cellH = height / kRows;
    GlyphOutlines& outlines = GlyphOutlines::Instance();
    FT_Face face = nullptr;
    FT_Face own = nullptr;
    if (IsMusicFace(faceName)) {
        face = outlines.MusicFace();
    } else {
        std::string used;
        const std::string file = FreeTypeFontMeasurer::FindFile(faceName, false, false, used);
        face = own = outlines.OpenFace(file);
    }
    LogFont labelDescription;
    labelDescription.height = -std::max(xdc.Scale(141), 1);
    labelDescription.faceName = "Arial";
    const Font label(labelDescription);
    LogFont glyphDescription;
    glyphDescription.height = -std::max(xdc.Scale(kEm), 1);
    glyphDescription.faceName = faceName;
    const Font glyphFont(glyphDescription);
    const Pen frame(RGB(160, 160, 160), 0);
    const int oldAlign = xdc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const int oldMode = xdc.SetBkMode(TRANSPARENT);
    for (int c = 32; c < 256; ++c) {
        const int col = (c - 32) % kColumns;
        const int row = (c - 32) / kColumns;
        const CRect cell(x + col * cellW, y + row * cellH, x + (col + 1) * cellW, y + (row + 1) * cellH);
        GlyphBox box;
        const char32_t code = ByteToUnicode(static_cast<unsigned char>(c));
        const bool present = outlines.Measure(face, code, kEm, box);
        if (!present) {
            xdc.FillSolidRectScaled(cell, RGB(240, 240, 240));
            xdc.SelectPen(&frame);
            xdc.DrawLineScaled(cell.left, cell.top, cell.right, cell.bottom);
            xdc.DrawLineScaled(cell.right, cell.top, cell.left, cell.bottom);
            xdc.RestorePen();
        }
        xdc.SelectPen(&frame);
        xdc.DrawFrameScaled(cell);
        xdc.RestorePen();
        xdc.SelectFont(&label);
        xdc.DrawStringScaled(cell.left + 30, cell.top + 15 + 141, std::to_string(c));
        xdc.RestoreFont();
        if (present) {
            const int cx = (cell.left + cell.right) / 2 - (box.left + box.right) / 2;
            const int cy = (cell.top + cell.bottom) / 2 - (box.top + box.bottom) / 2;
            const char ch = static_cast<char>(c);
            xdc.SelectFont(&glyphFont);
            xdc.DrawCharScaled(cx, cy, &ch);
            xdc.RestoreFont();
        }
    }
    xdc.SetBkMode(oldMode);
    xdc.SetTextAlign(oldAlign);
    outlines.CloseFace(own);
}

MusicFontManager* gTheMusicFontManager = nullptr;

MusicFontManager& MakeTheMusicFontManager()
{
    static MusicFontManager manager("Tavrin");
    gTheMusicFontManager = &manager;
    return manager;
}
