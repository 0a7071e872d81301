// XMLParserNotes.cpp: the MusicXML note reader: time per voice with hidden gap rests, pitch and
// accidentals, rests of every kind, grace notes, chords, stems, beams, lyrics, ties and tuplets.
//
// MusicXML keeps one time cursor per measure that backup and forward move;
// the model keeps every voice as a plain chain of events. Each voice has its
// own time (VoiceImportState::time), and a note is appended to its voice once
// the gap up to the cursor has been filled with hidden rests. The event's
// length comes from its note value; durations only move the time positions.
#include "interchange/musicxml/XMLParser.h"

#include "interchange/musicxml/FileCharacters.h"

#include "core/MusicTerms/Pitch.h"
#include "core/stream/FileDamage.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/MasterStaff.h"
#include "interchange/musicxml/ImportUi.h"
#include "notation/Beam.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "notation/Tuplet.h"
#include "voices/AccidentalChoices.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A duration in the file that no note value of the model expresses (shorter than a 128th, or not
// a whole number of them) is damage of the input, not our own failure: the note is left out with
// its warning and the rest of its measure still reads.
template <typename Compute>
void FromFileLength(Compute&& compute)
{
    try {
        compute();
    } catch (const FileDamage&) {
        throw;
    } catch (const std::runtime_error& e) {
        throw FileDamage(e.what(), -1, "");
    }
}

constexpr int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
// More lyric lines than a note can sensibly carry come from a broken number.
constexpr int kMaxLyricLine = 99;
constexpr int kLongaTicks = 4 * kTicksPerWhole;
constexpr int kMaxGapTicks = 64 * kLongaTicks;
constexpr int kMaxBars = 32767;


int MidiKeyOf(int step, int alteration)
{
    const int s = step < 0 ? 0 : step;
    return (s / 7) * 12 + kSemitones[s % 7] + alteration;
}


// The written accidental; -1 keeps the computed code.
int AccidentalFromText(const std::string& text)
{
    if (text == "sharp")
        return 2;
    if (text == "natural")
        return 1;
    if (text == "flat")
        return 4;
    if (text == "double-sharp")
        return 3;
    if (text == "flat-flat")
        return 5;
    return -1;
}

int NoteheadFromText(const std::string& text)
{
    if (text == "x")
        return 8;
    if (text == "slash")
        return 1;
    if (text == "diamond")
        return 2;
    return 0;
}

// Time positions of damaged files stay within what an int holds.
constexpr long long kMaxDivisions = 1000000000;

int AddTime(int time, int divisions)
{
    return static_cast<int>(std::clamp(static_cast<long long>(time) + divisions, -kMaxDivisions, kMaxDivisions));
}

int TicksOf(double divisions, double ticksPerDivision)
{
    const double t = std::floor(divisions * ticksPerDivision + 0.5);
    if (!(t > -2147483648.0 && t < 2147483647.0))
        return 0;
    return static_cast<int>(t);
}

// The staff line of a head. A note drawn on another staff of the part than its
// voice's stands on that staff's lines, so that staff's clef places it.
int HeadLine(const VoiceImportState& state, int step, int staff, const std::vector<int>& clefs)
{
    if (staff == state.homeStaff || staff < 0 || staff >= static_cast<int>(clefs.size()))
        return state.GetLine(step);
    const int clef = clefs[static_cast<size_t>(staff)];
    return step - (clef == 13 || clef == 14 ? 12 : 0) + state.lineOffset - VoiceImportState::ClefBottomStep(clef);
}

}  // namespace

// ---------------------------------------------------------------- small readers

bool XMLParser::TypeToNominal(std::string_view name, int& nominal)
{
    // The names measured once: every note and rest of a score asks.
    static const std::array<std::string_view, 13> names = [] {
        std::array<std::string_view, 13> views;
        for (size_t i = 0; i < views.size(); ++i)
            views[i] = kMusicXMLTypeNames[i];
        return views;
    }();
    for (int i = 0; i < 13; ++i)
        if (name == names[static_cast<size_t>(i)]) {
            nominal = i == 0 ? 0 : std::min(i, static_cast<int>(NV128th));
            return true;
        }
    return false;
}

NoteValue XMLParser::BarNoteValue(int ticks)
{
    NoteValue value;
    value.SetFromTicksNoThrow(ticks);
    if (value._nominalValue == NVUndefined && value._augmentation == 0) {
        AddWarning("%s", _7_("Wrong notevalue", "", "", "", "", "", ""));
        return NoteValue::Nearest(ticks);
    }
    return value;
}

void XMLParser::ApplyPendingClef(Event* e)
{
    if (!_clefChangePending || _staff != _clefChangeStaff)
        return;
    if (_staff >= 0 && _staff < static_cast<int>(_clefs.size()))
        e->SetClef(_clefs[static_cast<size_t>(_staff)]);
    e->SetAuxFlag(true);
    _clefChangePending = false;
}

int XMLParser::CurrentClef() const
{
    if (_voice >= 0 && _voice < static_cast<int>(_voiceStates.size())) {
        const int staff = _voiceStates[static_cast<size_t>(_voice)].homeStaff;
        if (staff >= 0 && staff < static_cast<int>(_clefs.size()))
            return _clefs[static_cast<size_t>(staff)];
    }
    return 1;
}

int XMLParser::ClefAtTime(int staff, int time) const
{
    int clef = staff >= 0 && staff < static_cast<int>(_measureStartClefs.size())
                   ? _measureStartClefs[static_cast<size_t>(staff)]
                   : (staff >= 0 && staff < static_cast<int>(_clefs.size()) ? _clefs[static_cast<size_t>(staff)] : 1);
    int from = -1;
    // Of the changes up to that time the latest holds; at one time, the one read last.
    for (const MeasureClef& c : _measureClefs)
        if (c.staff == staff && c.time <= time && c.time >= from) {
            clef = c.clef;
            from = c.time;
        }
    return clef;
}

// ---------------------------------------------------------------- the start of a note

void XMLParser::ReadNoteStart()
{
    if (!_xml.FindElement())
        return;
    std::string_view tag = _xml.GetTagNameView();
    if (tag == "grace") {
        _noteStatus.grace = static_cast<uint8_t>(1 | (IsAttribYes("slash") ? 8 : 0));
        _noteStatus.noteSize = 1;
        if (!_xml.FindElement())
            return;
    } else if (tag == "cue") {
        _noteStatus.noteSize = 2;
        if (!_xml.FindElement())
            return;
    }
    ReadPitch();

    if (FindNoteChild(kChildVoice)) {
        const int value = GetDataInt();
        if (value < 1) {
            AddWarning("%s", _7_("Wrong voice-number below 1; voice 1 is used.", "", "", "", "", "", ""));
            _voice = 0;
        } else {
            _voice = value - 1;
        }
    }
    if (FindNoteChild(kChildStaff)) {
        const int value = GetDataInt();
        // A staff the part does not have would put the note on another part's
        // staff, or on none at all.
        if (value < 1 || (!_partStaves.empty() && value > static_cast<int>(_partStaves.size()))) {
            AddWarning("%s", "wrong staff-no");
            _staff = 0;
        } else {
            _staff = value - 1;
        }
    }
}

void XMLParser::ReadPitch()
{
    std::string_view tag = _xml.GetTagNameView();
    if (tag == "chord") {
        _chord = true;
        if (!_xml.FindElement())
            return;
        tag = _xml.GetTagNameView();
    }
    if (tag == "pitch") {
        // One walk over the pitch's children: the first step, the first alteration after it and
        // the first octave wherever it stands (some producers write it before the alteration).
        const uint32_t note = _xml.GetParentPos();
        const uint32_t pitch = _xml.GetCurrentPos();
        uint32_t stepPos = 0, alterPos = 0, octavePos = 0;
        for (uint32_t c = _xml.GetElementPos(pitch).firstChild; c; c = _xml.GetElementPos(c).next) {
            const std::string_view name = _xml.GetTagNameViewAt(c);
            if (!stepPos && name == "step")
                stepPos = c;
            else if (stepPos && !alterPos && name == "alter")
                alterPos = c;
            if (!octavePos && name == "octave")
                octavePos = c;
        }
        if (!stepPos) {
            _xml.EnterElement();
            RequireElement("step");   // reports the missing step
        }
        std::string_view step;
        std::string builtStep;
        if (!_xml.GetPlainDataAt(stepPos, step)) {
            builtStep = _xml.GetDataAt(stepPos);
            step = builtStep;
        }
        const int letter = StepFromLetter(step.empty() ? '\0' : step.front());
        int alteration = 0;
        if (alterPos)
            alteration = static_cast<int>(std::clamp(std::atof(_xml.GetDataAt(alterPos).c_str()), -3.0, 3.0));
        // The cursor on the octave, as the messages about it tell their place from it.
        _xml.SetPosition(pitch, octavePos, 0);
        if (!octavePos)
            RequireElement("octave");   // reports the missing octave
        int octave = DataIntAt(octavePos);
        if (octave > 7) {
            AddError("Bad data: Octave-element out of range (notes in red color).");
            _badOctave = true;
            octave = 7;
        } else if (octave < -1) {
            // Below the lowest octave a step would turn negative.
            AddError("Bad data: Octave-element out of range (notes in red color).");
            _badOctave = true;
            octave = -1;
        }
        _xml.SetPosition(note, pitch, octavePos);
        _pitch.step = letter < 0 ? 35 : (octave + 1) * 7 + letter;
        _pitch.alteration = std::clamp(alteration, -3, 3);
        return;
    }
    if (tag == "rest") {
        _rest = true;
        _xml.EnterElement();
        if (_xml.FindElement("display-step")) {
            const int letter = StepFromLetter(_xml.GetData().c_str()[0]);
            RequireElement("display-octave");
            const int octave = std::clamp(GetDataInt(), -1, 7);
            _pitch.step = std::max(0, letter) + octave * 7 + 7;
            _pitch.alteration = 0;
            _displayPosition = true;
        }
        _xml.LeaveElement();
        if (_chord)
            AddError("Ignore chord-tag in rest.");
        return;
    }
    if (tag == "unpitched") {
        _xml.EnterElement();
        RequireElement("display-step");
        const int letter = StepFromLetter(_xml.GetData().c_str()[0]);
        RequireElement("display-octave");
        const int octave = std::clamp(GetDataInt(), -1, 7);
        _xml.LeaveElement();
        _pitch.step = std::max(0, letter) + (octave + 1) * 7;
        _pitch.alteration = 0;
        _unpitched = true;
    }
}

// ---------------------------------------------------------------- time

void XMLParser::AddOverlapMessage()
{
    const std::string measure = std::string(_7_("Measure ", "", "", "", "", "", "")) + std::to_string(iMeasure);
    if (!_overlapReported) {
        _overlapReported = true;
        _overlaps.push_back(std::string(_7_("The XML-document contains voices with overlapping notes.", "", "", "", "",
                                            "", "")) +
                            "\\\\" +
                            _7_("The correct sequence of the notes cannot be derived.", "", "", "", "", "", "") +
                            "\\\\" + measure);
    } else {
        _overlaps.push_back(measure);
    }
    if (_progress)
        _progress->AddMessage(_overlaps.back());
}

void XMLParser::FillVoiceGap(VoiceImportState& state, Voice* voice, int gap)
{
    int ticks = TicksOf(gap, _ticksPerDivision);
    // Lengths below a 128th cannot be written as rests; they are left out.
    ticks -= ticks % 30;
    // No measure is longer than this; a longer gap is damaged data.
    ticks = std::min(ticks, kMaxGapTicks);
    while (ticks > 0) {
        // The longest written value is the longa: a longer gap takes several.
        const int part = std::min(ticks, kLongaTicks);
        for (const NoteValue& value : Ticks2NoteValue(part)) {
            EventData data(value);
            data.display |= kInvisible;
            data.clef = CurrentClef();
            auto* rest = new SORest(voice, data);
            rest->SetGapFiller(true);
            voice->AddEventToBar(rest, iMeasure);
            state.lastEvent = rest;
        }
        ticks -= part;
    }
}

// The advance of an event whose duration is missing or unusable: its own length in divisions.
int XMLParser::DivisionsOf(long long ticks) const
{
    if (!(_ticksPerDivision > 0.0))
        return 0;
    const double divisions = std::floor(static_cast<double>(ticks) / _ticksPerDivision + 0.5);
    return static_cast<int>(std::clamp(divisions, 0.0, static_cast<double>(kMaxDivisions)));
}

// ---------------------------------------------------------------- the note

namespace {

constexpr std::string_view kNoteChildNames[] = {
    "dot", "type", "stem", "beam", "voice", "staff", "lyric", "duration", "notehead", "notations", "accidental",
    "time-modification",
};

// The name at `s` is `name` (whose length the caller has compared): a comparison of a known
// length, which the compiler does in place.
template <size_t N>
bool NameIs(const char* s, const char (&name)[N])
{
    return std::memcmp(s, name, N - 1) == 0;
}

// The slot of NoteChildIndex a note's child of this name has; -1 for a name not indexed.
int NoteChildSlot(std::string_view name)
{
    const char* s = name.data();
    switch (name.size()) {
    case 3: return NameIs(s, "dot") ? XMLParser::kChildDot : -1;
    case 4:
        return NameIs(s, "type")   ? XMLParser::kChildType
               : NameIs(s, "stem") ? XMLParser::kChildStem
               : NameIs(s, "beam") ? XMLParser::kChildBeam
                                   : -1;
    case 5:
        return NameIs(s, "voice")   ? XMLParser::kChildVoice
               : NameIs(s, "staff") ? XMLParser::kChildStaff
               : NameIs(s, "lyric") ? XMLParser::kChildLyric
                                    : -1;
    case 8:
        return NameIs(s, "duration")   ? XMLParser::kChildDuration
               : NameIs(s, "notehead") ? XMLParser::kChildNotehead
                                       : -1;
    case 9: return NameIs(s, "notations") ? XMLParser::kChildNotations : -1;
    case 10: return NameIs(s, "accidental") ? XMLParser::kChildAccidental : -1;
    case 17: return NameIs(s, "time-modification") ? XMLParser::kChildTimeModification : -1;
    default: return -1;
    }
}

}  // namespace

void XMLParser::IndexNoteChildren(uint32_t note)
{
    _noteChildren = NoteChildIndex{};
    // Names compare as the document compares them; the index is only kept where children
    // stand in the table in document order, as a parse puts them.
    if (_xml.GetDocFlags() & XMLDocument::DocIgnoreCase)
        return;
    uint32_t previous = note;
    for (uint32_t c = _xml.GetElementPos(note).firstChild; c; c = _xml.GetElementPos(c).next) {
        if (c <= previous)
            return;
        previous = c;
        const int slot = NoteChildSlot(_xml.GetTagNameViewAt(c));
        if (slot >= 0) {
            if (!_noteChildren.first[slot])
                _noteChildren.first[slot] = c;
            _noteChildren.last[slot] = c;
        }
    }
    _noteChildren.note = note;
}

bool XMLParser::FindNoteChild(NoteChild child)
{
    const uint32_t note = _noteChildren.note;
    if (note != 0 && _xml.GetParentPos() == note) {
        const uint32_t current = _xml.GetCurrentPos();
        const uint32_t last = _noteChildren.last[child];
        if (last == 0 || last <= current)
            return false;
        const uint32_t first = _noteChildren.first[child];
        if (current < first) {
            // Where FindElement would have gone: onto the child, nothing inside it chosen.
            _xml.SetPosition(note, first, 0);
            return true;
        }
    }
    return _xml.FindElement(kNoteChildNames[child]);
}

void XMLParser::ReadNote()
{
    // 1. Start of the note.
    if (_progress && _progress->GetState() == ImportUi::StateCancelled)
        throw InterruptException();
    _badOctave = false;
    _chord = false;
    _rest = false;
    _unpitched = false;
    _displayPosition = false;
    _staff = 0;
    _pitch = StepPitch{};
    _headTemplate = HeadTemplate{};
    _stemDirection = 2;
    _strokes = 0;
    _xml.GetOffsets(_noteStart, _noteLength);
    const uint32_t noteParent = _xml.GetParentPos();
    const uint32_t note = _xml.GetCurrentPos();
    const size_t queuedBefore = _noteStatus.additions.size();

    // Whatever happens, the cursor ends on the note and the reading state is cleared.
    struct NoteScope
    {
        XMLParser& p;
        uint32_t parent;
        uint32_t note;
        size_t queued;
        ~NoteScope()
        {
            p._xml.SetPosition(parent, note, 0);
            p._noteChildren.note = 0;
            p.ResetNoteStatus(queued);
        }
    } scope{*this, noteParent, note, queuedBefore};
    IndexNoteChildren(note);

    if (AttributeAtCursor("print-object") == "no")
        _noteStatus.display |= kInvisible;
    _xml.SetPosition(note, 0, 0);
    ReadNoteStart();
    _xml.SetPosition(note, 0, 0);
    _unpitchedKey = UnpitchedNoteKey();
    _xml.SetPosition(note, 0, 0);

    if (_voice < 0 || _voice >= static_cast<int>(_voiceStates.size()) ||
        _voice >= static_cast<int>(_partVoices.size()) || !_partVoices[static_cast<size_t>(_voice)])
        throw std::out_of_range("voice " + std::to_string(_voice + 1) + " is not a voice of the part");
    VoiceImportState& state = _voiceStates[static_cast<size_t>(_voice)];
    Voice* voice = _partVoices[static_cast<size_t>(_voice)];

    // 3. Placing in time.
    if (_measureTime > state.time) {
        FillVoiceGap(state, voice, static_cast<int>(std::min<long long>(
                                       static_cast<long long>(_measureTime) - state.time, kMaxDivisions)));
        state.time = _measureTime;
    } else if (_measureTime < state.time) {
        AddOverlapMessage();
        _measureTime = state.time;
    }
    // The voice reads its notes in the clef its staff has at their time: a change inside the
    // measure holds for every voice of the staff from there on, also for a voice read after a
    // backup, whose notes before the change keep the clef before it (notes drawn on another
    // staff read that staff's clef anyway).
    if (state.homeStaff >= 0 && state.homeStaff < static_cast<int>(_clefs.size()))
        state.SetClef(ClefAtTime(state.homeStaff, _measureTime));
    _noteStatus.clef = CurrentClef();

    if (_rest)
        ReadRest(state, voice);
    else if (_chord)
        ReadChordMember(state, voice);
    else
        ReadPlainNote(state, voice);
}

// Clears what belongs to one note. Additions queued by directions before the
// note stay for the next one when no event took them; those the note queued
// itself go.
void XMLParser::ResetNoteStatus(size_t queuedBefore)
{
    std::vector<EventAddition*> keep;
    if (queuedBefore <= _noteStatus.additions.size()) {
        keep.assign(_noteStatus.additions.begin(), _noteStatus.additions.begin() + static_cast<long>(queuedBefore));
        _noteStatus.additions.erase(_noteStatus.additions.begin(),
                                    _noteStatus.additions.begin() + static_cast<long>(queuedBefore));
    }
    _noteStatus.Reset();
    _noteStatus.grace = 0;
    _noteStatus.noteCount = 0;
    _noteStatus.additions = std::move(keep);
    // The marks remembered beside the queue only while it still holds them.
    const auto held = [&](const void* a) {
        return std::find(_noteStatus.additions.begin(), _noteStatus.additions.end(), a) != _noteStatus.additions.end();
    };
    if (_queuedDynamic && !held(_queuedDynamic))
        _queuedDynamic = nullptr;
    std::erase_if(_queuedMarks, [&](const QueuedMark& q) { return !held(q.mark); });
    if (_queuedWords && !held(_queuedWords))
        _queuedWords = nullptr;
    _rest = false;
    _chord = false;
    _displayPosition = false;
}

const std::string& XMLParser::EditActionText()
{
    // Written into one buffer: every note of a large score asks for it.
    static constexpr std::string_view kHead = "EditImportFile(";
    char buffer[kHead.size() + 2 * 20 + 2];
    char* p = std::copy(kHead.begin(), kHead.end(), buffer);
    // Each number stops short of the room its sign after it needs.
    p = std::to_chars(p, buffer + sizeof buffer - 2, _noteStart).ptr;
    *p++ = ',';
    p = std::to_chars(p, buffer + sizeof buffer - 1, _noteLength).ptr;
    *p++ = ')';
    _actionText.assign(buffer, static_cast<size_t>(p - buffer));
    return _actionText;
}

// The time modification of the current note: both counts required. False when there is none.
bool XMLParser::ReadTimeModification(NotationResult& result)
{
    if (!FindNoteChild(kChildTimeModification))
        return false;
    RequireChildElement("actual-notes");
    const int actual = GetChildDataInt();
    RequireChildElement("normal-notes");
    const int normal = GetChildDataInt();
    int normalType = -1;
    if (_xml.FindChildElement("normal-type")) {
        const int n = NoteValue::NominalFromName(_xml.GetChildData());
        if (n >= NVLonga && n <= NV128th)
            normalType = n;
    }
    if (actual < 1 || normal < 1 || actual > 255 || normal > 255) {
        AddError("Ignore time-modification: actual-notes and normal-notes must lie between 1 and 255.");
        return false;
    }
    result.actualNotes = actual;
    result.normalNotes = normal;
    result.normalType = normalType;
    return true;
}

void XMLParser::BindTuplet(VoiceImportState& state, Voice* voice, Event* e, const NotationResult& result)
{
    if (result.tupletStart && state.tuplet.IsPending()) {
        Tuplet* t = state.tuplet.Get();
        t->_from = e;
        t->_pVoice = voice;
        t->_noteSize = e->_noteSize;
    }
    if (!result.tupletStop)
        return;
    if (!state.tuplet.IsPending()) {
        AddError("Tuplet end without tuplet start");
        return;
    }
    Tuplet* t = state.tuplet.Get();
    if (!t->_from)
        t->_from = e;
    t->_to = e;
    t->CheckComplete();
    voice->AppendTuplet(state.tuplet.Release().release());
}

// ---------------------------------------------------------------- rests

void XMLParser::ReadRest(VoiceImportState& state, Voice* voice)
{
    int d = 0;
    int ticks = 0;
    bool hasTicks = false;
    if (FindNoteChild(kChildDuration)) {
        d = GetDataInt();
        if (d >= 1) {
            ticks = TicksOf(d, _ticksPerDivision);
            hasTicks = ticks > 0;
        } else {
            AddError("Ignore duration <= 0. Set to quarter.");
        }
    }
    int nominal = -1;
    int dots = 0;
    bool hasType = false;
    if (FindNoteChild(kChildType)) {
        hasType = TypeToNominal(DataAtCursor(), nominal);
        while (FindNoteChild(kChildDot))
            dots = std::min(dots + 1, 3);
    }
    if (!hasTicks && !hasType) {
        AddError("Ignore wrong element.");
        return;
    }

    NotationResult result;
    NoteValue value;
    int count = 1;
    int bars = 0;
    const int barLength = _meter.GetBarLength();
    bool wholeBar = hasTicks && barLength > 0 && ticks == barLength;
    if (ReadTimeModification(result)) {
        if (hasType) {
            value = NoteValue(nominal, dots);
            value.SetTuplet({result.normalNotes, result.actualNotes});
        } else {
            bool fits = false;
            if (ticks < 30) {
                AddError("Wrong note-duration (to short)");
            } else {
                try {
                    value = NoteValue::FromTicksTuplet(d * _ticksPerDivision, result.normalNotes, result.actualNotes);
                    fits = true;
                } catch (const std::exception&) {
                    AddError("Wrong note-duration (not regular)");
                }
            }
            if (!fits)
                value = NoteValue(NV128th, 0, result.normalNotes, result.actualNotes);
        }
        if (result.normalType < 0)
            result.normalType = value._nominalValue;
    } else if (hasType && !hasTicks) {
        value = NoteValue(nominal, dots);
    } else if (barLength > 0 && ticks == barLength) {
        int unit = NVWhole;
        FromFileLength([&] { CountBeats(ticks, count, unit); });
        value = NoteValue(unit, 0);
        wholeBar = true;
    } else if (barLength > 0 && ticks > barLength && ticks % barLength == 0) {
        value = BarNoteValue(barLength);
        bars = std::min(ticks / barLength, kMaxBars);
    } else {
        int unit = NVWhole;
        FromFileLength([&] { CountBeats(ticks, count, unit); });
        if (count == 3) {
            value = NoteValue(unit - 1, 1);
            count = 1;
        } else {
            value = NoteValue(unit, 0);
        }
    }
    _noteStatus.noteValue = value;
    _noteStatus.numBeats = static_cast<int16_t>(std::clamp(count, 1, 32767));

    if (FindNoteChild(kChildNotations))
        ReadNotations(result);
    ReadLyrics();
    value = _noteStatus.noteValue;

    // The event.
    const bool empty = value._nominalValue == NVUndefined && value._augmentation == 0 && value._tupletNum == 1 &&
                       value._tupletDen == 1;
    Event* e;
    if (wholeBar || empty) {
        e = new BarRest(voice, _noteStatus);
        e->_display |= kBarCentered;
        wholeBar = true;
    } else if (bars > 0) {
        e = new MultibarRest(voice, _noteStatus, bars, false);
        e->_display |= kBarCentered;
    } else {
        e = new SORest(voice, _noteStatus);
    }
    voice->AddEventToBar(e, iMeasure);
    state.lastEvent = e;
    if (_badOctave)
        e->_color = 255;

    // Its place on the staff.
    const bool barWide = wholeBar || bars > 0;
    if (_displayPosition) {
        int line = state.GetLine(_pitch.step);
        if (_producer.sharpEye) {
            if (barWide)
                line -= 2;
            if (line % 2 != 0)
                ++line;
        }
        e->SetYUser(line - 4);
    } else if (_producer.sharpEye && barWide) {
        e->SetYUser(-2);
    }
    _displayPosition = false;

    BindTuplet(state, voice, e, result);
    ApplyPendingClef(e);
    BindPendingSpans(e);

    // The time moves by the duration; without a usable one by the rest's own length.
    int advance = d;
    if (!hasTicks)
        advance = DivisionsOf(barWide ? static_cast<long long>(barLength) * std::max(1, bars)
                                      : static_cast<long long>(value.GetTicks()) * std::max(1, count));
    state.time = AddTime(state.time, advance);
    _measureTime = AddTime(_measureTime, advance);
    e->CreateAction(EditActionText());
}

// ---------------------------------------------------------------- chord members

int XMLParser::ReadAccidentalCode(VoiceImportState& state)
{
    int code = 0;
    const int step = _pitch.step;
    if (state.alterations.GetAt(step) != _pitch.alteration) {
        code = AccidentalFromAlteration(_pitch.alteration);
        state.alterations.SetAt(step, _pitch.alteration);
    }
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t current = _xml.GetCurrentPos();
    const uint32_t child = _xml.GetChildPos();
    if (FindNoteChild(kChildAccidental)) {
        const int written = AccidentalFromText(_xml.GetData());
        if (written >= 0)
            code = written;
        _xml.SetPosition(parent, current, child);
    }
    return code;
}

Note XMLParser::HeadFromTemplate()
{
    Note note(_headTemplate.line, _headTemplate.step, _pitch.alteration, _headTemplate.accidental);
    note._head = static_cast<uint16_t>(_headTemplate.head);
    note._string = static_cast<int8_t>(_headTemplate.string);
    note._fret = static_cast<int8_t>(_headTemplate.fret);
    note.SetMidiKey(std::clamp(_headTemplate.midiKey, 0, 127));
    ApplyUnpitchedKey(note);
    return note;
}

void XMLParser::ReadChordMember(VoiceImportState& state, Voice* voice)
{
    auto* chord = dynamic_cast<SONote*>(state.lastEvent);
    if (!chord)
        return;
    if (_badOctave)
        chord->_color = 255;
    // A chord stands on one staff, and all its heads stand on that staff's lines under its
    // clef. A chord whose notes the file spreads over two staves stands on its voice's own
    // staff where one of them is written there, so a right hand's chord with its lowest notes
    // written in the lower staff stays in the upper one; its heads so far move there.
    int staff = state.homeStaff + chord->_extern;
    if (_staff != staff && _staff == state.homeStaff && _headTemplate.string < 0) {
        staff = state.homeStaff;
        chord->_extern = 0;
        for (int k = 0; k < chord->GetNoteCount(); ++k) {
            Note& head = chord->GetNote(k);
            head._line = static_cast<int8_t>(HeadLine(state, head._step, staff, _clefs) - 7 * OctaveShiftOf(staff));
        }
        chord->SortHeads();
    }
    // Under an octave line the heads stand the line's octaves below (above) their pitch.
    _headTemplate.line = HeadLine(state, _pitch.step, staff, _clefs) - 7 * OctaveShiftOf(staff);
    _headTemplate.accidental = ReadAccidentalCode(state);
    if (FindNoteChild(kChildNotehead))
        _headTemplate.head = NoteheadFromText(_xml.GetData());
    NotationResult result;
    bool tieStop = false;
    if (FindNoteChild(kChildNotations)) {
        ReadNotations(result);
        // A tremolo marked at another note of the chord than its first is the chord's own.
        if (_noteStatus.repeatedTremolo && chord->_tremoloKind == 0) {
            const int n = std::max(static_cast<int>(NVQuarter), static_cast<int>(chord->_noteValue._nominalValue));
            chord->SetRepeatedTremolo(NoteValue(std::min(n + std::max(0, _strokes), static_cast<int>(NV128th)), 0));
        }
        tieStop = result.tieStop;
        if (!tieStop && FindNoteChild(kChildNotations)) {
            const uint32_t parent = _xml.GetParentPos();
            const uint32_t current = _xml.GetCurrentPos();
            _xml.SetPosition(current, 0, 0);
            if (_xml.FindElement("tied") && _xml.GetAttribute("type") == "stop")
                tieStop = true;
            _xml.SetPosition(parent, current, 0);
        }
    }
    // A chord's heads may each carry a lyric line of their own: all go to the chord.
    if (FindNoteChild(kChildLyric)) {
        EventLyrics* lyrics = chord->_pLyrics ? chord->_pLyrics : new EventLyrics;
        do
            ReadLyric(*lyrics);
        while (FindNoteChild(kChildLyric));
        chord->SetLyrics(lyrics);
    }
    _headTemplate.step = _pitch.step;
    _headTemplate.midiKey = MidiKeyOf(_pitch.step, _pitch.alteration);
    chord->AddHead(HeadFromTemplate());
    ResolveGlissandos(chord);
    ResolveWaves(chord);
    if (tieStop) {
        if (!chord->_prev)
            AddWarning("%s", "Bogenende kann nicht gesetzt werden.");
        else
            voice->TieToNext(chord->_prev, true);   // the chord's first head may have tied it already
    }
}

// ---------------------------------------------------------------- notes

void XMLParser::ReadPlainNote(VoiceImportState& state, Voice* voice)
{
    const bool grace = (_noteStatus.grace & 3) != 0;
    int d = 0;
    int nominal = -1;
    int dots = 0;
    bool hasType = false;
    bool hasDuration = false;
    if (grace) {
        RequireElement("type");
        hasType = TypeToNominal(DataAtCursor(), nominal) && nominal != NVUndefined;
        if (!hasType)
            nominal = NVEighth;   // a grace note always has a value
        while (FindNoteChild(kChildDot))
            dots = std::min(dots + 1, 3);
        hasType = true;
    } else {
        if (FindNoteChild(kChildDuration)) {
            d = GetDataInt();
            hasDuration = d >= 1;
            if (!hasDuration)
                AddError("Ignore duration <= 0.");
        }
        if (FindNoteChild(kChildType)) {
            hasType = TypeToNominal(DataAtCursor(), nominal) && nominal != NVUndefined;
            if (AttributeAtCursor("size") == "cue")
                _noteStatus.noteSize = 2;
            if (hasType)
                while (FindNoteChild(kChildDot))
                    dots = std::min(dots + 1, 3);
        }
        if (!hasType && !hasDuration)
            FatalError("Error in part " + std::to_string(iPart) + ", measure " + std::to_string(iMeasure) +
                       ", note " + std::to_string(iNote) + "\ntype or duration required!");
        if (_producer.cubase && hasType && hasDuration && dots == 1) {
            const int ticks = TicksOf(d, _ticksPerDivision);
            if (NoteValue(nominal, 1).GetTicks() != ticks && NoteValue(nominal, 2).GetTicks() == ticks)
                dots = 2;
        }
    }

    _headTemplate.line = HeadLine(state, _pitch.step, _staff, _clefs) - 7 * OctaveShiftOf(_staff);
    _headTemplate.accidental = ReadAccidentalCode(state);

    // The note value.
    NotationResult result;
    NoteValue value;
    if (ReadTimeModification(result)) {
        if (hasType) {
            value = NoteValue(nominal, dots);
            value.SetTuplet({result.normalNotes, result.actualNotes});
        } else {
            FromFileLength([&] {
                value = NoteValue::FromTicksTuplet(d * _ticksPerDivision, result.normalNotes, result.actualNotes);
            });
        }
        if (result.normalType < 0)
            result.normalType = value._nominalValue;
    } else if (hasType) {
        value = NoteValue(nominal, dots);
    } else {
        const int ticks = static_cast<int>(
            std::clamp(std::floor(d * _ticksPerDivision), 0.0, static_cast<double>(kMaxDivisions)));
        value.SetFromTicksNoThrow(ticks);
        if (value._nominalValue == NVUndefined) {
            AddWarning("%s", "Falscher Notenwert");
            value = NoteValue::Nearest(ticks);
        }
    }
    if (!grace && !hasDuration)
        d = DivisionsOf(value.GetTicks());
    _noteStatus.noteValue = value;

    // Stem, head and beams.
    if (!_producer.museScore && FindNoteChild(kChildStem)) {
        const std::string stem = _xml.GetData();
        if (stem == "up" && !_hasIdentification)
            _stemDirection = 0;
        else if (stem == "down" && !_hasIdentification)
            _stemDirection = 1;
        else if (stem == "none")
            _noteStatus.display |= kHideStem;
    }
    if (FindNoteChild(kChildNotehead))
        _headTemplate.head = NoteheadFromText(_xml.GetData());
    bool hadBeam = false;
    while (FindNoteChild(kChildBeam)) {
        hadBeam = true;
        if (GetAttribInt("number") != 1)
            continue;
        ReadBeamMark(state, _xml.GetData(), grace);
    }
    while (FindNoteChild(kChildNotations))
        ReadNotations(result);
    ReadLyrics();

    _noteStatus.extern_ = static_cast<uint8_t>(static_cast<int8_t>(_staff - state.homeStaff));
    _headTemplate.step = _pitch.step;
    _headTemplate.midiKey = MidiKeyOf(_pitch.step, _pitch.alteration);
    _noteStatus.notes.push_back(HeadFromTemplate());
    _noteStatus.noteCount = static_cast<uint8_t>(_noteStatus.notes.size());
    if (_noteStatus.repeatedTremolo || _noteStatus.alternatingTremolo) {
        const int n = std::max(static_cast<int>(NVQuarter), static_cast<int>(_noteStatus.noteValue._nominalValue));
        _noteStatus.tremoloValue = NoteValue(std::min(n + std::max(0, _strokes), static_cast<int>(NV128th)), 0);
    }

    // The event.
    auto* chord = new SONote(voice, _noteStatus, true);
    Event* e = chord;
    voice->AddEventToBar(e, iMeasure);
    if (_badOctave)
        e->_color = 255;
    e->CreateAction(EditActionText());
    if (_stemDirection == 0 || _stemDirection == 1) {
        e->_stemUp = _stemDirection == 0 ? 1 : 0;
        e->SetStemUser();
    }
    ApplyPendingClef(e);
    BindPendingSpans(e);
    NoteUnderOctaveShift(e, voice);
    BindTuplet(state, voice, e, result);
    FinishBeams(state, voice, e, hadBeam);
    ResolveSlurs(e);
    ResolveGlissandos(e);
    ResolveWaves(e);

    // A tie ends here: from the voice's last event, or from nowhere.
    if (result.tieStop) {
        if (!state.lastEvent)
            voice->CreateOpenTieEnd(chord);
        else if (!voice->TieToNext(state.lastEvent, false))
            AddError("wrong tie");
    }
    state.time = AddTime(state.time, d);
    _measureTime = AddTime(_measureTime, d);
    state.lastEvent = e;
}

void XMLParser::ReadBeamMark(VoiceImportState& state, const std::string& text, bool grace)
{
    OpenBeamStack& beams = state.beams;
    if (text == "begin") {
        if (beams.IsRunning() && !grace) {
            AddWarning("%s", "Verschachtelte Balken nur bei Vorschlagnoten zugelassen!");
            beams.Cancel();
        }
        beams.Push();
    } else if (text == "end") {
        if (beams.IsRunning())
            beams.Top()->status = OpenBeam::kEnding;
        else
            AddWarning("%s", "Wrong beam-end");
    } else if (beams.IsRunning()) {
        beams.Top()->continued = true;
    } else {
        AddWarning("%s", "Beam-continue without start");
        beams.Push();
    }
}

void XMLParser::FinishBeams(VoiceImportState& state, Voice* voice, Event* e, bool hadBeam)
{
    OpenBeamStack& beams = state.beams;
    OpenBeam* top = beams.Top();
    if (beams.IsWaiting()) {
        beams.Begin(e);
    } else if (top && top->status == OpenBeam::kEnding) {
        top->last = e;
        voice->CreateBeam(top->first, e)->MarkEnds();
        beams.Pop();
    } else if (beams.IsRunning() && top->continued) {
        top->last = e;
        top->continued = false;
    } else if (e->_noteValue._nominalValue < NVEighth) {
        if (beams.IsRunning()) {
            voice->CreateBeam(top->first, top->last)->MarkEnds();
            beams.Pop();
        }
    } else if (!hadBeam) {
        e->_beamUser |= 3;
    }
}

// ---------------------------------------------------------------- lyrics

// The lyrics of a note or rest, to be given to its event.
void XMLParser::ReadLyrics()
{
    while (FindNoteChild(kChildLyric)) {
        if (!_noteStatus.lyrics)
            _noteStatus.lyrics = new EventLyrics;
        ReadLyric(*_noteStatus.lyrics);
    }
}

void XMLParser::ReadLyric(EventLyrics& lyrics)
{
    // The lyric's number names its line; a line already taken (two heads of a chord
    // numbered alike) passes the syllable on to the next free one, and a lyric without
    // a usable number takes the line after the last.
    const int number = std::clamp(GetAttribInt("number"), 0, kMaxLyricLine);
    int line = number > 0 ? number - 1 : lyrics.GetCount();
    while (line < lyrics.GetCount() && !lyrics.IsLineEmpty(line))
        ++line;
    if (line >= kMaxLyricLine) {
        AddWarning("%s", "Lyric line beyond the last left out");
        return;
    }
    while (lyrics.GetCount() <= line)
        lyrics.AppendLine();

    const uint32_t parent = _xml.GetParentPos();
    const uint32_t current = _xml.GetCurrentPos();
    _xml.SetPosition(current, 0, 0);
    std::string text;
    std::string suffix;
    bool extend = false;
    while (_xml.FindElement()) {
        const std::string_view tag = _xml.GetTagNameView();
        if (tag == "syllabic") {
            const std::string s = _xml.GetData();
            suffix = s == "begin" || s == "middle" ? "-" : "";
        } else if (tag == "text") {
            // Texts joined by elisions sing on one note: they stay one syllable, a blank apart.
            std::string part = _xml.GetData();
            if (_producer.myriad)
                part.erase(0, part.find_first_not_of("\r\n"));
            if (!text.empty())
                text += ' ';
            text += ToOxelNewlines(part);
        } else if (tag == "extend") {
            extend = true;
        }
    }
    _xml.SetPosition(parent, current, 0);

    Syllable* syllable = lyrics.GetSyllable(line);
    if (!syllable)
        return;
    int link = LyricSyllable::kNoLink;
    if (!suffix.empty())
        link = LyricSyllable::kHyphen;
    else if (extend)
        link = LyricSyllable::kExtender;
    // A music sign of the file is the syllable's own symbol or note sign.
    std::vector<LyricCharAttr> attributes(text.size());
    if (text.find(kMusicSignMark) != std::string::npos) {
        std::string chars;
        attributes.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            LyricCharAttr a;
            char c = text[i];
            if (c == kMusicSignMark && i + 1 < text.size()) {
                if (const int symbol = MusicSignSymbol(text[i + 1]); symbol > 0 && symbol < 256) {
                    c = static_cast<char>(symbol);
                    a.style = Syllable::kSymbol;
                    ++i;
                } else if (const int note = MusicSignNote(text[i + 1]); note > 0) {
                    c = static_cast<char>(note);
                    a.style = Syllable::kNoteSign;
                    ++i;
                }
            }
            chars += c;
            attributes.push_back(a);
        }
        text = std::move(chars);
    }
    syllable->Set(text, attributes, 0, link);
}
