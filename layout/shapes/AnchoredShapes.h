// AnchoredShapes.h: graphic shapes tied to the music: to one event (EventShape),
// to one staff's bar (BarShape) or to the stretch between two events of a voice
// (SpanShape); and RectCollector, which gathers the rectangles of a piece.
#pragma once

#include "layout/shapes/ShapeBase.h"
#include "notation/EventAddition.h"
#include "notation/SpannedObject.h"
#include "notation/StaffbarAddition.h"
#include "text/TextVisitor.h"

#include <memory>
#include <string>
#include <vector>

class MasterStaff;
class Piece;
class RectBase;
class StaffBar;

// Round half away from zero, as the anchored shapes convert between staff and document units.
int ShapeRound(double v);

// One rectangle of a piece with the place it was found.
struct CollectedRect
{
    DocumentLocation location;
    RectBase* rect = nullptr;
};

// Every shape a piece holds, voice by voice (the shapes at events, then the
// spanning shapes), then staff by staff (the shapes at bars). A visitor that is
// also a DocumentLocation is kept told the staff, voice and bar.
void VisitPieceShapes(Piece& piece, ShapeVisitor& visitor);

class EventShape : public EventAddition
{
public:
    static constexpr int kAdditionType = kShapeHolder;

    // A new holder is linked to its event's width and holds a line.
    explicit EventShape(Event* owner = nullptr);
    EventShape(const EventShape& other);
    ~EventShape() override;

    int GetAdditionType() const override { return kAdditionType; }
    std::unique_ptr<EventAddition> Clone() const override { return std::make_unique<EventShape>(*this); }
    int GetSymbolInfo() const override { return 0; }
    void Serialize(BinaryStream& s) override;
    void SetOwner(Event* owner) override;
    void CalcPosition() override;
    CPoint GetPos1() const override;
    CPoint& GetPos1Ref() override;
    void ScaleOffset(double factor) override;
    void Dump() const override;
    // "Add<type>{ x y w h <parameters>}", lengths given for a staff 400 high.
    void WriteText(std::string& out) const override;
    void SetX2(int width) override;
    int GetX2() const override;

    // IMoveable
    void OnKey(int key, MoverSettings& settings) override;
    void Select() override;
    void OnDrop(MoverSettings& settings) override;
    void ToggleSelect() override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void SetPos(CPoint p) override;
    CPoint GetPos() const override;
    void SetX(int x) override;
    void SetY(int y) override;
    // IBounded, IShapeBase
    void UpdateBounds() override;
    CRect GetBounds() const override;
    CRect GetHitBounds() const override { return GetBounds(); }
    void Draw(XDC& dc, CPoint ref) override;

    // The right mouse button during a drag: in x mode SCALED the alignment
    // counter steps 0, 1, 2, 0; the answer is 1 when it wraps, else 0; in the
    // other modes nothing changes and the answer is the x mode.
    int CycleAlign(MoverSettings& settings);
    // Takes the shape (the old one is deleted); a picture switches to x mode FIXED.
    void SetShape(std::unique_ptr<ShapeBase> shape);
    ShapeBase* GetShape() const { return _pShape.get(); }
    void SetHeight(int h);
    // The numbers of an Oxel command: position and size given for a staff 400 high, y downwards.
    void SetFromText(const MasterStaff* staff, CPoint position, CPoint size);
    void StoreShapeXPos();
    // A click: the tool of the shape (a move tool, the action or the popup).
    ShapeTool CreateTool(const ShapeClick& click, CPoint p) override;
    using EventAddition::CreateTool;
    void VisitShapes(ShapeVisitor& visitor) override;

    // Aligns the rectangles of the piece to this shape's start y: with the
    // counter 1 those in the same staff and bar, with 2 those in the same staff.
    void AlignRectangles(int counter);

private:
    // Oxel numbers are given for a staff 400 high: the holder's staff height / 400.
    double OxelFactor() const;

    std::unique_ptr<ShapeBase> _pShape;
};

class BarShape : public StaffbarAddition
{
public:
    explicit BarShape(StaffBar* bar = nullptr);
    BarShape(const BarShape& other);
    ~BarShape() override;

    int GetAdditionType() const override { return kBarShape; }
    std::unique_ptr<StaffbarAddition> Clone() const override { return std::make_unique<BarShape>(*this); }
    void Serialize(BinaryStream& s) override;
    // "<type>{ x y w h <parameters>} ", lengths given for a staff 400 high.
    void WriteText(std::string& out) const override;
    void Dump() const override;
    void ScaleOffsetY(double factor) override;
    void SetOwner(StaffBar* bar) override;
    bool IsDuplicateOf(const StaffbarAddition& other) const override { return IsSame(other); }
    void SetX2(int width) override;
    int GetX2() const override;

    // IMoveable
    void OnKey(int key, MoverSettings& settings) override;
    void Select() override;
    void OnDrop(MoverSettings& settings) override;
    void ToggleSelect() override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void SetPos(CPoint p) override;
    CPoint GetPos() const override;
    void SetX(int x) override;
    void SetY(int y) override;
    // IBounded, IShapeBase
    void UpdateBounds() override;
    CRect GetBounds() const override;
    CRect GetHitBounds() const override { return GetBounds(); }
    // A shape that fails while drawing does not stop the bar: the failure is
    // reported once per shape and drawing goes on.
    void Draw(XDC& dc, CPoint ref) override;

    void SetShape(std::unique_ptr<ShapeBase> shape);
    ShapeBase* GetShape() const { return _pShape.get(); }
    // As the event shape's: numbers given for a staff 400 high, y downwards.
    void SetFromText(const MasterStaff* staff, CPoint position, CPoint size);
    // Another bar shape of the same kind whose corners each lie less than 50 from this one's.
    bool IsSame(const StaffbarAddition& other) const;
    ShapeTool CreateTool(const ShapeClick& click, CPoint p);
    void VisitShapes(ShapeVisitor& visitor) override;
    // The text of the last failure while drawing (empty when none).
    const std::string& LastDrawError() const { return _drawError; }

private:
    // Oxel numbers are given for a staff 400 high: the holder's staff height / 400.
    double OxelFactor() const;
    const MasterStaff* Staff() const;

    std::unique_ptr<ShapeBase> _pShape;
    std::string _drawError;
};

class SpanShape : public SpannedObject
{
public:
    explicit SpanShape(Voice* voice);
    SpanShape(Voice* voice, Event* from, Event* to);
    SpanShape(const SpanShape& other);
    ~SpanShape() override;

    std::unique_ptr<SpannedObject> Clone() const override { return std::make_unique<SpanShape>(*this); }
    void Draw(XDC& dc, int dx) override;
    void Layout(int xStartBar, int xEndBar) override { CalcPosition(xStartBar, xEndBar); }
    void WriteTextOpen(std::string& out, OxelWriter& writer) override;
    void WriteTextClose(std::string& out, OxelWriter& writer) override;
    void SerializeTyped(BinaryStream& s) override;
    void DeserializeTyped(BinaryStream& s) override;
    void Scale(double factor) override;
    void UpdateBounds() override;

    // IMoveable
    void OnKey(int key, MoverSettings& settings) override;
    void Select() override;
    void OnDrop(MoverSettings& settings) override;
    void ToggleSelect() override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    CPoint GetPos() const override;

    // Gives the shape its anchors: the x of the two ends (a bar end takes the
    // given x) and the height by the shape's vertical placement.
    void CalcPosition(int startX, int endX);
    void SetShape(std::unique_ptr<ShapeBase> shape);
    ShapeBase* GetShape() const { return _pShape.get(); }
    ShapeTool CreateTool(const ShapeClick& click, CPoint p);
    // The voice's click: the shape's mover on a left press, its popup with the
    // span's remover as the delete action on a right one, or the remover at
    // once by the delete gesture.
    SymbolToolRequest CreateTool(const ToolClick& click) override;
    // Hands the shape to a visitor.
    void Accept(ShapeVisitor& visitor);
    void CollectRects(ShapeVisitor& collector) override { Accept(collector); }

private:
    // " dxa=..." and the bar marks.
    void WriteOffsets(std::string& out, bool barMarks) const;

    std::unique_ptr<ShapeBase> _pShape;
};

// Gathers the rectangle shapes (any rectangle kind) a walk over a piece visits,
// each with the location that was current.
class RectCollector : public ShapeVisitor, public DocumentLocation
{
public:
    RectCollector() { _iPage = -1; _type = -1; }
    void Visit(ShapeBase& shape) override;

    const std::vector<CollectedRect>& Items() const { return _items; }

private:
    std::vector<CollectedRect> _items;
};
