// HoverMarks.h: the marks a tool leaves in a piece while the mouse points at
// its target: a staff, the gap between two staves, a voice's band or a
// barline (the piece's input-cursor marks), the outlined staff bar, and the events of the numbered
// marked-event slots (0 and 1 the copy wizard's source and target, 2 the
// event under the combi selector). The systems draw them; a tool only says
// what to mark and takes its marks away when it goes.
#pragma once

#include <cstddef>

class Doc;
class Event;
class Piece;

// One hover target of one kind, shown in its piece until it changes or is
// cleared (also when the pair goes).
class HoverPair
{
public:
    // kStaffBar outlines bar `index` of staff `staff` (the piece's active staff bar).
    enum Kind : int { kStaff = 0, kGap = 1, kVoice = 2, kBarline = 3, kStaffBar = 4 };

    HoverPair(Doc* doc, Kind kind) : _doc(doc), _kind(kind) {}
    ~HoverPair() { Clear(); }
    HoverPair(const HoverPair&) = delete;
    HoverPair& operator=(const HoverPair&) = delete;

    // Marks (piece, index) (for a voice: voice `index` of staff `staff`),
    // taking the mark of the previous target away; true when the target
    // changed. A null piece or an index below 0 clears.
    bool Update(Piece* piece, int index, int staff = -1);
    // Takes the mark away; true when one was shown.
    bool Clear();

    Piece* GetPiece() const { return _piece; }
    int Index() const { return _index; }
    explicit operator bool() const { return _piece != nullptr && _index >= 0; }

private:
    // The piece, when it still belongs to the document.
    Piece* LivePiece() const;
    void Write(Piece& piece, int index, int staff) const;

    Doc* _doc;
    Kind _kind;
    Piece* _piece = nullptr;
    int _index = -1;
    int _staff = -1;
};

// Shows `event` in marked-event slot `slot` of its piece (null: empties the
// slot of `piece`); the slots below it stay as they are, empty when new.
void SetMarkedEventSlot(Piece* piece, std::size_t slot, const Event* event);
// The event shown in a slot, null when the slot is empty or missing.
const Event* MarkedEventSlot(const Piece* piece, std::size_t slot);
