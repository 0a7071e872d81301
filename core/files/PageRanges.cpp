// PageRanges.cpp: the page selection of batch printing.
//
// Grammar, after every character outside "0123456789,rRlLsS-$ " is dropped:
// pieces cut at ',' and trimmed. A one-character piece is "-" (all pages), a
// digit 1 to 9, "l"/"r" (left or right pages only) or "s"; "0" and "$" add
// nothing. A longer piece is "SS" in any case, a page number, or a range
// "first-last" where an empty first means the first page and an empty last
// the last page; parts behind a second '-' are ignored.
#include "core/files/PageRanges.h"

#include "core/text/StringUtils.h"

#include <cstdint>
#include <stdexcept>

namespace {

constexpr std::string_view kKeptChars = "0123456789,rRlLsS-$ ";

} // namespace

bool PageRanges::Parse(std::string_view text)
{
    _text.clear();
    for (char c : text)
        if (kKeptChars.find(c) != std::string_view::npos)
            _text += c;
    _side = BothSides;
    _ranges.clear();

    std::vector<std::string> pieces;
    SplitByString(_text, ",", pieces);
    for (const std::string& piece : pieces)
        ParsePiece(piece);
    return true;
}

void PageRanges::ParsePiece(const std::string& piece)
{
    if (piece.empty())
        return;
    if (piece.size() == 1) {
        const char c = piece[0];
        if (c == '-')
            _ranges.emplace_back(0, -1);
        else if (c >= '1' && c <= '9')
            _ranges.emplace_back(c - '1', c - '1');
        else if (c == 'l' || c == 'L')
            _side = LeftPagesOnly;
        else if (c == 'r' || c == 'R')
            _side = RightPagesOnly;
        else if (c == 's' || c == 'S')
            _sFlag = 1;
        return;
    }
    std::vector<std::string> parts;
    Split(piece, '-', parts);
    if (parts.size() == 1) {
        if (Upper(piece) == "SS")
            _ssFlag = 1;
        else {
            const int v = ParsePageNumber(piece);
            _ranges.emplace_back(v, v);
        }
        return;
    }
    const int first = parts[0].empty() ? 0 : ParsePageNumber(parts[0]);
    const int last = parts[1].empty() ? -1 : ParsePageNumber(parts[1]);
    _ranges.emplace_back(first, last);
}

int PageRanges::ParsePageNumber(std::string_view text)
{
    if (!text.empty() && text[0] == '$') {
        const int n = Val(text.substr(1));
        // "$-2147483648": its negation does not fit, so the nearest int stands in.
        return n == 0 ? -1 : (n == INT32_MIN ? INT32_MAX : -n);
    }
    // Val gives 0 for a text that is no number, so that becomes -1 as well.
    const int v = Val(text);
    return v == INT32_MIN ? INT32_MIN : v - 1;
}

std::vector<int> PageRanges::Expand() const
{
    // A mistyped range ("1-2000000000") must not exhaust memory.
    int64_t total = 0;
    for (const auto& [first, last] : _ranges) {
        if (last >= first)
            total += int64_t(last) - first + 1;
        if (total > kMaxExpandedPages)
            throw std::runtime_error("The page selection '" + _text + "' names more than " +
                                     std::to_string(kMaxExpandedPages) + " pages.");
    }
    std::vector<int> out;
    out.reserve(static_cast<size_t>(total));
    for (const auto& [first, last] : _ranges)
        for (int64_t i = first; i <= last; ++i)
            out.push_back(static_cast<int>(i));
    return out;
}
