// FatalSignals.cpp: sigaction on an alternate stack, SA_RESETHAND so that the
// handler runs once and the re-raised signal takes the default action.
#include "platform/FatalSignals.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void (*gLastCall)(const char*) = nullptr;

void OnFatalSignal(int number)
{
    char reason[96];
    std::snprintf(reason, sizeof reason, "fatal signal %d (%s)", number, strsignal(number));
    if (gLastCall)
        gLastCall(reason);
    std::raise(number);
}

} // namespace

void InstallFatalSignalHandler(void (*last)(const char* reason))
{
    gLastCall = last;
    static std::vector<char> stack(static_cast<size_t>(SIGSTKSZ) * 8);
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    sigaltstack(&alternate, nullptr);
    struct sigaction action{};
    action.sa_handler = &OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGSEGV, SIGBUS, SIGFPE})
        sigaction(number, &action, nullptr);
}
