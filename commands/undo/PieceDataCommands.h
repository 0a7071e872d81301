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

class Doc;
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

// A step over one part of a piece's state, kept as it stood before the edit and after it and
// written back by its Undo and Redo into the piece found again by its index. `KeptOf` takes the
// part from a piece, `PutBack` writes it into one (false when the piece no longer fits it); the
// derived class's constructor takes the part before the edit (`TakeBefore`) once its own members
// stand.
class PieceStepBase : public WrapCommand
{
protected:
    PieceStepBase(Piece* piece, const char* caption);
    // The piece the step was made on, found again by its index; null when it is gone.
    Piece* PieceNow() const;

    Piece* _piece;   // not owned; used for the copies taken before and after the edit

private:
    int _pieceIndex = -1;
};

template <class Kept>
class PieceStateCommand : public PieceStepBase
{
public:
    bool Undo() override { return PutBackInto(_before); }
    bool Redo() override { return PutBackInto(_after); }
    void TakeAfterSnapshot() override { _after = KeptOf(*_piece); }

protected:
    using PieceStepBase::PieceStepBase;
    void TakeBefore() { _before = KeptOf(*_piece); }
    virtual Kept KeptOf(const Piece& piece) const = 0;
    virtual bool PutBack(Piece& piece, const Kept& kept) = 0;

    Kept _before, _after;

private:
    bool PutBackInto(const Kept& kept)
    {
        Piece* piece = PieceNow();
        return piece && PutBack(*piece, kept);
    }
};

// The places kept for a piece's systems, its page frames fixed so far, the distance of its systems
// and from the pages' tops.
struct SystemPlaces
{
    std::vector<int32_t> systems;
    PageFrames frames;
    int32_t systemDist = 0, topDist = 0;
};

// Where a piece's systems stand on its pages and nothing else. The lines and every bar stay as they
// are, so its Undo and Redo lay out the systems' places on the pages alone, where the piece stands
// laid out with nothing waiting.
class SystemPlacesCommand : public PieceStateCommand<SystemPlaces>
{
public:
    SystemPlacesCommand(Piece* piece, const char* caption);
    int GetSize() const override
    {
        return static_cast<int>(sizeof(SystemPlaces) + (_before.systems.size() + _after.systems.size()) * 4);
    }

private:
    SystemPlaces KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const SystemPlaces& places) override;
};

// The swing marks of a piece's bars and the swing each bar plays with, and nothing else: no bar,
// line or page shows them, so the Undo and Redo lay out nothing; the piece's tracks are built
// anew when it next plays. A mark set in one bar changes the swing of the bars after it up to the
// next mark of their own: the step holds every bar's field, the closing bar's too.
class SwingMarksCommand : public PieceStateCommand<std::vector<unsigned char>>
{
public:
    SwingMarksCommand(Piece* piece, const char* caption);
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }

private:
    std::vector<unsigned char> KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const std::vector<unsigned char>& marks) override;
};

// A piece's bar line groupings and the grouping each bar names (the closing bar's too).
struct BarlineGroups
{
    std::vector<StaffGrouping> groupings;
    std::vector<int16_t> bars;
};

// The piece's bar line groupings and the bars' choice of them, and nothing else: they decide only
// how the bar lines are drawn through the staves, no width, line or page, so the Undo and Redo lay
// out nothing and give the systems their copies of the groupings again.
class BarlineGroupsCommand : public PieceStateCommand<BarlineGroups>
{
public:
    BarlineGroupsCommand(Piece* piece, const char* caption);
    int GetSize() const override
    {
        return static_cast<int>((_before.groupings.size() + _after.groupings.size()) * sizeof(StaffGrouping)
                                + (_before.bars.size() + _after.bars.size()) * sizeof(int16_t));
    }

private:
    BarlineGroups KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const BarlineGroups& groups) override;
};

// A piece's braces and brackets: the staves each groups.
struct BracketGroups
{
    StaffGrouping brackets, braces;
};

// The piece's braces and brackets, and nothing else. The systems draw them before their staves,
// in a room as wide as the widest sign needs (both, where one staff has a brace and a bracket);
// no bar, row or system height asks for them. So the Undo and Redo lay out nothing while that
// room stays, and every system without preparing a bar when it changes, as the names' room
// does (LayOutChangedBrackets).
class BracketGroupsCommand : public PieceStateCommand<BracketGroups>
{
public:
    BracketGroupsCommand(Piece* piece, const char* caption);
    int GetSize() const override { return static_cast<int>(4 * sizeof(StaffGrouping)); }

private:
    BracketGroups KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const BracketGroups& groups) override;
};

// After the piece's braces or brackets changed: the systems draw the new ones, and when the room
// before the systems changed with them every system is laid out again (the lines may move; no
// bar is prepared). True when the piece was left waiting for a whole layout instead, because it
// did not stand laid out and settled.
bool LayOutChangedBrackets(Doc& doc, Piece& piece);

// Which of the piece's staves repeat the bar numbers, and nothing else: the first row of a system
// shows them in any case and only the drawing of the further rows asks (the system's box takes in
// the first row's alone), so the Undo and Redo lay out nothing.
class BarNumberStavesCommand : public PieceStateCommand<std::vector<bool>>
{
public:
    BarNumberStavesCommand(Piece* piece, const char* caption);
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }

private:
    std::vector<bool> KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const std::vector<bool>& switches) override;
};

// Which bars a piece shows the numbers of: at each system's start, at every so many bars, and in
// grey at the others on the screen.
struct BarNumberDisplay
{
    bool atLine = false, onScreen = false;
    int16_t atBar = 0;
    bool operator==(const BarNumberDisplay&) const = default;
};

// Which bars show their numbers, and nothing else. A number shown or no longer shown takes no
// room in its bar; each system takes the number at its start into its box and the marks beside
// the numbers keep clear of them, so the Undo and Redo lay out every system and the pages again,
// without preparing a bar, on a piece that stands laid out with nothing waiting; the grey numbers
// of the screen are drawn alone and lay out nothing (LayOutBarNumberDisplay).
class BarNumberDisplayCommand : public PieceStateCommand<BarNumberDisplay>
{
public:
    BarNumberDisplayCommand(Piece* piece, const char* caption);
    int GetSize() const override { return static_cast<int>(2 * sizeof(BarNumberDisplay)); }

private:
    BarNumberDisplay KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const BarNumberDisplay& display) override;
};

// The piece's choice of the bars that show their numbers set to `display`, and what that changes
// laid out (BarNumberDisplayCommand); true when the piece was left waiting for a whole layout
// instead, because it did not stand laid out and settled.
bool SetBarNumberDisplay(Doc& doc, Piece& piece, const BarNumberDisplay& display);

// A piece's offsets for the bar numbers at a system's start and for the others, and each bar's own.
struct BarNumberPlaces
{
    CPoint start, other;
    std::vector<CPoint> bars;
};

// Where the piece's bar numbers stand, and nothing else. No bar takes another width and no line
// moves; each system takes the number at its start into its box, and the marks beside the numbers
// keep clear of them, so the Undo and Redo lay out every system and the pages again, on a piece
// that stands laid out with nothing waiting without preparing a bar.
class BarNumberPlacesCommand : public PieceStateCommand<BarNumberPlaces>
{
public:
    BarNumberPlacesCommand(Piece* piece, const char* caption);
    int GetSize() const override
    {
        return static_cast<int>((_before.bars.size() + _after.bars.size() + 4) * sizeof(CPoint));
    }

private:
    BarNumberPlaces KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const BarNumberPlaces& places) override;
};

// A piece's play settings and its choice of MIDI channels.
struct PlaySettings
{
    PiecePlaySettings play;
    signed char channels = 2;
};

// The piece's play settings and its choice of MIDI channels, and nothing else (the play options):
// no bar, line or page shows them, so the Undo and Redo lay out nothing; the piece's tracks are
// built anew when it next plays.
class PlaySettingsCommand : public PieceStateCommand<PlaySettings>
{
public:
    PlaySettingsCommand(Piece* piece, const char* caption);
    int GetSize() const override { return static_cast<int>(2 * sizeof(PlaySettings)); }

private:
    PlaySettings KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const PlaySettings& settings) override;
};

// The MIDI data of some bars' events: each event's MIDI changes and its heads' velocities and play
// offsets.
struct MidiData
{
    struct Head
    {
        int16_t dta = 0, dte = 0;
        uint8_t vel = 0;
    };
    std::vector<MidiChange> events;
    std::vector<int> heads;      // per event, the heads it holds
    std::vector<Head> data;      // every event's heads in turn
};

// The MIDI data of the events of bars first .. last on staves firstStaff .. lastStaff and nothing
// else: they are heard, and drawn only as a frame around the event where it already stands, so the
// Undo and Redo lay out nothing; the piece's tracks are built anew when it next plays. The edit
// must keep those events and heads; the Undo and Redo write the data back into the events that
// stand, found by their order in each voice's bars.
class MidiDataCommand : public PieceStateCommand<MidiData>
{
public:
    MidiDataCommand(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first, int last);
    int GetSize() const override;

private:
    MidiData KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const MidiData& kept) override;

    int _firstStaff = 0, _lastStaff = -1;
    int _first = 0, _last = -1;
};
