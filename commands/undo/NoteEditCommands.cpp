// NoteEditCommands.cpp: adding a note or a note head by staff type, and moving an event with its bar's spacing entry.
#include "commands/undo/EditCommands.h"

#include "commands/undo/RecordCommands.h"
#include "document/Snapshots.h"
#include "core/MusicTerms/AlterationTable.h"
#include "document/Doc.h"
#include "document/Drummap.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/NoteSpelling.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// The key a percussion chord sounds when it is entered by clicking: the snare drum.
constexpr int kPercussionKey = 38;
constexpr uint8_t kNotesLocked = 1;

// The note template as a new record: everything a template carries; additions and lyrics
// belong to placed events, not to templates, and are not copied.
std::unique_ptr<EventData> CopyTemplate(const EventData& from)
{
    auto to = std::make_unique<EventData>();
    to->kind = from.kind;
    to->noteValue = from.noteValue;
    to->numBeats = from.numBeats;
    to->notes = from.notes;
    to->noteCount = from.noteCount;
    to->restShift = from.restShift;
    to->restUserY = from.restUserY;
    to->restUserSet = from.restUserSet;
    to->noteSize = from.noteSize;
    to->color = from.color;
    to->extern_ = from.extern_;
    to->lenCorr = from.lenCorr;
    to->midi = from.midi;
    to->tremoloValue = from.tremoloValue;
    to->tremoloDy = from.tremoloDy;
    to->repeatedTremolo = from.repeatedTremolo;
    to->alternatingTremolo = from.alternatingTremolo;
    to->arpeggio = from.arpeggio;
    to->chordFlags = from.chordFlags;
    to->drumFlags = from.drumFlags;
    to->dxUser = from.dxUser;
    to->grace = from.grace;
    to->action = from.action;
    to->display = from.display;
    to->clef = from.clef;
    to->envflags = from.envflags;
    to->beamUser = from.beamUser;
    to->beamDiv = from.beamDiv;
    to->stemForce = from.stemForce;
    to->stemUp = from.stemUp;
    to->stemUpAuto = from.stemUpAuto;
    to->extraFlag = from.extraFlag;
    to->repeatFlag = from.repeatFlag;
    to->repeatDx = from.repeatDx;
    to->repeatDy = from.repeatDy;
    to->repeatCount = from.repeatCount;
    to->dottedCompletion = from.dottedCompletion;
    to->dottedCompletionHold = from.dottedCompletionHold;
    return to;
}

bool NotesLocked(const Piece* piece) { return piece && (piece->_locks & kNotesLocked) != 0; }

uint16_t TemplateHead(const EventData& note) { return note.notes.empty() ? 0 : note.notes[0]._head; }

// The alteration in force at the chord for the head's step (the key, then the accidentals
// written before it in the bar), and the key that follows from it.
void SpellFromContext(const SONote& chord, Note& head)
{
    AlterationTable table;
    GetAlterationsAt(chord, table);
    head._alter = static_cast<int8_t>(table.GetAt(head._step));
    head.CalcMidiKey();
}

// A tablature head's name from its sounding key, spelled in the context of the chord.
void NameFromKey(const SONote& chord, Note& head)
{
    AlterationTable table;
    GetAlterationsAt(chord, table);
    const SpelledKey spelled = FindNote(head._midiKey, table);
    head._step = static_cast<uint8_t>(spelled.step);
    head._alter = static_cast<int8_t>(spelled.alteration);
}

// The index of the head that carries the mark, which is taken off.
int AddMarkedHead(SONote& chord, Note head)
{
    head._flags |= Note::kMarked;
    chord.AddHead(head);
    return chord.TakeMarkedHead();
}

void Reformat(Doc& doc, int pieceIndex)
{
    if (doc.IsValidPieceIndex(pieceIndex))
        doc.GetPiece(pieceIndex)->SetUpdateFlags(Piece::kAllFormatting);
    doc.Reformat();
}

} // namespace

// -- CmdAddNote

CmdAddNote::CmdAddNote(Doc* doc, const EventAddress& position, const EventData& note, int value)
    : VoiceDocCommand(doc), _position(position), _note(CopyTemplate(note)), _value(value)
{
}

CmdAddNote::~CmdAddNote() = default;

bool CmdAddNote::Execute()
{
    if (!_doc || !_doc->IsValidPieceIndex(_position.piece))
        return false;
    if (NotesLocked(_doc->GetPiece(_position.piece)))
        return false;
    Voice* voice = _doc->GetVoiceAt(_position);
    if (!voice)
        return false;
    const bool wasModified = _doc->_modified;
    _before = TheSnapshots().TakeVoice(*voice);
    _doc->_modified = true;
    if (Insert())
        return true;
    // Nothing was inserted (no place for the value on this staff): the document is as it was.
    _doc->_modified = wasModified;
    _before.clear();
    return false;
}

bool CmdAddNote::Redo()
{
    const bool inserted = Insert();
    Reformat(*_doc, _position.piece);
    return inserted;
}

bool CmdAddNote::Insert()
{
    _event = nullptr;
    const Doc::ResolvedAddress at = _doc->ResolveEventAddress(_position);
    Voice* voice = at.voice;
    MasterStaff* staff = voice ? voice->GetMasterStaff() : nullptr;
    if (!staff || !_doc->IsValidBarIndex(_position.piece, _position.bar))
        return false;
    std::unique_ptr<EventData> note = CopyTemplate(*_note);
    const int bar = _position.bar;
    SONote* chord = nullptr;
    switch (staff->_type) {
    case 1: {
        // One voice sits on the line; of two or more the first goes above it, the others below.
        const int side = staff->NumVoices() <= 1 ? 0 : staff->_voices.front() == voice ? 1 : -1;
        chord = voice->InsertNote(bar, at.event, side, *note);
        if (chord) {
            chord->SetSingleLine();
            // The display head stays in front; the one sounding head plays the snare.
            Note sound;
            sound.SetFromMidiKey(kPercussionKey);
            chord->_notes.resize(1);
            chord->_notes.push_back(sound);
            chord->_notes.front()._midiKey = kPercussionKey;
        }
        break;
    }
    case 2: {
        const Drummap* map = staff->_pDrummap.get();
        if (!map || _value < map->lostep || _value > map->histep)
            return false;
        const int sound = map->GetDefault(_value);
        const int kind = Drummap::HeadKindOfSlot(map->GetDefaultPlacement(_value).slot);
        if (note->notes.empty())
            note->notes.emplace_back();
        note->notes[0]._head = static_cast<uint16_t>(kind < 0 ? 0 : kind);
        chord = voice->InsertNote(bar, at.event, _value, *note);
        if (chord)
            chord->GetNote(0).SetMidiKey(sound);
        break;
    }
    case 3: {
        if (!staff->AcceptsPitch(_value))
            return false;
        const int string = _value / 2;
        chord = voice->InsertNote(bar, at.event, string * 2, *note);
        if (chord) {
            Note& head = chord->GetNote(0);
            head._string = static_cast<int8_t>(string);
            head._fret = 0;
            chord->KeysFromTab();
            NameFromKey(*chord, head);
        }
        break;
    }
    default: chord = voice->InsertNote(bar, at.event, _value, *note); break;
    }
    if (!chord)
        return false;
    if (staff->_hideStems)
        chord->_display |= kHideStem;
    if (staff->_type == 0)
        SpellFromContext(*chord, chord->GetNote(0));
    // A grace note entered with the slur choice gets its slur to the main note that follows in the bar.
    Event* next = chord->_next;
    if (chord->IsGrace() && _note->extraFlag != 0 && next && !next->IsGrace() && next->_ibar == chord->_ibar)
        voice->CreateSlur(chord, next, 0, 0);
    _event = chord;
    _head = 0;
    for (int i = 0; i < _headSteps; ++i)
        StepHead(*chord);
    return true;
}

void CmdAddNote::StepHead(SONote& note) const
{
    if (note.IsOnAnyPercussionStaff()) {
        note.CycleDrumHead(0);
        note.Layout();
    } else {
        note.CycleAccidental(0);
    }
}

void CmdAddNote::CycleHead()
{
    auto* note = dynamic_cast<SONote*>(_event);
    if (!note)
        return;
    StepHead(*note);
    ++_headSteps;
}

const char* CmdAddNote::GetName() const { return EnglishCaption("Add note"); }

// -- CmdAddHead

CmdAddHead::CmdAddHead(SONote* note, const EventData& head, int value)
    : VoiceDocCommand(DocOfEvent(note)), _template(CopyTemplate(head)), _value(value), _note(note)
{
    Piece* piece = note && note->_pVoice ? note->_pVoice->GetPiece() : nullptr;
    _allowed = _doc && piece && !NotesLocked(piece);
    if (!_allowed)
        return;
    _before = TheSnapshots().TakeVoice(*note->_pVoice);
    _doc->_modified = true;
    _address = note->GetEventAddress();
}

CmdAddHead::~CmdAddHead() = default;

bool CmdAddHead::AddTo(SONote* note)
{
    MasterStaff* staff = note ? note->GetMasterStaff() : nullptr;
    if (!staff || !staff->AcceptsPitch(_value))
        return false;
    const uint16_t shape = TemplateHead(*_template);
    int added = -1;
    switch (staff->_type) {
    case 0: {
        Note head(_value, 0);
        head._step = static_cast<uint8_t>(_value - LineOfStep(*note, 0));
        head._head = shape;
        added = AddMarkedHead(*note, head);
        if (added >= 0)
            SpellFromContext(*note, note->GetNote(added));
        break;
    }
    case 3: {
        const int string = _value / 2;
        Note head(string * 2, 0);
        head._head = shape;
        head._string = static_cast<int8_t>(string);
        head._fret = 0;
        added = AddMarkedHead(*note, head);
        if (added >= 0) {
            note->KeysFromTab();
            NameFromKey(*note, note->GetNote(added));
        }
        break;
    }
    case 2: {
        const Drummap* map = staff->_pDrummap.get();
        if (!map)
            return false;
        const int kind = Drummap::HeadKindOfSlot(map->GetDefaultPlacement(_value).slot);
        Note head(_value, 0);
        head._head = static_cast<uint16_t>(kind < 0 ? 0 : kind);
        head.SetMidiKey(map->GetDefault(_value));
        added = AddMarkedHead(*note, head);
        break;
    }
    default: break;   // a percussion chord keeps its heads
    }
    // A cue-sized template adds a small head to a chord of normal size.
    if (added >= 0 && _template->noteSize == 2 && note->_noteSize == 0)
        note->GetNote(added)._flags |= Note::kSmall;
    _head = added;
    note->_pVoice->SetUpdateFlags(12);
    return true;
}

bool CmdAddHead::Execute() { return _allowed && AddTo(_note); }

bool CmdAddHead::Redo()
{
    if (!_allowed)
        return false;
    auto* note = dynamic_cast<SONote*>(ResolveEventAddress(*_doc, _address));
    if (!AddTo(note))
        return false;
    Reformat(*_doc, _address.piece);
    return true;
}

const char* CmdAddHead::GetName() const { return EnglishCaption("Add notehead"); }

// -- CmdEventShift

CmdEventShift::CmdEventShift(Event* event)
    : WrapCommand(DocOfEvent(event), EnglishCaption("Move note/rest")), _event(event)
{
    _address = event->GetEventAddress();
    _shiftBefore = _shiftAfter = event->_dxUser;
    if (!event->IsGrace() && _doc) {
        MasterBar* bar = _doc->GetBarAt(_address);
        if (bar) {
            _distIndex = bar->GetDistIndex(event->_time);
            _distBefore = _distAfter = bar->_nodeShifts[static_cast<size_t>(_distIndex)].shift;
        }
    }
    const Piece* piece = event->_pVoice ? event->_pVoice->GetPiece() : nullptr;
    _settledAtBegin = _doc && piece && StandsLaidOutAndSettled(*_doc, *piece);
    if (_doc)
        _doc->_modified = true;
}

void CmdEventShift::SetAfter(int shift, int distance)
{
    _shiftAfter = static_cast<int16_t>(shift);
    _distAfter = distance;
}

Event* CmdEventShift::FindEvent() const
{
    return _doc ? ResolveEventAddress(*_doc, _address) : nullptr;
}

int CmdEventShift::ColumnShiftNow(const Event& event, int fallback) const
{
    const MasterBar* bar = _distIndex >= 0 ? _doc->GetBarAt(_address) : nullptr;
    if (!bar)
        return fallback;
    for (const NodeShift& n : bar->_nodeShifts)
        if (n.time == event._time)
            return n.shift;
    return fallback;
}

void CmdEventShift::TakeAfterSnapshot()
{
    if (const Event* event = FindEvent())
        SetAfter(event->_dxUser, ColumnShiftNow(*event, _distBefore));
}

bool CmdEventShift::BarsAround(const Piece& piece, const Event& event, int& first, int& last) const
{
    first = 0;
    last = -1;
    int a = std::max(0, _address.bar - 1);
    int b = std::min(piece.NumBars() - 1, _address.bar + 1);
    if (event._ibar != _address.bar || a > b)
        return false;
    const MasterStaff* own = event._pVoice ? event._pVoice->GetMasterStaff() : nullptr;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        const Voice* voice = piece.GetVoice(v);
        if (!voice)
            return false;
        if (voice->GetMasterStaff() == own && !voice->WidenOverReaches(a, b))
            return false;
    }
    first = a;
    last = b;
    return true;
}

bool CmdEventShift::BarsOfTheEditSoFar(int& first, int& last) const
{
    first = 0;
    last = -1;
    // Only a drag begun on the active piece laid out with nothing waiting, its event still the one
    // at its address.
    const Event* event = FindEvent();
    if (!_settledAtBegin || !event || event != _event || _address.piece != _doc->GetActivePieceIndex())
        return false;
    return BarsAround(*_doc->GetPiece(_address.piece), *event, first, last);
}

bool CmdEventShift::BarsOfTheEdit(int& first, int& last) const
{
    return BarsOfTheEditSoFar(first, last);
}

bool CmdEventShift::Put(int16_t shift, int distance)
{
    Event* event = FindEvent();
    if (!event) {
        ShowUndoStepImpossible();
        return false;
    }
    Voice* voice = event->_pVoice;
    Piece* piece = voice ? voice->GetPiece() : nullptr;
    const bool column = _distIndex >= 0 && _distBefore != _distAfter;
    // Where the piece stands laid out with nothing waiting, the systems of the event's bar and its
    // neighbours are all there is to lay out again.
    int first = 0, last = -1;
    const bool told = piece && StandsLaidOutAndSettled(*_doc, *piece)
                      && BarsAround(*piece, *event, first, last);
    event->_dxUser = shift;
    event->SetStateBits(kFmtLayoutMask);
    if (voice)
        voice->SetUpdateFlags(12);
    if (column) {
        MasterBar* bar = _doc->GetBarAt(_address);
        if (bar) {
            // The entry may have gone with a restore of the bar; it is made again at the event's time.
            size_t i = static_cast<size_t>(_distIndex);
            if (i >= bar->_nodeShifts.size() || bar->_nodeShifts[i].time != event->_time)
                i = static_cast<size_t>(bar->GetDistIndex(event->_time));
            bar->_nodeShifts[i].shift = distance;
        }
    }
    if (told)
        LayOutToldBars(*_doc, *piece, first, last);
    else if (column)
        Reformat(*_doc, _address.piece);
    else if (piece)
        piece->SetUpdateFlags(Piece::kAllFormatting);
    return true;
}

const char* CmdEventShift::GetName() const { return EnglishCaption("Move note/rest"); }
