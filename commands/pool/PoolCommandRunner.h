// PoolCommandRunner.h: the named commands a document's Execute may run, and the runner that runs them.
#pragma once

#include "document/OxelCommandRunner.h"

#include <string>

// Commands that only change the document they run on: the selection
// operations and the commands that reshape the selection. Everything else of
// the pool (files, clipboard, developer routines) stays out of a document's reach.
bool IsHarmlessPoolCommand(const std::string& name);

class PoolCommandRunner : public OxelCommandRunner
{
public:
    // Harmless, registered and available in this version.
    bool IsKnown(const std::string& name) override;
    bool IsHarmless(const std::string& name) override { return IsHarmlessPoolCommand(name); }
    bool Run(Doc& doc, const std::string& name) override;
};

// The folder's start-up: registers the pool's commands and installs the runner
// through which documents reach them.
void RegisterCommandsFolder();
