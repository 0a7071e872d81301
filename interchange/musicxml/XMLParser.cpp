// XMLParser.cpp: order of the MusicXML import, the part list and its groups,
// the counting pass, the staves, the measure reader and the messages.
#include "interchange/musicxml/XMLParser.h"

#include "interchange/musicxml/ImportUi.h"

XMLParser::XMLParser(const char* text, Doc* doc, ImportUi* progress, Piece* piece)
    : _text(text), _doc(doc), _piece(piece), _progress(progress)
{
}

XMLParser::~XMLParser() = default;
