// MarkRoom.cpp: the room of the dynamics, pedal signs and words of a bar's notes in its springs.
#include "layout/format/MarkRoom.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventAddition.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "text/EventText.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kRoomSymbolAddition = 0;
constexpr int kRoomTextAddition = 3;
constexpr int kRoomDynamicsCategory = 3;
// The keyboard pedal's signs: "Ped.", "P." and the release star.
constexpr int kFirstPedalSymbol = 59;
constexpr int kLastPedalSymbol = 61;
// The least gap between two marks, in eighths of the staff's height (half a staff space).
constexpr int kMarkGapEighths = 1;

bool TakesRoom(const EventAddition& a)
{
    if (a.GetAdditionType() == kRoomTextAddition)
        return dynamic_cast<const EventText*>(&a) != nullptr;
    if (a.GetAdditionType() != kRoomSymbolAddition)
        return false;
    const auto* symbol = AsMusicSymbol(a.GetSymbol());
    if (!symbol || symbol->GetId() < 0 || symbol->GetId() >= kMusicSymbolCount)
        return false;
    // Pedal signs of close notes would stand on each other just as dynamics would.
    const int id = symbol->GetId();
    return GetMusicSymbolInfo(id).category == kRoomDynamicsCategory || (id >= kFirstPedalSymbol && id <= kLastPedalSymbol);
}

int MarkStaffHeight(const MasterStaff* staff)
{
    if (!staff)
        return 400;
    return staff->_height > 0 ? staff->_height : staff->_size;
}

// How far the marks of one staff and side (staff * 2 + 1 above) reach left and right of
// one time column, and the least gap after them.
struct MarkReach
{
    int key = 0;
    int column = 0;
    int left = 0;
    int right = 0;
    int gap = 0;
};

Event* FirstMarkedInBar(Voice& voice, int bar)
{
    if (bar < 0 || bar >= voice.GetBarCount())
        return nullptr;
    Event* e = voice.GetBarRecord(bar)._first;
    return e && e->_ibar == bar ? e : nullptr;
}

// Calls `f` (event, staff height, key, left, right) for the main events of the bar that carry
// marks; with `startOnly`, only for those at the bar's start.
template <typename F>
void ForEachMark(Piece& piece, int bar, bool startOnly, F&& f)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice& voice = *piece.GetVoice(v);
        const int height = MarkStaffHeight(voice.GetMasterStaff());
        for (Event* e = FirstMarkedInBar(voice, bar); e && e->_ibar == bar; e = e->_next) {
            if (e->IsGrace() || (e->_display & kBarCentered))
                continue;
            // A voice's main events stand in time order (its grace notes before the bar's
            // first stand at times below 0).
            if (startOnly && e->_time != 0)
                break;
            for (EventAddition* a : e->_additions) {
                if (!TakesRoom(*a))
                    continue;
                CRect box = a->GetBounds();
                if (box.Width() <= 0) {
                    a->UpdateBounds();
                    box = a->GetBounds();
                }
                if (box.Width() <= 0)
                    continue;
                const CPoint p = a->GetPos();
                const bool above = 2 * p.y + box.top + box.bottom < -height;
                f(*e, height, voice.GetStaffIndex() * 2 + (above ? 1 : 0), p.x + box.left, p.x + box.right);
            }
        }
    }
}

// Adds `missing` to the field of springs from + 1 .. to, in proportion to what each has; the
// last takes what the rounding leaves (all of it when none has any).
void Spread(std::vector<DynDist>& springs, int from, int to, int missing, int32_t DynDist::*field)
{
    long long total = 0;
    for (int k = from + 1; k <= to; ++k)
        total += springs[static_cast<size_t>(k)].*field;
    int given = 0;
    if (total > 0)
        for (int k = from + 1; k < to; ++k) {
            const int share = static_cast<int>(missing * static_cast<long long>(springs[static_cast<size_t>(k)].*field) / total);
            springs[static_cast<size_t>(k)].*field += share;
            given += share;
        }
    springs[static_cast<size_t>(to)].*field += missing - given;
}

void WidenForMarks(std::vector<DynDist>& springs, int from, int to, int need)
{
    // Springs from + 1 .. to lie between column `from` and column `to` (the bar's end for
    // `to` = the number of columns). What they miss of the room goes to their lengths and
    // minimums, spread as they stand, so that the notes between keep their proportions; the
    // springs keep the stretch of their notes: scaled up with the room, a line stretched to
    // its width would leave a gap after the notes; left to the rule for a minimum above the
    // length, nearly none would remain and the spring would close up (the last note against
    // the barline).
    int length = 0, minimum = 0;
    for (int k = from + 1; k <= to; ++k) {
        length += springs[static_cast<size_t>(k)]._d;
        minimum += springs[static_cast<size_t>(k)]._min;
    }
    if (length < need)
        Spread(springs, from, to, need - length, &DynDist::_d);
    if (minimum < need)
        Spread(springs, from, to, need - minimum, &DynDist::_min);
    if (length >= need && minimum >= need)
        return;
    for (int k = from + 1; k <= to; ++k) {
        DynDist& spring = springs[static_cast<size_t>(k)];
        spring._d = std::max(spring._d, spring._min);
        spring._minus = spring._d - spring._min;
    }
}

}  // namespace

void GiveMarksRoom(Piece& piece, int bar)
{
    MasterBar* master = piece.GetBarList().GetBarChecked(bar);
    std::vector<DynDist>& springs = master->_springs;
    const int nodes = master->NumNodes();
    if (nodes == 0 || static_cast<int>(springs.size()) != nodes + 1)
        return;
    // Every bar of every layout comes here: the lists are kept for the next bar.
    thread_local std::vector<MarkReach> reaches;
    reaches.clear();
    ForEachMark(piece, bar, false, [&](const Event& e, int height, int key, int left, int right) {
        if (e._iSyncnode < 0 || e._iSyncnode >= nodes)
            return;
        reaches.push_back(MarkReach{key, e._iSyncnode, left, right, height * kMarkGapEighths / 8});
    });
    if (reaches.empty())
        return;
    // By staff and side, then by column; the marks of one column make one reach.
    std::stable_sort(reaches.begin(), reaches.end(), [](const MarkReach& a, const MarkReach& b) {
        return a.key != b.key ? a.key < b.key : a.column < b.column;
    });
    size_t kept = 0;
    for (size_t i = 1; i < reaches.size(); ++i) {
        MarkReach& last = reaches[kept];
        const MarkReach& r = reaches[i];
        if (r.key == last.key && r.column == last.column) {
            last.left = std::min(last.left, r.left);
            last.right = std::max(last.right, r.right);
            last.gap = r.gap;
        } else {
            reaches[++kept] = r;
        }
    }
    reaches.resize(kept + 1);
    // A staff's gap is the one of its last mark.
    for (size_t i = reaches.size(); i-- > 1;)
        if (reaches[i - 1].key == reaches[i].key)
            reaches[i - 1].gap = reaches[i].gap;
    // The marks at the start of the next bar: the last mark of this bar ends before them. Inside
    // a line the barline and the next bar's lead stand between the two; the room of the next
    // bar's first column is not known yet and counts as none.
    thread_local std::vector<std::pair<int, int>> nextLeft;   // key, left
    nextLeft.clear();
    int between = 0;
    if (bar + 1 < piece.NumBars()) {
        const MasterBar* next = piece.GetBarList().GetBarChecked(bar + 1);
        between = next->_layout[MasterBar::kNormalEndWidth] + next->_layout[MasterBar::kNormalLead];
        ForEachMark(piece, bar + 1, true, [&](const Event&, int, int key, int left, int) {
            const auto it = std::find_if(nextLeft.begin(), nextLeft.end(), [key](const auto& k) { return k.first == key; });
            if (it == nextLeft.end())
                nextLeft.emplace_back(key, left);
            else
                it->second = std::min(it->second, left);
        });
    }
    for (size_t i = 0; i < reaches.size(); ++i) {
        const MarkReach& r = reaches[i];
        if (i + 1 < reaches.size() && reaches[i + 1].key == r.key) {
            WidenForMarks(springs, r.column, reaches[i + 1].column, r.right - reaches[i + 1].left + r.gap);
            continue;
        }
        const auto after = std::find_if(nextLeft.begin(), nextLeft.end(), [&r](const auto& k) { return k.first == r.key; });
        if (after != nextLeft.end()) {
            WidenForMarks(springs, r.column, nodes, r.right - after->second + r.gap - between);
        } else if (bar + 1 == piece.NumBars()) {
            // Nothing follows the piece's last bar: its marks end before the final barline
            // instead of running into the margin.
            WidenForMarks(springs, r.column, nodes, r.right);
        }
    }
}
