// TextCursor.h: the caret and selection of a text being edited, and one
// formatted line of a text.
#pragma once

#include <cstdint>
#include <utility>

struct TextCursor
{
    int16_t _line = 0;
    int16_t _column = 0;
    int32_t _position = 0;        // character index 0..length
    int32_t _font = 0;            // Font-ID of the next typed character
    int16_t _anchorLine = 0;
    int16_t _anchorColumn = 0;
    int32_t _anchorPosition = 0;
    int32_t _anchorFont = 0;
    bool _selecting = false;

    void BeginSelection()
    {
        _anchorLine = _line;
        _anchorColumn = _column;
        _anchorPosition = _position;
        _anchorFont = _font;
        _selecting = true;
    }
    void EndSelection() { _selecting = false; }
    void CollapseToStart();
    void CollapseToEnd();
    // The characters from..to-1.
    std::pair<int, int> GetSelectionRange() const;
    // First line and column, last line and column, ordered.
    void GetSelectionLines(int& line1, int& col1, int& line2, int& col2) const;
    int GetFontID() const { return (_selecting && _anchorPosition < _position) ? _anchorFont : _font; }
    void Dump() const;
};

struct TextLineDescriptor
{
    int32_t x = 0;          // left edge relative to the text area
    int32_t y = 0;          // top relative to the text area
    int32_t width = 0;
    int32_t free = 0;
    int32_t first = 0;      // index of the first character
    int32_t count = 0;      // characters, including the ending blank or line end
    int32_t blanks = 0;     // break blanks before the break point
    int16_t lineNumber = 0;
    int16_t lineNumber2 = 0;
    float stretch = 0;      // extra width per blank (FILL)

    static void DumpHeader();
    void Dump() const;
};
