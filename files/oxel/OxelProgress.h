// OxelProgress.h: what the Oxel reader tells the progress window of a file import.
#pragma once

#include <string>

// The window itself lives in the user interface; the reader sees only this.
// Status lines: 0 the file, 1 the piece, 2 the voice, 3 the bar.
class OxelProgress
{
public:
    virtual ~OxelProgress() = default;

    virtual void AddMessage(const std::string& text) = 0;
    // Keeps the window open after reading, until the user closes it.
    virtual void Halt() = 0;
    virtual void SetStatus(int line, const std::string& text) = 0;
    // Waits while the window is halted (the headless form returns at once).
    virtual void WaitForClose() {}
};
