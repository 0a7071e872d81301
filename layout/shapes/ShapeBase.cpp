#include "layout/shapes/ShapeBase.h"

#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "voices/OxelWriter.h"

#include <ostream>

ShapeBase::ShapeBase(const ShapeBase& other)
    : IShapeBase(other),
      Selectable(other),
      ActionHolder(),
      _pStaff(other._pStaff),
      _box(other._box),
      _a(other._a),
      _e(other._e),
      _a1(other._a1),
      _e1(other._e1),
      _vplace(other._vplace),
      _flag2(other._flag2),
      _flag3(other._flag3)
{
    if (other._pAction) {
        _pAction = std::make_unique<Action>(*other._pAction);
    }
}

void ShapeBase::EnsureMinSize()
{
    if (_a == _e) {
        _e = CPoint(_a.x + kMinSize, _a.y + kMinSize);
    }
    if (std::abs(_e.x - _a.x) < kMinSize) {
        if (_e.x < _a.x)
            _a.x = _e.x + kMinSize;
        else
            _e.x = _a.x + kMinSize;
    }
    if (std::abs(_e.y - _a.y) < kMinSize) {
        if (_e.y < _a.y)
            _a.y = _e.y + kMinSize;
        else
            _e.y = _a.y + kMinSize;
    }
    Normalize();
}

void ShapeBase::SetReference(CPoint a1, CPoint e1)
{
    _a = CPoint(_a.x - _a1.x + a1.x, _a.y - _a1.y + a1.y);
    _e = CPoint(_e.x - _e1.x + e1.x, _e.y - _e1.y + e1.y);
    _a1 = a1;
    _e1 = e1;
}

void ShapeBase::Dump() const
{
    Trace("Shape: pos=%d %d .. %d %d\n", _a.x, _a.y, _e.x, _e.y);
}

void ShapeBase::WriteActions(std::ostream& out) const
{
    OxelWriter w;
    WriteAction(w);
    out << w.Text();
}

void ShapeBase::Serialize(BinaryStream& s)
{
    // The corners travel relative to their references; the object keeps its own.
    CPoint a(_a.x - _a1.x, _a.y - _a1.y);
    CPoint e(_e.x - _e1.x, _e.y - _e1.y);
    s.Serialize(a);
    s.Serialize(e);
    if (!s._writing) {
        _a = a;
        _e = e;
    }
    s.Serialize(_vplace);
    s.Serialize(_flag2);
    s.Serialize(_flag3);
}

void ShapeBase::SetStartPoint(CPoint p)
{
    _a = p;
    _e = p;
}

void ShapeBase::SetPos(CPoint p)
{
    Offset(p.x - _a.x, p.y - _a.y);
}

void ShapeBase::Offset(int dx, int dy)
{
    _a = CPoint(_a.x + dx, _a.y + dy);
    _e = CPoint(_e.x + dx, _e.y + dy);
    Normalize();
}

// ShapeFactory

void ShapeFactory::Registry::Register(int type, std::unique_ptr<ShapeFactory> factory)
{
    _factories[type] = std::move(factory);
}

const ShapeFactory* ShapeFactory::Registry::Find(int type) const
{
    auto it = _factories.find(type);
    return it == _factories.end() ? nullptr : it->second.get();
}

ShapeFactory::Registry& ShapeFactory::TheRegistry()
{
    static Registry* registry = [] {
        static Registry r;
        RegisterRectShapeFactories(r);
        RegisterLineShapeFactories(r);
        return &r;
    }();
    return *registry;
}

std::unique_ptr<ShapeBase> ShapeFactory::Create(int type, MasterStaff* staff)
{
    const ShapeFactory* factory = TheRegistry().Find(type);
    if (!factory)
        throw BadShapeCreation(type);
    return factory->Create(staff);
}

std::unique_ptr<ShapeBase> ShapeFactory::CreateStored(BinaryStream& s, int type, MasterStaff* staff)
{
    const ShapeFactory* factory = TheRegistry().Find(type);
    if (!factory)
        s.Damaged("Cannot create type " + std::to_string(type), s.GetPos() - 4);
    return factory->Create(staff);
}
