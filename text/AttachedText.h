// AttachedText.h: what the texts attached to bars and events share: the
// rounding of reference-size positions, the tail of their Oxel line and the
// moves of their anchor.
#pragma once

#include "core/app/ProcessServices.h"
#include "text/TextObject.h"
#include "text/TextParagraph.h"

#include <cstdint>
#include <string>

class MasterStaff;
class TextStyleManager;

namespace AttachedText {

// The staff's size against the reference staff height (700): 1.0 without staff.
double StaffSizeFactor(const MasterStaff* staff);
// The scale index of the staff's reference height in the manager's scale
// list (added when missing); -1 without staff or manager.
int StaffScaleIndex(const MasterStaff* staff, TextStyleManager* manager);
// A text of a scaled style takes the staff's scale index and its style again.
void FollowStaffScale(TextObject& text, const MasterStaff* staff);
// Any text takes the staff's scale index (Font-IDs derived, formatted) when it differs.
void UpdateScale(TextObject& text, const MasterStaff* staff);
// The keyword, "{STYLE=" and the quoted style name.
void AppendStyleHead(const TextObject& text, std::string& out, const char* keyword);

// " " and the format attributes.
void AppendFormat(const TextObject& text, std::string& out);

// The action (if any), the closing brace and the braced markup.
void AppendActionAndMarkup(const TextObject& text, std::string& out);

// The Oxel line of a bar's text: reference-size y and x, then the addition's
// own keys (`Addition` is the bar addition base), format, action and markup.
template <class Addition, class T>
void WriteBarTextLine(const T& text, std::string& out, const char* keyword)
{
    const double f = text.StaffFactor();
    const int xv = (text.xmode == T::FIXED || text.xmode == T::LINKED) ? Round(text.x / f) : text.x;
    const int yv = Round(-text._y / f);
    AppendStyleHead(text, out, keyword);
    out += " y=" + std::to_string(yv) + " x=" + std::to_string(xv);
    text.Addition::WriteText(out);
    AppendFormat(text, out);
    AppendActionAndMarkup(text, out);
}

// Reference-size values from the Oxel reader, scaled by the text's staff factor.
template <class T>
void SetScaledPosition(T& text, int xv, int yv)
{
    const double f = text.StaffFactor();
    text._y = Round(yv * f);
    if (text.xmode == T::FIXED || text.xmode == T::LINKED)
        text.x = static_cast<int16_t>(Round(xv * f));
    else
        text.x = static_cast<int16_t>(xv);
}

// Changes the horizontal anchor of a bar's text without moving the text.
template <class T>
void ChangeHRefPos(T& text, uint8_t hrefpos)
{
    const int w = text.GetBox().Width();
    const int d = HRefOffset(hrefpos, w) - HRefOffset(text.GetHRefPos(), w);
    if (d == 0)
        return;
    text._x += d;
    if (text.GetOwner())
        text.StoreXPos();
    text.SetHRefPos(hrefpos);
    text.MoveBox(-d, 0);
}

} // namespace AttachedText
