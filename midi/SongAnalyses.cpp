// SongAnalyses.cpp: what the reader of a MIDI file finds out about the song
// before it is imported: channels, the key when the file gave none, and the
// grid the gaps between note starts suggest.
#include "core/diag/Trace.h"
#include "midi/MidiImport.h"
#include "midi/MidiSong.h"

#include <algorithm>
#include <map>
#include <vector>

int MidiSong::LongestTrackTime() const
{
    int longest = 0;
    for (const auto& t : _tracks)
        longest = std::max(longest, t->LastTime());
    return longest;
}

void MidiSong::AnalyseForImport()
{
    DetectChannels();
    NormalizeResolution();
    ApplyGuessedKey();
    SuggestGrid();
    NameTracks();
}

int MidiSong::DetectChannels()
{
    for (const auto& t : _tracks) {
        // Only a real channel message names a channel: system messages carry none.
        const auto& events = t->Events();
        const auto first = std::find_if(events.begin(), events.end(),
                                        [](const MidiEvent& e) { return e.IsChannelMessage(); });
        if (first == events.end())
            continue;
        t->SetChannelSetting(first->status & 0x0F);
        t->SetDrum((first->status & 0x0F) == 9);
    }
    return NumTracks();
}

Key GuessKeyFromPitchClasses(const std::vector<int>& counts)
{
    // Weight of each semitone above a major key's tonic.
    static const int kProfile[12] = {3, -2, 1, -2, 2, 1, -1, 3, -1, 1, -1, 1};
    std::vector<int> weights(12, 0);
    for (size_t i = 0; i < 12; ++i)
        for (size_t j = 0; j < 12 && j < counts.size(); ++j)
            weights[i] += kProfile[(7 * i + j) % 12] * counts[j];
    // Index i is the key of i flats up to 6, then 12 - i sharps; the first of equal weights wins.
    const auto best = std::max_element(weights.begin(), weights.end());
    const int largest = *best;
    // No key fits better than none: the song stays in C.
    if (largest <= 0)
        return Key(0);
    for (int& w : weights)
        w = (w * 100 + largest / 2) / largest;
    DumpIntList("Tonartgewicht:\n", "%d ", weights, "\n");
    const int index = static_cast<int>(best - weights.begin());
    return Key(index < 7 ? -index : 12 - index);
}

Key MidiSong::GuessKey() const
{
    std::vector<int> counts(12, 0);
    for (const auto& t : _tracks)
        if (!t->IsConductor() && !t->IsDrum())
            t->AddPitchClassWeights(counts, 0);
    Trace("H\xE4ufigkeit der Tonh\xF6hen:\n");
    for (const char* name : {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "b", "h"})
        Trace("%3s ", name);
    Trace("\n");
    for (int n : counts)
        Trace("%3d ", n);
    Trace("\n");
    return GuessKeyFromPitchClasses(counts);
}

void MidiSong::ApplyGuessedKey()
{
    if (!KeyFound())
        _key = GuessKey();
}

void MidiSong::SuggestGrid()
{
    std::map<int, int> all;
    for (int i = 1; i < NumTracks(); ++i) {
        MidiTrack& track = *_tracks[static_cast<size_t>(i)];
        std::map<int, int> histogram;
        track.CountNotes(histogram);
        DumpDeltaHistogram(histogram, i);
        track.SetSuggestedGrid(histogram.empty() ? 0 : SuggestGridFromHistogram(histogram));
        Trace("Vorschlag: %d\n", track.GetSuggestedGrid());
        for (const auto& [gap, count] : histogram)
            all[gap] += count;
    }
    _suggestedGrid = NumTracks() > 1 && !all.empty() ? SuggestGridFromHistogram(all) : 0;
    _gridFlags[0] = _gridFlags[1] = 0;
}

void MidiSong::NameTracks()
{
    for (const auto& t : _tracks)
        t->SetDefaultName();
}
