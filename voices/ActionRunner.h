// ActionRunner.h: the hook that runs the command named by a clicked action, and its allow-list.
//
// An action text comes from a document, so a foreign file must not be able to
// start any program command by it: only names on the allow-list are handed on,
// and each is handed on as a copy (the clicked object may be gone before the
// command runs).
#pragma once

#include <string>
#include <vector>

class ActionRunner
{
public:
    virtual ~ActionRunner() = default;
    // Queues the named command; called only with allowed names.
    virtual void Post(const std::string& command) = 0;
};

// The headless default drops the command.
ActionRunner& TheActionRunner();
void SetActionRunner(ActionRunner* runner);   // null restores the default

class ScopedActionRunner
{
public:
    explicit ScopedActionRunner(ActionRunner* runner);
    ~ScopedActionRunner();
    ScopedActionRunner(const ScopedActionRunner&) = delete;
    ScopedActionRunner& operator=(const ScopedActionRunner&) = delete;

private:
    ActionRunner* _previous;
};

// Playback and page navigation only: "Play", "Stop", "ZoomIn", "ZoomOut",
// "NextPage", "PrevPage", "FirstPage", "LastPage"; and the place of an imported
// note in its source file, "EditImportFile(start,length)".
const std::vector<std::string>& AllowedActionCommands();
bool IsAllowedActionCommand(const std::string& name);

// The offset and length of "EditImportFile(start,length)" (two decimal numbers,
// nothing else); false for any other text.
bool ParseEditImportAction(const std::string& text, long& start, long& length);
