// ProgramState.h: the program-wide state that every test starts from.
//
// The language, the settings, the debug switches and every hook are
// program-wide; a test that changes one and fails before it puts it back
// would change what the tests after it see, and the order of the tests is
// shuffled. Each piece of such state is registered here with a function that
// records its value and returns the function that puts that value back. The
// test programs' main() records everything once, when the global test
// environments are set up, and puts it all back before every test.
//
// The registrations live in testing/state/, one file for each library that
// owns such state; a test program gets those of the libraries it links.
#pragma once

#include <functional>
#include <type_traits>

using ProgramStateRestore = std::function<void()>;
using ProgramStateCapture = std::function<ProgramStateRestore()>;

// Registers one piece of program-wide state; returns true, for use as a
// namespace-scope initialiser.
bool AddProgramState(const char* what, ProgramStateCapture capture);

// Records the current value of everything registered.
void CaptureProgramState();
// Puts back every value recorded by CaptureProgramState.
void RestoreProgramState();

// A hook set by `Set(value)`, whose empty value puts back its default: back to
// the default before each test.
template <auto Set>
bool AddDefaultHook(const char* what)
{
    return AddProgramState(what, [] { return [] { Set({}); }; });
}

// A hook the test state installs from above at static initialisation, as the
// program does at start: the value in force when the tests start is put back
// before each test (not the empty default). `Get` returns the installed value
// or a reference to the installed object.
template <auto Get, auto Set>
bool AddInstalledHook(const char* what)
{
    return AddProgramState(what, [] {
        if constexpr (std::is_reference_v<decltype(Get())>) {
            auto* installed = &Get();
            return ProgramStateRestore([installed] { Set(installed); });
        } else {
            auto installed = Get();
            return ProgramStateRestore([installed] { Set(installed); });
        }
    });
}
