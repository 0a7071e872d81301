// Syllable.cpp: the lyric text format of a syllable and its binary record.
#include "notation/Syllable.h"

#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"

#include <cstdio>
#include <stdexcept>

Syllable::Syllable(const Syllable& other)
    : LyricSyllable(other), _attrs(other._attrs), _style(-1, 0), _width(other._width), _userX(other._userX)
{
    ClearLayoutFlags();
}

void Syllable::Set(const std::string& text, int width, int link)
{
    _syllableText = text;
    _width = static_cast<int16_t>(width);
    _link = static_cast<uint8_t>(link);
    Normalize();
}

void Syllable::Set(const std::string& text, const std::vector<LyricCharAttr>& attrs, int width, int link)
{
    _attrs = attrs;
    Set(text, width, link);
}

void Syllable::SetText(const std::string& text)
{
    _syllableText = text;
    Normalize();
}

void Syllable::Clear(int link)
{
    _syllableText.clear();
    _attrs.clear();
    _width = 0;
    _link = static_cast<uint8_t>(link);
    Normalize();
}

std::string Syllable::ToText() const
{
    std::string out;
    uint8_t previous = 0;
    for (size_t i = 0; i < _syllableText.size(); ++i) {
        const uint8_t style = i < _attrs.size() ? _attrs[i].style : 0;
        const uint8_t bits = style & (kBold | kItalic | kUnderline);
        if (i == 0 ? bits != 0 : bits != (previous & (kBold | kItalic | kUnderline))) {
            if (bits & kBold)
                out += "\\b ";
            if (bits & kItalic)
                out += "\\i ";
            else if (!(bits & kBold) && i > 0)
                out += "\\n ";
            if (bits & kUnderline)
                out += "\\u ";
        }
        previous = style;
        const char c = _syllableText[i];
        const auto code = static_cast<unsigned char>(c);
        char buffer[32];
        if (c == '\\') {
            out += "\\backslash ";
        } else if (style >= kSymbol) {
            std::snprintf(buffer, sizeof buffer, "\\symbol{%03d}", code + ((style & kHighSymbol) ? 255 : 0));
            out += buffer;
        } else if (style & kNoteSign) {
            out += "\\note{";
            out += static_cast<char>(code + 47 + (code % 2 == 0 ? 1 : 0));
            if (code % 2 == 1)
                out += ".";
            out += "}";
        } else if (c == '\t') {
            out += "\\t ";
        } else if (c == ' ') {
            out += "~";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '%' || c == '&' || c == '-' || c == '=' || c == '_' || c == '{' || c == '}' || c == '~') {
            // A bare tilde reads back as a blank, so a real one is escaped.
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    switch (_link) {
    case kHyphen: out += "-"; break;
    case kExtender: out += "_"; break;
    case kElision: out += "="; break;
    default: break;
    }
    return out;
}

void Syllable::Serialize(BinaryStream& s)
{
    s.Serialize(_syllableText);
    s.Serialize(_style.slot);
    s.Serialize(_style.scale);
    s.Serialize(_width);
    if (s._writing && s._options[2]) {
        // An undo record leaves out where the layout put the syllable: reading an event measures
        // it again from its note, so the place is never read back, and a voice whose layout moved
        // since would otherwise differ from its record in every syllable and come back whole.
        int16_t none = 0;
        s.Serialize(none);
    } else {
        s.Serialize(_x);
    }
    s.Serialize(_userX);
    s.Serialize(_link);
    s.Serialize(_startsLink);
    s.Serialize(_continuesLink);
    s.Serialize(_halfSteps);
    if (s._writing) {
        // A short list is padded with its last attribute; a syllable without
        // attributes is written without any.
        std::vector<LyricCharAttr> attrs = _attrs;
        while (!attrs.empty() && attrs.size() < _syllableText.size())
            attrs.push_back(attrs.back());
        int32_t count = static_cast<int32_t>(attrs.size());
        s.Serialize(count);
        for (LyricCharAttr& a : attrs) {
            s.Serialize(a.font);
            s.Serialize(a.style);
        }
        return;
    }
    int32_t count = 0;
    s.Serialize(count);
    const int64_t left = s.BytesLeft();
    if (count < 0 || (left >= 0 && count > left / 2))
        s.Damaged("lyric syllable with " + std::to_string(count) + " attributes");
    if (count != 0 || _syllableText.empty()) {
        _attrs.resize(static_cast<size_t>(count));
        for (LyricCharAttr& a : _attrs) {
            s.Serialize(a.font);
            s.Serialize(a.style);
        }
    } else {
        // A syllable of plain characters is written without attributes. The list stays empty,
        // which reads as plain everywhere, so saving the record again gives the same bytes.
        DebugReportProblem("Lyrics error #17 while loading.");
        _attrs.clear();
    }
}

void Syllable::Dump() const
{
    std::string text = GetEscapedText();
    if (_continuesLink)
        text = ">" + text;
    if (_startsLink)
        text += ">";
    Trace(" %10s ", text.c_str());
    Trace("  (x=%4d w=%4d x1=%4d end=%2d, drawcont=%2d)\n", _x, _width, _x1, _linkEnd ? 1 : 0, _drawCont ? 1 : 0);
}
