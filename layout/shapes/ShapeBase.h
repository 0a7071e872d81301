// ShapeBase.h: free graphic shapes (rectangles, lines, curves, pictures,
// snapshot frames, tables, buttons). A shape never stands alone: a holder (a
// shape element of the vertical list, or a shape attached to an event, a staff
// bar or spanning two events) owns it, gives it its two reference points, and
// asks it to draw, to answer clicks, to write its Oxel text and to transfer
// itself over the binary stream.
//
// Every kind has a fixed type id (ShapeType): GetType answers it, holders store
// it before the shape, and ShapeFactory::Create turns it back into an object.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "notation/IShapeBase.h"
#include "notation/ShapeTool.h"
#include "voices/ActionHolder.h"
#include "voices/Selectable.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

class BinaryStream;
class MasterStaff;
class ParTab;
class ShapeBase;
class XDC;

// The type ids. They are stored in files: never renumber.
enum ShapeType : int32_t {
    kShapeRect = 0,            // RectBase
    kShapeLine = 1,            // LineBase
    kShapeTextLine = 2,        // TextLine
    kShapeSymbolLine = 3,      // SymbolLine
    kShapeMStringLine = 4,     // MStringLine
    kShapeBarreeLine = 5,      // BarreeLine
    kShapeGlissando = 6,       // GlissandoLine
    kShapeBitmap = 7,          // BitmapShape
    kShapeMetafile = 8,        // MetafileShape
    kShapeSnap = 9,            // SnapShape
    kShapeCharTable = 10,      // CharTable
    kShapePianoRoll = 11,      // PianoRollGraphic
    kShapeSpecialRect = 12,    // SpecialRect
    kShapeBezierCurve = 13,    // BezierCurve
    kShapeGuitarBend = 14,     // GuitarBend
    kShapeButtonRect = 15,     // ButtonRect
};
constexpr int kShapeTypeCount = 16;

class ShapeBase : public Selectable, public ActionHolder, public virtual IShapeBase
{
public:
    explicit ShapeBase(MasterStaff* staff = nullptr) : _pStaff(staff) {}
    // A copy has the same fields but no selection and its own copy of the action.
    ShapeBase(const ShapeBase& other);
    ShapeBase& operator=(const ShapeBase&) = delete;
    ~ShapeBase() override = default;

    virtual int GetType() const = 0;
    virtual std::string GetTypeName() const = 0;
    virtual std::unique_ptr<ShapeBase> Clone() const = 0;
    // Whether the shape may be placed spanning events of a voice.
    virtual bool CanSpanEvents() const { return true; }
    // A second yes/no query each class answers; what asks it lies outside the shapes.
    virtual bool SecondQuery() const { return true; }
    void Draw(XDC& dc, CPoint origin) override = 0;
    virtual ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) = 0;
    virtual bool HitTest(const ShapeClick& click, CPoint p) const = 0;
    virtual void DragHandle(int x, int y, int handle) = 0;
    virtual void OnKey(int /*key*/) {}
    // Corners that coincide or lie closer than kMinSize grow to it.
    virtual void EnsureMinSize();
    virtual ShapeTool CreatePopupTool(IMoveable* /*holder*/) { return {}; }
    virtual void ResetScale() {}
    // Pictures reload their file, line shapes re-read their style entry.
    virtual void Refresh() {}
    // The start corner follows a1, the end corner e1.
    virtual void SetReference(CPoint a1, CPoint e1);
    virtual void Dump() const;
    virtual void Normalize() = 0;
    // Oxel: text after the parameters (pictures their size, text lines their text).
    virtual void WriteExtra(std::ostream& /*out*/) const {}
    // Oxel: the action, ` action="text"`.
    virtual void WriteActions(std::ostream& out) const;
    // One routine reads and writes the shape's record (the corners relative to the references).
    virtual void Serialize(BinaryStream& s);
    virtual void AddParameters(ParTab& table) = 0;
    virtual std::unique_ptr<ParTab> GetParameters() = 0;
    // The property dialogs live in the editing layer; a shape with a check
    // answers whether its properties may be edited now.
    virtual bool EditPropertiesCheck() { return false; }
    virtual void Accept(ShapeVisitor& /*visitor*/) {}
    // A new shape starts as a point; its end corner is then dragged.
    virtual void SetStartPoint(CPoint p);

    // IMoveable
    void OnKey(int key, MoverSettings& /*settings*/) override { OnKey(key); }
    void Select() override { Selectable::Select(); }
    void ToggleSelect() override { Selectable::ToggleSelect(); }
    void SetPos(CPoint p) override;
    CPoint GetPos() const override { return _a; }
    // IBounded
    void UpdateBounds() override { Normalize(); }
    CRect GetBounds() const override { return _box; }
    CRect GetHitBounds() const override { return _box; }

    // Both corners move by the same offset.
    void Offset(int dx, int dy);
    int Width() const { return _e.x - _a.x; }
    int Height() const { return _e.y - _a.y; }
    bool IsPicked() const { return (_state & kPicked) != 0; }

    static constexpr int kMinSize = 150;

    MasterStaff* _pStaff = nullptr;
    CRect _box;          // normalized, from the corners
    CPoint _a, _e;       // start and end corner, 1/100 mm from the holder's origin
    CPoint _a1, _e1;     // the reference points the corners follow
    uint8_t _vplace = 0; // spanning events: 0 free, 1 above, 2 below
    uint8_t _flag2 = 0;
    uint8_t _flag3 = 0;
};

// Turns a stored type id back into a shape. Each kind has one factory
// registered under its id; Create looks it up.
//
// Registration: the rectangle kinds (ids 0, 7-12, 15) register in
// RegisterRectShapeFactories (RectShapes.cpp); the line kinds (ids 1-6, 13,
// 14) register in RegisterLineShapeFactories (LineShapeFactories.cpp), which
// the line shapes fill in as they are built: one
//     registry.Register(kShapeLine, std::make_unique<ShapeFactoryOf<LineBase>>());
// line per kind (or a factory class of its own where the default object needs
// more than the staff). Both run once, on the first Create or Registry call,
// so no registration depends on static initialisation order.
class ShapeFactory
{
public:
    class BadShapeCreation : public std::logic_error
    {
    public:
        explicit BadShapeCreation(int type) : std::logic_error("Cannot create type " + std::to_string(type)) {}
    };

    class Registry
    {
    public:
        // Replaces a factory registered under the same id.
        void Register(int type, std::unique_ptr<ShapeFactory> factory);
        const ShapeFactory* Find(int type) const;
        bool Contains(int type) const { return Find(type) != nullptr; }

    private:
        std::map<int, std::unique_ptr<ShapeFactory>> _factories;
    };

    virtual ~ShapeFactory() = default;
    virtual std::unique_ptr<ShapeBase> Create(MasterStaff* staff) const = 0;

    // A new default shape of the type; throws BadShapeCreation for an id that
    // has no factory.
    static std::unique_ptr<ShapeBase> Create(int type, MasterStaff* staff);
    // The same for a type read from a file, just read from `s`: a type without
    // a factory is damage of the file, reported with the type's byte offset.
    static std::unique_ptr<ShapeBase> CreateStored(BinaryStream& s, int type, MasterStaff* staff);
    // The program's registry, filled on first use.
    static Registry& TheRegistry();
};

// The factory of a class whose default object is made from the staff alone.
template <typename T>
class ShapeFactoryOf : public ShapeFactory
{
public:
    std::unique_ptr<ShapeBase> Create(MasterStaff* staff) const override { return std::make_unique<T>(staff); }
};

void RegisterRectShapeFactories(ShapeFactory::Registry& registry);
void RegisterLineShapeFactories(ShapeFactory::Registry& registry);
