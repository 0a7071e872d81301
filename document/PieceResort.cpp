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
                // Only a rest may be a multibar rest: the cheap question first, for the many notes
                // of every voice.
                if (e->IsRest() && dynamic_cast<const MultibarRest*>(e))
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
    // The bars before `fromBar` kept their lengths: they keep their events (the same objects),
    // and every voice moves only its events from there on.
    const int startBar = std::max(ResortStartBar(), std::min(fromBar, NumBars()));
    // A laid-out bar measures itself by its notes, so an overfull bar would
    // keep them all: the notes are sorted into the lengths the meters give.
    for (int b = startBar; b < NumBars(); ++b)
        if (MasterBar* bar = _barList.GetBar(static_cast<unsigned>(b)); bar->_nominalLength > 0)
            bar->_actualLength = bar->_nominalLength;
    const int barsBefore = NumBars();
    // A span the last line breaking cut at a system's end is moved whole: its parts are joined
    // first (a span cut into parts is not copied with the events it joins), and the layout cuts
    // it anew.
    for (Voice* voice : _voices)
        voice->UnbreakSpansReaching(startBar, NumBars());
    std::vector<Voice*> voices;
    for (MasterStaff* staff : _staves)
        for (Voice* voice : staff->_voices)
            if (!voice->IsEmpty())
                voices.push_back(voice);
    bool moved = false;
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
        // The side the layout chose for a slur went by the stems of the events under it, which
        // now lie in other bars with other beams: the layout chooses it again, as it does for
        // a score just opened, rather than keep the side of the bars that stood before.
        voice->ResetSlurDirectionsFrom(startBar);
        moved = true;
    }
    ClearSelection();
    if (moved)
        RequestReformat();
    // Notes flowing past the last bar append bars: the layout keeps what it knows of the others.
    if (NumBars() > barsBefore)
        NoteBarsMoved(barsBefore, NumBars() - barsBefore);
    _barList.RecomputeStartTimes();
    for (int b = startBar; b < NumBars(); ++b)
        _barList.GetBar(static_cast<unsigned>(b))->SetUpdateFlags(1);
    return startBar;
}
