// PieceDataCommands.h: undo of edits of a piece's layout state (its data record), for one piece or for all.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "document/PageFrames.h"
#include "document/Piece.h"
#include "voices/MidiChange.h"
#include "voices/StaffGrouping.h"

#include <cstdint>
#include <memory>
#include <vector>

struct PieceData;

// The piece is found again by its index at Undo and Redo time. With the reformat
// flag the piece is laid out again after its record is written back.
class PieceDataCommand : public WrapCommand
{
public:
    PieceDataCommand(Piece* piece, const char* caption, bool reformat);
    ~PieceDataCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 384; }
    void TakeAfterSnapshot() override;
    virtual bool Restore(const PieceData& data);

private:
    int _pieceIndex = -1;
    bool _reformat;
    Piece* _piece;                    // not owned; used for the after copy only
    std::unique_ptr<PieceData> _beforeData;
    std::unique_ptr<PieceData> _afterData;
};

// One record per piece of the document, in piece order. The number of pieces must
// not change between construction and the after copy.
class PieceDataVecCommand : public WrapCommand
{
public:
    PieceDataVecCommand(Doc* doc, const char* caption, bool reformat);
    ~PieceDataVecCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 384 * _count; }
    void TakeAfterSnapshot() override;
    virtual bool Restore(const std::vector<std::unique_ptr<PieceData>>& data);

private:
    int _count = 0;
    bool _reformat;
    std::vector<std::unique_ptr<PieceData>> _beforeData;
    std::vector<std::unique_ptr<PieceData>> _afterData;
};

// Where a piece's systems stand on its pages and nothing else: the places kept for its systems,
// its page frames fixed so far, the distance of its systems and from the pages' tops. The lines
// and every bar stay as they are, so its Undo and Redo lay out the systems' places on the pages
// alone, where the piece stands laid out with nothing waiting. The piece is found again by its
// index.
class SystemPlacesCommand : public WrapCommand
{
public:
    SystemPlacesCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override
    {
        return static_cast<int>(sizeof(Places) + (_before.systems.size() + _after.systems.size()) * 4);
    }
    void TakeAfterSnapshot() override;

private:
    struct Places
    {
        std::vector<int32_t> systems;
        PageFrames frames;
        int32_t systemDist = 0, topDist = 0;
    };
    static Places PlacesOf(const Piece& piece);
    bool Restore(const Places& places);

    int _pieceIndex = -1;
    Piece* _piece;                    // not owned; used for the after copy only
    Places _before, _after;
};

// The swing marks of a piece's bars and the swing each bar plays with, and nothing else: no bar,
// line or page shows them, so the Undo and Redo lay out nothing; the piece's tracks are built
// anew when it next plays. A mark set in one bar changes the swing of the bars after it up to the
// next mark of their own: the step holds every bar's field, the closing bar's too. The piece is
// found again by its index.
class SwingMarksCommand : public WrapCommand
{
public:
    SwingMarksCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;

private:
    static std::vector<unsigned char> MarksOf(const Piece& piece);
    bool Restore(const std::vector<unsigned char>& marks);

    int _pieceIndex = -1;
    Piece* _piece;                    // not owned; used for the after copy only
    std::vector<unsigned char> _before, _after;
};

// The piece's bar line groupings and the grouping each bar names (the closing bar's too), and
// nothing else: they decide only how the bar lines are drawn through the staves, no width, line
// or page, so the Undo and Redo lay out nothing and give the systems their copies of the
// groupings again. The piece is found again by its index.
class BarlineGroupsCommand : public WrapCommand
{
public:
    BarlineGroupsCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override
    {
        return static_cast<int>((_before.groupings.size() + _after.groupings.size()) * sizeof(StaffGrouping)
                                + (_before.bars.size() + _after.bars.size()) * sizeof(int16_t));
    }
    void TakeAfterSnapshot() override;

private:
    struct Groups
    {
        std::vector<StaffGrouping> groupings;
        std::vector<int16_t> bars;
    };
    static Groups GroupsOf(const Piece& piece);
    bool Restore(const Groups& groups);

    int _pieceIndex = -1;
    Piece* _piece;                    // not owned; used for the after copy only
    Groups _before, _after;
};

// Which of the piece's staves repeat the bar numbers, and nothing else: the first row of a system
// shows them in any case and only the drawing of the further rows asks (the system's box takes in
// the first row's alone), so the Undo and Redo lay out nothing. The piece is found again by its
// index.
class BarNumberStavesCommand : public WrapCommand
{
public:
    BarNumberStavesCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;

private:
    static std::vector<bool> SwitchesOf(const Piece& piece);
    bool Restore(const std::vector<bool>& switches);

    int _pieceIndex = -1;
    Piece* _piece;                    // not owned; used for the after copy only
    std::vector<bool> _before, _after;
};

// Where the piece's bar numbers stand: its offsets for the numbers at a system's start and for the
// others, and each bar's own offset, and nothing else. No bar takes another width and no line
// moves; each system takes the number at its start into its box, and the marks beside the numbers
// keep clear of them, so the Undo and Redo lay out every system and the pages again, on a piece
// that stands laid out with nothing waiting without preparing a bar. The piece is found again by
// its index.
class BarNumberPlacesCommand : public WrapCommand
{
public:
    BarNumberPlacesCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override
    {
        return static_cast<int>((_before.bars.size() + _after.bars.size() + 4) * sizeof(CPoint));
    }
    void TakeAfterSnapshot() override;

private:
    struct Places
    {
        CPoint start, other;
        std::vector<CPoint> bars;
    };
    static Places PlacesOf(const Piece& piece);
    bool Restore(const Places& places);

    int _pieceIndex = -1;
    Piece* _piece;                    // not owned; used for the after copy only
    Places _before, _after;
};

// The piece's play settings and its choice of MIDI channels, and nothing else (the play options):
// no bar, line or page shows them, so the Undo and Redo lay out nothing; the piece's tracks are
// built anew when it next plays. The piece is found again by its index.
class PlaySettingsCommand : public WrapCommand
{
public:
    PlaySettingsCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(2 * sizeof(Settings)); }
    void TakeAfterSnapshot() override;

private:
    struct Settings
    {
        PiecePlaySettings play;
        signed char channels = 2;
    };
    static Settings SettingsOf(const Piece& piece);
    bool Restore(const Settings& settings);

    int _pieceIndex = -1;
    Piece* _piece;                    // not owned; used for the after copy only
    Settings _before, _after;
};

// The MIDI data of the events of bars first .. last on staves firstStaff .. lastStaff (each event's
// MIDI changes and its heads' velocities and play offsets) and nothing else: they are heard, and
// drawn only as a frame around the event where it already stands, so the Undo and Redo lay out
// nothing; the piece's tracks are built anew when it next plays. The edit must keep those events
// and heads; the Undo and Redo write the data back into the events that stand, found by their
// order in each voice's bars.
class MidiDataCommand : public WrapCommand
{
public:
    MidiDataCommand(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first, int last);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;

private:
    struct Head
    {
        int16_t dta = 0, dte = 0;
        uint8_t vel = 0;
    };
    struct Kept
    {
        std::vector<MidiChange> events;
        std::vector<int> heads;      // per event, the heads it holds
        std::vector<Head> data;      // every event's heads in turn
    };
    Kept KeptOf(const Piece& piece) const;
    bool Restore(const Kept& kept);

    int _pieceIndex = -1;
    int _firstStaff = 0, _lastStaff = -1;
    int _first = 0, _last = -1;
    Piece* _piece;                    // not owned; used for the after copy only
    Kept _before, _after;
};
