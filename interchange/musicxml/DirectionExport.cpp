// DirectionExport.cpp: the directions and harmonies written around a note: words (and the
// metronome mark a text carries), dynamics, pedal marks, segno and coda, chord symbols with
// their offset into the note, wedges and octave lines.
//
// Every element stands where a reader meets it at the right time: a direction before the
// note it belongs to, a wedge's stop before its last note, an octave line's stop after its
// last note. Heights are written as the importer reads them back: `default-y` in tenths
// from the top staff line, for a staff 400 units high.
#include "interchange/musicxml/DirectionExport.h"

#include "core/MusicTerms/NoteValue.h"
#include "core/MusicTerms/Pitch.h"
#include "document/MasterStaff.h"
#include "interchange/XMLDocument.h"
#include "notation/ChordBase.h"
#include "notation/ChordSymbol.h"
#include "notation/ChordTable.h"
#include "notation/Crescendo.h"
#include "notation/EventChord.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/Ottava.h"
#include "text/EventText.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kPedalStart = 59;
constexpr int kPedalStop = 61;
constexpr int kCoda = 62;
constexpr int kSegno = 63;
constexpr int kFirstDynamic = 112;
constexpr int kLastDynamic = 131;

void SetDirectionAttr(XMLDocument& doc, std::string_view name, std::string_view value)
{
    doc.SetAttribute(doc.GetCurrentPos(), name, value);
}

// The staff's length unit: offsets in the file count a staff 400 units high.
double UnitOf(const Event& e)
{
    const MasterStaff* staff = e.GetMasterStaff();
    return staff && staff->_unit > 0 ? staff->_unit : 1.0;
}

// A model height (downward, from the staff's middle line region as the importer places it)
// as the file's `default-y` in tenths (upward, from the top line).
int DefaultY(int modelY, double unit)
{
    const double up = -modelY / unit;
    return static_cast<int>(std::lround((up - 400.0) / 10.0));
}

// A model offset beside the note as the file's `default-x` in tenths.
int DefaultX(int modelX, double unit)
{
    return static_cast<int>(std::lround(modelX / unit / 10.0));
}

const char* Placement(int modelY)
{
    return modelY > 0 ? "below" : "above";
}

// Chord kinds by the chord table's names; the first name the table knows decides.
struct HarmonyKind
{
    const char* chord;
    const char* kind;
};

constexpr HarmonyKind kHarmonyKinds[] = {
    {"", "major"}, {"5", "power"}, {"m", "minor"}, {"dim", "diminished"}, {"aug", "augmented"},
    {"sus4", "suspended-fourth"}, {"sus2", "suspended-second"}, {"7", "dominant"}, {"maj", "major-seventh"},
    {"maj7", "major-seventh"}, {"6", "major-sixth"}, {"m7", "minor-seventh"}, {"mj", "major-minor"},
    {"mmaj7", "major-minor"}, {"m6", "minor-sixth"}, {"dim7", "diminished-seventh"}, {"m7b5", "half-diminished"},
    {"5+/7", "augmented-seventh"}, {"7#5", "augmented-seventh"}, {"9", "dominant-ninth"},
    {"j7/9", "major-ninth"}, {"maj9", "major-ninth"}, {"m7/9", "minor-ninth"}, {"m9", "minor-ninth"},
    {"m11", "minor-11th"}, {"11", "dominant-11th"}, {"j11", "major-11th"}, {"13", "dominant-13th"},
    {"j13", "major-13th"}, {"m13", "minor-13th"}, {"maj11", "major-11th"}, {"N6", "Neapolitan"},
    {"It+6", "Italian"}, {"Fr+6", "French"}, {"Ger+6", "German"}, {"Tristan", "Tristan"}, {"ped", "pedal"},
    {"nc", "none"},
};

// Chords written as a kind with one added or altered degree.
struct HarmonyDegree
{
    const char* chord;
    const char* kind;
    const char* value;
    const char* alter;
    const char* type;
};

constexpr HarmonyDegree kHarmonyDegrees[] = {
    {"7/4", "suspended-fourth", "7", "-1", "add"}, {"7sus4", "suspended-fourth", "7", "-1", "add"},
    {"add#4", "major", "4", "1", "add"},           {"7/b9", "dominant", "9", "-1", "add"},
    {"7b9", "dominant", "9", "-1", "add"},         {"7/#9", "dominant", "9", "1", "add"},
    {"7#9", "dominant", "9", "1", "add"},          {"m7/b9", "minor-seventh", "9", "-1", "add"},
    {"m7b9", "minor-seventh", "9", "-1", "add"},   {"j7b9", "major-seventh", "9", "-1", "add"},
    {"mb6", "minor", "6", "-1", "add"},
};

void WriteStep(XMLDocument& doc, const char* stepName, const char* alterName, const Pitch& pitch)
{
    doc.AddElement(stepName, pitch.GetStepName());
    if (pitch.Alteration() != 0)
        doc.AddElementNum(alterName, pitch.Alteration());
}

}  // namespace

void DirectionWriter::AddStaff(XMLDocument& doc, const Event& e) const
{
    if (_partFirstStaff >= 0)
        doc.AddElementNum("staff", e.GetMasterStaffIndex() - _partFirstStaff + 1);
}

int DirectionWriter::OpenNumber(const SpannedObject* line, bool wedge)
{
    std::map<const SpannedObject*, int>& open = wedge ? _openWedges : _openShifts;
    int number = 1;
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [other, n] : open)
            if (n == number) {
                ++number;
                taken = true;
            }
    }
    open[line] = number;
    return number;
}

int DirectionWriter::CloseNumber(const SpannedObject* line)
{
    for (auto* open : {&_openWedges, &_openShifts}) {
        const auto at = open->find(line);
        if (at != open->end()) {
            const int number = at->second;
            open->erase(at);
            return number;
        }
    }
    return 1;
}

void DirectionWriter::WriteBefore(XMLDocument& doc, const Event& e)
{
    const double unit = UnitOf(e);
    // Opens a direction with one direction type and enters both.
    const auto open = [&](const char* placement) {
        doc.AddElement("direction");
        if (placement)
            SetDirectionAttr(doc, "placement", placement);
        doc.EnterElement();
        doc.AddElement("direction-type");
        doc.EnterElement();
    };
    // Leaves the direction type, names the staff and leaves the direction.
    const auto close = [&]() {
        doc.LeaveElement();
        AddStaff(doc, e);
        doc.LeaveElement();
    };

    for (const EventAddition* a : e._additions) {
        if (const auto* text = dynamic_cast<const EventText*>(a)) {
            const int y = text->GetPos1().y;
            TempoInText mark;
            const int tempo = text->GetTempoFromText(&mark);
            std::string words = text->GetPlainText();
            bool parentheses = false;
            if (tempo >= 1 && mark.noteIndex >= 0) {
                // The words without the blanks and line breaks that stood around the mark, and
                // without the brackets around it, which the mark keeps as its own.
                std::string before = text->GetPlainTextRange(0, mark.noteIndex);
                std::string after = text->GetPlainTextRange(mark.afterDigits, -1);
                const auto trimRight = [](std::string& t) { t.erase(t.find_last_not_of(" \t\r\n") + 1); };
                const auto trimLeft = [](std::string& t) { t.erase(0, std::min(t.size(), t.find_first_not_of(" \t\r\n"))); };
                trimRight(before);
                trimLeft(after);
                if (!before.empty() && before.back() == '(' && !after.empty() && after.front() == ')') {
                    parentheses = true;
                    before.pop_back();
                    after.erase(0, 1);
                    trimRight(before);
                    trimLeft(after);
                }
                words = before + (!before.empty() && !after.empty() ? " " : "") + after;
            }
            doc.AddElement("direction");
            SetDirectionAttr(doc, "placement", Placement(y));
            doc.EnterElement();
            if (!words.empty()) {
                doc.AddElement("direction-type");
                doc.EnterElement();
                doc.AddElement("words", words);
                // Its font (an italic "dolce", a bold tempo word) and alignment, as the text shows them.
                text->WriteMusicXmlAttributes(doc, doc.GetCurrentPos());
                // Words moved beside their note (after a dynamic there) stay there.
                if (const int x = static_cast<int>(std::lround(text->UnscaledX() / 10.0)); x != 0)
                    doc.SetIntAttribute(doc.GetCurrentPos(), "default-x", x);
                doc.SetIntAttribute(doc.GetCurrentPos(), "default-y", DefaultY(y, unit));
                doc.LeaveElement();
            }
            if (tempo >= 1) {
                doc.AddElement("direction-type");
                doc.EnterElement();
                doc.AddElement("metronome");
                if (parentheses)
                    SetDirectionAttr(doc, "parentheses", "yes");
                doc.EnterElement();
                const int nominal = mark.nominal >= 0 && mark.nominal < 13 ? mark.nominal : 5;
                doc.AddElement("beat-unit", kMusicXMLTypeNames[nominal]);
                if (mark.dotted)
                    doc.AddElement("beat-unit-dot");
                doc.AddElementNum("per-minute", static_cast<int>(std::lround(mark.number)));
                doc.LeaveElement();
                doc.LeaveElement();
            }
            AddStaff(doc, e);
            if (tempo >= 1) {
                doc.AddElement("sound");
                doc.SetIntAttribute(doc.GetCurrentPos(), "tempo", tempo);
            }
            doc.LeaveElement();
        } else if (const auto* chord = dynamic_cast<const EventChord*>(a)) {
            const ChordBase& c = chord->Symbol()._chord;
            if (c._root.Step() < 0 || c._root.GetStepName().empty())
                continue;   // no root, nothing a reader could show
            doc.AddElement("harmony");
            doc.EnterElement();
            doc.AddElement("root");
            doc.EnterElement();
            WriteStep(doc, "root-step", "root-alter", c._root);
            doc.LeaveElement();
            const ChordTable& table = TheChordTable();
            const HarmonyKind* kind = nullptr;
            for (const HarmonyKind& k : kHarmonyKinds)
                if (c._type >= 0 && table.GetIndexByName(k.chord) == c._type) {
                    kind = &k;
                    break;
                }
            const HarmonyDegree* degree = nullptr;
            if (!kind)
                for (const HarmonyDegree& d : kHarmonyDegrees)
                    if (c._type >= 0 && table.GetIndexByName(d.chord) == c._type) {
                        degree = &d;
                        break;
                    }
            doc.AddElement("kind", kind ? kind->kind : degree ? degree->kind : "major");
            if (c.HasBass()) {
                doc.AddElement("bass");
                doc.EnterElement();
                WriteStep(doc, "bass-step", "bass-alter", c._bass);
                doc.LeaveElement();
            }
            if (degree) {
                doc.AddElement("degree");
                doc.EnterElement();
                doc.AddElement("degree-value", degree->value);
                doc.AddElement("degree-alter", degree->alter);
                doc.AddElement("degree-type", degree->type);
                doc.LeaveElement();
            }
            // A chord that changes while the note is held: its time after the note's start,
            // in divisions, which are the model's ticks.
            if (const int offset = chord->GetTimeOffset(); offset != 0)
                doc.AddElementNum("offset", offset);
            AddStaff(doc, e);
            doc.LeaveElement();
        } else if (const auto* symbol = dynamic_cast<const EventSymbol*>(a)) {
            const auto* music = dynamic_cast<const MusicSymbol*>(symbol->GetSymbol());
            if (!music)
                continue;
            const int id = music->GetId();
            const bool dynamic = id >= kFirstDynamic && id <= kLastDynamic;
            if (!dynamic && id != kPedalStart && id != kPedalStop && id != kSegno && id != kCoda)
                continue;   // written with the note's notations
            const int y = symbol->GetPos().y;
            open(Placement(y));
            if (dynamic) {
                doc.AddElement("dynamics");
                // A mark moved beside its note (a "p" a little before it) stays there.
                if (const int x = DefaultX(symbol->GetPos().x, unit); x != 0)
                    doc.SetIntAttribute(doc.GetCurrentPos(), "default-x", x);
                doc.SetIntAttribute(doc.GetCurrentPos(), "default-y", DefaultY(y, unit));
                doc.EnterElement();
                doc.AddElement(GetMusicSymbolInfo(id).name);
                doc.LeaveElement();
            } else if (id == kPedalStart || id == kPedalStop) {
                doc.AddElement("pedal");
                SetDirectionAttr(doc, "type", id == kPedalStart ? "start" : "stop");
                SetDirectionAttr(doc, "line", "no");
                doc.SetIntAttribute(doc.GetCurrentPos(), "default-y", DefaultY(y, unit));
            } else {
                doc.AddElement(id == kSegno ? "segno" : "coda");
                doc.SetIntAttribute(doc.GetCurrentPos(), "default-y", DefaultY(y, unit));
            }
            close();
        }
    }

    const Voice* voice = e.GetVoice();
    if (!voice)
        return;
    // The voice's own lines, without the copies it keeps for system breaks.
    const size_t proper = voice->_spans.size() - static_cast<size_t>(std::max(voice->_spanTailCount, 0));
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < proper; ++i) {
            const SpannedObject* span = voice->_spans[i];
            if (const auto* wedge = dynamic_cast<const Crescendo*>(span)) {
                // Starts first: a wedge under one note starts and stops before it.
                if (pass == 0 && wedge->_from == &e) {
                    open(wedge->_above ? "above" : "below");
                    doc.AddElement("wedge");
                    SetDirectionAttr(doc, "type", wedge->_direction == Crescendo::kCrescendo ? "crescendo" : "diminuendo");
                    doc.SetIntAttribute(doc.GetCurrentPos(), "number", OpenNumber(wedge, true));
                    close();
                } else if (pass == 1 && wedge->_to == &e) {
                    open(nullptr);
                    doc.AddElement("wedge");
                    SetDirectionAttr(doc, "type", "stop");
                    doc.SetIntAttribute(doc.GetCurrentPos(), "number", CloseNumber(wedge));
                    close();
                }
            } else if (const auto* shift = dynamic_cast<const Ottava*>(span); shift && pass == 0 && shift->_from == &e) {
                // A line over the notes ("8va") has them sound higher than written: a shift down.
                const int kind = shift->_ottavaKind;
                if (kind == 0)
                    continue;
                open(kind > 0 ? "above" : "below");
                doc.AddElement("octave-shift");
                SetDirectionAttr(doc, "type", kind > 0 ? "down" : "up");
                doc.SetIntAttribute(doc.GetCurrentPos(), "size", std::abs(kind) >= 2 ? 15 : 8);
                doc.SetIntAttribute(doc.GetCurrentPos(), "number", OpenNumber(shift, false));
                close();
            }
        }
}

void DirectionWriter::WriteAfter(XMLDocument& doc, const Event& e)
{
    const Voice* voice = e.GetVoice();
    if (!voice)
        return;
    const size_t proper = voice->_spans.size() - static_cast<size_t>(std::max(voice->_spanTailCount, 0));
    for (size_t i = 0; i < proper; ++i) {
        const auto* shift = dynamic_cast<const Ottava*>(voice->_spans[i]);
        if (!shift || shift->_to != &e || shift->_ottavaKind == 0)
            continue;
        doc.AddElement("direction");
        doc.EnterElement();
        doc.AddElement("direction-type");
        doc.EnterElement();
        doc.AddElement("octave-shift");
        SetDirectionAttr(doc, "type", "stop");
        doc.SetIntAttribute(doc.GetCurrentPos(), "size", std::abs(shift->_ottavaKind) >= 2 ? 15 : 8);
        doc.SetIntAttribute(doc.GetCurrentPos(), "number", CloseNumber(shift));
        doc.LeaveElement();
        AddStaff(doc, e);
        doc.LeaveElement();
    }
}
