// PieceDataCommands.cpp: a piece's data record copied before and after an edit and written back.
#include "commands/undo/PieceDataCommands.h"

#include "commands/undo/DocCommand.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceData.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

std::unique_ptr<PieceData> CopyOf(const Piece& piece)
{
    auto data = std::make_unique<PieceData>();
    piece.GetPieceData(*data);
    return data;
}

} // namespace

// -- PieceDataCommand

PieceDataCommand::PieceDataCommand(Piece* piece, const char* caption, bool reformat)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _reformat(reformat), _piece(piece)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _pieceIndex = _doc->GetPieceIndex(piece);
    _beforeData = CopyOf(*piece);
}

PieceDataCommand::~PieceDataCommand() = default;

void PieceDataCommand::TakeAfterSnapshot() { _afterData = CopyOf(*_piece); }

bool PieceDataCommand::Restore(const PieceData& data)
{
    if (!_doc->IsValidPieceIndex(_pieceIndex))
        return false;
    Piece* piece = _doc->GetPiece(_pieceIndex);
    piece->SetPieceData(data);
    if (_reformat) {
        piece->SetUpdateFlags(Piece::kAllFormatting);
        _doc->RequestReformat();
    }
    return true;
}

bool PieceDataCommand::Undo() { return _beforeData && Restore(*_beforeData); }
bool PieceDataCommand::Redo() { return _afterData && Restore(*_afterData); }

// -- PieceDataVecCommand

PieceDataVecCommand::PieceDataVecCommand(Doc* doc, const char* caption, bool reformat)
    : WrapCommand(doc, caption), _reformat(reformat)
{
    TAVRIN_ASSERT(doc != nullptr);
    _count = doc->NumPieces();
    for (int i = 0; i < _count; ++i)
        _beforeData.push_back(CopyOf(*doc->GetPiece(i)));
}

PieceDataVecCommand::~PieceDataVecCommand() = default;

void PieceDataVecCommand::TakeAfterSnapshot()
{
    _afterData.clear();
    for (int i = 0; i < _count && i < _doc->NumPieces(); ++i)
        _afterData.push_back(CopyOf(*_doc->GetPiece(i)));
}

bool PieceDataVecCommand::Restore(const std::vector<std::unique_ptr<PieceData>>& data)
{
    // A document whose pieces changed in number since cannot take the records back.
    if (static_cast<int>(data.size()) != _count || _doc->NumPieces() != _count)
        return false;
    for (int i = 0; i < _count; ++i) {
        Piece* piece = _doc->GetPiece(i);
        piece->SetPieceData(*data[static_cast<size_t>(i)]);
        if (_reformat)
            piece->SetUpdateFlags(Piece::kAllFormatting);
    }
    if (_reformat)
        _doc->Reformat();
    return true;
}

bool PieceDataVecCommand::Undo() { return Restore(_beforeData); }
bool PieceDataVecCommand::Redo() { return Restore(_afterData); }

// -- PieceStepBase

PieceStepBase::PieceStepBase(Piece* piece, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _piece(piece)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _pieceIndex = _doc->GetPieceIndex(piece);
}

Piece* PieceStepBase::PieceNow() const
{
    return _doc->IsValidPieceIndex(_pieceIndex) ? _doc->GetPiece(_pieceIndex) : nullptr;
}

// -- SystemPlacesCommand

SystemPlacesCommand::SystemPlacesCommand(Piece* piece, const char* caption) : PieceStateCommand(piece, caption)
{
    TakeBefore();
}

SystemPlaces SystemPlacesCommand::KeptOf(const Piece& piece) const
{
    return SystemPlaces{piece._systemPositions, piece._fixedPageFrames, piece._systemDist, piece._topDist};
}

bool SystemPlacesCommand::PutBack(Piece& piece, const SystemPlaces& places)
{
    piece._systemPositions = places.systems;
    piece._fixedPageFrames = places.frames;
    piece._systemDist = places.systemDist;
    piece._topDist = places.topDist;
    piece.SetUpdateFlags(Piece::kPages);
    // No bar and no line changed: the systems are placed on the pages again, and nothing else.
    if (StandsLaidOutAndSettled(*_doc, piece)) {
        LayOutToldBars(*_doc, piece, 0, -1);
        return true;
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
    _doc->RequestReformat();
    return true;
}

// -- PlaySettingsCommand

PlaySettingsCommand::PlaySettingsCommand(Piece* piece, const char* caption) : PieceStateCommand(piece, caption)
{
    TakeBefore();
}

PlaySettings PlaySettingsCommand::KeptOf(const Piece& piece) const
{
    return PlaySettings{piece._playSettings, piece._midiChannels};
}

bool PlaySettingsCommand::PutBack(Piece& piece, const PlaySettings& settings)
{
    piece._playSettings = settings.play;
    piece._midiChannels = settings.channels;
    piece._midiTracksValid = false;
    return true;
}

// -- SwingMarksCommand

SwingMarksCommand::SwingMarksCommand(Piece* piece, const char* caption) : PieceStateCommand(piece, caption)
{
    TakeBefore();
}

std::vector<unsigned char> SwingMarksCommand::KeptOf(const Piece& piece) const
{
    std::vector<unsigned char> marks;
    for (int b = 0; b <= piece.NumBars(); ++b)
        marks.push_back(piece.GetBarList().GetBar(static_cast<unsigned>(b))->_swing);
    return marks;
}

bool SwingMarksCommand::PutBack(Piece& piece, const std::vector<unsigned char>& marks)
{
    if (marks.size() != static_cast<size_t>(piece.NumBars()) + 1)
        return false;
    for (int b = 0; b <= piece.NumBars(); ++b)
        piece.GetBarList().GetBar(static_cast<unsigned>(b))->_swing = marks[static_cast<size_t>(b)];
    piece._midiTracksValid = false;
    return true;
}

// -- BarlineGroupsCommand

BarlineGroupsCommand::BarlineGroupsCommand(Piece* piece, const char* caption) : PieceStateCommand(piece, caption)
{
    TakeBefore();
}

BarlineGroups BarlineGroupsCommand::KeptOf(const Piece& piece) const
{
    BarlineGroups groups;
    for (const auto& grouping : piece._vBarlineGroups)
        groups.groupings.push_back(*grouping);
    for (int b = 0; b <= piece.NumBars(); ++b)
        groups.bars.push_back(piece.GetBarList().GetBar(static_cast<unsigned>(b))->_barlineGroup);
    return groups;
}

bool BarlineGroupsCommand::PutBack(Piece& piece, const BarlineGroups& groups)
{
    if (groups.bars.size() != static_cast<size_t>(piece.NumBars()) + 1)
        return false;
    piece._vBarlineGroups.clear();
    for (const StaffGrouping& grouping : groups.groupings)
        piece._vBarlineGroups.push_back(std::make_unique<StaffGrouping>(grouping));
    for (int b = 0; b <= piece.NumBars(); ++b)
        piece.GetBarList().GetBar(static_cast<unsigned>(b))->_barlineGroup = groups.bars[static_cast<size_t>(b)];
    piece.UpdateStaffGroupings();
    piece.RefreshSystemGroups();
    return true;
}

// -- BracketGroupsCommand

BracketGroupsCommand::BracketGroupsCommand(Piece* piece, const char* caption) : PieceStateCommand(piece, caption)
{
    TakeBefore();
}

BracketGroups BracketGroupsCommand::KeptOf(const Piece& piece) const
{
    BracketGroups groups;
    if (piece._bracketGroup)
        groups.brackets = *piece._bracketGroup;
    if (piece._braceGroup)
        groups.braces = *piece._braceGroup;
    // The mover marks the group it drags before the step begins: a group put back is not marked.
    groups.brackets._marked = -1;
    groups.braces._marked = -1;
    return groups;
}

bool BracketGroupsCommand::PutBack(Piece& piece, const BracketGroups& groups)
{
    if (!piece._bracketGroup || !piece._braceGroup)
        return false;
    *piece._bracketGroup = groups.brackets;
    *piece._braceGroup = groups.braces;
    piece.UpdateStaffGroupings();
    if (LayOutChangedBrackets(*_doc, piece))
        _doc->RequestReformat();
    return true;
}

bool LayOutChangedBrackets(Doc& doc, Piece& piece)
{
    const bool settled = StandsLaidOutAndSettled(doc, piece);
    if (!piece.RefreshBracketGroups() && settled)
        return false;
    if (!settled) {
        piece.SetUpdateFlags(Piece::kAllFormatting);
        return true;
    }
    // A wider or narrower room before the systems changes every line's width: the lines are
    // broken again over the bars as they stand.
    piece.SetUpdateFlags(Piece::kLineBreaks | Piece::kJustify | Piece::kPages);
    doc.ReformatActivePiece();
    return false;
}

// -- BarNumberStavesCommand

BarNumberStavesCommand::BarNumberStavesCommand(Piece* piece, const char* caption)
    : PieceStateCommand(piece, caption)
{
    TakeBefore();
}

std::vector<bool> BarNumberStavesCommand::KeptOf(const Piece& piece) const
{
    std::vector<bool> switches;
    for (int s = 0; s < piece.NumStaves(); ++s)
        switches.push_back(piece.GetStaff(s)->_showBarNumbers);
    return switches;
}

bool BarNumberStavesCommand::PutBack(Piece& piece, const std::vector<bool>& switches)
{
    if (switches.size() != static_cast<size_t>(piece.NumStaves()))
        return false;
    for (int s = 0; s < piece.NumStaves(); ++s)
        piece.GetStaff(s)->_showBarNumbers = switches[static_cast<size_t>(s)];
    return true;
}

// -- BarNumberDisplayCommand

BarNumberDisplayCommand::BarNumberDisplayCommand(Piece* piece, const char* caption)
    : PieceStateCommand(piece, caption)
{
    TakeBefore();
}

BarNumberDisplay BarNumberDisplayCommand::KeptOf(const Piece& piece) const
{
    return BarNumberDisplay{piece._barNumbersAtLine, piece._barNumbersOnScreen, piece._barNumbersAtBar};
}

bool BarNumberDisplayCommand::PutBack(Piece& piece, const BarNumberDisplay& display)
{
    if (SetBarNumberDisplay(*_doc, piece, display))
        _doc->RequestReformat();
    return true;
}

bool SetBarNumberDisplay(Doc& doc, Piece& piece, const BarNumberDisplay& display)
{
    const bool settled = StandsLaidOutAndSettled(doc, piece);
    const bool numbersMove = display.atLine != piece._barNumbersAtLine || display.atBar != piece._barNumbersAtBar;
    piece._barNumbersAtLine = display.atLine;
    piece._barNumbersOnScreen = display.onScreen;
    piece._barNumbersAtBar = display.atBar;
    if (!numbersMove)
        return false;
    piece.UpdateBarNumberVisibility();
    if (!settled) {
        piece.SetUpdateFlags(Piece::kAllFormatting);
        return true;
    }
    piece.SetUpdateFlags(Piece::kPages);
    doc.ReformatActivePiece();
    return false;
}

// -- BarNumberPlacesCommand

BarNumberPlacesCommand::BarNumberPlacesCommand(Piece* piece, const char* caption)
    : PieceStateCommand(piece, caption)
{
    TakeBefore();
}

BarNumberPlaces BarNumberPlacesCommand::KeptOf(const Piece& piece) const
{
    BarNumberPlaces places;
    places.start = piece._startBarNumPos;
    places.other = piece._barNumPos;
    for (int b = 0; b < piece.NumBars(); ++b)
        places.bars.push_back(piece.GetBarList().GetBar(static_cast<unsigned>(b))->_numberOffset);
    return places;
}

bool BarNumberPlacesCommand::PutBack(Piece& piece, const BarNumberPlaces& places)
{
    if (places.bars.size() != static_cast<size_t>(piece.NumBars()))
        return false;
    const bool settled = StandsLaidOutAndSettled(*_doc, piece);
    piece._startBarNumPos = places.start;
    piece._barNumPos = places.other;
    for (int b = 0; b < piece.NumBars(); ++b)
        piece.GetBarList().GetBar(static_cast<unsigned>(b))->_numberOffset = places.bars[static_cast<size_t>(b)];
    if (settled) {
        piece.SetUpdateFlags(Piece::kPages);
        _doc->ReformatActivePiece();
    } else {
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
    return true;
}

// -- MidiDataCommand

MidiDataCommand::MidiDataCommand(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first,
                                 int last)
    : PieceStateCommand(piece, caption), _firstStaff(firstStaff), _lastStaff(lastStaff), _first(first), _last(last)
{
    TakeBefore();
}

MidiData MidiDataCommand::KeptOf(const Piece& piece) const
{
    MidiData kept;
    for (int s = std::max(_firstStaff, 0); s <= _lastStaff && s < piece.NumStaves(); ++s)
        for (const Voice* voice : piece.GetStaff(s)->_voices)
            for (const Event* e = voice->GetFirstEvent(); e && e->_ibar <= _last; e = e->_next) {
                if (e->_ibar < _first)
                    continue;
                kept.events.push_back(e->_midi);
                const auto* chord = dynamic_cast<const SONote*>(e);
                const int heads = chord ? chord->GetNoteCount() : 0;
                kept.heads.push_back(heads);
                for (int k = 0; k < heads; ++k) {
                    const Note& head = chord->GetNote(k);
                    kept.data.push_back({head._dta, head._dte, head._vel});
                }
            }
    return kept;
}

bool MidiDataCommand::PutBack(Piece& piece, const MidiData& kept)
{
    // The events must stand as the edit found and left them: the data goes back by their order.
    const MidiData standing = KeptOf(piece);
    if (standing.heads != kept.heads) {
        ShowUndoStepImpossible();
        return false;
    }
    size_t event = 0, data = 0;
    for (int s = std::max(_firstStaff, 0); s <= _lastStaff && s < piece.NumStaves(); ++s)
        for (Voice* voice : piece.GetStaff(s)->_voices) {
            for (Event* e = voice->GetFirstEvent(); e && e->_ibar <= _last; e = e->_next) {
                if (e->_ibar < _first)
                    continue;
                e->_midi = kept.events[event];
                auto* chord = dynamic_cast<SONote*>(e);
                for (int k = 0; k < kept.heads[event]; ++k) {
                    Note& head = chord->GetNote(k);
                    const MidiData::Head& h = kept.data[data++];
                    head._dta = h.dta;
                    head._dte = h.dte;
                    head._vel = h.vel;
                }
                ++event;
            }
            voice->MarkPlaybackOutdated();
        }
    piece._midiTracksValid = false;
    _doc->NotifyDocChanged();
    return true;
}

int MidiDataCommand::GetSize() const
{
    const auto size = [](const MidiData& k) {
        return k.events.size() * sizeof(MidiChange) + k.heads.size() * sizeof(int)
               + k.data.size() * sizeof(MidiData::Head);
    };
    return static_cast<int>(sizeof(*this) + size(_before) + size(_after));
}
