// ProgramTestEnvironment.cpp: the model's debug trace kept quiet during the tests.
#include "core/diag/Trace.h"

#include <gtest/gtest.h>

namespace {

class ProgramTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { SetDebugOutput([](const char*) {}); }
    void TearDown() override { SetDebugOutput({}); }
};

const testing::Environment* const theEnvironment = testing::AddGlobalTestEnvironment(new ProgramTestEnvironment);

}  // namespace
