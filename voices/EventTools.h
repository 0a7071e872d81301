// EventTools.h: what a click on an event asks the editing layer for: a chord by
// where the click falls (an addition, the arpeggio, the tremolo, a head, the head
// column, an accidental), a rest, a bar rest or a bar repeat by its box.
//
// The tools themselves belong to the editing layer; the answers here name the
// tool and carry what it is made with.
#pragma once

#include "core/stream/CPoint.h"
#include "notation/ShapeTool.h"
#include "notation/SymbolTools.h"
#include "text/TextObject.h"

#include <variant>

class BarRepeat;
class BarRest;
class Event;
class EventAddition;
class MultibarRest;
class SONote;
class SORest;

// The click record the score window fills for an event.
struct EventClick
{
    // The click in the bar's frame: x in the units of the event's _xPos, y relative
    // to the event's staff (as _yTop and _yBot).
    CPoint p;
    int line = 0;        // the staff position under the pointer, in staff steps
    int originX = 0;     // the event's staff origin, turned into the tools' offsets
    int originY = 0;
    int dy = 0;          // vertical correction for new heads
    int tolerance = 0;   // hit tolerance in document units
    bool pressed = false;   // a button went down
    bool right = false;     // the right button
    bool dbl = false;       // a double click
    bool drag = false;      // the pointer moves with the button held
    bool shift = false;     // Shift is held
    bool further = false;   // the click's move-inside flag
    int paletteParam = 0;   // the palette's current parameter, handed to the head tools
    // A double-bar repeat's first half: the bar's content x and end position, to take
    // the click relative to the barline after the bar.
    int barContentX = 0;
    int barEnd = 0;
};

struct EventToolRequest
{
    enum Kind
    {
        kNone = 0,          // the click goes to the next object
        kNullTool,          // the click is taken and nothing happens
        kAddition,          // an addition answered (`addition`, `additionTool`)
        kLyrics,            // the event's lyrics answered (`additionTool`: their pop-up or mover)
        kEventRemover,      // deletes `event`
        kEventPairRemover,  // deletes both halves of a double-bar repeat, from `event`
        kHeadRemover,       // deletes head `head`
        kNotePopup,
        kEventShifter,      // moves the event sideways
        kHeadShifter,
        kHeadAdder,
        kAccidentalShifter,
        kAccidentalDeleter,
        kAccidentalPopup,
        kAccidentalChanger,
        kAccidentalAdder,
        kTremoloPopup,
        kArpeggioShifter,
        kArpeggioDeleter,
        kArpeggioPopup,
        kRestPopup,
        kRestShifter,       // moves a rest or a repeat sign vertically
        kBarRestPopup,
        kMultibarRestPopup,
        kRepeatPopup,
    };
    Kind kind = kNone;
    Event* event = nullptr;   // the event the tool works on
    int head = -1;            // head tools and accidental tools: the head index
    int line = 0;             // head shifter: the head's position; head adder: the new head's line
    int grip = 0;             // arpeggio shifter: 0 the whole arpeggio, 1 its top, 2 its bottom
    int offsetX = 0;          // the tool's offsets
    int offsetY = 0;
    int headY = 0;            // head shifter: the head's y plus the origin's y
    int paletteParam = 0;     // head shifter and head adder
    CPoint rel;               // the click relative to the event

    // kAddition: the addition that answered, its place in the event's list and its
    // own answer, whose kind depends on the addition.
    EventAddition* addition = nullptr;
    int additionIndex = -1;
    std::variant<std::monostate, TextToolRequest, SymbolToolRequest, ShapeTool> additionTool;
    // An addition's tool without an undo step of its own runs in one over the event,
    // captioned "Delete object at note".
    bool eventCommand = false;
    const char* undoCaption = nullptr;

    explicit operator bool() const { return kind != kNone; }
};

// The event's lyrics are asked first, then its additions in list order; the first
// that answers wins. `rel` is the click relative to the event.
EventToolRequest CreateAdditionTool(Event& event, const EventClick& click, CPoint rel);

EventToolRequest CreateTool(SONote& chord, const EventClick& click);
EventToolRequest CreateTool(SORest& rest, const EventClick& click);
EventToolRequest CreateTool(BarRest& rest, const EventClick& click);   // bar rests and multi-bar rests
EventToolRequest CreateTool(BarRepeat& repeat, const EventClick& click);
// By the event's class; other events answer nothing.
EventToolRequest CreateTool(Event& event, const EventClick& click);
// The click tool when it moves a head (a chord) or moves the event vertically (rests
// and repeat signs); every other answer is dropped.
EventToolRequest CreateMoveTool(Event& event, const EventClick& click);
