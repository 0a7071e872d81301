// LyricsList.h: the syllables of one lyrics text, by event number and verse
// line, held until a voice places them on its events.
#pragma once

#include <memory>
#include <vector>

class EventLyrics;
class Syllable;

class LyricsList
{
public:
    LyricsList();
    ~LyricsList();
    LyricsList(const LyricsList&) = delete;
    LyricsList& operator=(const LyricsList&) = delete;

    // The syllable of (event, line); the event's lyrics and lines up to `line`
    // are created when missing. Negative numbers are the caller's mistake.
    Syllable& GetSyllable(int eventIndex, int line);
    // The lyrics of one event; null when no syllable went there.
    EventLyrics* Get(int eventIndex) const;
    // A syllable written for an event without pitch (a rest) marks its place:
    // placing then gives it to the next event of any kind, not only the next note.
    void MarkForUnpitched(int eventIndex);
    bool IsForUnpitched(int eventIndex) const;
    // Hands the lyrics of one event to the event; the list keeps an empty place.
    std::unique_ptr<EventLyrics> Take(int eventIndex);
    // One past the highest event number that received a syllable.
    int EventCount() const { return static_cast<int>(_events.size()); }
    // The syllables still held (lines with a syllable, over all events).
    int CountSyllables() const;
    // Deletes every syllable still held; returns how many there were.
    int Clear();

private:
    std::vector<std::unique_ptr<EventLyrics>> _events;
    std::vector<bool> _unpitched;   // by event index, as long as _events or shorter
};
