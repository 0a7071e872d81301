// EditCommands.h: score edits that know how to perform themselves and how to take themselves back.
#pragma once

#include "commands/undo/DocCommand.h"
#include "commands/undo/WrapCommand.h"
#include "document/BarTime.h"
#include "document/SelectedBlock.h"
#include "voices/EventAddress.h"

#include <memory>
#include <vector>

struct ClefChange;
class Event;
class EventData;
class MasterStaff;
class SONote;
class TextObject;
class VText;

// Takes the active piece's selection away; Undo brings the same events back in
// the same order. The ranges are kept as event addresses, so they are found
// again after a restore replaced the events.
class CmdDiscardSelection : public DocCommand
{
public:
    explicit CmdDiscardSelection(Doc* doc);   // records and clears the selection

    bool Execute() override { return _piece != -1; }
    bool Undo() override;
    bool Redo() override;
    const char* GetName() const override;
    bool HasSelection() const { return _piece != -1; }

private:
    struct RangeAddress
    {
        EventAddress first, last;
    };
    int _piece = -1;                  // -1: nothing was selected
    std::vector<SelectedBlock> _blocks;
    std::vector<RangeAddress> _ranges;
};

// Ties the event to the next chord ('A') or deletes its ties ('D').
class CmdAddDelTie : public DocCommand
{
public:
    CmdAddDelTie(Event* event, char mode);

    bool Execute() override;
    bool Undo() override;
    bool Redo() override;
    const char* GetName() const override;
    // After Execute: the bars the tie's change reaches (the event's bar to the next chord's, widened
    // over what reaches across them), where the piece stood laid out with nothing waiting and the
    // two chords lie in one system; the tool tells them to the layout. False otherwise: the whole
    // piece is laid out.
    bool BarsOfTheEdit(int& first, int& last) const;

private:
    // The change; with `layOut`, where its bars can be told, only their systems are laid out now.
    bool Apply(bool add, bool layOut);
    // The bars of a tie from `event` to the chord after it, on BarsOfTheEdit's conditions but the
    // piece's being settled.
    static bool TieBars(const Piece& piece, const Event& event, int& first, int& last);

    EventAddress _address;
    char _mode;
    bool _told = false;
    int _first = 0, _last = -1;
};

// The clef shift of one staff bar: the tool moves it, then records the after value.
class CmdSetClefShift2 : public DocCommand
{
public:
    CmdSetClefShift2(MasterStaff* staff, int bar);

    bool Execute() override { return true; }
    bool Undo() override { return Put(_before); }
    bool Redo() override { return Put(_after); }
    const char* GetName() const override;
    void SetAfter(int shift) { _after = static_cast<int16_t>(shift); }

private:
    bool Put(int16_t shift);

    int _piece = -1, _staff = -1, _bar = -1;
    int16_t _before = 0, _after = 0;
};

// The clef-change mover's step: the horizontal shift of one clef change, found again
// by piece, staff and the change's position. Its Undo and Redo lay out only the change's bar
// where the piece stands laid out with nothing waiting.
class CmdSetClefShift : public DocCommand
{
public:
    CmdSetClefShift(MasterStaff* staff, const ClefChange& change);

    bool Execute() override { return true; }
    bool Undo() override { return Put(_before); }
    bool Redo() override { return Put(_after); }
    const char* GetName() const override;
    void SetAfter(int shift) { _after = static_cast<int16_t>(shift); }

private:
    bool Put(int16_t shift);

    int _piece = -1, _staff = -1;
    BarTime _position;
    int16_t _before = 0, _after = 0;
};

// Deletes one note head of a chord; Undo puts the voice's snapshot back.
// Refused (Execute false, nothing recorded) while the piece's notes are locked.
class CmdDeleteHead : public VoiceDocCommand
{
public:
    CmdDeleteHead(SONote* note, int head);

    bool Execute() override;
    bool Redo() override;
    const char* GetName() const override;

private:
    bool DeleteFrom(SONote* note);

    SONote* _note;                    // not owned; used by Execute only
    int _head;
    bool _allowed = false;
    EventAddress _address;
};

// Inserts a note at a place of a voice, made from a copy of the note template; Undo puts the
// voice's snapshot back. The value is the clicked staff position; on a percussion staff it is
// ignored (the voice chooses the side of the line). Refused (Execute false, nothing recorded)
// while the piece's notes are locked, and nothing is inserted where the staff has no place for
// the value (a drum-map step outside the map, a tablature value that names no string).
class CmdAddNote : public VoiceDocCommand
{
public:
    CmdAddNote(Doc* doc, const EventAddress& position, const EventData& note, int value);
    ~CmdAddNote() override;

    bool Execute() override;
    bool Redo() override;
    const char* GetName() const override;
    Event* GetEvent() const { return _event; }   // the inserted note; null until then
    // The next accidental (on a drum-map staff the next head) for the inserted note while
    // it is being entered; Redo gives the note the same steps.
    void CycleHead();

private:
    bool Insert();
    void StepHead(SONote& note) const;

    EventAddress _position;
    std::unique_ptr<EventData> _note;
    int _value;
    Event* _event = nullptr;
    int _head = 0;
    int _headSteps = 0;
};

// Adds a note head to a chord at the clicked staff position, shaped like the template's first
// head; Undo puts the voice's snapshot back. Refused while the piece's notes are locked, and
// where the staff has no place for the value. A percussion chord keeps its heads.
class CmdAddHead : public VoiceDocCommand
{
public:
    CmdAddHead(SONote* note, const EventData& head, int value);
    ~CmdAddHead() override;

    bool Execute() override;
    bool Redo() override;
    const char* GetName() const override;
    int GetHead() const { return _head; }        // the index of the added head; -1 until added

private:
    bool AddTo(SONote* note);

    std::unique_ptr<EventData> _template;
    int _value;
    SONote* _note;                    // not owned; used by Execute only
    int _head = -1;
    bool _allowed = false;
    EventAddress _address;
};

// The event mover's step: the event's horizontal user shift and, for an event that is not a
// grace note, the spacing entry of its bar at its time. The tool moves the event, then records
// the after values. Begun on a piece laid out with nothing waiting, the step tells the bars the
// shift reaches (the event's bar, a bar on either side and what reaches across them), and its
// Undo and Redo lay out only those; otherwise the piece is laid out whole.
class CmdEventShift : public WrapCommand
{
public:
    explicit CmdEventShift(Event* event);

    // The tool has moved the event already: nothing is left to do.
    bool Execute() override { return true; }
    bool Undo() override { return Put(_shiftBefore, _distBefore); }
    bool Redo() override { return Put(_shiftAfter, _distAfter); }
    const char* GetName() const override;
    void SetAfter(int shift, int distance);
    // The after values read from the event and its bar as they stand.
    void TakeAfterSnapshot() override;
    bool HasDistance() const { return _distIndex >= 0; }
    bool BarsOfTheEdit(int& first, int& last) const override;
    // The same while the drag goes on: the bars do not depend on how far the event or its column
    // moved, so they cover every state of the drag.
    bool BarsOfTheEditSoFar(int& first, int& last) const override;

private:
    bool Put(int16_t shift, int distance);
    // The event's bar and one on either side, widened over what the voices of its staff reach
    // across them. A moved column respaces the bar in every staff, as a head's room does: the
    // systems of those bars are laid out whole, every staff with them.
    bool BarsAround(const Piece& piece, const Event& event, int& first, int& last) const;
    // The event the step moves, where its address still finds it; null otherwise.
    Event* FindEvent() const;
    // The spacing entry's shift as it stands, `fallback` without one.
    int ColumnShiftNow(const Event& event, int fallback) const;

    EventAddress _address;
    Event* _event;                    // not owned; used to check that the address still finds it
    int _distIndex = -1;              // -1 for a grace note
    int16_t _shiftBefore = 0, _shiftAfter = 0;
    int _distBefore = 0, _distAfter = 0;
    bool _settledAtBegin = false;
};

// Creates the header text of a slot of a piece, or takes the one that is there. It is never
// stored: the title-text command wraps the piece and starts the editor on the text.
class CmdAddPieceText : public DocCommand
{
public:
    CmdAddPieceText(Doc* doc, int piece, int slot);

    bool Execute() override;
    bool Undo() override;
    bool Redo() override { return Execute(); }
    const char* GetName() const override;
    TextObject* GetText() const { return _text; }

private:
    int _piece;
    int _slot;
    TextObject* _text = nullptr;      // owned by the piece
    bool _created = false;            // Undo takes away only a text this command made
};

// Creates an empty text paragraph at a place of the vertical list; like CmdAddPieceText it
// only serves the paragraph command, whose document wrap is what is stored.
class CmdAddVText : public DocCommand
{
public:
    CmdAddVText(Doc* doc, int position);

    bool Execute() override;
    bool Undo() override;
    bool Redo() override { return Execute(); }
    const char* GetName() const override;
    VText* GetText() const { return _text; }

private:
    int _position;
    VText* _text = nullptr;           // owned by the document; the one this command made
};

// The document command "DiscardSelection": stores a CmdDiscardSelection when
// the active piece has anything selected.
void DiscardSelection(Doc& doc);
