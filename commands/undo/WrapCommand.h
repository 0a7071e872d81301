// WrapCommand.h: commands that record one model object before and after the caller's change and put either state back.
#pragma once

#include "commands/undo/DocCommand.h"
#include "commands/undo/StepMark.h"

#include <string>

class Piece;
class Voice;

// The caller changes the model itself: construct (before state) -> change ->
// TakeAfterSnapshot -> UndoManager::Push. Execute is never the way to run it.
class WrapCommand : public DocCommand
{
public:
    WrapCommand(Doc* doc, const char* caption);

    bool Execute() override { return false; }
    const char* GetName() const override { return _caption.c_str(); }
    virtual void TakeAfterSnapshot() = 0;
    virtual bool IsUnchanged() const { return false; }
    // A tool names its pending step by the action it ended up doing.
    void SetCaption(const char* caption) { _caption = caption ? caption : ""; }
    // The count of steps begun before this one and this one (StepMark::begun).
    long long BegunAs() const { return _begunAs; }
    // The undo history as it stood just before this step began: a step begun in one event and
    // pushed in a later one (a drag's, from its press to its release) is asked for its bars with it.
    StepMark MarkBefore() const { return {_begunAs - 1, _pushedAtBegin}; }
    // Right after the edit this step recorded, its after state taken: the bars the edit changed,
    // found from the step's own record, where the edit changed nothing outside them and the piece
    // stood laid out with nothing waiting when the step began. False where that cannot be told
    // (so by default): the window then lays out the whole piece.
    virtual bool BarsOfTheEdit(int& first, int& last) const
    {
        first = 0;
        last = -1;
        return false;
    }
    // A step begun in an earlier event and held since (a text typed in place, recorded when the
    // typing ends) counts from now on as begun in the event under way, so that the window asks it
    // for its bars after this event. Only where the events since its begin changed nothing outside
    // its record, and where its bars do not depend on what they changed in between: a step over
    // one event's data tells its event's bar and what reaches across it whatever the data held.
    // False by default: a step over a voice compares the voice with the one it kept, which misses
    // a change laid out in between and taken back since.
    virtual bool GoesOnInThisEvent() { return false; }
    // While the step is still held (a drag's, between its press and its release): the bars the
    // edit reaches so far, where every state the edit passes through changes only those same bars,
    // so that a layout of them after any of the drag's events lays out what changed since the one
    // before. False where that cannot be told (so by default): the window then lays out the whole
    // piece.
    virtual bool BarsOfTheEditSoFar(int& first, int& last) const
    {
        first = 0;
        last = -1;
        return false;
    }

protected:
    // The step counts as the newest begun (GoesOnInThisEvent).
    void CountAsBegunNow();

    std::string _caption;
    long long _begunAs = 0;
    long long _pushedAtBegin = 0;
};

// The whole document.
class DocWrapCommand : public WrapCommand
{
public:
    DocWrapCommand(Doc* doc, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;

private:
    std::string _after;
};

// One piece. A free or added piece cannot be put back by its piece snapshot,
// so for those the whole document is wrapped instead: undo then really restores it.
class PieceWrapCommand : public WrapCommand
{
public:
    PieceWrapCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;
    bool WrapsWholeDocument() const { return _wholeDoc; }

private:
    bool Restore(const std::string& bytes, const std::string& current);

    std::string _after;
    Piece* _piece;                    // not owned; invalid once the command is stored
    bool _wholeDoc = false;
};

// One voice of a piece.
class VoiceWrapCommand : public WrapCommand
{
public:
    // With `first` <= `last`, the edit changes the voice in bars first .. last alone (and what lies
    // wholly in them): the step keeps a record of those bars beside the voice, before and after the
    // edit, and its Undo and Redo put them back from it without reading the whole voice. Where the
    // voice with those bars put back is not the one the step kept, the bars are found as without.
    VoiceWrapCommand(Voice* voice, const char* caption, int first = 0, int last = -1);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override
    {
        return static_cast<int>(_before.size() + _after.size() + _beforeBars.size() + _afterBars.size());
    }
    void TakeAfterSnapshot() override;
    // The edit under way comes to reach bars first .. last too, which it has not changed yet: the
    // record of the bars kept before it takes them in. False where the step keeps no such record,
    // or no longer (its Undo then finds the bars the voice differs in).
    bool WidenKeptBars(int first, int last);
    // The bars in which the voice, as it stands after the edit, differs from the voice the step
    // kept before it; false where they cannot be told.
    bool ChangedBars(int& first, int& last) const;
    // The changed bars, where the voice's lines of syllables kept their count; the layout prepares
    // a bar on either side of them with them. A step that kept its bars apart tells those, where
    // the voice with their record put back is the voice it kept (the edit changed nothing else):
    // the voices are not compared whole. Otherwise, or where that does not hold, ChangedBars.
    bool BarsOfTheEdit(int& first, int& last) const override;

private:
    bool Restore(std::string& bytes, std::string& bars);
    // Only the bars in which the voice differs from `bytes` put back into the voice that stands,
    // and only their systems laid out again; false where that cannot be done.
    bool RestoreChangedBars(const std::string& bytes);
    // The bars the step kept put back from their record `bars`, and only their systems laid out
    // again; false where that cannot be done.
    bool RestoreKeptBars(std::string& bytes, std::string& bars);

    std::string _after;
    // The records of the kept bars _barsFirst .. _barsLast before and after the edit; empty where
    // the step keeps none.
    std::string _beforeBars, _afterBars;
    int _barsFirst = 0, _barsLast = -1;
    Voice* _voice;                    // not owned; invalid once the command is stored
    int _pieceIndex = -1;
    int _staff = -1;
    int _index = -1;
    bool _settledAtBegin = false;
    int _lyricLines = 0;              // when the step began (LyricLineCount's lines of the events)
    int _emptyLyricLines = 0;
    // The voice's counts of slurs, beams and ties cut at a system's end when the step began.
    int _spanTails = 0, _beamTails = 0, _tieTails = 0;
};

// Sounding pitch on or off for the whole document (Doc::SetConcertPitch) as one undo step: the
// staves' held-back transpositions travel with the document's record.
void SetConcertPitchWithUndo(Doc& doc, bool on);
void ToggleConcertPitchWithUndo(Doc& doc);

// The bars the newest undo step, a step over one voice of the active piece just finished by a
// tool, changed: for the tool to tell the layout. False for any other step, or where the bars
// cannot be told.
bool BarsTheNewestStepChanged(const Doc& doc, int& first, int& last);
// The bars the edit made since `mark` changed (WrapCommand::BarsOfTheEdit), where that edit is
// one step over the document's active piece, begun and pushed since the mark, and the only step
// pushed since: for the window to lay out only those bars after a tool's event. False otherwise.
bool BarsOfTheStepSince(const Doc& doc, const StepMark& mark, int& first, int& last);
