// RecordCommands.h: wrap commands that copy one small object's record before and after an edit.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "voices/EventAddress.h"

#include <memory>

struct DocData;
class Event;
class EventData;
class MasterBar;
struct MasterBarUndoData;
class MasterStaff;
struct MasterStaffUndoData;
class StaffBar;
struct StaffBarSnapshot;

// The document an event belongs to, null for an event outside a piece.
Doc* DocOfEvent(const Event* event);

// The event at an address of the document; null when the address no longer fits.
Event* ResolveEventAddress(Doc& doc, const EventAddress& address);

// They find their object again by indices at Undo and Redo time: the object
// may have been replaced by a whole-piece or whole-document restore since.
// The pointer given at construction serves only the after copy.
class EventCommand : public WrapCommand
{
public:
    EventCommand(Event* event, const char* caption);
    ~EventCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 352; }
    void TakeAfterSnapshot() override;
    // The event's bar, a bar on either side and what reaches across them, where the edit kept
    // what ties the event to others (ToldBarsOfRestore's conditions).
    bool BarsOfTheEdit(int& first, int& last) const override;
    // Where the event is still the step's, in the active piece, and that piece stands laid out with
    // nothing waiting: what the events since the begin changed in the event's data is told by the
    // same bars, and nothing else may have changed unlaid.
    bool GoesOnInThisEvent() override;
    // The same for the event as it stands, the step still held: the bars are the event's bar, a
    // bar on either side and what reaches across them whatever the edit did to the event's data
    // within those conditions, so they cover every state of a drag.
    bool BarsOfTheEditSoFar(int& first, int& last) const override;

private:
    bool Restore(const EventData& data);
    // The bars of the edit that left the event holding `after`, on BarsOfTheEdit's conditions.
    bool BarsOfTheEditTo(const EventData& after, int& first, int& last) const;
    // Where the event, holding `current`, would hold `data` instead: the bars whose layout that
    // change reaches, when they can be told.
    bool BarsTheChangeReaches(const Voice& voice, const Event& event, const EventData& current,
                              const EventData& data, int& first, int& last) const;
    // The bars whose layout putting `data` back into the event changes, when they can be told
    // and the piece stands laid out: the layout then takes only their systems.
    bool ToldBarsOfRestore(Doc& doc, Piece& piece, Voice& voice, Event& event, const EventData& data, int& first,
                           int& last) const;

    EventAddress _address;
    Event* _event;                    // not owned; used for the after copy only
    std::unique_ptr<EventData> _beforeData;
    std::unique_ptr<EventData> _afterData;
    bool _settledAtBegin = false;
};

class StaffBarCommand : public WrapCommand
{
public:
    StaffBarCommand(StaffBar* staffBar, const char* caption);
    ~StaffBarCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 40; }
    void TakeAfterSnapshot() override;
    // The staff bar's bar, a bar on either side and what the staff's voices reach across them,
    // where the bar's additions before and after the edit are texts, shapes or symbols, which stay in their bar, and
    // its volta height and beaming grade are as they were.
    bool BarsOfTheEdit(int& first, int& last) const override;
    // The same for the staff bar as it stands, before the step is recorded.
    bool BarsOfTheEditSoFar(int& first, int& last) const override;
    // As EventCommand's: where the staff bar is still the step's, in the active piece, and that
    // piece stands laid out with nothing waiting.
    bool GoesOnInThisEvent() override;

private:
    bool Restore(const StaffBarSnapshot& snapshot);
    // The staff bar the step recorded, where its indices still find it.
    const StaffBar* FindStaffBar() const;
    // The bars putting `to` (null: the staff bar as it stands) in place of the bar's record before
    // the edit reaches, when they can be told.
    bool BarsTheChangeReaches(const StaffBarSnapshot* to, int& first, int& last) const;
    // The bar, one on either side and what the staff's voices reach across them.
    bool BarsAround(const Piece& piece, int& first, int& last) const;

    int _piece = -1;
    int _staff = -1;
    int _bar = -1;
    StaffBar* _staffBar;              // not owned; used for the after copy only
    std::unique_ptr<StaffBarSnapshot> _beforeData;
    std::unique_ptr<StaffBarSnapshot> _afterData;
    bool _settledAtBegin = false;
};

// One master bar's editable data; the bar's piece prepares its layout
// again after the record is written back.
class MasterBarCommand : public WrapCommand
{
public:
    // What the edit may change of the bar for its bars to be told (BarsOfTheEdit): anything (then
    // they are not), its number's offset alone, its system texts alone, the place of its
    // rehearsal mark alone (the mark's number kept), the count of bars its multibar rest
    // stands for alone (which the record does not hold: the rest's voice step puts it back, and
    // the layout finds the later bars numbered otherwise), its line break wish alone (the
    // lines are broken again from the bar's system on), or its number's step alone (the later
    // bars numbered otherwise, which the layout finds).
    enum Reach { kAnyChange, kNumberOnly, kTextsOnly, kMarkPlaceOnly, kLineBreakWishOnly, kNumberStepOnly };
    MasterBarCommand(MasterBar* bar, const char* caption, Reach reach = kAnyChange);
    ~MasterBarCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 136; }
    void TakeAfterSnapshot() override;
    // For a step that moves the bar's number or rehearsal mark alone, or changes only its system
    // texts (which stay in their bar), begun on the active piece laid out with nothing waiting: the bar and one on
    // either side, whose systems hold them; false otherwise.
    bool BarsOfTheEdit(int& first, int& last) const override;
    // The same for the bar as it stands, the step still held (a system text put in and typed).
    bool BarsOfTheEditSoFar(int& first, int& last) const override;
    // For a step over the bar's system texts alone (a text typed in place): where the bar is still
    // the step's, in the active piece, and that piece stands laid out with nothing waiting. Its bars
    // are the bar and one on either side whatever the typing did to the texts in between.
    bool GoesOnInThisEvent() override;

private:
    bool Restore(const MasterBarUndoData& data);
    // The bar the step recorded, where its indices still find it in the active piece.
    const MasterBar* FindBar() const;
    // The bar and one on either side, where `from` and `to` differ in nothing but what the step's
    // reach allows; false otherwise.
    bool NumberBars(const MasterBarUndoData& from, const MasterBarUndoData& to, int& first, int& last) const;

    int _piece = -1;
    int _bar = -1;
    MasterBar* _masterBar;            // not owned; used for the after copy only
    std::unique_ptr<MasterBarUndoData> _beforeData;
    std::unique_ptr<MasterBarUndoData> _afterData;
    Reach _reach = kAnyChange;
    bool _settledAtBegin = false;
};

class VListElement;

// One element of the document's vertical list placed free on its page (fixed or attached: it takes
// no room in the flow of the page's elements), found again by its place in the list. Its Undo and
// Redo put back that element alone and lay out the pages, no piece: nothing else stands where it
// does.
class PageElementCommand : public WrapCommand
{
public:
    PageElementCommand(VListElement* element, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;
    // Whether the step keeps its element: one placed free in the document's list, whose record the
    // installed snapshots keep; otherwise the step must keep the whole document.
    bool KeepsItsElement() const { return !_before.empty(); }

private:
    bool Restore(const std::string& bytes);

    int _index = -1;
    VListElement* _element;           // not owned; used for the after copy only
    std::string _after;
};

// One master staff's dialog data.
class MasterStaffCommand : public WrapCommand
{
public:
    MasterStaffCommand(MasterStaff* staff, const char* caption);
    ~MasterStaffCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 304; }
    void TakeAfterSnapshot() override;

private:
    bool Restore(const MasterStaffUndoData& data);

    int _piece = -1;
    int _staff = -1;
    MasterStaff* _masterStaff;        // not owned; used for the after copy only
    std::unique_ptr<MasterStaffUndoData> _beforeData;
    std::unique_ptr<MasterStaffUndoData> _afterData;
};

// The document's own record; the document is laid out again after it is written back.
class DocDataCommand : public WrapCommand
{
public:
    DocDataCommand(Doc* doc, const char* caption);
    ~DocDataCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 544; }
    void TakeAfterSnapshot() override;

private:
    bool Restore(const DocData& data);

    std::unique_ptr<DocData> _beforeData;
    std::unique_ptr<DocData> _afterData;
};
