// StringUtils.cpp: small text helpers on 8-bit strings.
#include "core/text/StringUtils.h"

#include <climits>
#include <cstdio>

namespace {

bool IsTrimChar(char c)
{
    return kTrimChars.find(c) != std::string_view::npos;
}

std::string Trimmed(std::string_view s)
{
    size_t first = 0;
    size_t last = s.size();
    while (first < last && IsTrimChar(s[first]))
        ++first;
    while (last > first && IsTrimChar(s[last - 1]))
        --last;
    return std::string(s.substr(first, last - first));
}

} // namespace

void Trim(std::string& s)
{
    s = Trimmed(s);
}

void TrimLeft(std::string& s)
{
    size_t first = 0;
    while (first < s.size() && IsTrimChar(s[first]))
        ++first;
    s.erase(0, first);
}

void TrimRight(std::string& s)
{
    size_t last = s.size();
    while (last > 0 && IsTrimChar(s[last - 1]))
        --last;
    s.erase(last);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

int32_t Val(std::string_view s)
{
    size_t i = 0;
    // The white space of the "C" locale, as a formatted stream skips it.
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int64_t value = 0;
    bool any = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        any = true;
        if (value <= int64_t(INT_MAX) + 1)
            value = value * 10 + (s[i] - '0');
    }
    if (!any)
        return 0;
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}

bool BeginsWithDigit(std::string_view s)
{
    return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

int ReplaceAll(std::string& s, std::string_view search, std::string_view replacement)
{
    if (search.empty())
        return 0;
    int count = 0;
    size_t pos = 0;
    while ((pos = s.find(search, pos)) != std::string::npos) {
        s.replace(pos, search.size(), replacement);
        pos += replacement.size();
        ++count;
    }
    return count;
}

bool NCCompareLeft(std::string_view s, std::string_view text)
{
    return s.size() >= text.size() && NCEqual(s.substr(0, text.size()), text);
}

bool NCCompareRight(std::string_view s, std::string_view text)
{
    return s.size() >= text.size() && NCEqual(s.substr(s.size() - text.size()), text);
}

bool NCEqual(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && NCCompare(a, b) == 0;
}

int NCCompare(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void Split(std::string_view text, char separator, std::vector<std::string>& out)
{
    SplitByString(text, std::string_view(&separator, 1), out);
}

void SplitByString(std::string_view text, std::string_view separator,
                   std::vector<std::string>& out)
{
    if (separator.empty()) {
        out.push_back(Trimmed(text));
        return;
    }
    size_t start = 0;
    for (;;) {
        const size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            out.push_back(Trimmed(text.substr(start)));
            return;
        }
        out.push_back(Trimmed(text.substr(start, pos - start)));
        start = pos + separator.size();
    }
}

void SplitInts(std::string_view text, char separator, std::vector<int>& out)
{
    std::vector<std::string> pieces;
    Split(text, separator, pieces);
    for (const std::string& piece : pieces)
        if (!piece.empty())
            out.push_back(Val(piece));
}

std::string Join(const std::vector<int>& values, char separator)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += separator;
        out += std::to_string(values[i]);
    }
    return out;
}

std::string FormatMilliseconds(int milliseconds)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d:%02d'%2d", milliseconds / 60000,
                  (milliseconds / 1000) % 60, (milliseconds % 1000) / 10);
    return buffer;
}

std::string IntToString(int32_t value)
{
    return std::to_string(value);
}

std::string UIntToString(uint32_t value)
{
    return std::to_string(value);
}

std::string FloatToString(float value)
{
    // The default of a formatted output stream: %g with six digits.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string OxelQuoteText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out;
}
