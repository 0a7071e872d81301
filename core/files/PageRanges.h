// PageRanges.h: the page selection of batch printing ("1-3,5,$1") and its
// expansion into zero-based page indices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PageRanges
{
public:
    enum Side : uint8_t { BothSides = 0, LeftPagesOnly = 1, RightPagesOnly = 2 };

    PageRanges() = default;

    // Keeps the text and parses it; never fails (unknown characters are
    // dropped, unreadable numbers become -1), so the result is always true.
    bool Parse(std::string_view text);

    // One page number: "$n" counts from the end ("$" and "$1" are the last
    // page, -1); otherwise the number minus one (-1 when there is none).
    static int ParsePageNumber(std::string_view text);

    // Every index of every range, in the order written; a range whose last
    // is below its first adds nothing. Negative indices pass unchanged.
    // Throws std::runtime_error when the ranges name more than
    // kMaxExpandedPages pages in all.
    std::vector<int> Expand() const;

    static constexpr int kMaxExpandedPages = 100000;

    const std::string& Text() const { return _text; }
    uint8_t GetSide() const { return _side; }
    bool SFlag() const { return _sFlag != 0; }
    bool SSFlag() const { return _ssFlag != 0; }
    const std::vector<std::pair<int32_t, int32_t>>& Ranges() const { return _ranges; }

private:
    void ParsePiece(const std::string& piece);

    std::string _text;
    uint8_t _side = BothSides;
    uint8_t _sFlag = 0;   // set by the piece "s"; a later Parse keeps it
    uint8_t _ssFlag = 0;  // set by the piece "SS"; a later Parse keeps it
    std::vector<std::pair<int32_t, int32_t>> _ranges;
};
