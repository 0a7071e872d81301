// TextParagraph.cpp: paragraph and anchor attributes.
#include "text/TextParagraph.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "text/TextNames.h"

bool TextParagraph::SetAlign(uint8_t a)
{
    const bool changed = align != a;
    align = a;
    return changed;
}

void TextParagraph::Serialize(BinaryStream& s)
{
    s.Serialize(parindent);
    s.Serialize(numindent);
    s.Serialize(align);
    s.Serialize(stretch);
}

void TextParagraph::AddKeys(ParTab& tab)
{
    tab.AddNamedUChar("align", &align, &AlignNames());
    tab.AddShort("parindent", &parindent);
    tab.AddChar("numindent", reinterpret_cast<char*>(&numindent));
    tab.AddShort("stretch", &stretch);
}

void TextRefPos::Serialize(BinaryStream& s)
{
    s.Serialize(hrefpos);
    s.Serialize(vrefpos);
}

void TextRefPos::AddKeys(ParTab& tab)
{
    tab.AddNamedUChar("hrefpos", &hrefpos, &HRefPosNames());
    tab.AddNamedUChar("vrefpos", &vrefpos, &VRefPosNames());
}

int HRefOffset(int hrefpos, int width)
{
    switch (hrefpos) {
    case kHRefCenter: return width / 2;
    case kHRefRight: return width;
    default: return 0;
    }
}
