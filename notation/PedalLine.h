// PedalLine.h: the sustain-pedal line of a voice: signs, line, pedal changes at inner events; parts across systems.
#pragma once

#include "notation/SpannedObject.h"

#include <cstdint>
#include <memory>
#include <vector>

// One pedal change: where it is drawn, where layout puts it, and its event's x.
struct PedalChange
{
    int32_t x = 0;
    int32_t autoX = 0;
    int32_t eventX = 0;

    friend bool operator==(const PedalChange&, const PedalChange&) = default;
};

class PedalLine : public SpannedObject
{
public:
    enum Sign : uint8_t { OPEN = 0, HOOK = 1, SYMBOLPED = 2, SYMBOLP = 3, SYMBOLSTAR = 4, WEDGE = 5 };
    enum Flags : uint8_t { kMoved = 1, kJustRead = 2, kReaderOffsets = 4 };
    // Drag modes: the start, the end, the whole line vertically, one change (settings.index).
    enum Mode : int16_t { kStartMode = 1, kEndMode = 2, kVerticalMode = 3, kChangeMode = 4 };
    static const char* SignName(int sign);   // "OPEN" ... "WEDGE"
    // The signs new lines start with (program-wide, in memory only).
    static uint8_t s_defaultStart;
    static uint8_t s_defaultEnd;

    // The first and last event span the line; the events between become changes.
    PedalLine(Voice* voice, const std::vector<Event*>& events);
    explicit PedalLine(Voice* voice);
    // Copies everything but the change list, which the parts of one line share.
    PedalLine(const PedalLine& other);

    std::unique_ptr<SpannedObject> Clone() const override;
    std::unique_ptr<SpannedObject> ClonePart() const override;
    void Draw(XDC& dc, int dx) override;
    void Layout(int startX, int endX) override;
    void WriteTextOpen(std::string&, OxelWriter&) override {}
    void WriteTextClose(std::string&, OxelWriter&) override {}
    void SerializeTyped(BinaryStream& s) override;
    void DeserializeTyped(BinaryStream& s) override;
    void Serialize(BinaryStream& s) override;
    void Scale(double factor) override;
    void UpdateBounds() override;
    void AddInnerPart(Event* event) override { AddInnerEvent(event); }
    void OnKey(int key, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    CPoint GetPos() const override { return _start; }

    void AddInnerEvent(Event* event);
    // Adds a change at the line's event nearest to x; the list stays sorted by x.
    void AddChange(int x);
    void RemoveChange(int index);
    bool IsInnerInPart(int index) const;
    void ResetPosition();
    void CalcAutoPosition(int startX, int endX);
    void UpdateEventX(int startX, int endX);
    // The drag mode a left click at (x, y) with tolerance r picks (0 none);
    // `change` gets the change's index for kChangeMode.
    int HitMode(int x, int y, int r, int& change);
    // A right click on a change removes it at once (the tool then does nothing).
    SymbolToolRequest CreateTool(const ToolClick& click) override;
    // "PedalLine{len=...}" with the signs, offsets, colour and changes.
    void WriteText(std::string& out) const;
    int ChangeCount() const { return _changes ? static_cast<int>(_changes->size()) : 0; }
    const std::vector<PedalChange>* Changes() const { return _changes.get(); }
    // A reader's offset of change `index` from where layout puts it; nothing for a missing change.
    void SetChangeOffset(int index, int dx);

    uint32_t _color = 0;
    CPoint _start;
    CPoint _end;
    CPoint _autoStart;
    CPoint _autoEnd;
    int32_t _firstX = 0;
    int32_t _lastX = 0;
    uint8_t _pedalFlags = 0;
    bool _above = false;
    uint8_t _startSymbol = SYMBOLP;
    uint8_t _endSymbol = HOOK;

private:
    // The events of this part: the first and last covered event.
    void Range(Event*& first, Event*& last) const;
    // Calls f(index, change, event) for every change of this part with an event.
    template <class F>
    void ForEachChange(F f);

    std::shared_ptr<std::vector<PedalChange>> _changes;
};
