// The rectangle shape and the registration of the rectangle kinds.
#include "layout/shapes/RectBase.h"

#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/SnapShapes.h"
#include "layout/shapes/ExtraRects.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kOutlineNames[] = {"NORMALRECT", "ROUNDRECT", "OVAL", nullptr};

// The colour of the line from the holder's origin to the start corner.
constexpr COLORREF kRectShapesAnchorLineColor = 0x78D2FF;
// Half the side of the selection squares at the corners, in pixels.
constexpr int kCornerMark = 3;

}  // namespace

std::vector<uint32_t> QuickColorList()
{
    std::vector<uint32_t> colors;
    const std::string& text = AppSettings::_quickColors;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = text.find_first_of(",; \t", i);
        const std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (!word.empty()) {
            char* stop = nullptr;
            const unsigned long value = std::strtoul(word.c_str(), &stop, 0);
            if (stop && *stop == '\0' && value <= 0xFFFFFFul)
                colors.push_back(static_cast<uint32_t>(value));
        }
        if (end == std::string::npos)
            break;
        i = end + 1;
    }
    return colors;
}

void RegisterRectShapeFactories(ShapeFactory::Registry& registry)
{
    registry.Register(kShapeRect, std::make_unique<ShapeFactoryOf<RectBase>>());
    registry.Register(kShapeBitmap, std::make_unique<ShapeFactoryOf<BitmapShape>>());
    registry.Register(kShapeMetafile, std::make_unique<ShapeFactoryOf<MetafileShape>>());
    registry.Register(kShapeSnap, std::make_unique<ShapeFactoryOf<SnapShape>>());
    registry.Register(kShapeCharTable, std::make_unique<ShapeFactoryOf<CharTable>>());
    registry.Register(kShapePianoRoll, std::make_unique<ShapeFactoryOf<PianoRollGraphic>>());
    registry.Register(kShapeSpecialRect, std::make_unique<ShapeFactoryOf<SpecialRect>>());
    registry.Register(kShapeButtonRect, std::make_unique<ShapeFactoryOf<ButtonRect>>());
}

const NameList& RectBase::OutlineNames()
{
    static const NameList names(kOutlineNames);
    return names;
}

CRect RectBase::DeviceRect(XDC& dc, CPoint origin) const
{
    const int x1 = dc.Scale(_a.x + origin.x), y1 = dc.Scale(_a.y + origin.y);
    const int x2 = dc.Scale(_e.x + origin.x), y2 = dc.Scale(_e.y + origin.y);
    return CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void RectBase::RegisterActionArea(XDC& dc, CPoint origin) const
{
    if (_pAction && dc._page) {
        (*dc._page)[_pAction.get()] =
            CRect(_box.left + origin.x, _box.top + origin.y, _box.right + origin.x, _box.bottom + origin.y);
    }
}

static CRect Moved(const CRect& r, int d)
{
    return CRect(r.left + d, r.top + d, r.right + d, r.bottom + d);
}

void RectBase::DrawOutline(XDC& dc, const CRect& r) const
{
    if (shape == kNormalRect)
        dc.DrawRectangle(r);
    else if (shape == kRoundRect)
        dc.DrawRoundRect(r, dc.Scale(edgeradius));
    else
        dc.DrawEllipse(r.left, r.top, r.right, r.bottom);
}

void RectBase::DrawMarks(XDC& dc, CPoint origin, const CRect& r) const
{
    if ((_state & kSelected) && !dc._printing)
        DrawSelection(dc, r);
    if (ShowsAnchorLine())
        DrawAnchorLine(dc, origin, _a);
}

bool RectBase::ShowsAnchorLine() const
{
    return DebugSwitches::_symbolanchor || (_state & (kSelected | kPicked));
}

void RectBase::Draw(XDC& dc, CPoint origin)
{
    CRect r = DeviceRect(dc, origin);
    RegisterActionArea(dc, origin);
    if (_pAction && _pAction->_pressed)
        r = Moved(r, dc.Scale(50));
    if (shadow && filled) {
        const Brush black(0);
        dc.SelectPen(StockPen(NULL_PEN));
        dc.SelectBrush(&black);
        DrawOutline(dc, Moved(r, dc.Scale(120)));
        dc.RestoreObjects();
    }
    const Brush fill(fillcolor);
    const Pen pen(linecolor, dc.Scale(linethickness));
    dc.SelectBrush(filled ? &fill : StockBrush(NULL_BRUSH));
    dc.SelectPen(framed ? &pen : StockPen(NULL_PEN));
    DrawOutline(dc, r);
    dc.RestoreObjects();
    DrawMarks(dc, origin, r);
}

void RectBase::DrawSelection(XDC& dc, const CRect& r) const
{
    dc.DrawFocusRect(r);
    const CPoint corners[] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    for (const CPoint& c : corners)
        dc.InvertRect(CRect(c.x - kCornerMark, c.y - kCornerMark, c.x + kCornerMark, c.y + kCornerMark));
}

void RectBase::DrawAnchorLine(XDC& dc, CPoint origin, CPoint start) const
{
    const Pen pen(kRectShapesAnchorLineColor, 1);
    dc.SelectPen(&pen);
    dc.DrawLineScaled(origin.x, origin.y, origin.x + start.x, origin.y + start.y);
    dc.RestorePen();
}

bool RectBase::HitTest(const ShapeClick& click, CPoint p) const
{
    const int t = click.tolerance;
    if (shape == kOval)
        return CircleHit(Width(), Height(), p.x - _a.x, p.y - _a.y, t) == 2;
    return RectFrameHit(_a.x, _a.y, Width(), Height(), p.x, p.y, t);
}

ShapeTool RectBase::CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p)
{
    const int t = click.tolerance;
    if (!PointInNormRectTol(_box, p, t))
        return {};
    if (filled && click.moveInside)
        return CreateMoveTool(holder, click, _a, 0);
    if (_pAction && !TheUi().IsShiftDown() && !click.rightButton) {
        ShapeTool tool;
        tool.kind = ShapeTool::kAction;
        tool.holder = holder;
        tool.shape = this;
        tool.from = p;
        return tool;
    }
    const struct {
        CPoint corner;
        int handle;
    } corners[] = {{_e, 2}, {_a, 1}, {CPoint(_a.x, _e.y), 3}, {CPoint(_e.x, _a.y), 4}};
    for (const auto& c : corners) {
        if (PointNearPoint(c.corner.x, c.corner.y, p.x, p.y, t))
            return CreateMoveTool(holder, click, c.corner, c.handle);
    }
    if (shape == kOval) {
        const int hit = CircleHit(Width(), Height(), p.x - _a.x, p.y - _a.y, t);
        if (hit == 0 || (hit == 1 && !_pAction))
            return {};
        return CreateMoveTool(holder, click, _a, 0);
    }
    const int type = GetType();
    if (RectFrameHit(_a.x, _a.y, Width(), Height(), p.x, p.y, t) || _pAction ||
        (AppSettings::_upd25 && (type == kShapeBitmap || type == kShapeMetafile)))
        return CreateMoveTool(holder, click, _a, 0);
    return {};
}

ShapeTool RectBase::CreateMoveTool(IMoveable* holder, const ShapeClick& click, CPoint from, int handle)
{
    if (click.rightButton)
        return CreateRectPopupTool(holder);
    ShapeTool tool;
    tool.kind = ShapeTool::kMove;
    tool.handle = handle;
    tool.from = from;
    tool.holder = holder;
    tool.shape = this;
    return tool;
}

ShapeTool RectBase::CreateRectPopupTool(IMoveable* holder)
{
    ShapeTool tool;
    tool.kind = ShapeTool::kPopup;
    tool.holder = holder;
    tool.shape = this;
    return tool;
}

bool RectBase::KeepsAspect() const
{
    const int type = GetType();
    if (type == kShapeButtonRect)
        return true;
    return (type == kShapeBitmap || type == kShapeMetafile) && !TheUi().IsShiftDown();
}

void RectBase::DragHandle(int x, int y, int handle)
{
    int x1 = _a.x, y1 = _a.y;
    const int x2 = _e.x, y2 = _e.y;
    int w = x2 - x1, h = y2 - y1;
    const bool keep = KeepsAspect() && w != 0;
    switch (handle) {
    case 0:
        x1 = x;
        y1 = y;
        break;
    case 1:
        if (keep) {
            const int dy = (x - x1) * h / w;
            x1 = x;
            y1 += dy;
            h -= dy;
            w = x2 - x;
        } else {
            x1 = x;
            y1 = y;
            w = x2 - x;
            h = y2 - y;
        }
        break;
    case 2:
        if (keep) {
            h += (x - x2) * h / w;
            w = x - x1;
        } else {
            w = x - x1;
            h = y - y1;
        }
        break;
    case 3:
        if (keep) {
            h += (x1 - x) * h / w;
            w = x2 - x;
            x1 = x;
        } else {
            w = x2 - x;
            h = y - y1;
            x1 = x;
        }
        break;
    case 4:
        if (keep) {
            h += (x - x2) * h / w;
            w = x - x1;
        } else if (KeepsAspect()) {
            w = x - x1;   // no width to take the ratio from: only x2 moves
        } else {
            w = x - x1;
            h = y2 - y;
            y1 = y;
        }
        break;
    default:
        return;
    }
    if (handle != 0 && TheUi().IsCtrlDown())
        h = w;
    _a = CPoint(x1, y1);
    _e = CPoint(x1 + w, y1 + h);
    Normalize();
}

void RectBase::OnKey(int key)
{
    if (key != kColorKey)
        return;
    const std::vector<uint32_t> quick = QuickColorList();
    if (quick.empty())
        return;
    std::vector<uint32_t> colors{0};
    colors.insert(colors.end(), quick.begin(), quick.end());
    auto it = std::find(colors.begin(), colors.end(), linecolor);
    if (it == colors.end())
        return;
    ++it;
    linecolor = it == colors.end() ? colors.front() : *it;
}

void RectBase::Dump() const
{
    Trace("Rect: _a,_e=%d %d , %d %d\n", _a.x, _a.y, _e.x, _e.y);
    Trace("    _a1,_e1=%d %d , %d %d\n", _a1.x, _a1.y, _e1.x, _e1.y);
    const std::string action = DumpAction();
    if (!action.empty())
        Trace("%s", action.c_str());
}

void RectBase::Normalize()
{
    _box = CRect(std::min(_a.x, _e.x), std::min(_a.y, _e.y), std::max(_a.x, _e.x), std::max(_a.y, _e.y));
}

void RectBase::MoveTopLeftTo(CPoint p)
{
    const int dx = p.x - _a.x, dy = p.y - _a.y;
    _a = p;
    _e = CPoint(_e.x + dx, _e.y + dy);
}

void RectBase::Serialize(BinaryStream& s)
{
    ShapeBase::Serialize(s);
    s.Serialize(shape);
    s.Serialize(filled);
    s.Serialize(shadow);
    s.Serialize(framed);
    s.Serialize(linethickness);
    s.Serialize(linecolor);
    s.Serialize(fillcolor);
    if (s.Since(123))
        s.Serialize(edgeradius);
    s.Skip(2);
}

void RectBase::AddParameters(ParTab& table)
{
    AddRectParameters(table, true);
}

void RectBase::AddRectParameters(ParTab& table, bool withOutline)
{
    if (withOutline)
        table.AddNamedUChar("shape", &shape, &OutlineNames());
    table.AddBool("shadow", &shadow);
    table.AddBool("filled", &filled);
    table.AddColor("fillcolor", &fillcolor);
    table.AddBool("framed", &framed);
    table.AddColor("linecolor", &linecolor);
    table.AddShort("linethickness", &linethickness);
    table.AddShort("edgeradius", &edgeradius);
}

std::unique_ptr<ParTab> RectBase::GetParameters()
{
    auto table = std::make_unique<ParTab>();
    AddParameters(*table);
    return table;
}
