// WinErrorText.cpp: building, sharing and releasing the error text block.
#include "core/text/WinErrorText.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string.h>

struct WinErrorText::Header
{
    std::atomic<int32_t> refs;
    int32_t code;
    int32_t length;
};

static_assert(sizeof(std::atomic<int32_t>) == 4, "the block header is three 32-bit values");

WinErrorText::WinErrorText(int32_t code)
{
    // strerrordesc_np gives null for a number the system has no text for, where
    // strerror would make up "Unknown error n".
    const char* system = strerrordesc_np(code);
    const size_t length = system ? std::strlen(system) : 0;
    void* block = std::malloc(sizeof(Header) + length + 1);
    if (!block)
        return;   // no text; callers treat a null handle as absent
    auto* header = new (block) Header{{1}, code, static_cast<int32_t>(length)};
    _text = reinterpret_cast<char*>(header + 1);
    if (length)
        std::memcpy(_text, system, length);
    _text[length] = '\0';
}

WinErrorText::WinErrorText(const WinErrorText& other) : _text(other._text)
{
    if (_text)
        GetHeader()->refs.fetch_add(1);
}

WinErrorText& WinErrorText::operator=(const WinErrorText& other)
{
    if (this != &other && _text != other._text) {
        if (other._text)
            other.GetHeader()->refs.fetch_add(1);
        Release();
        _text = other._text;
    }
    return *this;
}

WinErrorText::~WinErrorText()
{
    Release();
}

WinErrorText::Header* WinErrorText::GetHeader() const
{
    return reinterpret_cast<Header*>(_text) - 1;
}

int32_t WinErrorText::Code() const
{
    return _text ? GetHeader()->code : 0;
}

int32_t WinErrorText::Length() const
{
    return _text ? GetHeader()->length : 0;
}

void WinErrorText::Release()
{
    if (!_text)
        return;
    Header* header = GetHeader();
    if (header->refs.fetch_sub(1) == 1) {
        header->~Header();
        std::free(header);
    }
    _text = nullptr;
}
