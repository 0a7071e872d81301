// ActionCommand.cpp: running the pool's handlers as undoable commands.
#include "commands/pool/ActionCommand.h"

#include "commands/selection/SLInterpreter.h"
#include "document/Snapshots.h"
#include "document/Doc.h"
#include "document/DocCommandMethods.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <cstdint>

#include <stdexcept>
#include <string>

namespace {

int theRunning = 0;

class RunningScope
{
public:
    RunningScope() { ++theRunning; }
    ~RunningScope() { --theRunning; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

lua_State* NeedArgs(const LuaArgs& args, const char* caption)
{
    // Run by name without its prompting command there is nothing to read.
    if (!args)
        throw std::runtime_error(std::string("The command \"") + caption + "\" was given no arguments.");
    return args.get();
}

// The bars the piece's selection covers, the ranges' and the blocks'; false without a selection.
bool SelectedBars(const Piece& piece, int& first, int& last)
{
    first = piece.NumBars();
    last = -1;
    for (const EventRange& range : piece._selectedRanges) {
        if (!range.first || !range.last)
            return false;
        const int a = range.first->_ibar, b = range.last->_ibar;
        first = std::min({first, a, b});
        last = std::max({last, a, b});
    }
    for (const SelectedBlock& block : piece._selectedBlocks) {
        first = std::min(first, static_cast<int>(block.firstBar));
        last = std::max(last, static_cast<int>(block.lastBar));
    }
    first = std::max(first, 0);
    last = std::min(last, piece.NumBars() - 1);
    return first <= last;
}

// Whether the piece stands laid out with nothing waiting for the layout: only then is what
// one edit tells all there is to lay out again.
bool LaidOutAndSettled(const Doc& doc, const Piece& piece)
{
    return piece.FindLayout() && piece.NumSystems() > 0 && !doc._reformatPending
           && !piece.TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify | Piece::kIndent
                                     | Piece::kBarWidths)
           && !piece._editedBarsKnown;
}

// Whether a bar of the piece (the closing one too) holds a jump list, whose bar indexes a bar edit
// rewrites.
bool HoldsJumpLists(const Piece& piece)
{
    for (int b = 0; b <= piece.NumBars(); ++b)
        if (piece.GetBarList().GetBar(static_cast<unsigned>(b))->HasJumpList())
            return true;
    return false;
}

// Puts a staff's clefs back as they were kept; where they stand so already, the staff keeps what
// its layout made of them. Otherwise the staff's bars and the events a change stands at follow
// the clefs in the next preparation, as after the edit.
void PutBackClefs(MasterStaff& staff, const Clef& start, const std::vector<ClefChange>& changes)
{
    const auto same = [](const ClefChange& a, const ClefChange& b) {
        return a.bar == b.bar && a.time == b.time && a.clef == b.clef && a.atBar == b.atBar && a.pos == b.pos
               && a.relpos == b.relpos && a.userpos == b.userpos;
    };
    if (staff._startClef == start
        && std::equal(staff._clefChanges.begin(), staff._clefChanges.end(), changes.begin(), changes.end(), same))
        return;
    staff._startClef = start;
    staff._clefChanges = changes;
    staff.InvalidateClefs();
}

} // namespace

ActionCommand::ActionCommand(Doc* doc, const char* caption) : DocCommand(doc), _caption(caption ? caption : "") {}

bool ActionCommand::IsRunning() { return theRunning > 0; }

bool ActionCommand::RunGuarded()
{
    RunningScope running;
    return RunTellingBars();
}

bool ActionCommand::RunTellingBars()
{
    _editedFirst = 0;
    _editedLast = -1;
    // A command run inside another belongs to that one's step and layout.
    Piece* piece = _selectedBarsOnly && theRunning == 1 ? ActivePiece() : nullptr;
    int first = 0, last = -1;
    if (!piece || !LaidOutAndSettled(*_doc, *piece) || !ToldBars(*piece, first, last))
        return Run();
    if (_callerLaysOut) {
        // The caller tells these bars to the window's layout; the Undo lays them out again.
        const bool ran = Run();
        _editedFirst = first;
        _editedLast = last;
        return ran;
    }
    piece->NoteEditedBars(first, last);
    _editedFirst = first;
    _editedLast = last;
    bool ran = false;
    try {
        ran = Run();
    } catch (...) {
        piece->_editedBarsKnown = false;
        throw;
    }
    // The handler may have laid the piece out itself (and used the told bars); what is left
    // waits no longer: the piece is laid out and placed on its pages now.
    if (ActivePiece() != piece) {
        piece->_editedBarsKnown = false;
        return ran;
    }
    if (piece->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify)) {
        _doc->ReformatActivePiece();
    } else {
        piece->_editedBarsKnown = false;
        if (piece->TestUpdateFlags(Piece::kPages) || _doc->_reformatPending) {
            ThePieceFormatter().BreakIntoPages(*piece);
            _doc->ReformatDocumentVertical();
        }
    }
    return ran;
}

bool ActionCommand::ToldBars(const Piece& piece, int& first, int& last) const
{
    if (_scopeStaff >= 0) {
        first = std::max(_scopeFirst, 0);
        last = std::min(_scopeLast, piece.NumBars() - 1);
        return first <= last;
    }
    if (!SelectedBars(piece, first, last))
        return false;
    if (_barBefore && first > 0)
        --first;
    return true;
}

bool ActionCommand::Undo()
{
    if (!_recordsBefore.empty())
        return RestoreStaffRecords(_recordsBefore);
    if (UndoBarMove())
        return true;
    if (_keepsBarsOnly) {
        // A run that moved no bars (none could be put in) changed nothing; otherwise, without the
        // document's snapshot nothing else can put the bars back.
        if (_barMove.count == 0 && _barMove.firstStaff < 0)
            return true;
        ShowUndoStepImpossible();
        return false;
    }
    if (_keptClefsOnly) {
        // The clefs put back; the staves' bars and notes follow them in the piece's whole layout.
        if (_selection.piece < 0 || !_doc->IsValidPieceIndex(_selection.piece))
            return false;
        Piece& piece = *_doc->GetPiece(_selection.piece);
        RestoreStaffClefs(piece);
        RestoreSelection();
        piece._keepLineBreaks = false;
        piece.SetUpdateFlags(Piece::kAllFormatting);
        return true;
    }
    if (!_voicesBefore.empty())
        return RestoreSelectedBars() || RestoreSelectedVoices();
    // The document stands as the command left it: only the pieces and voices that differ
    // from the snapshot before it are read back.
    const std::string current = TheSnapshots().TakeDoc(*_doc);
    TheSnapshots().RestoreDocChanges(*_doc, _before, current);
    // A piece that got voices back is laid out whole, as a piece read anew is: what its last
    // layout kept for the bars went with the voices replaced. The piece view keeps its one
    // system until it lays the piece out again.
    if (!_doc->IsPieceView())
        for (int i = 0; i < _doc->NumPieces(); ++i) {
            Piece& piece = *_doc->GetPiece(i);
            if (piece.TestUpdateFlags(Piece::kPrepareBars))
                piece._format.reset();
        }
    return true;
}

bool ActionCommand::Execute()
{
    RecordSelection();
    _before.clear();
    _recordsBefore.clear();
    _recordsAfter.clear();
    if (_staffRecordsOnly && TakeStaffRecords(_recordsBefore)) {
        _voicesBefore.clear();
        try {
            const bool ran = RunGuarded();
            if (!TakeStaffRecords(_recordsAfter)) {
                RestoreStaffRecords(_recordsBefore);
                return false;
            }
            return ran;
        } catch (...) {
            RestoreStaffRecords(_recordsBefore);
            throw;
        }
    }
    // The bars a block over every staff puts in or takes out, for the Undo to take them out or put
    // them back.
    _barMove = BarMove();
    _takenOut.Clear();
    _voltasBefore.clear();
    _signsBefore.clear();
    _keepsBarsOnly = false;
    const bool voicesOnly = TakeSelectedVoices();
    Piece* piece = _movesBlockBars && !voicesOnly ? ActivePiece() : nullptr;
    const SelectedBlock block =
        piece && !piece->_selectedBlocks.empty() ? piece->_selectedBlocks.front() : SelectedBlock{0, 0, -1, -1};
    const bool blockOverAll = piece && block.firstStaff <= 0 && block.lastStaff + 1 >= piece->NumStaves()
                              && block.firstBar <= block.lastBar;
    const bool someStaves = piece && !blockOverAll && block.firstStaff >= 0 && block.firstStaff <= block.lastStaff
                            && block.lastStaff < piece->NumStaves();
    const int barsBefore = piece ? piece->NumBars() : 0;
    if (blockOverAll || someStaves)
        for (int b = 0; b <= barsBefore; ++b) {
            const MasterBar& bar = *piece->GetBarList().GetBar(static_cast<unsigned>(b));
            _signsBefore.push_back({bar._key, bar._previousKey, bar._keyChange, bar._meterChange, bar._barlineType,
                                    bar._rehearsalMark});
        }
    // Across every staff of a flowing piece laid out, what the Undo needs is all the step keeps:
    // the bars taken out with all that stands in them (or, for bars put in, nothing of them), the
    // signs above and the voltas. The Undo puts them back into the piece that stands; the lines
    // the user fixed, the page frames a deletion clears and the jump lists a deletion rewrites
    // are not kept so, and such a step keeps the whole document. Empty bars put in on some
    // staves only keep as little: their Undo moves the staves' events back and takes the bars the
    // piece took at its end, as long as every one of those bars fitted under the bar limit.
    const int blockWidth = block.lastBar - block.firstBar + 1;
    const bool someStavesFit =
        someStaves && blockWidth >= 1
        && (_takesOutBlockBars || barsBefore + blockWidth * (block.lastStaff - block.firstStaff + 1) <= Piece::kMaxBars);
    if ((blockOverAll || someStavesFit) && LaidOutAndSettled(*_doc, *piece) && !_doc->IsPieceView()
        && piece->IsFlowing() && !piece->HasFixedLines() && piece->_fixedPageFrames.NumFrames() == 0
        && !HoldsJumpLists(*piece)) {
        const int a = std::clamp(static_cast<int>(block.firstBar), 0, barsBefore - 1);
        const int b = std::clamp(static_cast<int>(block.lastBar), a, barsBefore - 1);
        // Taken out of some staves, the bars' contents are kept with those staves' records.
        _keepsBarsOnly = !_takesOutBlockBars
                         || (someStaves ? _takenOut.KeepStaves(*piece, a, b, block.firstStaff, block.lastStaff)
                                        : _takenOut.Keep(*piece, a, b));
        if (_keepsBarsOnly && !_takesOutBlockBars)
            for (const auto& volta : piece->_voltas)
                _voltasBefore.push_back(std::make_unique<Volta>(*volta));
    }
    if (!voicesOnly && !_keepsBarsOnly)
        _before = TheSnapshots().TakeDoc(*_doc);
    try {
        const bool ran = RunGuarded();
        if ((blockOverAll || someStaves) && ActivePiece() == piece && piece->NumBars() != barsBefore) {
            _barMove.count = piece->NumBars() - barsBefore;
            _barMove.barsAfter = piece->NumBars();
            _barMove.at = _barMove.count > 0 ? std::min(static_cast<int>(block.firstBar), barsBefore)
                                             : std::clamp(static_cast<int>(block.firstBar), 0, barsBefore - 1);
            if (someStaves) {
                _barMove.firstStaff = block.firstStaff;
                _barMove.lastStaff = block.lastStaff;
                _barMove.width = block.lastBar - block.firstBar + 1;
            }
        } else if (someStaves && _takenOut.HoldsStaves() && ActivePiece() == piece && piece->NumBars() == barsBefore) {
            // The staves' events moved back over the bars taken out; the piece kept its bars.
            _barMove.at = _takenOut.First();
            _barMove.barsAfter = barsBefore;
            _barMove.firstStaff = block.firstStaff;
            _barMove.lastStaff = block.lastStaff;
            _barMove.width = _takenOut.Count();
        }
        return ran;
    } catch (...) {
        // Half an edit must not stay behind: the document goes back to its snapshot. (A step that
        // keeps only the bars has none: the bar edits check their places before they change
        // anything, and what throws later leaves the piece for its whole layout.)
        if (_keepsBarsOnly) {
            if (Piece* active = ActivePiece()) {
                active->_editedBarsKnown = false;
                active->SetUpdateFlags(Piece::kAllFormatting);
            }
        } else if (_keptClefsOnly) {
            if (Piece* active = ActivePiece()) {
                RestoreStaffClefs(*active);
                active->_editedBarsKnown = false;
                active->SetUpdateFlags(Piece::kAllFormatting);
            }
        } else if (_voicesBefore.empty()) {
            TheSnapshots().RestoreDoc(*_doc, _before);
        } else {
            RestoreSelectedVoices();
        }
        throw;
    }
}

int ActionCommand::GetSize() const
{
    size_t size = _before.size() + (_takenOut.Holds() ? _takenOut.Size() : 0);
    for (const std::string& voice : _voicesBefore)
        size += voice.size();
    for (const std::string& bars : _barsBefore)
        size += bars.size();
    for (const StaffClefs& kept : _clefsBefore)
        size += sizeof(kept) + kept.changes.size() * sizeof(ClefChange);
    return static_cast<int>(size);
}

bool ActionCommand::UndoBarMove()
{
    // Bars put in are taken out again; bars taken out across every staff come back from what the
    // step kept of them.
    const BarMove move = _barMove;
    const bool putBack = move.count < 0 && move.firstStaff < 0 && _takenOut.Holds() && _takenOut.First() == move.at
                         && _takenOut.Count() == -move.count;
    // Taken out of some staves: their bars come back from what the step kept of them.
    const bool staffPutBack = move.count == 0 && move.firstStaff >= 0 && _takenOut.HoldsStaves()
                              && _takenOut.First() == move.at && _takenOut.Count() == move.width;
    if ((move.count <= 0 && !putBack && !staffPutBack) || !_voicesBefore.empty() || (_before.empty() && !_keepsBarsOnly)
        || !RanOnActivePiece() || (_doc->IsPieceView() && !_keepsBarsOnly))
        return false;
    Piece& piece = *ActivePiece();
    // On some staves only, each staff moved its events on by `width` bars from the place, the
    // piece taking that many bars at its end.
    const bool someStaves = move.firstStaff >= 0;
    const int staves = move.lastStaff - move.firstStaff + 1;
    if (piece.NumBars() != move.barsAfter || move.at < 0
        || (!putBack && (move.at + move.count > piece.NumBars() || move.count >= piece.NumBars()))
        || (putBack && move.at >= piece.NumBars())
        || (someStaves && !staffPutBack
            && (move.width < 1 || move.count != move.width * staves || move.lastStaff >= piece.NumStaves()
                || move.at + move.width > piece.NumBars() - move.count)))
        return false;
    // A step that kept only the bars does the reverse on a piece that waits for its layout too
    // (or shown in the piece view), and leaves the piece to its whole layout then.
    const bool told = LaidOutAndSettled(*_doc, piece) && !_doc->IsPieceView();
    if (!told && !_keepsBarsOnly)
        return false;
    // Where the piece does not come back as the snapshot holds it, the snapshot is put back and
    // the piece laid out whole. A step without the snapshot cannot: it says so.
    const auto restoreWhole = [this]() {
        if (_before.empty()) {
            ShowUndoStepImpossible();
            return true;
        }
        const std::string current = TheSnapshots().TakeDoc(*_doc);
        TheSnapshots().RestoreDocChanges(*_doc, _before, current);
        Piece* active = ActivePiece();
        for (int i = 0; i < _doc->NumPieces(); ++i) {
            Piece& restored = *_doc->GetPiece(i);
            if (restored.TestUpdateFlags(Piece::kPrepareBars) || &restored == active) {
                restored._editedBarsKnown = false;
                restored._format.reset();
                restored.SetUpdateFlags(Piece::kAllFormatting);
            }
        }
        return true;
    };
    try {
        if (putBack) {
            if (!_takenOut.PutBack(piece, move.barsAfter))
                return restoreWhole();
        } else if (staffPutBack) {
            if (!_takenOut.PutBackStaves(piece))
                return restoreWhole();
        } else if (someStaves) {
            // Each staff's events move back, and the bars it added at the end go: the closing bar
            // line stays the piece's last.
            for (int staff = move.lastStaff; staff >= move.firstStaff; --staff) {
                piece.RemoveStaffBars(move.at, move.at + move.width - 1, staff);
                piece.DeleteBars(piece.NumBars() - move.width, move.width, 2);
            }
        } else {
            // The new bars stand before the bar that stood at the place: its bar line, now the one
            // after them, is its own again.
            piece.DeleteBars(move.at, move.count, 2);
        }
        if (_keepsBarsOnly && !putBack && !staffPutBack) {
            piece._voltas.clear();
            for (const auto& volta : _voltasBefore)
                piece._voltas.push_back(std::make_unique<Volta>(*volta));
        }
        // A bar edit repairs keys and meters that do not follow on from the bar before, numbers
        // the rehearsal marks anew, and bars added at the end take the closing bar line (a score
        // read in may end in a closing bar whose key and meter are not its last bar's): they come
        // back as they stood.
        if (_signsBefore.size() == static_cast<size_t>(piece.NumBars()) + 1)
            for (int b = 0; b <= piece.NumBars(); ++b) {
                MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
                const BarSigns& signs = _signsBefore[static_cast<size_t>(b)];
                bar._key = signs.key;
                bar._previousKey = signs.previous;
                bar._keyChange = signs.keyChange;
                bar._meterChange = signs.meterChange;
                bar._rehearsalMark = signs.rehearsal;
                if (bar._barlineType != signs.barline)
                    piece.SetBarlineType(b, signs.barline);
            }
        piece._selectedBlocks = _selection.blocks;
        RestoreSelection();
        // What the layout keeps bar by bar moves back with the bars, as after the command: only
        // the bars beside the place, and the systems whose lines they change, are laid out again.
        const int at = std::clamp(move.at, 0, piece.NumBars() - 1);
        piece._keepLineBreaks = false;
        piece.SetUpdateFlags(Piece::kAllFormatting);
        if (told) {
            if (someStaves)
                piece.NoteEditedBars(std::clamp(DocCommands::FirstBarReachedByStaffMove(piece, move.firstStaff,
                                                                                         move.lastStaff, at),
                                                0, at),
                                     piece.NumBars() - 1);
            else if (putBack)
                // The bars put back and one on either side, and the bars beside them whose voices
                // came back with them (those a slur or tie reaching into them from outside ends in).
                piece.NoteEditedBars(std::clamp(std::min(at - 1, _takenOut.KeptFirst()), 0, at),
                                     std::min(std::max(at - move.count, _takenOut.KeptLast()), piece.NumBars() - 1));
            else
                piece.NoteEditedBars(std::max(at - 1, 0), at);
            _doc->ReformatActivePiece();
            piece._editedBarsKnown = false;
        }
    } catch (const std::exception&) {
        return restoreWhole();
    }
    // The snapshot also holds what the layout gives the bars (the numbers shown at the systems'
    // starts): where the step keeps one, it is held against the document laid out. A bar that
    // came back otherwise (a fixed system's, a volta's end) leaves it unlike the snapshot.
    if (!_before.empty() && TheSnapshots().TakeDoc(*_doc) != _before)
        return restoreWhole();
    _doc->NotifyDocChanged();
    return true;
}

bool ActionCommand::TakeSelectedVoices()
{
    _voicesBefore.clear();
    _barsBefore.clear();
    _barsFirst = 0;
    _barsLast = -1;
    _clefsBefore.clear();
    _keptClefsOnly = false;
    if (!_selectedVoicesOnly || _selection.piece < 0 || _selection.piece != _doc->GetActivePieceIndex())
        return false;
    Piece& piece = *_doc->GetActivePiece();
    if (_scopeStaff < 0 && piece._selectedRanges.empty() && piece._selectedBlocks.empty())
        return false;
    // Every voice of a staff the selection touches, and the voices that staff shows from
    // others: a clef change, a deletion or a wedge may reach any voice of its staff.
    std::vector<bool> staves(static_cast<size_t>(piece.NumStaves()), false);
    const auto touch = [&](int staff) {
        if (staff < 0 || staff >= piece.NumStaves())
            return false;
        staves[static_cast<size_t>(staff)] = true;
        return true;
    };
    if (_scopeStaff >= 0) {
        if (!touch(_scopeStaff))
            return false;
    } else {
        for (const EventRange& range : piece._selectedRanges) {
            const Voice* voice = range.first ? range.first->GetVoice() : nullptr;
            if (!voice || !touch(voice->GetStaffIndex()))
                return false;
        }
        for (const SelectedBlock& block : piece._selectedBlocks)
            for (int staff = block.firstStaff; staff <= block.lastStaff; ++staff)
                if (!touch(staff))
                    return false;
    }
    std::vector<const Voice*> kept;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        if (!staves[static_cast<size_t>(s)])
            continue;
        const MasterStaff& staff = *piece.GetStaff(s);
        kept.insert(kept.end(), staff._voices.begin(), staff._voices.end());
        kept.insert(kept.end(), staff._shownVoices.begin(), staff._shownVoices.end());
    }
    // A clef change also rewrites the clef changes of its staff.
    _clefsBefore.clear();
    for (int s = 0; s < piece.NumStaves(); ++s)
        if (staves[static_cast<size_t>(s)]) {
            const MasterStaff& staff = *piece.GetStaff(s);
            _clefsBefore.push_back({s, staff._startClef, staff._clefChanges});
        }
    // A step over clefs alone changes no event: the clefs are all its Undo puts back.
    if (_clefsOnly) {
        _keptClefsOnly = true;
        return true;
    }
    // A command that tells the bars of its selection keeps those bars apart too: its Undo then
    // puts them back from their own record (a voice of a long score is a megabyte to read).
    const bool keepBars = _selectedBarsOnly && !IsRunning() && ToldBars(piece, _barsFirst, _barsLast);
    // In the piece's order, each once.
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (std::find(kept.begin(), kept.end(), voice) == kept.end())
            continue;
        if (keepBars) {
            _barsBefore.emplace_back();
            _voicesBefore.push_back(TheSnapshots().TakeVoiceWithBars(*voice, _barsFirst, _barsLast, _barsBefore.back()));
        } else {
            _voicesBefore.push_back(TheSnapshots().TakeVoice(*voice));
        }
    }
    return !_voicesBefore.empty();
}

bool ActionCommand::RestoreSelectedBars()
{
    // Only the bars the command told changed: the voices outside them are as the snapshots hold
    // them, and the layout the command left stands for them.
    if (_editedFirst > _editedLast || _selection.piece < 0 || _selection.piece != _doc->GetActivePieceIndex()
        || _doc->IsPieceView())
        return false;
    Piece& piece = *_doc->GetActivePiece();
    if (!LaidOutAndSettled(*_doc, piece))
        return false;
    // The bars' own records first; where they do not serve, the bars are read from the voices.
    // Where the told bars cannot be exchanged whole (a clef's bars up to the staff's next change
    // hold slurs cut at the systems' ends), each voice takes back only the bars in which it
    // differs from its snapshot: the edit changed its events there alone, and what the told bars
    // show besides follows from the staff's clefs put back.
    int first = _editedFirst, last = _editedLast;
    const bool recorded =
        _barsFirst == _editedFirst && _barsLast == _editedLast && _barsBefore.size() == _voicesBefore.size();
    if (!(recorded && TheSnapshots().RestoreVoiceBars(*_doc, _voicesBefore, _barsBefore, _editedFirst, _editedLast))
        && !TheSnapshots().RestoreVoiceBars(*_doc, _voicesBefore, _editedFirst, _editedLast)) {
        int changedFirst = 0, changedLast = -1;
        if (!TheSnapshots().RestoreVoicesChangedBars(*_doc, _voicesBefore, changedFirst, changedLast))
            return false;
        if (changedFirst <= changedLast) {
            first = std::min(first, changedFirst);
            last = std::max(last, changedLast);
        }
    }
    RestoreStaffClefs(piece);
    RestoreSelection();
    // The systems of those bars are laid out again, as after the command; the lines may move back.
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(first, last);
    _doc->ReformatActivePiece();
    piece._editedBarsKnown = false;
    return true;
}

bool ActionCommand::RestoreSelectedVoices()
{
    if (!TheSnapshots().RestoreVoices(*_doc, _voicesBefore))
        return false;
    if (_selection.piece < 0 || !_doc->IsValidPieceIndex(_selection.piece))
        return true;
    Piece& piece = *_doc->GetPiece(_selection.piece);
    RestoreStaffClefs(piece);
    RestoreSelection();
    // The voices put back are new objects: what the last layout kept for their bars went with
    // the old ones, and the piece is laid out whole, as after any other undo.
    if (piece.TestUpdateFlags(Piece::kPrepareBars) && !_doc->IsPieceView()) {
        piece._format.reset();
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
    return true;
}

bool ActionCommand::TakeStaffRecords(std::vector<StaffRecord>& records) const
{
    records.clear();
    if (IsRunning() || _selection.piece < 0 || _selection.piece != _doc->GetActivePieceIndex())
        return false;
    const Piece& piece = *_doc->GetActivePiece();
    if (!piece._selectedRanges.empty() || piece._selectedBlocks.empty())
        return false;
    const SelectedBlock& block = piece._selectedBlocks.front();
    if (block.firstStaff < 0 || block.firstStaff > block.lastStaff || block.lastStaff >= piece.NumStaves())
        return false;
    for (int s = block.firstStaff; s <= block.lastStaff; ++s) {
        const MasterStaff& staff = *piece.GetStaff(s);
        StaffRecord record{s, staff._switches, staff._startClef, staff._clefChanges, {}};
        for (int b = 0; b < piece.NumBars(); ++b)
            record.barShifts.push_back(staff.GetStaffBar(b)->_clefShift);
        records.push_back(std::move(record));
    }
    return true;
}

bool ActionCommand::RestoreStaffRecords(const std::vector<StaffRecord>& records)
{
    if (_selection.piece < 0 || !_doc->IsValidPieceIndex(_selection.piece))
        return false;
    Piece& piece = *_doc->GetPiece(_selection.piece);
    for (const StaffRecord& kept : records)
        if (kept.staff < 0 || kept.staff >= piece.NumStaves()
            || kept.barShifts.size() != static_cast<size_t>(piece.NumBars()))
            return false;
    const bool told = _editedFirst <= _editedLast && _editedLast < piece.NumBars() && RanOnActivePiece()
                      && !_doc->IsPieceView() && LaidOutAndSettled(*_doc, piece);
    for (const StaffRecord& kept : records) {
        MasterStaff& staff = *piece.GetStaff(kept.staff);
        staff._switches = kept.switches;
        for (int b = 0; b < piece.NumBars(); ++b)
            staff.GetStaffBar(b)->_clefShift = kept.barShifts[static_cast<size_t>(b)];
        PutBackClefs(staff, kept.start, kept.changes);
    }
    // Only the bar-line groupings of the systems that hold those bars read the lists, and the
    // clef changes of those bars (and of the lead of the first, the bar before's end) the shifts.
    piece.SetUpdateFlags(Piece::kAllFormatting);
    if (told) {
        piece.NoteEditedBars(_editedFirst, _editedLast);
        _doc->ReformatActivePiece();
        piece._editedBarsKnown = false;
    }
    return true;
}

void ActionCommand::RestoreStaffClefs(Piece& piece)
{
    for (const StaffClefs& kept : _clefsBefore)
        if (kept.staff >= 0 && kept.staff < piece.NumStaves())
            PutBackClefs(*piece.GetStaff(kept.staff), kept.start, kept.changes);
}

void ActionCommand::SetStaffScope(int staff, int first, int last)
{
    _scopeStaff = staff;
    _scopeFirst = first;
    _scopeLast = last;
    _selectedBarsOnly = _selectedVoicesOnly = _callerLaysOut = true;
}

bool ActionCommand::Redo()
{
    // The lists the run left, put back as they were: the selection may have moved since.
    if (!_recordsAfter.empty())
        return RestoreStaffRecords(_recordsAfter);
    // Nobody else lays out what a Redo changes.
    _callerLaysOut = false;
    RestoreSelection();
    return RunGuarded();
}

void ActionCommand::RecordSelection()
{
    _selection = SelectionRecord();
    if (IsRunning() || _doc->GetActivePieceIndex() < 0)
        return;
    const Piece& piece = *_doc->GetActivePiece();
    for (const EventRange& range : piece._selectedRanges) {
        const Voice* voice = range.first ? range.first->GetVoice() : nullptr;
        if (!voice || !range.last || voice->GetStaffIndex() > 255 || voice->GetVoiceIndex() > 255)
            return;
        const int bar = range.first->_ibar;
        // The first event counted from the first event of its bar.
        int skip = 0;
        const Event* e = bar < voice->GetBarCount() ? voice->GetBarRecord(bar)._first : nullptr;
        for (; e && e != range.first && e->_ibar <= bar; e = e->_next)
            ++skip;
        if (e != range.first || skip > INT16_MAX || range.Count() > INT16_MAX)
            return;
        StoredSelection record;
        record.staff = static_cast<uint8_t>(voice->GetStaffIndex());
        record.voice = static_cast<uint8_t>(voice->GetVoiceIndex());
        record.bar = static_cast<int16_t>(bar);
        record.first = static_cast<int16_t>(skip);
        record.count = static_cast<int16_t>(range.Count());
        _selection.ranges.push_back(record);
    }
    _selection.blocks = piece._selectedBlocks;
    _selection.piece = _doc->GetActivePieceIndex();
}

void ActionCommand::RestoreSelection()
{
    // Only selected events need it: the snapshot keeps the selected blocks.
    if (_selection.piece < 0 || _selection.piece != _doc->GetActivePieceIndex() || _selection.ranges.empty())
        return;
    Piece& piece = *_doc->GetActivePiece();
    piece._selectedRanges.clear();
    for (const StoredSelection& record : _selection.ranges)
        piece.SelectEventsFromRecord(record);
    piece._selectedBlocks = _selection.blocks;
}

bool ActionCommand::RanOnActivePiece() const
{
    return _selection.piece >= 0 && _selection.piece == _doc->GetActivePieceIndex();
}

Piece* ActionCommand::ActivePiece() const { return _doc->GetActivePieceIndex() < 0 ? nullptr : _doc->GetActivePiece(); }

CmdSetClefChangeAt::CmdSetClefChangeAt(Doc* doc, const char* caption, int staff, const BarTime& at, int clef,
                                       int first, int last)
    : ActionCommand(doc, caption), _staff(staff), _at(at), _clef(clef)
{
    SetStaffScope(staff, first, last);
    SetChangesClefsOnly(true);
}

bool CmdSetClefChangeAt::Run()
{
    Piece* piece = ActivePiece();
    if (!piece || _staff < 0 || _staff >= piece->NumStaves())
        return false;
    if (_start) {
        if (_clef < 0 || piece->SetStartClef(_staff, Clef(_clef)) < 0)
            return false;
    } else if (_clef >= 0) {
        piece->SetClefChange(_staff, Clef(_clef), _at);
    } else {
        MasterStaff& staff = *piece->GetStaff(_staff);
        if (!staff.HasClefChangeAt(_at))
            return false;
        piece->RemoveClefChange(_staff, _at);
        // The event the change stood at loses the clef's room (the staff's next preparation
        // takes the mark off it and lays it out again).
        staff.InvalidateClefs();
    }
    // The clef may move the line breaks, as the tool's edit always could.
    piece->_keepLineBreaks = false;
    piece->SetUpdateFlags(Piece::kAllFormatting);
    // Told, the layout of those bars keeps the other staves' notes where they stand.
    // (The run's own bars are those of its scope: the edited ones are set after the run.)
    if (int first = 0, last = -1; _told && ToldBars(*piece, first, last))
        piece->NoteClefsOnlyEdited(_staff, first, last);
    return true;
}

bool CmdSetClefChangeAt::Redo()
{
    // Told its bars only on a piece that stands laid out, as any step's Redo is.
    const Piece* piece = ActivePiece();
    _told = piece && LaidOutAndSettled(*_doc, *piece);
    return ActionCommand::Redo();
}

bool CmdSetClefChangeAt::Undo()
{
    Piece* piece = ActivePiece();
    const int first = EditedFirstBar(), last = EditedLastBar();
    if (!KeepsClefsOnly() || first > last || !piece || !RanOnActivePiece() || _doc->IsPieceView() || _staff < 0
        || _staff >= piece->NumStaves() || !LaidOutAndSettled(*_doc, *piece))
        return ActionCommand::Undo();
    RestoreStaffClefs(*piece);
    RestoreSelection();
    piece->_keepLineBreaks = false;
    piece->SetUpdateFlags(Piece::kAllFormatting);
    piece->NoteEditedBars(first, last);
    piece->NoteClefsOnlyEdited(_staff, first, last);
    _doc->ReformatActivePiece();
    piece->_editedBarsKnown = false;
    return true;
}

bool CmdDocMethod::Run()
{
    _handler(*_doc);
    return true;
}

bool CmdPieceMethodI::Run()
{
    Piece* piece = ActivePiece();
    if (!piece)
        return false;
    ExecuteSLCommand(*piece, _opcode);
    return true;
}

bool CmdPieceMethod::Run()
{
    Piece* piece = ActivePiece();
    if (!piece)
        return false;
    _handler(*piece);
    return true;
}

bool CmdPieceMethodL::Run()
{
    Piece* piece = ActivePiece();
    if (!piece)
        return false;
    _handler(*piece, NeedArgs(_args, _caption));
    return true;
}

bool CmdDocMethodL::Run()
{
    _handler(*_doc, NeedArgs(_args, _caption));
    return true;
}
