// VoiceTupletLayout.cpp: the voice's tuplets made from the events' own values, laid out
// and dumped by bar, and copied along with pasted events.
#include "voices/Voice.h"

#include "notation/Tuplet.h"
#include "voices/Event.h"

#include <unordered_set>

int Voice::MakeTupletAuto(Event* first, Event* last)
{
    TupletRatio ratio;
    const int result = DeriveTupletRatio(first, last, ratio);
    if (result != 0)
        return result;
    return MakeTuplet(first, last, ratio);
}

void Voice::GetTupletsInBar(int bar, std::vector<Tuplet*>& out) const
{
    for (Tuplet* t : _tuplets)
        if (t->_from && t->_from->_ibar == bar)
            out.push_back(t);
}

void Voice::DumpTupletAt(const Event* e) const
{
    if (const Tuplet* t = FindTupletStartingAt(e))
        t->Dump();
}

void Voice::LayoutTuplets(int a, int b)
{
    for (Tuplet* t : _tuplets) {
        if (!t->_from)
            continue;
        const int bar = t->_from->_ibar;
        if (bar >= a && (b < 0 || bar <= b))
            t->Layout();
    }
}

void Voice::CopyTuplets(const Event* first, const Event* last,
                        const std::unordered_map<const Event*, Event*>& map) const
{
    std::unordered_set<const Event*> range;
    for (const Event* e = first; e; e = e->_next) {
        range.insert(e);
        if (e == last)
            break;
    }
    // The list may grow while it is walked when the copies land in this voice.
    const std::vector<Tuplet*> tuplets = _tuplets;
    for (const Tuplet* t : tuplets) {
        if (!range.contains(t->_from) || !range.contains(t->_to))
            continue;
        const auto from = map.find(t->_from);
        const auto to = map.find(t->_to);
        if (from == map.end() || to == map.end() || !from->second || !to->second || !from->second->_pVoice)
            continue;
        Tuplet* copy = from->second->_pVoice->CreateTuplet(from->second, to->second, t->_ratio, false);
        copy->CopySettings(*t);
    }
}
