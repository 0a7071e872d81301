// Autoplace.cpp: what hangs on the notes of a system kept clear of the music and of each other.
//
// Per row of the system, in the row's staff frame (x from the system's start, y down from the
// bottom line):
// 1. The music is a list of boxes: every event of the staff's voices in the system's bars
//    (heads, stems, accidentals, dots), the room between two beamed events (the beam runs
//    between their stem ends), and every attachment that is not placed here (articulations,
//    ornaments, fingerings, chord symbols, attachments placed by hand).
// 2. Each attachment placed here keeps the side of the staff it stands on (above when its
//    middle lies above the staff's middle). On its side, the attachments nearest the staff go
//    first; each is moved outward, never inward, until it keeps a gap from the staff lines and
//    from every box of the list it overlaps horizontally, and is then a box of the list itself,
//    so that the next one on the same side stacks beyond it. A dynamic and the texts of its
//    note that stand beside it at its height (its own words, a bracket, a "cresc." after it)
//    are one box and move by one amount.
// Limits: O(n * m) for n boxes and m placed attachments of a row; a system row holds a few
// hundred boxes at most. Slurs and ties are not boxes yet.
#include "layout/format/Autoplace.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "notation/EventAddition.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <vector>

namespace {

// The kinds of attachment by their addition type.
constexpr int kAutoplaceSymbolType = 0;
constexpr int kAutoplaceTextType = 3;

// Symbol ids placed here beside the dynamics: fermatas, the pedal marks and the signs of the
// repeat structure (coda, segno, D.C., D.S.), and the foot-pedal marks after them.
constexpr int kFirstMarkSymbol = 53;
constexpr int kLastMarkSymbol = 69;
constexpr int kDynamicsCategory = 3;

// Gaps in eighths of the staff's height (half a staff space): between an attachment and the
// music, and the sideways room within which two boxes count as overlapping.
constexpr int kMusicGapEighths = 1;
constexpr int kSideRoomSixteenths = 1;

struct PlaceBox
{
    int left = 0, right = 0, top = 0, bottom = 0;
};

struct Candidate
{
    EventAddition* addition = nullptr;
    PlaceBox box;
    bool above = false;
    int rank = 0;   // who stands nearer the staff: 0 fermatas and signs, 1 dynamics, 2 texts
    const Event* owner = nullptr;
    // The texts that stand beside a dynamic at its height ("sempre", a bracket, "cresc."):
    // they move with it.
    std::vector<EventAddition*> companions;
    bool companion = false;
};

int RankOf(const EventAddition& a)
{
    if (a.GetAdditionType() == kAutoplaceTextType)
        return 2;
    const auto* symbol = dynamic_cast<const MusicSymbol*>(a.GetSymbol());
    return symbol && GetMusicSymbolInfo(symbol->GetId()).category == kDynamicsCategory ? 1 : 0;
}

PlaceBox BoxOf(const EventAddition& a, int x)
{
    const CRect bounds = a.GetBounds();
    const CPoint p = a.GetPos();
    return PlaceBox{x + p.x + bounds.left, x + p.x + bounds.right, p.y + bounds.top, p.y + bounds.bottom};
}

bool IsEmpty(const PlaceBox& b)
{
    return b.right <= b.left || b.bottom <= b.top;
}

// The row's music and its candidates: events of the staff's voices in the system's bars.
void CollectRow(const SystemLine& system, int staffIndex, std::vector<PlaceBox>& music,
                std::vector<Candidate>& candidates, int staffMiddle)
{
    Piece& piece = *system._pPiece;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (!voice || voice->GetStaffIndex() != staffIndex)
            continue;
        for (int k = system._firstBar; k <= system._lastBar && k < voice->GetBarCount(); ++k) {
            const MasterBar* bar = system.GetBar(k);
            if (!bar)
                continue;
            const BarRecord& record = voice->GetBarRecord(k);
            const Event* previous = nullptr;
            int previousX = 0;
            Event* e = record._first;
            for (int n = 0; e && n < record._count; ++n, e = e->_next) {
                // An event drawn in another staff is that staff's music.
                if (e->_extern != 0)
                    continue;
                const int x = bar->_xPos + e->_xPos + e->_xShift + e->_dxUser;
                music.push_back(PlaceBox{x - e->GetLeftWidth(), x + e->GetRightWidth(), e->_yTop, e->_yBot});
                if (previous && previous->_beamMember && e->_beamMember && !previous->_beamEnd)
                    music.push_back(PlaceBox{previousX, x, std::min(previous->_yTop, e->_yTop),
                                             std::max(previous->_yBot, e->_yBot)});
                previous = e;
                previousX = x;
                for (EventAddition* a : e->_additions) {
                    a->_autoShift = CPoint();
                    PlaceBox box = BoxOf(*a, x);
                    // The attachments of whole-bar rests are measured when first drawn.
                    if (IsEmpty(box)) {
                        a->UpdateBounds();
                        box = BoxOf(*a, x);
                    }
                    if (IsEmpty(box))
                        continue;
                    if (Autoplace::IsPlacedAutomatically(*a) && !(a->_placeFlags & EventAddition::kPlacedByHand))
                        candidates.push_back(Candidate{a, box, box.top + box.bottom < 2 * staffMiddle, RankOf(*a), e, {}, false});
                    else
                        music.push_back(box);
                }
            }
        }
    }
}

// A dynamic and the texts of its note that stand beside it, at its height and no further than
// `reach` from it, are placed as one: the words of a dynamic ("sempre pp", "(f)") and a
// "cresc." after its "p" stay on the dynamic's line wherever it goes.
void GroupDynamicsWithTheirWords(std::vector<Candidate>& candidates, int reach)
{
    for (Candidate& d : candidates) {
        if (d.rank != 1 || d.companion)
            continue;
        const PlaceBox mark = d.box;
        for (Candidate& t : candidates) {
            if (t.rank != 2 || t.companion || t.owner != d.owner)
                continue;
            const bool level = t.box.top < mark.bottom && t.box.bottom > mark.top;
            const bool before = t.box.right <= mark.left + reach / 4 && t.box.right >= mark.left - reach;
            const bool after = t.box.left >= mark.right - reach / 4 && t.box.left <= mark.right + reach;
            if (!level || !(before || after))
                continue;
            t.companion = true;
            d.companions.push_back(t.addition);
            d.box = PlaceBox{std::min(d.box.left, t.box.left), std::max(d.box.right, t.box.right),
                             std::min(d.box.top, t.box.top), std::max(d.box.bottom, t.box.bottom)};
        }
    }
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.companion; }),
                     candidates.end());
}

}  // namespace

bool Autoplace::IsPlacedAutomatically(const EventAddition& addition)
{
    const int type = addition.GetAdditionType();
    if (type == kAutoplaceTextType)
        return true;
    if (type != kAutoplaceSymbolType)
        return false;
    const auto* symbol = dynamic_cast<const MusicSymbol*>(addition.GetSymbol());
    if (!symbol || symbol->GetId() < 0 || symbol->GetId() >= kMusicSymbolCount)
        return false;
    const int id = symbol->GetId();
    return GetMusicSymbolInfo(id).category == kDynamicsCategory || (id >= kFirstMarkSymbol && id <= kLastMarkSymbol);
}

void Autoplace::PlaceSystem(SystemLine& system)
{
    if (!system._pPiece)
        return;
    std::vector<PlaceBox> music;
    std::vector<Candidate> candidates;
    for (const SystemRow& row : system._rows) {
        const MasterStaff* staff = system._pPiece->GetStaff(row.staff);
        if (!staff)
            continue;
        music.clear();
        candidates.clear();
        const int staffTop = row.upperStaff;
        const int staffBottom = row.lowerStaff;
        CollectRow(system, row.staff, music, candidates, (staffTop + staffBottom) / 2);
        if (candidates.empty())
            continue;
        const int height = staffBottom - staffTop;
        const int gap = height * kMusicGapEighths / 8;
        const int room = height * kSideRoomSixteenths / 16;
        GroupDynamicsWithTheirWords(candidates, height / 4);
        // On each side the marks of the notes first, then the dynamics, then the texts; within
        // each, nearest the staff first, then from left to right.
        std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.above != b.above)
                return a.above;
            if (a.rank != b.rank)
                return a.rank < b.rank;
            const int da = a.above ? -a.box.bottom : a.box.top;
            const int db = b.above ? -b.box.bottom : b.box.top;
            return da != db ? da < db : a.box.left < b.box.left;
        });
        for (Candidate& c : candidates) {
            PlaceBox& b = c.box;
            // Clear of the staff lines, then of every box it meets, until it meets none: a box
            // beyond it on its side does not hold it back.
            int dy = c.above ? std::min(0, staffTop - gap - b.bottom) : std::max(0, staffBottom + gap - b.top);
            for (bool moved = true; moved;) {
                moved = false;
                for (const PlaceBox& m : music) {
                    if (m.left >= b.right + room || m.right <= b.left - room)
                        continue;
                    if (m.top - gap >= b.bottom + dy || m.bottom + gap <= b.top + dy)
                        continue;
                    dy = c.above ? m.top - gap - b.bottom : m.bottom + gap - b.top;
                    moved = true;
                }
            }
            b.top += dy;
            b.bottom += dy;
            c.addition->_autoShift = CPoint(0, dy);
            for (EventAddition* companion : c.companions)
                companion->_autoShift = CPoint(0, dy);
            music.push_back(b);
        }
    }
}
