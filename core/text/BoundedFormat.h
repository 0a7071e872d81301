// BoundedFormat.h: printf formatting into a fixed-size budget; longer results
// are cut, never written past the end.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// The text that printf rules make of `format` and `args`, cut to at most
// `capacity` - 1 bytes (the room a C buffer of `capacity` bytes has for text).
// A null format gives an empty text.
std::string VFormatBounded(std::size_t capacity, const char* format, va_list args);

std::string FormatBounded(std::size_t capacity, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
