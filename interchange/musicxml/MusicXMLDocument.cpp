// MusicXMLDocument.cpp: the declaration, the document type and the export state of an exported score.
#include "interchange/musicxml/MusicXMLDocument.h"

#include <utility>

DeclaredXMLDocument::DeclaredXMLDocument(std::string declaration) : _declaration(std::move(declaration))
{
    SetDocFlags(0);
    if (!_declaration.empty())
        AddNode(NodeProcessingInstruction, _declaration);
}

MusicXMLDocument::MusicXMLDocument(int versionSelector)
    : DeclaredXMLDocument(kMusicXMLDeclaration), _versionSelector(versionSelector)
{
    // No locale is changed here: the text stays in the model's code page and the
    // engine's own tables convert it when the file is written.
    std::string doctype = "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML ";
    doctype += GetVersionText();
    doctype += " Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">\r\n";
    AddNode(NodeDocumentType, doctype);
}

void MusicXMLDocument::Indent(int count, char character)
{
    IndentXMLDocument(*this, count, character);
}
