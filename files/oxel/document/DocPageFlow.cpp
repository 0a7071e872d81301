// DocPageFlow.cpp: the page-flow commands of the document reader: page texts
// ("Text", "AddText", "PageText", "Verbtext"), skips and page breaks.
#include "files/oxel/document/DocParser.h"

#include "document/Doc.h"
#include "files/oxel/markup/TextParameterReader.h"
#include "document/VListElement.h"
#include "text/MarkupReader.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"

#include <memory>

namespace {

TextParams ParamsForFirstStyle(Doc& doc)
{
    return TextParams::TextParamsForIndex(doc._pTextStyles.get(), 0);
}

// A saved line as a markup line: the line end's CR dropped (only when there is
// one), a trailing markup break dropped, the markup characters escaped.
std::string VerbatimLine(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\\\\") == 0)
        line.resize(line.size() - 2);
    std::string out;
    for (char c : line) {
        if (c == '\\')
            out += "\\backslash ";
        else if (c == '{')
            out += "\\{";
        else if (c == '}')
            out += "\\}";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string DocParser::VerbatimMarkup(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += VerbatimLine(line) + "\\\\";
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\\\") == 0)
        text.resize(text.size() - 2);
    return text;
}

void DocParser::ApplyPendingSpacing(VListElement& element)
{
    element.preSpace = nextPreSpace;
    nextPreSpace = 0;
    if (nextNoFormfeed) {
        element._flags = 255;
        nextNoFormfeed = false;
    }
}

void DocParser::ApplyPendingFlags(VListElement& element)
{
    if (nextInvisible)
        element._invisible = true;
    if (nextUnclickable)
        element._unclickable = true;
    nextInvisible = nextUnclickable = false;
}

void DocParser::CmdVSkip()
{
    SkipWhitespace();
    const int height = ReadLength();
    document->InsertVListElement(std::make_unique<VSkip>(document, height));
}

void DocParser::CmdNewPage()
{
    document->InsertVListElement(std::make_unique<Formfeed>(document, false));
    nextPreSpace = 0;
}

void DocParser::CmdAutoNewPage()
{
    document->InsertVListElement(std::make_unique<Formfeed>(document, true));
}

void DocParser::CmdText()
{
    TextParams params = ParamsForFirstStyle(*document);
    params._x = leftSkip;
    params._lskip = leftSkip;
    params._rskip = rightSkip;
    ReadTextParameters(*this, document->_pTextStyles.get(), params);
    SkipWhitespace();
    if (finished != 0)
        return;
    ReadTextMarkup(*this, params);
    if (finished != 0)
        return;
    auto* text = static_cast<VText*>(
        document->InsertVListElement(std::make_unique<VText>(document, params, VListElement::kFlow)));
    ApplyPendingSpacing(*text);
    ApplyPendingFlags(*text);
}

void DocParser::ReadPlacedText(unsigned char placement)
{
    TextParams params = ParamsForFirstStyle(*document);
    ReadTextParameters(*this, document->_pTextStyles.get(), params);
    // The parameter reader turns Y upwards; a placed text's y is written as it goes down the page.
    params._y = -params._y;
    SkipWhitespace();
    if (finished != 0)
        return;
    ReadTextMarkup(*this, params);
    if (finished != 0)
        return;
    document->InsertVListElement(std::make_unique<VText>(document, params, placement));
}

void DocParser::CmdAddText()
{
    ReadPlacedText(VListElement::kAttached);
}

void DocParser::CmdPageText()
{
    ReadPlacedText(VListElement::kFixed);
}

void DocParser::CmdVerbtext()
{
    TextStyleManager* styles = document->_pTextStyles.get();
    TextParams params = TextParams::TextParamsForStyle(styles, styles->GetListingStyle());
    params._lskip = leftSkip;
    params._rskip = rightSkip;
    ReadTextParameters(*this, styles, params);
    if (finished != 0)
        return;
    const std::string markup = VerbatimMarkup(savedLines);
    params._text.clear();
    params._attributes.clear();
    ReadMarkup(markup, params);
    document->InsertVListElement(std::make_unique<VText>(document, params, VListElement::kFlow));
}
