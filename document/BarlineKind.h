// BarlineKind.h: what a barline kind becomes at a line break and when two barlines meet.
#pragma once

#include <utility>

namespace BarlineKind {

// (part drawn at the end of a system, part drawn at the start of the next).
std::pair<int, int> Split(int kind);
// The end part of `a` merged with the start part of `b`, as when the bars between them are deleted.
int Combine(int a, int b);

} // namespace BarlineKind
