// StaffRecords.h: small records and traces of a staff: the step-entry cursor's dump and the
// trace of integer lists.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Where step entry writes next.
struct StepCursor
{
    int32_t _iBar = 0;
    int32_t _iStaff = 0;
    int32_t _active = 0;
    int32_t _mode = 0;

    std::string DumpText() const;
};

// The header, each element with `format` (one %d), then the footer, to the trace; returns the text.
std::string TraceIntList(const char* header, const char* format, const std::vector<int>& list, const char* footer);
// "," and the value for every element from the second on.
void WriteIntListTail(std::ostream& out, const std::vector<int>& list);
