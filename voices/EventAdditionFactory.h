// EventAdditionFactory.h: the attachments and lyrics of the event record: classes by stored type, lyric bodies.
#pragma once

#include <memory>
#include <string>

class BinaryStream;
class Event;
class EventAddition;
class EventLyrics;
class OxelWriter;

// 0 EventSymbol, 1 EventShape, 2 TrillWave (symbol 43), 3 EventText, 4 EventChord,
// 5 EventGrid (grid -1). Any other type throws "unknown addition type %d at byte %d".
std::unique_ptr<EventAddition> CreateEventAddition(int type, Event& owner);

// A chord symbol whose chord type is not in the chord table (it reads as -1).
bool IsUnresolvedChord(const EventAddition& addition);
// Such a chord is kept (its text survives the next save) and a problem message names its place.
void KeepUnresolvedChord(const Event& owner, EventAddition& addition);

// A music symbol placed beside a note head (y mode 7 of its placement record).
bool IsBesideHeadPlacement(const EventAddition& addition);

// The lyric entry count (a byte, 0 without lyrics) and the lyric body.
void WriteLyricsRecord(BinaryStream& s, const EventLyrics* lyrics);
// Null when the stored count is 0.
EventLyrics* ReadLyricsRecord(BinaryStream& s, Event& owner);
// "L{...} " with the line separators and offsets of the lyric writer.
void WriteLyricsText(OxelWriter& w, const EventLyrics& lyrics);
