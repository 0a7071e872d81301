// VoiceBarParts.cpp: the lines, beams, ties and tuplets of a voice handed to the bars of a
// system in one walk over the voice's lists, and one bar's parts drawn.
#include "voices/Voice.h"

#include "core/app/AppSettings.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "notation/Beam.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"

#include <algorithm>

std::vector<Voice::BarParts> Voice::GetBarParts(int first, int last) const
{
    std::vector<BarParts> bars(static_cast<size_t>(std::max(last - first + 1, 0)));
    const auto at = [&](int bar) -> BarParts* {
        return bar >= first && bar <= last ? &bars[static_cast<size_t>(bar - first)] : nullptr;
    };
    for (SpannedObject* span : _spans) {
        if (!span)
            continue;
        if (BarParts* parts = at(span->GetFromBar()))
            (dynamic_cast<const Slur*>(span) ? parts->slurs : parts->lines).push_back(span);
    }
    for (Beam* beam : _beams)
        if (BarParts* parts = at(beam->StartBar()))
            parts->beams.push_back(beam);
    for (TieGroup* group : _tieGroups)
        if (BarParts* parts = at(TieGroupBar(*group)))
            parts->ties.push_back(group);
    for (Tuplet* tuplet : _tuplets)
        if (tuplet->_from)
            if (BarParts* parts = at(tuplet->_from->_ibar))
                parts->tuplets.push_back(tuplet);
    return bars;
}

void Voice::DrawBarParts(XDC& dc, const BarParts& parts, int dx, bool activeVoiceOnly)
{
    if (!AppSettings::_dontDrawSpans && !AppSettings::_dontDrawSlurs)
        for (SpannedObject* slur : parts.slurs)
            slur->Draw(dc, dx);
    const MasterStaff* staff = GetMasterStaff();
    if (!AppSettings::_dontDrawBeams && !(staff && staff->_hideStems))
        for (Beam* beam : parts.beams)
            beam->Draw(dc, dx);
    if (!AppSettings::_dontDrawTies) {
        // Another voice than the staff's active one draws its ties pale on screen.
        const bool screen = !dc._printing && !AppSettings::_displayAsPrinted;
        const int mode = activeVoiceOnly && !IsActiveVoice() && screen ? 1 : 0;
        for (TieGroup* group : parts.ties)
            group->Draw(dc, dx, mode);
    }
    if (!AppSettings::_dontDrawTuplets)
        for (Tuplet* tuplet : parts.tuplets)
            tuplet->Draw(dc, dx, activeVoiceOnly);
    if (!AppSettings::_dontDrawSpans)
        for (SpannedObject* line : parts.lines)
            line->Draw(dc, dx);
}
