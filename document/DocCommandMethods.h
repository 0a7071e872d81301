// DocCommandMethods.h: the document operations behind named commands of menus, shortcuts and scripts.
//
// Each takes the document and works on its active piece unless it says
// otherwise; without an active piece it does nothing. After a change the
// active piece formats itself again.
#pragma once

class Doc;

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

// The lowest piece-view stretch; each step is 0.06.
constexpr float kRoleStretchStep = 0.06f;
constexpr float kMinRoleStretch = -1.0f;

} // namespace DocCommands
