// OxelWriting.h: how Set lines spell strings, long texts, integers and reals, so the reader reads them back unchanged.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

// The smallest n (0..9) for which "]", n '=', "]" is not in the text; 10 when all are.
int GetLongBracketLevel(std::string_view text);
// Floats as the reader reads them: six significant digits, always with a
// '.' as decimal point whatever the process locale.
std::string OxelFloatText(double value);

// "Set name \"text\"" and a line end; nothing for an empty text.
void WriteOxelSetString(std::ostream& out, const std::string& text, const std::string& name);
// "Set name [[text]]" (long brackets of the level the text needs, CR LF
// turned into LF) and a line end; nothing for an empty text.
void WriteOxelSetLongString(std::ostream& out, const std::string& text, const std::string& name);
void WriteOxelSetInt(std::ostream& out, const std::string& name, int value);
void WriteOxelSetFloat(std::ostream& out, const std::string& name, float value);
