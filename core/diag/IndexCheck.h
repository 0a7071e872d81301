// IndexCheck.h: TAVRIN_ASSERT_INDEX, the check of an index into one of our own lists.
//
// Such an index comes from our own code (a reader checks what it reads before it
// indexes with it), so a bad one is our bug: a checked build stops at it as
// TAVRIN_ASSERT does, rather than throwing an exception that a broad handler
// later reports as a damaged file. A release build throws std::out_of_range
// with `text` instead of reading outside the list.
#pragma once

#include "core/diag/Assert.h"

#include <stdexcept>

#if defined(TAVRIN_CHECKED) || !defined(NDEBUG)
#define TAVRIN_ASSERT_INDEX(condition, text) TAVRIN_ASSERT(condition)
#else
#define TAVRIN_ASSERT_INDEX(condition, text) ((condition) ? (void)0 : throw std::out_of_range(text))
#endif
