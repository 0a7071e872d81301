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

std::size_t PlacementStore::Home(const void* element) const
{
    // The addresses of the elements differ in their low bits by their alignment only: a
    // multiplication spreads the bits that differ over the top, which picks the slot.
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
    const std::uint64_t mixed = (key >> 3) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 32) & (_slots.size() - 1);
}

void PlacementStore::Grow() const
{
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(old.empty() ? 1024 : old.size() * 2, Slot());
    for (const Slot& slot : old)
        if (slot.element) {
            std::size_t i = Home(slot.element);
            while (_slots[i].element)
                i = (i + 1) & (_slots.size() - 1);
            _slots[i] = slot;
        }
}

void PlacementStore::Put(const void* element, const Placed& placed) const
{
    if (placed.IsNone()) {
        Erase(element);
        return;
    }
    if ((_count + 1) * 2 > _slots.size())
        Grow();
    std::size_t i = Home(element);
    while (_slots[i].element && _slots[i].element != element)
        i = (i + 1) & (_slots.size() - 1);
    if (!_slots[i].element) {
        _slots[i].element = element;
        ++_count;
    }
    _slots[i].placed = placed;
}

PlacementStore::Placed PlacementStore::Find(const void* element) const
{
    if (_count == 0)
        return Placed();
    for (std::size_t i = Home(element);; i = (i + 1) & (_slots.size() - 1)) {
        if (_slots[i].element == element)
            return _slots[i].placed;
        if (!_slots[i].element)
            return Placed();
    }
}

void PlacementStore::Erase(const void* element) const
{
    if (_count == 0)
        return;
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = Home(element);
    while (_slots[i].element != element) {
        if (!_slots[i].element)
            return;
        i = (i + 1) & mask;
    }
    // The entries after the freed slot that their probe reached only through it move back
    // into it, so that every entry stays reachable from its home without marks of deleted ones.
    for (std::size_t j = (i + 1) & mask; _slots[j].element; j = (j + 1) & mask) {
        const std::size_t home = Home(_slots[j].element);
        // Whether `home` lies cyclically in (i, j]: then the entry stays where it is.
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays)
            continue;
        _slots[i] = _slots[j];
        i = j;
    }
    _slots[i] = Slot();
    --_count;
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
    Erase(&addition);
}

void PlacementStore::DropShift(const Crescendo& wedge) const
{
    Placed p = Find(&wedge);
    p.shift = CPoint();
    Put(&wedge, p);
}

void PlacementStore::Forget(const void* element) const
{
    Erase(element);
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
