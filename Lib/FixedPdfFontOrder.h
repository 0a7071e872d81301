// FixedPdfFontOrder.h: the embedded fonts of a PDF file in one order in every run.
//
// Qt's PDF writer keeps the fonts a document uses in a hash table keyed by
// their faces, and writes them out, with the subset names it gives them, in
// the table's order. Qt seeds its hash tables afresh in every process, so two
// prints of one score by the same build listed their fonts in different
// orders and could not be compared byte for byte. While a FixedPdfFontOrder
// lives, the hash tables made take Qt's fixed seed, which gives each face the
// same place in every run; when the last one ends, the tables made later are
// seeded at random again (unless the process asked for the fixed seed itself,
// with QT_HASH_SEED=0). Tables made before keep the seed they were made with.
// For the GUI thread, where the printing happens.
#pragma once

class FixedPdfFontOrder
{
public:
    FixedPdfFontOrder();
    ~FixedPdfFontOrder();
    FixedPdfFontOrder(const FixedPdfFontOrder&) = delete;
    FixedPdfFontOrder& operator=(const FixedPdfFontOrder&) = delete;
};
