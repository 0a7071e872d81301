// PartExtractionData.cpp: stored form, settings table, Oxel block, repair and reset of the part-extraction data.
#include "document/PartExtractionData.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/NativeRecordSupport.h"
#include "document/Piece.h"

#include <ostream>

namespace {

const char* const kNameDisplayNames[] = {"NONAME", "SHORTNAME", "FULLNAME", ""};
const char* const kHideEmptyLinesNames[] = {"NO", "ALLBUTFIRST", "ALL", ""};
const NameList kNameDisplayList(kNameDisplayNames);
const NameList kHideEmptyLinesList(kHideEmptyLinesNames);

char* AsChar(signed char* p) { return reinterpret_cast<char*>(p); }

void RepairDistance(int32_t& value, int32_t fallback)
{
    if (value < -1000 || value > 5000)
        value = fallback;
}

// A count of records stored as a plain int; refused before anything is made
// when it cannot be right for the bytes that are left.
int32_t ReadRecordCount(BinaryStream& s, int32_t count, int minBytes, const char* what)
{
    const int64_t left = s.BytesLeft();
    if (count < 0 || (left >= 0 && int64_t{count} * minBytes > left))
        s.Damaged(std::string("part extraction: unreasonable ") + what + " count "
                                 + std::to_string(count));
    return count;
}

} // namespace

PartDefinition::PartDefinition()
    : subfolder(_7_("Parts", "Einzelstimmen", "", "", "", "", ""))
{
}

void PartDefinition::Serialize(BinaryStream& s)
{
    s.Serialize(state);
    s.Serialize(staffCount);
    s.Serialize(mode);
    s.SerializeVector(selection);
    s.Serialize(text);
    s.Serialize(useSubfolder);
    s.Serialize(subfolder);
}

void PartExtractionSettings::Serialize(BinaryStream& s)
{
    s.Serialize(changeHeight);
    s.Serialize(deleteBreaks);
    s.Serialize(normalHeight);
    s.Serialize(flag);
    s.Serialize(startJoinFrom);
    s.Serialize(startEnumFrom);
    s.Serialize(oldStyleMultiRests);
    meterDisplay.Serialize(s);
    s.Serialize(autoIndent);
    s.Serialize(hideEmptyLines);
    s.Serialize(firstName);
    s.Serialize(restName);
    s.Serialize(spareByte);
    s.Serialize(formatFlag);
    s.Serialize(formatValue);
    s.Serialize(pos1[0]);
    s.Serialize(pos1[1]);
    s.Serialize(pos2[0]);
    s.Serialize(pos2[1]);
    s.Serialize(autoSystemDist);
    s.Serialize(autoStaffDist);
    s.Serialize(systemDist);
    s.Serialize(systemMinSep);
    s.Serialize(titleSkip);
    s.Serialize(topSkip);
    rehearsal.Serialize(s);
    s.Serialize(pageW);
    s.Serialize(pageH);
    s.Serialize(leftMargin);
    s.Serialize(rightMargin);
    s.Serialize(topMargin);
    s.Serialize(bottomMargin);
    s.Serialize(hOffset);
    s.Serialize(vOffset);
    s.Serialize(symmetricLayout);
    s.Serialize(showPartName);
    s.Serialize(locatePartName);
    s.Serialize(offsetPartNameX);
    s.Serialize(offsetPartNameY);
    if (NativeHas(s, 108))
        s.Serialize(replaceTacetPieces);
    s.Serialize(topDist);
    s.Serialize(topCollision);
    s.Serialize(topMinGap);
    s.Serialize(botDist);
    s.Serialize(botCollision);
    s.Serialize(botMinGap);
    s.Serialize(titleSpacing);
    s.Serialize(postSpacing);
    s.Serialize(yFirstSys);
    s.Serialize(postMinGapStaff);
    s.Serialize(postMinGap);
}

std::unique_ptr<ParTab> PartExtractionSettings::MakeParTab()
{
    auto tab = std::make_unique<ParTab>();
    tab->AddBool("showpartname", &showPartName);
    tab->AddUChar("locatepartname", &locatePartName);
    tab->AddLong("offsetpartnamex", &offsetPartNameX);
    tab->AddLong("offsetpartnamey", &offsetPartNameY);
    tab->AddBool("changeheight", &changeHeight);
    tab->AddBool("deletebreaks", &deleteBreaks);
    tab->AddInt("leftmargin", &leftMargin);
    tab->AddInt("rightmargin", &rightMargin);
    tab->AddInt("topmargin", &topMargin);
    tab->AddInt("bottommargin", &bottomMargin);
    tab->AddLong("pagew", &pageW);
    tab->AddLong("pageh", &pageH);
    tab->AddLong("hoffset", &hOffset);
    tab->AddLong("voffset", &vOffset);
    tab->AddBool("symmetriclayout", &symmetricLayout);
    tab->AddBool("stretchpieceframes", &stretchPieceFrames);
    tab->AddBool("stretchlastpieceframe", &stretchLastPieceFrame);
    tab->AddNamedChar("firstname", AsChar(&firstName), &kNameDisplayList);
    tab->AddNamedChar("restname", AsChar(&restName), &kNameDisplayList);
    tab->AddNamedChar("hideemptylines", AsChar(&hideEmptyLines), &kHideEmptyLinesList);
    tab->AddBool("autostaffdist", &autoStaffDist);
    tab->AddBool("autosystemdist", &autoSystemDist);
    tab->AddInt("systemdist", &systemDist);
    tab->AddInt("systemminsep", &systemMinSep);
    tab->AddInt("titleskip", &titleSkip);
    tab->AddInt("topskip", &topSkip);
    tab->AddBool("autoindent", &autoIndent);
    tab->AddUChar("titlespacing", &titleSpacing);
    tab->AddInt("yfirstsys", &yFirstSys);
    tab->AddInt("topdist", &topDist);
    tab->AddBool("topcollision", &topCollision);
    tab->AddInt("topmingap", &topMinGap);
    tab->AddInt("botdist", &botDist);
    tab->AddBool("botcollision", &botCollision);
    tab->AddInt("botmingap", &botMinGap);
    tab->AddUChar("postspacing", &postSpacing);
    tab->AddInt("postmingap", &postMinGap);
    tab->AddInt("postmingapstaff", &postMinGapStaff);
    tab->AddBool("oldstylemultirests", &oldStyleMultiRests);
    tab->AddInt("startjoinfrom", &startJoinFrom);
    tab->AddInt("startenumfrom", &startEnumFrom);
    tab->AddInt("normalheight", &normalHeight);
    tab->AddBool("replacetacetpieces", &replaceTacetPieces);
    return tab;
}

void PartExtractionData::Serialize(BinaryStream& s)
{
    int32_t n = static_cast<int32_t>(parts.size());
    s.Serialize(n);
    if (!s._writing)
        parts.assign(static_cast<size_t>(ReadRecordCount(s, n, 32, "part definition")), PartDefinition());
    for (PartDefinition& p : parts)
        p.Serialize(s);
    n = static_cast<int32_t>(settings.size());
    s.Serialize(n);
    if (!s._writing)
        settings.assign(static_cast<size_t>(ReadRecordCount(s, n, 150, "settings record")), PartExtractionSettings());
    for (PartExtractionSettings& r : settings)
        r.Serialize(s);
}

void PartExtractionData::WriteOxel(std::ostream& out)
{
    if (parts.empty() || settings.empty())
        return;
    // One "key=value" to a line: the form the Oxel reader reads the block back in.
    out << "\nPartExtraction{\n";
    auto tab = settings.front().MakeParTab();
    tab->SetStyle(kStyleOxelBlock);
    tab->Write(out, false, 1);
    out << "}\n";
}

void PartExtractionData::Validate(const Doc& doc)
{
    if (doc.NumPieces() == 0)
        return;
    const Piece& first = *doc.GetPiece(0);
    for (PartExtractionSettings& r : settings) {
        RepairDistance(r.topDist, first._topDist);
        RepairDistance(r.topMinGap, first._topMinGap);
        RepairDistance(r.botDist, first._botDist);
        RepairDistance(r.postMinGapStaff, first._postMinGapStaff);
    }
}

void PartExtractionData::ResetFromDocument(const Doc& doc)
{
    parts.assign(1, PartDefinition());
    PartExtractionSettings r;
    const Piece fresh(nullptr);
    r.autoStaffDist = fresh._detectStaffCollision;
    r.autoSystemDist = fresh._detectSystemCollision;
    r.systemDist = fresh._systemDist;
    r.systemMinSep = fresh._systemMinSep;
    r.titleSkip = fresh._titleSkip;
    r.topSkip = fresh._topSkip;
    r.yFirstSys = fresh._yFirstSys;
    r.topDist = fresh._topDist;
    r.topCollision = fresh._topCollision;
    r.topMinGap = fresh._topMinGap;
    r.botDist = fresh._botDist;
    r.botCollision = fresh._botCollision;
    r.botMinGap = fresh._botMinGap;
    r.postSpacing = fresh._postSpacing;
    r.postMinGap = fresh._postMinGap;
    r.postMinGapStaff = fresh._postMinGapStaff;
    r.pos1[0] = fresh._startBarNumPos.x;
    r.pos1[1] = fresh._startBarNumPos.y;
    r.pos2[0] = fresh._barNumPos.x;
    r.pos2[1] = fresh._barNumPos.y;
    r.rehearsal = fresh._rehearsalStyle;
    r.formatValue = fresh._barNumbersAtBar;
    r.formatFlag = fresh._barNumbersAtLine;
    r.titleSpacing = 0;
    r.spareByte = 0;
    r.hideEmptyLines = r.firstName = r.restName = 0;
    r.flag = true;
    r.startJoinFrom = 1;
    r.meterDisplay.Reset();
    const PageLayout& page = doc._pageLayout;
    r.pageW = page.width;
    r.pageH = page.height;
    r.leftMargin = page.leftMargin;
    r.rightMargin = page.rightMargin;
    r.topMargin = page.topMargin;
    r.bottomMargin = page.bottomMargin;
    r.hOffset = page.hOffset;
    r.vOffset = page.vOffset;
    r.stretchPieceFrames = doc._stretchPieceFrames != 0;
    r.stretchLastPieceFrame = doc._stretchLastPieceFrame != 0;
    settings.assign(1, r);
}
