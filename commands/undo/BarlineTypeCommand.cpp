// BarlineTypeCommand.cpp: the bar line type step: the types kept, put back, and the bars beside
// the line laid out again.
#include "commands/undo/BarlineTypeCommand.h"

#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"

#include <algorithm>

namespace {

// After the staves' types: how the bar after the line shows its meter, key, clef and brace.
constexpr size_t kDisplays = 4;

} // namespace

BarlineTypeCommand::BarlineTypeCommand(Piece* piece, int barline, const char* caption)
    : PieceBarsCommand(piece, caption)
{
    if (barline < 0 || barline > _numBars)
        return;
    _barline = barline;
    if (!AppSettings::_noUndo)
        _before = Take(*piece);
}

Piece* BarlineTypeCommand::FindPiece() const
{
    Piece* piece = PieceBarsCommand::FindPiece();
    return piece && piece->NumStaves() + 1 + kDisplays == _before.size() ? piece : nullptr;
}

std::vector<int> BarlineTypeCommand::Take(const Piece& piece) const
{
    std::vector<int> types;
    const MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(_barline));
    types.push_back(bar->_barlineType);
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const MasterStaff* staff = piece.GetStaff(s);
        const StaffBar* staffBar = _barline <= staff->NumBars() ? staff->GetStaffBar(_barline) : nullptr;
        types.push_back(staffBar ? staffBar->_barlineType : -1);
    }
    for (const unsigned char display : {bar->_meterDisplay, bar->_keyDisplay, bar->_clefDisplay, bar->_braceDisplay})
        types.push_back(display);
    return types;
}

void BarlineTypeCommand::TakeAfterSnapshot()
{
    if (AppSettings::_noUndo || _barline < 0)
        return;
    if (Piece* piece = FindPiece())
        _after = Take(*piece);
}

bool BarlineTypeCommand::IsUnchanged() const
{
    return _before == _after;
}

int BarlineTypeCommand::GetSize() const
{
    return static_cast<int>((_before.size() + _after.size()) * sizeof(int));
}

bool BarlineTypeCommand::Put(const std::vector<int>& types)
{
    Piece* piece = AppSettings::_noUndo || _barline < 0 ? nullptr : FindPiece();
    if (!piece || types.size() != _before.size()) {
        ShowUndoStepImpossible();
        return false;
    }
    // Laid out as it stands, only the bars beside the line need their layout again.
    const bool onlyTheseBars =
        _doc->GetActivePieceIndex() == _pieceIndex && StandsLaidOutAndSettled(*_doc, *piece);
    // Each staff's bar first: setting it sets the piece's bar too, which then takes its own.
    for (int s = 0; s < piece->NumStaves(); ++s) {
        MasterStaff* staff = piece->GetStaff(s);
        StaffBar* staffBar = _barline <= staff->NumBars() ? staff->GetStaffBar(_barline) : nullptr;
        if (staffBar && types[static_cast<size_t>(s) + 1] >= 0)
            staffBar->SetBarlineType(types[static_cast<size_t>(s) + 1]);
    }
    MasterBar* bar = piece->GetBarList().GetBar(static_cast<unsigned>(_barline));
    bar->SetBarlineType(static_cast<unsigned char>(types.front()));
    const int* display = types.data() + types.size() - kDisplays;
    bar->_meterDisplay = static_cast<unsigned char>(display[0]);
    bar->_keyDisplay = static_cast<unsigned char>(display[1]);
    bar->_clefDisplay = static_cast<unsigned char>(display[2]);
    bar->_braceDisplay = static_cast<unsigned char>(display[3]);
    piece->_midiTracksValid = false;
    piece->SetUpdateFlags(Piece::kAllFormatting);
    if (onlyTheseBars)
        LayOutToldBars(*_doc, *piece, std::max(_barline - 1, 0), std::min(_barline, _numBars - 1));
    return true;
}

bool BarlineTypeCommand::Undo() { return Put(_before); }
bool BarlineTypeCommand::Redo() { return Put(_after); }
