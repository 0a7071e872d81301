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

// The record of a lyrics drag: the voice's two line distances, the dragged event's data, and the
// vertical offset of the lyrics of every event of the voice in the system of the dragged event.
struct LyricsPositions
{
    int32_t toplineDist = 0;
    int32_t baselineSkip = 0;
    std::shared_ptr<EventData> event;
    std::vector<int> ys;
};

// "Lyrics-Verschiebung": the lyrics mover's step. The events are walked again at Undo and Redo
// in the same order, each event with lyrics taking the next offset.
class LyrPosCommand : public WrapCommand
{
public:
    explicit LyrPosCommand(Event* event);
    ~LyrPosCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 0; }
    void TakeAfterSnapshot() override;

    // The lyrics offsets of the voice's events in the system that holds the event (the event's
    // bar alone while the piece has no layout), and back.
    static std::vector<int> CollectYs(const Event& event);
    static void AssignYs(Event& event, const std::vector<int>& ys);

private:
    LyricsPositions Take(Event& event) const;
    bool Restore(const LyricsPositions& record);

    Event* _event;                    // not owned; used for the after copy only
    EventAddress _address;
    LyricsPositions _beforeData;
    LyricsPositions _afterData;
    bool _hasAfter = false;
};
