// TextParameterReader.cpp: the parameter lists of text styles and texts.
#include "files/oxel/markup/TextParameterReader.h"

#include "core/lua/ParTab.h"
#include "core/text/StringUtils.h"
#include "files/oxel/Parser.h"
#include "files/oxel/ParserParamReader.h"
#include "notation/SpannedPosition.h"
#include "text/TextFont.h"
#include "text/TextNames.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <cctype>
#include <functional>
#include <memory>

namespace {

bool StartsWithDigit(const std::string& s)
{
    return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0]));
}

// A number, or the index of a name in the list (-1 when unknown).
int NumberOrName(const std::string& text, const NameList& names)
{
    if (StartsWithDigit(text) || (text.size() > 1 && text[0] == '-'))
        return Val(text);
    return names.Find(text);
}

std::string ReadValue(Parser& parser)
{
    std::string s;
    parser.ReadString(s);
    return s;
}

// The items of a list: `special` answers the names it knows (true when read).
template <class Special>
void ReadList(Parser& parser, const std::function<ParTab*()>& table, Special special)
{
    if (!parser.TryChar('{'))
        return;
    ParserParamReader reader(parser);
    int count = -1;   // the item's place in the list
    parser.ReadParameterBlock([&](const std::string& name) {
        ++count;
        if (special(name, count, true))
            return true;
        if (ParTabEntry* entry = table()->Find(name)) {
            entry->ReadParser(reader);
            return true;
        }
        return special(name, count, false);
    });
}

} // namespace

FontNameMap& TheFontNames()
{
    static FontNameMap names;
    return names;
}

void Parser::ReadFont(TextFont& font)
{
    SkipWhitespace();
    std::string face;
    ReadString(face);
    SkipWhitespace();
    const double size = ReadReal();
    SkipWhitespace();
    std::string style;
    int charset = 0;
    while (!TryChar('}')) {
        if (finished != 0 || AtEndOfInput())
            break;
        const std::string word = ReadWord();
        if (word.empty())
            break;
        if (Upper(word) == "CHARSET") {
            ExpectEquals();
            charset = ReadInt();
        } else {
            style = word;
        }
        SkipWhitespace();
    }
    font = TextFont::TextFontFromDesc(size, face, style);
    font.SetCharset(static_cast<uint8_t>(charset));
}

void ReadTextStyleParameters(Parser& parser, TextStyleSlot& style)
{
    ParTab tab;
    style.AddKeys(tab);
    auto special = [&](const std::string& name, int, bool before) {
        if (before)
            return false;   // the style's own keys come first
        if (name == "FONT") {
            if (parser.TryChar('{')) {
                parser.ReadFont(style._font);
            } else {
                const std::string fontName = ReadValue(parser);
                const auto found = TheFontNames().find(fontName);
                if (found != TheFontNames().end())
                    style._font = found->second;
                else
                    parser.Warning("Fontnamen '%s' nicht gefunden -> TODO...", fontName.c_str());
            }
        } else if (name == "STRETCH") {
            style._paragraph.stretch = static_cast<int16_t>(parser.ReadInt());
        } else if (name == "WMODE") {
            const std::string v = Upper(ReadValue(parser));
            if (v == "AUTO")
                style._widthMode = 0;
            else if (v == "FULL")
                style._widthMode = -1;
            else if (StartsWithDigit(v))
                style._widthMode = Val(v);
        } else if (name == "GROUP") {
            const std::string v = ReadValue(parser);
            if (StartsWithDigit(v)) {
                style._group = static_cast<int8_t>(Val(v));
            } else if (v == "Free Musictext") {
                style._group = 3;
                style._scaled = 1;
            } else {
                style._group = 1;
            }
        } else if (name == "SCALED") {
            style._scaled = parser.ReadInt() != 0 ? 1 : 0;
        } else {
            return false;
        }
        return true;
    };
    ReadList(parser, [&] { return &tab; }, special);
}

void ReadTextParameters(Parser& parser, TextStyleManager* manager, TextParams& params)
{
    std::unique_ptr<ParTab> tab = params.CreateFormatTable();
    auto special = [&](const std::string& name, int count, bool before) {
        if (before) {
            // STYLE comes before the table: the style's defaults are taken
            // and the later items see them.
            if (name != "STYLE")
                return false;
            const std::string styleName = ReadValue(parser);
            if (count != 0) {
                parser.Warning("Ignoriere style-Befehl '%s' innerhalb einer Text-Parameterliste", styleName.c_str());
                return true;
            }
            const TextStyleRef ref = manager ? manager->FindStyleRef(styleName) : TextStyleRef(0x8000, 0);
            if (!manager || (ref.slot & 0x8000) || ref.slot < 0) {
                parser.Warning("Ignoriere style-Paramter '%s' (Namen nicht g\xFCltig)", styleName.c_str());
                return true;
            }
            params._pManager = manager;
            params.SetStyle(ref);
            tab = params.CreateFormatTable();
            return true;
        }
        if (name == "TEXTCOLOR") {
            ReadValue(parser);
        } else if (name == "FONT") {
            const std::string fontName = ReadValue(parser);
            if (TheFontNames().find(fontName) == TheFontNames().end())
                parser.Warning("Fontnamen '%s' nicht gefunden -> TODO...", fontName.c_str());
        } else if (name == "XMODE") {
            const std::string v = ReadValue(parser);
            params._xmode = NumberOrName(v, SpannedPosition::XModeNames());
            if (params._xmode < 0 || params._xmode > 3) {
                parser.Warning("Falscher xmode-Wert %s", v.c_str());
                params._xmode = SpannedPosition::SCALED;
            }
        } else if (name == "ORIGIN") {
            const std::string v = ReadValue(parser);
            const int origin = NumberOrName(v, OriginNames());
            params._origin = static_cast<uint8_t>(origin < 0 ? 0 : origin);
            if (origin < 0 || params._xmode >= 1) {
                parser.Warning("Falscher origin-Wert %s", v.c_str());
                params._xmode = SpannedPosition::FIXED;
            }
        } else if (name == "XORIG") {
            const std::string v = ReadValue(parser);
            const int origin = NumberOrName(v, SpannedPosition::XOriginNames());
            params._origin = static_cast<uint8_t>(origin);
            if (origin < 0 || origin > 1) {
                parser.Warning("Falscher xorig-Wert %s", v.c_str());
                params._origin = 0;
            }
        } else if (name == "X") {
            params._x = parser.ReadLength();
        } else if (name == "Y") {
            params._y = -parser.ReadLength();
        } else if (name == "LEFTSKIP") {
            params._lskip = parser.ReadLength();
        } else if (name == "RIGHTSKIP") {
            params._rskip = parser.ReadLength();
        } else if (name == "STOPATEMPTYLINE") {
            params._stopAtEmptyLine = parser.ReadInt() != 0;
        } else if (name == "OBEYLINES") {
            params._newlineIsLineEnd = parser.ReadInt() != 0;
        } else if (name == "OBEYSPACES") {
            params._keepBlanks = parser.ReadInt() != 0;
        } else if (name == "W") {
            const std::string v = ReadValue(parser);
            if (StartsWithDigit(v)) {
                params._width = params._fixedWidth = Val(v);
            } else if (Upper(v) == "AUTO") {
                params._fixedWidth = 0;
            } else if (Upper(v) == "FULL") {
                params._fixedWidth = -1;
            }
        } else if (name == "WMODE") {
            const std::string v = Upper(ReadValue(parser));
            if (v == "AUTO")
                params._fixedWidth = 0;
            else if (v == "FULL")
                params._fixedWidth = -1;
            else if (v == "FIX")
                params._fixedWidth = 1;
        } else if (name == "PAGE") {
            params._page = parser.ReadInt();
        } else if (name == "ACTION") {
            params._action = ReadValue(parser);
        } else if (name == "GENERATORID") {
            params._generatorId = parser.ReadInt();
        } else {
            return false;
        }
        return true;
    };
    ReadList(parser, [&] { return tab.get(); }, special);
}
