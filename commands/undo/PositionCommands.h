// PositionCommands.h: undo of dragging chord symbols or fretboard grids: every position of the staff comes back.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "voices/EventAddress.h"

#include <cstdint>
#include <memory>
#include <vector>

class Event;
class EventData;
class MasterStaff;

// The record of one staff: its offset for the kind, the dragged event's data, and the
// vertical position of every object of the kind on the staff, voice by voice in event order.
struct StaffPositions
{
    int32_t offset = 0;
    std::shared_ptr<EventData> event;
    std::vector<int> ys;
};

// Chord symbols (addition type 4, offset "ychord") or fretboard grids (type 5, offset "ygrid").
class AttachedPosCommand : public WrapCommand
{
public:
    enum class Kind { kChordSymbols, kGrids };

    AttachedPosCommand(Event* event, Kind kind);
    ~AttachedPosCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 0; }
    void TakeAfterSnapshot() override;

    // The staff's positions of the kind, and back; a shorter list leaves the rest as they are.
    static std::vector<int> CollectYs(const MasterStaff& staff, Kind kind);
    static void AssignYs(MasterStaff& staff, Kind kind, const std::vector<int>& ys);

private:
    StaffPositions Take(Event& event) const;
    bool Restore(const StaffPositions& record);

    Kind _kind;
    Event* _event;                    // not owned; used for the after copy only
    EventAddress _address;
    StaffPositions _beforeData;
    StaffPositions _afterData;
    bool _hasAfter = false;
};

// "Akkord verschieben": the chord-symbol mover's step.
class ChordPosCommand : public AttachedPosCommand
{
public:
    explicit ChordPosCommand(Event* event) : AttachedPosCommand(event, Kind::kChordSymbols) {}
};

// "Griffbild verschieben": the fretboard-grid mover's step.
class GridPosCommand : public AttachedPosCommand
{
public:
    explicit GridPosCommand(Event* event) : AttachedPosCommand(event, Kind::kGrids) {}
};
