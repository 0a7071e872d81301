// KeyCode.cpp: key texts both ways and the key-name table.
#include "Lib/widgets/KeyCode.h"

#include "core/text/Language.h"
#include "core/text/StringUtils.h"

#include <cstdio>

namespace {

// Name, code, English, German, Dutch, Danish. Bytes above 127 are Windows-1252.
const KeyNameRow kKeyNames[] = {
    {"Num0", 96, {"Num 0", "Num 0", "", ""}},
    {"Num1", 97, {"Num 1", "Num 1", "", ""}},
    {"Num2", 98, {"Num 2", "Num 2", "", ""}},
    {"Num3", 99, {"Num 3", "Num 3", "", ""}},
    {"Num4", 100, {"Num 4", "Num 4", "", ""}},
    {"Num5", 101, {"Num 5", "Num 5", "", ""}},
    {"Num6", 102, {"Num 6", "Num 6", "", ""}},
    {"Num7", 103, {"Num 7", "Num 7", "", ""}},
    {"Num8", 104, {"Num 8", "Num 8", "", ""}},
    {"Num9", 105, {"Num 9", "Num 9", "", ""}},
    {"NumMul", 106, {"Num *", "Num \xD7", "Num *", "Num *"}},
    {"NumDiv", 111, {"Num /", "Num \xF7", "Num /", "Num /"}},
    {"NumAdd", 107, {"Num +", "", "Num +", "Num +"}},
    {"NumSub", 109, {"Num -", "", "Num -", "Num -"}},
    {"NumDot", 110, {"Num .", "Num ,", "", ""}},
    {"Esc", 27, {"Esc", "", "", ""}},
    {"Tab", 9, {"Tab", "", "", ""}},
    {"Space", 32, {"Space", "Leertaste", "", "Mellemrumstast"}},
    {"Back", 8, {"Back", "", "", ""}},
    {"Enter", 13, {"Enter", "Eingabe", "", ""}},
    {"Del", 46, {"Del", "Entf", "", ""}},
    {"Ins", 45, {"Ins", "Einfg", "", ""}},
    {"Ctrl", 17, {"Ctrl", "Strg", "", ""}},
    {"Alt", 18, {"Alt", "", "", ""}},
    {"Shift", 16, {"Shift", "Umsch", "", ""}},
    {"F1", 112, {"F1", "", "", ""}},
    {"F2", 113, {"F2", "", "", ""}},
    {"F3", 114, {"F3", "", "", ""}},
    {"F4", 115, {"F4", "", "", ""}},
    {"F5", 116, {"F5", "", "", ""}},
    {"F6", 117, {"F6", "", "", ""}},
    {"F7", 118, {"F7", "", "", ""}},
    {"F8", 119, {"F8", "", "", ""}},
    {"F9", 120, {"F9", "", "", ""}},
    {"F10", 121, {"F10", "", "", ""}},
    {"F11", 122, {"F11", "", "", ""}},
    {"F12", 123, {"F12", "", "", ""}},
    {"Right", 39, {"Right", "Pfeil rechts", "", ""}},
    {"Left", 37, {"Left", "Pfeil links", "", ""}},
    {"Up", 38, {"Up", "Pfeil auf", "", "Pil op"}},
    {"Down", 40, {"Down", "Pfeil ab", "", "Pil ned"}},
    {"PgUp", 33, {"PgUp", "Bild auf", "", ""}},
    {"PgDown", 34, {"PgDown", "Bild ab", "", ""}},
    {"Home", 36, {"Home", "Pos1", "", ""}},
    {"End", 35, {"End", "Ende", "", ""}},
    {"#", 191, {"#", "", "", ""}},
    {"<", 226, {"<", "", "", ""}},
    {"Sub", 189, {"Sub", "Minus", "", ""}},
    {"Add", 187, {"Add", "Plus", "", ""}},
    {"Comma", 188, {"Comma", "Komma", "", ""}},
    {"Period", 190, {"Period", "Punkt", "", ""}},
    {"^", 220, {"^", "", "", ""}},
    {"\xC4", 222, {"\xC4", "", "", ""}},
    {"\xD6", 192, {"\xD6", "", "", ""}},
    {"\xDC", 186, {"\xDC", "", "", ""}},
#define TAVRIN_KEY_LETTER(c) {#c, #c[0], {#c, "", "", ""}}
    TAVRIN_KEY_LETTER(A), TAVRIN_KEY_LETTER(B), TAVRIN_KEY_LETTER(C), TAVRIN_KEY_LETTER(D),
    TAVRIN_KEY_LETTER(E), TAVRIN_KEY_LETTER(F), TAVRIN_KEY_LETTER(G), TAVRIN_KEY_LETTER(H),
    TAVRIN_KEY_LETTER(I), TAVRIN_KEY_LETTER(J), TAVRIN_KEY_LETTER(K), TAVRIN_KEY_LETTER(L),
    TAVRIN_KEY_LETTER(M), TAVRIN_KEY_LETTER(N), TAVRIN_KEY_LETTER(O), TAVRIN_KEY_LETTER(P),
    TAVRIN_KEY_LETTER(Q), TAVRIN_KEY_LETTER(R), TAVRIN_KEY_LETTER(S), TAVRIN_KEY_LETTER(T),
    TAVRIN_KEY_LETTER(U), TAVRIN_KEY_LETTER(V), TAVRIN_KEY_LETTER(W), TAVRIN_KEY_LETTER(X),
    TAVRIN_KEY_LETTER(Y), TAVRIN_KEY_LETTER(Z),
    TAVRIN_KEY_LETTER(1), TAVRIN_KEY_LETTER(2), TAVRIN_KEY_LETTER(3), TAVRIN_KEY_LETTER(4),
    TAVRIN_KEY_LETTER(5), TAVRIN_KEY_LETTER(6), TAVRIN_KEY_LETTER(7), TAVRIN_KEY_LETTER(8),
    TAVRIN_KEY_LETTER(9), TAVRIN_KEY_LETTER(0),
#undef TAVRIN_KEY_LETTER
    {nullptr, 0, {"", "", "", ""}},
};

// Upper case for the ASCII letters and the three umlauts; the umlauts may also
// come as UTF-8 from a file saved by a Linux editor.
std::string FoldKeyName(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0xBF) {
                c = static_cast<unsigned char>(0xC0 + (next - 0x80));
                ++i;
            }
        }
        if (c == 0xE4 || c == 0xF6 || c == 0xFC)   // ä ö ü
            c = static_cast<unsigned char>(c - 0x20);
        else if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        out += static_cast<char>(c);
    }
    return out;
}

int DisplaySlot()
{
    switch (GetLanguage()) {
    case kGerman: return 1;
    case kDutch: return 2;
    case kDanish: return 3;
    default: return 0;   // English, Swedish, French, Czech
    }
}

} // namespace

KeyCode::KeyCode(int keyCode, bool ctrl, bool shift, bool alt)
    : code(static_cast<int16_t>(keyCode)),
      modifiers(static_cast<uint16_t>((ctrl ? kCtrl : 0) | (shift ? kShift : 0) | (alt ? kAlt : 0)))
{
}

const KeyNameRow* KeyNameTable()
{
    return kKeyNames;
}

const KeyNameRow* FindKeyName(std::string_view name)
{
    const std::string wanted = FoldKeyName(name);
    for (const KeyNameRow* row = kKeyNames; row->name; ++row)
        if (FoldKeyName(row->name) == wanted)
            return row;
    return nullptr;
}

std::string KeyDisplayName(int code)
{
    for (const KeyNameRow* row = kKeyNames; row->name; ++row) {
        if (row->code != code)
            continue;
        const char* text = row->display[DisplaySlot()];
        return *text ? text : row->display[0];
    }
    return "#" + std::to_string(static_cast<uint16_t>(code));
}

bool KeyCode::Parse(std::string_view text)
{
    code = -1;
    modifiers = 0;
    if (text.empty())
        return false;
    std::string name;
    const size_t hyphen = text.find('-');
    // A lone "-" or a text ending in "-" names no key after the hyphen.
    if (hyphen == std::string_view::npos) {
        name = Upper(text);
    } else {
        const std::string mods = Upper(text.substr(0, hyphen));
        if (mods.find('C') != std::string::npos)
            modifiers |= kCtrl;
        if (mods.find('A') != std::string::npos)
            modifiers |= kAlt;
        if (mods.find('S') != std::string::npos)
            modifiers |= kShift;
        name = Upper(text.substr(hyphen + 1));
    }
    Trim(name);
    if (const KeyNameRow* row = FindKeyName(name))
        code = static_cast<int16_t>(row->code);
    return code != -1;
}

std::string KeyCode::GetShortText() const
{
    std::string text;
    if (IsCtrl())
        text += 'C';
    if (IsShift())
        text += 'S';
    if (IsAlt())
        text += 'A';
    if (!text.empty())
        text += '-';
    return text + KeyDisplayName(code);
}

std::string KeyCode::GetMenuText() const
{
    const bool german = GetLanguage() == kGerman;
    std::string text;
    if (IsCtrl())
        text += german ? "Strg+" : "Ctrl+";
    if (IsShift())
        text += german ? "Umsch+" : "Shift+";
    if (IsAlt())
        text += "Alt+";
    return text + KeyDisplayName(code);
}
