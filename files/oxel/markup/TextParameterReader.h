// TextParameterReader.h: the parameter lists in braces that follow text styles
// ("NewStyle", "SetStyle") and texts (page, staff, system and event texts) in
// Oxel, and the font names that the "Font" command defines.
#pragma once

#include <map>
#include <string>

class Parser;
class TextFont;
class TextParams;
class TextStyleManager;
class TextStyleSlot;

// Font name -> font, filled by the document reader's "Font" command (a name
// keeps its first definition) and emptied when a reading run starts.
using FontNameMap = std::map<std::string, TextFont>;
FontNameMap& TheFontNames();

// Reads an optional "{NAME=value ...}" list into the style: the style's own
// keys, then FONT, STRETCH, WMODE, GROUP and SCALED. Nothing is read without
// the opening brace. Problems are warnings; reading goes on.
void ReadTextStyleParameters(Parser& parser, TextStyleSlot& style);

// Reads an optional parameter list into the text parameters: STYLE (as the
// first item only), the format keys, then TEXTCOLOR, FONT, XMODE, ORIGIN,
// XORIG, X, Y, LEFTSKIP, RIGHTSKIP, STOPATEMPTYLINE, OBEYLINES, OBEYSPACES,
// W, WMODE, PAGE, ACTION and GENERATORID.
void ReadTextParameters(Parser& parser, TextStyleManager* manager, TextParams& params);
