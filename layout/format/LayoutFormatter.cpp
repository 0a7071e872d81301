// LayoutFormatter.cpp: the piece's formatting passes, done by this library.
#include "layout/format/LayoutFormatter.h"

#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "layout/format/PieceLayout.h"


namespace {

class LayoutFormatter : public PieceFormatter
{
public:
    void PrepareFormatting(Piece& piece) override { piece.PrepareFormatting(); }
    void FormatToLines(Piece& piece) override
    {
        // A piece without systems is broken into lines whatever its flags say.
        if (piece.GetLayout().NumSystems() == 0)
            piece.SetUpdateFlags(Piece::kLineBreaks);
        piece.FormatToLines();
    }
    void FormatSingleSystem(Piece& piece) override { piece.FormatSingleSystem(); }
    void BreakIntoPages(Piece& piece) override
    {
        // A piece placed on a page (added music, a free piece) stands on that one page.
        if (piece._placement != VListElement::kFlow)
            piece.BreakIntoSinglePage();
        else
            piece.DistributeSystemsOnPages();
    }
};

}  // namespace

PieceFormatter& TheLayoutFormatter()
{
    static LayoutFormatter formatter;
    return formatter;
}
