// OxelException.h: the error the Oxel reader throws when its own checks fail.
#pragma once

#include "core/stream/FileDamage.h"

#include <string>

// The message is "Fehler im Parser:\n" followed by the reported text. It is
// damage of the input text, so the reader's handlers that skip a bad command
// treat it as such; anything else they catch is our bug.
class OxelException : public FileDamage
{
public:
    explicit OxelException(const std::string& text) : FileDamage("Fehler im Parser:\n" + text, -1, std::string()) {}
};
