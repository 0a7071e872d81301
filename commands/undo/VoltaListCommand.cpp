// VoltaListCommand.cpp: the volta step: the piece's voltas kept, put back, and the bars of those
// that differ laid out again.
#include "commands/undo/VoltaListCommand.h"

#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"

#include <algorithm>

namespace {

bool SameVolta(const Volta& a, const Volta& b)
{
    return a._fromBar == b._fromBar && a._toBar == b._toBar && a._value1 == b._value1 && a._value2 == b._value2
           && a._text == b._text && a._openEnd == b._openEnd;
}

// Whether `list` holds a volta as `volta` is.
bool Holds(const std::vector<std::unique_ptr<Volta>>& list, const Volta& volta)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& v) { return SameVolta(*v, volta); });
}

} // namespace

VoltaListCommand::VoltaListCommand(Piece* piece, const char* caption)
    : PieceBarsCommand(piece, caption)
{
    if (!AppSettings::_noUndo) {
        _before = Take(*piece);
        _shownBefore = TakeShown(*piece);
    }
}

Piece* VoltaListCommand::FindPiece() const
{
    Piece* piece = PieceBarsCommand::FindPiece();
    return piece && piece->NumStaves() == static_cast<int>(_shownBefore.size()) ? piece : nullptr;
}

std::vector<char> VoltaListCommand::TakeShown(const Piece& piece)
{
    std::vector<char> shown;
    for (int s = 0; s < piece.NumStaves(); ++s)
        shown.push_back(piece.GetStaff(s)->_volta ? 1 : 0);
    return shown;
}

VoltaListCommand::List VoltaListCommand::Take(const Piece& piece) const
{
    List list;
    for (const auto& volta : piece._voltas) {
        // Its segments stay with the piece's; the highlight of a tool is no part of the step.
        auto copy = std::make_unique<Volta>(*volta);
        copy->_editing = false;
        list.push_back(std::move(copy));
    }
    return list;
}

void VoltaListCommand::TakeAfterSnapshot()
{
    if (AppSettings::_noUndo)
        return;
    if (Piece* piece = FindPiece()) {
        _after = Take(*piece);
        _shownAfter = TakeShown(*piece);
    }
}

bool VoltaListCommand::IsUnchanged() const
{
    if (_before.size() != _after.size() || _shownBefore != _shownAfter)
        return false;
    for (const auto& volta : _before)
        if (!Holds(_after, *volta))
            return false;
    return true;
}

int VoltaListCommand::GetSize() const
{
    size_t size = _shownBefore.size() + _shownAfter.size();
    for (const List* list : {&_before, &_after})
        for (const auto& volta : *list)
            size += sizeof(Volta) + volta->_text.size();
    return static_cast<int>(size);
}

bool VoltaListCommand::Put(const List& voltas, const std::vector<char>& shown)
{
    Piece* piece = AppSettings::_noUndo ? nullptr : FindPiece();
    if (!piece || shown.size() != _shownBefore.size()) {
        ShowUndoStepImpossible();
        return false;
    }
    // The bars of every volta that is not in both lists: the one going and the one coming.
    int first = _numBars, last = -1;
    for (const auto& volta : piece->_voltas)
        if (!Holds(voltas, *volta)) {
            first = std::min<int>(first, volta->_fromBar);
            last = std::max<int>(last, volta->_toBar);
        }
    for (const auto& volta : voltas)
        if (!Holds(piece->_voltas, *volta)) {
            first = std::min<int>(first, volta->_fromBar);
            last = std::max<int>(last, volta->_toBar);
        }
    // A staff that shows the voltas or hides them takes another room over each of them.
    if (TakeShown(*piece) != shown)
        for (const List* list : {static_cast<const List*>(&piece->_voltas), &voltas})
            for (const auto& volta : *list) {
                first = std::min<int>(first, volta->_fromBar);
                last = std::max<int>(last, volta->_toBar);
            }
    // Laid out as it stands, only the bars of those voltas need their layout again.
    const bool onlyTheseBars = first <= last && _doc->GetActivePieceIndex() == _pieceIndex
                               && StandsLaidOutAndSettled(*_doc, *piece);
    // The bars forget the voltas that go (their shapes go with them), and the kept ones come in.
    for (const auto& volta : piece->_voltas)
        if (volta->_fromBar >= 0 && volta->_fromBar < piece->NumBars()) {
            MasterBar* bar = piece->GetBarList().GetBar(static_cast<unsigned>(volta->_fromBar));
            if (bar->_volta == volta.get())
                bar->ClearVolta();
        }
    piece->_voltas.clear();
    for (const auto& volta : voltas)
        piece->AddVolta(std::make_unique<Volta>(*volta));
    for (int s = 0; s < piece->NumStaves(); ++s)
        piece->GetStaff(s)->_volta = shown[static_cast<size_t>(s)] != 0;
    piece->_midiTracksValid = false;
    piece->UpdateAfterLineBreak();
    piece->SetUpdateFlags(Piece::kAllFormatting);
    if (onlyTheseBars)
        LayOutToldBars(*_doc, *piece, std::max(first, 0), std::min(last, _numBars - 1));
    return true;
}

bool VoltaListCommand::Undo() { return Put(_before, _shownBefore); }
bool VoltaListCommand::Redo() { return Put(_after, _shownAfter); }
