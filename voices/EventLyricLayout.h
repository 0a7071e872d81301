// EventLyricLayout.h: what the voice and the system give an event's lyric
// layout: the frame of one system for the link ends, and the voice-wide passes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

struct CRect;
class Event;
class Syllable;
class TextObject;
class Voice;

// One system as the link ends of its lyrics see it.
struct LyricLinkFrame
{
    int lastBar = 0;     // the system's last bar
    int startX = 0;      // x where the system's content starts
    int endX = 0;        // x where links running on must stop (the system end, corrected)
    // The x where a link ending at the last event of `bar` stops (the bar's
    // end, corrected by the next bar's start); endX when not given.
    std::function<int(int bar)> barEndX;
};

// The linking pass over the voice's events in order.
void LinkVoiceLyrics(Voice& voice);
// Widens bars first .. last over the link chain through the event in line `line`: back to the
// syllable whose hyphen or extender runs to it (over the notes whose link signs carry it on) and on
// to where its own link ends. A change of that syllable that keeps the event's and the voice's
// lines of syllables moves no link outside those bars (the linking pass ends a link at the first
// event that does not carry it on); within a system all of them are measured out again with it.
void WidenOverSyllableLinks(const Event& event, int line, int& first, int& last);
// The link ends of every event from bar `firstBar` to the frame's last bar.
void CalcVoiceLyricLinkEnds(Voice& voice, int firstBar, const LyricLinkFrame& frame);

// The text the lyrics editor works on, program-wide: the drawing shows it in
// place of the syllable being edited (null while no syllable is edited).
TextObject*& CurrentLyricEditText();
// The editing text of line `line` of the event's lyrics: a verse number and
// "&", the syllable's characters with their attributes and its link sign,
// in the line's style; the drawing places it.
std::unique_ptr<TextObject> CreateLyricEditText(const Event& event, int line);
// The box of the syllable's (or prefix's) text as the event's lyrics draw it, around its
// reference point on the baseline at the left end.
CRect LyricTextBox(const Event& event, const Syllable& syllable);
