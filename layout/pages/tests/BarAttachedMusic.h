// BarAttachedMusic.h: a piece whose bars carry a staff text, a music symbol and a frame, for
// the tests that draw what is attached to staff bars.
#pragma once

#include <string>

// One staff, four bars, two to a system when so formatted: the first bar of each system
// carries a staff text above the staff, a fermata over the middle of the bar and a frame
// below the staff.
inline std::string BarAttachedMusic()
{
    const std::string attached =
        "Stafftext{y=700 x=0}{pizz.} SymbolB{fer 500 14} Rect{200 -900 1200 300 filled=0 xmode=FIXED} ";
    return "Music\nStaff{}\nVoice\n Time{4/4} " + attached + "c d e f | g f e d | " + attached +
           "c d e f | g f e d |\nEnd\nEnd\n";
}
