// NamedValues.cpp: the "{name=value ...}" loop shared by the readers' blocks.
#include "files/oxel/Parser.h"

#include "core/text/StringUtils.h"

bool Parser::ReadNamedValues(const NamedValue& value)
{
    SkipWhitespace();
    while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
        const std::string name = Upper(ReadWord());
        ExpectEquals();
        if (finished != 0)
            return false;
        if (!value(name))
            UnknownParameter(name);
        SkipWhitespace();
    }
    return true;
}
