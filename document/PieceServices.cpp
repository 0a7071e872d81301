// PieceServices.cpp: the piece's scaled music fonts, its walks and refreshes, its placement
// as a normal or free piece, and the small forwards to the document and to staves.
#include "document/Piece.h"

#include "document/Doc.h"
#include "document/DocShapes.h"
#include "document/DocVisitors.h"
#include "document/MasterStaff.h"
#include "document/PieceFrame.h"
#include "notation/MoverSettings.h"
#include "notation/Slur.h"
#include "text/MusicFontManager.h"
#include "text/TextObject.h"
#include "text/TextVisitor.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// Formats every text it is handed again.
class TextReformatter : public TextVisitor
{
public:
    void VisitText(TextObject& text) override { text.Format(); }
};

} // namespace

// -- scaled music fonts

const ScaledMusicFont& Piece::GetScaledFont(int slot, int size)
{
    ScaledMusicFont& font = _scaledFonts[slot == 0 ? 0 : slot == 1 ? 1 : 2];
    if (font.size == size)
        return font;
    MusicFontManager& fonts = TheMusicFontManager();
    font.size = size;
    font.index[0] = fonts.GetFontIndexForPercent(size, _normalSize);
    font.index[1] = fonts.GetFontIndexForPercent(size, _graceSize);
    font.index[2] = fonts.GetFontIndexForPercent(size, _cueSize);
    return font;
}

// -- walks

void Piece::VisitStaves(StaffVisitor& visitor)
{
    VisitPieceStaves(*this, visitor);
}

void Piece::VisitShapes(ShapeVisitor& visitor)
{
    TheDocShapes().VisitPieceShapes(*this, visitor);
}

void Piece::VisitTextObjects(TextVisitor& visitor)
{
    VisitPieceTexts(*this, visitor);
}

void Piece::RefreshVoiceTextStyles()
{
    for (Voice* voice : _voices) {
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
            e->RefreshTextStyles();
        voice->RefreshLyrics();
    }
}

void Piece::RefreshSlurs()
{
    for (Voice* voice : _voices)
        for (SpannedObject* span : voice->_spans)
            if (auto* slur = dynamic_cast<Slur*>(span))
                slur->UpdateDirection();
}

void Piece::SetMultibarRestStyleAll()
{
    for (Voice* voice : _voices)
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
            if (auto* rest = dynamic_cast<MultibarRest*>(e))
                rest->_churchStyle = _oldStyleMultiRests;
}

void Piece::CollectGridSymbols(std::vector<ChordBase>& list) const
{
    for (const Voice* voice : _voices)
        for (const Event* e = voice->GetFirstEvent(); e; e = e->_next)
            e->CollectGrids(list);
}

void Piece::CollectChordSymbols(std::vector<ChordBase>& list) const
{
    for (const Voice* voice : _voices)
        for (const Event* e = voice->GetFirstEvent(); e; e = e->_next)
            e->CollectChords(list);
}

void Piece::RefreshTexts()
{
    RefreshHeaderStyles();
    for (TextObject* text : _header.text)
        if (text)
            text->Format();
    ArrangeHeaderTexts();
    SetHeaderTextWidth();
    SetUpdateFlags(kPages);
    TextReformatter reformat;
    VisitPieceTexts(*this, reformat);
    RefreshVoiceTextStyles();
}

// -- placement

void Piece::MakeFreePiece()
{
    SetPlacementMode(kFixed);
    const int margin = _pDoc ? _pDoc->_pageLayout.leftMargin : 0;
    if (!_pieceFrames.empty())
        _pos.x = _pieceFrames.front()->GetBounds().left - margin;
}

void Piece::MakeNormalPiece()
{
    SetPlacementMode(kFlow);
    if (!_pieceFrames.empty())
        _pos.x = _pieceFrames.front()->GetBounds().left;
}

void Piece::SetPosition(CPoint p)
{
    _pos = p;
    if (_placement == kAttached || _placement == kFixed)
        preSpace = p.y;
}

void Piece::PlaceAt(CPoint pageCorner, CPoint marginCorner, int y)
{
    if (_pieceFrames.empty())
        return;
    CPoint to;
    if (_placement == kAttached)
        to = CPoint(marginCorner.x, y);
    else if (_placement == kFixed)
        to = origin == 1 ? pageCorner : marginCorner;
    else
        return;
    _pieceFrames.front()->SetPos(CPoint(to.x + _pos.x, to.y + _pos.y));
}

int Piece::GetPrintableWidth() const
{
    return _pDoc ? _pDoc->_printableWidth : 19000;
}

int Piece::GetPrintableHeight() const
{
    return _pDoc ? _pDoc->_printableHeight : 27000;
}

double Piece::GetRollStretch() const
{
    return _pDoc ? _pDoc->_roleStretch : 1.0;
}

int Piece::GetIndex() const
{
    return _pDoc ? _pDoc->GetPieceIndex(this) : -1;
}

void Piece::NotifyDocument()
{
    if (_pDoc)
        _pDoc->NotifyDocChanged();
}

void Piece::SetSkipDragValue(const MoverSettings& settings)
{
    s_skipDragValue = settings.index;
}

bool Piece::HasOnePieceFrame() const
{
    return NumPieceFrames() == 1;
}

// -- staff forwards; a staff index outside the piece throws std::out_of_range

int Piece::SetStartClef(int staff, Clef clef)
{
    return GetStaff(staff)->SetStartClef(clef);
}

void Piece::SetClefChange(int staff, Clef clef, const BarTime& at)
{
    GetStaff(staff)->SetClefAt(clef, at);
}

void Piece::RemoveClefChange(int staff, const BarTime& at)
{
    GetStaff(staff)->RemoveClefChange(at);
}
