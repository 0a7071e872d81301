// LyricSyllable.h: one syllable of an event's lyrics: text, link to the next syllable, layout flags, shift.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class LyricSyllable;

class SyllableVisitor
{
public:
    virtual ~SyllableVisitor() = default;
    virtual void Visit(LyricSyllable& syllable) = 0;
};

class LyricSyllable
{
public:
    enum LinkKind : uint8_t { kNoLink = 0, kHyphen = 1, kExtender = 2, kElision = 3 };

    // No link: neither flag. A link with text starts a link; a link without
    // text continues one.
    void UpdateLinkFlags();
    void SetLinkFlags(bool startsLink, bool continuesLink);
    void ClearLayoutFlags();
    // Limited to -127 .. 127.
    void SetHalfsteps(int n);
    void Accept(SyllableVisitor& visitor) { visitor.Visit(*this); }

    std::string _syllableText;
    uint8_t _link = kNoLink;
    bool _startsLink = false;
    bool _continuesLink = false;
    // Layout state, recomputed when a line is laid out.
    bool _linkEnd = false;
    bool _drawCont = false;
    bool _linkOwn = false;
    int8_t _halfSteps = 0;
};

// The text with a backslash before every '&'.
std::string EscapeAmpersands(std::string_view text);
// The syllable's text form: escaped text and the link sign ("-", "_", "=").
std::string EscapeAmpersands(const LyricSyllable& syllable);
