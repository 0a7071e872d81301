// StepMark.h: where the undo history stood when a tool began answering one event.
#pragma once

// Steps begun and steps pushed so far, counted from the program's start. A tool's result takes
// the mark when it is made, just before the tool answers its event: a step begun after the mark,
// and the only one pushed since, is that event's own edit, made from start to end within it.
struct StepMark
{
    long long begun = 0;
    long long pushed = 0;

    static StepMark Now();
};
