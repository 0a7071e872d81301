// KeyboardImage.cpp: the on-screen keyboard's key places and hit-testing.
#include "midi/KeyboardImage.h"

#include <algorithm>

namespace {

constexpr int kWhiteIndexOfPitchClass[12] = {0, 0, 1, 0, 2, 3, 0, 4, 0, 5, 0, 6};
constexpr int kPitchClassOfWhite[7] = {0, 2, 4, 5, 7, 9, 11};

struct KeyboardGeometry
{
    int size, white, height, black, blackHeight, inset;
    std::array<int, 12> offsets, zones;
};

constexpr KeyboardGeometry kKeyboardGeometries[] = {
    {50, 9, 54, 7, 35, 1, {0, 4, 9, 15, 18, 27, 31, 36, 42, 45, 52, 54}, {0, 4, 11, 15, 22, 27, 31, 38, 42, 49, 52, 59}},
    {100, 18, 108, 14, 71, 3, {0, 8, 18, 31, 36, 54, 63, 72, 84, 90, 105, 108},
     {0, 8, 22, 31, 45, 54, 63, 77, 84, 98, 105, 119}},
    {300, 54, 324, 42, 213, 9, {0, 24, 54, 93, 108, 162, 189, 216, 252, 270, 315, 324},
     {0, 24, 66, 93, 135, 162, 189, 231, 252, 296, 315, 347}},
};

} // namespace

KeyboardImage::KeyboardImage(int size)
{
    const KeyboardGeometry* g = &kKeyboardGeometries[1];
    for (const KeyboardGeometry& each : kKeyboardGeometries)
        if (each.size == size)
            g = &each;
    _whiteWidth = g->white;
    _height = g->height;
    _blackWidth = g->black;
    _blackHeight = g->blackHeight;
    _inset = g->inset;
    _offsets = g->offsets;
    _zones = g->zones;
    SetOctaves(7);
}

void KeyboardImage::SetOctaves(int octaves)
{
    _octaves = std::clamp(octaves, 1, 10);
    _keyCount = 12 * _octaves + 1;
    _firstKey = (5 - _octaves / 2) * 12;
}

bool KeyboardImage::IsBlack(int key)
{
    const int pc = ((key % 12) + 12) % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

int KeyboardImage::KeyAt(int x, int y) const
{
    if (!(y > 0 && y < _height && x > 0))
        return -1;
    int key = -1;
    if (y > _blackHeight) {
        const int w = x / _whiteWidth;
        key = _firstKey + (w / 7) * 12 + kPitchClassOfWhite[w % 7];
    } else {
        const int o = x / OctaveWidth();
        const int within = x - o * OctaveWidth();
        int pc = 11;
        for (int i = 0; i <= 10; ++i)
            if (within < _zones[static_cast<size_t>(i) + 1]) {
                pc = i;
                break;
            }
        key = _firstKey + o * 12 + pc;
    }
    return key >= _firstKey && key < _firstKey + _keyCount ? key : -1;
}

KeyboardRect KeyboardImage::KeyRect(int key) const
{
    const int index = key - _firstKey;
    const int octave = index / 12;
    const int pc = index % 12;
    if (IsBlack(key)) {
        const int x = octave * OctaveWidth() + _offsets[static_cast<size_t>(pc)];
        return {x, 0, x + _blackWidth, _blackHeight};
    }
    const int x = octave * OctaveWidth() + kWhiteIndexOfPitchClass[pc] * _whiteWidth;
    return {x, 0, x + _whiteWidth, _height};
}

KeyboardRect KeyboardImage::MarkerRect(int key) const
{
    const int index = key - _firstKey;
    const int octave = index / 12;
    const int pc = index % 12;
    const int b = _inset;
    const int c = _blackHeight;
    if (IsBlack(key)) {
        const int x = octave * OctaveWidth() + _offsets[static_cast<size_t>(pc)] + b;
        const int y = c - 4 * b - c / 3;
        return {x, y, x + _blackWidth - 2 * b - 1, y + c / 3};
    }
    const int x = octave * OctaveWidth() + kWhiteIndexOfPitchClass[pc] * _whiteWidth + b;
    const int y = c + 2 * b;
    return {x, y, x + _whiteWidth - 2 * b, y + (_height - 4 * b - c)};
}
