// TextConversion.cpp: turning song texts and paths into text that the Oxel reader takes literally.
#include "zok2oxel/TextConversion.h"

#include "core/text/CodePage.h"

namespace QMB {

std::string ConvertUmlauts(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (static_cast<unsigned char>(c)) {
        case 0x81: out += '\xFC'; break;  // ü
        case 0x84: out += '\xE4'; break;  // ä
        case 0x8E: out += '\xC4'; break;  // Ä
        case 0x94: out += '\xF6'; break;  // ö
        case 0x99: out += '\xD6'; break;  // Ö
        case 0x9A: out += '\xDC'; break;  // Ü
        case 0x9E: out += '\xDF'; break;  // ß
        default: out += c; break;
        }
    }
    return out;
}

std::string DecodeSongText(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC7) {
            if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xC7)
                ++i;
            if (i + 1 < text.size()) {
                decoded += static_cast<char>(static_cast<unsigned char>(text[i + 1]) + 100);
                ++i;
            }
            continue;
        }
        decoded += text[i];
    }
    return ConvertUmlauts(decoded);
}

std::string EscapeMarkup(std::string_view text, TextUse use)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '@': out += "\\note{4}"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '\\': out += "\\backslash "; break;
        case '%': out += "\\%"; break;
        case '~':
            out += use == TextUse::Markup ? "\\char{126}" : "~";
            break;
        case '-':
            out += use == TextUse::Lyrics ? "\\-" : "-";
            break;
        case '=':   // a link sign of the lyrics reader, like '_'
            out += use == TextUse::Lyrics ? "\\=" : "=";
            break;
        case '_':
            out += use == TextUse::Lyrics ? "\\_" : "_";
            break;
        default: out += c; break;
        }
    }
    return out;
}

std::string ConvertText(std::string_view text, TextUse use)
{
    return EscapeMarkup(DecodeSongText(text), use);
}

std::string FirstMarkupCharacters(std::string_view markup, size_t count)
{
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    size_t at = 0;
    for (size_t taken = 0; taken < count && at < markup.size(); ++taken) {
        if (markup[at] != '\\' || at + 1 == markup.size()) {
            ++at;
            continue;
        }
        ++at;
        if (!isLetter(markup[at])) {
            ++at;  // an escaped sign: "\{", "\%", "\\" ...
            continue;
        }
        while (at < markup.size() && isLetter(markup[at]))
            ++at;
        // A named escape ends in its argument or its closing blank.
        if (at < markup.size() && markup[at] == '{') {
            const size_t close = markup.find('}', at);
            at = close == std::string_view::npos ? markup.size() : close + 1;
        } else if (at < markup.size() && markup[at] == ' ') {
            ++at;
        }
    }
    return std::string(markup.substr(0, at));
}

std::string PathForOxel(std::string_view utf8Path)
{
    std::string path = FromUtf8(utf8Path);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return path;
}

} // namespace QMB
