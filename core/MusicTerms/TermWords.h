// TermWords.h: music terms in the four languages that name them; the others use English.
#pragma once

#include "core/text/Language.h"

struct TermWords
{
    const char* english;
    const char* german;
    const char* dutch;
    const char* danish;

    // Swedish, French and Czech have no words of their own: the selector falls back to English.
    const char* Pick() const { return _7_(english, german, dutch, danish, "", "", ""); }
};
