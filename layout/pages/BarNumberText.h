// BarNumberText.h: a bar's number as a text object in the piece's bar-number style,
// and where it stands, for both drawing and clicks.
#pragma once

#include "core/stream/CPoint.h"

#include <memory>
#include <string>

class MasterBar;
class MasterStaff;
class Piece;
class TextObject;

// The bar's number text in the style with the key ("BARNUMBER" or "BARNUMGRAY"), formatted;
// null when the piece has no such style.
std::unique_ptr<TextObject> MakeBarNumberText(const Piece& piece, const MasterBar& bar,
                                              const char* styleKey = "BARNUMBER");
std::unique_ptr<TextObject> MakeBarNumberText(const Piece& piece, const std::string& text, const char* styleKey);
// The number a bar shows: its own text, else its count; empty when it has neither.
std::string BarNumberString(const MasterBar& bar);
// The place of a bar's number: the bar's x plus the piece's offset for a system's first
// bar or another bar (scaled by the staff's size) plus the bar's own offset, on the line y.
CPoint BarNumberPlace(const Piece& piece, const MasterBar& bar, bool systemStart, int x, int lineY,
                      const MasterStaff* staff);
