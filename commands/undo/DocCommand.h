// DocCommand.h: commands bound to one document, which remember the active piece before and after them.
#pragma once

#include "core/app/CommandBase.h"

#include <string>

class Doc;

class DocCommand : public CommandBase
{
public:
    static constexpr int kUnset = -2;

    explicit DocCommand(Doc* doc);

    bool Undo() override;             // puts the whole document back as it was before
    int GetSize() const override { return static_cast<int>(_before.size()); }

    Doc* GetDoc() const { return _doc; }
    int GetActiveBefore() const { return _activeBefore; }
    int GetActiveAfter() const { return _activeAfter; }
    // Used by the undo manager.
    void RecordActiveAfter();
    void MakeActiveBefore() const { MakeActive(_activeBefore); }
    void MakeActiveAfter() const { MakeActive(_activeAfter); }

protected:
    void MakeActive(int index) const;

    Doc* _doc;                        // not owned
    std::string _before;              // snapshot bytes; may hold zero bytes
    int _activeBefore = kUnset;       // -1: no piece active
    int _activeAfter = kUnset;
};

// A command whose before state is a voice snapshot.
class VoiceDocCommand : public DocCommand
{
public:
    using DocCommand::DocCommand;
    bool Undo() override;
};

class Piece;

// Whether the piece is the document's active piece and stands laid out in the document's pages
// with nothing waiting for the layout: only then are the bars an undo step tells all there is to
// lay out again.
bool StandsLaidOutAndSettled(const Doc& doc, const Piece& piece);
// The bars first .. last of the piece, put back by an undo step, laid out again with the systems
// that hold them, as after the edit; the lines may move. `spellingsOnly`: the step kept every
// event and syllable there and changed only how heads are spelled.
void LayOutToldBars(Doc& doc, Piece& piece, int first, int last, bool spellingsOnly = false);

// While one lives (the steps of one action over one piece's bars undone or redone together), the
// steps that would lay out their bars at once only note them, and Finish lays out all the bars
// noted: the systems the steps share are laid out once, not once for each step. The first step
// to note its bars found the piece laid out and settled; the steps after it find it so too, as
// the bars noted are all that waits. A step that notes nothing, or an end without Finish, leaves
// the whole piece to the window's layout.
class ToldBarsTogether
{
public:
    explicit ToldBarsTogether(Doc* doc);
    ~ToldBarsTogether();
    ToldBarsTogether(const ToldBarsTogether&) = delete;
    ToldBarsTogether& operator=(const ToldBarsTogether&) = delete;

    int Notes() const;
    void GiveUp();
    void Finish();

    // For LayOutToldBars: whether the bars of `piece` go to the open one (and are counted there).
    static bool Takes(const Doc& doc, Piece& piece);
    // Whether the open one holds bars of `piece` noted by an earlier step, to be laid out together.
    static bool Holds(const Doc& doc, const Piece& piece);

    struct State
    {
        Doc* doc = nullptr;   // null: none open
        Piece* piece = nullptr;
        int notes = 0;
        bool givenUp = false, finished = false;
    };

private:
    State _outer;   // the one open before, open again after this one
};

// Shows "Undo/Redo-Step not possible." in the program language.
void ShowUndoStepImpossible();

// A caption that has only its English text: every language shows it (the French slot is empty
// and falls back too).
const char* EnglishCaption(const char* english);
