// AttachedText.cpp: helpers of the texts attached to bars and events.
#include "text/AttachedText.h"

#include "core/app/ProcessServices.h"
#include "document/MasterStaff.h"
#include "text/TextStyleManager.h"

#include <cmath>
#include <sstream>

namespace AttachedText {

void AppendStyleHead(const TextObject& text, std::string& out, const char* keyword)
{
    const TextStyleSlot* slot = text.GetStyleSlot();
    out += keyword;
    out += "{STYLE=\"";
    out += slot ? slot->_nameDe : std::string();
    out += "\"";
}

void AppendFormat(const TextObject& text, std::string& out)
{
    out += " ";
    std::ostringstream format;
    text.WriteFormatAttributes(format);
    out += format.str();
}

void AppendActionAndMarkup(const TextObject& text, std::string& out)
{
    if (text.HasAction())
        out += " action=\"" + text.GetAction() + "\"";
    out += "}";
    std::ostringstream markup;
    text.WriteMarkupBraced(markup);
    out += markup.str();
}

double StaffSizeFactor(const MasterStaff* staff)
{
    if (!staff || staff->_size <= 0)
        return 1.0;
    return static_cast<double>(staff->_size) / TextStyleManager::kRefScale;
}

int StaffScaleIndex(const MasterStaff* staff, TextStyleManager* manager)
{
    if (!staff || !manager)
        return -1;
    return manager->AddScale(staff->_size);
}

void FollowStaffScale(TextObject& text, const MasterStaff* staff)
{
    const TextStyleSlot* slot = text.GetStyleSlot();
    if (!slot || !slot->_scaled)
        return;
    const int index = StaffScaleIndex(staff, text.GetManager());
    if (index < 0)
        return;
    // The Font-IDs follow the new scale first; then presets edited since are taken.
    text.SetScale(index);
    text.RefreshStyle();
}

void UpdateScale(TextObject& text, const MasterStaff* staff)
{
    const int index = StaffScaleIndex(staff, text.GetManager());
    if (index >= 0)
        text.SetScale(index);
}

} // namespace AttachedText
