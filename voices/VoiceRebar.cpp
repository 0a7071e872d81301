// VoiceRebar.cpp: laying a stretch of a voice out again bar by bar after bar lengths changed.
//
// The walk keeps a current bar i, a time a in it and the bar's length d. Each main event
// takes (i, a) and advances a by its duration. An event that crosses the barline is cut
// into the part that fits and the rest, each written as plain note values; the pieces are
// clones linked before the event and tied to each other. An event that does not fit at all
// moves to the next bar; a multi-bar rest always starts a bar and fills it. Grace notes
// keep the bar of the note they belong to (a post-grace the bar of the note before it).
// Bars are appended to the piece while the events run past its end, up to the piece's
// limit; past that the remaining events stay in the last bar, which is then overfull.
// Afterwards the bar records and the event times of every bar from the start are rebuilt.
#include "voices/Voice.h"

#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/TieGroup.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"

#include <vector>

namespace {

// The chord that starts the tie ending at `e`, through a tie cut at a system break; null without.
Event* TieStartTo(const Voice& voice, const Event* e)
{
    const TieGroup* g = voice.FindTieGroupTo(e);
    if (!g)
        return nullptr;
    if ((g->_groupFlags & TieGroup::kSecondPart) && g->_otherPart)
        return g->_otherPart->_fromEvent;
    return g->_fromEvent;
}

}  // namespace

namespace {

// Makes bar i exist; false when the piece refuses another bar.
bool MakeBar(Voice& voice, int i)
{
    if (i < voice.GetBarCount())
        return true;
    if (Piece* piece = voice.GetPiece())
        piece->AppendBars(i + 1 - piece->NumBars());
    else if (voice._barList)
        while (voice._barList->Count() <= i && voice._barList->Count() < Piece::kMaxBars)
            voice._barList->AppendBar();
    else
        voice.AppendBars(i + 1 - voice.GetBarCount());
    if (voice._barList)
        while (voice.GetBarCount() < voice._barList->Count())
            voice.AppendBar();
    return i < voice.GetBarCount();
}

}  // namespace

void Voice::Rebar(Event* p, int startBar, int startTime, Event* stop, bool stopAtPlaced, int endBar)
{
    if (!p || startBar < 0)
        return;
    MakeBar(*this, startBar);
    int i = startBar;
    int a = startTime;
    int d = GetBarLength(i);
    bool pendingGraces = false;
    int graceBar = -1;

    // Moves the walk to the next bar; at the piece's limit the walk stays in the last bar.
    auto nextBar = [&]() {
        if (MakeBar(*this, i + 1)) {
            ++i;
            a = 0;
            d = GetBarLength(i);
        } else {
            endBar = i;   // no room left: nothing moves further
        }
    };

    while (p && p != stop) {
        if (a >= d && (endBar == -1 || i < endBar))
            nextBar();
        if (stopAtPlaced && !p->IsBeforePos(i, a) && p->_time == 0)
            break;

        if (auto* multi = dynamic_cast<MultibarRest*>(p)) {
            if (a >= 1 && (endBar == -1 || i < endBar))
                nextBar();
            multi->_ibar = static_cast<int16_t>(i);
            multi->_time = 0;
            a = d;
            pendingGraces = false;
            p = p->_next;
            continue;
        }

        if (!p->IsGrace() && (endBar == -1 || i < endBar)) {
            const int g = a + p->_duration;
            if (g > d && a < d) {
                std::vector<NoteValue> values = Ticks2NoteValue(d - a);
                if (!values.empty()) {
                    const std::vector<NoteValue> rest = Ticks2NoteValue(g - d);
                    values.insert(values.end(), rest.begin(), rest.end());
                    Event* tieStart = TieStartTo(*this, p);
                    if (tieStart)
                        DeleteTiesTo(p);
                    std::vector<Event*> pieces;
                    for (size_t k = 0; k + 1 < values.size(); ++k) {
                        Event* clone = p->Clone();
                        clone->UpdateDuration();
                        clone->_pVoice = this;
                        clone->_ibar = p->_ibar;
                        _events.InsertBefore(p, clone);
                        pieces.push_back(clone);
                    }
                    pieces.push_back(p);
                    for (size_t k = pieces.size(); k-- > 0;)
                        pieces[k]->SetNoteValue(values[k], 1);
                    if (tieStart)
                        TieToNextIfFree(tieStart);
                    for (size_t k = 0; k + 1 < pieces.size(); ++k)
                        TieToNextIfFree(pieces[k]);
                    // Every piece after the first continues a tie and shows no accidental. Left
                    // to the tie, a middle piece would lose its sign only when the tie is first
                    // built, after the layout has given the chord room for it.
                    for (size_t k = 1; k < pieces.size(); ++k)
                        if (auto* chord = dynamic_cast<SONote*>(pieces[k]))
                            chord->ClearAccidentals();
                    p = pieces.front();
                    continue;
                }
                nextBar();
            } else if (a >= d) {
                nextBar();
            }
        }

        if (p->IsGrace()) {
            if (!pendingGraces) {
                pendingGraces = true;
                graceBar = i;
                if (p->GetGraceKind() >= 2) {
                    if (p->_prev)
                        graceBar = p->_prev->_ibar;
                    else
                        p->SetGrace(1, p->IsGraceSlashed());
                }
            }
            p->_ibar = static_cast<int16_t>(graceBar);
            p->_time = a;
            p = p->_next;
            continue;
        }

        pendingGraces = false;
        if (p->_time != a && p->_beamUser) {
            const auto* n = dynamic_cast<const NoteEvent*>(p);
            if (!n || n->_tremoloKind != 2)
                p->_beamUser = 0;
        }
        p->_time = a;
        a += p->_duration;
        p->_ibar = static_cast<int16_t>(i);
        p = p->_next;
    }

    RebuildBarRecords();
    MasterStaff* staff = GetMasterStaff();
    const bool percussion = IsOnAnyPercussionStaff();
    // From `stop` on the events keep their bars and times: only the bars up to it changed, and
    // the bars after it keep what their beaming and preparation made of them.
    int lastChanged = GetBarCount() - 1;
    if (stop && p == stop && stop->_ibar >= 0)
        lastChanged = std::min(lastChanged, std::max(i, stop->_ibar - 1));
    CalcEventtimesForBars(startBar, lastChanged);
    for (int b = startBar; b <= lastChanged; ++b) {
        SetUpdateFlagsForBar(2, b);
        if (staff && b < staff->NumBars())
            if (StaffBar* sb = staff->GetStaffBar(b))
                sb->SetUpdateFlags(static_cast<uint8_t>(percussion ? 12 : 12 | 32));
    }
    SetUpdateFlags(12);
}

void Voice::RebarFromPreviousBar(int bar)
{
    if (bar < 1 || bar >= GetBarCount())
        return;
    const BarRecord& r = GetBarRecord(bar);
    if (!r._first)
        return;
    Event* last = r._first;
    while (last->_next && last->_next->_ibar == bar)
        last = last->_next;
    Rebar(r._first, bar - 1, 0, last->_next, false, bar);
}

void Voice::RebarFrom(int bar)
{
    if (bar < 1 || bar > GetBarCount())
        return;
    Event* q = GetBarRecord(bar - 1)._first;
    if (!q && bar < GetBarCount())
        q = GetBarRecord(bar)._first;
    if (!q)
        return;
    if (auto* repeat = dynamic_cast<BarRepeat*>(q); repeat && repeat->_type == BarRepeat::DOUBLEBAR1) {
        if (auto* second = dynamic_cast<BarRepeat*>(q->_next)) {
            repeat->_type = BarRepeat::BAR;
            ForgetEventInPiece(second);
            DeleteEvent(second, 16);
            return;
        }
    }
    Event* stop = nullptr;
    if (bar < GetBarCount()) {
        Event* last = nullptr;
        for (Event* e = GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
            last = e;
        if (!last)
            for (Event* e = q; e && e->_ibar <= bar; e = e->_next)
                last = e;
        stop = last ? last->_next : nullptr;
    }
    Rebar(q, bar - 1, 0, stop, false, -1);
}
