// PlacementStore.cpp: the moves of the automatic placement, kept by element.
#include "layout/format/PlacementStore.h"

#include "notation/Crescendo.h"
#include "notation/EventAddition.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "notation/Syllable.h"
#include "voices/Event.h"
#include "voices/EventLyricLayout.h"
#include "voices/Voice.h"

#include <algorithm>

void PlacementStore::Put(const void* element, const Placed& placed) const
{
    if (placed.IsNone())
        _placed.erase(element);
    else
        _placed[element] = placed;
}

PlacementStore::Placed PlacementStore::Find(const void* element) const
{
    const auto it = _placed.find(element);
    return it == _placed.end() ? Placed() : it->second;
}

CPoint PlacementStore::AdditionShift(const EventAddition& addition) const
{
    return Find(&addition).shift;
}

WedgePlacement PlacementStore::Wedge(const Crescendo& wedge) const
{
    const Placed p = Find(&wedge);
    return WedgePlacement{p.shift.y, p.trimStart, p.trimEnd};
}

int PlacementStore::LyricsShift(const EventLyrics& lyrics) const
{
    return Find(&lyrics).shift.y;
}

void PlacementStore::DropShift(const EventAddition& addition) const
{
    _placed.erase(&addition);
}

void PlacementStore::DropShift(const Crescendo& wedge) const
{
    Placed p = Find(&wedge);
    p.shift = CPoint();
    Put(&wedge, p);
}

void PlacementStore::Forget(const void* element) const
{
    _placed.erase(element);
}

void PlacementStore::SetAdditionShift(const EventAddition& addition, CPoint shift)
{
    Put(&addition, Placed{shift});
}

void PlacementStore::SetWedgeShift(Crescendo& wedge, int shiftY)
{
    Placed p = Find(&wedge);
    p.shift = CPoint(0, shiftY);
    Put(&wedge, p);
    wedge.UpdateBounds();
}

void PlacementStore::SetWedgeTrim(Crescendo& wedge, int start, int end)
{
    Placed p = Find(&wedge);
    p.trimStart = start;
    p.trimEnd = end;
    Put(&wedge, p);
    wedge.UpdateBounds();
}

void PlacementStore::SetLyricsShift(const EventLyrics& lyrics, int shiftY)
{
    Put(&lyrics, Placed{CPoint(0, shiftY)});
}

PlacementStore& ThePlacementStore()
{
    // Never destroyed: the music's elements forget their entries as they go, also those
    // that outlive the program's static objects.
    static auto* store = new PlacementStore();
    return *store;
}

bool LyricLineBox(const Event& event, int line, CRect& box)
{
    const EventLyrics* lyrics = event._pLyrics;
    if (!lyrics || line < 0 || line >= lyrics->GetCount())
        return false;
    static const LyricsLineSettings kDefaults;
    const Voice* voice = event.GetVoice();
    const LyricsLineSettings& settings = voice && voice->_pLyricSettings ? *voice->_pLyricSettings : kDefaults;
    const Syllable& syl = *lyrics->GetSyllable(line);
    const int y = lyrics->PlacedYOffset() + settings._toplineDist + settings._baselineSkip * line +
                  settings._baselineSkip * syl._halfSteps / 2;
    const int x0 = lyrics->_xOffset;
    bool found = false;
    const auto take = [&](const Syllable& s, int x) {
        if (!s.HasText())
            return;
        const CRect r = LyricTextBox(event, s);
        const CRect placed(x + r.left, y + r.top, x + r.right, y + r.bottom);
        box = found ? CRect(std::min(box.left, placed.left), std::min(box.top, placed.top),
                            std::max(box.right, placed.right), std::max(box.bottom, placed.bottom))
                    : placed;
        found = true;
    };
    const Syllable* entry = lyrics->GetEntry(line);
    take(syl, x0 + (entry ? entry->_userX : 0) + syl._x);
    if (const Syllable* pre = lyrics->GetPrefix(line))
        take(*pre, x0 + pre->_x);
    return found;
}
