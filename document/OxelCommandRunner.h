// OxelCommandRunner.h: how a document's Execute command reaches the program's commands.
// The document asks it which commands it may defer; the Oxel reader runs them.
#pragma once

#include "platform/ScopedHook.h"

#include <string>

class Doc;

// The main program installs the runner that looks a name up in the command
// pool and the command tables. Documents may only ask for the harmless
// commands of Doc::IsAllowedDeferredCommand; the reader checks that first.
class OxelCommandRunner
{
public:
    virtual ~OxelCommandRunner() = default;
    virtual bool IsKnown(const std::string& name) = 0;
    // Commands beyond the document's own allow-list that change nothing but
    // the document they run on (the command pool's selection operations).
    virtual bool IsHarmless(const std::string&) { return false; }
    // Runs the command on the document; false when it could not.
    virtual bool Run(Doc& doc, const std::string& name) = 0;
};

// The installed runner; by default one that knows no command.
OxelCommandRunner& TheOxelCommandRunner();
void SetOxelCommandRunner(OxelCommandRunner* runner);
using ScopedOxelCommandRunner = ScopedHook<&SetOxelCommandRunner>;
