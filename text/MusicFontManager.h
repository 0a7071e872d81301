// MusicFontManager.h: the music font: the known music fonts, the glyph of
// every numbered symbol, the fonts for every (size, scale) the score asks
// for, the measured ink boxes of the symbols (cached on disk per font height)
// and the engraving lengths derived from the staff size.
//
// Every known music font name ("Tavrin", "TavrinSchott", "TavrinJazz",
// "TavrinGL", and the auxiliary face "TavrinA") is served by Bravura.
#pragma once

#include "text/MusicSymbolTable.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class Font;
class MusicFontManager;
class XDC;

// The ink box of a glyph relative to its origin on the baseline (y grows
// downwards), and its advance, in units of the font height it was measured
// at. All zero for a symbol without a glyph.
struct GlyphBox
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t advance = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const GlyphBox&, const GlyphBox&) = default;
};

// A length kept at document scale (1/100 mm) and at the display scale.
struct EngravingValue
{
    int doc = 0;
    int display = 0;
};

class GlyphMetrics
{
public:
    GlyphMetrics(MusicFontManager* manager, int size, float scale);

    // Fills the engraving block from the size and scale (display = document).
    void InitEngravingValues(int size, float scale);
    // Sets every display value from its document value: round(v x f).
    void ScaleEngravingValues(float f);

    MusicFontManager* _manager;
    std::array<GlyphBox, kSymbolCount> _boxes{};

    // The engraving block.
    EngravingValue _staffSize;
    EngravingValue _eighth;
    float _sizeRatio = 0;
    std::array<EngravingValue, 5> _pens{};  // widths of the five black engraving pens
    EngravingValue _halfUnitA;
    EngravingValue _halfUnitB;
    EngravingValue _gap;
    EngravingValue _size30;
    EngravingValue _size78;
    EngravingValue _size16th;
    EngravingValue _size12;
    EngravingValue _size4;
    std::array<std::array<EngravingValue, 6>, 5> _lengthTable{};
    float _flagFactor = 1.7f;
    EngravingValue _flagStep;
    EngravingValue _eighth60;
    EngravingValue _eighth130;
    int _valid = 0;
};

// One row of the table of known music fonts.
struct KnownMusicFont
{
    std::string name;
    std::string mainFace;
    std::string auxFace;
    float heightFactor = -1.0f;
    int mainCharset = 2;
    int auxCharset = 2;
    int ownCodes = 0;
};

struct MusicFontEntry
{
    MusicFontEntry();
    ~MusicFontEntry();

    int size = 0;       // nominal size in 1/100 mm (the staff size, e.g. 700)
    float scale = 1;    // relative scale
    int height = 0;     // document font height (negative: character height)
    int displayHeight = 0;
    GlyphMetrics* displayMetrics = nullptr;  // not owned
    GlyphMetrics* baseMetrics = nullptr;     // not owned
    std::unique_ptr<Font> fonts[2];          // face 0 and face 1 at the display height
    std::unique_ptr<Font> textFonts[2];      // letters of text symbols, upright and italic
};

class MusicFontManager
{
public:
    // With a name, chooses that font (not tolerant).
    explicit MusicFontManager(const std::string& name = "");
    ~MusicFontManager();
    MusicFontManager(const MusicFontManager&) = delete;
    MusicFontManager& operator=(const MusicFontManager&) = delete;

    // Chooses a known font by name (any letter case). Throws
    // std::runtime_error "Font '%s' nicht bekannt" for an unknown name (the
    // font stays). When the music font file cannot be found, says so once
    // and goes on: symbols then measure empty.
    void SetMusicFont(const std::string& name, bool tolerant);
    const std::string& GetName() const { return _row.name; }
    const KnownMusicFont& GetRow() const { return _row; }
    // "s01": code points of the SMuFL table, never mixed with older caches.
    const std::string& GetCodeTableVersion() const { return _codeVersion; }

    int GetFontIndex(int size, float scale);
    int GetFontIndexForPercent(int size, int percent);
    // Display scale in device pixels per 1/100 mm: builds display fonts and
    // display metrics for every entry when it differs from the current one.
    void SetScale(float scale);
    float GetScale() const { return _scale; }
    GlyphMetrics* GetBaseMetrics(int index);
    // Changes whenever the entries' metrics may change (another font, the entries rebuilt or
    // cleared), and differs between managers: while it stays, an index keeps its metrics.
    uint64_t EntriesStamp() const { return _entriesStamp; }
    const MusicFontEntry& GetEntry(int index) const { return *_font.at(static_cast<size_t>(index)); }
    int FontCount() const { return static_cast<int>(_font.size()); }

    // The code point of a symbol's (first) glyph; 0 when it has none.
    char32_t GetCode(int number) const;
    // Draws a symbol of entry `index` with its origin at device pixel (x, y)
    // on the baseline, in the text colour; returns its advance in pixels.
    // A symbol without a glyph draws nothing.
    int DrawSymbol(XDC& xdc, int index, int number, int x, int y);
    // The same, turned counter-clockwise by `escapement` tenths of a degree
    // about its origin (the glyph's parts turn with it).
    int DrawSymbolTurned(XDC& xdc, int index, int number, int x, int y, int escapement);

    // The symbol number of a name (any letter case); 0 when unknown.
    static short GetSymbolNumber(std::string_view name);

    // The folder of this font's metrics files (created when missing).
    std::filesystem::path GetMetricsFolder();
    // Reads a metrics file: 0 read, 1 no file, 2 bad file. With mul != 1
    // every value v of symbols 1 to 310 becomes (v x mul + div / 2) / div.
    int ReadMetricsFile(const std::filesystem::path& path, int mul, int div, GlyphMetrics& metrics);
    // Writes a metrics file (through the safe writer); false on failure.
    bool WriteMetricsFile(const std::filesystem::path& path, const GlyphMetrics& metrics);
    // Measures every symbol at font height h (negative) into the boxes; false
    // when a face or a glyph could not be measured (its box stays empty), so
    // the result is not fit to be kept in the metrics cache.
    bool MeasureGlyphs(GlyphMetrics& metrics, int height);

    // Diagnostics.
    void Dump() const;
    void DumpCharacters() const;
    // All 310 symbols in a grid (16 columns by 20 rows) in the rectangle
    // (logical units): number, glyph centred on its box, name; cells without
    // a glyph are grey and crossed.
    void DrawSymbolChart(XDC& xdc, int x, int y, int width, int height);
    // Characters 32 to 255 of any face in a grid (12 columns by 19 rows) at
    // a character height of 700 units: a character with a glyph is shown
    // centred on its box, the others are grey and crossed.
    void DrawCharChart(XDC& xdc, int x, int y, int width, int height, const std::string& faceName);

    static const std::vector<KnownMusicFont>& KnownFonts();

private:
    void InstallDefaultCodes();
    void RebuildEntries();
    void ClearEntries();
    GlyphMetrics* MetricsForHeight(int height, int size, float scale, float engravingScale);
    void BuildMetrics(GlyphMetrics& metrics, int height);
    void MakeDisplayFonts(MusicFontEntry& entry);

    std::array<char32_t, kSymbolCount> _codes{};
    std::string _codeVersion;
    KnownMusicFont _row;
    float _scale = -1;
    std::vector<std::unique_ptr<MusicFontEntry>> _font;
    std::map<int64_t, int> _sizeMap;   // key: size x 65536 + scale x 256
    // The key asked for last and its index: the notes of a staff ask for one
    // size after another, once per note and layout.
    int64_t _lastSizeKey = -1;
    uint64_t _entriesStamp = NextEntriesStamp();
    static uint64_t NextEntriesStamp();
    int _lastSizeIndex = -1;
    // key: height, size x scale, engraving scale: a font drawn at another zoom may have the
    // height of another font, but its engraving values stay those of its own staff
    std::map<std::tuple<int, int, float>, std::unique_ptr<GlyphMetrics>> _metrics;
};

// The manager of screen drawing and texts ("Tavrin"), made at the first call. Asked for nearly
// a million times in a large score's layout and print: inline, its address kept once it is made.
MusicFontManager& MakeTheMusicFontManager();
extern MusicFontManager* gTheMusicFontManager;
inline MusicFontManager& TheMusicFontManager()
{
    return gTheMusicFontManager ? *gTheMusicFontManager : MakeTheMusicFontManager();
}

// Where the music font file lies ("" when it cannot be found).
std::filesystem::path MusicFontFile();

// On a first run (the music font never measured for this user), loads the
// outlines of the symbols' glyphs on a thread of its own while the program
// starts, for the first measurement to take over; nothing otherwise.
void ReadMusicOutlinesAheadOnFirstRun();

// The font messages are shown once per run; tests that look for them start
// from a run that has shown none.
void ForgetMusicFontMessagesShown();

// The ink box and advance of one music-font glyph at an em of `em` device
// units, from its outline; false when the font or the glyph is missing.
bool MeasureMusicGlyph(char32_t code, int em, GlyphBox& box);
