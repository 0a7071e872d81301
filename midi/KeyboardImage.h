// KeyboardImage.h: the geometry of the on-screen keyboard in one of its sizes:
// where each key lies, which key a point hits, and the markers of sounding keys.
// Drawing is the window's; this part only measures.
#pragma once

#include <array>
#include <set>

struct KeyboardRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const KeyboardRect&, const KeyboardRect&) = default;
};

class KeyboardImage
{
public:
    // Sizes 50 (small), 100 (normal) and 300; any other size is 100. Seven octaves.
    explicit KeyboardImage(int size = 100);

    // 2 .. 7 octaves, ending with a C: the leftmost C is (5 - n / 2) x 12.
    void SetOctaves(int octaves);
    int Octaves() const { return _octaves; }
    int FirstKey() const { return _firstKey; }
    int KeyCount() const { return _keyCount; }
    int Width() const { return _octaves * OctaveWidth() + _whiteWidth; }
    int Height() const { return _height; }
    int OctaveWidth() const { return 7 * _whiteWidth; }
    int WhiteWidth() const { return _whiteWidth; }
    int BlackWidth() const { return _blackWidth; }
    int BlackHeight() const { return _blackHeight; }

    // The key at a point of the keyboard (origin at its top left); -1 outside the keys.
    int KeyAt(int x, int y) const;
    // The whole key (a black key only its black part) and its marker when it sounds.
    KeyboardRect KeyRect(int key) const;
    KeyboardRect MarkerRect(int key) const;

    static bool IsBlack(int key);

private:
    std::array<int, 12> _offsets{};
    std::array<int, 12> _zones{};
    int _whiteWidth = 18, _height = 108, _blackWidth = 14, _blackHeight = 71, _inset = 3;
    int _octaves = 7, _keyCount = 85, _firstKey = 24;
};
