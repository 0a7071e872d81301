// TextFrame.cpp: text frame attributes.
#include "text/TextFrame.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "text/TextNames.h"

bool TextFrame::SetHMargin(int16_t v)
{
    const bool changed = hmargin != v;
    hmargin = v;
    return changed;
}

bool TextFrame::SetVMargin(int16_t v)
{
    const bool changed = vmargin != v;
    vmargin = v;
    return changed;
}

void TextFrame::SetFrameByName(const std::string& name)
{
    const int i = FrameNames().Find(name);
    frame = i < 0 ? 255 : static_cast<uint8_t>(i);
    framed = framed || frame != 0;
}

bool TextFrame::Differs(const TextFrame& o) const
{
    return hmargin != o.hmargin || vmargin != o.vmargin || fillcolor != o.fillcolor ||
           framecolor != o.framecolor || frameline != o.frameline || frame != o.frame ||
           spare != o.spare || filled != o.filled || (framed != o.framed && frame != 0);
}

void TextFrame::Serialize(BinaryStream& s)
{
    s.Serialize(hmargin);
    s.Serialize(vmargin);
    s.Serialize(frame);
    s.Serialize(filled);
    s.Serialize(frameline);
    s.Serialize(fillcolor);
    s.Serialize(framecolor);
    s.Serialize(spare);
    s.Serialize(framed);
    s.Serialize(frameSlot);
}

void TextFrame::AddKeys(ParTab& tab)
{
    tab.AddBool("filled", &filled);
    tab.AddColor("fillcolor", &fillcolor);
    tab.AddBool("framed", &framed);
    tab.AddNamedUChar("frame", &frame, &FrameNames());
    tab.AddColor("framecolor", &framecolor);
    tab.AddShort("frameline", &frameline);
    tab.AddShort("hmargin", &hmargin);
    tab.AddShort("vmargin", &vmargin);
}

void TextFrameSlot::Serialize(BinaryStream& s)
{
    s.Serialize(name);
    frame.Serialize(s);
}
