// AttachedText.cpp: helpers of the texts attached to bars and events.
#include "text/AttachedText.h"

#include "text/TextStyleManager.h"

#include <cmath>
#include <sstream>

namespace AttachedText {

int RoundHalfAway(double v)
{
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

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

} // namespace AttachedText
