// StaffBarTexts.cpp: what a staff bar's texts and shapes share with the rest of the score:
// tempo texts, the walks of texts and shapes, styles, the bar's place in its system and its
// debug listing.
#include "voices/StaffBar.h"

#include "document/BarTime.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/PieceLayoutOperations.h"
#include "document/StaffBarDump.h"
#include "text/BarText.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"
#include "voices/StaffBarLeads.h"
#include "voices/StaffGeometry.h"
#include "voices/TempoText.h"
#include "voices/VoltaShape.h"

int StaffBar::GetStyleScaleIndex() const
{
    if (!_pMS || !_pMS->_pStyles)
        return 0;
    const std::vector<int32_t>& scales = _pMS->_pStyles->Scales();
    for (size_t i = 0; i < scales.size(); ++i)
        if (scales[i] == _pMS->_size)
            return static_cast<int>(i);
    return 0;
}

void StaffBar::OnTextNotify(int code, TextObject& text)
{
    if (code == 0)
        ApplyTempoText(GetPiece(), text, BarTime{GetBarIndex(), 0});
}

Piece* StaffBar::GetPiece() const
{
    return _pMS ? _pMS->_pPiece : nullptr;
}

int StaffBar::GetBarIndex() const
{
    return _pMB ? _pMB->GetIndex() : -1;
}

CPoint StaffBar::GetOrigin() const
{
    Piece* piece = GetPiece();
    const int bar = GetBarIndex();
    if (!piece || !_pMS || bar < 0)
        return CPoint(_pMB ? _pMB->_xPos : 0, 0);
    return CPoint(_pMB->_xPos, ThePieceLayoutOperations().StaffYAtBar(*piece, bar, _pMS->GetIndex()));
}

bool StaffBar::IsHiddenInSystem() const
{
    Piece* piece = GetPiece();
    const int bar = GetBarIndex();
    return piece && _pMS && bar >= 0 && ThePieceLayoutOperations().IsStaffHiddenAtBar(*piece, bar, _pMS->GetIndex());
}

void StaffBar::RefreshTextStyles()
{
    const int scale = GetStyleScaleIndex();
    for (StaffbarAddition* a : _additions)
        if (auto* text = dynamic_cast<BarText*>(a); text && text->GetManager()) {
            text->RefreshStyle();
            text->SetScale(scale);   // formats the text again when the size changed
        }
    if (_pVoltaShape)
        if (TextObject* text = _pVoltaShape->GetText(); text && text->GetManager())
            text->RefreshStyle();
}

void StaffBar::VisitTexts(TextVisitor& visitor)
{
    for (size_t i = 0; i < _additions.size(); ++i)
        if (auto* text = dynamic_cast<BarText*>(_additions[i])) {
            visitor._reserved2 = static_cast<int32_t>(i);
            visitor._type = 4;
            text->AcceptVisitor(visitor);
        }
    if (_pVoltaShape)
        if (TextObject* text = _pVoltaShape->GetText()) {
            visitor._reserved2 = -1;
            visitor._type = 3;
            text->AcceptVisitor(visitor);
        }
    visitor._type = DocumentLocation::kOther;
}

void StaffBar::VisitShapes(ShapeVisitor& visitor)
{
    for (StaffbarAddition* a : _additions)
        a->VisitShapes(visitor);
}

StaffUnits StaffBar::GetUnits() const
{
    return UnitsOfStaff(_pMS);
}

std::string StaffBar::DumpHeader() const
{
    return StaffBarDumpHeaderText(*this);
}

std::string StaffBar::Dump(int row) const
{
    return StaffBarDumpText(*this, row);
}
