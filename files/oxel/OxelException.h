// OxelException.h: the error the Oxel reader throws when its own checks fail.
#pragma once

#include <stdexcept>
#include <string>

// The message is "Fehler im Parser:\n" followed by the reported text.
class OxelException : public std::runtime_error
{
public:
    explicit OxelException(const std::string& text) : std::runtime_error("Fehler im Parser:\n" + text) {}
};
