// AnchoredShapes.cpp: shapes at events, at staff bars and between events: placement, Oxel text, records, clicks.
#include "layout/shapes/AnchoredShapes.h"

#include "core/stream/FileDamage.h"
#include "text/QuickDelete.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/RectBase.h"
#include "layout/xdc/XDC.h"
#include "notation/MoverSettings.h"
#include "notation/SymbolTools.h"
#include "platform/UiServices.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffObject.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

bool IsPicture(const ShapeBase& shape)
{
    return shape.GetType() == kShapeBitmap || shape.GetType() == kShapeMetafile;
}

// The shape's parameters in the Oxel block style, then the holder's own.
std::string ParameterText(ShapeBase& shape, const std::function<void(ParTab&)>& more)
{
    ParTab table;
    shape.AddParameters(table);
    if (more)
        more(table);
    table.SetStyle(kStyleOxelBlock);
    std::ostringstream out;
    table.Write(out);
    return out.str();
}

std::string ExtraText(const ShapeBase& shape)
{
    std::ostringstream out;
    shape.WriteExtra(out);
    return out.str();
}

std::string ActionText(const ShapeBase& shape)
{
    std::ostringstream out;
    shape.WriteActions(out);
    return out.str();
}

// The shape's start corner moved to p, its size kept.
void MoveShapeTo(ShapeBase& shape, CPoint p)
{
    const int dx = p.x - shape._a.x, dy = p.y - shape._a.y;
    shape._a = p;
    shape._e = CPoint(shape._e.x + dx, shape._e.y + dy);
}

const char* MoveShapeCaption()
{
    return _7_("Move shape", "Grafik verschieben", "Grafiek verschuiven", "Flyt grafik", "Flytta grafik", "",
               "Posunout grafiku");
}

// Chosen once, in the language in force when it is first asked for.
const char* DeleteShapeCaption()
{
    static const char* caption = _7_("Delete shape", "Grafikobjekt l\xf6schen", "Grafisch object wissen",
                                     "Slet grafikobjekt", "Radera grafikobjekt", "", "Vymazat grafick\xfd objekt");
    return caption;
}

// The delete gesture: a right click with "quickDelete" on and Shift up, or off and Shift down.
bool DeleteGesture()
{
    return QuickDeleteClick(TheUi().IsShiftDown());
}

// A click on a holder at an event or a bar: a left click's tool runs in the
// "Move shape" step; a right click with the delete gesture removes the holder.
ShapeTool HolderTool(ShapeTool tool, IMoveable* holder, const ShapeClick& click, CPoint p, bool captions)
{
    if (!tool)
        return {};
    tool.holder = holder;
    if (!click.rightButton) {
        if (captions && !tool.undoCaption)
            tool.undoCaption = MoveShapeCaption();
        return tool;
    }
    if (tool.kind == ShapeTool::kPopup && DeleteGesture()) {
        ShapeTool remover;
        remover.kind = ShapeTool::kDelete;
        remover.holder = holder;
        remover.shape = tool.shape;
        remover.from = p;
        if (captions)
            remover.undoCaption = DeleteShapeCaption();
        return remover;
    }
    return tool;
}

// What event shapes and bar shapes do alike with the shape they hold (none
// held: nothing, or an empty answer).
void MoveHeld(ShapeBase* shape, CPoint p)
{
    if (shape)
        MoveShapeTo(*shape, p);
}

CPoint HeldPos(const ShapeBase* shape)
{
    return shape ? shape->_a : CPoint();
}

void SetHeldWidth(ShapeBase* shape, int width)
{
    if (shape)
        shape->_e.x = shape->_a.x + width;
}

int HeldWidth(const ShapeBase* shape)
{
    return shape ? shape->_e.x - shape->_a.x : 0;
}

CRect HeldBounds(ShapeBase* shape)
{
    if (!shape)
        return CRect();
    shape->Normalize();
    return shape->_box;
}

void PickHeld(ShapeBase* shape)
{
    if (shape)
        shape->_state |= Selectable::kPicked;
}

void DropHeld(ShapeBase* shape)
{
    if (shape) {
        shape->_state &= static_cast<uint8_t>(~Selectable::kPicked);
        shape->EnsureMinSize();
    }
}

}  // namespace

int ShapeRound(double v)
{
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// ---------------------------------------------------------------- EventShape

EventShape::EventShape(Event* owner) : EventAddition(owner), _pShape(std::make_unique<LineBase>(nullptr))
{
    xmode = LINKED;
}

EventShape::EventShape(const EventShape& other)
    : EventAddition(other),
      _pShape(other._pShape ? other._pShape->Clone() : nullptr)
{
    xmode = other.xmode;
    _headIndex = other._headIndex;
    generatorid = other.generatorid;
}

EventShape::~EventShape() = default;

double EventShape::OxelFactor() const
{
    const MasterStaff* staff = _pOwner ? _pOwner->GetMasterStaff() : nullptr;
    if (!staff && _pShape)
        staff = _pShape->_pStaff;
    return StaffObject::OxelFactorOf(staff);
}

void EventShape::SetShape(std::unique_ptr<ShapeBase> shape)
{
    _pShape = std::move(shape);
    if (_pShape && IsPicture(*_pShape))
        xmode = FIXED;
    if (_pShape && _pOwner)
        _pShape->_pStaff = _pOwner->GetMasterStaff();
}

void EventShape::SetOwner(Event* owner)
{
    EventAddition::SetOwner(owner);
    if (_pShape && owner)
        _pShape->_pStaff = owner->GetMasterStaff();
}

void EventShape::SetX2(int width)
{
    SetHeldWidth(_pShape.get(), width);
}

int EventShape::GetX2() const
{
    return HeldWidth(_pShape.get());
}

void EventShape::SetHeight(int h)
{
    if (_pShape)
        _pShape->_e.y = _pShape->_a.y + h;
}

CPoint EventShape::GetPos1() const
{
    return _pShape ? _pShape->_a1 : CPoint();
}

CPoint& EventShape::GetPos1Ref()
{
    static CPoint none;
    return _pShape ? _pShape->_a1 : none;
}

void EventShape::SetPos(CPoint p)
{
    MoveHeld(_pShape.get(), p);
}

CPoint EventShape::GetPos() const
{
    return HeldPos(_pShape.get());
}

void EventShape::SetX(int x)
{
    MoveHeld(_pShape.get(), CPoint(x, GetPos().y));
}

void EventShape::SetY(int y)
{
    MoveHeld(_pShape.get(), CPoint(GetPos().x, y));
}

void EventShape::UpdateBounds()
{
    if (_pShape)
        _pShape->Normalize();
}

CRect EventShape::GetBounds() const
{
    return HeldBounds(_pShape.get());
}

void EventShape::Draw(XDC& dc, CPoint ref)
{
    if (!_pShape)
        return;
    dc.UnscalePoint(ref);
    _pShape->Draw(dc, ref);
}

void EventShape::ScaleOffset(double factor)
{
    if (_pShape) {
        _pShape->_e.y = _pShape->_a.y + ShapeRound((_pShape->_e.y - _pShape->_a.y) * factor);
        _pShape->Normalize();
    }
    EventAddition::ScaleOffset(factor);
}

void EventShape::CalcPosition()
{
    if (!_pShape)
        return;
    const int w = GetEventSpace();
    ShapeBase& s = *_pShape;
    switch (xmode) {
    case LINKED:
        s._a.x = x;
        s._e.x = w + x2;
        break;
    case SCALED:
        s._a.x = w * x / 1000;
        s._e.x = w * x2 / 1000;
        break;
    case CENTERED: {
        const int anchor = w * x / 1000;
        const int shift = anchor - s._a1.x;
        s._a1.x = anchor;
        s._a.x += shift;
        s._e.x += shift;
        break;
    }
    default:
        break;
    }
    s.Normalize();
}

void EventShape::StoreShapeXPos()
{
    if (!_pShape)
        return;
    const ShapeBase& s = *_pShape;
    const int w = GetEventSpace();
    switch (xmode) {
    case FIXED:
        x = static_cast<int16_t>(s._a.x);
        break;
    case LINKED:
        x = static_cast<int16_t>(s._a.x);
        x2 = static_cast<int16_t>(s._e.x - w);
        break;
    case SCALED:
        // an event without width keeps its per-mille values: nothing to divide by
        if (w != 0) {
            x = static_cast<int16_t>(s._a.x * 1000 / w);
            x2 = static_cast<int16_t>(s._e.x * 1000 / w);
        }
        break;
    case CENTERED:
        if (w != 0)
            x = static_cast<int16_t>(s._a1.x * 1000 / w);
        break;
    default:
        break;
    }
}

void EventShape::SetFromText(const MasterStaff* staff, CPoint position, CPoint size)
{
    if (!_pShape)
        return;
    ShapeBase& s = *_pShape;
    const double f = StaffObject::OxelFactorOf(staff);
    const CPoint start(ShapeRound(position.x * f), ShapeRound(position.y * f));
    MoveShapeTo(s, start);
    switch (xmode) {
    case LINKED:
        x = static_cast<int16_t>(ShapeRound(position.x * f));
        x2 = static_cast<int16_t>(ShapeRound(size.x * f));
        s._e = CPoint(s._a.x, s._a.y + ShapeRound(size.y * f));
        break;
    case SCALED:
        x = static_cast<int16_t>(position.x);
        x2 = static_cast<int16_t>(position.x + size.x);
        MoveShapeTo(s, CPoint(0, s._a.y));
        s._e = CPoint(s._a.x, s._a.y + ShapeRound(size.y * f));
        break;
    case CENTERED:
        x = static_cast<int16_t>(position.x);
        MoveShapeTo(s, CPoint(0, s._a.y));
        s._e = CPoint(s._a.x + ShapeRound(size.x * f), s._a.y + ShapeRound(size.y * f));
        break;
    default:
        x = static_cast<int16_t>(ShapeRound(position.x * f));
        s._e = CPoint(s._a.x + ShapeRound(size.x * f), s._a.y + ShapeRound(size.y * f));
        break;
    }
    s.Normalize();
}

void EventShape::WriteText(std::string& out) const
{
    if (!_pShape)
        return;
    ShapeBase& s = *_pShape;
    const double f = OxelFactor();
    auto unscale = [f](int v) { return ShapeRound(v / f); };
    out += "Add" + s.GetTypeName() + "{";
    out += " " + std::to_string(xmode == SCALED || xmode == CENTERED ? x : unscale(s._a.x));
    out += " " + std::to_string(-unscale(s._a.y));
    if (!IsPicture(s)) {
        int width = 0;
        if (xmode == LINKED)
            width = unscale(x2);
        else if (xmode == SCALED)
            width = x2 - x;
        else
            width = unscale(s._e.x - s._a.x);
        out += " " + std::to_string(width) + " " + std::to_string(-unscale(s._e.y - s._a.y));
    }
    out += ExtraText(s);
    out += " ";
    auto* self = const_cast<EventShape*>(this);
    out += ParameterText(s, [self](ParTab& t) { AddParams(t, *self); });
    out += ActionText(s);
    out += "}";
}

void EventShape::Serialize(BinaryStream& s)
{
    int32_t type = _pShape ? _pShape->GetType() : kShapeLine;
    s.Serialize(type);
    if (!s._writing)
        SetShape(ShapeFactory::CreateStored(s, type, _pOwner ? _pOwner->GetMasterStaff() : nullptr));
    _pShape->Serialize(s);
    EventAddition::Serialize(s);
}

void EventShape::Dump() const
{
    if (_pShape)
        _pShape->Dump();
    EventAddition::Dump();
}

void EventShape::OnKey(int key, MoverSettings& /*settings*/)
{
    if (key == 'D' && TheUi().IsCtrlDown()) {
        if (_pOwner)
            _pOwner->AddAddition(Clone().release());
        return;
    }
    if (_pShape)
        _pShape->OnKey(key);
}

void EventShape::Select()
{
    PickHeld(_pShape.get());
}

void EventShape::ToggleSelect()
{
    if (_pShape)
        _pShape->ToggleSelect();
}

void EventShape::OnDrop(MoverSettings& settings)
{
    DropHeld(_pShape.get());
    EventAddition::OnDrop(settings);
}

int EventShape::CycleAlign(MoverSettings& settings)
{
    if (xmode != SCALED)
        return xmode;
    settings.index = static_cast<int16_t>((settings.index + 1) % 3);
    return settings.index == 0 ? 1 : 0;
}

void EventShape::MoveTo(int px, int py, MoverSettings& settings)
{
    if (!_pShape)
        return;
    _pShape->DragHandle(px, py, settings.mode);
    if (xmode == SCALED && (settings.index == 1 || settings.index == 2))
        AlignRectangles(settings.index);
    StoreShapeXPos();
}

void EventShape::AlignRectangles(int counter)
{
    Voice* voice = _pOwner ? _pOwner->GetVoice() : nullptr;
    Piece* piece = voice ? voice->GetPiece() : nullptr;
    if (!piece || !_pShape)
        return;
    RectCollector collector;
    VisitPieceShapes(*piece, collector);
    const int staff = _pOwner->GetMasterStaffIndex();
    for (const CollectedRect& item : collector.Items()) {
        if (item.location._iStaff != staff || static_cast<ShapeBase*>(item.rect) == _pShape.get())
            continue;
        if (counter == 1 && item.location._iBar != _pOwner->_ibar)
            continue;
        MoveShapeTo(*item.rect, CPoint(item.rect->_a.x, _pShape->_a.y));
        item.rect->Normalize();
    }
}

ShapeTool EventShape::CreateTool(const ShapeClick& click, CPoint p)
{
    if (!_pShape)
        return {};
    ShapeClick c = click;
    if (xmode == SCALED)
        c.moveInside = true;
    return HolderTool(_pShape->CreateTool(this, c, p), this, click, p, true);
}

void EventShape::VisitShapes(ShapeVisitor& visitor)
{
    if (_pShape)
        _pShape->Accept(visitor);
}

// ---------------------------------------------------------------- BarShape

BarShape::BarShape(StaffBar* bar)
{
    _pOwner = bar;
}

BarShape::BarShape(const BarShape& other)
    : StaffbarAddition(other),
      _pShape(other._pShape ? other._pShape->Clone() : nullptr)
{
}

BarShape::~BarShape() = default;

const MasterStaff* BarShape::Staff() const
{
    if (_pOwner && _pOwner->_pMS)
        return _pOwner->_pMS;
    return _pShape ? _pShape->_pStaff : nullptr;
}

double BarShape::OxelFactor() const
{
    return StaffObject::OxelFactorOf(Staff());
}

void BarShape::SetShape(std::unique_ptr<ShapeBase> shape)
{
    _pShape = std::move(shape);
    if (_pShape && IsPicture(*_pShape))
        xmode = FIXED;
    if (_pShape && _pOwner)
        _pShape->_pStaff = _pOwner->_pMS;
}

void BarShape::SetOwner(StaffBar* bar)
{
    StaffbarAddition::SetOwner(bar);
    if (_pShape && bar)
        _pShape->_pStaff = bar->_pMS;
}

void BarShape::SetX2(int width)
{
    SetHeldWidth(_pShape.get(), width);
}

int BarShape::GetX2() const
{
    return HeldWidth(_pShape.get());
}

void BarShape::SetPos(CPoint p)
{
    MoveHeld(_pShape.get(), p);
}

CPoint BarShape::GetPos() const
{
    return HeldPos(_pShape.get());
}

void BarShape::SetX(int x)
{
    MoveHeld(_pShape.get(), CPoint(x, GetPos().y));
}

void BarShape::SetY(int y)
{
    MoveHeld(_pShape.get(), CPoint(GetPos().x, y));
}

void BarShape::UpdateBounds()
{
    if (_pShape)
        _pShape->Normalize();
}

CRect BarShape::GetBounds() const
{
    return HeldBounds(_pShape.get());
}

void BarShape::Draw(XDC& dc, CPoint ref)
{
    if (!_pShape)
        return;
    dc.UnscalePoint(ref);
    try {
        _pShape->Draw(dc, ref);
        _drawError.clear();
    } catch (const std::exception& e) {
        PassOnOwnBug();
        // The rest of the bar still draws; the failure is reported once, not
        // at every repaint.
        if (_drawError != e.what()) {
            _drawError = e.what();
            ReportProblem("A shape at a bar could not be drawn (%s): %s", _pShape->GetTypeName().c_str(),
                          _drawError.c_str());
        }
    }
}

void BarShape::ScaleOffsetY(double factor)
{
    if (_pShape) {
        _pShape->_e.y = _pShape->_a.y + ShapeRound((_pShape->_e.y - _pShape->_a.y) * factor);
        _pShape->Normalize();
    }
    StaffbarAddition::ScaleOffsetY(factor);
}

void BarShape::SetFromText(const MasterStaff* staff, CPoint position, CPoint size)
{
    if (!_pShape)
        return;
    ShapeBase& s = *_pShape;
    const double f = StaffObject::OxelFactorOf(staff);
    MoveShapeTo(s, CPoint(s._a.x, ShapeRound(position.y * f)));
    switch (xmode) {
    case LINKED:
        x = static_cast<int16_t>(ShapeRound(position.x * f));
        x2 = static_cast<int16_t>(ShapeRound(size.x * f));
        s._e = CPoint(s._a.x, s._a.y + ShapeRound(size.y * f));
        break;
    case SCALED:
        x = static_cast<int16_t>(position.x);
        x2 = static_cast<int16_t>(position.x + size.x);
        MoveShapeTo(s, CPoint(0, ShapeRound(position.y * f)));
        s._e = CPoint(s._a.x, s._a.y + ShapeRound(size.y * f));
        break;
    default:
        if (xmode == CENTERED)
            x = static_cast<int16_t>(position.x);
        else
            x = static_cast<int16_t>(ShapeRound(position.x * f));
        s._e = CPoint(s._a.x + ShapeRound(size.x * f), s._a.y + ShapeRound(size.y * f));
        break;
    }
    s.Normalize();
}

void BarShape::WriteText(std::string& out) const
{
    if (!_pShape)
        return;
    ShapeBase& s = *_pShape;
    const double f = OxelFactor();
    auto unscale = [f](int v) { return ShapeRound(v / f); };
    out += s.GetTypeName() + "{";
    out += " " + std::to_string(xmode == SCALED || xmode == CENTERED ? x : unscale(x));
    out += " " + std::to_string(-unscale(s._a.y));
    if (IsPicture(s)) {
        out += ExtraText(s);
    } else {
        int width = 0;
        if (xmode == LINKED)
            width = unscale(x2);
        else if (xmode == SCALED)
            width = x2 - x;
        else
            width = unscale(s._e.x - s._a.x);
        out += " " + std::to_string(width) + " " + std::to_string(-unscale(s._e.y - s._a.y));
    }
    out += " ";
    out += ParameterText(s, nullptr);
    StaffbarAddition::WriteText(out);
    out += ActionText(s);
    out += "} ";
}

void BarShape::Serialize(BinaryStream& s)
{
    int32_t type = _pShape ? _pShape->GetType() : kShapeLine;
    s.Serialize(type);
    if (!s._writing)
        SetShape(ShapeFactory::CreateStored(s, type, _pOwner ? _pOwner->_pMS : nullptr));
    _pShape->Serialize(s);
    StaffbarAddition::Serialize(s);
}

void BarShape::Dump() const
{
    Trace("BarLineShape:\n");
    StaffbarAddition::Dump();
    if (_pShape) {
        _pShape->GetParameters()->Dump();
        _pShape->Dump();
    }
}

bool BarShape::IsSame(const StaffbarAddition& other) const
{
    const auto* o = dynamic_cast<const BarShape*>(&other);
    if (!o || !o->_pShape || !_pShape || o->_pShape->GetType() != _pShape->GetType())
        return false;
    auto near = [](CPoint p, CPoint q) {
        const double dx = p.x - q.x, dy = p.y - q.y;
        return dx * dx + dy * dy < 50.0 * 50.0;
    };
    return near(o->_pShape->_a, _pShape->_a) && near(o->_pShape->_e, _pShape->_e);
}

void BarShape::OnKey(int key, MoverSettings& /*settings*/)
{
    if (key == 'D' && TheUi().IsCtrlDown()) {
        if (_pOwner)
            _pOwner->AddAddition(Clone().release());
        return;
    }
    if (key == 'X') {
        xmode = SCALED;
        StoreXPos();
        TheUi().Beep();
        return;
    }
    if (_pShape)
        _pShape->OnKey(key);
}

void BarShape::Select()
{
    PickHeld(_pShape.get());
}

void BarShape::ToggleSelect()
{
    if (_pShape)
        _pShape->ToggleSelect();
}

void BarShape::OnDrop(MoverSettings& settings)
{
    DropHeld(_pShape.get());
    StaffbarAddition::OnDrop(settings);
}

void BarShape::MoveTo(int px, int py, MoverSettings& settings)
{
    if (!_pShape)
        return;
    _pShape->DragHandle(px, py, settings.mode);
    StoreXPos();
}

ShapeTool BarShape::CreateTool(const ShapeClick& click, CPoint p)
{
    if (!_pShape)
        return {};
    return HolderTool(_pShape->CreateTool(this, click, p), this, click, p, true);
}

void BarShape::VisitShapes(ShapeVisitor& visitor)
{
    if (_pShape)
        _pShape->Accept(visitor);
}

// ---------------------------------------------------------------- SpanShape

SpanShape::SpanShape(Voice* voice) : SpannedObject(voice) {}

SpanShape::SpanShape(Voice* voice, Event* from, Event* to) : SpannedObject(voice, from, to) {}

SpanShape::SpanShape(const SpanShape& other)
    : SpannedObject(other), _pShape(other._pShape ? other._pShape->Clone() : nullptr)
{
}

SpanShape::~SpanShape() = default;

void SpanShape::SetShape(std::unique_ptr<ShapeBase> shape)
{
    _pShape = std::move(shape);
    if (_pShape && !_pShape->_pStaff)
        _pShape->_pStaff = GetMasterStaff();
}

void SpanShape::CalcPosition(int startX, int endX)
{
    if (!_pShape)
        return;
    Event* from = _from;
    Event* to = _to;
    int v = 0;
    if (_pShape->_vplace != 0 && from && to) {
        int top = 0, bottom = 0;
        for (Event* e = from; e; e = e->_next) {
            top = std::min<int>(top, e->_yTop);
            bottom = std::max<int>(bottom, e->_yBot);
            if (e == to)
                break;
        }
        if (_pShape->_vplace == 1)
            v = std::min(0, top) - ShapeRound(200 * GetScaleFactor());
        else if (_pShape->_vplace == 2)
            v = std::max(0, bottom) + StaffObject::Scale(200);
    }
    const int xa = _barfrom != -1 || !from ? startX : from->GetX();
    int xe = _barto != -1 || !to ? endX : to->GetX();
    if (_barto == -1 && to && _pShape->_vplace != 0)
        xe += to->GetFullRightWidth();
    _pShape->SetReference(CPoint(xa, v), CPoint(xe, v));
    UpdateBounds();
}

void SpanShape::UpdateBounds()
{
    if (!_pShape)
        return;
    _pShape->Normalize();
    _rect = _pShape->_box;
}

void SpanShape::Draw(XDC& dc, int dx)
{
    if (!_pShape)
        return;
    // The origin is the system's x and the y where the system being drawn puts the staff,
    // as a device point turned into logical units: a staff's own y is its place within its
    // system, the same in every system.
    CPoint origin(dx, StaffDrawY(GetMasterStaff()));
    dc.UnscalePoint(origin);
    _pShape->Draw(dc, origin);
    if (DebugSwitches::_symbolanchor || (_pShape->_state & Selectable::kPicked)) {
        const CRect& b = _pShape->_box;
        DrawHighlight(dc.Scale(b.left) + dx, dc.Scale(b.top + origin.y), dc.Scale(b.right) + dx,
                      dc.Scale(b.bottom + origin.y), dc, dx);
    }
}

void SpanShape::Scale(double factor)
{
    if (!_pShape)
        return;
    _pShape->_a.y = ShapeRound(_pShape->_a.y * factor);
    _pShape->_e.y = ShapeRound(_pShape->_e.y * factor);
    _pShape->Normalize();
}

void SpanShape::WriteOffsets(std::string& out, bool barMarks) const
{
    const ShapeBase& s = *_pShape;
    auto add = [&](const char* key, int v) {
        if (v != 0)
            out += std::string(" ") + key + "=" + std::to_string(v);
    };
    add("dxa", Unscale(s._a.x - s._a1.x));
    add("dya", -Unscale(s._a.y - s._a1.y));
    add("dxe", Unscale(s._e.x - s._e1.x));
    add("dye", -Unscale(s._e.y - s._e1.y));
    if (barMarks) {
        if (_barfrom != -1)
            out += " frombar=" + std::to_string(GetFromBar());
        if (_barto != -1)
            out += " tobar=" + std::to_string(GetToBar());
    }
}

void SpanShape::WriteTextOpen(std::string& out, OxelWriter& /*writer*/)
{
    if (!_pShape)
        return;
    ShapeBase& s = *_pShape;
    out += "Start" + s.GetTypeName() + "{";
    out += ExtraText(s);
    const bool noOffsets = s._a.x == s._a1.x && s._a.y == s._a1.y && s._e.x == s._e1.x && s._e.y == s._e1.y;
    const bool noMarks = _barfrom == -1 && _barto == -1;
    if (noOffsets && (noMarks || IsBroken()))
        out += " ";
    else
        WriteOffsets(out, true);
    out += ParameterText(s, nullptr);
    out += "} ";
}

void SpanShape::WriteTextClose(std::string& out, OxelWriter& /*writer*/)
{
    if (!_pShape)
        return;
    ShapeBase& s = *_pShape;
    if ((_barfrom == -1 && _barto == -1) || IsBroken()) {
        out += "Stop" + s.GetTypeName() + " ";
        return;
    }
    out += "Start" + s.GetTypeName() + "{";
    WriteOffsets(out, true);
    out += "}";
}

void SpanShape::SerializeTyped(BinaryStream& s)
{
    int32_t kind = kShape;
    s.Serialize(kind);
    int32_t type = _pShape ? _pShape->GetType() : kShapeLine;
    s.Serialize(type);
    SpannedObject::Serialize(s);
    if (!_pShape)
        _pShape = ShapeFactory::Create(type, GetMasterStaff());
    _pShape->Serialize(s);
}

void SpanShape::DeserializeTyped(BinaryStream& s)
{
    int32_t type = 0;
    s.Serialize(type);
    SetShape(ShapeFactory::CreateStored(s, type, GetMasterStaff()));
    SpannedObject::Serialize(s);
    _pShape->Serialize(s);
}

void SpanShape::OnKey(int key, MoverSettings& /*settings*/)
{
    if (_pShape)
        _pShape->OnKey(key);
}

void SpanShape::Select()
{
    SpannedObject::Select();
    if (_pShape)
        _pShape->_state |= Selectable::kPicked;
}

void SpanShape::ToggleSelect()
{
    if (_pShape)
        _pShape->ToggleSelect();
}

void SpanShape::OnDrop(MoverSettings& settings)
{
    if (_pShape)
        _pShape->_state &= static_cast<uint8_t>(~Selectable::kPicked);
    _state &= static_cast<uint8_t>(~kHighlight);
    SpannedObject::OnDrop(settings);
}

CPoint SpanShape::GetPos() const
{
    return _pShape ? _pShape->_a : CPoint();
}

void SpanShape::MoveTo(int px, int py, MoverSettings& settings)
{
    if (!_pShape)
        return;
    _pShape->DragHandle(px, py, settings.mode);
    int shift = 0;
    const bool events = _barfrom == -1 && _barto == -1;
    if (events && settings.mode == 1) {
        ReanchorFrom(_pShape->_a.x, shift);
        _pShape->_a1.x += shift;
    } else if (events && settings.mode == 2) {
        ReanchorTo(_pShape->_e.x, shift);
        _pShape->_e1.x += shift;
    }
    if (shift != 0)
        CalcPosition(-1, -1);
    UpdateBounds();
}

ShapeTool SpanShape::CreateTool(const ShapeClick& click, CPoint p)
{
    if (!_pShape)
        return {};
    return HolderTool(_pShape->CreateTool(this, click, p), this, click, p, false);
}

SymbolToolRequest SpanShape::CreateTool(const ToolClick& click)
{
    ShapeClick shapeClick;
    shapeClick.tolerance = click.tolerance;
    shapeClick.rightButton = click.rightButton;
    const ShapeTool answer = CreateTool(shapeClick, click.point);
    SymbolToolRequest request;
    request.holder = this;
    request.position = answer.from;
    request.handle = answer.handle;
    switch (answer.kind) {
    case ShapeTool::kMove:
        request.kind = SymbolToolRequest::kMover;
        break;
    case ShapeTool::kPopup:
        request.kind = SymbolToolRequest::kSpanRemover;
        request.inPopup = true;
        break;
    case ShapeTool::kDelete:
        request.kind = SymbolToolRequest::kSpanRemover;
        break;
    default:
        return SymbolToolRequest();
    }
    return request;
}

void SpanShape::Accept(ShapeVisitor& visitor)
{
    if (_pShape)
        _pShape->Accept(visitor);
}

// ---------------------------------------------------------------- RectCollector and the walk

void RectCollector::Visit(ShapeBase& shape)
{
    if (auto* rect = dynamic_cast<RectBase*>(&shape))
        _items.push_back(CollectedRect{static_cast<const DocumentLocation&>(*this), rect});
}

void VisitPieceShapes(Piece& piece, ShapeVisitor& visitor)
{
    auto* where = dynamic_cast<DocumentLocation*>(&visitor);
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (where) {
            where->_iStaff = voice->GetStaffIndex();
            where->_iVoice = v;
        }
        for (int bar = 0; bar < voice->GetBarCount(); ++bar) {
            const BarRecord& record = voice->GetBarRecord(bar);
            Event* e = record._first;
            for (int n = 0; e && n < record._count; ++n, e = e->_next)
                e->VisitShapes(visitor, n);
        }
        if (where)
            where->_iBar = -1;
        for (SpannedObject* span : voice->_spans)
            span->CollectRects(visitor);
    }
    if (where)
        where->_iVoice = -1;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        if (where)
            where->_iStaff = s;
        for (int bar = 0; bar < piece.NumBars(); ++bar) {
            StaffBar* staffBar = staff->GetStaffBar(bar);
            if (!staffBar)
                continue;
            if (where)
                where->_iBar = bar;
            for (StaffbarAddition* a : staffBar->_additions)
                a->VisitShapes(visitor);
        }
    }
    if (where) {
        where->_iStaff = -1;
        where->_iBar = -1;
    }
}
