// TextFontManager.h: the process-wide font list. A Font-ID is the index of an
// entry; each entry keeps the font's description, its metrics and the widths
// of all 256 byte codes in 1/100 mm, measured once per process.
#pragma once

#include "text/TextFont.h"

#include <array>
#include <memory>
#include <vector>

class BinaryStream;
class Font;

class TextFontEntry
{
public:
    // Measures the font (through TheTextFontMeasurer, once per description per
    // process); throws std::runtime_error when it cannot be measured.
    explicit TextFontEntry(const TextFont& font);
    // A copy of the description and measurements, without display font.
    TextFontEntry(const TextFontEntry& other);
    TextFontEntry& operator=(const TextFontEntry&) = delete;
    ~TextFontEntry();

    // Display font for a scale (device pixels per 1/100 mm): false when the
    // font would be under 3 pixels high. An existing display font is kept
    // whatever its scale, so fonts are deleted before another scale is used.
    bool CreateGdiFont(float scale);
    void DeleteGdiFont();
    bool HasGdiFont() const { return _gdiFont != nullptr; }
    // The display font, null without one.
    const Font* GdiFont() const { return _gdiFont.get(); }

    float _height = 0;            // cell height, 1/100 mm
    float _ascent = 0;
    float _internalLeading = 0;
    float _externalLeading = 0;
    TextFont _font;               // the description as stored (height at least 40)
    TextFont _requested;          // the description as asked for
    std::array<float, 256> _widths{};
    float _lineSpacing = 0;       // height + external leading
    std::array<float, 256> _scaledWidths{};
    float _displayScale = 0;

private:
    void Measure();

    std::unique_ptr<Font> _gdiFont;
};

// Empties the process-wide cache of measured fonts (a new measurer was set).
void ClearMeasuredFonts();
// Counts the times a Font-ID may have come to stand for other measures: the font list
// emptied or the measured fonts cleared. What is kept by Font-ID holds while it stays.
unsigned FontListGeneration();

class TextFontManager
{
public:
    static constexpr int kMaxFonts = 255;

    // Font-ID of an equal font (asked for or stored), else of a new entry; with
    // 255 entries the problem message "Document contains too much fonts" (once,
    // until the list is emptied: a damaged file asks for thousands) and 254.
    int AddFont(const TextFont& font);
    int AddFontUnchecked(const TextFont& font) { return AddFont(font); }

    // A copy of the entry's description; a bad index shows a message and gives
    // entry 0; with an empty list std::out_of_range.
    TextFont GetTextFont(int id) const;
    int GetFontHeight(int id) const { return _entries.at(id)->_font.height; }
    bool IsBold(int id) const { return _entries.at(id)->_font.bold; }
    bool IsItalic(int id) const { return _entries.at(id)->_font.italic; }
    bool IsUnderline(int id) const { return _entries.at(id)->_font.underline; }

    bool IsValidID(int id) const { return id >= 0 && id < Count(); }
    int Count() const { return static_cast<int>(_entries.size()); }
    // The entry of a Font-ID; std::out_of_range for a bad one.
    TextFontEntry& GetEntry(int id) { return *_entries.at(id); }
    const TextFontEntry& GetEntry(int id) const { return *_entries.at(id); }

    bool CreateGdiFont(float scale, int id) { return GetEntry(id).CreateGdiFont(scale); }
    void CreateGdiFonts(float scale);
    void DeleteGdiFonts();

    void Clear();
    void RemoveAll() { Clear(); }
    // The entries from Font-ID `count` on taken out again (those an edit added, at its Undo): the
    // Font-IDs below it keep their fonts; the others may come to stand for other fonts.
    void TakeOutFrom(int count);

    void Serialize(BinaryStream& s);
    void Write(BinaryStream& s);
    // Every stored record is read; only the first 255 become entries (Font-IDs
    // are one byte), and a problem message tells of the rest.
    void Read(BinaryStream& s);

    void Dump() const;

private:
    std::vector<std::unique_ptr<TextFontEntry>> _entries;
    bool _fullReported = false;
};

TextFontManager& TheTextFontManager();
