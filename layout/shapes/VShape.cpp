#include "layout/shapes/VShape.h"

#include "text/QuickDelete.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/shapes/PictureShapes.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"

#include <ostream>
#include <sstream>

namespace {

Piece* s_defaultPiece = nullptr;

// The start corner when the shape was picked; one object moves at a time.
CPoint s_pickedStart;

// Who writes " w=" and " h=" in place of plain sizes, and reads one point.
bool IsPicture(int type)
{
    return type == kShapeBitmap || type == kShapeMetafile;
}

}  // namespace

void SetDefaultPiece(Piece* piece)
{
    s_defaultPiece = piece;
}

Piece* GetDefaultPiece()
{
    return s_defaultPiece;
}

bool IsDocumentOpen()
{
    return s_defaultPiece != nullptr;
}

VShape::VShape(Doc* doc) : VListElement(doc, kFlow)
{
}

VShape::VShape(const VShape& other)
    : IMoveable(other), IBounded(other), IShapeBase(other), VListElement(other),
      _pShape(other._pShape ? other._pShape->Clone() : nullptr)
{
}

void VShape::SetShape(std::unique_ptr<ShapeBase> shape)
{
    _pShape = std::move(shape);
    if (auto* picture = dynamic_cast<BitmapShape*>(_pShape.get()))
        picture->_pDoc = _pDoc;
    if (!_pShape || !s_defaultPiece)
        return;
    const int staff = s_defaultPiece->_activeStaff;
    if (staff >= 0 && staff < s_defaultPiece->NumStaves())
        _pShape->_pStaff = s_defaultPiece->GetStaff(staff);
}

std::unique_ptr<VListElement> VShape::Clone() const
{
    return std::make_unique<VShape>(*this);
}

int VShape::GetY() const
{
    return _pShape ? _pShape->_a.y : 0;
}

void VShape::SetOrigin(CPoint p)
{
    if (_pShape)
        _pShape->_a1 = p;
}

int VShape::GetHeight(bool atPageTop) const
{
    const int height = _pShape ? _pShape->_box.Height() : 0;
    return atPageTop && _dropTopSpace ? height : height + preSpace;
}

int VShape::GetBottom() const
{
    return _pShape ? _pShape->_a.y + _pShape->_box.Height() : 0;
}

void VShape::SetElementY(int y)
{
    if (!_pShape)
        return;
    const int dy = y + preSpace - _pShape->_a.y;
    _pShape->_a.y += dy;
    _pShape->_e.y += dy;
    _pShape->Normalize();
}

void VShape::SetRect(CPoint position, CPoint size)
{
    if (!_pShape)
        return;
    _pShape->_a = position;
    _pShape->_e = CPoint(position.x + size.x, position.y + size.y);
    _pShape->_a1 = position;
    _pShape->Normalize();
}

void VShape::StartAt(CPoint p)
{
    if (!_pShape)
        return;
    _pShape->_a = p;
    _pShape->_e = p;
    _pShape->_a1 = p;
    _pShape->Normalize();
}

void VShape::SetWidth(int w)
{
    if (!_pShape)
        return;
    _pShape->_e.x = _pShape->_a.x + w;
    _pShape->Normalize();
}

void VShape::PlaceAt(CPoint pageCorner, CPoint marginCorner, int y)
{
    if (!_pShape)
        return;
    CPoint to;
    if (_placement == kFlow || _placement == kAttached) {
        to = CPoint(marginCorner.x + _pShape->_a1.x, y + _pShape->_a1.y);
    } else if (_placement == kFixed) {
        const CPoint corner = origin == 1 ? pageCorner : marginCorner;
        to = CPoint(corner.x + _pShape->_a1.x, corner.y + _pShape->_a1.y);
    } else {
        to = _pShape->_a;
    }
    _pShape->Offset(to.x - _pShape->_a.x, to.y - _pShape->_a.y);
}

void VShape::Accept(ShapeVisitor& visitor)
{
    if (_pShape)
        _pShape->Accept(visitor);
}

void VShape::Write(BinaryStream& s)
{
    int32_t type = _pShape ? _pShape->GetType() : kShapeRect;
    if (!_pShape)
        SetShape(ShapeFactory::Create(type, nullptr));
    s.Serialize(type);
    Serialize(s);
}

void VShape::Read(BinaryStream& s, Doc* doc)
{
    if (doc)
        _pDoc = doc;
    int32_t type = 0;
    s.Serialize(type);
    SetShape(ShapeFactory::CreateStored(s, type, nullptr));
    Serialize(s);
}

void VShape::Serialize(BinaryStream& s)
{
    _pShape->Serialize(s);
    CPoint a1 = _pShape->_a1;
    CPoint size(_pShape->_e.x - _pShape->_a.x, _pShape->_e.y - _pShape->_a.y);
    s.Serialize(a1);
    s.Serialize(size);
    if (!s._writing) {
        _pShape->_a1 = a1;
        _pShape->_a = a1;
        _pShape->_e = CPoint(a1.x + size.x, a1.y + size.y);
        _pShape->Normalize();
    }
    VListElement::Serialize(s);
}

void VShape::WriteText(std::ostream& out) const
{
    if (!_pShape)
        return;
    VListElement::WriteText(out);
    const char* prefix = _placement == kAttached ? "Add" : _placement == kFixed ? "Page" : "V";
    out << prefix << _pShape->GetTypeName() << "{";
    out << " " << _pShape->_a1.x << " " << _pShape->_a1.y;
    const int w = _pShape->Width(), h = _pShape->Height();
    if (IsPicture(_pShape->GetType()))
        out << " w=" << w << " h=" << h;
    else
        out << " " << w << " " << h;
    ParTab table;
    table.SetStyle(kStyleOxelBlock);
    _pShape->AddParameters(table);
    unsigned char originValue = origin;
    table.AddUChar("origin", &originValue);
    table.Write(out);
    if (_placement == kFixed)
        out << " page=" << _pageFrom;
    _pShape->WriteActions(out);
    out << "}\n";
}

void VShape::Dump() const
{
    VListElement::Dump();
    if (_pShape)
        _pShape->Dump();
}

const char* VShape::MoveCaption()
{
    return _7_("Move object", "Objekt verschieben", "Object verschuiven", "Flyt objekt", "Flytta objekt", "",
               "Posunout objekt");
}

const char* VShape::SetupCaption()
{
    return _7_("Setup object", "Objekt einstellen", "Object instellen", "Indstil objekt", "S\xe4tt objekt", "",
               "Vytvo\xf8it objekt");
}

const char* VShape::DeleteCaption()
{
    return _7_("Delete object", "L\xf6sche Objekt", "Wis object", "Slet objekt", "Radera objekt", "",
               "Vymazat objekt");
}

ShapeTool VShape::CreateTool(const ShapeClick& click, CPoint p)
{
    if (_unclickable || !_pShape)
        return {};
    ShapeTool tool = _pShape->CreateTool(this, click, p);
    if (!tool)
        return {};
    if (!click.rightButton) {
        tool.undoCaption = MoveCaption();
        return tool;
    }
    if (QuickDeleteClick(TheUi().IsShiftDown())) {
        ShapeTool remover;
        remover.kind = ShapeTool::kDelete;
        remover.holder = this;
        remover.shape = _pShape.get();
        remover.from = p;
        remover.undoCaption = DeleteCaption();
        return remover;
    }
    tool.undoCaption = SetupCaption();
    return tool;
}

void VShape::Draw(XDC& dc, CPoint origin)
{
    if (_invisible || !_pShape)
        return;
    _pShape->Draw(dc, origin);
    if (TheUi().IsShiftDown())
        DrawSpacing(dc, origin, CPoint(origin.x + _pShape->_a.x, origin.y + _pShape->_a.y));
}

void VShape::Select()
{
    if (!_pShape)
        return;
    s_pickedStart = _pShape->_a;
    _pShape->_state |= Selectable::kPicked;
}

void VShape::MoveTo(int x, int y, MoverSettings& settings)
{
    if (_pShape)
        _pShape->DragHandle(x, y, settings.mode);
}

void VShape::OnDrop(MoverSettings& settings)
{
    if (!_pShape)
        return;
    _pShape->_state &= static_cast<uint8_t>(~Selectable::kPicked);
    _pShape->EnsureMinSize();
    if (_placement == kFlow) {
        // A vertical move in the flow becomes space above the shape.
        const int dy = _pShape->_a.y - s_pickedStart.y;
        preSpace += dy;
        _pShape->_a.y -= dy;
        _pShape->_e.y -= dy;
        _pShape->Normalize();
    }
    const int dx = _pShape->_a.x - s_pickedStart.x;
    const int dy = _pShape->_a.y - s_pickedStart.y;
    switch (settings.mode) {
    case 0:
    case 1:
        _pShape->_a1.x += dx;
        _pShape->_a1.y += dy;
        break;
    case 3: _pShape->_a1.x += dx; break;
    case 4: _pShape->_a1.y += dy; break;
    default: break;
    }
    s_pickedStart = _pShape->_a;
    RequestReformat();
}

void VShape::OnKey(int key, MoverSettings& /*settings*/)
{
    if (_pShape)
        _pShape->OnKey(key);
}

void VShape::SetPos(CPoint p)
{
    if (_pShape)
        _pShape->SetPos(p);
}

void VShape::SetX(int x)
{
    if (_pShape)
        _pShape->SetPos(CPoint(x, _pShape->_a.y));
}

void VShape::SetY(int y)
{
    if (_pShape)
        _pShape->SetPos(CPoint(_pShape->_a.x, y));
}

CPoint VShape::GetPos() const
{
    return _pShape ? _pShape->_a : CPoint();
}

void VShape::UpdateBounds()
{
    if (_pShape)
        _pShape->Normalize();
}

CRect VShape::GetBounds() const
{
    return _pShape ? _pShape->_box : CRect();
}
