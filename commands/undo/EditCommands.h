// EditCommands.h: score edits that know how to perform themselves and how to take themselves back.
#pragma once

#include "commands/undo/DocCommand.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/EventAddress.h"

#include <vector>

class Event;
class MasterStaff;
class SONote;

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

private:
    bool Apply(bool add);

    EventAddress _address;
    char _mode;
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
// by piece, staff and the change's position.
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

// The document command "DiscardSelection": stores a CmdDiscardSelection when
// the active piece has anything selected.
void DiscardSelection(Doc& doc);
