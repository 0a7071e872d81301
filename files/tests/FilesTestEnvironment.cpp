// FilesTestEnvironment.cpp: the reader's messages in English and the debug trace kept quiet during the tests.
#include "core/diag/Trace.h"
#include "core/text/Language.h"

#include <gtest/gtest.h>

namespace {

class FilesTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetLanguage(0);
        SetDebugOutput([](const char*) {});
    }
    void TearDown() override { SetDebugOutput({}); }
};

const testing::Environment* const theEnvironment = testing::AddGlobalTestEnvironment(new FilesTestEnvironment);

}  // namespace
