// VoltaListCommand.cpp: the volta step: the piece's voltas kept, put back, and the bars of those
// that differ laid out again.
#include "commands/undo/VoltaListCommand.h"

#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"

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

VoltaListCommand::VoltaListCommand(Piece* piece, const char* caption, bool heights)
    : PieceBarsCommand(piece, caption), _keepsHeights(heights)
{
    if (!AppSettings::_noUndo) {
        _before = Take(*piece);
        _shownBefore = TakeShown(*piece);
        _heightsBefore = TakeHeights(*piece);
    }
}

VoltaListCommand::Heights VoltaListCommand::TakeHeights(const Piece& piece) const
{
    Heights heights;
    if (!_keepsHeights)
        return heights;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const MasterStaff* staff = piece.GetStaff(s);
        heights.below.push_back(staff->_voltaLayout._below ? 1 : 0);
        std::vector<int16_t> bars;
        for (int b = 0; b <= piece.NumBars(); ++b) {
            const StaffBar* bar = staff->GetStaffBar(b);
            bars.push_back(bar ? bar->_voltaY : 0);
        }
        heights.bars.push_back(std::move(bars));
    }
    return heights;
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
        _heightsAfter = TakeHeights(*piece);
    }
}

bool VoltaListCommand::IsUnchanged() const
{
    if (_before.size() != _after.size() || _shownBefore != _shownAfter || !(_heightsBefore == _heightsAfter))
        return false;
    for (const auto& volta : _before)
        if (!Holds(_after, *volta))
            return false;
    return true;
}

int VoltaListCommand::GetSize() const
{
    size_t size = _shownBefore.size() + _shownAfter.size();
    for (const Heights* heights : {&_heightsBefore, &_heightsAfter}) {
        size += heights->below.size();
        for (const auto& bars : heights->bars)
            size += bars.size() * sizeof(int16_t);
    }
    for (const List* list : {&_before, &_after})
        for (const auto& volta : *list)
            size += sizeof(Volta) + volta->_text.size();
    return static_cast<int>(size);
}

bool VoltaListCommand::Put(const List& voltas, const std::vector<char>& shown, const Heights& heights)
{
    Piece* piece = AppSettings::_noUndo ? nullptr : FindPiece();
    const Heights standing = piece ? TakeHeights(*piece) : Heights();
    if (!piece || shown.size() != _shownBefore.size() || standing.below.size() != heights.below.size()
        || (!standing.bars.empty() && standing.bars.front().size() != heights.bars.front().size())) {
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
    // A bracket at another height takes another room over its bars.
    for (size_t s = 0; s < heights.bars.size(); ++s)
        for (size_t b = 0; b < heights.bars[s].size(); ++b)
            if (heights.bars[s][b] != standing.bars[s][b]) {
                first = std::min(first, static_cast<int>(b));
                last = std::max(last, static_cast<int>(b));
            }
    // A staff that shows the voltas or hides them, or puts them on its other side, takes another
    // room over each of them.
    if (TakeShown(*piece) != shown || standing.below != heights.below)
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
    // The heights before the brackets are made anew from them.
    for (size_t s = 0; s < heights.bars.size(); ++s) {
        MasterStaff* staff = piece->GetStaff(static_cast<int>(s));
        staff->_voltaLayout._below = heights.below[s] != 0;
        for (size_t b = 0; b < heights.bars[s].size(); ++b)
            if (StaffBar* bar = staff->GetStaffBar(static_cast<int>(b)))
                bar->_voltaY = heights.bars[s][b];
    }
    piece->_midiTracksValid = false;
    piece->UpdateAfterLineBreak();
    piece->SetUpdateFlags(Piece::kAllFormatting);
    if (onlyTheseBars)
        LayOutToldBars(*_doc, *piece, std::max(first, 0), std::min(last, _numBars - 1));
    return true;
}

bool VoltaListCommand::Undo() { return Put(_before, _shownBefore, _heightsBefore); }
bool VoltaListCommand::Redo() { return Put(_after, _shownAfter, _heightsAfter); }
