// TextParams.cpp: the construction record of texts.
#include "text/TextParams.h"

#include "core/lua/ParTab.h"
#include "text/TextAttributes.h"
#include "text/TextStyleManager.h"

TextParams::TextParams() = default;

TextParams TextParams::TextParamsForStyle(TextStyleManager* manager, const TextStyleRef& style)
{
    TextParams p;
    p._pManager = manager;
    p._style = style;
    p.ApplyAllStyleDefaults();
    return p;
}

TextParams TextParams::TextParamsForIndex(TextStyleManager* manager, int index)
{
    return TextParamsForStyle(manager, manager->GetStyleRefAt(index));
}

void TextParams::ApplyAllStyleDefaults()
{
    ApplyStyleDefaults();
    if (!_pManager || !_pManager->IsValidSlot(_style))
        return;
    _fixedWidth = _width = _pManager->GetSlot(_style.slot)->_widthMode;
}

void TextParams::ApplyStyleDefaults()
{
    if (!_pManager || !_pManager->IsValidSlot(_style))
        return;
    const TextStyleSlot& slot = *_pManager->GetSlot(_style.slot);
    _frame = slot._frame;
    _refPos = slot._refPos;
    _paragraph = slot._paragraph;
}

void TextParams::SetStyle(const TextStyleRef& style)
{
    _style = style;
    ApplyAllStyleDefaults();
}

void TextParams::SetWidth(int32_t w)
{
    _width = _fixedWidth == -1 ? w : _fixedWidth;
}

void TextParams::SetFixedWidth(int32_t f, int32_t w)
{
    _fixedWidth = f;
    _width = f == -1 ? w : f;
}

void TextParams::AddChar(char c)
{
    _currentAttribute &= static_cast<uint16_t>(~(kAttrNote | kAttrSymbol | kAttrSymbolHigh));
    _text.push_back(c);
    _attributes.push_back(_currentAttribute);
}

void TextParams::PopFormat()
{
    if (_attributeStack.empty())
        return;
    _currentAttribute = _attributeStack.back();
    _attributeStack.pop_back();
}

void TextParams::AddFormatKeys(ParTab& tab)
{
    _frame.AddKeys(tab);
    _refPos.AddKeys(tab);
    _paragraph.AddKeys(tab);
}

std::unique_ptr<ParTab> TextParams::CreateFormatTable()
{
    auto tab = std::make_unique<ParTab>();
    AddFormatKeys(*tab);
    return tab;
}

const char* GetLoremText1()
{
    return "Lorem ipsum dolor sit amet, consectetuer adipiscing elit, sed diam nonummy nibh euismod "
           "tincidunt ut laoreet dolore magna aliquam erat volutpat. ";
}

const char* GetLoremText2()
{
    return "Lorem ipsum dolor sit amet, consectetuer adipiscing elit, sed diam nonummy nibh euismod "
           "tincidunt ut laoreet dolore magna aliquam erat volutpat. "
           "Ut wisi enim ad minim veniam, quis nostrud exerci tation ullamcorper suscipit lobortis nisl "
           "ut aliquip ex ea commodo consequat. Duis autem vel eum iriure dolor in hendrerit in vulputate ";
}

const char* GetLoremText()
{
    return "Lorem ipsum dolor sit amet, consectetuer adipiscing elit, sed diam nonummy nibh euismod "
           "tincidunt ut laoreet dolore magna aliquam erat volutpat. "
           "Ut wisi enim ad minim veniam, quis nostrud exerci tation ullamcorper suscipit lobortis nisl "
           "ut aliquip ex ea commodo consequat. Duis autem vel eum iriure dolor in hendrerit in vulputate "
           "velit esse molestie consequat, vel illum dolore eu feugiat nulla facilisis at vero eros et "
           "accumsan et iusto odio dignissim qui blandit praesent luptatum zzril delenit ";
}
