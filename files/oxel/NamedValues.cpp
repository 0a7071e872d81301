// NamedValues.cpp: the "{name=value ...}" loops shared by the readers' blocks and parameter tables.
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

void Parser::ReadParameterBlock(const NamedValue& value)
{
    // Writers put a blank after the opening brace ("Creator{ program=...").
    SkipWhitespace();
    if (TryChar('}'))
        return;
    do {
        if (finished != 0 || AtEndOfInput())
            return;
        const std::string name = Upper(ReadWord());
        if (finished != 0)
            return;
        ExpectEquals();
        if (!value(name))
            UnknownParameter(name);
        SkipWhitespace();
    } while (!TryChar('}'));
}
