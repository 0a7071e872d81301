// TextNames.h: the name lists of the text attributes (anchor, alignment, frame
// shape, page-text origin, placement) and their MusicXML names. The index of a
// name is the stored value; names are matched without regard to case.
#pragma once

class NameList;

const NameList& HRefPosNames();        // LEFT, CENTER, RIGHT
const NameList& VRefPosNames();        // TOP, BASE, CENTER, BOTTOMBASE, BOTTOM
const NameList& AlignNames();          // LEFT, CENTER, RIGHT, FILL, ENUM
const NameList& FrameNames();          // NOFRAME, CIRCLE, OVAL, RBOX, BOX, HLINES, TOPLINE, BOTLINE
const NameList& OriginNames();         // TYPEAREA, PAGE
const NameList& PlacementNames();      // TODO, ABOVE, BELOW, BETWEEN

const NameList& HRefPosXmlNames();     // left, center, right
const NameList& VRefPosXmlNames();     // top, baseline, middle, baseline, bottom
const NameList& AlignXmlNames();       // left, center, right, left, left
