// LyricSyllable.cpp: link flags, layout flags, shift limits and the text form of a syllable.
#include "core/MusicTerms/LyricSyllable.h"

void LyricSyllable::UpdateLinkFlags()
{
    if (_link == kNoLink) {
        _startsLink = false;
        _continuesLink = false;
    } else {
        _startsLink = !_syllableText.empty();
        _continuesLink = _syllableText.empty();
    }
}

void LyricSyllable::SetLinkFlags(bool startsLink, bool continuesLink)
{
    _startsLink = startsLink;
    _continuesLink = continuesLink;
}

void LyricSyllable::ClearLayoutFlags()
{
    _linkEnd = false;
    _drawCont = false;
    _linkOwn = false;
}

void LyricSyllable::SetHalfsteps(int n)
{
    _halfSteps = static_cast<int8_t>(n < -127 ? -127 : (n > 127 ? 127 : n));
}

std::string EscapeAmpersands(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '&')
            out += '\\';
        out += c;
    }
    return out;
}

std::string EscapeAmpersands(const LyricSyllable& syllable)
{
    std::string out = EscapeAmpersands(std::string_view(syllable._syllableText));
    switch (syllable._link) {
    case LyricSyllable::kHyphen: out += '-'; break;
    case LyricSyllable::kExtender: out += '_'; break;
    case LyricSyllable::kElision: out += '='; break;
    default: break;
    }
    return out;
}
