// OxelCommandRunner.cpp: the installed runner of a document's commands.
#include "document/OxelCommandRunner.h"

namespace {

// Knows no command: documents run nothing until the program installs its runner.
class NoCommands : public OxelCommandRunner
{
public:
    bool IsKnown(const std::string&) override { return false; }
    bool Run(Doc&, const std::string&) override { return false; }
};

NoCommands theNoCommands;
OxelCommandRunner* theRunner = &theNoCommands;

}  // namespace

OxelCommandRunner& TheOxelCommandRunner()
{
    return *theRunner;
}

void SetOxelCommandRunner(OxelCommandRunner* runner)
{
    theRunner = runner ? runner : &theNoCommands;
}
