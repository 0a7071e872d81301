// KeptBarParts.h: what each voice draws between its events in the bars of a system (slurs,
// beams, ties, tuplets, other lines), kept from one paint of the system to the next. Finding
// them walks every part of the voice; a window that paints the same page again and again (a
// scroll, a tool's mark, the caret) takes them from the last walk instead, as long as the piece
// was not laid out since and the voice's lists and the records of those bars are the same.
#pragma once

#include "voices/Voice.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class KeptBarParts
{
public:
    // What the parts were found from besides the voice: the layout's counts of its steps, any
    // of which may have cut, joined or made parts anew.
    struct Layout
    {
        int passes = 0, preparations = 0, barLayouts = 0;
        bool operator==(const Layout&) const = default;
    };
    // The voice's parts of bars first..last, one entry per bar as Voice::GetBarParts gives them.
    // The reference holds until the next call for this voice.
    const std::vector<Voice::BarParts>& Of(const Voice& voice, int first, int last, const Layout& layout);
    // What the parts of first..last depend on in the voice itself: the lists' members in their
    // order, and the first event and count of each of those bars.
    static uint64_t VoiceState(const Voice& voice, int first, int last);
    // How many walks over a voice's lists this keeper made (for the tests).
    int Walks() const { return _walks; }

private:
    struct Kept
    {
        int first = 0, last = -1;
        uint64_t state = 0;
        std::vector<Voice::BarParts> bars;
    };
    // A window showing many small pages draws many systems; more than this are walked anew.
    static constexpr size_t kSystemsKept = 48;
    struct OfVoice
    {
        int layouts = 0;             // the layout its systems were found in
        std::vector<Kept> systems;   // the oldest first
    };
    // Every layout forgets what was found; a voice not drawn in the layout before goes, so that
    // the voices an undo put in the piece's place do not pile up.
    Layout _layout;
    int _layouts = 0;
    std::unordered_map<const Voice*, OfVoice> _voices;
    int _walks = 0;
};
