// StreamTestSupport.h: moved to testing/StreamTestSupport.h; this name stays
// until the tests that still include it (notation/tests) say the new one.
#pragma once

#include "testing/StreamTestSupport.h"
