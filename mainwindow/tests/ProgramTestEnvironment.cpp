// ProgramTestEnvironment.cpp: the model's debug trace kept quiet during the
// tests, and one Qt application for the whole test program.
#include "core/diag/Trace.h"
#include "dialogs/tests/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ProgramTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetDebugOutput([](const char*) {});
        // Made once, before any test: the program runs, dialogs and commands of
        // every test share it. An application ended by one test and made anew by
        // the next left Qt objects of the old one behind, whose timers then
        // fired into the new one.
        EnsureDialogTestApp();
    }
    void TearDown() override { SetDebugOutput({}); }
};

const testing::Environment* const theEnvironment = testing::AddGlobalTestEnvironment(new ProgramTestEnvironment);

}  // namespace
