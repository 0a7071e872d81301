// TextListener.h: the owner of a text (event, staff bar, master bar, staff
// definition, piece) hears of its changes through this interface.
#pragma once

class TextObject;

class TextListener
{
public:
    virtual ~TextListener() = default;
    // code 0: the text was detached (its edit ended); 1: moved; 2: changed.
    virtual void OnTextNotify(int code, TextObject& text) = 0;
};
