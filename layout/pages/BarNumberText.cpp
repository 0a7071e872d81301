// BarNumberText.cpp: the bar-number text objects of a system and their places.
#include "layout/pages/BarNumberText.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

namespace {

int HalfAway(double v)
{
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

} // namespace

std::unique_ptr<TextObject> MakeBarNumberText(const Piece& piece, const std::string& text, const char* styleKey)
{
    TextStyleManager* styles = piece._pStyles;
    if (!styles)
        return nullptr;
    const int slot = styles->FindSlotByKey(styleKey);
    if (slot < 0)
        return nullptr;
    TextParams params = TextParams::TextParamsForStyle(styles, TextStyleRef(slot, 0));
    params._text = text;
    auto number = std::make_unique<TextObject>(styles, params);
    number->Format();
    return number;
}

std::string BarNumberString(const MasterBar& bar)
{
    std::string text = bar.GetNumberText();
    if (text.empty() && bar._number >= 0)
        text = std::to_string(bar._number);
    return text;
}

std::unique_ptr<TextObject> MakeBarNumberText(const Piece& piece, const MasterBar& bar, const char* styleKey)
{
    return MakeBarNumberText(piece, bar.GetNumberText(), styleKey);
}

CPoint BarNumberPlace(const Piece& piece, const MasterBar& bar, bool systemStart, int x, int lineY,
                      const MasterStaff* staff)
{
    const double scale = staff ? staff->_scale : 1.0;
    const CPoint offset = systemStart ? piece._startBarNumPos : piece._barNumPos;
    return CPoint(x + HalfAway(offset.x * scale) + bar._numberOffset.x,
                  lineY + HalfAway(offset.y * scale) + bar._numberOffset.y);
}
