// SymbolTools.h: what a click on a notation element asks the editing layer for:
// music symbols by their carrier (event, staff bar, bar of all staves, vertical
// list), and the answers of spans, beams, ties, tuplets, chords, grids and lyrics.
#pragma once

#include "text/QuickDelete.h"
#include "core/stream/CPoint.h"

class BarSymbol;
class Event;
class EventSymbol;
class IMoveable;
class MBarSymbol;
class SymbolBase;
class VSymbol;

struct SymbolToolRequest
{
    // The tool made for the click. kMover drags `holder` (handle `handle`, index
    // `index`) from `position`; kAdditionRemover removes the attachment from its
    // event at once; kShapeRemover removes the carrier; kBoxRemover takes the element
    // out of the vertical list; kSpanRemover deletes the span with all its parts.
    // A remover with `inPopup` is offered as the delete action of the pop-up `popup`
    // instead of running at once.
    enum Kind {
        kNone = 0,
        kMover,
        kAdditionRemover,
        kShapeRemover,
        kBoxRemover,
        kSpanRemover,
        kClickResponder,    // opens the holder's context menu when the button is released
        kTieRemover,        // deletes the whole tie group in the step "Delete tie"
        kNullTool,          // does nothing; with `undoCaption` it carries the step of a change already made
        kChordMover,
        kGridMover,
        kLyricMover,        // `index`: the lyric line; `position`: its text's place
        kLyricsChanger,     // the lyrics pop-up for line `index`
        // Pop-ups.
        kDashLinePopup,
        kPedalLinePopup,
        kBeamPopup,
        kTiePopup,          // `index`: the tie
        kTupletPopup,
        kChordPopup,
        kGridPopup,
        kSymbolPopup,
        kFretNumberPopup,
        kEventPopup,        // the owner event's own pop-up tool
        // Volta brackets: kVoltaExtender moves the first bar (`handle` 1) or the last
        // bar (`handle` 2) of the volta, the other one staying; kTextMover drags the text
        // object `holder`.
        kVoltaExtender,
        kTextMover,
    };
    // The undo command a tool runs in.
    enum Command {
        kNoCommand = 0, kEventCommand, kStaffBarCommand, kDocWrapCommand, kVoiceWrapCommand,
        kPieceDataCommand, kPieceWrapCommand
    };

    Kind kind = kNone;
    bool inPopup = false;
    const char* undoCaption = nullptr;   // the caption of the undo step, if the tool makes one
    CPoint position;                     // the grabbed point when clicked (the drag origin)
    Command command = kNoCommand;
    Kind popup = kNone;                  // with `inPopup`: the pop-up offering the remover
    int handle = 0;                      // the mover's mode (the handle being dragged)
    int index = 0;                       // the mover's index (point, tie, change, lyric line)
    bool arranger = false;               // the owner event is arranged again after a removal
    IMoveable* holder = nullptr;         // the object dragged, deleted or asked

    explicit operator bool() const { return kind != kNone; }
};

// A mouse press as the elements' hit tests read it: the point in the element's
// frame, the first and the second hit tolerance, the button and Shift.
struct ToolClick
{
    CPoint point;
    int tolerance = 0;
    int tolerance2 = 0;
    bool rightButton = false;
    bool shift = false;
    // The caller makes the undo step of a tuplet's tool itself: the voice hands the
    // tuplet's answer on as it is.
    bool bareTupletTool = false;
};


// The pop-up a symbol offers of its own: music symbols and fret numerals have one.
SymbolToolRequest::Kind SymbolPopupKind(const SymbolBase& symbol);

// p in the owner's frame; `erase` is the click's delete flag; Shift turns the
// "quickDelete" choice. A click outside the symbol's box (widened by the tolerance)
// asks for nothing.
SymbolToolRequest ChooseSymbolTool(const EventSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift);
SymbolToolRequest ChooseSymbolTool(const BarSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift);
SymbolToolRequest ChooseSymbolTool(const MBarSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift);
SymbolToolRequest ChooseSymbolTool(const VSymbol& carrier, CPoint p, int tolerance, bool erase, bool shift);

// A click on an event's lyrics (the point relative to the event's x and the lyric
// base): the lyrics pop-up of the line under it (right button) or its mover.
SymbolToolRequest ChooseLyricTool(const Event& event, CPoint p, bool rightButton);
