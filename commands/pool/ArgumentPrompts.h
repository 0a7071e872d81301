// ArgumentPrompts.h: the dialogs that ask for a command's value, reached through a hook with a headless default.
#pragma once

#include "platform/ScopedHook.h"

#include <cstdint>
#include <string>

// The platform layer installs the real dialogs. Each returns true when the
// user confirmed; the value arguments carry the offered value in and the
// answer out. The default answers "cancelled" to every question, so batch
// runs and tests without an installed hook never change the document.
class ArgumentPrompts
{
public:
    virtual ~ArgumentPrompts() = default;
    virtual bool PromptNumber(const char* title, const char* label, int& value) = 0;
    virtual bool PromptString(const char* title, const char* label, std::string& text) = 0;
    virtual bool PickColor(uint32_t initial, uint32_t& color) = 0;
    virtual bool SelectImageFile(std::string& path) = 0;
    virtual bool ChooseNotehead(int& shape) = 0;
    // The symbol number (-1 for none) and the size choice are shared with the
    // other users of the symbol chooser.
    virtual bool ChooseMusicSymbol(int& symbol, int& size) = 0;
};

ArgumentPrompts& ThePrompts();
void SetPrompts(ArgumentPrompts* prompts);
using ScopedPrompts = ScopedHook<&SetPrompts>;
