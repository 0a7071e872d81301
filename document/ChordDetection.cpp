// ChordDetection.cpp: chord symbols recognised from the pitches that sound together: at every time node of a bar, or in one chord.
#include "document/ChordDetection.h"

#include "core/app/AppSettings.h"
#include "core/text/BoundedFormat.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool PitchLess(const Pitch& a, const Pitch& b)
{
    return a.Step() != b.Step() ? a.Step() < b.Step() : a.Alteration() < b.Alteration();
}

} // namespace

void CollectChordPitches(const SONote& chord, std::vector<Pitch>& out)
{
    for (int i = chord.FirstSoundingHead(); i < chord.GetNoteCount(); ++i) {
        const Note& n = chord.GetNote(i);
        out.emplace_back(n._step, n._alter);
    }
}

bool RecognizeChordOfPitches(std::vector<Pitch> pitches, int minimum, ChordBase& chord, int bassFrom)
{
    if (static_cast<int>(pitches.size()) < std::max(minimum, 2))
        return false;
    std::sort(pitches.begin(), pitches.end(), PitchLess);
    const Pitch bass(StepClassOf(pitches.front().Step()), pitches.front().Alteration());
    for (Pitch& p : pitches)
        p = Pitch(StepClassOf(p.Step()), p.Alteration());
    std::sort(pitches.begin(), pitches.end(), PitchLess);
    pitches.erase(std::unique(pitches.begin(), pitches.end(),
                              [](const Pitch& a, const Pitch& b) { return a.Step() == b.Step(); }),
                  pitches.end());
    const int count = static_cast<int>(pitches.size());
    if (count < 2)
        return false;
    const int lowest = static_cast<int>(std::find(pitches.begin(), pitches.end(), bass) - pitches.begin());

    // The table knows a chord type by its intervals above the root. Every entry
    // is tried as the root, the bass first, so an inversion is named by its
    // root and keeps the bass.
    const ChordTable& table = TheChordTable();
    for (int k = 0; k < count; ++k) {
        const int rootIndex = (lowest + k) % count;
        const Pitch& root = pitches[static_cast<size_t>(rootIndex)];
        std::vector<Interval> above;
        for (int i = 1; i < count; ++i) {
            const Pitch& p = pitches[static_cast<size_t>((rootIndex + i) % count)];
            const Pitch upper(p.Step() < root.Step() ? p.Step() + 7 : p.Step(), p.Alteration());
            above.push_back(Interval::FromPitches(upper, root));
        }
        std::sort(above.begin(), above.end(), [](const Interval& a, const Interval& b) {
            return a.Steps() != b.Steps() ? a.Steps() < b.Steps() : a.Alteration() < b.Alteration();
        });
        std::string key;
        for (const Interval& i : above)
            key += static_cast<char>(EncodeInterval(i.Steps() % 7, i.Alteration()));
        const auto found = table.FindByIntervals(key, 0);
        if (found.first < 0 || found.second != 0)
            continue;
        if (bass == root || count < bassFrom)
            chord.Set(found.first, root);
        else
            chord.Set(found.first, root, bass);
        return true;
    }
    return false;
}

EventChord* WriteChordSymbol(Event& event, const ChordBase& chord)
{
    EventChord* symbol = nullptr;
    for (EventAddition* a : event._additions)
        if (a->GetAdditionType() == 4) {
            symbol = static_cast<EventChord*>(a);
            break;
        }
    if (!symbol) {
        symbol = new EventChord();
        event.AddAddition(symbol);
    }
    symbol->Symbol()._chord = chord;
    symbol->Symbol()._chord.SetTexts();
    return symbol;
}

int MasterBar::DetectChords(int bar, int voice)
{
    if (voice < 0 || voice >= 128)
        throw std::out_of_range(FormatBounded(64, "voice index %d outside the time nodes' 128 voices", voice));
    if (!_piece)
        return 0;
    const int minimum = AppSettings::_includePowerChords ? 2 : 3;
    ChordBase before;
    bool haveBefore = false;
    int written = 0;
    for (const TimeNode& node : _timeNodes) {
        if (!node.voices.test(static_cast<size_t>(voice)))
            continue;
        std::vector<Pitch> pitches;
        Event* remembered = nullptr;
        for (int v = 0; v < _piece->NumVoices() && v < 128; ++v) {
            if (!node.voices.test(static_cast<size_t>(v)))
                continue;
            Voice* pv = _piece->GetVoice(v);
            const MasterStaff* staff = pv->GetMasterStaff();
            if (!staff || !staff->IsPitchedAndAudible())
                continue;
            Event* e = pv->FindEventAtTime(bar, node.time);
            if (v == voice)
                remembered = e;
            if (auto* chord = dynamic_cast<SONote*>(e))
                CollectChordPitches(*chord, pitches);
        }
        if (!remembered || static_cast<int>(pitches.size()) < minimum)
            continue;
        ChordBase chord;
        if (!RecognizeChordOfPitches(pitches, minimum, chord, 4))
            continue;
        if (haveBefore && chord == before && AppSettings::_suppressRepeatedChords)
            continue;
        WriteChordSymbol(*remembered, chord);
        ++written;
        before = chord;
        haveBefore = true;
    }
    return written;
}
