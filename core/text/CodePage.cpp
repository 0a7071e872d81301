// CodePage.cpp: table-driven Windows-1252/1250 <-> UTF-8 conversion.
// No locale is consulted, so a user's locale can never change a file's bytes.
#include "core/text/CodePage.h"
#include "core/text/NativePath.h"

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <array>
#include <filesystem>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// 0x80..0x9F of Windows-1252; the undefined 0x81, 0x8D, 0x8F, 0x90, 0x9D keep
// their C1 code so that no byte is lost.
constexpr std::array<char32_t, 32> k1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80..0xFF of Windows-1250 (0x81, 0x83, 0x88, 0x90, 0x98 undefined).
constexpr std::array<char32_t, 128> k1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

const std::unordered_map<char32_t, unsigned char>& ReverseTable(CodePage page)
{
    static const auto build = [](CodePage p) {
        std::unordered_map<char32_t, unsigned char> m;
        for (int b = 0x80; b < 0x100; ++b)
            m.emplace(ByteToUnicode(static_cast<unsigned char>(b), p),
                      static_cast<unsigned char>(b));
        return m;
    };
    static const auto t1252 = build(CodePage::Windows1252);
    static const auto t1250 = build(CodePage::Windows1250);
    return page == CodePage::Windows1250 ? t1250 : t1252;
}

} // namespace

char32_t ByteToUnicode(unsigned char byte, CodePage page)
{
    if (byte < 0x80)
        return byte;
    if (page == CodePage::Windows1250)
        return k1250High[byte - 0x80];
    if (byte < 0xA0)
        return k1252High[byte - 0x80];
    return byte; // 0xA0..0xFF equal Latin-1
}

int UnicodeToByte(char32_t code, CodePage page)
{
    if (code < 0x80)
        return static_cast<int>(code);
    const auto& table = ReverseTable(page);
    auto it = table.find(code);
    return it == table.end() ? -1 : it->second;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A malformed sequence is one character: the lead byte and the continuation
// bytes that follow it (at most as many as the lead announces) are consumed
// together, so a cut or over-long sequence gives one replacement, not one per byte.
bool DecodeUtf8Checked(std::string_view in, size_t& pos, char32_t& code)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(in[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) {
        code = lead;
        return true;
    }
    int extra = 0;
    code = 0;
    if ((lead & 0xE0) == 0xC0) { extra = 1; code = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; code = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; code = lead & 0x07; }
    else {
        code = 0xFFFD;   // a stray continuation byte or no lead byte at all
        return false;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= in.size() || (byte(pos) & 0xC0) != 0x80) {
            code = 0xFFFD;   // cut off: the byte that ends it is not consumed
            return false;
        }
        code = (code << 6) | (byte(pos++) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;   // over-long, beyond Unicode, or a surrogate
        return false;
    }
    return true;
}

char32_t DecodeUtf8(std::string_view in, size_t& pos)
{
    char32_t code = 0;
    DecodeUtf8Checked(in, pos, code);
    return code;
}

namespace {

// The length of the run of plain ASCII bytes from `pos`: they stay as they are.
size_t AsciiRun(std::string_view text, size_t pos)
{
    const char* const s = text.data();
    const size_t size = text.size();
    size_t end = pos;
    // Sixteen or eight bytes at a time while none has its top bit set: a MusicXML
    // text of tens of megabytes is almost all ASCII.
#if defined(__SSE2__)
    while (end + 16 <= size) {
        const int top = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + end)));
        if (top != 0)
            return end + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(top))) - pos;
        end += 16;
    }
#endif
    constexpr uint64_t kTopBits = 0x8080808080808080ull;
    while (end + 8 <= size) {
        uint64_t word;
        std::memcpy(&word, s + end, 8);
        if (word & kTopBits)
            break;
        end += 8;
    }
    while (end < size && static_cast<unsigned char>(s[end]) < 0x80)
        ++end;
    return end - pos;
}

} // namespace

std::string ToUtf8(std::string_view text, CodePage page)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t pos = 0; pos < text.size();) {
        if (const size_t run = AsciiRun(text, pos); run > 0) {
            out.append(text.substr(pos, run));
            pos += run;
            continue;
        }
        AppendUtf8(out, ByteToUnicode(static_cast<unsigned char>(text[pos++]), page));
    }
    return out;
}

int FromUtf8InPlace(std::string& text, CodePage page)
{
    return FromUtf8InPlace(text, page, UnmappableCharacter());
}

int FromUtf8InPlace(std::string& text, CodePage page, const UnmappableCharacter& fallback)
{
    const std::string_view in(text);
    size_t read = AsciiRun(in, 0);
    size_t write = read;
    int bad = 0;
    while (read < in.size()) {
        if (const size_t run = AsciiRun(in, read); run > 0) {
            std::memmove(&text[write], &text[read], run);
            read += run;
            write += run;
            continue;
        }
        char32_t code = 0;
        const size_t start = read;
        const bool wellFormed = DecodeUtf8Checked(in, read, code);
        const int b = wellFormed ? UnicodeToByte(code, page) : -1;
        if (b < 0 && wellFormed && fallback) {
            // The replacement takes no more bytes than the sequence it stands for
            // (a character beyond the page takes two bytes or more): the text is
            // written behind the reading position all the same.
            char out[4];
            const size_t room = std::min<size_t>(sizeof out, read - start);
            const int n = fallback(code, out, room);
            if (n >= 0) {
                for (int i = 0; i < n && static_cast<size_t>(i) < room; ++i)
                    text[write++] = out[i];
                continue;
            }
        }
        if (b < 0)
            ++bad;
        text[write++] = b < 0 ? '?' : static_cast<char>(b);
    }
    text.resize(write);
    return bad;
}

std::string FromUtf8(std::string_view utf8, CodePage page, int* unmappable)
{
    std::string out;
    out.reserve(utf8.size());
    int bad = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        if (const size_t run = AsciiRun(utf8, pos); run > 0) {
            out.append(utf8.substr(pos, run));
            pos += run;
            continue;
        }
        char32_t code = 0;
        const bool wellFormed = DecodeUtf8Checked(utf8, pos, code);
        const int b = wellFormed ? UnicodeToByte(code, page) : -1;
        if (b < 0) {
            out += '?';
            ++bad;
        } else {
            out += static_cast<char>(b);
        }
    }
    if (unmappable)
        *unmappable = bad;
    return out;
}

std::filesystem::path ToNativePath(std::string_view path)
{
    return std::filesystem::path(ToUtf8(path));
}

std::string FromNativePath(const std::filesystem::path& path)
{
    return FromUtf8(path.string());
}
