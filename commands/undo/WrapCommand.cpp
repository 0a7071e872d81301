// WrapCommand.cpp: the serialising wrap commands.
#include "commands/undo/WrapCommand.h"

#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/EventLyricLayout.h"
#include "voices/LyricsOwnership.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

long long theStepsBegun = 0;


} // namespace

StepMark StepMark::Now()
{
    return {theStepsBegun, TheUndoManager().PushCount()};
}

WrapCommand::WrapCommand(Doc* doc, const char* caption)
    : DocCommand(doc), _caption(caption ? caption : ""), _begunAs(++theStepsBegun),
      _pushedAtBegin(TheUndoManager().PushCount())
{
}

void WrapCommand::CountAsBegunNow()
{
    _begunAs = ++theStepsBegun;
}

// -- DocWrapCommand

DocWrapCommand::DocWrapCommand(Doc* doc, const char* caption) : WrapCommand(doc, caption)
{
    TAVRIN_ASSERT(doc != nullptr);
    if (!AppSettings::_noUndo)
        _before = TheSnapshots().TakeDoc(*_doc);
}

void DocWrapCommand::TakeAfterSnapshot()
{
    if (!AppSettings::_noUndo)
        _after = TheSnapshots().TakeDoc(*_doc);
}

bool DocWrapCommand::Undo()
{
    if (AppSettings::_noUndo || _before.empty())
        return false;
    TheSnapshots().RestoreDocChanges(*_doc, _before, _after);
    return true;
}

bool DocWrapCommand::Redo()
{
    if (AppSettings::_noUndo || _after.empty())
        return false;
    TheSnapshots().RestoreDocChanges(*_doc, _after, _before);
    return true;
}

// -- PieceWrapCommand

PieceWrapCommand::PieceWrapCommand(Piece* piece, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _piece(piece)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _wholeDoc = piece->_placement != VListElement::kFlow;
    if (!AppSettings::_noUndo)
        _before = _wholeDoc ? TheSnapshots().TakeDoc(*_doc) : TheSnapshots().TakePiece(*piece);
}

void PieceWrapCommand::TakeAfterSnapshot()
{
    if (!AppSettings::_noUndo)
        _after = _wholeDoc ? TheSnapshots().TakeDoc(*_doc) : TheSnapshots().TakePiece(*_piece);
}

// The document stands at `current` (the other snapshot): only what differs comes back.
bool PieceWrapCommand::Restore(const std::string& bytes, const std::string& current)
{
    if (AppSettings::_noUndo || bytes.empty())
        return false;
    if (_wholeDoc) {
        TheSnapshots().RestoreDocChanges(*_doc, bytes, current);
        return true;
    }
    if (TheSnapshots().RestorePieceChanges(*_doc, bytes, current))
        return true;
    ShowUndoStepImpossible();
    return false;
}

bool PieceWrapCommand::Undo() { return Restore(_before, _after); }
bool PieceWrapCommand::Redo() { return Restore(_after, _before); }

// -- VoiceWrapCommand

namespace {
Doc* DocOfVoice(Voice* voice)
{
    Piece* piece = voice ? voice->GetPiece() : nullptr;
    return piece ? piece->_pDoc : nullptr;
}
} // namespace

VoiceWrapCommand::VoiceWrapCommand(Voice* voice, const char* caption, int first, int last)
    : WrapCommand(DocOfVoice(voice), caption), _voice(voice)
{
    TAVRIN_ASSERT(voice != nullptr && _doc != nullptr);
    Piece* piece = voice->GetPiece();
    _pieceIndex = _doc->GetPieceIndex(piece);
    _staff = voice->GetStaffIndex();
    if (piece && _staff >= 0 && _staff < piece->NumStaves()) {
        const auto& list = piece->GetStaff(_staff)->_voices;
        const auto at = std::find(list.begin(), list.end(), voice);
        if (at != list.end())
            _index = static_cast<int>(at - list.begin());
    }
    _settledAtBegin = piece && StandsLaidOutAndSettled(*_doc, *piece);
    const std::pair<int, int> lines = voice->LyricLinesHeld();
    _lyricLines = lines.first;
    _emptyLyricLines = lines.second;
    _spanTails = voice->_spanTailCount;
    _beamTails = voice->_beamTailCount;
    _tieTails = voice->_tieTailCount;
    if (first <= last) {
        _before = TheSnapshots().TakeVoiceWithBars(*voice, first, last, _beforeBars);
        if (!_beforeBars.empty()) {
            _barsFirst = first;
            _barsLast = last;
        }
    } else {
        _before = TheSnapshots().TakeVoice(*voice);
    }
}

bool VoiceWrapCommand::WidenKeptBars(int first, int last)
{
    if (_beforeBars.empty())
        return false;
    if (first >= _barsFirst && last <= _barsLast)
        return true;
    first = std::min(first, _barsFirst);
    last = std::max(last, _barsLast);
    if (!TheSnapshots().WidenVoiceBars(*_voice, _beforeBars, first, last)) {
        _barsFirst = 0;
        _barsLast = -1;
        return false;
    }
    _barsFirst = first;
    _barsLast = last;
    return true;
}

void VoiceWrapCommand::TakeAfterSnapshot()
{
    if (_beforeBars.empty()) {
        _after = TheSnapshots().TakeVoice(*_voice);
        return;
    }
    _after = TheSnapshots().TakeVoiceWithBars(*_voice, _barsFirst, _barsLast, _afterBars);
    if (_afterBars.empty()) {
        // The edit left something reaching across the kept bars' ends: neither record serves.
        _beforeBars.clear();
        _barsFirst = 0;
        _barsLast = -1;
    }
}

bool VoiceWrapCommand::RestoreKeptBars(std::string& bytes, std::string& bars)
{
    if (bars.empty() || _barsFirst > _barsLast || !_doc->IsValidPieceIndex(_pieceIndex))
        return false;
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    if (!StandsLaidOutAndSettled(*_doc, piece))
        return false;
    // The bars' record goes in, and the voice with it must be the one the step kept, whole. The
    // step's records are lent to the call, not copied: a voice of a long score is a megabyte.
    struct Lent
    {
        std::string& bytes;
        std::string& bars;
        std::vector<std::string> voices, records;
        Lent(std::string& v, std::string& b) : bytes(v), bars(b), voices(1), records(1)
        {
            voices[0].swap(bytes);
            records[0].swap(bars);
        }
        ~Lent()
        {
            bytes.swap(voices[0]);
            bars.swap(records[0]);
        }
    } lent(bytes, bars);
    if (!TheSnapshots().RestoreVoiceBars(*_doc, lent.voices, lent.records, _barsFirst, _barsLast))
        return false;
    LayOutToldBars(*_doc, piece, _barsFirst, _barsLast);
    return true;
}

bool VoiceWrapCommand::RestoreChangedBars(const std::string& bytes)
{
    if (!_doc->IsValidPieceIndex(_pieceIndex))
        return false;
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    if (!StandsLaidOutAndSettled(*_doc, piece))
        return false;
    const Voice* standing = nullptr;
    if (_staff >= 0 && _staff < piece.NumStaves() && _index >= 0
        && _index < static_cast<int>(piece.GetStaff(_staff)->_voices.size()))
        standing = piece.GetStaff(_staff)->_voices[static_cast<size_t>(_index)];
    int first = 0, last = -1;
    if (!TheSnapshots().RestoreVoiceChangedBars(*_doc, bytes, first, last))
        return false;
    if (!standing) {
        piece.SetUpdateFlags(Piece::kAllFormatting);
        return true;
    }
    // A line of syllables that came or went takes its room only in the systems of the events
    // that hold it, which are among the changed bars.
    // The rest of the voice is as the step found it, and so is its layout, but for the hyphens
    // and extenders that run into those bars from outside them or out of them: their bars are
    // laid out with them, as the lyrics tool's keys lay them out.
    {
        const Voice& voice = *standing;
        const int from = first, to = last;
        for (const Event* e = voice._events._first; e && e->_ibar <= to; e = e->_next) {
            if (e->_ibar < from || !e->_pLyrics || (e->_prev && e->_prev->_ibar >= from && e->_next
                                                     && e->_next->_ibar <= to))
                continue;
            for (int line = 0; line < LyricLineCount(e->_pLyrics); ++line)
                WidenOverSyllableLinks(*e, line, first, last);
        }
    }
    LayOutToldBars(*_doc, piece, first, last);
    return true;
}

bool VoiceWrapCommand::Restore(std::string& bytes, std::string& bars)
{
    // A voice of a long score is a megabyte: where the step changed a few bars of it, only those
    // come back, and only their systems are laid out again. Bars the edit told are read from
    // their own record; others are found by comparing the voices.
    if (RestoreKeptBars(bytes, bars) || RestoreChangedBars(bytes))
        return true;
    if (TheSnapshots().RestoreVoice(*_doc, bytes))
        return true;
    ShowUndoStepImpossible();
    return false;
}

bool VoiceWrapCommand::ChangedBars(int& first, int& last) const
{
    first = 0;
    last = -1;
    return !_before.empty() && _doc->IsValidPieceIndex(_pieceIndex) && _pieceIndex == _doc->GetActivePieceIndex()
           && TheSnapshots().FindVoiceChangedBars(*_doc, _before, first, last);
}

bool VoiceWrapCommand::BarsOfTheEdit(int& first, int& last) const
{
    first = 0;
    last = -1;
    if (!_settledAtBegin || _before.empty() || !_doc->IsValidPieceIndex(_pieceIndex)
        || _pieceIndex != _doc->GetActivePieceIndex())
        return false;
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    if (_staff < 0 || _staff >= piece.NumStaves() || _index < 0
        || _index >= static_cast<int>(piece.GetStaff(_staff)->_voices.size()))
        return false;
    Voice& voice = *piece.GetStaff(_staff)->_voices[static_cast<size_t>(_index)];
    if (voice.LyricLinesHeld() != std::make_pair(_lyricLines, _emptyLyricLines))
        return false;
    // The bars the step kept apart, where the edit stayed inside them: the voice with their record
    // put back is checked against the step's bytes of it, written once, as its Undo checks it.
    if (!_afterBars.empty() && _barsFirst <= _barsLast && voice._spanTailCount == _spanTails
        && voice._beamTailCount == _beamTails && voice._tieTailCount == _tieTails
        && TheSnapshots().EditKeptToRecordedBars(voice, _before, _beforeBars, _barsFirst, _barsLast)) {
        first = _barsFirst;
        last = _barsLast;
        return true;
    }
    if (!ChangedBars(first, last)) {
        first = 0;
        last = -1;
        return false;
    }
    return true;
}

bool BarsOfTheStepSince(const Doc& doc, const StepMark& mark, int& first, int& last)
{
    first = 0;
    last = -1;
    if (TheUndoManager().PushCount() != mark.pushed + 1)
        return false;
    const auto* step = dynamic_cast<const WrapCommand*>(TheUndoManager().NewestUndo());
    return step && step->GetDoc() == &doc && step->BegunAs() > mark.begun && step->BarsOfTheEdit(first, last);
}

bool BarsTheNewestStepChanged(const Doc& doc, int& first, int& last)
{
    first = 0;
    last = -1;
    const auto* step = dynamic_cast<const VoiceWrapCommand*>(TheUndoManager().NewestUndo());
    return step && step->GetDoc() == &doc && step->ChangedBars(first, last);
}

bool VoiceWrapCommand::Undo() { return Restore(_before, _beforeBars); }
bool VoiceWrapCommand::Redo() { return Restore(_after, _afterBars); }

// -- concert pitch

void SetConcertPitchWithUndo(Doc& doc, bool on)
{
    auto command = std::make_unique<DocWrapCommand>(&doc, on ? "Concert pitch" : "Transposed pitch");
    doc.SetConcertPitch(on);
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
}

void ToggleConcertPitchWithUndo(Doc& doc)
{
    SetConcertPitchWithUndo(doc, !doc._concertPitch);
}
