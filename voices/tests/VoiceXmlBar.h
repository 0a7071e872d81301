// VoiceXmlBar.h: one bar of a voice written as a MusicXML measure, on one line, for the tests.
#pragma once

#include "interchange/XMLDocument.h"
#include "voices/MusicXmlContext.h"
#include "voices/Voice.h"

#include <string>

inline std::string WriteBar(Voice& v, int bar, MusicXmlContext& context)
{
    XMLDocument doc;
    doc.AddElement("measure");
    doc.EnterElement();
    v.WriteMusicXMLBar(doc, bar, context);
    std::string out;
    for (char c : doc.GetDocText())
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}
