// TempoText.h: a text attached to the score that names a tempo sets that tempo in the
// piece at its own place (an event's bar and time, a staff bar's start) and takes it back
// when it is removed. Events and staff bars share these two steps.
#pragma once

struct BarTime;
class Piece;
class TextBase;

// A text whose tempo is at least 1 beat per minute sets the piece's tempo change at `at`
// and marks the piece's playback data outdated; any other text changes nothing.
void ApplyTempoText(Piece* piece, const TextBase& text, const BarTime& at);
// A text whose tempo is above 0 removes the piece's tempo change at `at` when that change
// holds the same tempo, and marks the playback data outdated.
void RemoveTempoText(Piece* piece, const TextBase& text, const BarTime& at);
