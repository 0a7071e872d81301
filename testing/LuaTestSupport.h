// LuaTestSupport.h: what tests of Lua-reading code share: a temporary folder, the
// messages shown, the trace text and the problems reported.
#pragma once

#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

class LuaTest : public ::testing::Test
{
protected:

    // A file in the test's folder, as a model path.
    std::string File(const std::string& name, const std::string& content)
    {
        const auto path = _folder / name;
        TempFolder::Write(path, content);
        return path.string();
    }
    std::string Folder() const { return _folder.Path().string() + "/"; }

    TempFolder _folder;
    RecordingUi _ui;
    ProblemList _problems;
    std::string _trace;

private:
    // Installed after, and so removed before, what they point to.
    ScopedUi _uiHook{&_ui};
    ScopedProblemList _problemsHook{&_problems};
    ScopedDebugOutput _traceHook{[this](const char* text) { _trace += text; }};
};
