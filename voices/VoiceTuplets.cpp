// VoiceTuplets.cpp: the voice's tuplet list: making, finding, deleting and display properties.
#include "voices/Voice.h"

#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"

#include <algorithm>

std::vector<Tuplet*> Voice::GetTupletsInBar(int bar) const
{
    std::vector<Tuplet*> out;
    for (Tuplet* t : _tuplets)
        if (t->_from && t->_from->_ibar == bar)
            out.push_back(t);
    return out;
}

void Voice::DeleteTupletsInBar(int bar)
{
    auto it = std::remove_if(_tuplets.begin(), _tuplets.end(), [bar](Tuplet* t) {
        if (t->_from && t->_from->_ibar == bar) {
            delete t;
            return true;
        }
        return false;
    });
    _tuplets.erase(it, _tuplets.end());
}

Tuplet* Voice::FindTupletStartingAt(const Event* e) const
{
    for (Tuplet* t : _tuplets)
        if (t->_from == e)
            return t;
    return nullptr;
}

int Voice::FindTupletOf(const Event* e) const
{
    for (size_t i = 0; i < _tuplets.size(); ++i) {
        const Tuplet* t = _tuplets[i];
        if (!t->_from || t->_from->_ibar != e->_ibar)
            continue;
        for (const Event* x = t->_from; x; x = x->_next) {
            if (x == e)
                return static_cast<int>(i);
            if (x == t->_to)
                break;
        }
    }
    return -1;
}

void Voice::AppendTuplet(Tuplet* t)
{
    _tuplets.push_back(t);
}

void Voice::DeleteTuplet(Tuplet* t)
{
    _tuplets.erase(std::remove(_tuplets.begin(), _tuplets.end(), t), _tuplets.end());
    delete t;
}

Tuplet* Voice::CreateTuplet(Event* first, Event* last, const TupletRatio& ratio, bool hide)
{
    auto* t = new Tuplet(this, first, last, ratio);
    if (hide)
        t->_hide = true;
    _tuplets.push_back(t);
    return t;
}

int Voice::MakeTuplet(Event* first, Event* last, const TupletRatio& ratio)
{
    if (first->_ibar != last->_ibar)
        return 2;
    for (Event* e = first; e; e = e->_next) {
        if (dynamic_cast<NoteEvent*>(e) && (e->_noteValue._tupletNum != 1 || e->_noteValue._tupletDen != 1)) {
            const int index = FindTupletOf(e);
            if (index >= 0)
                DeleteTuplet(_tuplets[static_cast<size_t>(index)]);
            e->_noteValue._tupletNum = 1;
            e->_noteValue._tupletDen = 1;
            e->UpdateDuration();
        }
        if (e == last)
            break;
    }
    // The tuplet's ratio goes into the note values of its events (all plain by now).
    CreateTuplet(first, last, ratio, false)->ApplyRatioToEvents(true);
    CalcEventtimesForBar(first->_ibar);
    return 0;
}

void Voice::DeleteTupletAt(Event* e)
{
    Tuplet* t = FindTupletStartingAt(e);
    if (!t)
        return;
    for (Event* x = t->_from; x; x = x->_next) {
        x->_noteValue._tupletNum = 1;
        x->_noteValue._tupletDen = 1;
        x->UpdateDuration();
        if (x == t->_to)
            break;
    }
    const int bar = e->_ibar;
    DeleteTuplet(t);
    CalcEventtimesForBar(bar);
}

void Voice::SetTupletProperty(Event* e, int code)
{
    Tuplet* t = FindTupletStartingAt(e);
    if (!t)
        return;
    switch (code) {
    case 1: t->_figure = 2; break;
    case 2: t->_figure = 1; break;
    case 3: t->_hide = true; break;
    case 4: t->_hide = false; break;
    case 5: t->_bracket = 2; break;
    case 6: t->_bracket = 0; break;
    case 7:
        t->ResetPosition();
        t->_moveFlags &= static_cast<uint8_t>(~Tuplet::kMoved);
        t->Layout();
        break;
    case 8: t->_noteSize = 2; break;
    case 9: t->_noteSize = 0; break;
    // The side chosen by the user; the bracket goes to its automatic place there.
    case 10: t->FlipLocation(); break;
    case 11: t->PlaceAbove(); break;
    case 12: t->PlaceBelow(); break;
    default: break;
    }
}
