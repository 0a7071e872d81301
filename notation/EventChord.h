// EventChord.h: a chord symbol attached to an event: default place, Oxel "C{...}", record.
#pragma once

#include "notation/ChordSymbol.h"
#include "notation/EventAddition.h"

class EventChord : public EventAddition
{
public:
    EventChord();
    explicit EventChord(const ChordBase& chord);
    explicit EventChord(const std::string& text);
    EventChord(const EventChord& other);

    void WriteText(std::string& out) const override;
    // The text with the offsets divided by `scale` (`WriteText` gives the staff's Oxel factor).
    void WriteTextScaled(std::string& out, double scale) const;
    int GetAdditionType() const override { return 4; }
    std::unique_ptr<EventAddition> Clone() const override { return std::make_unique<EventChord>(*this); }
    int GetSymbolInfo() const override { return 171; }
    void Serialize(BinaryStream& s) override;

    void SetPos(CPoint p) override { _pSymbol->SetPosition(p); }
    // The measured chord in the chord style of the event's staff.
    void UpdateBounds() override;
    CRect GetBounds() const override { return _box; }
    CRect GetHitBounds() const override { return _box; }
    // Nothing while the piece hides chords; right button: deleted at once or the
    // chord pop-up; left button: the chord mover.
    SymbolToolRequest CreateTool(const ToolClick& click) override;
    // Nothing while the piece hides chords; `ref` in device pixels.
    void Draw(XDC& dc, CPoint ref) override;
    // The chord line of the staff, centred over the event when the chord style asks.
    void AlignToEvent() override;
    // The symbol's y and its anchor's on the staff's chord line.
    void ResetY();

    ChordSymbol& Symbol() const { return static_cast<ChordSymbol&>(*_pSymbol); }
    // The chord line of the staff: y = round(ychord x s); x at the event, or
    // centred over it (half the box width left of its centre).
    void PlaceAt(int ychord, double scale, bool centered, int eventCenterX);

    CRect _box;

private:
    const MasterStaff* Staff() const;
};

class ChordMetric;
// The chord style for a staff: the shared one with the piece's macro styles and note names.
ChordMetric ChordMetricFor(const MasterStaff* staff);
