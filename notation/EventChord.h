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
    // The symbol's y on the staff's chord line.
    void ResetY();
    // The y of the chord line for this chord: the staff's line, or higher where the chord
    // would reach into the staff from there.
    int ChordLineY() const;

    ChordSymbol& Symbol() const { return static_cast<ChordSymbol&>(*_pSymbol); }
    // The chord line of the staff: y = round(ychord x s); x at the event, or
    // centred over it (half the box width left of its centre).
    void PlaceAt(int ychord, double scale, bool centered, int eventCenterX);
    void PlaceOnLine(int y, bool centered, int eventCenterX);

    // A harmony may change while the melody holds a note: the chord then belongs to the
    // held event and stands at a time after its start (ticks; 0 = at the event's start).
    // The time is kept in the position record (x mode TIMED), so stored files carry it.
    int GetTimeOffset() const { return xmode == TIMED ? x : 0; }
    void SetTimeOffset(int ticks);

    CRect _box;
    // Where the bar's layout found the chord's time, from the event's x (0 at the event's
    // start), and how far the chord stands above the chord line because other chords of the
    // same event and time stand below it. Results of the layout, not stored.
    int _timeX = 0;
    int _stackRaise = 0;

private:
    const MasterStaff* Staff() const;
};

class ChordMetric;
// The chord style for a staff: the shared one with the piece's macro styles and note names.
ChordMetric ChordMetricFor(const MasterStaff* staff);
