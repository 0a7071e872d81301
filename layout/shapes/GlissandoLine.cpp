// GlissandoLine.cpp: glissando lines: the wave or bar, the rotated text, parameters and record.
#include "layout/shapes/GlissandoLine.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/TextFont.h"

#include <cmath>
#include <cstring>

namespace {

const char* const kTextNames[] = {"NOTEXT", "AUTOTEXT", "GL", "GLISS", "GLISSANDO", nullptr};

int RoundHalfAway(double v)
{
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

GlissandoLine::GlissandoLine(MasterStaff* staff) : LineBase(staff)
{
    shape = LineBase::GLISSANDO;
}

const NameList& GlissandoLine::TextNames()
{
    static const NameList names(kTextNames);
    return names;
}

void GlissandoLine::SetStraight()
{
    shape = BEAMLINE;
    parm = 1;
}

const char* GlissandoLine::ChooseText(int length, int h) const
{
    switch (_glissText) {
    case GL: return "gl.";
    case GLISS: return "gliss.";
    case GLISSANDO: return "glissando";
    case AUTOTEXT:
        if (length < 1.5 * h)
            return "";
        if (length < 3 * h)
            return "gl.";
        if (length < 5 * h)
            return "gliss.";
        return "glissando";
    default: return "";
    }
}

void GlissandoLine::Draw(XDC& dc, CPoint origin)
{
    LineBase::Draw(dc, origin);
    if (_glissText == NOTEXT)
        return;
    const CPoint a = Device(dc, origin, _a);
    const CPoint e = Device(dc, origin, _e);
    const double dx = e.x - a.x, dy = e.y - a.y;
    const double angle = dx == 0 ? 0 : std::atan(dy / dx);
    // The staff size at the display scale: seven staff spaces' worth of music font.
    const int g = RoundHalfAway(700 * StaffScale() * dc.GetScale());
    const int h = g / 3;
    const int length = RoundHalfAway(std::hypot(dx, dy));
    const char* text = ChooseText(length, h);
    if (!*text || h <= 0)
        return;
    const double back = std::strcmp(text, "gl.") == 0 ? g / 6.0 : std::strcmp(text, "gliss.") == 0 ? h : 2.0 * h;
    // The midpoint, moved g/24 across the line to the text's side, then back along the line. A
    // wave reaches further from its line than a stroke: the text keeps clear of its crests by
    // the wave's reach and the letters' descent, or it is written over them.
    const bool below = (_glissFlags & kTextBelow) != 0;
    const double across = g / 24.0 + (shape == LineBase::GLISSANDO ? GlyphRowReach(dc, kGlissGlyph, !below) + h / 4.0 : 0);
    const double side = below ? -1.0 : 1.0;
    const double ux = length > 0 ? std::abs(dx) / length : 1, uy = length > 0 ? (dx >= 0 ? dy : -dy) / length : 0;
    const double x = (a.x + e.x) / 2.0 + side * uy * across - ux * back;
    const double y = (a.y + e.y) / 2.0 - side * ux * across - uy * back;
    LogFont lf;
    FillLogFont(lf, -h, TextFont::FaceOfCode('t'), true, true, false, 0);
    lf.escapement = RoundHalfAway(-angle * 1800 / 3.1415);
    lf.orientation = lf.escapement;
    const Font font(lf);
    dc.SelectFont(&font);
    const int oldAlign = dc.SetTextAlign((_glissFlags & kTextBelow) ? TA_TOP : TA_BOTTOM);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(_color);
    dc.DrawString(RoundHalfAway(x), RoundHalfAway(y), text);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.RestoreFont();
}

void GlissandoLine::AddParameters(ParTab& table)
{
    table.AddNamedUChar("text", &_glissText, &TextNames());
    LineBase::AddParameters(table);
}

void GlissandoLine::Serialize(BinaryStream& s)
{
    LineBase::Serialize(s);
    s.Serialize(_glissText);
    s.Serialize(_glissFlags);
}
