// VerticalJoin.h: which pieces a stacking join takes, asked before it runs.
#pragma once

#include "core/stream/CommentedBool.h"

#include <vector>

class Doc;

// The pieces Doc::JoinVertically (n) stacks, by index, the one that takes the
// others first: all of them in page order when n is the piece count, the
// active one and the next on the pages in a document of two, else n pieces
// from the active one in piece order. Empty when it would change nothing.
std::vector<int> VerticalJoinRun(const Doc& doc, int n);
// Whether Doc::JoinVertically (n) would stack pieces: false with the reason
// when the staff or voice limits refuse it, false without one when there is
// nothing to stack.
CommentedBool CheckJoinVertically(const Doc& doc, int n);
