// PoolRegistrations.cpp: the named commands of the pool, registered in the order that fixes their keys.
#include "commands/pool/DocFlexCommmander.h"
#include "commands/pool/DeveloperCommands.h"
#include "commands/pool/PlaybackCommands.h"
#include "commands/pool/PoolHandlers.h"

#include "commands/selection/ArgumentCommands.h"
#include "commands/selection/ConversionCommands.h"
#include "commands/selection/CopyCommands.h"
#include "commands/selection/EventCommands.h"
#include "commands/selection/LyricsCommands.h"
#include "commands/selection/PieceCommands.h"
#include "commands/selection/RangeCommands.h"
#include "commands/selection/AnchorCommands.h"
#include "commands/selection/SelectionDialogs.h"
#include "commands/selection/SelectionIterator.h"
#include "commands/selection/StaffBlockCommands.h"
#include "document/Doc.h"
#include "document/DocCommandMethods.h"
#include "document/Piece.h"

#include <lua.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct Row
{
    const char* name;
    int id;
    int kind;
    int opcode;                       // kind 2 only
};

// Kind 2, then the kinds 3, 1, 3, 1, 4, 3 and 5 in the blocks the keys were given in.
const Row kRows[] = {
    {"SLStemsUp", 1, 2, 0},
    {"SLStemsDown", 2, 2, 1},
    {"SLFlipStems", 3, 2, 2},
    {"SLStemsAuto", 4, 2, 3},
    {"SLHideStems", 5, 2, 4},
    {"SLUnhideStems", 6, 2, 5},
    {"SLHideHeads", 7, 2, 103},
    {"SLUnhideHeads", 8, 2, 104},
    {"SLJoinHeads", 9, 2, 142},
    {"SLDontJoinHeads", 10, 2, 143},
    {"SLHideLedgers", 11, 2, 113},
    {"SLBeamAuto", 12, 2, 112},
    {"SLUnhideLedgers", 13, 2, 114},
    {"SLHideAccidentals", 14, 2, 105},
    {"SLUnhideAccidentals", 15, 2, 106},
    {"SLClrStemCorrection", 16, 2, 97},
    {"SLSlurClearUsershift", 17, 2, 37},
    {"SLTieClearUsershift", 18, 2, 167},
    {"SLSlurClearUserDir", 19, 2, 146},
    {"SLSlurFlip", 20, 2, 38},
    {"SLSlurDotted", 21, 2, 39},
    {"SLSlurDashed", 22, 2, 139},
    {"SLSlurNotDotted", 23, 2, 40},
    {"SLSlurDelete", 24, 2, 41},
    {"SLCrescClearUsershift", 25, 2, 44},
    {"SLCrescFlip", 26, 2, 42},
    {"SLCrescDelete", 27, 2, 43},
    {"SLOttavaClearUsershift", 28, 2, 45},
    {"SLDashLineClearUsershift", 29, 2, 46},
    {"SLDashLineDelete", 30, 2, 47},
    {"SLPedalLineClearUsershift", 31, 2, 48},
    {"SLPedalLineDelete", 32, 2, 49},
    {"SLAddGlissando", 33, 2, 81},
    {"SLClrGlissando", 34, 2, 82},
    {"SLTupletClearUsershift", 35, 2, 56},
    {"SLTupletSetRatio", 36, 2, 50},
    {"SLTupletSetSingleNumber", 37, 2, 51},
    {"SLTupletHide", 38, 2, 52},
    {"SLTupletUnhide", 39, 2, 53},
    {"SLTupletBracket", 40, 2, 54},
    {"SLTupletNoBracket", 41, 2, 55},
    {"SLTupletSetCuesize", 351, 2, 183},
    {"SLTupletSetNormalsize", 352, 2, 184},
    {"SLTupletFlip", -367, 2, 187},
    {"SLTupletUp", -368, 2, 188},
    {"SLTupletDown", -369, 2, 189},
    {"SLLockStemDirections", -366, 2, 186},
    {"SLSetTie", 42, 2, 60},
    {"SLTieAddFreeStart", 43, 2, 62},
    {"SLTieAddFreeEnd", 44, 2, 63},
    {"SLDeleteTie", 45, 2, 61},
    {"SLDeleteEndTie", 46, 2, 64},
    {"SLDeleteStartTie", 47, 2, 61},
    {"SLToggleTie", 48, 2, 65},
    {"SLTremoloSet8", 49, 2, 66},
    {"SLTremoloSet16", 50, 2, 67},
    {"SLTremoloSet32", 51, 2, 68},
    {"SLTremoloSet64", 52, 2, 69},
    {"SLTremoloSet128", 53, 2, 70},
    {"SLTremoloClear", 54, 2, 71},
    {"SLArpeggioSet", 55, 2, 72},
    {"SLArpeggioSetUp", 56, 2, 117},
    {"SLArpeggioSetDown", 57, 2, 118},
    {"SLArpeggioClear", 58, 2, 73},
    {"SLArpeggioMoveLeft", 59, 2, 74},
    {"SLArpeggioMoveRight", 60, 2, 75},
    {"SLArpeggioClearUsershift", 61, 2, 108},
    {"SLClearUsershift", 62, 2, 35},
    {"SLClearAccUsershift", 63, 2, 36},
    {"SLClearAdditionUsershift", 64, 2, 34},
    {"SLSetToUpperStaff", 65, 2, 6},
    {"SLSetToLowerStaff", 66, 2, 8},
    {"SLSetToHomeStaff", 67, 2, 7},
    {"SLSetInvisible", 68, 2, 9},
    {"SLSetVisible", 69, 2, 10},
    {"SLSetSmallsize", 70, 2, 11},
    {"SLSetNormalsize", 71, 2, 12},
    {"SLSetCluster", 72, 2, 177},
    {"SLClearCluster", 73, 2, 178},
    {"SLHideFlags", 74, 2, 179},
    {"SLUnhideFlags", 75, 2, 180},
    {"SLHideDots", 76, 2, 181},
    {"SLUnhideDots", 77, 2, 182},
    {"SLFlipAccidentals", 78, 2, 19},
    {"SLRFlipAccidentals", 79, 2, 33},
    {"SLSetAccidentalS", 80, 2, 14},
    {"SLSetAccidentalSS", 81, 2, 15},
    {"SLSetAccidentalF", 82, 2, 16},
    {"SLSetAccidentalFF", 83, 2, 17},
    {"SLSetAccidentalN", 84, 2, 13},
    {"SLSetNoAccidental", 85, 2, 18},
    {"SLAlignXAccidentals", 381, 2, 200},
    {"SLSetGraceNote", 86, 2, 20},
    {"SLSetGraceNoteWithSlash", 87, 2, 21},
    {"SLClrGraceNote", 88, 2, 22},
    {"SLSetPostGraceNote", 89, 2, 125},
    {"SLSetPostGraceNoteWithSlash", 90, 2, 126},
    {"SLSetFarGraceNote", 91, 2, 127},
    {"SLSetFarGraceNoteWithSlash", 92, 2, 128},
    {"SLAddOctaveUp", 93, 2, 23},
    {"SLAddOctaveDown", 94, 2, 24},
    {"SLAdd3rdUp", 95, 2, 25},
    {"SLAdd3rdDown", 96, 2, 26},
    {"SLAdd6thUp", 97, 2, 27},
    {"SLAdd6thDown", 98, 2, 28},
    {"SLAdd4thUp", 99, 2, 163},
    {"SLAdd4thDown", 100, 2, 164},
    {"SLAdd2ndUp", -370, 2, 190},
    {"SLAdd2ndDown", -371, 2, 191},
    {"SLAdd5thUp", -372, 2, 192},
    {"SLAdd5thDown", -373, 2, 193},
    {"SLAdd7thUp", -374, 2, 194},
    {"SLAdd7thDown", -375, 2, 195},
    {"SLShiftOctaveUp", 101, 2, 29},
    {"SLShiftOctaveDown", 102, 2, 30},
    {"SLShiftUp", 103, 2, 31},
    {"SLShiftDown", 104, 2, 32},
    {"SLChromaticShiftUp", 105, 2, 157},
    {"SLChromaticShiftDown", 106, 2, 158},
    {"SLValueHalf", 107, 2, 78},
    {"SLValueDouble", 108, 2, 79},
    {"SLValueShorter", 109, 2, 171},
    {"SLValueLonger", 110, 2, 172},
    {"SLValueToggleDot", 111, 2, 149},
    {"SLEnharmonicChange", 112, 2, 84},
    {"SLComputeChord", 113, 2, 58},
    {"SLDeleteChord", 114, 2, 76},
    {"SLDeleteGrid", 115, 2, 77},
    {"SLDumpEvents", 1116, 2, 57},
    {"SLDumpLyrics", 1117, 2, 107},
    {"SLDumpAdditions", 1118, 2, 109},
    {"SLDeleteText", 119, 2, 90},
    {"SLDeleteArticulations", 120, 2, 91},
    {"SLDeleteGraphics", 121, 2, 89},
    {"SLDeleteOrnaments", 122, 2, 92},
    {"SLDeleteFingerings", 1199, 2, 199},
    {"SLDeleteAdditions", 123, 2, 161},
    {"SLDeleteDynamics", -377, 2, 197},
    {"SLCreateNoteNames", 124, 2, 80},
    {"SLCreateBeatNames", -380, 2, 198},
    {"SLCreateColorShapes", -125, 2, 165},
    {"SLCreateNoteColors", 1126, 2, 166},
    {"SLCreateAutoChords", 1127, 2, 168},
    {"SLAddMidiPitchAsText", 1130, 2, 140},
    {"SLCreateChordNotes", 131, 2, 141},
    {"SLBeamClearUsershift", 132, 2, 98},
    {"SLBeamSetCuesize", 133, 2, 99},
    {"SLBeamSetOpening", 134, 2, 120},
    {"SLBeamSetClosing", 135, 2, 121},
    {"SLBeamSetNoFeather", 136, 2, 122},
    {"SLBeamSetNormalsize", 137, 2, 100},
    {"SLBeamClearSubgroup", 139, 2, 102},
    {"SLLyricsClearDY", 140, 2, 86},
    {"SLLyricsDelete", 141, 2, 88},
    {"SLLyricsOneLineUp", 142, 2, 147},
    {"SLLyricsOneLineDown", 143, 2, 148},
    {"SLTupletClear", 144, 2, 83},
    {"SLJoinNext", 145, 2, 116},
    {"SLClearMidiData", 146, 2, 123},
    {"SLSetAccidentalsSmall", 148, 2, 129},
    {"SLClrAccidentalsSmall", 149, 2, 130},
    {"SLSetAccidentalsBrace", 150, 2, 131},
    {"SLClrAccidentalsBrace", 151, 2, 132},
    {"SLSetHeadBrace", 152, 2, 133},
    {"SLClrHeadBrace", 153, 2, 134},
    {"SLSetAccidentalSM", 154, 2, 135},
    {"SLSetAccidentalSP", 155, 2, 136},
    {"SLSetAccidentalFM", 156, 2, 137},
    {"SLSetAccidentalFP", 157, 2, 138},
    {"SLTremoloClearDY", 158, 2, 111},
    {"SLClearRestsYUser", 159, 2, 151},
    {"SLKeepLowest", 160, 2, 152},
    {"SLKeep2ndLowest", 161, 2, 153},
    {"SLKeepHighest", 162, 2, 154},
    {"SLKeep2ndHighest", 163, 2, 155},
    {"SLDeleteLowest", 164, 2, 173},
    {"SLDelete2ndLowest", 165, 2, 174},
    {"SLDeleteHighest", 166, 2, 175},
    {"SLDelete2ndHighest", 167, 2, 176},
    {"SLDelete", 168, 2, 156},
    {"SplitSelection1", 169, 3, -1},
    {"SplitSelection2", 170, 3, -1},
    {"SplitSelection3", 171, 3, -1},
    {"SplitSelection4", 172, 3, -1},
    {"SplitSelection5", 173, 3, -1},
    {"SplitSelection6", 174, 3, -1},
    {"SplitSelection7", 175, 3, -1},
    {"SplitSelection8", 176, 3, -1},
    {"SplitSelection9", 177, 3, -1},
    {"FilterRests", 178, 3, -1},
    {"FilterNotes", 179, 3, -1},
    {"SelectAll", 180, 3, -1},
    {"ResortNotes", 181, 3, -1},
    {"SLHideStafflines", 183, 3, -1},
    {"SLShowStafflines", 184, 3, -1},
    {"SLChangeNoteToRest", 185, 3, -1},
    {"SLChangeRestToNote", 186, 3, -1},
    {"SLJoinVoices", 187, 3, -1},
    {"SLResetClefChangeShift", 363, 3, -1},
    {"CombineRestsInBlock", 188, 3, -1},
    {"AutoCombineRests", 189, 3, -1},
    {"FillWithRests", 190, 3, -1},
    {"FillWithRestsInBlock", 191, 3, -1},
    {"AutoResolveMultirests", 192, 3, -1},
    {"ResolveMultirestsInBlock", 193, 3, -1},
    {"AutoCopy", 362, 3, -1},
    {"SLSetPedalLine", 208, 3, -1},
    {"SLSetDashLine", 209, 3, -1},
    {"SLDeleteNotes", 210, 3, -1},
    {"CopyMasterstaff", 211, 3, -1},
    {"SLCopyArticulations", 214, 3, -1},
    {"SLCopyValues", 215, 3, -1},
    {"SLCopyLyrics", 216, 3, -1},
    {"SLCopyVelocities", 219, 3, -1},
    {"SLCallDlgVelocityEdit", 1000, 3, -1},
    {"ClearAllUserStretches", 217, 3, -1},
    {"SLSetSlur", 218, 3, -1},
    {"CutEmptyBars", 220, 3, -1},
    {"CutLastEmptyBar", 221, 3, -1},
    {"IncBarsInLine", 222, 3, -1},
    {"DecBarsInLine", 223, 3, -1},
    {"CreateChords", 224, 3, -1},
    {"IncStaffsize", 225, 3, -1},
    {"DecStaffsize", 226, 3, -1},
    {"DeleteTempoChanges", 227, 3, -1},
    {"DeleteMetronomeMarks", 228, 3, -1},
    {"CopyLyricsAsText", 354, 3, -1},
    {"AdaptBeamsToLyrics", 355, 3, -1},
    {"AutoRepairLyrics", 1357, 3, -1},
    {"AutoRepairLyrics_global", 1361, 1, -1},
    {"UncolorNotes", 1358, 1, -1},
    {"SetSystemsFixed", 1359, 1, -1},
    {"CreateTitle", 1229, 3, -1},
    {"CreateSubtitle", 1230, 3, -1},
    {"CreateComposer", 1231, 3, -1},
    {"CreateTexter", 1232, 3, -1},
    {"CreateCopyright", 1233, 3, -1},
    {"ChangeTextToFingerings", 1378, 3, -1},
    {"ChangeTextToChords", 356, 3, -1},
    {"ChangeGridsToChords", 234, 3, -1},
    {"ChangeChordsToGrids", 235, 3, -1},
    {"DeleteRehearsalMarks", 236, 3, -1},
    {"SLSetNoteVal1", 237, 3, -1},
    {"SLSetNoteVal2", 238, 3, -1},
    {"SLSetNoteVal4", 239, 3, -1},
    {"SLSetNoteVal8", 240, 3, -1},
    {"SLSetNoteVal16", 241, 3, -1},
    {"SLSetNoteVal32", 242, 3, -1},
    {"SLSetNoteVal64", 243, 3, -1},
    {"SLSetNoteVal128", 244, 3, -1},
    {"ContinueNumbering", 1245, 3, -1},
    {"SetLyricsStyle2", 1360, 3, -1},
    {"DeleteUnnecessaryRests", 1365, 3, -1},
    {"CopyPiece", 246, 1, -1},
    {"CreateTitlepage", 247, 1, -1},
    {"LoadTextstyle", 250, 1, -1},
    {"SLClearOttava", 251, 1, -1},
    {"SLSetOttava8", 252, 1, -1},
    {"SLSetOttava15", 253, 1, -1},
    {"SLSetOttava8down", 254, 1, -1},
    {"SLSetOttava15down", 255, 1, -1},
    {"AddDummyText", 1256, 1, -1},
    {"AddMusicXMLText", 1257, 1, -1},
    {"AddLine", 1261, 1, -1},
    {"AddRect", 1262, 1, -1},
    {"AddBar", 263, 1, -1},
    {"IncLines", 264, 1, -1},
    {"DecLines", 265, 1, -1},
    {"IncLinesPerPage", 266, 1, -1},
    {"DecLinesPerPage", 267, 1, -1},
    {"AddStaff", 1268, 1, -1},
    {"DeleteLastStaff", 1269, 1, -1},
    {"SwitchToVoice1", 270, 1, -1},
    {"SwitchToVoice2", 271, 1, -1},
    {"SwitchToVoice3", 272, 1, -1},
    {"SwitchToVoice4", 273, 1, -1},
    {"IncTempo", 1000, 1, -1},
    {"DecTempo", 1000, 1, -1},
    {"SmallIncTempo", 1000, 1, -1},
    {"SmallDecTempo", 1000, 1, -1},
    {"IncVolume", 1000, 1, -1},
    {"DecVolume", 1000, 1, -1},
    {"SmallIncVolume", 1000, 1, -1},
    {"SmallDecVolume", 1000, 1, -1},
    {"ToggleMetronomeClick", 1000, 1, -1},
    {"DummyFunc1", 1000, 1, -1},
    {"DummyFunc2", 1000, 1, -1},
    {"DummyFunc3", 1000, 1, -1},
    {"DummyFunc4", 1000, 1, -1},
    {"DummyFunc5", 1000, 1, -1},
    {"DummyFunc6", 1000, 1, -1},
    {"DummyFunc7", 1000, 1, -1},
    {"DummyFunc8", 1000, 1, -1},
    {"DummyFunc9", 1000, 1, -1},
    {"DummyFunc10", 1000, 1, -1},
    {"DummyFunc11", 1000, 1, -1},
    {"DummyFunc12", 1000, 1, -1},
    {"DummyFunc13", 1000, 1, -1},
    {"DummyFunc14", 1000, 1, -1},
    {"DummyFunc15", 1000, 1, -1},
    {"DummyFunc16", 1000, 1, -1},
    {"DummyFunc17", 1000, 1, -1},
    {"DummyFunc18", 1000, 1, -1},
    {"DummyFunc19", 1000, 1, -1},
    {"DummyFunc20", 1000, 1, -1},
    {"ImplodeOrExplode", 294, 1, -1},
    {"ChangeToFreePiece", 295, 1, -1},
    {"JoinWithNextPiece", 296, 1, -1},
    {"JoinWithNextPieceH", 297, 1, -1},
    {"JoinWithNextPieceV", 298, 1, -1},
    {"ClearUserBreaks", 299, 1, -1},
    {"FixAllLinebreaks", 300, 1, -1},
    {"FormatLonger", 303, 1, -1},
    {"FormatShorter", 304, 1, -1},
    {"SLWider", 305, 1, -1},
    {"SLNarrower", 306, 1, -1},
    {"SLOriginalWidth", 307, 1, -1},
    {"RemoveBlock", 308, 1, -1},
    {"InsertBars", 310, 1, -1},
    {"SLSetCrescendo", 311, 1, -1},
    {"SLSetDecrescendo", 312, 1, -1},
    {"SLTupletSet", 313, 1, -1},
    {"SLBeamSetSubgroup", 353, 1, -1},
    {"SLBeamSet", 314, 1, -1},
    {"SLBeamNone", 316, 1, -1},
    {"SLJoinTrillnotes", 317, 1, -1},
    {"SLCombineTremolo", 364, 1, -1},
    {"SLDiscardSelections", 318, 1, -1},
    {"SLSetClefChangeG", 319, 1, -1},
    {"SLSetClefChangeF", 320, 1, -1},
    {"SLSetClefChangeT", 321, 1, -1},
    {"SLSetClefChangeA", 322, 1, -1},
    {"SLLyricsCopyToClipboard", 323, 1, -1},
    {"SLLyricsCutToClipboard", 324, 1, -1},
    {"IncRoleStretch", 1000, 1, -1},
    {"DecRoleStretch", 1000, 1, -1},
    {"ResetRoleStretch", 1000, 1, -1},
    {"AddChordList", 1000, 1, -1},
    {"AddGridTable", 1000, 1, -1},
    {"AddChordInputList", 1000, 1, -1},
    {"SLShiftRestsUp", 333, 1, -1},
    {"SLShiftRestsDown", 334, 1, -1},
    {"SLTremoloSetDY", 336, 4, -1},
    {"SLSetStemLen", 337, 4, -1},
    {"SLSetNotehead", 338, 4, -1},
    {"SLLyricsSetHalfsteps", 339, 4, -1},
    {"SLLyricsRemoveLine", 340, 4, -1},
    {"SLMoveChord", 341, 4, -1},
    {"SLLyricsAddDY", 342, 4, -1},
    {"SLSetYRests", 343, 4, -1},
    {"SLShiftRests", 344, 4, -1},
    {"SLCrescendoChangeW", 345, 4, -1},
    {"SLAddMusicSymbol", 346, 4, -1},
    {"SLAddChord", 347, 4, -1},
    {"SLSetColor", 332, 4, -1},
    {"SLSplitSelection", -350, 4, -1},
    {"SLJoinSelections", -379, 3, -1},
    {"SLResolveTremolo", -376, 3, -1},
    {"CreateImage", 348, 5, -1},
};

void DoNothing(Doc&) {}

// "AddLine" (kind 1) and "AddRect" (kind 0): a shape at the end of the page flow.
void AppendShapeAndReformat(Doc& doc, int kind)
{
    doc.AppendShape(kind);
    doc.Reformat();
}

// "CreateImage": the picture file named at the top of the argument stack, at the end of the page flow.
void CreateImage(Doc& doc, lua_State* L)
{
    if (!L || lua_gettop(L) < 1 || !lua_isstring(L, -1))
        throw std::runtime_error("CreateImage: the picture's file name is missing.");
    size_t length = 0;
    const char* path = lua_tolstring(L, -1, &length);
    doc.AppendPicture(std::string(path, length));
}

// "SLShiftRestsUp" and "SLShiftRestsDown": "SLShiftRests" with a fixed step.
// Run by name inside this command, it joins this command's single undo step.
void ShiftRestsBy(Doc& doc, int step)
{
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    lua_State* L = pool.NewLuaState();
    lua_pushnumber(L, step);
    pool.ExecuteByName("SLShiftRests", &doc);
}
void SLShiftRestsUp(Doc& doc) { ShiftRestsBy(doc, 2); }
void SLShiftRestsDown(Doc& doc) { ShiftRestsBy(doc, -2); }

template <int N>
void SplitSelection(Piece& piece)
{
    SplitSelectionRanges(piece, N);
}
void FilterRests(Piece& piece) { FilterSelection(piece, 0); }
void RepairLyricsOfPiece(Piece& piece) { AutoRepairLyrics(piece); }
void RepairLyricsOfAllPieces(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        AutoRepairLyrics(*doc.GetPiece(i));
    doc.Reformat();
}
void FilterNotes(Piece& piece) { FilterSelection(piece, 1); }
void CreateChordsCommand(Piece& piece) { CreateChords(piece); }

struct DocHandlerRow { std::string_view name; DocHandler handler; };
struct PieceHandlerRow { std::string_view name; PieceHandler handler; };
struct PieceHandlerLRow { std::string_view name; PieceHandlerL handler; };
struct DocHandlerLRow { std::string_view name; DocHandlerL handler; };

const DocHandlerRow kDocHandlers[] = {
    {"DummyFunc12", DoNothing}, {"DummyFunc13", DoNothing}, {"DummyFunc14", DoNothing},
    {"DummyFunc15", DoNothing}, {"DummyFunc16", DoNothing}, {"DummyFunc17", DoNothing},
    {"DummyFunc18", DoNothing}, {"DummyFunc19", DoNothing}, {"DummyFunc20", DoNothing},
    {"SLShiftRestsUp", SLShiftRestsUp}, {"SLShiftRestsDown", SLShiftRestsDown},
    {"SLTupletSet", DocSLTupletSet}, {"SLCombineTremolo", DocSLCombineTremolo},
    {"SLBeamSet", DocSLBeamSet}, {"SLBeamNone", DocSLBeamNone}, {"SLBeamSetSubgroup", DocSLBeamSetSubgroup},
    {"SLSetCrescendo", DocSLSetCrescendo}, {"SLSetDecrescendo", DocSLSetDecrescendo},
    {"UncolorNotes", UncolorNotes}, {"SLSetOttava8", DocSLSetOttava8}, {"SLSetOttava15", DocSLSetOttava15},
    {"SLSetOttava8down", DocSLSetOttava8down}, {"SLSetOttava15down", DocSLSetOttava15down},
    {"AddBar", DocCommands::AddBar}, {"AddStaff", DocCommands::AddStaff},
    {"DeleteLastStaff", DocCommands::DeleteLastStaff}, {"ImplodeOrExplode", DocCommands::ImplodeOrExplode},
    {"JoinWithNextPieceH", DocCommands::JoinWithNextPieceH}, {"JoinWithNextPieceV", DocCommands::JoinWithNextPieceV},
    {"CopyPiece", DocCommands::CopyPiece}, {"SLDiscardSelections", DocCommands::SLDiscardSelections},
    {"IncRoleStretch", DocCommands::IncRoleStretch}, {"DecRoleStretch", DocCommands::DecRoleStretch},
    {"ResetRoleStretch", DocCommands::ResetRoleStretch},
    {"IncLines", DocCommands::IncLines}, {"DecLines", DocCommands::DecLines},
    {"IncLinesPerPage", DocCommands::IncLinesPerPage}, {"DecLinesPerPage", DocCommands::DecLinesPerPage},
    {"FormatLonger", DocCommands::FormatLonger}, {"FormatShorter", DocCommands::FormatShorter},
    {"SLWider", DocCommands::SLWider}, {"SLNarrower", DocCommands::SLNarrower},
    {"SLOriginalWidth", DocCommands::SLOriginalWidth}, {"ClearUserBreaks", DocCommands::ClearUserBreaks},
    {"FixAllLinebreaks", DocCommands::FixAllLinebreaks}, {"SetSystemsFixed", DocCommands::SetSystemsFixed},
    {"ChangeToFreePiece", DocCommands::ChangeToFreePiece},
    {"SLSetClefChangeG", DocCommands::SLSetClefChangeG}, {"SLSetClefChangeF", DocCommands::SLSetClefChangeF},
    {"SLSetClefChangeA", DocCommands::SLSetClefChangeA}, {"SLSetClefChangeT", DocCommands::SLSetClefChangeT},
    {"InsertBars", DocCommands::InsertBars}, {"RemoveBlock", [](Doc& d) { DocCommands::RemoveBlock(d); }},
    {"SLClearOttava", DocSLClearOttava}, {"AutoRepairLyrics_global", RepairLyricsOfAllPieces},
    {"SLJoinTrillnotes", DocSLJoinTrillnotes}, {"SLLyricsCopyToClipboard", DocSLLyricsCopyToClipboard},
    {"SLLyricsCutToClipboard", DocSLLyricsCutToClipboard},
    {"AddChordList", [](Doc& d) { d.AddChordList(); }}, {"AddChordInputList", [](Doc& d) { d.AddChordInputList(); }},
    {"CreateTitlepage", [](Doc& d) { d.CreateTitlepage(); }}, {"AddDummyText", [](Doc& d) { d.AddDummyText(); }},
    {"AddMusicXMLText", [](Doc& d) { d.AddMusicXMLText(); }},
    {"AddLine", [](Doc& d) { AppendShapeAndReformat(d, 1); }}, {"AddRect", [](Doc& d) { AppendShapeAndReformat(d, 0); }},
    {"SwitchToVoice1", [](Doc& d) { d.SwitchToVoice(0); }}, {"SwitchToVoice2", [](Doc& d) { d.SwitchToVoice(1); }},
    {"SwitchToVoice3", [](Doc& d) { d.SwitchToVoice(2); }}, {"SwitchToVoice4", [](Doc& d) { d.SwitchToVoice(3); }},
    {"AddGridTable", [](Doc& d) { d.AddGridTable(); }},
    {"DummyFunc1", LuaSelfTest}, {"DummyFunc2", AddDrumScriptSample}, {"DummyFunc3", XmlSelfTest},
    {"DummyFunc4", CopySettingsToAllPieces}, {"DummyFunc5", PieceDataUndoTest},
    {"DummyFunc6", ShowPictureList}, {"DummyFunc7", ShowSnapshotList},
    {"DummyFunc8", LyricsOfAllPiecesToClipboard}, {"DummyFunc9", JoinVoicesInAllPieces},
    {"DummyFunc10", CloseTranslationTable}, {"DummyFunc11", UpdateTextScales},
    {"IncTempo", PlaybackCommands::IncTempo}, {"DecTempo", PlaybackCommands::DecTempo},
    {"SmallIncTempo", PlaybackCommands::SmallIncTempo}, {"SmallDecTempo", PlaybackCommands::SmallDecTempo},
    {"IncVolume", PlaybackCommands::IncVolume}, {"DecVolume", PlaybackCommands::DecVolume},
    {"SmallIncVolume", PlaybackCommands::SmallIncVolume}, {"SmallDecVolume", PlaybackCommands::SmallDecVolume},
    {"ToggleMetronomeClick", PlaybackCommands::ToggleMetronomeClick},
};

const PieceHandlerRow kPieceHandlers[] = {
    {"SplitSelection1", SplitSelection<1>}, {"SplitSelection2", SplitSelection<2>},
    {"SplitSelection3", SplitSelection<3>}, {"SplitSelection4", SplitSelection<4>},
    {"SplitSelection5", SplitSelection<5>}, {"SplitSelection6", SplitSelection<6>},
    {"SplitSelection7", SplitSelection<7>}, {"SplitSelection8", SplitSelection<8>},
    {"SplitSelection9", SplitSelection<9>}, {"FilterRests", FilterRests}, {"FilterNotes", FilterNotes},
    {"SLChangeNoteToRest", SLChangeNoteToRest}, {"SLChangeRestToNote", SLChangeRestToNote},
    {"SLSetNoteVal1", SLSetNoteVal<NVWhole>}, {"SLSetNoteVal2", SLSetNoteVal<NVHalf>},
    {"SLSetNoteVal4", SLSetNoteVal<NVQuarter>}, {"SLSetNoteVal8", SLSetNoteVal<NVEighth>},
    {"SLSetNoteVal16", SLSetNoteVal<NV16th>}, {"SLSetNoteVal32", SLSetNoteVal<NV32nd>},
    {"SLSetNoteVal64", SLSetNoteVal<NV64th>}, {"SLSetNoteVal128", SLSetNoteVal<NV128th>},
    {"DeleteUnnecessaryRests", DeleteUnnecessaryRests}, {"SLDeleteNotes", SLDeleteNotes},
    {"SLSetSlur", SLSetSlur}, {"SLSetDashLine", SLSetDashLine}, {"SLSetPedalLine", SLSetPedalLine},
    {"SLResolveTremolo", SLResolveTremolo},
    {"SLCopyArticulations", SLCopyArticulations}, {"SLCopyValues", SLCopyValues},
    {"SLCopyLyrics", SLCopyLyrics}, {"SLCopyVelocities", SLCopyVelocities},
    {"SelectAll", SelectAllEvents}, {"SLJoinSelections", SLJoinSelections},
    {"CutEmptyBars", CutEmptyBarsCommand}, {"CutLastEmptyBar", CutLastEmptyBarCommand},
    {"DeleteTempoChanges", DeleteTempoChangesCommand}, {"DeleteMetronomeMarks", DeleteMetronomeMarks},
    {"IncStaffsize", IncStaffsize}, {"DecStaffsize", DecStaffsize},
    {"CopyLyricsAsText", CopyLyricsAsText}, {"AdaptBeamsToLyrics", AdaptBeamsToLyrics},
    {"AutoRepairLyrics", RepairLyricsOfPiece},
    {"ChangeChordsToGrids", ChangeChordsToGrids}, {"ChangeGridsToChords", ChangeGridsToChords},
    {"ChangeTextToFingerings", ChangeTextToFingerings}, {"ChangeTextToChords", ChangeTextToChords},
    {"CreateTitle", [](Piece& p) { p.CreateTitle(); }}, {"CreateSubtitle", [](Piece& p) { p.CreateSubtitle(); }},
    {"CreateComposer", [](Piece& p) { p.CreateComposer(); }}, {"CreateTexter", [](Piece& p) { p.CreateTexter(); }},
    {"CreateCopyright", [](Piece& p) { p.CreateCopyright(); }},
    {"CopyMasterstaff", [](Piece& p) { p.CopyMasterstaff(); }},
    {"SLHideStafflines", SLHideStafflines}, {"SLShowStafflines", SLShowStafflines},
    {"SLJoinVoices", SLJoinVoices}, {"SLResetClefChangeShift", SLResetClefChangeShift},
    {"SLCallDlgVelocityEdit", SLCallDlgVelocityEdit},
    {"CombineRestsInBlock", [](Piece& p) { p.CombineRestsInBlock(); }},
    {"AutoCombineRests", [](Piece& p) { p.AutoCombineRests(); }},
    {"FillWithRests", [](Piece& p) { p.FillWithRests(); }},
    {"FillWithRestsInBlock", [](Piece& p) { p.FillWithRestsInBlock(); }},
    {"AutoResolveMultirests", [](Piece& p) { p.AutoResolveMultirests(); }},
    {"ResolveMultirestsInBlock", [](Piece& p) { p.ResolveMultirestsInBlock(); }},
    {"AutoCopy", [](Piece& p) { p.AutoCopy(); }},
    {"DeleteRehearsalMarks", [](Piece& p) { p.DeleteRehearsalMarks(); }},
    {"ContinueNumbering", [](Piece& p) { p.ContinueNumbering(); }},
    {"SetLyricsStyle2", [](Piece& p) { p.SetLyricsStyle2(); }},
    {"ClearAllUserStretches", ClearAllUserStretchesCommand},
    {"IncBarsInLine", IncBarsInLine}, {"DecBarsInLine", DecBarsInLine},
    {"CreateChords", CreateChordsCommand}, {"ResortNotes", [](Piece& p) { p.ResortNotes(); }},
};

const PieceHandlerLRow kPieceHandlersL[] = {
    {"SLSetColor", SLSetColor}, {"SLSetStemLen", SLSetStemLen}, {"SLTremoloSetDY", SLTremoloSetDY},
    {"SLSetYRests", SLSetYRests}, {"SLShiftRests", SLShiftRests},
    {"SLAddChord", SLAddChord}, {"SLSetNotehead", SLSetNotehead}, {"SLLyricsSetHalfsteps", SLLyricsSetHalfsteps},
    {"SLLyricsRemoveLine", SLLyricsRemoveLine}, {"SLMoveChord", SLMoveChord}, {"SLLyricsAddDY", SLLyricsAddDY},
    {"SLCrescendoChangeW", SLCrescendoChangeW}, {"SLAddMusicSymbol", SLAddMusicSymbol},
    {"SLSplitSelection", SLSplitSelection},
};

const DocHandlerLRow kDocHandlersL[] = {
    {"CreateImage", CreateImage},
};

template <class Table>
auto FindHandler(const Table& table, std::string_view name) -> decltype(table[0].handler)
{
    for (const auto& row : table)
        if (row.name == name)
            return row.handler;
    return nullptr;
}

} // namespace

void RegisterPoolCommands(DocFlexCommmander& pool)
{
    if (pool.Count() > 0)
        return;
    for (const Row& row : kRows) {
        switch (row.kind) {
        case DocFlexCommmander::kDocMethod:
            pool.RegisterDocMethod(row.name, row.id, FindHandler(kDocHandlers, row.name));
            break;
        case DocFlexCommmander::kSLCommand: pool.RegisterSLCommand(row.name, row.id, row.opcode); break;
        case DocFlexCommmander::kPieceMethod:
            pool.RegisterPieceMethod(row.name, row.id, FindHandler(kPieceHandlers, row.name));
            break;
        case DocFlexCommmander::kPieceMethodL:
            pool.RegisterPieceMethodL(row.name, row.id, FindHandler(kPieceHandlersL, row.name));
            break;
        case DocFlexCommmander::kDocMethodL:
            pool.RegisterDocMethodL(row.name, row.id, FindHandler(kDocHandlersL, row.name));
            break;
        default: break;
        }
    }
}
