// Syllable.h: one lyric syllable: characters with attributes, style, link to the next syllable, layout results.
#pragma once

#include "core/MusicTerms/LyricSyllable.h"
#include "text/TextStyleRef.h"

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;
class Event;

// The attribute of one character: its font in the text-font list and its style
// flags (bit 0 bold, 1 italic, 2 underline, 5 note sign; 64 or more a
// music-font symbol whose number is the code, plus 255 when bit 7 is set).
struct LyricCharAttr
{
    uint8_t font = 0;
    uint8_t style = 0;
    friend bool operator==(const LyricCharAttr&, const LyricCharAttr&) = default;
};

class Syllable : public LyricSyllable
{
public:
    enum StyleBits : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kNoteSign = 32, kSymbol = 64, kHighSymbol = 128 };
    static constexpr int16_t kNoLinkLine = -9999;

    Syllable() { _style = TextStyleRef(-1, 0); }
    // Copies the text, attributes, width, user offset, link and shift; the
    // style returns to the settings' style and the layout results are cleared.
    Syllable(const Syllable& other);
    Syllable(Syllable&&) = default;   // a move keeps everything
    Syllable& operator=(const Syllable&) = delete;

    void Set(const std::string& text, int width, int link);
    void Set(const std::string& text, const std::vector<LyricCharAttr>& attrs, int width, int link);
    void SetText(const std::string& text);
    void Clear(int link);
    void Normalize() { UpdateLinkFlags(); }
    bool HasText() const { return !_syllableText.empty(); }

    // The lyric text format: style escapes, escaped characters, link sign.
    std::string ToText() const;
    std::string GetEscapedText() const { return EscapeAmpersands(*this); }
    const TextStyleRef& GetStyle() const { return _style; }

    void Serialize(BinaryStream& s);
    void Dump() const;

    std::vector<LyricCharAttr> _attrs;
    TextStyleRef _style;
    Event* _linkTarget = nullptr;   // layout result, not owned
    int16_t _x = 0;
    int16_t _x1 = 0;
    int16_t _width = 0;
    int16_t _userX = 0;
    bool _editing = false;
};
