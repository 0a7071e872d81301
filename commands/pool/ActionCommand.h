// ActionCommand.h: the undoable commands the named-command pool makes: a document snapshot, then one handler.
#pragma once

#include "commands/pool/DocFlexCommmander.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/TakenOutBars.h"
#include "document/BarTime.h"
#include "core/MusicTerms/Key.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"

#include "voices/Volta.h"

#include <memory>
#include <string>
#include <vector>

// Execute takes the whole document's snapshot and runs the handler; Undo puts
// back what differs between that snapshot and the document as it stands; Redo
// runs the handler again on the restored document, on the selection it had
// (the snapshot keeps selected blocks, not the selected events).
//
// A command that changes only the bars of the selection it works on tells the
// reformat those bars before its handler runs, and has the active piece laid
// out at once afterwards: only the systems of those bars are laid out again.
// It tells nothing when another change is already waiting for the layout.
//
// A command that changes nothing but the voices of the staves its selection covers and their
// clef changes keeps only those voices and clef changes as its undo snapshot, not the whole
// document; its undo puts back just them.
class ActionCommand : public DocCommand
{
public:
    ActionCommand(Doc* doc, const char* caption);

    // A handler that throws leaves the document as the snapshot holds it; the error passes on.
    bool Execute() override;
    bool Undo() override;
    bool Redo() override;
    const char* GetName() const override { return _caption; }
    int GetSize() const override;
    // The handler alone; false when it cannot run (no active piece).
    virtual bool Run() = 0;

    // True while a pool command runs (also on Redo): commands that one pool
    // command runs by name belong to its undo step and are not stored apart.
    static bool IsRunning();

    // Whether the handler changes only the bars of the selection (see above).
    void SetChangesSelectedBarsOnly(bool only) { _selectedBarsOnly = only; }
    // Whether what it changes in the selection's first bar reaches the end of the bar before, which
    // it then tells with the selection's bars.
    void SetReachesBarBeforeSelection(bool reaches) { _barBefore = reaches; }
    // Whether the handler changes only the voices of the selected staves (see above).
    void SetChangesSelectedVoicesOnly(bool only) { _selectedVoicesOnly = only; }
    // Whether the handler changes nothing of the selected block's staves but their switch lists
    // (the bars whose staff lines are hidden), their clef changes and their bars' clef shifts: its
    // step keeps those alone before and after it, and its Undo and Redo put them back and lay out
    // again only the bars it told.
    void SetChangesStaffRecordsOnly(bool only) { _staffRecordsOnly = only; }
    // Whether the handler puts in or takes out the bars of the selected block (see BarMove).
    void SetMovesBarsOfBlock(bool moves) { _movesBlockBars = moves; }
    // Whether the bars it moves are taken out: across every staff, the step keeps them with what
    // stands in them, and its Undo puts them back in the piece that stands.
    void SetTakesOutBarsOfBlock(bool takes) { _takesOutBlockBars = takes; }
    // The command's reach named by its caller instead of its selection: the voices and clef
    // changes of piece staff `staff` alone, and bars first .. last told. The forward run leaves
    // the layout of those bars to its caller (a tool tells them to the window); its Undo and Redo
    // lay them out themselves.
    void SetStaffScope(int staff, int first, int last);
    // Whether the handler changes nothing but the clefs of the staves its reach covers (a clef
    // change put in or taken away): no event changes, as the staves' bars and notes follow the
    // clefs in the next preparation, so its step keeps only those clefs and not the voices, and
    // its Undo puts them back for the layout to follow.
    void SetChangesClefsOnly(bool only) { _clefsOnly = only; }
    // Whether the last run kept only voices as its undo snapshot.
    bool KeepsVoicesOnly() const { return !_voicesBefore.empty(); }
    // Whether the last run kept only the staves' clefs (SetChangesClefsOnly).
    bool KeepsClefsOnly() const { return _keptClefsOnly; }
    // The bars the last run told the reformat, first > last when it told none.
    int EditedFirstBar() const { return _editedFirst; }
    int EditedLastBar() const { return _editedLast; }

protected:
    // What a step over the staves of a block keeps of one staff: its switch list, its clefs and
    // the clef shifts of its bars.
    struct StaffRecord
    {
        int staff = -1;
        StaffSwitchList switches;
        Clef start{1};
        std::vector<ClefChange> changes;
        std::vector<int16_t> barShifts;   // bar 0 on
    };

    bool RunGuarded();
    // The bars the command tells: the selection's, and the bar before where it reaches there;
    // false without a selection.
    bool ToldBars(const Piece& piece, int& first, int& last) const;
    Piece* ActivePiece() const;
    void RestoreSelection();
    // Whether the piece the command last ran on is the active one.
    bool RanOnActivePiece() const;
    // Puts back the clef changes of the staves whose voices were kept, where they differ.
    void RestoreStaffClefs(Piece& piece);

    const char* _caption;             // static text; not copied

private:
    // The handler, with the selection's bars told before it and the piece laid out after it.
    bool RunTellingBars();
    void RecordSelection();
    // The snapshots of the voices on the staves of the recorded selection; false (nothing
    // taken) when the command's reach is wider or there is no such selection.
    bool TakeSelectedVoices();
    // Puts back the voices kept by TakeSelectedVoices and the selection before the command.
    bool RestoreSelectedVoices();
    // The same in the bars the command told only, into the voices that stand, with only those
    // bars' systems laid out again; false (nothing changed) when the voices differ elsewhere.
    bool RestoreSelectedBars();
    // The bars the run put in (across every staff, or on some staves only) taken out of the piece
    // that stands, or the bars it took out across every staff put back from what the step kept of
    // them, and only the systems beside the place (from the place on) laid out again; false
    // (nothing changed) where the command moved no bars so or the piece is not laid out. The document must come out as the snapshot before
    // the command holds it; where it does not, the snapshot is put back and the piece laid out
    // whole.
    bool UndoBarMove();
    // The records of the selected block's staves into `records`; false (nothing taken) when the
    // command's reach is wider or there is no block.
    bool TakeStaffRecords(std::vector<StaffRecord>& records) const;
    // Puts `records` back in the piece the command ran on and lays out the bars it told again (the
    // whole piece where that piece is not active or not laid out); false when it cannot.
    bool RestoreStaffRecords(const std::vector<StaffRecord>& records);

    bool _staffRecordsOnly = false;
    std::vector<StaffRecord> _recordsBefore, _recordsAfter;   // empty: not kept apart

    // The selection the command ran on, by places that hold in the document before it.
    struct SelectionRecord
    {
        int piece = -1;
        std::vector<StoredSelection> ranges;
        std::vector<SelectedBlock> blocks;
    } _selection;

    bool _selectedBarsOnly = false;
    bool _barBefore = false;
    bool _selectedVoicesOnly = false;
    bool _clefsOnly = false;
    bool _keptClefsOnly = false;      // the last run kept `_clefsBefore` alone
    int _scopeStaff = -1;             // -1: the selection's staves and bars
    int _scopeFirst = 0, _scopeLast = -1;
    bool _callerLaysOut = false;      // the forward run's layout is the caller's
    std::vector<std::string> _voicesBefore;   // empty: the whole document's snapshot is `_before`
    // Beside each of them, the record of the selection's bars alone (empty where there is none),
    // which the Undo of bars first .. last puts back without reading the whole voice.
    std::vector<std::string> _barsBefore;
    int _barsFirst = 0, _barsLast = -1;
    // The clef changes of the staves whose voices `_voicesBefore` keeps, as they stood before.
    struct StaffClefs
    {
        int staff = -1;
        Clef start{1};
        std::vector<ClefChange> changes;
    };
    std::vector<StaffClefs> _clefsBefore;
    int _editedFirst = 0, _editedLast = -1;
    bool _movesBlockBars = false;
    bool _takesOutBlockBars = false;
    TakenOutBars _takenOut;
    // The bars the last run put in (count > 0) before bar `at`, or took out from it (count < 0),
    // across every staff of the active piece, which then had `barsAfter` bars; count 0: none. On
    // staves firstStaff .. lastStaff only (firstStaff >= 0), each of them moved its events on by
    // `width` bars from `at`, the piece taking `width` bars at its end for each.
    struct BarMove
    {
        int at = 0, count = 0, barsAfter = 0;
        int firstStaff = -1, lastStaff = -1, width = 0;
    } _barMove;
    // The keys, meter changes and bar lines of the piece's bars (the closing one too) before such
    // a run.
    struct BarSigns
    {
        Key key, previous;
        bool keyChange = false, meterChange = false;
        unsigned char barline = 0;
        int16_t rehearsal = 0;
    };
    std::vector<BarSigns> _signsBefore;
    // Whether the step keeps only what its Undo needs of bars put in or taken out across every
    // staff, or of empty bars put in on some staves (the signs above, the voltas, the bars taken
    // out), no snapshot of the document.
    bool _keepsBarsOnly = false;
    std::vector<std::unique_ptr<Volta>> _voltasBefore;   // for bars put in
};

// A clef change put on one staff by the clef tool (clef 0 or more, before `at`) or taken away
// there (clef -1): its step keeps only that staff's voices and clef changes, and bars first ..
// last (from the bar before the change to the staff's next change or the piece's end) are what
// its Undo and Redo lay out again. Its Undo puts back the staff's clef changes alone: all it
// changed in the voices (the notes' clefs and lines, the mark of the event a change stands at)
// follows from them in the layout of those bars, so the voices are not read back; the voices
// kept serve where that layout cannot run (the piece not laid out, or another piece active).
class CmdSetClefChangeAt : public ActionCommand
{
public:
    CmdSetClefChangeAt(Doc* doc, const char* caption, int staff, const BarTime& at, int clef, int first, int last);
    // The staff's start clef is set in place of a change at `at`.
    void SetStartClef() { _start = true; }
    bool Run() override;
    bool Undo() override;
    bool Redo() override;

private:
    int _staff;
    BarTime _at;
    int _clef;
    bool _start = false;
    bool _told = true;   // the run's bars are told to the layout: the forward run's by its caller
};

class CmdDocMethod : public ActionCommand
{
public:
    CmdDocMethod(Doc* doc, DocHandler handler, const char* caption) : ActionCommand(doc, caption), _handler(handler) {}
    bool Run() override;

private:
    DocHandler _handler;
};

class CmdPieceMethodI : public ActionCommand
{
public:
    CmdPieceMethodI(Doc* doc, int opcode, const char* caption) : ActionCommand(doc, caption), _opcode(opcode) {}
    bool Run() override;

private:
    int _opcode;
};

class CmdPieceMethod : public ActionCommand
{
public:
    CmdPieceMethod(Doc* doc, PieceHandler handler, const char* caption) : ActionCommand(doc, caption), _handler(handler) {}
    bool Run() override;

private:
    PieceHandler _handler;
};

class CmdPieceMethodL : public ActionCommand
{
public:
    CmdPieceMethodL(Doc* doc, PieceHandlerL handler, LuaArgs args, const char* caption)
        : ActionCommand(doc, caption), _handler(handler), _args(std::move(args))
    {
    }
    bool Run() override;

private:
    PieceHandlerL _handler;
    LuaArgs _args;
};

class CmdDocMethodL : public ActionCommand
{
public:
    CmdDocMethodL(Doc* doc, DocHandlerL handler, LuaArgs args, const char* caption)
        : ActionCommand(doc, caption), _handler(handler), _args(std::move(args))
    {
    }
    bool Run() override;

private:
    DocHandlerL _handler;
    LuaArgs _args;
};
