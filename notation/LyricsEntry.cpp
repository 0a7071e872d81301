// LyricsEntry.cpp: parsing entered and read lyric texts into syllables and prefixes.
#include "notation/LyricsEntry.h"

#include "core/lua/CLua.h"
#include "notation/EventLyrics.h"

#include <cstdlib>

int LyricLinkOfSign(char c)
{
    switch (c) {
    case '-':
        return LyricSyllable::kHyphen;
    case '_':
        return LyricSyllable::kExtender;
    case '=':
        return LyricSyllable::kElision;
    default:
        return LyricSyllable::kNoLink;
    }
}

namespace {

bool SeparatesPrefix(char c, const LyricCharAttr& a)
{
    return c == '&' && a.style < 0x20;
}

void EnsureLine(EventLyrics& lyrics, int line)
{
    while (lyrics.GetCount() <= line)
        lyrics.AppendLine();
}

// The syllable part: empty, a lone link sign, or a text with a final link sign.
void SetSyllablePart(Syllable& s, std::string text, std::vector<LyricCharAttr> attrs, bool signIsLiteral)
{
    if (text.empty()) {
        s.Clear(LyricSyllable::kNoLink);
        return;
    }
    const int last = LyricLinkOfSign(text.back());
    if (text.size() == 1 && last != 0 && !signIsLiteral) {
        s.Clear(last);
        return;
    }
    int link = 0;
    if (last != 0 && !signIsLiteral) {
        link = last;
        text.pop_back();
        if (attrs.size() > text.size())
            attrs.resize(text.size());
    }
    s.Set(text, attrs, 0, link);
}

}  // namespace

void LyricsFromStyledText(const std::string& text, const std::vector<LyricCharAttr>& attrs, EventLyrics& lyrics,
                          int line)
{
    if (line < 0)
        return;
    EnsureLine(lyrics, line);
    std::vector<LyricCharAttr> a = attrs;
    a.resize(text.size());
    std::string rest = text;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!SeparatesPrefix(text[i], a[i]))
            continue;
        lyrics.EnablePrefixes();
        Syllable* prefix = lyrics.GetPrefix(line);
        prefix->Set(text.substr(0, i), std::vector<LyricCharAttr>(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(i)),
                    0, LyricSyllable::kNoLink);
        rest = text.substr(i + 1);
        a.erase(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(i + 1));
        break;
    }
    SetSyllablePart(*lyrics.GetSyllable(line), rest, a, false);
}

void UnescapeLyricText(const std::string& text, std::string& chars, std::vector<LyricCharAttr>& attrs)
{
    chars.clear();
    attrs.clear();
    uint8_t style = 0;
    bool lastWasSwitch = false;
    const auto add = [&](char c, uint8_t extra) {
        lastWasSwitch = false;
        chars += c;
        attrs.push_back(LyricCharAttr{0, static_cast<uint8_t>(style | extra)});
    };
    // "\word " or "\word{arg}": the word and, when braced, the argument.
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '~') {
            add(' ', 0);
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            add(c, 0);
            ++i;
            continue;
        }
        const char n = text[i + 1];
        if (!(n >= 'a' && n <= 'z')) {   // "\&", "\-", "\"", "\%" ...: the character itself
            add(n, 0);
            i += 2;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && text[j] >= 'a' && text[j] <= 'z')
            ++j;
        const std::string word = text.substr(i + 1, j - i - 1);
        std::string arg;
        bool braced = false;
        if (j < text.size() && text[j] == '{') {
            const size_t close = text.find('}', j);
            if (close != std::string::npos) {
                arg = text.substr(j + 1, close - j - 1);
                j = close + 1;
                braced = true;
            }
        } else if (j < text.size() && text[j] == ' ') {
            ++j;
        }
        const bool isSwitch = !braced && (word == "b" || word == "i" || word == "n" || word == "u");
        if (isSwitch) {
            // A run of switches before a character states its whole style.
            if (!lastWasSwitch)
                style = 0;
            if (word == "b")
                style = static_cast<uint8_t>(style | Syllable::kBold);
            else if (word == "i")
                style = static_cast<uint8_t>(style | Syllable::kItalic);
            else if (word == "u")
                style = static_cast<uint8_t>(style | Syllable::kUnderline);
        } else if (word == "relax" && braced) {
            // A prefix with escapes is written wrapped in "\relax{...}".
            std::string inner;
            std::vector<LyricCharAttr> innerAttrs;
            UnescapeLyricText(arg, inner, innerAttrs);
            chars += inner;
            attrs.insert(attrs.end(), innerAttrs.begin(), innerAttrs.end());
        } else if (word == "backslash") {
            add('\\', 0);
        } else if (word == "t" && !braced) {
            add('\t', 0);
        } else if (word == "symbol" && braced) {
            const int number = std::atoi(arg.c_str());
            if (number > 0 && number <= 510) {
                const bool high = number > 255;
                add(static_cast<char>(high ? number - 255 : number),
                    static_cast<uint8_t>(Syllable::kSymbol | (high ? Syllable::kHighSymbol : 0)));
            }
        } else if (word == "note" && braced && !arg.empty() && arg[0] >= '0' && arg[0] <= '9') {
            const bool dotted = arg.size() > 1 && arg[1] == '.';
            add(static_cast<char>(arg[0] - (dotted ? 47 : 48)), Syllable::kNoteSign);
        } else {
            // An unknown escape stays part of the text.
            for (size_t k = i; k < j; ++k)
                add(text[k], 0);
        }
        i = j;
        lastWasSwitch = isSwitch;
        continue;
    }
}

void LyricsFromText(const std::string& text, EventLyrics& lyrics, int line)
{
    if (line < 0)
        return;
    EnsureLine(lyrics, line);
    // Split at the first "&" and take the link sign before reading escapes,
    // so that "\&" and "\-" stay characters.
    size_t split = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == '&') {
            split = i;
            break;
        }
    }
    std::string body = text;
    if (split != std::string::npos) {
        std::string chars;
        std::vector<LyricCharAttr> attrs;
        UnescapeLyricText(text.substr(0, split), chars, attrs);
        lyrics.EnablePrefixes();
        lyrics.GetPrefix(line)->Set(chars, attrs, 0, LyricSyllable::kNoLink);
        body = text.substr(split + 1);
    }
    int link = 0;
    if (!body.empty()) {
        const int sign = LyricLinkOfSign(body.back());
        const bool escaped = body.size() >= 2 && body[body.size() - 2] == '\\' &&
                             (body.size() < 3 || body[body.size() - 3] != '\\');
        if (sign != 0 && !escaped) {
            link = sign;
            body.pop_back();
        }
    }
    Syllable& s = *lyrics.GetSyllable(line);
    if (body.empty()) {
        s.Clear(link);
        return;
    }
    std::string chars;
    std::vector<LyricCharAttr> attrs;
    UnescapeLyricText(body, chars, attrs);
    s.Set(chars, attrs, 0, link);
}

Syllable& GetLyricsSyllableAt(std::vector<std::unique_ptr<EventLyrics>>& list, int item, int line)
{
    while (static_cast<int>(list.size()) <= item)
        list.push_back(std::make_unique<EventLyrics>());
    EventLyrics& lyrics = *list[static_cast<size_t>(item)];
    EnsureLine(lyrics, line);
    return *lyrics.GetSyllable(line);
}

std::string StripLyricsNumber(const std::string& text)
{
    static const char kSource[] = "function striplyricsnumber(t) return t:gsub('%d+%s*%.?[%s~]*','') end";
    LuaStatePtr L = CLua::CreateStateFromString(kSource, CLua::kLevelString);
    if (!L)
        return text;
    std::string out;
    if (CLua::CallFunction(L.get(), "striplyricsnumber", "s>S", text.c_str(), &out) != 0)
        return text;
    return out;
}
