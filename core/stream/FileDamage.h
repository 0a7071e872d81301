// FileDamage.h: the error of a damaged file: what was wrong, the byte offset and the record being read.
//
// Two kinds of failure meet in a reader: the input is damaged, or our own code is
// wrong. Only the first may be reported as a damaged file or skipped so that the
// rest of a file still loads. The stream and the records' readers throw
// FileDamage; the readers that skip a damaged record catch it (and only it); the
// loader entry point turns it into the message the user sees (Report()). Anything
// else that comes out of a reader is our bug: a handler that carries on past a
// damaged record calls PassOnOwnBug() first, so checked builds (tests, CI) see it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class FileDamage : public std::runtime_error
{
public:
    // `offset` -1: not known (the damage was found after the bytes were read).
    FileDamage(const std::string& what, int64_t offset, std::string record);

    int64_t Offset() const { return _offset; }
    // The record being read, as the reader names it, e.g. "mark \"STAF\" (byte 880) in document element 1";
    // empty when the stream was not inside a named record.
    const std::string& Record() const { return _record; }

    // what(), then on a line of its own where: "at byte 912, in mark "STAF" (byte 880) in document element 1".
    std::string Report() const;

private:
    int64_t _offset = -1;
    std::string _record;
};

// A document whose content goes beyond what the program can lay out (a bar wider than
// any page): the user's data, not our bug. Reported and carried past as damage is.
class ContentLimit : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text with which the loader reports any failure of a read: a FileDamage's Report(), else what().
std::string ReadFailureText(const std::exception& e);

// Called first in a handler that carries on after an exception (skips a record,
// drops an element, leaves a step out): file damage is handled there, but any
// other exception but a ContentLimit is our own bug, and a checked build lets it go on up so that a
// test sees it. A release build carries on as before, so a user's file still loads.
// Only valid inside a catch block.
void PassOnOwnBug();

// True where PassOnOwnBug passes our own bugs on (checked builds).
#if defined(TAVRIN_CHECKED) || !defined(NDEBUG)
inline constexpr bool kOwnBugsPassOn = true;
#else
inline constexpr bool kOwnBugsPassOn = false;
#endif

// While one lives, PassOnOwnBug carries on as a release build does, so that a
// test can check what a handler does for a user when our own code fails.
class ScopedCarryOnPastOwnBugs
{
public:
    ScopedCarryOnPastOwnBugs();
    ~ScopedCarryOnPastOwnBugs();
    ScopedCarryOnPastOwnBugs(const ScopedCarryOnPastOwnBugs&) = delete;
    ScopedCarryOnPastOwnBugs& operator=(const ScopedCarryOnPastOwnBugs&) = delete;
};
