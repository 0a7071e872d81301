// MusicXMLDocument.h: the XML document that a MusicXML export writes into: its
// declaration, its document type and the running state that the measure and
// note writers share.
#pragma once

#include "interchange/XMLDocument.h"
#include "voices/MusicXmlContext.h"

#include <string>

// An XML document that begins with its XML declaration.
class DeclaredXMLDocument : public XMLDocument
{
public:
    // An empty document with no flags; a non-empty declaration text becomes
    // its first node ("<?" text "?>" and a line break).
    explicit DeclaredXMLDocument(std::string declaration);

    const std::string& GetDeclaration() const { return _declaration; }

private:
    std::string _declaration;
};

// The declaration every exported file begins with. The model's 8-bit text is
// converted to UTF-8 when the document is saved, so the file says what it holds.
inline constexpr const char* kMusicXMLDeclaration = "xml version=\"1.0\" encoding=\"UTF-8\" ";

class MusicXMLDocument : public DeclaredXMLDocument
{
public:
    // Version selector 1 writes MusicXML "2.0", anything else "1.1".
    explicit MusicXMLDocument(int versionSelector);

    // The version named by the document type ("2.0" or "1.1").
    const char* GetVersionText() const { return _versionSelector == 1 ? "2.0" : "1.1"; }
    int GetVersionSelector() const { return _versionSelector; }

    // 0 writes every measure; otherwise at most this many measures per part.
    int GetMeasureLimit() const { return _measureLimit; }
    void SetMeasureLimit(int limit) { _measureLimit = limit < 0 ? 0 : limit; }

    // Running duration (divisions written in the current voice of the current
    // measure; 960 divisions per quarter, the model's ticks), voice count and
    // current voice, shared with the note and rest writers.
    MusicXmlContext& Context() { return _context; }
    int GetRunningDuration() const { return _context.position; }
    void SetRunningDuration(int duration) { _context.position = duration; }

    void Indent(int count, char character);

private:
    int _versionSelector = 0;
    int _measureLimit = 0;
    MusicXmlContext _context;
};
