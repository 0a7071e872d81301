// CommandHolder.h: holds the wrap command of one edit and stores it when the edit's scope ends.
#pragma once

#include "commands/undo/StepMark.h"

#include <memory>
#include <string>

class Doc;
class VListElement;
class Event;
class MasterBar;
class MasterStaff;
class StaffBar;
class Piece;
class Voice;
class VText;
class WrapCommand;

// Created on the stack around an edit: Begin... records the before state; at
// the end of the scope the after state is recorded and the command pushed to
// TheUndoManager(). When the scope is left by an exception the half-done edit
// is taken back instead (the object is put back as it was) and nothing is stored.
class CommandHolder
{
public:
    CommandHolder();
    ~CommandHolder();
    CommandHolder(const CommandHolder&) = delete;
    CommandHolder& operator=(const CommandHolder&) = delete;

    void BeginDocWrap(Doc* doc, const char* caption);
    // An element of the document's vertical list placed free on its page: the step keeps that
    // element alone (PageElementCommand), or the whole document where it cannot.
    void BeginPageElementCommand(VListElement* element, const char* caption);
    void BeginPieceWrap(Piece* piece, const char* caption);
    // An edit of bars first .. last of staves firstStaff .. lastStaff alone that leaves the piece
    // as many bars, staves and voices (a block copied into them): the step keeps only those bars
    // (BlockBarsCommand), or the piece where they cannot be kept apart.
    void BeginBlockBars(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first, int last);
    // A new key from `bar` on: the step holds only the bars the key reaches.
    void BeginKeyChange(Piece* piece, int bar, const char* caption);
    // A new meter in bars first .. last, the notes kept in their bars: the step holds only the
    // meters of the bars it reaches and the lengths of their whole-bar rests.
    void BeginMeterChange(Piece* piece, int first, int last, const char* caption);
    // Bar line `barline` (an inner one, or the final one at the number of bars) given another
    // type, or its bar's meter, key, clef or brace shown otherwise: the step holds only those.
    void BeginBarlineTypeChange(Piece* piece, int barline, const char* caption);
    // Voltas put in, moved or removed: the step holds only the piece's voltas.
    void BeginVoltaChange(Piece* piece, const char* caption);
    // The voltas as BeginVoltaChange keeps them, with each staff's side of its brackets and the
    // heights its staff bars give them (VoltaListCommand).
    void BeginVoltaHeightsChange(Piece* piece, const char* caption);
    void BeginVoiceWrap(Voice* voice, const char* caption);
    // An edit of the voice in bars first .. last alone: the step keeps those bars' own record too,
    // from which its Undo and Redo put them back (VoiceWrapCommand).
    void BeginVoiceWrap(Voice* voice, const char* caption, int first, int last);
    // The held step over a voice comes to reach bars first .. last too, before the edit changes
    // them; false where it keeps no bars of its own.
    bool WidenVoiceBars(int first, int last);
    void BeginEventCommand(Event* event, const char* caption);
    void BeginStaffBarCommand(StaffBar* staffBar, const char* caption);
    // A note's text moved to a text of its bar: one step over the note and over its staff bar
    // (`staffBar`) or its bar's system texts (`bar`, null with a staff bar), which tells their bars.
    void BeginNoteTextToBarText(Event* event, StaffBar* staffBar, MasterBar* bar, const char* caption);
    // A text of a staff bar (`staffBar`) made a system text of its bar (`bar`), or the other way
    // round: one step over the staff bar and the bar's system texts, which tells their bar.
    void BeginBarTextToSystemText(StaffBar* staffBar, MasterBar* bar, const char* caption);
    // A heading text made a system text of the piece's first bar: a step over the heading texts and
    // that bar's system texts.
    void BeginHeaderTextToBarText(Piece* piece, MasterBar* bar, const char* caption);
    void BeginPieceDataCommand(Piece* piece, const char* caption, bool reformat);
    // The piece's play settings alone: the step lays out nothing (PlaySettingsCommand).
    void BeginPlaySettingsEdit(Piece* piece, const char* caption);
    // The MIDI data of the events of bars first .. last on staves firstStaff .. lastStaff alone: the
    // step lays out nothing (MidiDataCommand).
    void BeginMidiDataEdit(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first, int last);
    // Every voice's lyric settings and the fonts of their styles alone: the step lays out the whole
    // piece, whose syllables are all measured anew (LyricsSizeCommand).
    void BeginLyricsSizeChange(Piece* piece, const char* caption);
    // The swing marks of the piece's bars alone: the step lays out nothing (SwingMarksCommand).
    void BeginSwingChange(Piece* piece, const char* caption);
    // The piece's bar line groupings alone: the step lays out nothing (BarlineGroupsCommand).
    void BeginBarlineGroupsChange(Piece* piece, const char* caption);
    // The piece's braces and brackets alone: the step lays out nothing, or every system without
    // preparing a bar where the room before the systems changes (BracketGroupsCommand).
    void BeginBracketGroupsChange(Piece* piece, const char* caption);
    // Which staves repeat the bar numbers, alone: the step lays out nothing (BarNumberStavesCommand).
    void BeginBarNumberStavesChange(Piece* piece, const char* caption);
    // Where the bar numbers stand, the piece's offsets and every bar's, alone: the step lays out
    // every system and no bar (BarNumberPlacesCommand).
    void BeginBarNumberPlacesChange(Piece* piece, const char* caption);
    // Which bars show their numbers, alone: the step lays out every system and no bar, or nothing
    // for the screen's grey numbers (BarNumberDisplayCommand).
    void BeginBarNumberDisplayChange(Piece* piece, const char* caption);
    // The bar-number dialog's settings together (the display, `bar`'s step, and the font and frame
    // of the style in `styleSlot`, -1 for none): the step lays out every system and no bar, unless
    // the bar takes another expected length (BarNumberLookCommand).
    void BeginBarNumberLookChange(Piece* piece, MasterBar* bar, int styleSlot, const char* caption);
    // The piece's heading texts alone: the step lays out the pages, no bar (PieceHeaderCommand).
    void BeginPieceHeaderEdit(Piece* piece, const char* caption);
    // Where the piece's systems stand on its pages and nothing else (SystemPlacesCommand).
    void BeginSystemPlacesCommand(Piece* piece, const char* caption);
    void BeginMasterBarCommand(MasterBar* bar, const char* caption);
    // The bar's number moved and nothing else of the bar: the step tells its bars (MasterBarCommand).
    void BeginBarNumberMove(MasterBar* bar, const char* caption);
    // The bar's system texts edited in the bar and nothing else of the bar: the step tells its bars.
    void BeginSystemTextEdit(MasterBar* bar, const char* caption);
    // The bar's rehearsal mark moved and nothing else of the bar: the step tells its bars.
    void BeginRehearsalMarkMove(MasterBar* bar, const char* caption);
    // The bar's line break wish changed and nothing else of the bar: the step tells its bars, and
    // the lines are broken again from its system on.
    void BeginLineBreakWishChange(MasterBar* bar, const char* caption);
    // The step of the bar's number changed and nothing else of the bar: the step tells its bars,
    // and the layout finds the later bars numbered otherwise.
    void BeginBarNumberStepChange(MasterBar* bar, const char* caption);
    // The count of bars the bar's multibar rest stands for, which the step puts back at its Undo
    // and Redo (beside the rest's voice step, which does not hold it): the step tells its bars.
    void BeginBarCountChange(MasterBar* bar, const char* caption);
    // Whether the held step is over one master bar (BeginMasterBarCommand and the like).
    bool HoldsMasterBarStep() const;
    void BeginMasterStaffCommand(MasterStaff* staff, const char* caption);
    void BeginVTextCommand(VText* text, const char* caption);   // the text's own document
    void BeginDocDataCommand(Doc* doc, const char* caption);
    // Starts holding a command made elsewhere (the record-copy commands).
    void Begin(std::unique_ptr<WrapCommand> command);

    // The edit changed nothing: forget the command.
    void Discard();
    // Records the after state and pushes now; errors reach the caller.
    void Finish();
    // The edit failed: puts the before state back and forgets the command.
    void Cancel();
    bool IsPending() const { return _pending != nullptr; }
    // The held step's count among the steps begun (WrapCommand::BegunAs), 0 without one.
    long long PendingBegunAs() const;
    // The undo history as it stood just before the held step began (WrapCommand::MarkBefore);
    // false without one.
    bool MarkBeforeStep(StepMark& mark) const;
    // The bars the held step's edit reaches so far (WrapCommand::BarsOfTheEditSoFar); false
    // without a step or where it cannot tell them.
    bool BarsOfTheEditSoFar(int& first, int& last) const;
    // Names the held step by what the edit turned out to do; nothing without one.
    void SetCaption(const char* caption);
    // The held step's caption; empty without one.
    std::string PendingCaption() const;
    // Whether the held step is over one staff bar (BeginStaffBarCommand).
    bool HoldsStaffBarStep() const;
    // The held step, begun in an earlier event, goes on in the event under way as if begun in it
    // (WrapCommand::GoesOnInThisEvent); false without one, or where its record cannot tell that.
    bool GoesOnInThisEvent();

private:
    std::unique_ptr<WrapCommand> _pending;
    int _uncaughtAtBegin = 0;
};
