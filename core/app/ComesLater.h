// ComesLater.h: what a command needs from a part of the program that is not
// there yet says so in the program's words and changes nothing.
#pragma once

#include "core/app/Output.h"
#include "core/text/Language.h"

#include <string>

inline void SayComesLater(const char* what)
{
    ShowMessage((std::string(what) + _7_(" comes with a later version of Tavrin.",
                                         " kommt mit einer sp\xE4teren Version von Tavrin.", "", "", "", "", ""))
                    .c_str());
}
