// FileCharacters.cpp: music signs, nearest forms and the report of the
// characters a MusicXML file holds beyond the model's code page.
#include "interchange/musicxml/FileCharacters.h"

#include "text/MarkupReader.h"

#include <cctype>
#include <cstdio>

namespace {

struct Sign
{
    char32_t code;
    char letter;
};

// Unicode's music signs, their forms in the music-symbol block and in the
// standard music font's private area (some programs write those into texts).
constexpr Sign kSigns[] = {
    {0x266D, 'b'}, {0x266E, 'n'}, {0x266F, '#'}, {0x1D12A, 'x'}, {0x1D12B, 'd'},
    {0xE260, 'b'}, {0xE261, 'n'}, {0xE262, '#'}, {0xE263, 'x'}, {0xE264, 'd'},
    {0x2669, 'q'}, {0x266A, 'e'}, {0x266B, 'e'}, {0x266C, 's'},
    {0x1D15E, 'h'}, {0x1D15F, 'q'}, {0x1D160, 'e'}, {0x1D161, 's'},
    {0xECA3, 'h'}, {0xECA5, 'q'}, {0xECA7, 'e'}, {0xECA9, 's'},
    // Dynamics of the music font's private area, written into texts in a music text face.
    {0xE520, 'P'}, {0xE522, 'F'}, {0xE52B, 'Q'}, {0xE52A, 'R'}, {0xE529, 'S'}, {0xE52C, 'M'},
    {0xE52D, 'N'}, {0xE52F, 'G'}, {0xE530, 'H'}, {0xE531, 'I'}, {0xE534, 'J'}, {0xE535, 'Z'},
    {0xE536, 'K'}, {0xE537, 'L'}, {0xE538, 'O'}, {0xE539, 'T'}, {0xE53B, 'U'}, {0xE53D, 'V'},
};

struct SignForm
{
    char letter;
    const char* symbol;   // the music-font symbol's name, or null
    int note;             // the note sign's code, or 0
    const char* name;     // for the report
};

constexpr SignForm kForms[] = {
    {'b', "accflat", 0, "flat sign"},          {'n', "accnatural", 0, "natural sign"},
    {'#', "accsharp", 0, "sharp sign"},        {'x', "accdblsharp", 0, "double sharp sign"},
    {'d', "accdblflat", 0, "double flat sign"}, {'h', nullptr, 2, "half note"},
    {'q', nullptr, 4, "quarter note"},         {'e', nullptr, 8, "eighth note"},
    {'s', nullptr, 16, "sixteenth note"},
    {'P', "dynp", 0, "dynamic p"},     {'F', "dynf", 0, "dynamic f"},       {'Q', "dynpp", 0, "dynamic pp"},
    {'R', "dynppp", 0, "dynamic ppp"}, {'S', "dynpppp", 0, "dynamic pppp"}, {'M', "dynmp", 0, "dynamic mp"},
    {'N', "dynmf", 0, "dynamic mf"},   {'G', "dynff", 0, "dynamic ff"},     {'H', "dynfff", 0, "dynamic fff"},
    {'I', "dynffff", 0, "dynamic ffff"}, {'J', "dynfp", 0, "dynamic fp"},   {'Z', "dynfz", 0, "dynamic fz"},
    {'K', "dynsf", 0, "dynamic sf"},   {'L', "dynsfp", 0, "dynamic sfp"},   {'O', "dynsfpp", 0, "dynamic sfpp"},
    {'T', "dynsfz", 0, "dynamic sfz"}, {'U', "dynsffz", 0, "dynamic sffz"}, {'V', "dynrfz", 0, "dynamic rfz"},
};

const SignForm* FormOf(char letter)
{
    for (const SignForm& f : kForms)
        if (f.letter == letter)
            return &f;
    return nullptr;
}

// Latin Extended-A (U+0100..U+017F) without accents; '*' where Windows-1252
// holds the letter itself (the decoder never asks for those).
constexpr char kLatinA[] = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOo**"
                           "**RrRrRrSsSsSs**TtTtTtUuUuUuUuUuUuWwYy*ZzZz**s";

// The nearest form of a character in Windows-1252 bytes; empty when it has none.
std::string NearestForm(char32_t c)
{
    switch (c) {
    case 0x0132: return "IJ";
    case 0x0133: return "ij";
    case 0x0150: return "\xD6";   // Hungarian long umlauts: the umlaut
    case 0x0151: return "\xF6";
    case 0x0170: return "\xDC";
    case 0x0171: return "\xFC";
    case 0x2010: case 0x2011: case 0x2012: case 0x2015: case 0x2212: return "-";
    case 0x2032: return "'";
    case 0x2033: return "\"";
    case 0x2044: return "/";
    case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006: case 0x2007: case 0x2008:
    case 0x2009: case 0x200A: case 0x202F: case 0x205F: return " ";
    default: break;
    }
    if (c >= 0x0100 && c <= 0x017F && kLatinA[c - 0x100] != '*')
        return std::string(1, kLatinA[c - 0x100]);
    return {};
}

// Signs and pictures with no form in a text: left out rather than shown as '?'.
bool IsSymbol(char32_t c)
{
    return c == 0x200B || c == 0xFEFF || (c >= 0x2190 && c <= 0x2BFF) || (c >= 0xE000 && c <= 0xF8FF) ||
           (c >= 0x1D100 && c <= 0x1D1FF) || (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0xFE00 && c <= 0xFE0F);
}

} // namespace

UnmappableCharacter FileCharacters::Fallback()
{
    return [this](char32_t code, char* out, size_t room) { return Replace(code, out, room); };
}

int FileCharacters::Replace(char32_t code, char* out, size_t room)
{
    for (const Sign& s : kSigns)
        if (s.code == code && room >= 2) {
            out[0] = kMusicSignMark;
            out[1] = s.letter;
            Note(code, std::string("the ") + FormOf(s.letter)->name);
            return 2;
        }
    const std::string near = NearestForm(code);
    if (!near.empty() && near.size() <= room) {
        for (size_t i = 0; i < near.size(); ++i)
            out[i] = near[i];
        Note(code, near == " " ? "a blank" : "\"" + near + "\"");
        return static_cast<int>(near.size());
    }
    if (IsSymbol(code)) {
        Note(code, "nothing");
        return 0;
    }
    Note(code, "\"?\"");
    return -1;
}

void FileCharacters::Note(char32_t code, std::string_view what)
{
    for (const auto& r : _replaced)
        if (r.first == code)
            return;
    _replaced.emplace_back(code, std::string(what));
}

std::string FileCharacters::Report() const
{
    if (_replaced.empty())
        return {};
    std::string text = "Characters that texts cannot hold were replaced:";
    const size_t shown = std::min<size_t>(_replaced.size(), 24);
    for (size_t i = 0; i < shown; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(_replaced[i].first));
        text += std::string(i ? ", " : " ") + code + " by " + _replaced[i].second;
    }
    if (_replaced.size() > shown)
        text += ", and " + std::to_string(_replaced.size() - shown) + " more";
    return text;
}

std::string MusicSignMarkup(char letter)
{
    const SignForm* f = FormOf(letter);
    if (!f)
        return {};
    if (f->symbol)
        return std::string("\\symbol{") + f->symbol + "}";
    return "\\note{" + std::to_string(f->note) + "}";
}

int MusicSignSymbol(char letter)
{
    const SignForm* f = FormOf(letter);
    return f && f->symbol ? SymbolArgument(f->symbol) : 0;
}

int MusicSignNote(char letter)
{
    const SignForm* f = FormOf(letter);
    return f ? f->note : 0;
}

std::string MusicSignDynamic(std::string_view text)
{
    constexpr std::string_view kDynamic = "dyn";
    std::string letters;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\xA0')
            continue;
        const SignForm* f = c == kMusicSignMark && i + 1 < text.size() ? FormOf(text[i + 1]) : nullptr;
        if (!f || !f->symbol || std::string_view(f->symbol).substr(0, kDynamic.size()) != kDynamic)
            return {};
        letters += f->symbol + kDynamic.size();
        ++i;
    }
    return letters;
}

std::string MusicSignsToMarkup(std::string_view text)
{
    if (text.find(kMusicSignMark) == std::string_view::npos)
        return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kMusicSignMark && i + 1 < text.size()) {
            const std::string markup = MusicSignMarkup(text[i + 1]);
            if (!markup.empty()) {
                out += markup;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string AccidentalTextSign(std::string_view value)
{
    static const std::pair<std::string_view, char> kValues[] = {
        {"flat", 'b'}, {"sharp", '#'}, {"natural", 'n'}, {"double-sharp", 'x'}, {"sharp-sharp", 'x'},
        {"flat-flat", 'd'},
    };
    for (const auto& [name, letter] : kValues)
        if (value == name)
            return std::string{kMusicSignMark, letter};
    return {};
}

std::string KeyLettersAsSigns(std::string_view name)
{
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    // Only beside another word with letters: an abbreviation of the sign's two letters alone
    // is a name ("Cb", "Cb.").
    const auto wordsWithLetters = [&](size_t skipFrom, size_t skipTo) {
        for (size_t i = 0; i < name.size(); ++i)
            if ((i < skipFrom || i >= skipTo) && letter(name[i]))
                return true;
        return false;
    };
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool starts = i == 0 || !letter(name[i - 1]);
        const bool key = c >= 'A' && c <= 'G' && i + 1 < name.size() && (name[i + 1] == 'b' || name[i + 1] == '#');
        const bool ends = i + 2 >= name.size() || !(letter(name[i + 2]) || name[i + 2] == '#');
        if (starts && key && ends && wordsWithLetters(i, i + 2)) {
            out += c;
            out += kMusicSignMark;
            out += name[i + 1];
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}
