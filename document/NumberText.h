// NumberText.h: numbers as the dialogs and file texts show them.
#pragma once

#include <string>

// Rounded half away from zero to one decimal, in the stream's default form ("2.5", "3").
std::string RoundedFloatText(double value);
// The stream's default form of a double.
std::string DoubleToString(double value);
// Every zero character becomes a blank.
void ReplaceNulsWithBlanks(std::string& text);
