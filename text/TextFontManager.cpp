// TextFontManager.cpp: measuring text fonts and the process-wide font list.
#include "text/TextFontManager.h"

#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "layout/xdc/GdiObject.h"
#include "text/TextFontMeasurer.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Every font measured so far, searched before a font is measured again.
std::vector<TextFontEntry>& TheMeasuredFonts()
{
    static std::vector<TextFontEntry> fonts;
    return fonts;
}

unsigned& Generation()
{
    static unsigned generation = 0;
    return generation;
}

} // namespace

void ClearMeasuredFonts()
{
    TheMeasuredFonts().clear();
    ++Generation();
}

unsigned FontListGeneration()
{
    return Generation();
}

void TextFontManager::Clear()
{
    _entries.clear();
    _fullReported = false;
    ++Generation();
}

void TextFontManager::TakeOutFrom(int count)
{
    if (count < 0 || count >= Count())
        return;
    _entries.erase(_entries.begin() + count, _entries.end());
    _fullReported = false;
    ++Generation();
}

TextFontEntry::TextFontEntry(const TextFont& font) : _font(font), _requested(font)
{
    for (const TextFontEntry& m : TheMeasuredFonts())
        if (m._requested == font || m._font == font) {
            _font = m._font;
            _height = m._height;
            _ascent = m._ascent;
            _internalLeading = m._internalLeading;
            _externalLeading = m._externalLeading;
            _widths = m._widths;
            _lineSpacing = m._lineSpacing;
            return;
        }
    if (_font.height < 40)
        _font.height = 40;
    Measure();
    TheMeasuredFonts().push_back(*this);
}

TextFontEntry::TextFontEntry(const TextFontEntry& o)
    : _height(o._height), _ascent(o._ascent), _internalLeading(o._internalLeading),
      _externalLeading(o._externalLeading), _font(o._font), _requested(o._requested), _widths(o._widths),
      _lineSpacing(o._lineSpacing)
{
}

TextFontEntry::~TextFontEntry() = default;

void TextFontEntry::Measure()
{
    TextFontMeasurement m;
    int error = 0;
    if (!TheTextFontMeasurer().Measure(_font, m, error)) {
        const char* format = _7_("Could not create font %s (error %d): ",
                                 "Fonterzeugung '%s ' gescheitert (Fehler %d): ",
                                 "Kan geen font '%s ' zetten (fout %d): ",
                                 "Fontfrembringelse '%s' ikke mulig (fejl %d): ",
                                 "Fontval '%s' ej m\xF6jligt (fel %d): ", "",
                                 "Nemohu vytvo\xF8it font '%s ' (Chyba %d): ");
        char text[512];
        std::snprintf(text, sizeof text, format, _font.face.c_str(), error);
        ShowMessageF("%sno font file for this face", text);
        throw std::runtime_error(text);
    }
    // Face check: the face the system uses replaces the one asked for.
    if (!NCEqual(m.face, _font.face)) {
        Trace("Gesucht: '%s'  Gefunden: '%s'\n", _font.face.c_str(), m.face.c_str());
        _font.SetFace(m.face);
    }
    const float k = static_cast<float>(_font.height) / static_cast<float>(m.emSquare > 0 ? m.emSquare : 2048);
    for (int i = 0; i < 256; ++i)
        _widths[i] = m.widths[i] * k;
    _height = m.height * k;
    _lineSpacing = (m.height + m.externalLeading) * k;
    _ascent = m.ascent * k;
    _internalLeading = m.internalLeading * k;
    _externalLeading = m.externalLeading * k;
}

bool TextFontEntry::CreateGdiFont(float scale)
{
    if (_gdiFont)
        return true;
    LogFont lf;
    LogFontFromTextFont(lf, _font);
    lf.height = -static_cast<int>(_font.height * scale);
    _displayScale = scale;
    if (lf.height >= -2)
        return false;
    _gdiFont = std::make_unique<Font>(lf);
    for (int i = 0; i < 256; ++i)
        _scaledWidths[i] = _widths[i] * scale;
    return true;
}

void TextFontEntry::DeleteGdiFont()
{
    _gdiFont.reset();
    _displayScale = 0;
}

int TextFontManager::AddFont(const TextFont& font)
{
    // A description below the smallest height is stored with that height, and
    // a face the system replaces under the face it uses: both forms find the entry.
    TextFont clamped = font;
    if (clamped.height < 40)
        clamped.height = 40;
    for (int i = 0; i < Count(); ++i) {
        const TextFontEntry& e = *_entries[i];
        if (e._font == font || e._requested == font || e._font == clamped || e._requested == clamped)
            return i;
    }
    if (Count() >= kMaxFonts) {
        if (_fullReported)
            return kMaxFonts - 1;
        _fullReported = true;
        ReportProblem("%s", _7_("Document contains too much fonts", "Dokument enth\xE4lt zu viele Fonts",
                                "Document bevat teveel Fonts", "Dokumentet indeholder for mange fonte",
                                "Dokumentet inneh\xE5ller f\xF6r m\xE5nga fonter", "",
                                "Dokument obsahuje p\xF8\xED li\x9A mnoho font\xF9"));
        return kMaxFonts - 1;
    }
    _entries.push_back(std::make_unique<TextFontEntry>(clamped));
    _entries.back()->_requested = font;
    return Count() - 1;
}

TextFont TextFontManager::GetTextFont(int id) const
{
    if (id < 0 || id >= Count()) {
        ShowMessageF("TextFontManager hat %d  Eintr\xE4ge.\nAngeforderter Index: %d", Count(), id);
        if (_entries.empty())
            throw std::out_of_range("TextFontManager: Font-ID " + std::to_string(id) + " in an empty font list");
        return _entries[0]->_font;
    }
    return _entries[id]->_font;
}

void TextFontManager::CreateGdiFonts(float scale)
{
    for (auto& e : _entries)
        e->CreateGdiFont(scale);
}

void TextFontManager::DeleteGdiFonts()
{
    for (auto& e : _entries)
        e->DeleteGdiFont();
}

void TextFontManager::Serialize(BinaryStream& s)
{
    if (s._writing)
        Write(s);
    else
        Read(s);
}

void TextFontManager::Write(BinaryStream& s)
{
    int32_t n = Count();
    s.Serialize(n);
    for (auto& e : _entries) {
        TextFont f = e->_font;
        f.Serialize(s);
    }
}

void TextFontManager::Read(BinaryStream& s)
{
    RemoveAll();
    int32_t n = 0;
    s.Serialize(n);
    if (n < 1)
        return;
    for (int32_t i = 0; i < n; ++i) {
        TextFont f;
        f.Serialize(s);
        if (i < kMaxFonts)
            _entries.push_back(std::make_unique<TextFontEntry>(f));
    }
    if (n > kMaxFonts)
        ReportProblem("The font list holds %d fonts; only the first %d are used.", n, kMaxFonts);
}

void TextFontManager::Dump() const
{
    Trace("\nAusgabe der globalen FontListe\n");
    Trace("ID size pt  attr. cp Name\n");
    for (int i = 0; i < Count(); ++i) {
        const TextFont& f = _entries[i]->_font;
        Trace("%2d %4d %4d  ", i, f.height, static_cast<int>(std::lround(f.Points())));
        Trace("%s%s%s", f.bold ? "b" : ".", f.italic ? "i" : ".", f.underline ? "u" : ".");
        Trace(" %3d", f.charset);
        Trace("  '%s'\n", f.face.c_str());
    }
}

TextFontManager& TheTextFontManager()
{
    static TextFontManager manager;
    return manager;
}
