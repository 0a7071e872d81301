// GMPrograms.h: the General MIDI program names, by which tracks are named and programs chosen.
#pragma once

#include <string>
#include <vector>

// The 128 short General MIDI program names (every language uses the same).
const std::vector<std::string>& GMProgramNames();
// The index of the first entry equal to `text`; 127 when none is.
int FindGMProgram(const std::string& text, const std::vector<std::string>& table);
