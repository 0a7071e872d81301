// StepBars.h: a tool telling the layout the bars its step over one voice changed.
#pragma once

#include "commands/undo/WrapCommand.h"

#include <vector>

class CommandHolder;
class MasterBar;
class Doc;
class Piece;
class Voice;
struct ToolResult;

// A tool that holds its step until the release and asks for the layout before it: the bars the
// held step's edit changed so far, told with the result where the step can bound them (a step over
// one event's data, begun on a piece laid out with nothing waiting). True when told; untold, the
// window lays out the whole piece.
bool TellBarsOfHeldStep(ToolResult& result, const CommandHolder& held);

// A step over the system texts of `bar` that keeps the bar's rehearsal mark as it is (its number and
// its place among the texts): its bar and one on either side are told, a mark beside the texts
// being one more text there.
void BeginSystemTextsStep(CommandHolder& step, MasterBar* bar, const char* caption);

// Taken before a tool's edit of one voice: whether the voice's piece then stands laid out with
// nothing waiting, and how many undo steps there were.
class VoiceStepBars
{
public:
    VoiceStepBars(const Doc* doc, const Voice* voice);
    // After the edit, its step finished: the bars in which the voice now differs from the voice
    // the step kept, told with the result, when the edit made exactly that one step. Nothing is
    // told otherwise, and the window lays out the whole piece.
    void Tell(ToolResult& result) const;

private:
    const Doc* _doc;
    bool _mayTell = false;
    int _steps = 0;
};

// Taken before a tool's edit of a piece's bars that may move the numbers of later bars (a meter
// that changes a bar's length, a rest that counts for several bars): the numbers as the layout
// gives them, and whether the piece then stands laid out with nothing waiting, so that the bars
// the edit reaches are all there is to lay out again.
class BarNumbersBefore
{
public:
    BarNumbersBefore(const Doc* doc, Piece& piece);
    bool MayTell() const { return _mayTell; }
    // After the edit, the piece numbered again as the layout numbers it: the last bar whose number
    // the edit changed (a later bar may show its number, whose box the systems and the placement
    // of the marks beside it take in), or -1 where none did.
    int LastRenumbered(Piece& piece) const;

private:
    struct Number
    {
        int number, letterCount, letterIndex;
        bool operator==(const Number&) const = default;
    };
    static std::vector<Number> Take(Piece& piece);

    std::vector<Number> _numbers;
    bool _mayTell = false;
};

