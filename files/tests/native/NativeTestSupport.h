// NativeTestSupport.h: small documents for the native-format tests, and a writer of older layouts.
#pragma once

#include <string>

class Doc;

// A document with information texts, a changed page format, export settings,
// one part definition and three pieces (bars, staves, voices, header texts,
// changed settings), so that a round trip touches every record.
void BuildSampleDocument(Doc& doc);
// A document whose pieces have bars but no staves: the layouts of older
// versions can be written for it field by field.
void BuildVersionSample(Doc& doc, bool withPieces = true);

// The native stream of `doc` as a writer of file version `version` wrote it:
// the fields that came later are left out and the header names the version.
std::string WriteLayoutOfVersion(Doc& doc, int version);

// Replaces the int16 file version in a plain stream's header.
std::string WithVersion(std::string bytes, int version, bool compatibleFlag = false);
