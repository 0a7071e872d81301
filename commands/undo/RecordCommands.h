// RecordCommands.h: wrap commands that copy one small object's record before and after an edit.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "voices/EventAddress.h"

#include <memory>

class Event;
class EventData;
class StaffBar;
struct StaffBarSnapshot;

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

private:
    bool Restore(const EventData& data);

    EventAddress _address;
    Event* _event;                    // not owned; used for the after copy only
    std::unique_ptr<EventData> _beforeData;
    std::unique_ptr<EventData> _afterData;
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

private:
    bool Restore(const StaffBarSnapshot& snapshot);

    int _piece = -1;
    int _staff = -1;
    int _bar = -1;
    StaffBar* _staffBar;              // not owned; used for the after copy only
    std::unique_ptr<StaffBarSnapshot> _beforeData;
    std::unique_ptr<StaffBarSnapshot> _afterData;
};
