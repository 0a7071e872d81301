// SystemTextTempoStep.h: one undo step over a bar's system texts and the piece's tempo changes.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "document/Piece.h"

#include <memory>
#include <vector>

class CommandHolder;
class MasterBar;

// A metronome mark put into a bar and typed: the bar's system texts (a step over the master bar
// that tells the bar and one on either side) and the tempo the mark gives the piece, which no bar,
// line or page shows: its Undo and Redo put the tempo back and lay out nothing more than the bar's
// part does. Held while the mark is typed, it goes on in the event that ends the typing as long as
// the piece stands laid out with nothing waiting, so that the end of the typing lays out the bars.
class SystemTextTempoStep : public WrapCommand
{
public:
    SystemTextTempoStep(MasterBar* bar, const char* caption);
    ~SystemTextTempoStep() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    bool BarsOfTheEdit(int& first, int& last) const override;
    // The bar and one on either side, while the bar holds system texts alone (a mark or a symbol
    // beside them takes room the step cannot bound) and its piece is the active one, laid out with
    // nothing waiting when the step began.
    bool BarsOfTheEditSoFar(int& first, int& last) const override;
    bool GoesOnInThisEvent() override;

private:
    struct Tempo
    {
        std::vector<TempoChange> changes;
        int32_t first = 500000;
    };
    static Tempo TempoOf(const Piece& piece);
    bool Restore(const Tempo& tempo);

    std::unique_ptr<WrapCommand> _bar;
    MasterBar* _masterBar;            // not owned; used while the step is held only
    int _piece = -1;
    int _barIndex = -1;
    bool _settledAtBegin = false;
    Tempo _before, _after;
};

// Begins a SystemTextTempoStep over `bar` in `holder`.
void BeginSystemTextTempoStep(CommandHolder& holder, MasterBar* bar, const char* caption);
