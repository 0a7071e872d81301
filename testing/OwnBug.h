// OwnBug.h: EXPECT_OWN_BUG, that a call with a bad index into one of our own lists is stopped.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

// Checked builds stop at the assertion (core/diag/IndexCheck.h); a release build throws.
#if defined(TAVRIN_CHECKED) || !defined(NDEBUG)
#define EXPECT_OWN_BUG(statement) EXPECT_DEATH(statement, "internal error: assertion")
#else
#define EXPECT_OWN_BUG(statement) EXPECT_THROW(statement, std::out_of_range)
#endif
