// StaffOptionsApply.cpp: the staff's teaching aids applied to its notes: note names as texts or lyrics, counting syllables,
// the colour of a note's shape, and a chord symbol recognised from a chord.
#include "document/MasterStaff.h"

#include "core/app/ProcessServices.h"
#include "document/ChordDetection.h"
#include "document/Drummap.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "text/EventText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <string>

namespace {

// Texts made by the options use the style slot of generated event texts.
constexpr int kGeneratedTextSlot = 32;
// Entries of a generated text are separated by a line break.
constexpr const char* kOptionsLineBreak = "\\\\";

// A chord that continues a tie from the chord before it gets no new aid.
bool ContinuesTie(const Event& e)
{
    const auto* chord = dynamic_cast<const SONote*>(&e);
    return chord && chord->_tieEnds > 0;
}

EventText* FindGeneratedText(const Event& e, int kind)
{
    for (EventAddition* a : e._additions)
        if (a->GetAdditionType() == 3 && a->generatorid == kind)
            return dynamic_cast<EventText*>(a);
    return nullptr;
}

int MidiKeyOf(const Note& n)
{
    return n._midiKey != 255 ? n._midiKey : Pitch(n._step, n._alter).Val();
}

std::string Join(const std::vector<std::string>& entries)
{
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i)
            text += kOptionsLineBreak;
        text += entries[i];
    }
    return text;
}

} // namespace

NoteNamesOption& MasterStaff::GetNoteNames()
{
    if (!_noteNames.IsActive()) {
        _noteNames.owner = this;
        _noteNames.actionMode = 2;
        _noteNames.mode = 0;
        _noteNames.pos = 200;
        _noteNames.asLyrics = false;
    }
    return _noteNames;
}

ColorShapesOption& MasterStaff::GetColorShapes()
{
    if (!_colorShapes.IsActive())
        _colorShapes.Reset(this);
    return _colorShapes;
}

std::string MasterStaff::PitchName(const Pitch& pitch, int mode)
{
    return pitch.GetNameByMode(mode);
}

std::vector<std::string> MasterStaff::PitchNames(const Event& event) const
{
    std::vector<std::string> names;
    const auto* chord = dynamic_cast<const SONote*>(&event);
    if (!chord)
        return names;
    for (int i = 0; i < chord->GetNoteCount(); ++i) {
        const Note& n = chord->GetNote(i);
        names.push_back(PitchName(Pitch(n._step, n._alter), _noteNames.mode));
    }
    return names;
}

std::string MasterStaff::NoteNamesText(const Event& event) const
{
    const auto* chord = dynamic_cast<const SONote*>(&event);
    if (!chord)
        return {};
    std::vector<std::string> entries;
    if (_noteNames.mode == 100) {
        if (_type == 1) {
            for (int i = 1; i < chord->GetNoteCount(); ++i) {
                const Note& n = chord->GetNote(i);
                entries.push_back(DrumSoundName(n._midiKey == 255 ? -1 : n._midiKey) + "@" + std::to_string(n._vel));
            }
        } else if (_type == 2 && _pDrummap) {
            for (int i = 0; i < chord->GetNoteCount(); ++i) {
                const Note& n = chord->GetNote(i);
                const int sound = _pDrummap->GetSoundForNote(n._line, n._head);
                entries.push_back(sound < 0 ? std::string("nosound")
                                            : DrumSoundName(sound) + "@" + std::to_string(n._vel));
            }
        } else {
            for (int i = chord->GetNoteCount() - 1; i >= 0; --i) {
                const Note& n = chord->GetNote(i);
                entries.push_back(std::to_string(MidiKeyOf(n)) + "@" + std::to_string(n._vel));
            }
        }
    } else {
        const std::vector<std::string> names = PitchNames(event);
        entries.assign(names.rbegin(), names.rend());
    }
    return Join(entries);
}

// A generated text of `kind` on the event: its text replaced, or a new one at the event's centre, `pos` staff units down.
void MasterStaff::SetGeneratedText(Event& event, int kind, int pos, const std::string& text)
{
    if (EventText* existing = FindGeneratedText(event, kind)) {
        existing->SetText(text);
        return;
    }
    const TextStyleRef style(kGeneratedTextSlot, 0);
    const bool styled = _pStyles && _pStyles->IsValidSlot(style);
    TextParams params;
    if (styled)
        params = TextParams::TextParamsForStyle(_pStyles, style);
    else
        params._style = style;
    params._text = text;
    params._x = event.GetCenterX();
    params._y = Round(pos * _unit);
    params._generatorId = kind;
    event.AddAddition(new EventText(styled ? _pStyles : nullptr, params));
}

void MasterStaff::ApplyNoteNames(Event& event)
{
    if (ContinuesTie(event) || !dynamic_cast<SONote*>(&event))
        return;
    if (_noteNames.asLyrics) {
        const std::vector<std::string> names = PitchNames(event);
        if (!event._pLyrics)
            event.SetLyrics(new EventLyrics());
        EventLyrics& lyrics = *event._pLyrics;
        const int count = static_cast<int>(names.size());
        for (int line = 0; line < count; ++line) {
            while (lyrics.GetCount() <= line)
                lyrics.AppendLine();
            lyrics.GetSyllable(line)->SetText(names[static_cast<size_t>(count - 1 - line)]);
        }
        while (lyrics.GetCount() > count)
            lyrics.RemoveLastLine();
        return;
    }
    SetGeneratedText(event, _noteNames.textKind, _noteNames.pos, NoteNamesText(event));
}

void MasterStaff::ApplyCounting(Event& event)
{
    if (_counting.disabled)
        return;
    SetGeneratedText(event, _counting.textKind, _counting.pos, CountingOption::TextAt(event._time));
}

uint32_t MasterStaff::ColorShapeColor(const Event& event) const
{
    const auto* chord = dynamic_cast<const SONote*>(&event);
    if (!chord || chord->GetNoteCount() == 0)
        return 0;
    return _colorShapes.colors[MidiKeyOf(chord->GetNote(0)) % 12];
}

void MasterStaff::RefreshNoteNames()
{
    if (_noteNames.actionMode != 2 && _noteNames.actionMode != 3)
        return;
    for (Voice* v : _voices)
        for (Event* e = v->GetFirstEvent(); e; e = e->_next) {
            if (!dynamic_cast<SONote*>(e))
                continue;
            const bool carries = _noteNames.asLyrics ? e->_pLyrics != nullptr
                                                     : FindGeneratedText(*e, _noteNames.textKind) != nullptr;
            if (_noteNames.actionMode == 3 || carries)
                ApplyNoteNames(*e);
        }
}

void MasterStaff::RefreshCounting()
{
    if (_counting.actionMode != 2 && _counting.actionMode != 3)
        return;
    for (Voice* v : _voices)
        for (Event* e = v->GetFirstEvent(); e; e = e->_next)
            if (dynamic_cast<SONote*>(e) && (_counting.actionMode == 3 || FindGeneratedText(*e, _counting.textKind)))
                ApplyCounting(*e);
}

bool MasterStaff::RecognizeChord(Event& event)
{
    const auto* chord = dynamic_cast<const SONote*>(&event);
    if (!chord)
        return false;
    std::vector<Pitch> pitches;
    CollectChordPitches(*chord, pitches);
    ChordBase found;
    if (!RecognizeChordOfPitches(pitches, 3, found, 0))
        return false;
    WriteChordSymbol(event, found);
    return true;
}
