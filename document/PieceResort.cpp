// PieceResort.cpp: sorting a piece's notes again into its bars after the bar lengths
// changed, voice by voice, by moving each voice's events back to the start bar.
#include "document/Piece.h"

#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <vector>

bool Piece::HasMultibarRests() const
{
    for (const MasterStaff* staff : _staves)
        for (const Voice* voice : staff->_voices)
            for (const Event* e = voice->GetFirstEvent(); e; e = e->_next)
                if (dynamic_cast<const MultibarRest*>(e))
                    return true;
    return false;
}

// A pickup bar keeps its notes: it is shown as bar 0, or its number was set to the number
// counting starts from.
int Piece::ResortStartBar() const
{
    if (NumBars() < 2)
        return 0;
    const MasterBar* first = _barList.GetBar(0);
    return first->_number == 0 || (first->_stepGiven && first->_number == first->_step) ? 1 : 0;
}

namespace {

// A bar whose events, one after the other from its start, fill its meter's length exactly: the
// notes sorted again from an earlier bar would flow through it into the same places.
bool FillsItsMeter(const MasterBar& bar, const Event*& e, int b)
{
    if (bar._nominalLength <= 0)
        return false;
    int time = 0;
    const Event* last = nullptr;
    for (; e && e->_ibar == b; e = e->_next) {
        if (e->_time != time)
            return false;
        time += e->GetDuration();
        last = e;
    }
    // A grace note closing the bar may flow on into the next one.
    return last && time == bar._nominalLength && last->GetDuration() > 0;
}

} // namespace

int Piece::FirstBarToResort(int fromBar) const
{
    const int startBar = ResortStartBar();
    int first = std::max(startBar, std::min(fromBar, NumBars()));
    for (const MasterStaff* staff : _staves)
        for (const Voice* voice : staff->_voices) {
            const Event* e = voice->GetFirstEvent();
            while (e && e->_ibar < startBar)
                e = e->_next;
            // A voice whose events end at a bar's end moves none of them.
            for (int b = startBar; b < first && e; ++b)
                if (!FillsItsMeter(*_barList.GetBar(static_cast<unsigned>(b)), e, b))
                    first = b;
        }
    return first;
}

void Piece::ResortNotes()
{
    ResortNotes(0);
}

int Piece::ResortNotes(int fromBar)
{
    if (HasMultibarRests()) {
        ShowMessage(_7_("Tavrin can not resort notes for pieces with multibar-rests.\n"
                        "First you have to resolve the multibar-rests and after that\nyou can resort the notes.",
                        "Notenneuverteilung nicht m\xf6glich bei St\xfc" "cken mit Mehrtaktpausen.\n"
                        "L\xf6sen Sie zun\xe4" "chst die Mehrtaktpausen wieder auf und ordnen Sie\ndann die Noten neu.\n",
                        "", "", "", "", ""));
        return -1;
    }
    // Bars before `fromBar` that each voice fills exactly would take the same notes again: they
    // keep their events (the same objects), and every voice moves only its events from the first
    // bar that some voice does not fill so.
    const int startBar = FirstBarToResort(fromBar);
    // A laid-out bar measures itself by its notes, so an overfull bar would
    // keep them all: the notes are sorted into the lengths the meters give.
    for (int b = ResortStartBar(); b < NumBars(); ++b)
        if (MasterBar* bar = _barList.GetBar(static_cast<unsigned>(b)); bar->_nominalLength > 0)
            bar->_actualLength = bar->_nominalLength;
    const int barsBefore = NumBars();
    std::vector<Voice*> voices;
    for (MasterStaff* staff : _staves)
        for (Voice* voice : staff->_voices)
            if (!voice->IsEmpty())
                voices.push_back(voice);
    for (Voice* voice : voices) {
        ClearSelection();
        Event* first = voice->GetFirstEvent();
        while (first && first->_ibar < startBar)
            first = first->_next;
        Event* last = first;
        while (last && last->_next)
            last = last->_next;
        if (!first)
            continue;
        AddEventRange({first, last});
        MoveSelectionTo(voice, startBar, 0);
    }
    ClearSelection();
    // Notes flowing past the last bar append bars: the layout keeps what it knows of the others.
    if (NumBars() > barsBefore)
        NoteBarsMoved(barsBefore, NumBars() - barsBefore);
    _barList.RecomputeStartTimes();
    for (int b = startBar; b < NumBars(); ++b)
        _barList.GetBar(static_cast<unsigned>(b))->SetUpdateFlags(1);
    return startBar;
}
