// WrapCommand.h: commands that record one model object before and after the caller's change and put either state back.
#pragma once

#include "commands/undo/DocCommand.h"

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

protected:
    std::string _caption;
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
    VoiceWrapCommand(Voice* voice, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;
    // The bars in which the voice, as it stands after the edit, differs from the voice the step
    // kept before it; false where they cannot be told.
    bool ChangedBars(int& first, int& last) const;

private:
    bool Restore(const std::string& bytes);
    // Only the bars in which the voice differs from `bytes` put back into the voice that stands,
    // and only their systems laid out again; false where that cannot be done.
    bool RestoreChangedBars(const std::string& bytes);

    std::string _after;
    Voice* _voice;                    // not owned; invalid once the command is stored
    int _pieceIndex = -1;
};

// Sounding pitch on or off for the whole document (Doc::SetConcertPitch) as one undo step: the
// staves' held-back transpositions travel with the document's record.
void SetConcertPitchWithUndo(Doc& doc, bool on);
void ToggleConcertPitchWithUndo(Doc& doc);

// The bars the newest undo step, a step over one voice of the active piece just finished by a
// tool, changed: for the tool to tell the layout. False for any other step, or where the bars
// cannot be told.
bool BarsTheNewestStepChanged(const Doc& doc, int& first, int& last);
