// LyricsList.cpp: syllables by event and line.
#include "notation/LyricsList.h"

#include "core/diag/Assert.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"

LyricsList::LyricsList() = default;
LyricsList::~LyricsList() = default;

Syllable& LyricsList::GetSyllable(int eventIndex, int line)
{
    TAVRIN_ASSERT(eventIndex >= 0 && line >= 0);
    if (eventIndex >= EventCount())
        _events.resize(static_cast<size_t>(eventIndex) + 1);
    auto& lyrics = _events[static_cast<size_t>(eventIndex)];
    if (!lyrics)
        lyrics = std::make_unique<EventLyrics>();
    while (lyrics->GetCount() <= line)
        lyrics->AppendLine();
    return *lyrics->GetSyllable(line);
}

EventLyrics* LyricsList::Get(int eventIndex) const
{
    if (eventIndex < 0 || eventIndex >= EventCount())
        return nullptr;
    return _events[static_cast<size_t>(eventIndex)].get();
}

void LyricsList::MarkForUnpitched(int eventIndex)
{
    TAVRIN_ASSERT(eventIndex >= 0);
    if (eventIndex >= static_cast<int>(_unpitched.size()))
        _unpitched.resize(static_cast<size_t>(eventIndex) + 1);
    _unpitched[static_cast<size_t>(eventIndex)] = true;
}

bool LyricsList::IsForUnpitched(int eventIndex) const
{
    return eventIndex >= 0 && eventIndex < static_cast<int>(_unpitched.size()) && _unpitched[static_cast<size_t>(eventIndex)];
}

std::unique_ptr<EventLyrics> LyricsList::Take(int eventIndex)
{
    if (eventIndex < 0 || eventIndex >= EventCount())
        return nullptr;
    return std::move(_events[static_cast<size_t>(eventIndex)]);
}

int LyricsList::CountSyllables() const
{
    int n = 0;
    for (const auto& lyrics : _events) {
        if (!lyrics)
            continue;
        for (int i = 0; i < lyrics->GetCount(); ++i)
            if (!lyrics->IsLineEmpty(i))
                ++n;
    }
    return n;
}

int LyricsList::Clear()
{
    const int n = CountSyllables();
    _events.clear();
    _unpitched.clear();
    return n;
}
