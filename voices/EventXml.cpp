// EventXml.cpp: what an event writes into a MusicXML note: directions, harmonies, notations, slurs, tuplets, lyrics.
#include "voices/Event.h"

#include "document/MasterStaff.h"
#include "interchange/XMLDocument.h"
#include "notation/ChordTable.h"
#include "notation/EventAddition.h"
#include "notation/EventChord.h"
#include "notation/EventLyrics.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/Slur.h"
#include "notation/Syllable.h"
#include "notation/Tuplet.h"
#include "text/EventText.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "core/diag/ProblemList.h"
#include "voices/BarRest.h"
#include "voices/SORest.h"
#include "voices/MusicXmlContext.h"
#include "voices/Voice.h"

#include <cmath>
#include <string>

namespace {

// The trill wave that is a wavy line with no trill sign before it.
constexpr int kWaveAlone = 45;

void SetAttr(XMLDocument& doc, const char* name, const std::string& value)
{
    doc.SetAttribute(doc.GetCurrentPos(), name, value);
}

// Adds an element after the current one and enters it.
void Open(XMLDocument& doc, const char* name)
{
    doc.AddElement(name);
    doc.EnterElement();
}

void Close(XMLDocument& doc)
{
    doc.LeaveElement();
}

// The staff of the event within a part of several staves, counted from 1.
void AddStaffElement(XMLDocument& doc, const MusicXmlContext& context, const Event& e)
{
    if (context.partFirstStaff >= 0)
        doc.AddElementNum("staff", e.GetMasterStaffIndex() - context.partFirstStaff + 1);
}

struct HarmonyKind
{
    const char* chord;
    const char* kind;
};

constexpr HarmonyKind kHarmonyKinds[] = {
    {"", "major"}, {"5", "power"}, {"m", "minor"}, {"dim", "diminished"}, {"aug", "augmented"},
    {"sus4", "suspended-fourth"}, {"sus2", "suspended-second"}, {"7", "dominant"}, {"maj", "major-seventh"},
    {"6", "major-sixth"}, {"m7", "minor-seventh"}, {"mj", "major-minor"}, {"m6", "minor-sixth"},
    {"dim7", "diminished-seventh"}, {"m7b5", "half-diminished"}, {"5+/7", "augmented-seventh"},
    {"9", "dominant-ninth"}, {"j7/9", "major-ninth"}, {"m7/9", "minor-ninth"}, {"m9", "minor-ninth"},
    {"m11", "minor-11th"}, {"11", "dominant-11th"}, {"j11", "major-11th"}, {"13", "dominant-13th"},
    {"j13", "major-13th"}, {"m13", "minor-13th"},
};

struct HarmonyDegree
{
    const char* chord;
    const char* kind;
    const char* value;
    const char* alter;
};

constexpr HarmonyDegree kHarmonyDegrees[] = {
    {"7/4", "suspended-fourth", "7", "-1"}, {"add#4", "major", "4", "1"}, {"7/b9", "dominant", "9", "-1"},
    {"7/#9", "dominant", "9", "1"},         {"m7/b9", "minor-seventh", "9", "-1"},
    {"j7b9", "major-seventh", "9", "-1"},   {"mb6", "minor", "6", "-1"},
};

void WriteHarmony(XMLDocument& doc, const ChordBase& chord)
{
    Open(doc, "harmony");
    Open(doc, "root");
    doc.AddElement("root-step", chord._root.GetStepName());
    if (chord._root.Alteration() != 0)
        doc.AddElementNum("root-alter", chord._root.Alteration());
    Close(doc);

    const ChordTable& table = TheChordTable();
    const char* kind = nullptr;
    for (const HarmonyKind& k : kHarmonyKinds)
        if (chord._type >= 0 && table.GetIndexByName(k.chord) == chord._type) {
            kind = k.kind;
            break;
        }
    if (kind) {
        doc.AddElement("kind", kind);
    } else {
        const HarmonyDegree* degree = nullptr;
        for (const HarmonyDegree& d : kHarmonyDegrees)
            if (chord._type >= 0 && table.GetIndexByName(d.chord) == chord._type) {
                degree = &d;
                break;
            }
        doc.AddElement("kind", degree ? degree->kind : "major");
        if (degree)
            Event::WriteXmlDegree(doc, degree->value, degree->alter, "add");
    }
    if (chord.HasBass()) {
        Open(doc, "bass");
        doc.AddElement("bass-step", chord._bass.GetStepName());
        if (chord._bass.Alteration() != 0)
            doc.AddElementNum("bass-alter", chord._bass.Alteration());
        Close(doc);
    }
    Close(doc);
}

// The wrapper and element of a music symbol inside "notations"; null when it writes nothing.
struct SymbolNotation
{
    const char* wrapper = nullptr;   // null: no wrapper
    std::string element;
    std::string text;
    const char* type = nullptr;
};

SymbolNotation Notation(const char* wrapper, std::string element, std::string text = {}, const char* type = nullptr)
{
    SymbolNotation n;
    n.wrapper = wrapper;
    n.element = std::move(element);
    n.text = std::move(text);
    n.type = type;
    return n;
}

bool NotationOfSymbol(int id, SymbolNotation& n)
{
    static const char* const kPluck = "pimaedzrk";
    switch (id) {
    case 0: n = Notation("articulations", "staccato"); return true;
    case 1: n = Notation("articulations", "tenuto"); return true;
    case 2: n = Notation("articulations", "accent"); return true;
    case 3: n = Notation("articulations", "strong-accent"); return true;
    case 9: n = Notation("technical", "down-bow"); return true;
    case 10: n = Notation("technical", "up-bow"); return true;
    case 35: n = Notation("ornaments", "inverted-mordent"); return true;
    case 36: n = Notation("ornaments", "mordent"); return true;
    case 37: n = Notation("ornaments", "turn"); return true;
    case 41:
    case 42: n = Notation("ornaments", "trill-mark"); return true;
    case 53: n = Notation(nullptr, "fermata", "", "upright"); return true;
    case 54: n = Notation(nullptr, "fermata", "", "inverted"); return true;
    case 66: n = Notation("technical", "toe"); return true;
    case 67: n = Notation("technical", "heel"); return true;
    default: break;
    }
    if ((id >= 38 && id <= 40) || (id >= 43 && id <= 52)) {
        n = Notation("ornaments", "delayed-turn");
        return true;
    }
    if (id >= 90 && id <= 99) {
        n = Notation("technical", "fingering", std::to_string(id - 90));
        return true;
    }
    if (id >= 112 && id <= 131) {
        n = Notation("dynamics", GetMusicSymbolInfo(id).name);
        return true;
    }
    if (id >= 139 && id <= 147) {
        n = Notation("technical", "pluck", std::string(1, kPluck[id - 139]));
        return true;
    }
    return false;
}

// Whether the syllable on line `line` before this event (in the voice) ends with a hyphen:
// the nearest earlier event that has text on that line decides.
bool ContinuesWord(const Event& e, int line)
{
    for (const Event* p = e._prev; p; p = p->_prev) {
        if (!p->_pLyrics || line >= p->_pLyrics->GetCount())
            continue;
        const Syllable* s = p->_pLyrics->GetSyllable(line);
        if (!s || (!s->HasText() && s->_link == LyricSyllable::kNoLink))
            continue;
        return s->_link == LyricSyllable::kHyphen;
    }
    return false;
}

}  // namespace

void Event::WriteXmlDegree(XMLDocument& doc, const std::string& value, const std::string& alter,
                           const std::string& type)
{
    doc.AddElement("degree");
    doc.AddElement("degree-value", value, XMLDocument::AddChild);
    doc.AddElement("degree-alter", alter, XMLDocument::AddChild);
    doc.AddElement("degree-type", type, XMLDocument::AddChild);
}

void Event::WriteMusicXML(XMLDocument& doc, MusicXmlContext& context)
{
    if (context.writeBeforeEvent) {
        context.writeBeforeEvent(doc, *this);
        return;
    }
    for (EventAddition* a : _additions) {
        if (const auto* text = dynamic_cast<const EventText*>(a)) {
            const MasterStaff* staff = GetMasterStaff();
            const double scale = staff && staff->_scale > 0 ? staff->_scale : 1.0;
            const long y = std::lround(text->GetPos1().y / scale);
            Open(doc, "direction");
            Open(doc, "direction-type");
            doc.AddElement("words", text->GetPlainText());
            doc.SetFloatAttribute("default-y", static_cast<float>((-400 - y) / 10.0));
            Close(doc);
            AddStaffElement(doc, context, *this);
            Close(doc);
        } else if (a->GetAdditionType() == 4) {
            WriteHarmony(doc, static_cast<const EventChord*>(a)->Symbol()._chord);
        }
    }
}

void Event::WriteXmlNotations(XMLDocument& doc, bool dynamics)
{
    if (const auto* chord = dynamic_cast<const SONote*>(this); chord && chord->HasTremolo()) {
        Open(doc, "notations");
        Open(doc, "ornaments");
        doc.AddElementNum("tremolo", chord->_tremoloStrokes);
        if (chord->_tremoloKind == 2)
            SetAttr(doc, "type", _beamStart ? "start" : "stop");
        Close(doc);
        Close(doc);
    }
    if (_additions.empty())
        return;
    Open(doc, "notations");
    for (EventAddition* a : _additions) {
        if (a->GetAdditionType() == 2) {
            // A trill sign with its wavy line: the line is drawn to a length, not to a note,
            // so it starts and stops here. A line alone has no sign.
            Open(doc, "ornaments");
            if (a->GetSymbolInfo() != kWaveAlone)
                doc.AddElement("trill-mark");
            doc.AddElement("wavy-line");
            SetAttr(doc, "type", "start");
            doc.AddElement("wavy-line");
            SetAttr(doc, "type", "stop");
            Close(doc);
            continue;
        }
        const auto* music = a->GetAdditionType() == 0 ? dynamic_cast<const MusicSymbol*>(a->GetSymbol()) : nullptr;
        SymbolNotation n;
        if (!music || !NotationOfSymbol(music->GetId(), n))
            continue;
        if (!dynamics && std::string_view(n.wrapper ? n.wrapper : "") == "dynamics")
            continue;   // written as a direction before the note
        if (n.wrapper)
            Open(doc, n.wrapper);
        doc.AddElement(n.element, n.text);
        if (n.type)
            SetAttr(doc, "type", n.type);
        if (n.wrapper)
            Close(doc);
    }
    Close(doc);
}

void Event::WriteXmlSlurs(XMLDocument& doc)
{
    const Voice* voice = GetVoice();
    if (!voice)
        return;
    const size_t proper = voice->_spans.size() - static_cast<size_t>(voice->_spanTailCount);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < proper; ++i) {
            const auto* slur = dynamic_cast<const Slur*>(voice->_spans[i]);
            if (!slur || (pass == 0 ? slur->_from : slur->_to) != this)
                continue;
            Open(doc, "notations");
            doc.AddElement("slur");
            SetAttr(doc, "type", pass == 0 ? "start" : "stop");
            if (pass == 0 && slur->_style == Slur::DOTTED)
                SetAttr(doc, "line-type", "dotted");
            else if (pass == 0 && slur->_style == Slur::DASHED)
                SetAttr(doc, "line-type", "dashed");
            Close(doc);
        }
}

void Event::WriteXmlTuplets(XMLDocument& doc)
{
    const Voice* voice = GetVoice();
    if (!voice)
        return;
    for (const Tuplet* t : voice->_tuplets) {
        if (t->_from == this) {
            Open(doc, "notations");
            doc.AddElement("tuplet");
            SetAttr(doc, "number", "1");
            SetAttr(doc, "type", "start");
            SetAttr(doc, "bracket", t->_bracket != 0 ? "yes" : "no");
            if (t->_figure == 2)
                SetAttr(doc, "show-number", "both");
            else if (t->_figure == 0)
                SetAttr(doc, "show-number", "none");
            Close(doc);
        }
        if (t->_to == this) {
            Open(doc, "notations");
            doc.AddElement("tuplet");
            SetAttr(doc, "number", "1");
            SetAttr(doc, "type", "stop");
            Close(doc);
        }
    }
}

void Event::WriteXmlLyrics(XMLDocument& doc)
{
    if (!_pLyrics)
        return;
    for (int i = 0; i < _pLyrics->GetCount(); ++i) {
        const Syllable* s = _pLyrics->GetSyllable(i);
        if (!s)
            continue;
        doc.AddElement("lyric");
        doc.SetIntAttribute(doc.GetCurrentPos(), "number", i + 1);
        const std::string& text = s->_syllableText;
        if (s->_link == LyricSyllable::kExtender && text.empty()) {
            // A lone extender sign: the melisma of the word before goes on.
            doc.AddElement("extend", {}, XMLDocument::AddChild);
            continue;
        }
        // A word runs over several syllables while they end in hyphens.
        const bool fromBefore = ContinuesWord(*this, i);
        const bool goesOn = s->_link == LyricSyllable::kHyphen;
        const char* syllabic = fromBefore ? (goesOn ? "middle" : "end") : (goesOn ? "begin" : "single");
        doc.AddElement("syllabic", syllabic, XMLDocument::AddChild);
        doc.AddElement("text", text, XMLDocument::AddChild);
        if (s->_link == LyricSyllable::kExtender)
            doc.AddElement("extend", {}, XMLDocument::AddChild);
    }
}

// -- note elements of chords, rests and bar rests

namespace {

const char* XmlTypeName(int nominal)
{
    static const char* const kNames[] = {"Undefined", "long", "breve", "whole", "half", "quarter",
                                         "eighth",    "16th", "32nd",  "64th",  "128th"};
    return nominal >= 0 && nominal <= 10 ? kNames[nominal] : "Undefined";
}

// Kinds 6 to 9 are drawn variants of the sharp and the flat and sound a semitone,
// so they are written as the sharp and the flat they play.
const char* XmlAccidentalName(int kind)
{
    static const char* const kNames[] = {"",      "natural", "sharp", "double-sharp", "flat",
                                         "flat-flat", "sharp", "sharp", "flat",         "flat"};
    return kind > 0 && kind <= 9 ? kNames[kind] : nullptr;
}

void AddVoiceElement(XMLDocument& doc, const MusicXmlContext& context)
{
    if (context.voiceCount > 1)
        doc.AddElementNum("voice", context.voice);
}

void AddTypeAndDots(XMLDocument& doc, const NoteValue& value)
{
    doc.AddElement("type", XmlTypeName(value._nominalValue));
    for (int d = 0; d < value._augmentation; ++d)
        doc.AddElement("dot");
}

void AddTimeModification(XMLDocument& doc, int actual, int normal)
{
    Open(doc, "time-modification");
    doc.AddElementNum("actual-notes", actual);
    doc.AddElementNum("normal-notes", normal);
    Close(doc);
}

bool IsOneToOne(const NoteValue& v)
{
    return v._tupletNum == v._tupletDen;
}

}  // namespace

void NoteEvent::WriteXmlValue(XMLDocument& doc, MusicXmlContext& context)
{
    doc.AddElementNum("duration", _duration);
    AddVoiceElement(doc, context);
    AddTypeAndDots(doc, _noteValue);
    if (!IsOneToOne(_noteValue))
        AddTimeModification(doc, _noteValue._tupletDen, _noteValue._tupletNum);
    context.position += _duration;
}

void SORest::WriteMusicXML(XMLDocument& doc, MusicXmlContext& context)
{
    Event::WriteMusicXML(doc, context);
    // A hidden rest that only stood for a gap goes back as the gap it was.
    if (IsInvisible() && IsGapFiller() && !_pLyrics && _additions.empty() && IsOneToOne(_noteValue)) {
        Open(doc, "forward");
        doc.AddElementNum("duration", _duration);
        AddVoiceElement(doc, context);
        AddStaffElement(doc, context, *this);
        context.position += _duration;
        Close(doc);
        return;
    }
    doc.AddElement("note");
    if (IsInvisible())
        SetAttr(doc, "print-object", "no");
    doc.EnterElement();
    doc.AddElement("rest");
    WriteXmlValue(doc, context);
    AddStaffElement(doc, context, *this);
    if (!IsOneToOne(_noteValue))
        WriteXmlTuplets(doc);
    WriteXmlNotations(doc, !context.writeBeforeEvent);
    if (_pLyrics)
        WriteXmlLyrics(doc);
    Close(doc);
}

void BarRest::WriteMusicXML(XMLDocument& doc, MusicXmlContext& context)
{
    // What stands over a whole bar's rest (a dynamic, a tempo word) comes before it.
    Event::WriteMusicXML(doc, context);
    doc.AddElement("note");
    if (IsInvisible())
        SetAttr(doc, "print-object", "no");
    doc.EnterElement();
    doc.AddElement("rest");
    doc.AddElementNum("duration", _duration);
    AddVoiceElement(doc, context);
    AddStaffElement(doc, context, *this);
    // Its marks: a fermata over a bar's silence.
    WriteXmlNotations(doc, !context.writeBeforeEvent);
    context.position += _duration;
    Close(doc);
}

void SONote::WriteMusicXML(XMLDocument& doc, MusicXmlContext& context)
{
    Event::WriteMusicXML(doc, context);
    const Voice* voice = GetVoice();
    const bool tab = voice && voice->IsOnTabStaff();
    const MasterStaff* staff = GetMasterStaff();
    const int strings = staff ? static_cast<int>(staff->_tuning.size()) : 6;
    for (int i = 0; i < _noteCount; ++i) {
        Note& note = _notes[static_cast<size_t>(i)];
        doc.AddElement("note");
        if (IsInvisible())
            SetAttr(doc, "print-object", "no");
        doc.EnterElement();
        if (IsGrace())
            doc.AddElement("grace");
        if (i > 0)
            doc.AddElement("chord");
        if (tab) {
            Note spelled = note;
            if (static_cast<uint8_t>(spelled.CalcMidiKey()) != note._midiKey) {
                const int key = note._midiKey;
                note.SetFromMidiKey(key);
                ReportProblem("Wrong Tab-Data repaired in bar %d", static_cast<int>(_ibar));
            }
        }
        Open(doc, "pitch");
        doc.AddElement("step", Pitch(note._step % 7, 0).GetStepName());
        if (note._alter != 0)
            doc.AddElementNum("alter", note._alter);
        doc.AddElementNum("octave", note._step / 7 - 1);
        Close(doc);
        if (!IsGrace())
            doc.AddElementNum("duration", _duration);
        if (_tieEnds > 0) {
            doc.AddElement("tie");
            SetAttr(doc, "type", "stop");
        }
        if (_tieStarts > 0) {
            doc.AddElement("tie");
            SetAttr(doc, "type", "start");
        }
        AddVoiceElement(doc, context);
        AddTypeAndDots(doc, _noteValue);
        if (const char* acc = XmlAccidentalName(note._acc))
            doc.AddElement("accidental", acc);
        if (!IsOneToOne(_noteValue))
            AddTimeModification(doc, _noteValue._tupletDen, _noteValue._tupletNum);
        else if (_tremoloKind == 2)
            AddTimeModification(doc, 2, 1);
        if (_display & kHideStem)
            doc.AddElement("stem", "none");
        else if (_stemForce != 0)
            doc.AddElement("stem", _stemUp ? "up" : "down");
        AddStaffElement(doc, context, *this);
        if (i == 0 && _beamMember) {
            doc.AddElement("beam", _beamStart ? "begin" : _beamEnd ? "end" : "continue");
            SetAttr(doc, "number", "1");
        }
        if (_tieEnds > 0 || _tieStarts > 0) {
            Open(doc, "notations");
            if (_tieEnds > 0) {
                doc.AddElement("tied");
                SetAttr(doc, "type", "stop");
            }
            if (_tieStarts > 0) {
                doc.AddElement("tied");
                SetAttr(doc, "type", "start");
            }
            Close(doc);
        }
        if (tab) {
            Open(doc, "notations");
            Open(doc, "technical");
            doc.AddElementNum("string", strings - note._string);
            doc.AddElementNum("fret", note._fret);
            Close(doc);
            Close(doc);
        }
        if (i == 0) {
            WriteXmlSlurs(doc);
            if (!IsOneToOne(_noteValue))
                WriteXmlTuplets(doc);
            WriteXmlNotations(doc, !context.writeBeforeEvent);
            if (_pLyrics)
                WriteXmlLyrics(doc);
        }
        Close(doc);
    }
    if (!IsGrace())
        context.position += _duration;
}
