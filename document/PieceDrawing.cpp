// PieceDrawing.cpp: a piece's block as Oxel text for the clipboard, copies of its
// layout settings, and the scale its drawing takes from the device context.
#include "document/Piece.h"

#include "document/Doc.h"
#include "document/DocFormats.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "text/MusicFontManager.h"
#include "text/TextBase.h"

#include <algorithm>
#include <memory>

bool Piece::CopyBlockAsOxel(std::string* text)
{
    if (_selectedBlocks.empty() || _pDoc == nullptr)
        return false;
    const SelectedBlock block = _selectedBlocks.front();
    // The copy is cut down to the block; the piece itself stays as it is.
    std::unique_ptr<Piece> copy = _pDoc->CopyOfPiece(*this);
    const int lastBar = std::clamp(block.lastBar, 0, copy->NumBars() - 1);
    const int firstBar = std::clamp(block.firstBar, 0, lastBar);
    if (lastBar + 1 < copy->NumBars())
        copy->DeleteBars(lastBar + 1, copy->NumBars() - lastBar - 1);
    if (firstBar > 0)
        copy->DeleteBars(0, firstBar);
    const int lastStaff = std::clamp(block.lastStaff, 0, copy->NumStaves() - 1);
    const int firstStaff = std::clamp(block.firstStaff, 0, lastStaff);
    for (int s = copy->NumStaves() - 1; s > lastStaff; --s)
        copy->DeleteStaff(s);
    for (int s = firstStaff - 1; s >= 0; --s)
        copy->DeleteStaff(s);
    copy->ClearSelection();

    const std::string oxel = TheOxelStorage().PieceMusicText(*copy);
    if (oxel.empty())
        return false;
    TheTextClipboard().SetMusic(oxel);
    if (text)
        *text = oxel;
    return true;
}

void Piece::CopyLayoutSettingsTo(Piece& other) const
{
    if (&other == this)
        return;
    other.lskip = lskip;
    other.rskip = rskip;
    other._leftIndent = _leftIndent;
    other._rightIndent = _rightIndent;
    other._autoIndent = _autoIndent;
    other._systemDist = _systemDist;
    other._systemMinSep = _systemMinSep;
    other._staffDist = _staffDist;
    other._detectSystemCollision = _detectSystemCollision;
    other._detectStaffCollision = _detectStaffCollision;
    other._systemSeparator = _systemSeparator;
    other._topSkip = _topSkip;
    other._topDist = _topDist;
    other._topMinGap = _topMinGap;
    other._topCollision = _topCollision;
    other._botDist = _botDist;
    other._botMinGap = _botMinGap;
    other._botCollision = _botCollision;
    other._postMinGap = _postMinGap;
    other._postMinGapStaff = _postMinGapStaff;
    other._titleSkip = _titleSkip;
    other._titleSpacing = _titleSpacing;
    other._postSpacing = _postSpacing;
    other._barNumbersAtBar = _barNumbersAtBar;
    other._barNumbersAtLine = _barNumbersAtLine;
    other._barNumbersOnScreen = _barNumbersOnScreen;
    other._hideFirstBarNumber = _hideFirstBarNumber;
    other._startBarNumPos = _startBarNumPos;
    other._barNumPos = _barNumPos;
    other._rehearsalStyle = _rehearsalStyle;
    other._titleLayout = _titleLayout;
    other._hsize = _hsize;
    other._wmode = _wmode;
    other._normalStaff = _normalStaff;
    other._smallStaff = _smallStaff;
    other._fullStaff = _fullStaff;
    other._normalSize = _normalSize;
    other._graceSize = _graceSize;
    other._cueSize = _cueSize;
    other._sysNameGap = _sysNameGap;
    other._firstName = _firstName;
    other._restName = _restName;
    other._sysNameAlign = _sysNameAlign;
    TheModelCommands().ScaleStaffSize(other, 1.0f);
    other.UpdateStaffFactors();
}

void Piece::PrepareDraw(XDC& dc) const
{
    MusicFontManager& fonts = TheMusicFontManager();
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    for (MasterStaff* staff : _staves)
        staff->SetDrawScale(dc.GetScale());
}
