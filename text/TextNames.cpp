// TextNames.cpp: the name lists of the text attributes.
#include "text/TextNames.h"

#include "core/lua/ParTab.h"

namespace {

const char* const kHRef[] = {"LEFT", "CENTER", "RIGHT", ""};
const char* const kVRef[] = {"TOP", "BASE", "CENTER", "BOTTOMBASE", "BOTTOM", ""};
const char* const kAlign[] = {"LEFT", "CENTER", "RIGHT", "FILL", "ENUM", ""};
const char* const kFrame[] = {"NOFRAME", "CIRCLE", "OVAL", "RBOX", "BOX", "HLINES", "TOPLINE", "BOTLINE", ""};
const char* const kOrigin[] = {"TYPEAREA", "PAGE", ""};
const char* const kPlacement[] = {"TODO", "ABOVE", "BELOW", "BETWEEN", ""};
const char* const kHRefXml[] = {"left", "center", "right", ""};
const char* const kVRefXml[] = {"top", "baseline", "middle", "baseline", "bottom", ""};
const char* const kAlignXml[] = {"left", "center", "right", "left", "left", ""};

} // namespace

const NameList& HRefPosNames() { static const NameList l(kHRef); return l; }
const NameList& VRefPosNames() { static const NameList l(kVRef); return l; }
const NameList& AlignNames() { static const NameList l(kAlign); return l; }
const NameList& FrameNames() { static const NameList l(kFrame); return l; }
const NameList& OriginNames() { static const NameList l(kOrigin); return l; }
const NameList& PlacementNames() { static const NameList l(kPlacement); return l; }
const NameList& HRefPosXmlNames() { static const NameList l(kHRefXml); return l; }
const NameList& VRefPosXmlNames() { static const NameList l(kVRefXml); return l; }
const NameList& AlignXmlNames() { static const NameList l(kAlignXml); return l; }
