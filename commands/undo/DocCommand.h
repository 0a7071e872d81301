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
// that hold them, as after the edit; the lines may move.
void LayOutToldBars(Doc& doc, Piece& piece, int first, int last);

// Shows "Undo/Redo-Step not possible." in the program language.
void ShowUndoStepImpossible();

// A caption that has only its English text: every language shows it (the French slot is empty
// and falls back too).
const char* EnglishCaption(const char* english);
