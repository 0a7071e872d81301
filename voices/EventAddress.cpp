// EventAddress.cpp: the debug line and the German place text of an event.
#include "voices/EventAddress.h"

#include "core/diag/Trace.h"

#include <cstdio>
#include <sstream>

void EventAddress::Dump() const
{
    char buf[120];
    std::snprintf(buf, sizeof buf, "\nEdentID: p=%d, ms=%d, vc=%d, ib=%d, ie=%d\n", piece, staff, voice, bar, index);
    Trace("%s", buf);
}

std::string EventAddress::ToText(const EventAddress& a)
{
    std::ostringstream out;
    if (a.piece > 0)
        out << "St\xFC" "ck " << a.piece + 1 << ' ';
    out << "System " << a.staff + 1 << ' ';
    if (a.voice > 0)
        out << "Stimme " << a.voice + 1 << ' ';
    out << "Takt " << a.bar + 1;
    out << " Event " << a.index + 1;
    return out.str();
}
