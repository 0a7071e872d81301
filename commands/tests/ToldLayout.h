// ToldLayout.h: what the commands' tests hold a told layout against: the bars each line layout
// was told (ScopedToldLines), the places a format from scratch gives, and the window's layout
// after a step.
#pragma once

#include "document/tests/ToldLines.h"

#include <string>
#include <utility>
#include <vector>

class Doc;
class Piece;

// The systems with their bars, places and pages, the bars' places and every event's place: what
// a told layout and a format from scratch must agree on.
std::string PlacesText(Piece& piece);

// Everything the formatting made is forgotten and the piece is formatted anew.
void FormatFromScratch(Doc& doc, Piece& piece);

// What the window does after an undo or redo step: a piece that waits for its layout gets it.
void LayOutAfterStep(Doc& doc);

// The first line in which two texts differ, both quoted, or empty.
std::string FirstDifference(const std::string& a, const std::string& b);
