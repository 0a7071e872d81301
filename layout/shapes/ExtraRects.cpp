// Character tables, demonstration marks, play buttons and piano rolls.
#include "layout/shapes/ExtraRects.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "text/MusicFontManager.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kSpecTypeNames[] = {"MOUSECURSOR", "FOCUSRECT", nullptr};

uint32_t ScaledColor(uint32_t color, double f)
{
    auto channel = [&](int shift) {
        return static_cast<uint32_t>(std::min(255.0, ((color >> shift) & 0xFF) * f)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

}  // namespace

// ---------------------------------------------------------------- character tables

int CharTable::ChartKind() const
{
    if (file.empty() || file == "Tavrin" || file == "TavrinSchott" || file == "TavrinJazz" || file == "0")
        return 0;
    if (file == "TavrinA" || file == "1")
        return 1;
    return 2;
}

void CharTable::Draw(XDC& dc, CPoint origin)
{
    const int x = std::min(_a.x, _e.x) + origin.x, y = std::min(_a.y, _e.y) + origin.y;
    const int w = _box.Width(), h = _box.Height();
    // Every music face of this program is drawn with the one music font.
    if (ChartKind() == 2)
        TheMusicFontManager().DrawCharChart(dc, x, y, w, h, file);
    else
        TheMusicFontManager().DrawSymbolChart(dc, x, y, w, h);
    if (_state & kSelected)
        DrawSelection(dc, DeviceRect(dc, origin));
}

void CharTable::Serialize(BinaryStream& s)
{
    RectBase::Serialize(s);
    s.Serialize(file);
    s.Skip(8);
}

void CharTable::AddParameters(ParTab& table)
{
    AddRectParameters(table, false);
    table.AddStr("file", &file);
}

// ---------------------------------------------------------------- special rectangles

SpecialRect::SpecialRect(MasterStaff* staff) : RectBase(staff)
{
    SetSpecType(kMouseCursor);
}

const NameList& SpecialRect::SpecTypeNames()
{
    static const NameList names(kSpecTypeNames);
    return names;
}

void SpecialRect::SetSpecType(int value)
{
    spectype = value;
    if (value == kMouseCursor) {
        shape = kNormalRect;
        filled = false;
        framed = true;
        linethickness = 0;
    }
}

void SpecialRect::Draw(XDC& dc, CPoint origin)
{
    if (spectype == kMouseCursor) {
        _e = CPoint(_a.x + kCursorSize, _a.y + kCursorSize);
        Normalize();
        if (dc._showGuides)
            dc.DrawFocusRect(DeviceRect(dc, origin));
        // The pointer: an arrow with its tip at the start corner.
        const int x = dc.Scale(_a.x + origin.x) - 10, y = dc.Scale(_a.y + origin.y) - 10;
        const int s = std::max(dc.Scale(kCursorSize), 4);
        const CPoint arrow[] = {{x, y}, {x, y + s}, {x + s / 4, y + s * 3 / 4}, {x + s / 2, y + s},
                                {x + s * 5 / 8, y + s * 7 / 8}, {x + s * 3 / 8, y + s * 5 / 8}, {x + s * 2 / 3, y + s * 5 / 8}};
        const Pen outline(0, 1);
        const Brush fill(0xFFFFFF);
        dc.SelectPen(&outline);
        dc.SelectBrush(&fill);
        dc.DrawPolygon(arrow, 7);
        dc.RestoreObjects();
    } else if (spectype == kFocusRect) {
        dc.DrawFocusRect(DeviceRect(dc, origin));
    }
}

ShapeTool SpecialRect::CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p)
{
    if (spectype != kMouseCursor)
        return RectBase::CreateTool(holder, click, p);
    const int t = click.tolerance;
    if (!PointInNormRectTol(_box, p, t) || !PointNearPoint(_a.x, _a.y, p.x, p.y, t))
        return {};
    return CreateMoveTool(holder, click, _a, 1);
}

void SpecialRect::Serialize(BinaryStream& s)
{
    RectBase::Serialize(s);
    s.Serialize(spectype);
}

void SpecialRect::AddParameters(ParTab& table)
{
    RectBase::AddParameters(table);
    table.AddNamedInt("spectype", &spectype, &SpecTypeNames());
}

// ---------------------------------------------------------------- play buttons

ButtonRect::ButtonRect(MasterStaff* staff) : RectBase(staff)
{
    SetButtonType(0);
}

void ButtonRect::SetButtonType(int value)
{
    type = value;
    if (value == 0) {
        shape = kRoundRect;
        framed = true;
        filled = true;
        fillcolor = 0x5000;
        linethickness = 10;
        _secondColor = 0x8200;
    }
    SetAction(kPlayCommand);
}

void ButtonRect::Draw(XDC& dc, CPoint origin)
{
    RegisterActionArea(dc, origin);
    int x1 = dc.Scale(_a.x + origin.x), y1 = dc.Scale(_a.y + origin.y);
    int x2 = dc.Scale(_e.x + origin.x), y2 = dc.Scale(_e.y + origin.y);
    if (_pAction && _pAction->_pressed) {
        const int d = dc.Scale(40);
        x1 += d;
        y1 += d;
        x2 += d;
        y2 += d;
    }
    const CRect r(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    const bool hovered = _pAction && _pAction->_hovered;
    const Brush body(hovered ? 0xFAA855 : 0xFAB46F);
    const Brush mark(hovered ? 0xFFFDFD : 0xFFF0F0);
    dc.SelectPen(StockPen(NULL_PEN));
    dc.SelectBrush(&body);
    dc.DrawRoundRect(r, dc.Scale(edgeradius) / 4);
    const double w = r.Width(), h = r.Height();
    const CPoint play[] = {{static_cast<int>(r.left + w / 5), static_cast<int>(r.top + h / 5)},
                           {static_cast<int>(r.left + 5 * w / 6), static_cast<int>(r.top + h / 2)},
                           {static_cast<int>(r.left + w / 5), static_cast<int>(r.top + 4 * h / 5)}};
    dc.SelectBrush(&mark);
    dc.DrawPolygon(play, 3);
    dc.RestoreObjects();
    DrawMarks(dc, origin, r);
}

void ButtonRect::Serialize(BinaryStream& s)
{
    RectBase::Serialize(s);
    s.Serialize(type);
    SerializeAction(s);
}

void ButtonRect::AddParameters(ParTab& table)
{
    RectBase::AddParameters(table);
    table.AddInt("type", &type);
}

// ---------------------------------------------------------------- piano rolls

void PianoRollGraphic::Draw(XDC& dc, CPoint origin)
{
    const CRect r = DeviceRect(dc, origin);
    dc.FillSolidRect(r, kBackground);
    const int W = r.Width();
    for (int k = 0; k <= 16; ++k) {
        const int x = r.left + (8 + k * W) / 16;
        dc.DrawColoredVLine(x, r.top, r.bottom, ScaledColor(kBackground, 0.9));
    }
    for (int k = 0; k <= 4; ++k) {
        const int x = r.left + (2 + k * W) / 4;
        dc.DrawColoredVLine(x, r.top, r.bottom, ScaledColor(kBackground, 0.5));
    }
    // Without a time span or rows there is nothing to place the notes by.
    if (_length <= 0 || _top < 0)
        return;
    const float fx = static_cast<float>(_e.x - _a.x) * dc.GetScale() / static_cast<float>(_length);
    const float t = static_cast<float>(r.Height()) / static_cast<float>(_top + 1);
    const int barHeight = static_cast<int>(std::max(t, 2.0f));
    for (size_t i = 0; i < _notes.size(); ++i) {
        const Note& n = _notes[i];
        const int x = static_cast<int>(std::lround(n.start * fx)) + r.left;
        const int x2 = x + static_cast<int>(std::lround(n.length * fx));
        const int y = static_cast<int>(t * static_cast<float>(_top - n.pitch) + static_cast<float>(r.top));
        dc.FillSolidRect(CRect(x, y, x2, y + barHeight), static_cast<uint32_t>((i % 8) * 20 + 100));
    }
}

void PianoRollGraphic::Serialize(BinaryStream& s)
{
    RectBase::Serialize(s);
    s.Skip(8);
}
