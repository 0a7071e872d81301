// RestDraw.h: drawing any event of a voice into a system: chords through DrawChord,
// rests, whole-bar and multi-bar rests and bar-repeat signs through their own Draw.
#pragma once

#include "voices/ChordDraw.h"

class Event;

namespace RestColors {
constexpr COLORREF kInvisibleInactive = RGB(255, 220, 200);
}  // namespace RestColors

// dx is the x origin (document units) that the event's _xPos is relative to: its bar's
// start. bar is the event's bar (-1: looked up in its voice). Answers false for an
// event that has no drawing of its own.
bool DrawEvent(XDC& dc, Event& event, int dx, const EventDrawContext& context, int bar = -1);
