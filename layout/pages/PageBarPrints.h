// PageBarPrints.h: the layout of the bars a page shows, bar by bar, as a print to compare from
// one paint of the page to the next. A bar whose print changed (its place, its width and lead,
// its system's place and rows) has what it holds drawn elsewhere: a window that finds most of
// what it shows laid out so anew draws it whole at once instead of comparing its marks first.
// The print tells nothing about a bar whose layout stayed: its marks may still have changed.
#pragma once

#include "core/stream/CRect.h"

#include <cstdint>
#include <vector>

class Doc;

struct BarPrint
{
    // The page's frame the bar stands in, by its place among the page's entries (an undo that
    // puts a whole piece back puts another piece object in the same frame).
    int frame = 0;
    int bar = 0;
    uint64_t print = 0;
    // The bar's part of its system, from its first staff's top line to its last staff's bottom
    // line (1/100 mm from the page's top left corner).
    CRect box;
};

// The bars of the page's systems, piece by piece in the order the page draws them.
std::vector<BarPrint> BarPrintsOfPage(const Doc& doc, int page);
