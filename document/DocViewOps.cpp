// DocViewOps.cpp: the piece view's width and size, the music font of the document
// and the trace of the font metrics.
#include "document/Doc.h"

#include "core/diag/Trace.h"
#include "core/text/BoundedFormat.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "document/PieceLayoutOperations.h"
#include "document/PieceLayoutRecord.h"
#include "text/MusicFontManager.h"


namespace {

Piece* PieceFor(const Doc& doc, int index)
{
    if (!doc.GetActivePiece())
        return nullptr;
    return index < 0 ? doc.GetActivePiece() : doc.GetPiece(index);
}

}  // namespace

void Doc::SetPieceLineWidth(int width, int index)
{
    Piece* piece = PieceFor(*this, index);
    if (!piece)
        return;
    piece->_singleSystemWidth = width;
    piece->SetUpdateFlags(Piece::kLineBreaks);
    ThePieceFormatter().FormatSingleSystem(*piece);
}

CPoint Doc::GetPieceViewExtent(int index) const
{
    const Piece* piece = PieceFor(*this, index);
    if (!piece)
        return CPoint(0, 0);
    if (const SystemLine* system = piece->GetSystemOfBar(piece->_rollViewBar))
        return CPoint(ThePieceLayoutOperations().PlaceOfSystem(*system).width,
                      ThePieceLayoutOperations().BottomOffset(*system) + ThePieceLayoutOperations().HeightAbove(*system));
    // Not laid out yet: the width it will be given, and no height.
    return CPoint(piece->_singleSystemWidth < 0 ? 0 : piece->_singleSystemWidth, 0);
}

void Doc::SetMusicFont(const std::string& name)
{
    if (name == _musicFontName)
        return;
    MusicFontManager& manager = TheMusicFontManager();
    manager.SetMusicFont(name, false);
    _musicFontName = manager.GetName();
}

std::string Doc::DumpMusicMetricText() const
{
    const MusicFontManager& manager = TheMusicFontManager();
    std::string text = "Music font: " + manager.GetName() + "\n";
    for (int i = 0; i < manager.FontCount(); ++i) {
        const MusicFontEntry& entry = manager.GetEntry(i);
        text += FormatBounded(160, "%d: size=%d scale=%g height=%d displayheight=%d\n", i, entry.size,
                              static_cast<double>(entry.scale), entry.height, entry.displayHeight);
    }
    return text;
}

void Doc::DumpMusicMetric() const
{
    Trace("%s", DumpMusicMetricText().c_str());
}
