// LineBreakParams.cpp: the stored form and the trace dump of a piece's line-break values.
#include "document/LineBreakParams.h"

#include "core/stream/BinaryStream.h"

#include <cstdio>

void LineBreakParams::Serialize(BinaryStream& s)
{
    s.Serialize(stretch);
    s.Serialize(userlines);
    s.Serialize(controllines);
    if (!s._writing)
        controllines = false;
}

std::string LineBreakParams::DumpText() const
{
    std::string text = "\nParameter für Zeilenumbruch:\n";
    text += controllines ? "- Steuerung der Zeilenzahl.\n" : "- Steuerung der Dehnung.\n";
    char line[48];
    std::snprintf(line, sizeof line, "- Dehnung = %d\n", stretch);
    text += line;
    std::snprintf(line, sizeof line, "- Zeilen = %d\n", userlines);
    text += line;
    return text;
}
