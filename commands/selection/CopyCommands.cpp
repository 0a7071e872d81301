// CopyCommands.cpp: articulations, values, lyrics and velocities copied from the first selected range.
#include "commands/selection/CopyCommands.h"

#include "document/Piece.h"
#include "notation/EventAddition.h"
#include "notation/Slur.h"
#include "voices/LyricsOwnership.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <vector>

namespace {

// Slurs that start at `from`, made again from `to` over as many events
// (ending at the last event of the voice when it has fewer).
void CopySlurs(const Event& from, Event& to)
{
    Voice* source = from._pVoice;
    Voice* target = to._pVoice;
    if (!source || !target)
        return;
    std::vector<std::pair<int, int>> made;   // event count, direction
    for (SpannedObject* span : source->_spans) {
        auto* slur = dynamic_cast<Slur*>(span);
        if (!slur || slur->_from != &from || slur->_prev || !slur->_to)
            continue;
        int count = 0;
        for (const Event* e = &from; e && e != slur->_to; e = e->_next)
            ++count;
        made.emplace_back(count, slur->_dir);
    }
    for (const auto& [count, dir] : made) {
        Event* end = &to;
        for (int i = 0; i < count && end->_next; ++i)
            end = end->_next;
        if (end != &to)
            target->AddSpan(new Slur(target, &to, end, dir, 0));
    }
}

void Transfer(const Event& c, Event& b, int kind)
{
    switch (kind) {
    case 0:
        for (const EventAddition* a : c._additions)
            if (a->GetAdditionType() == 0)
                b.AddAddition(a->Clone().release());
        CopySlurs(c, b);
        break;
    case 1:
        if (!dynamic_cast<NoteEvent*>(&b))
            break;
        if (c.GetGraceKind() != b.GetGraceKind() || c.IsGraceSlashed() != b.IsGraceSlashed()) {
            if (c.IsGrace())
                b.SetGrace(c.GetGraceKind(), c.IsGraceSlashed());
            else
                b.ClearGrace();
        }
        b.SetNoteValue(c.GetNoteValue(), 1);
        if (b._pVoice) {
            b._pVoice->CalcEventtimesForBar(b._ibar);
            b._pVoice->SetUpdateFlags(12);
        }
        break;
    case 2:
        if (c._pLyrics) {
            b.SetLyrics(CopyLyrics(c._pLyrics));
            if (b._pVoice)
                b._pVoice->CountLyricLines();
        }
        break;
    case 3: {
        const auto* from = dynamic_cast<const SONote*>(&c);
        auto* to = dynamic_cast<SONote*>(&b);
        if (!from || !to || from->GetNoteCount() == 0)
            break;
        // From the top down; the source's lowest head serves the rest.
        const int n = from->GetNoteCount();
        for (int i = 0; i < to->GetNoteCount(); ++i) {
            const int k = std::max(n - 1 - i, 0);
            to->GetNote(to->GetNoteCount() - 1 - i)._vel = from->GetNote(k)._vel;
        }
        break;
    }
    default: break;
    }
}

} // namespace

void CopyFromFirstRange(Piece& piece, int kind)
{
    if (piece._selectedRanges.size() < 2)
        return;
    const EventRange source = piece._selectedRanges[0];
    for (size_t i = 1; i < piece._selectedRanges.size(); ++i) {
        const EventRange target = piece._selectedRanges[i];
        const bool single = target.first == target.last;
        Event* c = source.first;
        Event* b = target.first;
        while (c && b) {
            Transfer(*c, *b, kind);
            if (single) {
                // One target event: the pattern is laid out from there on.
                if (c == source.last)
                    break;
                c = c->_next;
            } else {
                if (b == target.last)
                    break;
                c = c == source.last ? source.first : c->_next;
            }
            b = b->_next;
        }
    }
    if (kind == 1 || kind == 3)
        piece._midiTracksValid = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void SLCopyArticulations(Piece& piece) { CopyFromFirstRange(piece, 0); }
void SLCopyValues(Piece& piece) { CopyFromFirstRange(piece, 1); }
void SLCopyLyrics(Piece& piece) { CopyFromFirstRange(piece, 2); }
void SLCopyVelocities(Piece& piece) { CopyFromFirstRange(piece, 3); }
