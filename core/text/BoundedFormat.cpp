// BoundedFormat.cpp: vsnprintf into a string of the budget's size.
#include "core/text/BoundedFormat.h"

#include <algorithm>
#include <cstdio>

std::string VFormatBounded(std::size_t capacity, const char* format, va_list args)
{
    if (format == nullptr || capacity == 0)
        return {};
    std::string text(capacity, '\0');
    const int needed = std::vsnprintf(text.data(), capacity, format, args);
    if (needed < 0)
        return {};
    text.resize(std::min<std::size_t>(static_cast<std::size_t>(needed), capacity - 1));
    return text;
}

std::string FormatBounded(std::size_t capacity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormatBounded(capacity, format, args);
    va_end(args);
    return text;
}
