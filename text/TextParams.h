// TextParams.h: the record from which a text object is built and into which
// the markup reader writes: style, position, action, characters (markup, or
// characters with attributes), the reader's modes and state, and the format
// fields a text keeps.
#pragma once

#include "text/TextFrame.h"
#include "text/TextParagraph.h"
#include "text/TextStyleRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ParTab;
class TextObject;
class TextStyleManager;

class TextParams
{
public:
    TextParams();
    static TextParams TextParamsForStyle(TextStyleManager* manager, const TextStyleRef& style);
    static TextParams TextParamsForIndex(TextStyleManager* manager, int index);
    static TextParams FromTextObject(const TextObject& text);

    void ApplyAllStyleDefaults();   // frame, anchor, paragraph; widths from the width mode
    void ApplyStyleDefaults();      // frame, anchor, paragraph; widths stay
    void SetStyle(const TextStyleRef& style);
    void SetWidth(int32_t w);
    void SetFixedWidth(int32_t f, int32_t w);

    // Appends a character with the current attribute less its note and symbol bits.
    void AddChar(char c);
    // The current attribute becomes the top of the stack, which is removed.
    void PopFormat();

    void AddFormatKeys(ParTab& tab);
    std::unique_ptr<ParTab> CreateFormatTable();

    TextStyleManager* _pManager = nullptr;
    TextStyleRef _style{0, 0};
    int32_t _x = 0;               // anchor position of the text object
    int32_t _y = 0;
    int32_t _lskip = 0;           // page texts: indents, space above, page
    int32_t _rskip = 0;
    int32_t _preSpace = 0;
    int32_t _page = 0;
    uint8_t _origin = 0;          // page texts: 0 TYPEAREA, 1 PAGE
    int32_t _xmode = -1;          // FIXED 0, LINKED 1, SCALED 2, CENTERED 3; -1: the anchor keeps its own
    std::string _action;
    int32_t _generatorId = 0;
    std::string _text;
    std::vector<uint16_t> _attributes;
    bool _stopAtEmptyLine = false;
    bool _newlineIsLineEnd = false;
    bool _keepBlanks = false;
    uint16_t _currentAttribute = 0;
    std::vector<uint16_t> _attributeStack;
    TextFrame _frame;
    TextParagraph _paragraph;
    TextRefPos _refPos;
    int32_t _fixedWidth = 0;
    int32_t _width = 0;
};

// Placeholder texts: the first sentence; with the second piece; with the third.
const char* GetLoremText1();
const char* GetLoremText2();
const char* GetLoremText();
