// PartExtractionData.h: the document's part definitions and the page settings of extracted parts.
#pragma once

#include "document/SmallRecords.h"
#include "voices/MeterRules.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class Doc;
class ParTab;

struct PartDefinition
{
    std::vector<int32_t> selection;     // the chosen parts: one file each
    int32_t mode = 0;
    int32_t staffCount = -1;
    int32_t state = 0;
    std::string text;
    bool useSubfolder = true;
    std::string subfolder;              // "Parts" in the program language

    PartDefinition();
    bool IsSinglePart() const { return selection.size() == 1 || mode == 1; }
    void Serialize(BinaryStream& s);
};

struct PartExtractionSettings
{
    bool showPartName = true;
    unsigned char locatePartName = 0;
    int32_t offsetPartNameX = 0, offsetPartNameY = 0;
    bool changeHeight = true, deleteBreaks = true;
    int32_t leftMargin = 1000, rightMargin = 1000, topMargin = 1200, bottomMargin = 1500;
    int32_t pageW = 21000, pageH = 29700, hOffset = -700, vOffset = -500;
    bool symmetricLayout = true;
    bool stretchPieceFrames = false, stretchLastPieceFrame = false;   // not stored in the native record
    signed char firstName = 0, restName = 0, hideEmptyLines = 0;
    bool autoStaffDist = true, autoSystemDist = true;
    int32_t systemDist = 800, systemMinSep = 50, titleSkip = 0, topSkip = 0;
    bool autoIndent = true;
    unsigned char titleSpacing = 0;
    int32_t yFirstSys = 0, topDist = 400;
    bool topCollision = true;
    int32_t topMinGap = 0, botDist = 400;
    bool botCollision = true;
    int32_t botMinGap = 0;
    unsigned char postSpacing = 0;
    int32_t postMinGap = 50, postMinGapStaff = 200;
    bool oldStyleMultiRests = true;
    int32_t startJoinFrom = 2, startEnumFrom = 1, normalHeight = 700;
    bool replaceTacetPieces = false;
    // unkeyed fields
    bool flag = true;
    MeterDisplay meterDisplay;
    bool formatFlag = false;
    int16_t formatValue = 5;
    unsigned char spareByte = 0;
    int32_t pos1[2] = {0, 0}, pos2[2] = {0, 0};
    RehearsalMarkStyle rehearsal;

    void Serialize(BinaryStream& s);
    std::unique_ptr<ParTab> MakeParTab();
};

class PartExtractionData
{
public:
    PartExtractionData() = default;

    void Serialize(BinaryStream& s);
    // The "PartExtraction{" block with every key of the first settings record,
    // one "key=value" to a line; nothing when there is no part definition.
    void WriteOxel(std::ostream& out);
    // Distances outside -1000..5000 take the document's first piece's values.
    void Validate(const Doc& doc);
    void ResetFromDocument(const Doc& doc);
    void Clear() { parts.clear(); settings.clear(); }
    bool IsEmpty() const { return parts.empty(); }
    PartDefinition& GetPart(size_t i) { return parts.at(i); }
    PartExtractionSettings& GetSettings(size_t i) { return settings.at(i); }

    std::vector<PartDefinition> parts;
    std::vector<PartExtractionSettings> settings;
};
