// FatalSignals.h: one last call when the process faults (SIGSEGV, SIGBUS,
// SIGFPE), after which the signal ends the process as it would have.
#pragma once

// `last` gets a short reason ("fatal signal 11 (Segmentation fault)"). It runs
// once, on a stack of its own (a stack overflow reaches it too); a second fault
// inside it takes the default action at once.
void InstallFatalSignalHandler(void (*last)(const char* reason));
