// SystemTextTempoStep.cpp: a bar's system texts and the piece's tempo undone and redone as one step.
#include "commands/undo/SystemTextTempoStep.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/RecordCommands.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "notation/MasterbarAddition.h"

#include <algorithm>

SystemTextTempoStep::SystemTextTempoStep(MasterBar* bar, const char* caption)
    : WrapCommand(bar && bar->_piece ? bar->_piece->_pDoc : nullptr, caption), _masterBar(bar)
{
    TAVRIN_ASSERT(bar != nullptr && _doc != nullptr);
    _bar = std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kTextsOnly);
    _piece = _doc->GetPieceIndex(bar->_piece);
    _barIndex = bar->GetIndex();
    _settledAtBegin = StandsLaidOutAndSettled(*_doc, *bar->_piece);
    _before = TempoOf(*bar->_piece);
}

SystemTextTempoStep::~SystemTextTempoStep() = default;

SystemTextTempoStep::Tempo SystemTextTempoStep::TempoOf(const Piece& piece)
{
    return {piece._tempoChanges, piece._playSettings.tempo};
}

int SystemTextTempoStep::GetSize() const
{
    const size_t tempo = (_before.changes.size() + _after.changes.size()) * sizeof(TempoChange);
    return _bar->GetSize() + static_cast<int>(tempo);
}

void SystemTextTempoStep::TakeAfterSnapshot()
{
    _bar->TakeAfterSnapshot();
    if (_doc->IsValidPieceIndex(_piece))
        _after = TempoOf(*_doc->GetPiece(_piece));
}

bool SystemTextTempoStep::Restore(const Tempo& tempo)
{
    if (!_doc->IsValidPieceIndex(_piece))
        return false;
    // Only the playback reads the tempo: nothing is laid out for it.
    Piece* piece = _doc->GetPiece(_piece);
    piece->_tempoChanges = tempo.changes;
    piece->_playSettings.tempo = tempo.first;
    piece->_midiTracksValid = false;
    return true;
}

// The bar's record is put back before the tempo: putting back its texts sets the tempo each of them
// gives, which the record of the piece's tempo then overrides as it stood.
bool SystemTextTempoStep::Undo() { return _bar->Undo() && Restore(_before); }

bool SystemTextTempoStep::Redo() { return _bar->Redo() && Restore(_after); }

bool SystemTextTempoStep::BarsOfTheEdit(int& first, int& last) const
{
    return _bar->BarsOfTheEdit(first, last);
}

bool SystemTextTempoStep::BarsOfTheEditSoFar(int& first, int& last) const
{
    first = 0;
    last = -1;
    if (!_settledAtBegin || _piece != _doc->GetActivePieceIndex() || !_doc->IsValidBarIndex(_piece, _barIndex))
        return false;
    const Piece* piece = _doc->GetPiece(_piece);
    const MasterBar* bar = piece->GetBarList().GetBar(static_cast<unsigned>(_barIndex));
    if (bar != _masterBar || bar->_rehearsalText)
        return false;
    for (int i = 0; i < bar->NumAdditions(); ++i)
        if (bar->GetAddition(i)->GetAdditionType() != 3)
            return false;
    first = std::max(0, _barIndex - 1);
    last = std::min(piece->NumBars() - 1, _barIndex + 1);
    return true;
}

bool SystemTextTempoStep::GoesOnInThisEvent()
{
    // The bars are found by comparing the bar's records, whatever the events in between did to
    // its texts; the piece must stand laid out after them, nothing else waiting.
    if (!_doc->IsValidBarIndex(_piece, _barIndex) || _piece != _doc->GetActivePieceIndex())
        return false;
    Piece* piece = _doc->GetPiece(_piece);
    if (piece->GetBarList().GetBar(static_cast<unsigned>(_barIndex)) != _masterBar
        || !StandsLaidOutAndSettled(*_doc, *piece))
        return false;
    CountAsBegunNow();
    return true;
}

void BeginSystemTextTempoStep(CommandHolder& holder, MasterBar* bar, const char* caption)
{
    holder.Begin(std::make_unique<SystemTextTempoStep>(bar, caption));
}
