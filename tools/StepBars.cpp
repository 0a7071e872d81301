// StepBars.cpp: the bars of a tool's step, for the layout.
#include "tools/StepBars.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "tools/Tool.h"
#include "voices/Voice.h"

#include <algorithm>

VoiceStepBars::VoiceStepBars(const Doc* doc, const Voice* voice) : _doc(doc)
{
    const Piece* piece = voice ? voice->GetPiece() : nullptr;
    _mayTell = doc && piece && StandsLaidOutAndSettled(*doc, *piece);
    _steps = TheUndoManager().UndoCount();
}

void VoiceStepBars::Tell(ToolResult& result) const
{
    int first = 0, last = -1;
    if (_mayTell && TheUndoManager().UndoCount() == _steps + 1 && BarsTheNewestStepChanged(*_doc, first, last))
        result.TellEditedBars(first, last);
}

void BeginSystemTextsStep(CommandHolder& step, MasterBar* bar, const char* caption)
{
    // The step over the texts goes on through the typing that follows a press; a mark kept beside
    // them is one more of its bar's texts.
    step.BeginSystemTextEdit(bar, caption);
}

bool TellBarsOfHeldStep(ToolResult& result, const CommandHolder& held)
{
    int first = 0, last = -1;
    if (!held.BarsOfTheEditSoFar(first, last))
        return false;
    result.TellEditedBars(first, last);
    return true;
}

BarNumbersBefore::BarNumbersBefore(const Doc* doc, Piece& piece)
{
    _mayTell = doc && StandsLaidOutAndSettled(*doc, piece);
    if (_mayTell)
        _numbers = Take(piece);
}

std::vector<BarNumbersBefore::Number> BarNumbersBefore::Take(Piece& piece)
{
    // Numbered as the layout numbers them before it lays out the bars: the numbers follow the
    // bars' lengths and counts, which the edit may have changed since the last layout.
    MasterBarList& bars = piece.GetBarList();
    bars.NumberBars();
    std::vector<Number> numbers;
    numbers.reserve(static_cast<size_t>(piece.NumBars()));
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar& bar = *bars.GetBar(static_cast<unsigned>(b));
        numbers.push_back({bar._number, bar._letterCount, bar._letterIndex});
    }
    return numbers;
}

int BarNumbersBefore::LastRenumbered(Piece& piece) const
{
    const std::vector<Number> now = Take(piece);
    if (now.size() != _numbers.size())
        return piece.NumBars() - 1;
    for (size_t b = now.size(); b-- > 0;)
        if (!(now[b] == _numbers[b]))
            return static_cast<int>(b);
    return -1;
}

