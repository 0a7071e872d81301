// DocCommandMethods.h: the document operations behind named commands of menus, shortcuts and scripts.
//
// Each takes the document and works on its active piece unless it says
// otherwise; without an active piece it does nothing. After a change the
// active piece formats itself again.
#pragma once

#include "core/stream/CommentedInt.h"

#include <string>

class Doc;
class DistanceTable;
class Piece;

namespace DocCommands {

void AddBar(Doc& doc);               // "AddBar": one bar more, refused with the limit message at 10000
void AddStaff(Doc& doc);             // "AddStaff": a staff after the last one
void DeleteLastStaff(Doc& doc);      // "DeleteLastStaff": asks first when the staff has content
void ImplodeOrExplode(Doc& doc);     // "ImplodeOrExplode": split staves joined back, or split by voice
void JoinWithNextPieceH(Doc& doc);   // "JoinWithNextPieceH": the following piece's bars appended
void JoinWithNextPieceV(Doc& doc);   // "JoinWithNextPieceV": the following piece's staves stacked below
void CopyPiece(Doc& doc);            // "CopyPiece": a copy of the active piece after the last piece
void SLDiscardSelections(Doc& doc);  // "SLDiscardSelections": every piece forgets its selection
void IncRoleStretch(Doc& doc);       // "IncRoleStretch": the piece view's stretch 0.06 wider
void DecRoleStretch(Doc& doc);       // "DecRoleStretch": 0.06 narrower, down to kMinRoleStretch
void ResetRoleStretch(Doc& doc);     // "ResetRoleStretch": back to 0

// (DocLineCommands.cpp) Lines and bar widths of the active piece, then flags 60 and formatting.
void IncLines(Doc& doc);             // "IncLines": one system more
void DecLines(Doc& doc);             // "DecLines": one system fewer
void IncLinesPerPage(Doc& doc);      // "IncLinesPerPage": room for one system more per page
void DecLinesPerPage(Doc& doc);      // "DecLinesPerPage": one system fewer per page
void FormatLonger(Doc& doc);         // "FormatLonger": in piece view only the stretch grows
void FormatShorter(Doc& doc);        // "FormatShorter"
void SLWider(Doc& doc);              // "SLWider": the selected bars wider
void SLNarrower(Doc& doc);           // "SLNarrower"
void SLOriginalWidth(Doc& doc);      // "SLOriginalWidth": back to their natural width
void ClearUserBreaks(Doc& doc);      // "ClearUserBreaks": the fixed bars per system forgotten
void FixAllLinebreaks(Doc& doc);     // "FixAllLinebreaks": every system's bars fixed
void SetSystemsFixed(Doc& doc);      // "SetSystemsFixed": the same for every piece
void ChangeToFreePiece(Doc& doc);    // "ChangeToFreePiece": only a piece in one page frame
// Every piece: its line breaks fixed; forgotten; rest bars combined.
void FixAllLines(Doc& doc);
void ClearAllFixedLines(Doc& doc);             // also every bar's line-break wish
void AutoCombineRestsAll(Doc& doc);
// The document keeps the table and every piece takes it; true (and the document formatted)
// when any piece changed.
bool SetDistanceTableAll(Doc& doc, const DistanceTable& table);
// After the join dialog: a count of 0 or beyond the pieces means all of them (stored back);
// mode 1 stacks the pieces, any other appends the following piece after checking that it fits
// (code 3 when none follows; a refusal shows its reason).
CommentedInt JoinWithNextPiece(Doc& doc, int& count, int mode);
// The bars the piece proposes for splitting, as the split dialog shows them ("3,17").
std::string ProposedSplitBarsText(const Piece& piece);
// The dialog's edited text split at ',' and the active piece split there; false when refused.
bool SplitActivePieceAt(Doc& doc, const std::string& text, bool removeEmptyStaves);

// A clef change of the kind at the start of every selected range on a staff other than a
// percussion staff, the clef in force before coming back where the range ends.
void SetClefChangeOverSelection(Doc& doc, int clefKind);
void SLSetClefChangeG(Doc& doc);     // "SLSetClefChangeG": G clef
void SLSetClefChangeF(Doc& doc);     // "SLSetClefChangeF": F clef
void SLSetClefChangeA(Doc& doc);     // "SLSetClefChangeA": alto C clef
void SLSetClefChangeT(Doc& doc);     // "SLSetClefChangeT": tenor C clef

// "InsertBars": as many bars as the selected block spans, before it (all staves when the block
// covers them, else only the block's staves move on, the piece taking that many bars at its end
// for each of them). A piece laid out is laid out again from the first bar the change reaches
// (the bars beside the place where every staff moves); else every piece is rebuilt.
void InsertBars(Doc& doc);
// The first bar that moving the events of staves first .. last from bar `at` on reaches: `at`,
// or the first bar of a span, tie or beam of their voices that begins before it and ends at or
// after it (its part before the place changes with the part moved or cut).
int FirstBarReachedByStaffMove(const Piece& piece, int first, int last, int at);
// "RemoveBlock": the selected block deleted; without one the message, nothing changed (false).
bool RemoveBlock(Doc& doc);
void FillWithRestsAll(Doc& doc);     // every piece fills its bars with rests

// The lowest piece-view stretch; each step is 0.06.
constexpr float kRoleStretchStep = 0.06f;
constexpr float kMinRoleStretch = -1.0f;

} // namespace DocCommands
