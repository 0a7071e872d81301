// MBarText.cpp: system texts.
#include "text/MBarText.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/AttachedText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

using AttachedText::RoundHalfAway;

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

double MBarText::StaffFactor() const
{
    if (_factorOverride > 0)
        return _factorOverride;
    const Piece* piece = _pOwner ? _pOwner->_piece : nullptr;
    if (piece && piece->_refStaff >= 0 && piece->_refStaff < static_cast<int>(piece->_staves.size())) {
        const MasterStaff* staff = piece->_staves[piece->_refStaff];
        if (staff && staff->_scale > 0)
            return staff->_scale;
    }
    return 1.0;
}

void MBarText::WriteText(std::string& out) const
{
    const double f = StaffFactor();
    const TextStyleSlot* slot = GetStyleSlot();
    const int xv = (xmode == FIXED || xmode == LINKED) ? RoundHalfAway(x / f) : x;
    const int yv = RoundHalfAway(-_y / f);
    out += "Systemtext{STYLE=\"";
    out += slot ? slot->_nameDe : std::string();
    out += "\" y=" + std::to_string(yv) + " x=" + std::to_string(xv);
    MasterbarAddition::WriteText(out);
    AttachedText::AppendFormat(*this, out);
    AttachedText::AppendActionAndMarkup(*this, out);
}

std::unique_ptr<MasterbarAddition> MBarText::Clone() const
{
    auto copy = std::make_unique<MBarText>(_pOwner, GetManager(), TextParams::FromTextObject(*this));
    if (HasAction())
        copy->CreateAction(GetAction());
    copy->_factorOverride = _factorOverride;
    copy->x = x;
    copy->x2 = x2;
    copy->xmode = xmode;
    copy->xorig = xorig;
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
