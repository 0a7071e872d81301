// MusicTermsTestSupport.h: helpers shared by the music value tests.
#pragma once

#include "core/text/Language.h"
#include "core/MusicTerms/Interval.h"
#include "testing/StreamTestSupport.h"

#include <gtest/gtest.h>

// Sets the program language for one scope and restores it afterwards.
class LanguageScope
{
public:
    explicit LanguageScope(int language) : _saved(GetLanguage()) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage(_saved); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    int _saved;
};

inline void ExpectInterval(const Interval& i, int steps, int alteration, int direction)
{
    EXPECT_EQ(i.Steps(), steps);
    EXPECT_EQ(i.Alteration(), alteration);
    EXPECT_EQ(i.Direction(), direction);
}
