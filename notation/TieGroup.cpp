// TieGroup.cpp: ties between two events: matching heads, directions, shapes, split and join, records, Oxel.
//
// Matching walks the heads of both chords upwards by step (a clef change
// between them moves their lines, not their steps): equal steps with equal
// keys are tied; equal steps with different keys keep the group asking for a
// rebuild. With several ties the lowest curves
// down, the highest up and the ones between by their position against the
// middle of the outer two. A tie's height is 15 per cent of its length,
// between 40 r and 120 r.
#include "notation/TieGroup.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

SONote* Chord(Event* e)
{
    return dynamic_cast<SONote*>(e);
}

// The previous ties of the group being rebuilt, program-wide.
std::vector<Tie>& PreviousTies()
{
    static std::vector<Tie> ties;
    return ties;
}

}  // namespace

// ---------------------------------------------------------------- Tie

Tie::Tie(int fromNote, int toNote, bool up)
    : _fromNote(static_cast<uint8_t>(fromNote)), _toNote(static_cast<uint8_t>(toNote)), _tieFlags(up ? kUp : 0)
{
}

void Tie::SetAnchors(CPoint start, CPoint end, bool fresh)
{
    if (fresh) {
        _dxaAuto = static_cast<int16_t>(start.x);
        _dxeAuto = static_cast<int16_t>(end.x);
        if (!(_tieFlags & kUserShaped)) {
            _dxa = _dxaAuto;
            _dxe = _dxeAuto;
            _y = static_cast<int16_t>(start.y);
            _yAuto = _y;
        } else if (!(_tieFlags & kStoredRelative)) {
            _yAuto = static_cast<int16_t>(start.y);
        } else {
            _dxa = static_cast<int16_t>(_dxa + _dxaAuto);
            _dxe = static_cast<int16_t>(_dxe + _dxeAuto);
            _y = static_cast<int16_t>(_y + start.y);
            _yAuto = static_cast<int16_t>(start.y);
        }
        return;
    }
    _dxa = static_cast<int16_t>(_dxa - _dxaAuto + start.x);
    _dxe = static_cast<int16_t>(_dxe - _dxeAuto + end.x);
    _y = static_cast<int16_t>(_y - _yAuto + start.y);
    _dxaAuto = static_cast<int16_t>(start.x);
    _dxeAuto = static_cast<int16_t>(end.x);
    _yAuto = static_cast<int16_t>(start.y);
}

void Tie::CalcShape(double staffRatio)
{
    const int d = Round(120 * staffRatio);
    const int g = Round(40 * staffRatio);
    const int length = _xEnd - _xStart;
    const int h = std::max(g, std::min(d, length * 3 / 20));
    _dyAuto = static_cast<int16_t>(IsUp() ? -h : h);
    _insetAuto = static_cast<int16_t>(std::min(length / 4, h));
}

void Tie::Relayout(double staffRatio)
{
    _inset = static_cast<int16_t>(_inset - _insetAuto);
    _dy = static_cast<int16_t>(_dy - _dyAuto);
    CalcShape(staffRatio);
    _inset = static_cast<int16_t>(_inset + _insetAuto);
    _dy = static_cast<int16_t>(_dy + _dyAuto);
}

void Tie::InitialLayout(double staffRatio)
{
    CalcShape(staffRatio);
    if (_tieFlags & kUserShaped) {
        _inset = static_cast<int16_t>(_inset + _insetAuto);
        if (_tieFlags & kStoredRelative)
            _dy = static_cast<int16_t>(_dy + _dyAuto);
    } else {
        _inset = _insetAuto;
        _dy = _dyAuto;
    }
}

void Tie::ApplyReading(const TieReading& reading)
{
    _dxa = reading.dxa;
    _dxe = reading.dxe;
    _dy = reading.dy;
    _y = reading.y;
    _tieFlags = static_cast<uint8_t>(reading.dotted ? (_tieFlags | kDotted) : (_tieFlags & ~kDotted));
    if (reading.dxa || reading.dxe || reading.dy || reading.y)
        _tieFlags |= kUserShaped;
    if (reading.direction != 0) {
        _tieFlags |= kForced;
        _tieFlags = static_cast<uint8_t>(reading.direction == 1 ? (_tieFlags | kUp) : (_tieFlags & ~kUp));
    }
}

void Tie::ResetToAuto()
{
    _tieFlags &= static_cast<uint8_t>(~kUserShaped);
    _dxa = _dxaAuto;
    _dxe = _dxeAuto;
    _y = _yAuto;
    _inset = _insetAuto;
    _dy = _dyAuto;
}

void Tie::EnsureMinLength()
{
    if (_xStart + 100 >= _xEnd) {
        const int c = (_xStart - _xEnd + 100) / 2;
        _xEnd += c;
        _xStart -= c;
    }
}

void Tie::Serialize(BinaryStream& s)
{
    s.Serialize(_fromNote);
    s.Serialize(_toNote);
    if (s._writing)
        _tieFlags = static_cast<uint8_t>(s._options[0] ? (_tieFlags | kStoredRelative) : (_tieFlags & ~kStoredRelative));
    s.Serialize(_tieFlags);
    if (!(_tieFlags & kUserShaped)) {
        if (!s._writing)
            _dxaAuto = _dxeAuto = _yAuto = _insetAuto = _dyAuto = _inset = 0;
        return;
    }
    const bool relative = (_tieFlags & kStoredRelative) != 0;
    int16_t a = relative ? static_cast<int16_t>(_dxa - _dxaAuto) : _dxa;
    int16_t e = relative ? static_cast<int16_t>(_dxe - _dxeAuto) : _dxe;
    int16_t dy = relative ? static_cast<int16_t>(_dy - _dyAuto) : _dy;
    int16_t y = relative ? static_cast<int16_t>(_y - _yAuto) : _y;
    s.Serialize(a);
    s.Serialize(e);
    s.Serialize(dy);
    s.Serialize(y);
    if (!s._writing) {
        _dxa = a;
        _dxe = e;
        _dy = dy;
        _y = y;
        _dxaAuto = _dxeAuto = _yAuto = _insetAuto = _dyAuto = _inset = 0;
    }
}

void Tie::GetCurve(CPoint out[4]) const
{
    out[0] = CPoint(_xStart, _y);
    out[1] = CPoint(_xStart + _inset, _y + _dy);
    out[2] = CPoint(_xEnd - _inset, _y + _dy);
    out[3] = CPoint(_xEnd, _y);
}

void Tie::WriteAttributes(std::string& out, const char* word, bool longForms, double xFactor, double yFactor) const
{
    if (IsPlain() && !longForms) {
        if (std::string(word) == " Tie")
            out += "~";
        else
            out += std::string(word) + " ";
        return;
    }
    out += word;
    out += "{";
    if (_tieFlags & kUserShaped) {
        auto put = [&](const char* key, int offset, double factor) {
            if (offset != 0)
                out += std::string(key) + std::to_string(Round(offset * factor));
        };
        put(" dxa=", _dxa - _dxaAuto, xFactor);
        put(" dxe=", _dxe - _dxeAuto, xFactor);
        put(" dy=", -(_dy - _dyAuto), yFactor);
        put(" y=", -(_y - _yAuto), yFactor);
    }
    if ((_tieFlags & kForced) || longForms)
        out += IsUp() ? " dir=1" : " dir=-1";
    if (_tieFlags & kDotted)
        out += " dotted=1 ";
    out += "} ";
}

void Tie::WriteTie(std::string& out, bool longForms, double xFactor, double yFactor) const
{
    WriteAttributes(out, " Tie", longForms, xFactor, yFactor);
}

void Tie::WriteRightTie(std::string& out, bool longForms, double xFactor, double yFactor) const
{
    WriteAttributes(out, " RightTie", longForms, xFactor, yFactor);
}

void Tie::WriteLeftTie(std::string& out, bool longForms, double xFactor, double yFactor) const
{
    WriteAttributes(out, " LeftTie", longForms, xFactor, yFactor);
}

// ---------------------------------------------------------------- TieGroup

TieGroup::TieGroup(Voice* voice, Event* from, Event* to) : _fromEvent(from), _toEvent(to)
{
    _pVoice = voice;
    if (from && !to)
        _groupFlags = kIncomplete | kOpenEnd;
    else if (!from && to)
        _groupFlags = kIncomplete | kOpenStart;
    const Event* e = from ? from : to;
    _noteSize = e ? e->_noteSize : 0;
}

TieGroup::TieGroup(Voice* voice)
{
    _pVoice = voice;
}

TieGroup::TieGroup(const TieGroup& other)
    : IMoveable(other), StaffObject(other), _ties(other._ties), _groupFlags(other._groupFlags),
      _fromEvent(other._fromEvent), _toEvent(other._toEvent), _otherPart(other._otherPart)
{
}

namespace {

void ClearTieBits(Event* e, uint8_t bit)
{
    if (SONote* chord = Chord(e))
        for (int i = 0; i < chord->GetNoteCount(); ++i)
            chord->GetNote(i)._flags &= static_cast<uint8_t>(~bit);
}

}  // namespace

TieGroup::~TieGroup()
{
    if (!(_groupFlags & kSecondPart))
        ClearTieBits(_fromEvent, Note::kTieStart);
    if (!(_groupFlags & kFirstPart))
        ClearTieBits(_toEvent, Note::kTieEnd);
}

const Tie* TieGroup::FindTieFrom(int fromNote) const
{
    for (const Tie& t : _ties)
        if (t._fromNote == fromNote)
            return &t;
    return nullptr;
}

bool TieGroup::NeedsRebuild() const
{
    auto changed = [](const Event* e) { return e && (e->_fmtflags & kFmtPitch) != 0; };
    if (_groupFlags & kSecondPart)
        return false;
    if (_groupFlags & kFirstPart)
        return changed(_fromEvent) || (_otherPart && changed(_otherPart->_toEvent));
    if (_groupFlags & kOpenEnd)
        return changed(_fromEvent) || (_groupFlags & kRebuild);
    if (_groupFlags & kOpenStart)
        return changed(_toEvent);
    return changed(_fromEvent) || changed(_toEvent);
}

void TieGroup::SetPendingReadings(const std::vector<TieReading>& readings)
{
    _pending = std::make_unique<std::vector<TieReading>>(readings);
}

bool TieGroup::Update()
{
    if (_groupFlags & kLoaded) {
        _groupFlags &= static_cast<uint8_t>(~kLoaded);
        return true;
    }
    Event* from = _fromEvent;
    Event* to = (_groupFlags & kFirstPart) && _otherPart ? _otherPart->_toEvent : _toEvent;
    if (!NeedsRebuild()) {
        if (_ties.empty())
            return false;
        LinkNotes(false);
        return true;
    }
    _groupFlags &= static_cast<uint8_t>(~kRebuild);
    PreviousTies() = std::move(_ties);
    _ties.clear();
    ClearTieBits(from, Note::kTieStart);
    ClearTieBits(to, Note::kTieEnd);
    Event* real = from ? from : to;
    SONote* a = Chord(from ? from : to);
    SONote* b = Chord(to ? to : from);
    if (!a || !b)
        return false;
    const bool incomplete = (_groupFlags & kIncomplete) != 0;
    if (a->GetNoteCount() == 1 && b->GetNoteCount() == 1) {
        // The same pitch: a clef change between the chords moves the line, not the step.
        if (!incomplete && a->GetNote(0)._step != b->GetNote(0)._step)
            return false;
        int stems = 2;
        if (_pVoice && real->_ibar >= 0 && real->_ibar < _pVoice->GetBarCount())
            stems = _pVoice->GetBarRecord(real->_ibar)._stemDirection;
        // Away from the stems; the bar record keeps 0 for stems up, 1 for down.
        const bool up = stems == 1 ? true : stems == 0 ? false : !real->_stemUp;
        _ties.emplace_back(0, 0, up);
        if (_pending && !_pending->empty())
            _ties.back().ApplyReading(_pending->front());
    } else {
        std::vector<std::pair<int, int>> pairs;
        int i = 0;
        int j = 0;
        while (i < a->GetNoteCount() && j < b->GetNoteCount()) {
            const Note& n = a->GetNote(i);
            const Note& m = b->GetNote(j);
            if (n._step == m._step) {
                if (n._midiKey == m._midiKey)
                    pairs.emplace_back(i, j);
                else
                    _groupFlags |= kRebuild;
                ++i;
                ++j;
            } else if (n._step < m._step) {
                ++i;
            } else {
                ++j;
            }
        }
        const int middle = a->GetMiddleLine() + b->GetMiddleLine();
        for (size_t k = 0; k < pairs.size(); ++k) {
            const int position = a->GetNote(pairs[k].first)._line;
            bool up;
            if (pairs.size() == 1)
                up = 2 * position > middle;
            else if (k == 0)
                up = false;
            else if (k + 1 == pairs.size())
                up = true;
            else
                up = position > (a->GetNote(pairs.front().first)._line + a->GetNote(pairs.back().first)._line) / 2;
            if (_pending) {
                const int fromTop = a->GetNoteCount() - pairs[k].first - 1;
                auto reading = std::find_if(_pending->begin(), _pending->end(),
                                         [&](const TieReading& s) { return s.note == fromTop || s.note == -1; });
                if (reading == _pending->end()) {
                    _groupFlags |= kRebuild;
                    break;
                }
                _ties.emplace_back(pairs[k].first, pairs[k].second, up);
                _ties.back().ApplyReading(*reading);
            } else {
                _ties.emplace_back(pairs[k].first, pairs[k].second, up);
            }
        }
    }
    _pending.reset();
    std::vector<Tie>& previous = PreviousTies();
    if (previous.size() == _ties.size()) {
        for (size_t k = 0; k < _ties.size(); ++k) {
            const Tie& old = previous[k];
            if (old.IsPlain())
                continue;
            _ties[k]._dxa = static_cast<int16_t>(old._dxa - old._dxaAuto);
            _ties[k]._dxe = static_cast<int16_t>(old._dxe - old._dxeAuto);
            _ties[k]._dy = static_cast<int16_t>(old._dy - old._dyAuto);
            _ties[k]._y = static_cast<int16_t>(old._y - old._yAuto);
            _ties[k]._tieFlags |= Tie::kUserShaped | Tie::kStoredRelative;
        }
    }
    previous.clear();
    LinkNotes(true);
    return !_ties.empty();
}

void TieGroup::LinkNotes(bool setBits)
{
    Event* from = (_groupFlags & kOpenStart) ? nullptr : _fromEvent;
    Event* to = (_groupFlags & kFirstPart) && _otherPart ? _otherPart->_toEvent : _toEvent;
    if (_groupFlags & kOpenEnd)
        to = nullptr;
    SONote* a = Chord(from);
    SONote* b = Chord(to);
    const bool tab = _pVoice && _pVoice->IsOnTabStaff();
    const bool normal = (_groupFlags & kIncomplete) == 0;
    const Piece* piece = _pVoice ? _pVoice->GetPiece() : nullptr;
    const bool clefIndication = piece && piece->_clefIndication != 0;
    for (const Tie& t : _ties) {
        if (setBits && a && t._fromNote < a->GetNoteCount())
            a->GetNote(t._fromNote)._flags |= Note::kTieStart;
        if (!b || t._toNote >= b->GetNoteCount())
            continue;
        Note& target = b->GetNote(t._toNote);
        if (setBits)
            target._flags |= Note::kTieEnd;
        if (tab || !a || t._fromNote >= a->GetNoteCount())
            continue;
        // The tied note sounds as the note it continues; on a percussion staff the
        // key is the sound itself, not a pitch.
        if (a->IsOnAnyPercussionStaff()) {
            target.SetMidiKey(a->GetNote(t._fromNote)._midiKey);
            continue;
        }
        target._alter = a->GetNote(t._fromNote)._alter;
        target.CalcMidiKey();
        if (setBits && normal && (target._acc != 3 || clefIndication))
            target._acc = 0;
    }
}

void TieGroup::ResetToAuto()
{
    for (Tie& t : _ties)
        t.ResetToAuto();
}

void TieGroup::CalcAnchors()
{
    const bool fresh = (_groupFlags & kNeedsInitialLayout) != 0;
    const double r = GetScaleFactor();
    Event* to = (_groupFlags & kFirstPart) && _otherPart ? nullptr : _toEvent;
    // A tie lies beside the head it ties, above or below it: the anchors a slur takes stand
    // beyond the chord's other heads and the symbols under or over it. The tie is drawn on the
    // staff its chord is drawn on, so a chord drawn on another staff than its voice's needs no
    // shift to its voice's staff.
    const auto anchor = [](Event* e, const Tie& t, int head, CPoint& p) {
        if (t.IsUp())
            e->GetTopAnchorAt(p, head);
        else
            e->GetBottomAnchorAt(p, head);
        if (const SONote* chord = Chord(e); chord && !chord->_notes.empty())
            p.y = chord->GetTieY(head, t.IsUp());
    };
    for (Tie& t : _ties) {
        CPoint start;
        CPoint end;
        if (_fromEvent)
            anchor(_fromEvent, t, t._fromNote, start);
        if (to)
            anchor(to, t, t._toNote, end);
        if (_groupFlags & kFirstPart)
            end = CPoint(0, start.y);
        else if (_groupFlags & kSecondPart)
            start = CPoint(0, end.y);
        else if (_groupFlags & kOpenEnd)
            end = CPoint(Round(300 * r) + _fromEvent->GetRightWidth(), start.y);
        else if (_groupFlags & kOpenStart)
            start = CPoint(-Round(300 * r) - _toEvent->GetLeftWidth(), end.y);
        t.SetAnchors(start, end, fresh);
    }
}

void TieGroup::Layout(int lastBar)
{
    CalcAnchors();
    const double r = GetScaleFactor();
    for (Tie& t : _ties) {
        if (_groupFlags & kOpenStart) {
            t._xStart = _toEvent->GetX() + t._dxa;
            t._xEnd = _toEvent->GetX() + t._dxe;
        } else if (_groupFlags & kOpenEnd) {
            t._xStart = _fromEvent->GetX() + t._dxa;
            t._xEnd = _fromEvent->GetX() + t._dxe;
        } else if (_groupFlags & kFirstPart) {
            t._xStart = _fromEvent->GetX() + t._dxa;
            // The bar after the from-event's bar begins where this system ends: when it opens the
            // next system its own x is a place in that system, and the system's end is kept in it.
            const MasterBar* next = _pVoice ? _pVoice->GetMasterBar(_fromEvent->_ibar + 1) : nullptr;
            t._xEnd = !next ? t._xStart + 600 : next->_firstLineBar ? next->_systemEndX : next->_xPos;
        } else if (_groupFlags & kSecondPart) {
            const MasterBar* bar = _pVoice ? _pVoice->GetMasterBar(_toEvent->_ibar) : nullptr;
            t._xStart = bar ? bar->GetContentXPos() : 0;
            t._xEnd = _toEvent->GetX() + t._dxe;
        } else if (_fromEvent && _toEvent) {
            t._xStart = _fromEvent->GetX() + t._dxa;
            t._xEnd = lastBar >= 0 && _toEvent->_ibar > lastBar ? _fromEvent->GetX() + t._dxe + 600
                                                                 : _toEvent->GetX() + t._dxe;
        }
        t.EnsureMinLength();
        if (_groupFlags & kNeedsInitialLayout)
            t.InitialLayout(r);
        else
            t.Relayout(r);
    }
    _groupFlags &= static_cast<uint8_t>(~(kNeedsInitialLayout | kLoaded));
}

void TieGroup::Serialize(BinaryStream& s, const std::vector<TieGroup*>& groups)
{
    s.Serialize(_noteSize);
    s.Serialize(_extern);
    // The marks a read sets for the first layout say nothing about the group
    // itself: they are not stored, so a document read and saved again before
    // it is laid out gives the bytes it was read from.
    uint8_t flags = s._writing ? static_cast<uint8_t>(_groupFlags & ~(kLoaded | kNeedsInitialLayout)) : 0;
    s.Serialize(flags);
    if (!s._writing)
        _groupFlags = flags;
    unsigned char reserved = 0;
    s.Serialize(reserved);
    if (s._writing) {
        auto indexOf = [&](const TieGroup* g) {
            const auto it = std::find(groups.begin(), groups.end(), g);
            return it == groups.end() ? -1 : static_cast<int32_t>(it - groups.begin());
        };
        uint32_t a = 0;
        uint32_t b = 0;
        if (_groupFlags & kFirstPart) {
            a = s.GetObjectId(_fromEvent);
            b = static_cast<uint32_t>(indexOf(_otherPart));
        } else if (_groupFlags & kSecondPart) {
            a = static_cast<uint32_t>(indexOf(_otherPart));
            b = s.GetObjectId(_toEvent);
        } else {
            a = s.GetObjectId(_fromEvent);
            b = s.GetObjectId(_toEvent);
        }
        s.Serialize(a);
        s.Serialize(b);
    } else {
        s.Serialize(_fromKey);
        s.Serialize(_toKey);
    }
    int32_t count = static_cast<int32_t>(_ties.size());
    s.Serialize(count);
    if (!s._writing) {
        const int64_t left = s.BytesLeft();
        if (count < 0 || (left >= 0 && count > left / 3))
            s.Damaged("tie group with " + std::to_string(count) + " ties");
        _ties.assign(static_cast<size_t>(count), Tie());
        _groupFlags |= kLoaded | kNeedsInitialLayout;
    }
    for (Tie& t : _ties)
        t.Serialize(s);
}

void TieGroup::RemapAfterLoad(const std::unordered_map<uint32_t, Event*>& events, const std::vector<TieGroup*>& groups)
{
    auto event = [&](uint32_t key) -> Event* {
        if (key == 0)
            return nullptr;
        const auto it = events.find(key);
        if (it == events.end())
            throw FileDamage("tie group refers to an unknown event", -1, std::string());
        return it->second;
    };
    auto group = [&](uint32_t index) -> TieGroup* {
        if (index >= groups.size())
            throw FileDamage("tie group refers to an unknown part", -1, std::string());
        return groups[index];
    };
    if (_groupFlags & kFirstPart) {
        _fromEvent = event(_fromKey);
        _otherPart = group(_toKey);
    } else if (_groupFlags & kSecondPart) {
        _otherPart = group(_fromKey);
        _toEvent = event(_toKey);
    } else {
        _fromEvent = event(_fromKey);
        _toEvent = event(_toKey);
    }
}

std::unique_ptr<TieGroup> TieGroup::Split()
{
    auto second = std::make_unique<TieGroup>(*this);
    second->_groupFlags = static_cast<uint8_t>(second->_groupFlags | kIncomplete | kSecondPart);
    second->_otherPart = this;
    second->_fromEvent = nullptr;
    _groupFlags |= kIncomplete | kFirstPart;
    _otherPart = second.get();
    _toEvent = nullptr;
    return second;
}

TieGroup* TieGroup::Join()
{
    TieGroup* first = _otherPart;
    if (!first)
        return nullptr;
    first->_toEvent = _toEvent;
    for (size_t k = 0; k < first->_ties.size() && k < _ties.size(); ++k) {
        first->_ties[k]._dxe = _ties[k]._dxe;
        first->_ties[k]._dxeAuto = _ties[k]._dxeAuto;
    }
    first->_groupFlags &= static_cast<uint8_t>(~(kIncomplete | kFirstPart));
    first->_otherPart = nullptr;
    _groupFlags &= static_cast<uint8_t>(~kSecondPart);
    _fromEvent = nullptr;
    _toEvent = nullptr;
    _otherPart = nullptr;
    return first;
}
