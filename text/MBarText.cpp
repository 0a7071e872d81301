// MBarText.cpp: system texts.
#include "text/MBarText.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/AttachedText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

namespace {

TextStyleManager* PieceStyles(MasterBar* bar)
{
    return bar && bar->_piece ? bar->_piece->_pStyles : nullptr;
}

} // namespace

MBarText::MBarText(MasterBar* bar, const TextParams& params) : MBarText(bar, PieceStyles(bar), params) {}

MBarText::MBarText(MasterBar* bar, TextStyleManager* manager, const TextParams& params)
    : TextObject(manager, params)
{
    _pOwner = bar;
    xmode = SCALED;
}

const MasterStaff* MBarText::Staff() const
{
    const Piece* piece = _pOwner ? _pOwner->_piece : nullptr;
    if (piece && piece->_refStaff >= 0 && piece->_refStaff < static_cast<int>(piece->_staves.size()))
        return piece->_staves[piece->_refStaff];
    return nullptr;
}

double MBarText::StaffFactor() const
{
    if (_factorOverride > 0)
        return _factorOverride;
    return AttachedText::StaffSizeFactor(Staff());
}

void MBarText::ScaleOffsetY(double factor)
{
    AttachedText::FollowStaffScale(*this, Staff());
    MasterbarAddition::ScaleOffsetY(factor);
}

void MBarText::UpdateScale()
{
    AttachedText::UpdateScale(*this, Staff());
}

void MBarText::WriteText(std::string& out) const
{
    AttachedText::WriteBarTextLine<MasterbarAddition>(*this, out, "Systemtext");
}

std::unique_ptr<MasterbarAddition> MBarText::Clone() const
{
    auto copy = std::make_unique<MBarText>(_pOwner, GetManager(), TextParams::FromTextObject(*this));
    if (HasAction())
        copy->CreateAction(GetAction());
    copy->_factorOverride = _factorOverride;
    static_cast<SpannedPosition&>(*copy) = *this;
    return copy;
}

void MBarText::Serialize(BinaryStream& s)
{
    TextObject::SerializeShape(s);
    MasterbarAddition::Serialize(s);
}

void MBarText::Dump() const
{
    Trace("  x-Position: mode=%d xrel=%d xpos=%d, ", xmode, x, _x);
    Trace(" y=%d\n", _y);
    Trace("  \"%s\"\n", GetMarkupText().c_str());
}

void MBarText::SetPosition(int xv, int yv)
{
    AttachedText::SetScaledPosition(*this, xv, yv);
}

void MBarText::ChangeHRefPos(uint8_t hrefpos)
{
    AttachedText::ChangeHRefPos(*this, hrefpos);
}
