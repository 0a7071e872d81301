// NativeTestSupport.cpp: sample documents and the writer of older native layouts.
#include "files/tests/native/NativeTestSupport.h"

#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <sstream>

namespace {

void FillPiece(Piece& piece, int index, bool withStaves)
{
    piece.AppendBars(4 + index);
    if (withStaves) {
        for (int s = 0; s < 2; ++s)
            piece.AppendStaff();
        piece.AddVoice(0);
        piece.AddVoice(0);
        piece.AddVoice(1);
    }
    piece._topDist = 555 + index;
    piece._botCollision = false;
    piece._hideEmptyLines = 2;
    piece._wmode = 3;
    piece._leftIndent = {1200, 300};
    piece._rightIndent = {0, 50};
    piece._startBarNumPos = CPoint{5, -7};
    piece._barNumbersAtBar = 5;
    piece._clefIndication = 3;
    piece._playSettings.tempo = 400000 + index;
    piece._playSettings.staccatoLength = 33;
    piece._recordSettings._tempoFactor = 0.8f;
    piece._recordSettings._tempoSet = true;
    piece._recordSettings._tempo.Set(100);
    piece._comment = "piece comment " + std::to_string(index);
    piece._script = "x = 1";
    piece._tocEntry = "entry";
    piece._textStyle = TextStyleRef(3, 1);
    piece._keptFlags[0] = true;
    piece._header.preSpace[0] = 120;
    piece._placePoetOnLeft = true;
    piece._noSystemOptimisation._ranges.push_back({1, 2});
    piece._tempoChanges.push_back({BarTime{1, 960}, 300000});
    piece._bracketGroup->Add(0, 1, 0);
    piece._savedSystems = {2, 2, 0, 0};
    piece._selectedBlocks.push_back({0, 0, 1, 1});
    piece.lskip = 100;
    piece._pageFrom = 2;
    auto volta = std::make_unique<Volta>();
    volta->_fromBar = 1;
    volta->_toBar = 1;
    volta->_text = "1.";
    piece._voltas.push_back(std::move(volta));
}

void FillDocument(Doc& doc)
{
    doc._docTitle = "Sonata";
    doc._docComposer = "Composer";
    doc._docComment = "comment";
    doc._docScript = "-- options";
    doc._archiveNumber = 4;
    doc._archiveDate.year = 120;
    doc._kept.flags[2] = true;
    doc._concertPitch = true;
    doc._pageLayout.width = 23000;
    doc._pageLayout.headerL = "left";
    doc._pageLayout.footerC = "File \\f";
    doc._pageLayout.emptyStylePages = {0, 3};
    doc._snapPath = "/tmp/snaps";
    doc._keepSelections = true;
    doc._htmlExport.pagesPerRow = 5;
    doc._htmlExport.backlink = "<a href=\"x\">back</a>";
    doc._partExtraction.parts.assign(1, PartDefinition());
    doc._partExtraction.parts[0].selection = {0, 2, 3};
    doc._partExtraction.settings.assign(1, PartExtractionSettings());
    doc._partExtraction.settings[0].replaceTacetPieces = true;
    doc._partExtraction.settings[0].topDist = 444;
}

} // namespace

void BuildSampleDocument(Doc& doc)
{
    FillDocument(doc);
    for (int i = 0; i < 3; ++i) {
        Piece* piece = doc.AddPiece(std::make_unique<Piece>(&doc));
        FillPiece(*piece, i, true);
    }
    Piece& first = *doc.GetPiece(0);
    first._header.text[PieceHeader::kTitle] = new TextObject(first._pStyles, TextParams());
    doc.SetActivePiece(1);
}

void BuildVersionSample(Doc& doc, bool withPieces)
{
    FillDocument(doc);
    for (int i = 0; i < (withPieces ? 2 : 0); ++i)
        FillPiece(*doc.AddPiece(std::make_unique<Piece>(&doc)), i, false);
    doc.SetActivePiece(0);
}

std::string WriteLayoutOfVersion(Doc& doc, int version)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = static_cast<int16_t>(version);
    doc.WriteBinary(s);
    s.Close();
    return WithVersion(out.str(), version);
}

std::string WithVersion(std::string bytes, int version, bool compatibleFlag)
{
    bytes[4] = static_cast<char>(version & 0xff);
    bytes[5] = static_cast<char>((version >> 8) & 0xff);
    const uint32_t flag = compatibleFlag ? 0xFAB1FAB2u : 0xBAD1BAD2u;
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = static_cast<char>((flag >> (8 * i)) & 0xff);
    return bytes;
}
