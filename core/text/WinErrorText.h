// WinErrorText.h: the system's message text for an error number, held in a shared block.
#pragma once

#include <cstdint>

// The handle points at the first text byte of one block that holds, in this
// order, a reference count, the error code, the text length, the text and a
// zero byte; so the handle itself is a C string. Copies share the block.
// On Linux the code is an errno value and the text the system's description
// of it; a code the system does not know gives an empty text (not a null handle).
class WinErrorText
{
public:
    explicit WinErrorText(int32_t code);
    WinErrorText(const WinErrorText& other);
    WinErrorText& operator=(const WinErrorText& other);
    ~WinErrorText();

    // The text, or null when the block could not be made.
    const char* Text() const { return _text; }
    operator const char*() const { return _text; }
    int32_t Code() const;
    int32_t Length() const;

private:
    struct Header;
    Header* GetHeader() const;
    void Release();

    char* _text = nullptr;
};
