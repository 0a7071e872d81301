// SpannedObject.h: the base of everything a voice draws from one place to another (wedges, lines, slurs).
#pragma once

#include "notation/SymbolTools.h"
#include "notation/Bounded.h"
#include "notation/IMoveable.h"
#include "notation/MSpan.h"
#include "voices/Selectable.h"
#include "voices/StaffObject.h"

#include <memory>
#include <string>

class BinaryStream;
class Event;
class OxelWriter;
class ShapeVisitor;
class Voice;
class XDC;

class SpannedObject : public IMoveable, public MSpan, public Bounded, public StaffObject, public Selectable
{
public:
    // Kind numbers of the typed record in the voice's SPAN chunk.
    enum Kind : int32_t { kSlur = 0, kOttava = 1, kCrescendo = 2, kDashLine = 3, kPedal = 4, kShape = 5 };
    static constexpr uint8_t kHighlight = 2;   // bit of the selectable state byte

    explicit SpannedObject(Voice* voice);
    SpannedObject(Voice* voice, Event* from, Event* to);
    SpannedObject(Voice* voice, Event* from, int barFrom, Event* to, int barTo);
    // Copies the span part (sharing the inner list) and the staff-object part.
    SpannedObject(const SpannedObject& other);
    SpannedObject& operator=(const SpannedObject&) = delete;
    ~SpannedObject() override = default;

    // IMoveable
    void Select() override { _state |= kHighlight; }
    void ToggleSelect() override {}   // spans are picked, not toggled
    void OnDrop(MoverSettings& settings) override;

    virtual std::unique_ptr<SpannedObject> Clone() const = 0;
    virtual std::unique_ptr<SpannedObject> ClonePart() const { return Clone(); }
    virtual SpannedObject* TakeStart(SpannedObject* other);
    virtual SpannedObject* TakeEnd(SpannedObject* other);
    virtual void Draw(XDC& dc, int dx) = 0;
    virtual void Layout(int xStartBar, int xEndBar) = 0;
    virtual void WriteTextOpen(std::string& out, OxelWriter& writer) = 0;
    virtual void WriteTextClose(std::string& out, OxelWriter& writer) = 0;
    virtual void WriteTextInner(std::string& /*out*/, int /*index*/) {}
    virtual void SerializeTyped(BinaryStream& s) = 0;
    virtual void DeserializeTyped(BinaryStream& s) = 0;
    virtual void Serialize(BinaryStream& s);   // the span part, then the staff-object part
    virtual void PrepareBreak() {}
    virtual void Hook26() {}
    virtual void DrawHighlight(int xs, int ys, int xe, int ye, XDC& dc, int dx);
    virtual void Scale(double /*factor*/) {}
    // Hands the span's rectangle shapes to a walk that collects the rectangles of a piece.
    virtual void CollectRects(ShapeVisitor& /*collector*/) {}
    virtual void ResetStartOffset() {}
    virtual void ResetEndOffset() {}
    // The tool a click asks for (each class answers its own; the base none).
    virtual SymbolToolRequest CreateTool(const ToolClick& click);
    // What every span draws after itself: its bounding rectangle in red under the
    // debug switch "bbslur", and the anchor marks under "symbolanchor" or while it
    // is highlighted; (xs, ys) and (xe, ye) are the device points of its ends.
    void DrawSpanExtras(XDC& dc, int dx, int xs, int ys, int xe, int ye);

    bool IsHighlighted() const { return (_state & kHighlight) != 0; }
    // The system parts of a broken span become independent spans.
    void DetachParts();
    // Creates the empty object of a kind for the voice's chunk reader; null for
    // a kind this library does not know.
    static std::unique_ptr<SpannedObject> CreateEmpty(int kind, Voice* voice);
};
