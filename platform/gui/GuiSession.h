// GuiSession.h: the Qt application object of a run, for code that must not
// include Qt itself.
#pragma once

#include <memory>

class FontConfigurationLoad;

class GuiSession
{
public:
    // `offscreen`: draw into memory only, for batch runs without a display;
    // `widgets`: the run shows windows made of widgets.
    GuiSession(int& argc, char** argv, bool offscreen, bool widgets = false);
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    struct Impl;
    std::unique_ptr<FontConfigurationLoad> _fontConfiguration;
    std::unique_ptr<Impl> _impl;
};
