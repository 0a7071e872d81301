// SpannedPosition.cpp: binary record and Oxel keys of the horizontal placement record.
#include "notation/SpannedPosition.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/StringUtils.h"

#include <cctype>

namespace {

const char* const kXModeNames[] = {"FIXED", "LINKED", "SCALED", "CENTERED", ""};
const char* const kXOriginNames[] = {"INNER", "OUTER", ""};

bool ParseKeywordOrNumber(const std::string& value, const NameList& names, int& result)
{
    const int found = names.Find(value);
    if (found >= 0) {
        result = found;
        return true;
    }
    if (value.empty())
        return false;
    size_t i = (value[0] == '-' || value[0] == '+') ? 1 : 0;
    if (i >= value.size())
        return false;
    for (size_t k = i; k < value.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(value[k])))
            return false;
    result = Val(value);
    return true;
}

}  // namespace

const NameList& SpannedPosition::XModeNames()
{
    static const NameList names(kXModeNames);
    return names;
}

const NameList& SpannedPosition::XOriginNames()
{
    static const NameList names(kXOriginNames);
    return names;
}

void SpannedPosition::WriteText(std::string& out) const
{
    WriteModeAndOrigin(out, FIXED);
}

void SpannedPosition::WriteModeAndOrigin(std::string& out, uint8_t defaultMode) const
{
    if (xmode != defaultMode) {
        out += " xmode=";
        out += XModeNames().GetName(xmode);
    }
    if (xorig != INNER) {
        out += " xorig=";
        out += XOriginNames().GetName(xorig);
    }
}

void SpannedPosition::Serialize(BinaryStream& s)
{
    s.Serialize(x);
    s.Serialize(x2);
    s.Serialize(xmode);
    s.Serialize(xorig);
}

bool SpannedPosition::ParseXMode(const std::string& value, uint8_t& mode)
{
    int v = -1;
    if (ParseKeywordOrNumber(value, XModeNames(), v) && v >= FIXED && v <= CENTERED) {
        mode = static_cast<uint8_t>(v);
        return true;
    }
    mode = SCALED;
    return false;
}

bool SpannedPosition::ParseXOrigin(const std::string& value, uint8_t& origin)
{
    int v = -1;
    if (ParseKeywordOrNumber(value, XOriginNames(), v) && v >= INNER && v <= OUTER) {
        origin = static_cast<uint8_t>(v);
        return true;
    }
    origin = INNER;
    return false;
}
