// ToldLayout.cpp: what the commands' tests hold a told layout against.
#include "commands/tests/ToldLayout.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <sstream>

std::string PlacesText(Piece& piece)
{
    std::ostringstream out;
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << i << ": bars " << s._firstBar << ".." << s._lastBar << " x " << s._x << " width "
            << s._width << " y " << s._y << " page " << s._pageIndex << "\n";
    }
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        out << "bar " << b << ": x " << bar._xPos << " end " << bar._endX << "\n";
    }
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (const Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next)
            out << "voice " << v << " bar " << e->_ibar << " time " << e->_time << " x " << e->GetX() << "\n";
    return out.str();
}

void FormatFromScratch(Doc& doc, Piece& piece)
{
    piece._format.reset();
    piece.Rebuild();
    doc.Reformat();
}

// What the window does after an undo or redo step: a piece that waits for its layout gets it.
void LayOutAfterStep(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        if (doc.GetPiece(i)->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify)) {
            doc.Reformat();
            return;
        }
}


// The first line in which two texts differ, or empty.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string p, q;
    while (true) {
        const bool morep = static_cast<bool>(std::getline(x, p));
        const bool moreq = static_cast<bool>(std::getline(y, q));
        if (!morep && !moreq)
            return {};
        if (!morep || !moreq || p != q)
            return "\"" + p + "\" against \"" + q + "\"";
    }
}
