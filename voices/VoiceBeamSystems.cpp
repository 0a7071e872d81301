// VoiceBeamSystems.cpp: beams across system lines (a piece per further line, kept at the tail
// of the beam list and joined again before the next break), and beam marks taken from the
// syllables of the first lyric line.
//
// The pieces of one beam are chained by the beam's bar markers: the end-bar marker of a piece
// is the list index of the piece that goes on in the next line, the start-bar marker of that
// piece the index of the one before. A marker of -1 means none.
#include "voices/Voice.h"

#include "core/diag/ProblemList.h"
#include "document/MasterBar.h"
#include "notation/Beam.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "voices/Event.h"

#include <algorithm>

namespace {

// The syllable of lyric line 0 an event carries, or null.
const Syllable* FirstLineSyllable(const Event& e)
{
    if (!e._pLyrics || e._pLyrics->GetCount() < 1)
        return nullptr;
    const Syllable* s = e._pLyrics->GetSyllable(0);
    if (!s || (!s->HasText() && !s->_continuesLink && !s->_startsLink))
        return nullptr;
    return s;
}

}  // namespace

void Voice::SplitBeamsAtSystems()
{
    _beamsJoined = false;
    // Pieces appended during the walk are walked too: a beam over three lines gets three pieces.
    for (size_t i = 0; i < _beams.size(); ++i) {
        Beam* beam = _beams[i];
        const int from = beam->StartBar();
        const int to = beam->EndBar();
        if (from < 0 || from >= to)
            continue;
        // The last bar of the system that holds the from-bar; none before line breaking.
        const MasterBar* start = GetMasterBar(from);
        const int lineEnd = start ? start->_lastBarnumInLine : -1;
        if (lineEnd < from || lineEnd >= to)
            continue;
        auto* piece = new Beam(*beam);
        _beams.push_back(piece);
        ++_beamTailCount;
        const int j = static_cast<int>(_beams.size()) - 1;
        beam->_toBar = static_cast<int16_t>(lineEnd);
        beam->_toMode = static_cast<int16_t>(j);
        piece->_fromBar = static_cast<int16_t>(lineEnd + 1);
        piece->_fromMode = static_cast<int16_t>(i);
    }
}

void Voice::MergeSplitBeams()
{
    _beamsJoined = true;
    if (_beamTailCount <= 0)
        return;
    const int count = static_cast<int>(_beams.size());
    const int real = std::max(0, count - _beamTailCount);
    for (int i = 0; i < real; ++i) {
        Beam* beam = _beams[static_cast<size_t>(i)];
        if (beam->_toMode < 0)
            continue;
        // Follow the chain to its last piece; every link must lead into the tail.
        Beam* last = beam;
        bool broken = false;
        for (int steps = 0; last->_toMode >= 0; ++steps) {
            const int next = last->_toMode;
            if (next < real || next >= count || steps > count) {
                broken = true;
                break;
            }
            last = _beams[static_cast<size_t>(next)];
        }
        if (broken) {
            const Event* first = beam->_eventStems.empty() ? beam->_from : beam->_eventStems.front().event;
            ReportProblem("Problem mit Balken \xfc" "ber Taktstrich in System %d, Takt %d", GetStaffIndex() + 1,
                          first ? first->_ibar : -1);
            break;
        }
        beam->_to = last->_to;
        beam->_fromMode = beam->_toMode = beam->_fromBar = beam->_toBar = -1;
    }
    // The pieces share their events with the beam they came from: they let go of them
    // before they go, so that no event loses its beam.
    for (int k = real; k < count; ++k) {
        Beam* piece = _beams[static_cast<size_t>(k)];
        piece->ClearStems();
        delete piece;
    }
    _beams.resize(static_cast<size_t>(real));
    _beamTailCount = 0;
    // After a broken chain a beam may still name pieces that are gone: without pieces every
    // beam follows its own events again.
    for (Beam* beam : _beams)
        if (beam->_fromMode >= 0 || beam->_toMode >= 0)
            beam->_fromMode = beam->_toMode = beam->_fromBar = beam->_toBar = -1;
}

void Voice::SetVocalBeams(Event* cursor)
{
    if (_lyricLineCount <= 0)
        return;
    Event* p = nullptr;
    bool open = false;
    for (Event* e = cursor; e; e = e->_next) {
        const Syllable* syllable = FirstLineSyllable(*e);
        if (!syllable)
            continue;
        if (e->_noteValue._nominalValue < 6) {
            // A quarter or longer ends an open group at the syllable before it.
            if (open) {
                p->_beamUser |= 2;
                open = false;
                p = e;
            }
        } else if (open) {
            // A new syllable, or a new bar, begins the next beam.
            if (!syllable->_continuesLink || e->_ibar > p->_ibar) {
                p->_beamUser |= 2;
                e->_beamUser |= 1;
            }
            p = e;
        } else {
            e->_beamUser |= 1;
            p = e;
            open = true;
            if (!syllable->_startsLink && !syllable->_linkOwn) {
                e->_beamUser |= 3;   // both marks: no beam
                open = false;
            }
        }
    }
    SetUpdateFlags(12);
}

void Voice::SetVocalBeamsAll()
{
    SetVocalBeams(GetFirstEvent());
}
