// StaffBarUpkeep.cpp: clearing a staff bar's attachments by kind, placing and scaling them,
// and the drawn piece of a volta over the bar.
#include "voices/StaffBar.h"

#include "notation/BarSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/StaffbarAddition.h"
#include "notation/SymbolBase.h"
#include "text/BarText.h"
#include "text/TextStyleSlot.h"
#include "voices/VoltaShape.h"

#include <algorithm>

namespace {

constexpr int kDynamicsCategory = 3;

bool IsDynamicsSymbol(const StaffbarAddition& a)
{
    const auto* symbol = dynamic_cast<const BarSymbol*>(&a);
    return symbol && symbol->GetSymbol()
           && GetMusicSymbolInfo(symbol->GetSymbol()->GetSymbolInfo()).category == kDynamicsCategory;
}

bool HasStyleNamed(const StaffbarAddition& a, const std::string& name)
{
    const auto* text = dynamic_cast<const BarText*>(&a);
    if (!text)
        return false;
    const TextStyleSlot* slot = text->GetStyleSlot();
    return slot && (slot->_key == name || slot->_nameEn == name || slot->_nameDe == name);
}

}  // namespace

template <class Pred>
void StaffBar::RemoveAdditionsIf(Pred pred)
{
    for (size_t i = 0; i < _additions.size();) {
        if (pred(*_additions[i])) {
            delete _additions[i];
            _additions.erase(_additions.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void StaffBar::RemoveTexts()
{
    RemoveAdditionsIf([](const StaffbarAddition& a) { return a.GetAdditionType() == StaffbarAddition::kBarText; });
}

void StaffBar::RemoveShapes()
{
    RemoveAdditionsIf([](const StaffbarAddition& a) { return a.GetAdditionType() == StaffbarAddition::kBarShape; });
}

void StaffBar::RemoveDynamics()
{
    RemoveAdditionsIf(IsDynamicsSymbol);
}

void StaffBar::RemoveTextsOfStyle(const std::string& style)
{
    RemoveAdditionsIf([&style](const StaffbarAddition& a) { return HasStyleNamed(a, style); });
}

void StaffBar::DeleteAdditions(std::vector<StaffbarAddition*>& list)
{
    for (StaffbarAddition* a : list)
        delete a;
    list.clear();
}

void StaffBar::PlaceAdditions()
{
    for (StaffbarAddition* a : _additions)
        a->ApplyXPos();
}

void StaffBar::Scale(double factor)
{
    for (StaffbarAddition* a : _additions)
        a->ScaleOffsetY(factor);
    if (_pVoltaShape)
        if (TextObject* text = _pVoltaShape->GetText(); text && text->GetManager())
            text->SetScale(GetStyleScaleIndex());
    _voltaY = static_cast<int16_t>(_voltaY * factor);   // toward zero
}

void StaffBar::CreateVoltaShape(VoltaSegment* segment, MasterStaff* staff, int bar, bool upwards)
{
    DeleteVoltaShape();
    _pVoltaShape = new VoltaShape(segment, staff, bar, _voltaY, upwards);
}

void StaffBar::UpdateVoltaShape(int bar)
{
    if (_pVoltaShape)
        _pVoltaShape->SetY(bar, _voltaY);
}
