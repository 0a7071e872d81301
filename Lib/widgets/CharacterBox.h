// CharacterBox.h: the black box and advance of one character of the font
// selected in a drawing context.
#pragma once

#include <cstdint>

class XDC;

struct CharacterBox
{
    int left = 0;      // device units from the glyph's origin on the base line
    int top = 0;       // negative above the base line
    int right = 0;
    int bottom = 0;
    int16_t advance = 0;
};

// False for a character without glyph data (a blank, a code the font lacks)
// or a context without a font. Codes below 256 are the font's 8-bit codes;
// others are Unicode. The quality (0 plain, 1 to 3 smoothed) does not change
// the box here: outlines are measured, not rendered.
bool GetCharacterBox(const XDC& dc, CharacterBox& box, unsigned code, int quality);
