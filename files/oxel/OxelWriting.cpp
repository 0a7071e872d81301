// OxelWriting.cpp: spelling values in Oxel Set lines.
#include "files/oxel/OxelWriting.h"

#include "core/text/StringUtils.h"

#include <charconv>
#include <ostream>

int GetLongBracketLevel(std::string_view text)
{
    for (int n = 0; n < 10; ++n) {
        const std::string closing = "]" + std::string(static_cast<size_t>(n), '=') + "]";
        if (text.find(closing) == std::string_view::npos)
            return n;
    }
    return 10;
}

std::string OxelFloatText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

void WriteOxelSetString(std::ostream& out, const std::string& text, const std::string& name)
{
    if (text.empty())
        return;
    out << "Set " << name << " \"" << OxelQuoteText(text) << "\"\n";
}

void WriteOxelSetLongString(std::ostream& out, const std::string& text, const std::string& name)
{
    if (text.empty())
        return;
    std::string body = text;
    ReplaceAll(body, "\r\n", "\n");
    const int level = GetLongBracketLevel(body);
    const std::string equals(static_cast<size_t>(level), '=');
    out << "Set " << name << ' ' << '[' << equals << '[' << body << ']' << equals << ']' << '\n';
}

void WriteOxelSetInt(std::ostream& out, const std::string& name, int value)
{
    out << "Set " << name << ' ' << std::to_string(value) << '\n';   // never the stream's grouping
}

void WriteOxelSetFloat(std::ostream& out, const std::string& name, float value)
{
    out << "Set " << name << ' ' << OxelFloatText(value) << '\n';
}
