// Autoplace.cpp: what hangs on the notes of a system kept clear of the music and of each other.
//
// Per row of the system, in the row's staff frame (x from the system's start, y down from the
// bottom line):
// 1. The music is a list of boxes: every event of the staff's voices in the system's bars
//    (heads, stems, accidentals, dots; the accidentals also as boxes of their own, as they
//    reach above and below the heads), the room between two beamed events (the beam runs
//    between their stem ends), every attachment that is not placed here (articulations,
//    ornaments, attachments placed by hand), the slurs (a box per short piece of
//    the curve), the lines of the voices (octave, pedal and dashed lines) and
//    the tuplets' brackets and numbers.
// 2. A wedge starts after the dynamic at its first note and ends before the one at its last,
//    and stands on the line of the one it starts after (or else ends before), moved with it.
//    Each attachment placed here, and each wedge, keeps the side of the staff it stands on
//    (above when its middle lies above the staff's middle; a trill always above). On its side, the attachments
//    nearest the staff go first; each is moved outward until it keeps a gap from the staff
//    lines and from every box of the list it overlaps horizontally, and is then a box of the
//    list itself, so that the next one on the same side stacks beyond it. A dynamic and the
//    texts of its note that stand beside it at its height (its own words, a bracket, a
//    "cresc." after it) are one box and move by one amount. A mark is never moved inward,
//    unless it stands further than a staff's height beyond that free place (a file's position
//    gone astray): then it takes the free place. The chord symbols above the staff stand on
//    one line for the system, moved out until each is clear of the staff lines and of the
//    music under it, after the fermatas and signs and before the dynamics and texts.
// 3. The texts of the row's bars (metronome marks and tempo words of the staff bars, and over
//    the first row the system texts such as rehearsal marks) keep their places, except that
//    where two of them meet, or a system text meets a bar's number, the later one moves out
//    beyond the other; their moves are the system's.
// 4. The lyrics of each voice then stand below all of it: one move for the whole system, so
//    that every verse keeps one height across it; the verses of a second voice with lyrics
//    share that height where they stand beside the first voice's, and go below where they meet.
// Limits: O(n * m) for n boxes and m placed attachments of a row; a system row holds a few
// hundred boxes at most.
#include "layout/format/Autoplace.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/AccidentalReach.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PlacementStore.h"
#include "layout/format/SystemLine.h"
#include "notation/Crescendo.h"
#include "notation/EventAddition.h"
#include "notation/EventLyrics.h"
#include "notation/Geometry.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/Slur.h"
#include "notation/StaffbarAddition.h"
#include "notation/Tuplet.h"
#include "text/BarText.h"
#include "text/MBarText.h"
#include "voices/BarRecord.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

// What the placement gave each row of a system, with what it read beyond the row's own notes:
// a later placement of a row whose notes stand as they did takes it over (PlaceSystem's `kept`).
struct Autoplace::PlacedRows
{
    struct Row
    {
        bool valid = false;
        // The row's frame and the system's ends.
        int staff = -1, firstBar = 0, lastBar = -1, upperStaff = 0, lowerStaff = 0, systemLeft = 0, systemRight = 0;
        // Notes of a voice of another staff stood in it.
        bool crossed = false;
        // It placed wedges, and for them read its neighbours' dynamics in the gaps (boxes as
        // left, right, top, bottom, one after the other).
        bool wedges = false;
        std::vector<int> gapAbove, gapBelow;
        // The final moves of every mark, wedge and verse of the row, also those it left where
        // they were put.
        std::vector<std::pair<EventAddition*, CPoint>> additions;
        std::vector<std::pair<Crescendo*, WedgePlacement>> wedgeMoves;
        std::vector<std::pair<const EventLyrics*, int>> lyrics;
        // The bar texts where they were placed and, where it had any, the marks they keep clear
        // of, as the gap boxes. The row's reach column by column (SystemRow::skyline), made
        // with the placement and written by nothing else, holds them.
        std::vector<int> texts;
        std::vector<int> signs;
        // The reach of its wedges.
        int upperWedges = 0, lowerWedges = 0;
    };
    std::vector<Row> rows;
};

namespace {

// The kinds of attachment by their addition type.
constexpr int kAutoplaceSymbolType = 0;
constexpr int kAutoplaceTextType = 3;
constexpr int kAutoplaceTrillType = 2;
constexpr int kAutoplaceChordType = 4;
constexpr int kAutoplaceGridType = 5;

// Symbol ids placed here beside the dynamics: fermatas, the pedal marks and the signs of the
// repeat structure (coda, segno, D.C., D.S.), and the foot-pedal marks after them.
constexpr int kFirstMarkSymbol = 53;
constexpr int kLastMarkSymbol = 69;
constexpr int kDynamicsCategory = 3;
// The fingerings and the letters of the plucking fingers: placed here as the fermatas are,
// where their place would put them on the heads, the stems or the numbers of a tablature.
constexpr int kFingeringsCategory = 4;
// The signs of the technical marks that stand over or under a note as its file places them:
// the harmonic's and the open note's circles, the stopped note's "+", the thumb position, the
// snap pizzicato and the holes of a wind instrument. Placed as the fingerings are: where the
// file's place puts them on a stem's end or on a head, they move clear.
constexpr int kSideSigns[] = {11, 12, 13, 14, 15, 16, 32, 33, 34};

// Gaps in eighths of the staff's height (half a staff space): between an attachment and the
// music, and the sideways room within which two boxes count as overlapping.
constexpr int kMusicGapEighths = 1;
constexpr int kSideRoomSixteenths = 1;
// A mark further than this beyond its free place (in eighths of the staff's height: one
// staff height) lies outside its staff's music and is brought to the free place.
constexpr int kStrayEighths = 8;
// Pieces a slur segment is cut into for its boxes, and its half thickness in 64ths of the
// staff's height.
constexpr int kSlurPieces = 8;
constexpr int kSlurHalfThickness64 = 1;

struct PlaceBox
{
    int left = 0, right = 0, top = 0, bottom = 0;
};

void KeepBoxes(const std::vector<PlaceBox>& boxes, std::vector<int>& kept)
{
    kept.clear();
    for (const PlaceBox& b : boxes)
        kept.insert(kept.end(), {b.left, b.right, b.top, b.bottom});
}

bool SameBoxes(const std::vector<PlaceBox>& boxes, const std::vector<int>& kept)
{
    if (kept.size() != boxes.size() * 4)
        return false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PlaceBox& b = boxes[i];
        const int* k = &kept[i * 4];
        if (b.left != k[0] || b.right != k[1] || b.top != k[2] || b.bottom != k[3])
            return false;
    }
    return true;
}

struct Candidate
{
    EventAddition* addition = nullptr;
    Crescendo* wedge = nullptr;
    PlaceBox box;
    bool above = false;
    int rank = 0;   // who stands nearer the staff: 0 fermatas and signs, 1 dynamics and wedges, 2 texts
    const Event* owner = nullptr;
    // The texts that stand beside a dynamic at its height ("sempre", a bracket, "cresc."):
    // they move with it.
    std::vector<EventAddition*> companions;
    bool companion = false;
    // A wedge: the dynamic it starts after (or else ends before), whose line it takes, as an
    // index into the candidates; -1 for none.
    int leader = -1;
    // A dynamic: the wedges on its line, each with its move onto that line.
    struct Joined
    {
        Crescendo* wedge;
        int dy;
    };
    std::vector<Joined> wedges;
    // A wedge: how much of it the dynamics at its ends took off.
    int trimStart = 0, trimEnd = 0;
    // How far each companion stands sideways from its place at the note (a pedal release
    // beside its press), in the order of `companions`; none listed, none moved.
    std::vector<int> companionsSideways;
};

// The keyboard pedal's signs: "Ped." and "P." press it, the star releases it.
constexpr int kPedalPress = 59;
constexpr int kPedalPressShort = 60;
constexpr int kPedalRelease = 61;

int PedalSignOf(const EventAddition& a)
{
    const auto* symbol = AsMusicSymbol(a.GetSymbol());
    const int id = symbol ? symbol->GetId() : -1;
    return id == kPedalPress || id == kPedalPressShort || id == kPedalRelease ? id : -1;
}

int RankOf(const EventAddition& a)
{
    if (a.GetAdditionType() == kAutoplaceTextType)
        return 2;
    const auto* symbol = AsMusicSymbol(a.GetSymbol());
    return symbol && GetMusicSymbolInfo(symbol->GetId()).category == kDynamicsCategory ? 1 : 0;
}

PlaceBox BoxOf(const EventAddition& a, int x)
{
    const CRect bounds = a.GetBounds();
    // A trill's box holds its place already: the sign and its wave to their end.
    const CPoint p = a.GetAdditionType() == kAutoplaceTrillType ? CPoint() : a.GetPos();
    return PlaceBox{x + p.x + bounds.left, x + p.x + bounds.right, p.y + bounds.top, p.y + bounds.bottom};
}

PlaceBox BoxOf(const CRect& r)
{
    return PlaceBox{std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom),
                    std::max(r.top, r.bottom)};
}

bool IsEmpty(const PlaceBox& b)
{
    return b.right <= b.left || b.bottom <= b.top;
}

// The slur's curve as boxes, a short piece of it each: one box for the whole arc would cover
// the notes under it and hold marks far from its lower ends.
void AddSlurBoxes(const Slur& slur, int halfThickness, std::vector<PlaceBox>& music)
{
    if (slur._points.size() < 4)
        return;
    std::vector<CPoint> curve;
    SubdivideBezier(slur._points, curve, kSlurPieces);
    for (size_t i = 1; i < curve.size(); ++i) {
        const CPoint a = curve[i - 1], b = curve[i];
        music.push_back(PlaceBox{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y) - halfThickness,
                                 std::max(a.y, b.y) + halfThickness});
    }
}

// A tuplet's bracket and number are music: its box is the bracket with a hook's length on
// either side of its line, which holds the number centred on that line.
void AddTupletBoxes(const Voice& voice, const SystemLine& system, std::vector<PlaceBox>& music)
{
    const int lastBar = std::min(system._lastBar, voice.GetBarCount() - 1);
    // The tuplets starting in the system's bars, bar by bar and within a bar in the voice's
    // order, found in one walk over the voice's tuplets rather than one walk per bar.
    std::vector<std::pair<int, const Tuplet*>> starting;
    for (const Tuplet* tuplet : voice._tuplets)
        if (tuplet->_from && tuplet->_from->_ibar >= system._firstBar && tuplet->_from->_ibar <= lastBar)
            starting.emplace_back(tuplet->_from->_ibar, tuplet);
    std::stable_sort(starting.begin(), starting.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [bar, tuplet] : starting) {
        if (tuplet->_hide)
            continue;
        const PlaceBox box = BoxOf(tuplet->GetRect());
        if (!IsEmpty(box))
            music.push_back(box);
    }
}

// Where a placement before this one left the marks and wedges of a row.
struct PlacedBefore
{
    struct Mark
    {
        EventAddition* addition;
        CPoint shift;
    };
    struct Wedge
    {
        Crescendo* wedge;
        int shift, trimStart, trimEnd;
    };
    std::vector<Mark> marks;
    std::vector<Wedge> wedges;
};

// A chord symbol above the staff and where it stands.
struct ChordBox
{
    EventAddition* chord;
    PlaceBox box;
    bool grid = false;   // a fretboard diagram: it stands above the chord names
};

// The accidentals of a chord: they reach beyond its heads, which the chord's extent does not
// hold.
void AddAccidentalBoxes(const SONote& chord, int x, std::vector<CRect>& scratch, std::vector<PlaceBox>& music)
{
    scratch.clear();
    AccidentalBoxes(chord, scratch);
    for (const CRect& r : scratch)
        music.push_back(PlaceBox{x + r.left, x + r.right, r.top, r.bottom});
}

// The events of `voice` that staff `staff` shows in the system's bars (a voice crossing staves
// shows some in each), each with its x and the box of the beam that joins it to the event
// before it, if one does.
template <class Visit>
void VisitShownEvents(const SystemLine& system, const Voice& voice, int staff, Visit&& visit)
{
    for (int k = system._firstBar; k <= system._lastBar && k < voice.GetBarCount(); ++k) {
        const MasterBar* bar = system.GetBar(k);
        if (!bar)
            continue;
        const BarRecord& record = voice.GetBarRecord(k);
        const Event* previous = nullptr;
        int previousX = 0;
        Event* e = record._first;
        for (int n = 0; e && n < record._count; ++n, e = e->_next) {
            // An event drawn in another staff is that staff's music.
            if (voice.GetStaffIndex() + e->_extern != staff)
                continue;
            const int x = bar->_xPos + e->_xPos + e->_xShift + e->_dxUser;
            const bool joined = previous && previous->_beamMember && e->_beamMember && !previous->_beamEnd;
            const PlaceBox beam = joined ? PlaceBox{previousX, x, std::min(previous->_yTop, e->_yTop),
                                                    std::max(previous->_yBot, e->_yBot)}
                                         : PlaceBox{};
            visit(*e, x, joined ? &beam : nullptr);
            previous = e;
            previousX = x;
        }
    }
}

// A note's pedal release and press given one place would stand on each other. The release the
// file gives before the press is a change: it ends just before the press. Given after it, the
// pedal is held through the note: the release stands at the note's end, before the next note
// or the bar line. Either way both keep one line beside each other, as engravers write them.
void SetPedalSignsSideBySide(std::span<Candidate> marks, int noteEnd, int gap)
{
    for (size_t i = 0; i < marks.size(); ++i) {
        if (PedalSignOf(*marks[i].addition) != kPedalRelease || marks[i].companion)
            continue;
        for (size_t j = 0; j < marks.size(); ++j) {
            const int sign = PedalSignOf(*marks[j].addition);
            if (sign != kPedalPress && sign != kPedalPressShort)
                continue;
            const PlaceBox& release = marks[i].box;
            PlaceBox& press = marks[j].box;
            if (release.right <= press.left || press.right <= release.left || marks[j].companion)
                continue;
            const int dx = i < j ? press.left - gap - release.right
                                 : std::max(press.right + gap - release.left, noteEnd - gap - release.right);
            // Placed as one, the two keep one line wherever they go.
            marks[i].companion = true;
            marks[j].companions.push_back(marks[i].addition);
            marks[j].companionsSideways.resize(marks[j].companions.size() - 1, 0);
            marks[j].companionsSideways.push_back(dx);
            press = PlaceBox{std::min(press.left, release.left + dx), std::max(press.right, release.right + dx),
                             std::min(press.top, release.top), std::max(press.bottom, release.bottom)};
            break;
        }
    }
}

// The piece's voices by the staff they belong to, and those that cross staves, each in the
// piece's order: every row of a system asks which voices draw in it, and walking every voice
// of a large score for each row of each system costs more than many rows' own music.
// The lists are made once for all the systems placed with one index (SpanIndex::StaffVoices).
struct RowVoices
{
    explicit RowVoices(const Autoplace::SpanIndex& index)
        : own(index.StaffVoices()), crossing(index.CrossingVoices())
    {
    }
    // The voices of staff `staff`.
    const std::vector<int>& Own(int staff) const
    {
        static const std::vector<int> kNone;
        return staff >= 0 && static_cast<size_t>(staff) < own.size() ? own[static_cast<size_t>(staff)] : kNone;
    }
    // The voices that draw in staff `staff`: its own and those crossing staves, once each.
    const std::vector<int>& Drawing(int staff)
    {
        drawing.clear();
        const std::vector<int>& mine = Own(staff);
        std::set_union(mine.begin(), mine.end(), crossing.begin(), crossing.end(), std::back_inserter(drawing));
        return drawing;
    }

    const std::vector<std::vector<int>>& own;
    const std::vector<int>& crossing;
    std::vector<int> drawing;
};

// The row's music and its candidates: the events drawn in the staff in the system's bars (of
// its own voices and the notes other staves' voices cross into it, whose attachments are drawn
// from this staff too), and the spans of its voices that start in them; the chord symbols
// above the staff apart.
void CollectRow(const SystemLine& system, int staffIndex, int staffHeight, std::vector<PlaceBox>& music,
                std::vector<PlaceBox>& signs, std::vector<Candidate>& candidates, std::vector<ChordBox>& chords,
                int staffMiddle,
                const Autoplace::SpanIndex& index, std::vector<SpannedObject*>& spans, PlacedBefore* before,
                RowVoices& voices, Autoplace::PlacedRows::Row* record)
{
    Piece& piece = *system._pPiece;
    std::vector<CRect> accidentals;
    for (int v : voices.Drawing(staffIndex)) {
        Voice* voice = piece.GetVoice(v);
        const bool own = voice->GetStaffIndex() == staffIndex;
        VisitShownEvents(system, *voice, staffIndex, [&](Event& event, int x, const PlaceBox* beam) {
            Event* e = &event;
            const size_t firstMark = candidates.size();
            music.push_back(PlaceBox{x - e->GetLeftWidth(), x + e->GetRightWidth(), e->_yTop, e->_yBot});
            if (const SONote* chord = e->AsChord())
                AddAccidentalBoxes(*chord, x, accidentals, music);
            if (beam)
                music.push_back(*beam);
            for (EventAddition* a : e->_additions) {
                if (before)
                    before->marks.push_back({a, ThePlacementStore().AdditionShift(*a)});
                if (record)
                    record->additions.emplace_back(a, CPoint());
                ThePlacementStore().SetAdditionShift(*a, CPoint());
                PlaceBox box = BoxOf(*a, x);
                // The attachments of whole-bar rests are measured when first drawn.
                if (IsEmpty(box)) {
                    a->UpdateBounds();
                    box = BoxOf(*a, x);
                }
                if (IsEmpty(box))
                    continue;
                if (a->GetAdditionType() == kAutoplaceChordType && !(a->_placeFlags & EventAddition::kPlacedByHand)
                    && box.top + box.bottom < 2 * staffMiddle)
                    chords.push_back(ChordBox{a, box});
                else if (a->GetAdditionType() == kAutoplaceGridType && !(a->_placeFlags & EventAddition::kPlacedByHand))
                    chords.push_back(ChordBox{a, box, true});
                else if (Autoplace::IsPlacedAutomatically(*a) && !(a->_placeFlags & EventAddition::kPlacedByHand)) {
                    // A trill and its wave stand above the staff, whatever place they were given;
                    // the marks of a note crossed in from another staff stand on that staff's
                    // side, between the two staves.
                    bool above = box.top + box.bottom < 2 * staffMiddle;
                    if (e->_extern != 0)
                        above = e->_extern > 0;
                    if (a->GetAdditionType() == kAutoplaceTrillType)
                        above = true;
                    candidates.push_back(Candidate{a, nullptr, box, above, RankOf(*a), e, {}, false, -1, {}, 0, 0, {}});
                }
                else {
                    music.push_back(box);
                    signs.push_back(box);
                }
            }
            if (candidates.size() > firstMark + 1) {
                // Where the note's time ends: the next note of its bar, else the bar's end.
                const MasterBar* bar = system.GetBar(e->_ibar);
                int noteEnd = bar ? bar->_endX : x;
                if (bar && e->_next && e->_next->_ibar == e->_ibar)
                    noteEnd = bar->_xPos + e->_next->_xPos + e->_next->_xShift + e->_next->_dxUser - e->_next->GetLeftWidth();
                SetPedalSignsSideBySide(std::span<Candidate>(candidates).subspan(firstMark), noteEnd,
                                        staffHeight / 16);
            }
        });
        if (!own)
            continue;
        const int halfThickness = std::max(1, staffHeight * kSlurHalfThickness64 / 64);
        spans.clear();
        index.Collect(v, system._firstBar, system._lastBar, spans);
        for (SpannedObject* span : spans) {
            if (auto* wedge = dynamic_cast<Crescendo*>(span)) {
                if (before) {
                    const WedgePlacement placed = ThePlacementStore().Wedge(*wedge);
                    before->wedges.push_back({wedge, placed.shiftY, placed.trimStart, placed.trimEnd});
                }
                if (record)
                    record->wedgeMoves.emplace_back(wedge, WedgePlacement{});
                ThePlacementStore().SetWedgeTrim(*wedge, 0, 0);
                ThePlacementStore().SetWedgeShift(*wedge, 0);
                const PlaceBox box = BoxOf(wedge->GetRect());
                if (!IsEmpty(box))
                    candidates.push_back(Candidate{nullptr, wedge, box, box.top + box.bottom < 2 * staffMiddle, 1, nullptr, {}, false, -1, {}, 0, 0, {}});
            } else if (const auto* slur = dynamic_cast<const Slur*>(span)) {
                AddSlurBoxes(*slur, halfThickness, music);
            } else {
                const PlaceBox box = BoxOf(span->GetRect());
                if (!IsEmpty(box))
                    music.push_back(box);
            }
        }
        AddTupletBoxes(*voice, system, music);
    }
}

// The music of the neighbouring row `other` that reaches into the gap towards row `row`:
// the heads, stems and beams drawn in that staff beyond its own lines on this side (high
// notes of the staff below and the stems rising to a beam between the staves; low notes and
// stems of the staff above). In row `row`'s frame, cut off at the other staff's lines.
void CollectReachIntoGap(const SystemLine& system, const SystemRow& row, const SystemRow& other,
                         std::vector<PlaceBox>& reach, RowVoices& voices)
{
    reach.clear();
    Piece& piece = *system._pPiece;
    const bool below = other.offset > row.offset;
    const int shift = other.offset - row.offset;
    const auto add = [&](PlaceBox b) {
        if (below) {
            b.bottom = std::min(b.bottom, other.upperStaff);
            if (b.top >= b.bottom)
                return;
        } else {
            b.top = std::max(b.top, other.lowerStaff);
            if (b.top >= b.bottom)
                return;
        }
        b.top += shift;
        b.bottom += shift;
        reach.push_back(b);
    };
    for (int v : voices.Drawing(other.staff)) {
        const Voice* voice = piece.GetVoice(v);
        VisitShownEvents(system, *voice, other.staff, [&](const Event& e, int x, const PlaceBox* beam) {
            add(PlaceBox{x - e.GetLeftWidth(), x + e.GetRightWidth(), e._yTop, e._yBot});
            if (beam)
                add(*beam);
        });
    }
}

// The dynamics of the neighbouring row `other` that stand on its side towards this row (over
// the staff below, under the staff above): they share the gap with this row's wedges there.
// Their horizontal extents only, as the rows may not have their places yet.
void CollectDynamicsInGap(const SystemLine& system, const SystemRow& row, const SystemRow& other,
                          std::vector<PlaceBox>& dynamics, RowVoices& voices)
{
    dynamics.clear();
    Piece& piece = *system._pPiece;
    const bool below = other.offset > row.offset || (other.offset == row.offset && other.staff > row.staff);
    const int otherMiddle = (other.upperStaff + other.lowerStaff) / 2;
    for (int v : voices.Drawing(other.staff)) {
        const Voice* voice = piece.GetVoice(v);
        VisitShownEvents(system, *voice, other.staff, [&](const Event& e, int x, const PlaceBox*) {
            for (const EventAddition* a : e._additions) {
                if (RankOf(*a) != 1 || !Autoplace::IsPlacedAutomatically(*a)
                    || (a->_placeFlags & EventAddition::kPlacedByHand))
                    continue;
                const PlaceBox box = BoxOf(*a, x);
                if (IsEmpty(box))
                    continue;
                bool above = box.top + box.bottom < 2 * otherMiddle;
                if (e._extern != 0)
                    above = e._extern > 0;
                if (above == below)
                    dynamics.push_back(box);
            }
        });
    }
}

bool Overlaps(const PlaceBox& m, const PlaceBox& b, int dy, int gap, int room)
{
    if (m.left >= b.right + room || m.right <= b.left - room)
        return false;
    return !(m.top - gap >= b.bottom + dy || m.bottom + gap <= b.top + dy);
}

// The move that takes the box clear of the staff lines and of every box of the music it meets,
// starting from `dy` and going outward only.
int MoveClear(const PlaceBox& b, bool above, int dy, const std::vector<PlaceBox>& music, int gap, int room)
{
    for (bool moved = true; moved;) {
        moved = false;
        for (const PlaceBox& m : music) {
            if (!Overlaps(m, b, dy, gap, room))
                continue;
            dy = above ? m.top - gap - b.bottom : m.bottom + gap - b.top;
            moved = true;
        }
    }
    return dy;
}

// A mark placed clear of its own staff's music that still meets what the neighbouring staff
// reaches into the gap (`reach`) goes between the two where it fits, as near the other
// staff's music as `tight` allows and clear of its own staff's lines and music by as much;
// where it does not fit it stays where it was. Returns the move from `dy`.
int FitBetween(const PlaceBox& b, bool above, int dy, const std::vector<PlaceBox>& music,
               const std::vector<PlaceBox>& reach, int staffTop, int staffBottom, int tight, int room)
{
    int limit = 0;
    bool meets = false;
    for (const PlaceBox& m : reach) {
        if (!Overlaps(m, b, dy, 0, 0))
            continue;
        limit = !meets ? (above ? m.bottom : m.top) : (above ? std::max(limit, m.bottom) : std::min(limit, m.top));
        meets = true;
    }
    if (!meets)
        return dy;
    // Towards the own staff until clear of the other's music, and no further.
    const int fit = above ? limit + tight - b.top : limit - tight - b.bottom;
    if (above ? fit <= dy : fit >= dy)
        return dy;
    if (above ? b.bottom + fit > staffTop - tight : b.top + fit < staffBottom + tight)
        return dy;
    for (const PlaceBox& m : music)
        if (Overlaps(m, b, fit, tight, room))
            return dy;
    for (const PlaceBox& m : reach)
        if (Overlaps(m, b, fit, 0, 0))
            return dy;
    return fit;
}

// A wedge between the staves may find room between its own notes where they reach into the gap
// (a stem down to a beam between the staves): the box from after those in its first half to
// before those in its second, `tight` clear of them and `room` beside them, those just beyond its
// ends counted too.
PlaceBox InsideItsNotesInTheGap(const PlaceBox& b, bool above, std::span<const PlaceBox> notes, int staffTop,
                                int staffBottom, int tight, int room)
{
    PlaceBox inner = b;
    for (const PlaceBox& m : notes) {
        // A note just beyond an end, nearer than `room` and `tight`, holds that end back as well:
        // the wedge is placed keeping that much room beside the notes.
        if ((above ? m.top >= staffTop - tight : m.bottom <= staffBottom + tight) || m.right + room + tight <= b.left
            || m.left >= b.right + room + tight)
            continue;
        if (m.left + m.right < b.left + b.right)
            inner.left = std::max(inner.left, m.right + room + tight);
        else
            inner.right = std::min(inner.right, m.left - room - tight);
    }
    return inner;
}

// The chord symbols above the staff on one line for the system, as a player reads them: the
// line moves out from the staff until every symbol keeps the gap from the staff lines and from
// the music under it. The symbols are then music themselves, so that what is placed after
// them stands beyond.
void PlaceChordLine(std::vector<ChordBox>& chords, std::vector<PlaceBox>& music, int staffTop, int gap, int room)
{
    if (chords.empty())
        return;
    // The chord names on one line, then the fretboard diagrams on one line above them.
    for (const bool grids : {false, true}) {
        int dy = 0;
        bool any = false;
        for (const ChordBox& c : chords)
            if (c.grid == grids) {
                dy = std::min(dy, staffTop - gap - c.box.bottom);
                any = true;
            }
        if (!any)
            continue;
        for (bool moved = true; moved;) {
            moved = false;
            for (const ChordBox& c : chords) {
                if (c.grid != grids)
                    continue;
                const int next = MoveClear(c.box, true, dy, music, gap, room);
                if (next != dy) {
                    dy = next;
                    moved = true;
                }
            }
        }
        for (ChordBox& c : chords) {
            if (c.grid != grids)
                continue;
            ThePlacementStore().SetAdditionShift(*c.chord, CPoint(0, dy));
            c.box.top += dy;
            c.box.bottom += dy;
            music.push_back(c.box);
        }
    }
    chords.clear();
}

// The lyrics of the staff's voices below everything else of the row: per voice one move for
// the system, taken by every syllable. Voices whose verses stand side by side (one voice's in
// some bars, another's in others) share the height; where verses of two voices meet, the later
// voice's go below the earlier's. `placed` receives each verse where it stands.
void PlaceLyrics(const SystemLine& system, int staffIndex, int staffMiddle, int staffBottom, int gap, int room,
                 const std::vector<PlaceBox>& music, std::vector<PlaceBox>& placed, const RowVoices& voices,
                 std::vector<std::pair<const EventLyrics*, int>>* verseMoves)
{
    Piece& piece = *system._pPiece;
    int musicBottom = staffBottom;
    for (const PlaceBox& m : music)
        musicBottom = std::max(musicBottom, m.bottom);
    for (int v : voices.Own(staffIndex)) {
        Voice* voice = piece.GetVoice(v);
        if (voice->_lyricLineCount == 0)
            continue;
        const int lastBar = std::min(system._lastBar, voice->GetBarCount() - 1);
        if (system._firstBar > lastBar)
            continue;
        std::vector<Event*> events;
        for (int k = system._firstBar; k <= lastBar; ++k) {
            const BarRecord& record = voice->GetBarRecord(k);
            Event* e = record._first;
            for (int n = 0; e && n < record._count; ++n, e = e->_next)
                if (e->_pLyrics) {
                    ThePlacementStore().SetLyricsShift(*e->_pLyrics, 0);
                    events.push_back(e);
                    if (verseMoves)
                        verseMoves->emplace_back(e->_pLyrics, 0);
                }
        }
        // The highest top of a verse below the staff's middle; verses the user put above the
        // staff stay where they are.
        int top = 0;
        std::vector<PlaceBox> boxes;
        for (const Event* e : events)
            for (int line = 0; line < e->_pLyrics->GetCount(); ++line) {
                CRect box;
                if (!LyricLineBox(*e, line, box) || box.top + box.bottom < 2 * staffMiddle)
                    continue;
                top = boxes.empty() ? static_cast<int>(box.top) : std::min(top, static_cast<int>(box.top));
                boxes.push_back(PlaceBox{e->_xLine + box.left, e->_xLine + box.right, box.top, box.bottom});
            }
        if (boxes.empty())
            continue;
        int dy = std::max(0, musicBottom + gap - top);
        for (bool moved = true; moved;) {
            moved = false;
            for (const PlaceBox& b : boxes) {
                const int next = MoveClear(b, false, dy, placed, gap, room);
                if (next != dy) {
                    dy = next;
                    moved = true;
                }
            }
        }
        for (Event* e : events)
            ThePlacementStore().SetLyricsShift(*e->_pLyrics, dy);
        for (PlaceBox b : boxes) {
            b.top += dy;
            b.bottom += dy;
            placed.push_back(b);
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

// A wedge starts after the dynamic at its first note and ends before the one at its last, on
// its side of the staff, as a "p < f" reads: not under them. A dynamic of an earlier note that
// reaches over the wedge's start holds it back as well, and one of a later note (the first of
// the next bar) that reaches over its end ends it earlier. A wedge left shorter than
// `shortest` by the dynamic at one end takes that length on at its other, free end (a ">"
// after an "sf" on a short note runs on over the rests after it), as far as the next dynamic
// on its side and the system's ends allow ("sf > p" on one short note keeps what lies between
// the two). One left shorter than half of `shortest` is left whole: too short to read.
// The dynamic at the wedge's start, or else the one at its end, whether it held the wedge back
// or stands within `near` of it, becomes the wedge's leader: the wedge takes its line.
void TrimWedgesAtTheirDynamics(std::vector<Candidate>& candidates, std::span<const PlaceBox> above,
                               std::span<const PlaceBox> below, int gap, int near, int shortest, int systemLeft,
                               int systemRight)
{
    for (Candidate& w : candidates) {
        w.leader = -1;
        if (!w.wedge)
            continue;
        const Crescendo& wedge = *w.wedge;
        int start = 0, end = 0;
        bool heldStart = false, heldEnd = false;
        int leadStart = -1, leadEnd = -1;
        // The nearest dynamics before the start and after the end, for a wedge held by none.
        int beforeStart = -1, afterEnd = -1;
        // How far the free end may reach: to the next dynamic beyond it on its side.
        int leftmost = systemLeft, rightmost = systemRight;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const Candidate& d = candidates[k];
            if (d.rank != 1 || !d.addition || !d.owner || d.above != w.above)
                continue;
            const int index = static_cast<int>(k);
            if (d.box.right <= w.box.left) {
                if (d.box.right + gap > leftmost && d.box.right >= w.box.left - near)
                    beforeStart = index;
                leftmost = std::max(leftmost, d.box.right + gap);
                continue;
            }
            if (d.box.left >= w.box.right) {
                if (d.box.left - gap < rightmost && d.box.left <= w.box.right + near)
                    afterEnd = index;
                rightmost = std::min(rightmost, d.box.left - gap);
                continue;
            }
            const bool first = wedge._barfrom == -1 && d.owner == wedge._from;
            const bool last = wedge._barto == -1 && d.owner == wedge._to;
            if ((first && d.box.right < w.box.right) || (!last && d.box.left <= w.box.left)) {
                if (d.box.right + gap - w.box.left >= start)
                    leadStart = index;
                start = std::max(start, d.box.right + gap - w.box.left);
                heldStart = true;
            } else if ((last && d.box.left > w.box.left) || d.box.right >= w.box.right) {
                if (w.box.right - (d.box.left - gap) >= end)
                    leadEnd = index;
                end = std::max(end, w.box.right - (d.box.left - gap));
                heldEnd = true;
            }
        }
        // The neighbouring staff's dynamics in the gap hold the wedge back as its own do, by
        // where they stand alone.
        for (const PlaceBox& d : w.above ? above : below) {
            if (d.right <= w.box.left)
                leftmost = std::max(leftmost, d.right + gap);
            else if (d.left >= w.box.right)
                rightmost = std::min(rightmost, d.left - gap);
            else if (d.left <= w.box.left) {
                start = std::max(start, d.right + gap - w.box.left);
                heldStart = true;
            } else if (d.right >= w.box.right) {
                end = std::max(end, w.box.right - (d.left - gap));
                heldEnd = true;
            }
        }
        // A dynamic just before the start is nearer the wedge than the one beyond its end, even
        // where that one holds the end back.
        const auto box = [&candidates](int k) { return candidates[static_cast<std::size_t>(k)].box; };
        if (leadStart < 0 && beforeStart >= 0 && leftmost == box(beforeStart).right + gap)
            leadStart = beforeStart;
        if (leadEnd < 0 && afterEnd >= 0 && rightmost == box(afterEnd).left - gap)
            leadEnd = afterEnd;
        const int leader = leadStart >= 0 ? leadStart : leadEnd;
        if (!heldStart && !heldEnd) {
            w.leader = leader;
            continue;
        }
        // The free end moves out to the shortest length, no further than it may reach.
        if (w.box.right - end - (w.box.left + start) < shortest && !(heldStart && heldEnd)) {
            if (heldStart)
                end = std::max(w.box.right - rightmost, w.box.right - (w.box.left + start + shortest));
            else
                start = std::max(leftmost - w.box.left, w.box.right - end - shortest - w.box.left);
        }
        if (w.box.right - end - (w.box.left + start) < shortest / 2)
            continue;
        ThePlacementStore().SetWedgeTrim(*w.wedge, start, end);
        w.trimStart = start;
        w.trimEnd = end;
        w.box.left += start;
        w.box.right -= end;
        w.leader = leader;
    }
}

// A wedge that the next one on its side starts over or right at its end ("< >" on one note)
// ends `gap` before that one starts, as far as it keeps half of `shortest`; else the next starts `gap` after it
// ends, as far as that one keeps as much.
void TrimWedgesAtEachOther(std::vector<Candidate>& candidates, int gap, int shortest)
{
    const auto trim = [](Candidate& w, int start, int end) {
        w.trimStart += start;
        w.trimEnd += end;
        w.box.left += start;
        w.box.right -= end;
        ThePlacementStore().SetWedgeTrim(*w.wedge, w.trimStart, w.trimEnd);
    };
    for (Candidate& p : candidates)
        for (Candidate& q : candidates) {
            if (!p.wedge || !q.wedge || &p == &q || p.above != q.above)
                continue;
            // p first: q starts within p, or no more than `gap` after its end, and ends beyond it.
            if (!(p.box.left < q.box.left && q.box.left < p.box.right + gap && p.box.right < q.box.right))
                continue;
            if (q.box.left - gap - p.box.left >= shortest / 2)
                trim(p, 0, p.box.right - (q.box.left - gap));
            else if (q.box.right - (p.box.right + gap) >= shortest / 2)
                trim(q, p.box.right + gap - q.box.left, 0);
        }
}

// A wedge trimmed at a dynamic stands on the dynamic's line, its middle at the dynamic's
// middle, and is placed with it as one: where the dynamic moves out of the music's way, so
// does the wedge, and the other way round.
void JoinWedgesToTheirDynamics(std::vector<Candidate>& candidates)
{
    // The dynamics' middles before any wedge joins them: a "p" between a ">" and a "<" has
    // both on its line.
    std::vector<int> middles;
    for (const Candidate& c : candidates)
        middles.push_back((c.box.top + c.box.bottom) / 2);
    for (Candidate& w : candidates) {
        if (!w.wedge || w.leader < 0)
            continue;
        Candidate& d = candidates[static_cast<std::size_t>(w.leader)];
        const int dy = middles[static_cast<std::size_t>(w.leader)] - (w.box.top + w.box.bottom) / 2;
        d.wedges.push_back(Candidate::Joined{w.wedge, dy});
        d.box = PlaceBox{std::min(d.box.left, w.box.left), std::max(d.box.right, w.box.right),
                         std::min(d.box.top, w.box.top + dy), std::max(d.box.bottom, w.box.bottom + dy)};
        w.companion = true;
    }
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.companion; }),
                     candidates.end());
}

// The texts of the row's bars: the staff bars' texts (metronome marks, tempo words) and, over
// the first row, the system texts (rehearsal marks). They stand where the file or the user put
// them; only where one would be printed over a mark placed at the notes, over another of
// them, a system text over a bar's number, or a framed one over the staff's lines, it (the later one, counted from the staff
// outward, then from left to right) moves further out on its side until it meets none of them.
// The moves are the system's (SystemLine::_barTextLifts).
void PlaceBarTexts(SystemLine& system, const SystemRow& row, bool firstRow, int gap, int room,
                   std::span<const PlaceBox> marks, std::vector<PlaceBox>& drawn)
{
    Piece& piece = *system._pPiece;
    const MasterStaff* staff = piece.GetStaff(row.staff);
    if (!staff)
        return;
    struct Text
    {
        const void* addition;
        PlaceBox box;
        bool above;
        bool framed;
    };
    std::vector<Text> texts;
    const int staffMiddle = (row.upperStaff + row.lowerStaff) / 2;
    const auto add = [&](const void* addition, const TextObject* text, CPoint p, const CRect& bounds, int x) {
        const PlaceBox box{x + p.x + bounds.left, x + p.x + bounds.right, p.y + bounds.top, p.y + bounds.bottom};
        if (!IsEmpty(box))
            texts.push_back(Text{addition, box, box.top + box.bottom < 2 * staffMiddle, text && text->Frame().framed});
    };
    for (int k = system._firstBar; k <= system._lastBar; ++k) {
        const MasterBar* bar = system.GetBar(k);
        if (!bar)
            continue;
        if (const StaffBar* staffBar = staff->GetStaffBar(k))
            for (const StaffbarAddition* a : staffBar->_additions)
                if (const auto* text = dynamic_cast<const BarText*>(a))
                    add(a, text, a->GetPos(), a->GetBounds(), bar->_xPos);
        if (firstRow)
            for (int i = 0; i < bar->NumAdditions(); ++i)
                if (const MasterbarAddition* a = bar->GetAddition(i); const auto* text = dynamic_cast<const MBarText*>(a))
                    add(a, text, a->GetPos(), a->GetBounds(), bar->_xPos);
    }
    if (texts.empty())
        return;
    // The marks at the notes (words, dynamics, chord symbols, and the articulations,
    // ornaments and fingerings they carry) hold the bar texts back as the bar texts hold each
    // other; the notes do not: a text dropped on them by hand stays where it was dropped.
    std::vector<PlaceBox> placed(marks.begin(), marks.end());
    // A text in a frame (a rehearsal mark) is held back by the staff's lines as well: standing
    // where a bare one clears the top line, it would have its frame's lower edge across it.
    const PlaceBox staffLines{INT_MIN / 4, INT_MAX / 4, row.upperStaff, row.lowerStaff};
    if (firstRow)
        for (const CRect& r : system.BarNumberBoxes())
            placed.push_back(PlaceBox{r.left, r.right, r.top - row.offset, r.bottom - row.offset});
    // Nearest the staff first, then from left to right.
    std::stable_sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) {
        if (a.above != b.above)
            return a.above;
        const int da = a.above ? -a.box.bottom : a.box.top;
        const int db = b.above ? -b.box.bottom : b.box.top;
        return da != db ? da < db : a.box.left < b.box.left;
    });
    for (Text& t : texts) {
        PlaceBox& b = t.box;
        if (t.framed)
            placed.push_back(staffLines);
        const int dy = MoveClear(b, t.above, 0, placed, gap, room);
        if (t.framed)
            placed.pop_back();
        b.top += dy;
        b.bottom += dy;
        system.SetBarTextLift(t.addition, dy);
        placed.push_back(b);
        drawn.push_back(b);
    }
}

// Whether the layout keeps the notes of every voice of the row's staff, in all the system's
// bars, as its last layout placed them, with no voice of another staff drawing in the row.
bool KeepsNotesOfRow(const PieceLayout& kept, const SystemLine& system, int staff, const RowVoices& voices)
{
    return voices.crossing.empty() && kept.KeepsPlacesOfStaff(staff, system._firstBar, system._lastBar);
}

// Row `r` of the system takes over what its last placement gave (`memo`) where its notes stand as
// they did then and what it read beyond them reads the same: the moves of its marks, wedges and
// verses and its reach. Its bar texts are placed again against the marks kept. False, with
// nothing changed, where it must be placed anew.
bool TakeOverRow(SystemLine& system, std::size_t r, const PieceLayout& kept, const Autoplace::PlacedRows::Row& memo,
                 RowVoices& voices, int systemLeft, int systemRight, int gap, int room,
                 std::vector<PlaceBox>& scratch, std::vector<PlaceBox>& texts)
{
    const SystemRow& row = system._rows[r];
    // The rows built again since have no reach yet.
    const std::size_t columns =
        static_cast<std::size_t>(std::max(1, (systemRight + RowSkyline::kColumn - 1) / RowSkyline::kColumn));
    if (!memo.valid || memo.crossed || memo.staff != row.staff || memo.firstBar != system._firstBar
        || memo.lastBar != system._lastBar || memo.upperStaff != row.upperStaff || memo.lowerStaff != row.lowerStaff
        || memo.systemLeft != systemLeft || memo.systemRight != systemRight || row.skyline.top.size() != columns
        || row.skyline.bottom.size() != columns || !KeepsNotesOfRow(kept, system, row.staff, voices))
        return false;
    // The neighbours' dynamics beside its wedges: the other staves' notes may have moved.
    if (memo.wedges) {
        scratch.clear();
        if (r > 0)
            CollectDynamicsInGap(system, row, system._rows[r - 1], scratch, voices);
        if (!SameBoxes(scratch, memo.gapAbove))
            return false;
        scratch.clear();
        if (r + 1 < system._rows.size())
            CollectDynamicsInGap(system, row, system._rows[r + 1], scratch, voices);
        if (!SameBoxes(scratch, memo.gapBelow))
            return false;
    }
    // The bar texts read the bar numbers and the texts of the staff's bars: placed again, they
    // must stand where they stood for the reach to hold.
    scratch.clear();
    for (std::size_t i = 0; i + 3 < memo.signs.size(); i += 4)
        scratch.push_back(PlaceBox{memo.signs[i], memo.signs[i + 1], memo.signs[i + 2], memo.signs[i + 3]});
    texts.clear();
    PlaceBarTexts(system, row, r == 0, gap, room, scratch, texts);
    if (!SameBoxes(texts, memo.texts))
        return false;
    PlacementStore& store = ThePlacementStore();
    for (const auto& [addition, shift] : memo.additions)
        store.SetAdditionShift(*addition, shift);
    for (const auto& [wedge, placed] : memo.wedgeMoves) {
        store.SetWedgeTrim(*wedge, placed.trimStart, placed.trimEnd);
        store.SetWedgeShift(*wedge, placed.shiftY);
    }
    for (const auto& [lyrics, shift] : memo.lyrics)
        store.SetLyricsShift(*lyrics, shift);
    system._rows[r].upperWedges = memo.upperWedges;
    system._rows[r].lowerWedges = memo.lowerWedges;
    return true;
}

}  // namespace

bool Autoplace::IsPlacedAutomatically(const EventAddition& addition)
{
    const int type = addition.GetAdditionType();
    if (type == kAutoplaceTextType || type == kAutoplaceTrillType)
        return true;
    if (type != kAutoplaceSymbolType)
        return false;
    const auto* symbol = AsMusicSymbol(addition.GetSymbol());
    if (!symbol || symbol->GetId() < 0 || symbol->GetId() >= kMusicSymbolCount)
        return false;
    const int id = symbol->GetId();
    const int category = GetMusicSymbolInfo(id).category;
    return category == kDynamicsCategory || category == kFingeringsCategory
           || (id >= kFirstMarkSymbol && id <= kLastMarkSymbol)
           || std::find(std::begin(kSideSigns), std::end(kSideSigns), id) != std::end(kSideSigns);
}

Autoplace::SpanIndex::SpanIndex(const Piece& piece) : SpanIndex(piece, INT_MIN, INT_MAX) {}

Autoplace::SpanIndex::SpanIndex(const Piece& piece, int first, int last)
{
    _voices.resize(static_cast<std::size_t>(std::max(piece.NumVoices(), 0)));
    for (int v = 0; v < piece.NumVoices(); ++v) {
        const Voice* voice = piece.GetVoice(v);
        if (!voice)
            continue;
        _numbers.emplace_back(voice, v);
        if (const int staff = voice->GetStaffIndex(); staff >= 0) {
            if (static_cast<std::size_t>(staff) >= _staffVoices.size())
                _staffVoices.resize(static_cast<std::size_t>(staff) + 1);
            _staffVoices[static_cast<std::size_t>(staff)].push_back(v);
        }
        if (voice->IsCrossStaff())
            _crossing.push_back(v);
        std::vector<Entry>& entries = _voices[static_cast<std::size_t>(v)];
        entries.reserve(voice->_spans.size());
        for (std::size_t i = 0; i < voice->_spans.size(); ++i)
            if (const int bar = voice->_spans[i]->GetFromBar(); bar >= first && bar <= last)
                entries.push_back(Entry{bar, i, voice->_spans[i]});
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.bar != b.bar ? a.bar < b.bar : a.order < b.order;
        });
    }
    std::sort(_numbers.begin(), _numbers.end(), [](const std::pair<const Voice*, int>& a, const std::pair<const Voice*, int>& b) {
        return std::less<const Voice*>()(a.first, b.first);
    });
}

void Autoplace::SpanIndex::Collect(const Voice& voice, int first, int last, std::vector<SpannedObject*>& spans) const
{
    const auto it = std::lower_bound(_numbers.begin(), _numbers.end(), &voice,
                                     [](const std::pair<const Voice*, int>& n, const Voice* v) { return std::less<const Voice*>()(n.first, v); });
    if (it != _numbers.end() && it->first == &voice)
        Collect(it->second, first, last, spans);
}

void Autoplace::SpanIndex::Collect(int voice, int first, int last, std::vector<SpannedObject*>& spans) const
{
    if (voice < 0 || static_cast<std::size_t>(voice) >= _voices.size())
        return;
    const std::vector<Entry>& entries = _voices[static_cast<std::size_t>(voice)];
    auto it = std::lower_bound(entries.begin(), entries.end(), first,
                               [](const Entry& e, int bar) { return e.bar < bar; });
    std::vector<Entry> found;
    for (; it != entries.end() && it->bar <= last; ++it)
        found.push_back(*it);
    // The placement depends on the order the boxes are met in: the voice's own order.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : found)
        spans.push_back(e.span);
}

void Autoplace::PlaceSystem(SystemLine& system)
{
    if (system._pPiece)
        PlaceSystem(system, SpanIndex(*system._pPiece));
}

void Autoplace::PlaceSystem(SystemLine& system, const SpanIndex& index, bool betweenStaves, const PieceLayout* kept)
{
    if (!system._pPiece)
        return;
    std::vector<SpannedObject*> spans;
    std::vector<PlaceBox> music, signs;
    std::vector<Candidate> candidates;
    std::vector<ChordBox> chords;
    std::vector<PlaceBox> texts;
    std::vector<PlaceBox> verses;
    std::vector<PlaceBox> reachAbove, reachBelow;
    std::vector<PlaceBox> gapAbove, gapBelow;
    PlacedBefore before;
    std::vector<const void*> fitted;
    RowVoices voices(index);
    // Placing between the staves again moves only what goes between them: the rest keeps
    // the places the rows were spaced for.
    if (!betweenStaves)
        system._barTextLifts.clear();
    // Each placement of the rows is kept for the next; the pass between the staves moves only
    // a few marks again and keeps none.
    PlacedRows* placedRows = nullptr;
    if (!betweenStaves) {
        if (!system._placedRows)
            system._placedRows = std::make_shared<PlacedRows>();
        placedRows = system._placedRows.get();
        placedRows->rows.resize(system._rows.size());
    }
    std::vector<PlaceBox> scratch;
    // Only a layout that keeps the notes of some staves keeps rows.
    const bool mayTakeOver = kept && kept->_placesKeptBesideStaff >= 0 && index.CrossingVoices().empty();
    const MasterBar* firstBar = system.GetBar(system._firstBar);
    const MasterBar* lastBar = system.GetBar(system._lastBar);
    const int systemLeft = firstBar ? firstBar->_xPos : 0;
    const int systemRight = lastBar ? lastBar->_endX : system._width;
    for (size_t r = 0; r < system._rows.size(); ++r) {
        const SystemRow& row = system._rows[r];
        const MasterStaff* staff = system._pPiece->GetStaff(row.staff);
        PlacedRows::Row* memo = placedRows ? &placedRows->rows[r] : nullptr;
        if (!staff) {
            if (memo)
                memo->valid = false;
            continue;
        }
        const int staffTop = row.upperStaff;
        const int staffBottom = row.lowerStaff;
        const int height = staffBottom - staffTop;
        const int staffMiddle = (staffTop + staffBottom) / 2;
        const int gap = height * kMusicGapEighths / 8;
        const int room = height * kSideRoomSixteenths / 16;
        const int stray = height * kStrayEighths / 8;
        if (memo) {
            if (mayTakeOver
                && TakeOverRow(system, r, *kept, *memo, voices, systemLeft, systemRight, gap, room, scratch, texts))
                continue;
            memo->valid = false;
            memo->additions.clear();
            memo->wedgeMoves.clear();
            memo->lyrics.clear();
        }
        music.clear();
        candidates.clear();
        chords.clear();
        before.marks.clear();
        before.wedges.clear();
        if (!betweenStaves) {
            system._rows[r].upperWedges = 0;
            system._rows[r].lowerWedges = 0;
        }
        fitted.clear();
        signs.clear();
        CollectRow(system, row.staff, height, music, signs, candidates, chords, staffMiddle, index, spans,
                   betweenStaves ? &before : nullptr, voices, memo);
        reachAbove.clear();
        reachBelow.clear();
        if (betweenStaves && r > 0)
            CollectReachIntoGap(system, row, system._rows[r - 1], reachAbove, voices);
        if (betweenStaves && r + 1 < system._rows.size())
            CollectReachIntoGap(system, row, system._rows[r + 1], reachBelow, voices);
        GroupDynamicsWithTheirWords(candidates, height / 4);
        gapAbove.clear();
        gapBelow.clear();
        const bool wedges = std::any_of(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.wedge; });
        if (wedges && r > 0)
            CollectDynamicsInGap(system, row, system._rows[r - 1], gapAbove, voices);
        if (wedges && r + 1 < system._rows.size())
            CollectDynamicsInGap(system, row, system._rows[r + 1], gapBelow, voices);
        TrimWedgesAtTheirDynamics(candidates, gapAbove, gapBelow, gap / 2, height / 4, height / 2, systemLeft,
                                  systemRight);
        TrimWedgesAtEachOther(candidates, gap / 2, height / 2);
        JoinWedgesToTheirDynamics(candidates);
        // What is placed from here on (the marks at the notes, the chord symbols) follows the
        // notes' own boxes in `music`.
        const std::size_t notesEnd = music.size();
        // On each side the marks of the notes first, then the dynamics and wedges, then the
        // texts; within each, nearest the staff first, then from left to right.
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
            // The chord symbols stand beyond the fermatas and signs of the notes, nearer the
            // staff than its dynamics and texts.
            if (!c.above || c.rank > 0)
                PlaceChordLine(chords, music, staffTop, gap, room);
            PlaceBox& b = c.box;
            // A text at one of the last notes that would run past the system's end (off the
            // paper) ends there instead, as far as the system is wide enough.
            int dx = 0;
            if (c.addition && b.right > systemRight)
                dx = std::max(systemRight - b.right, std::min(0, systemLeft - b.left));
            b.left += dx;
            b.right += dx;
            // Clear of the staff lines, then of every box it meets, until it meets none: a box
            // beyond it on its side does not hold it back.
            int dy = MoveClear(b, c.above, c.above ? std::min(0, staffTop - gap - b.bottom)
                                                   : std::max(0, staffBottom + gap - b.top),
                               music, gap, room);
            if (dy == 0) {
                // Where it stands it meets nothing: far out, it comes in to the free place
                // nearest the staff.
                const int fromStaff = c.above ? staffTop - gap - b.bottom : staffBottom + gap - b.top;
                const int free = MoveClear(b, c.above, fromStaff, music, gap, room);
                if (c.above ? free > stray : free < -stray)
                    dy = free;
            }
            const std::vector<PlaceBox>& reach = c.above ? reachAbove : reachBelow;
            int between = FitBetween(b, c.above, dy, music, reach, staffTop, staffBottom, gap / 4, room);
            if (between == dy && c.wedge && c.wedges.empty()) {
                // Its lines keep a little more room from the beam than a dynamic's glyph: they
                // would read as one with it.
                const PlaceBox inner = InsideItsNotesInTheGap(b, c.above, std::span<const PlaceBox>(music).first(notesEnd),
                                                              staffTop, staffBottom, gap / 2, room);
                const int fit = inner.right - inner.left >= height / 2
                                    ? FitBetween(inner, c.above, dy, music, reach, staffTop, staffBottom, gap / 2, room)
                                    : dy;
                if (fit != dy) {
                    between = fit;
                    ThePlacementStore().SetWedgeTrim(*c.wedge, c.trimStart + inner.left - b.left, c.trimEnd + b.right - inner.right);
                    b = inner;
                }
            }
            if (between != dy) {
                dy = between;
                if (c.wedge)
                    fitted.push_back(c.wedge);
                else
                    fitted.push_back(c.addition);
                fitted.insert(fitted.end(), c.companions.begin(), c.companions.end());
                for (const Candidate::Joined& j : c.wedges)
                    fitted.push_back(j.wedge);
            }
            b.top += dy;
            b.bottom += dy;
            if (c.addition) {
                ThePlacementStore().SetAdditionShift(*c.addition, CPoint(dx, dy));
                for (size_t k = 0; k < c.companions.size(); ++k) {
                    const int side = k < c.companionsSideways.size() ? c.companionsSideways[k] : 0;
                    ThePlacementStore().SetAdditionShift(*c.companions[k], CPoint(dx + side, dy));
                }
            } else {
                ThePlacementStore().SetWedgeShift(*c.wedge, dy);
            }
            for (const Candidate::Joined& j : c.wedges)
                ThePlacementStore().SetWedgeShift(*j.wedge, j.dy + dy);
            if (!betweenStaves && (c.wedge || !c.wedges.empty())) {
                system._rows[r].upperWedges = std::min(system._rows[r].upperWedges, b.top);
                system._rows[r].lowerWedges = std::max(system._rows[r].lowerWedges, b.bottom);
            }
            music.push_back(b);
        }
        PlaceChordLine(chords, music, staffTop, gap, room);
        if (betweenStaves) {
            const auto moved = [&fitted](const void* p) { return std::find(fitted.begin(), fitted.end(), p) != fitted.end(); };
            for (const PlacedBefore::Mark& m : before.marks)
                if (!moved(m.addition))
                    ThePlacementStore().SetAdditionShift(*m.addition, m.shift);
            for (const PlacedBefore::Wedge& w : before.wedges)
                if (!moved(w.wedge)) {
                    ThePlacementStore().SetWedgeTrim(*w.wedge, w.trimStart, w.trimEnd);
                    ThePlacementStore().SetWedgeShift(*w.wedge, w.shift);
                }
            continue;
        }
        texts.clear();
        verses.clear();
        // The marks at the notes: those placed here, and the signs the notes carry where they
        // were put (articulations, ornaments, fingerings).
        signs.insert(signs.end(), music.begin() + static_cast<std::ptrdiff_t>(notesEnd), music.end());
        PlaceBarTexts(system, row, r == 0, gap, room, signs, texts);
        PlaceLyrics(system, row.staff, staffMiddle, staffBottom, gap, room, music, verses, voices,
                    memo ? &memo->lyrics : nullptr);
        // What the row draws, column by column: the room its neighbours must leave it.
        RowSkyline& reach = system.RowReach(r);
        reach.Reset(systemRight, staffTop, staffBottom);
        for (const std::vector<PlaceBox>* boxes : {&music, &texts, &verses})
            for (const PlaceBox& b : *boxes)
                reach.Add(b.left, b.right, b.top, b.bottom);
        if (memo) {
            memo->valid = true;
            memo->staff = row.staff;
            memo->firstBar = system._firstBar;
            memo->lastBar = system._lastBar;
            memo->upperStaff = staffTop;
            memo->lowerStaff = staffBottom;
            memo->systemLeft = systemLeft;
            memo->systemRight = systemRight;
            memo->crossed = !voices.crossing.empty();
            memo->wedges = wedges;
            KeepBoxes(gapAbove, memo->gapAbove);
            KeepBoxes(gapBelow, memo->gapBelow);
            const PlacementStore& store = ThePlacementStore();
            for (auto& [addition, shift] : memo->additions)
                shift = store.AdditionShift(*addition);
            for (auto& [wedge, placed] : memo->wedgeMoves)
                placed = store.Wedge(*wedge);
            for (auto& [lyrics, shift] : memo->lyrics)
                shift = store.LyricsShift(*lyrics);
            KeepBoxes(texts, memo->texts);
            // Without bar texts the marks are read by none.
            if (texts.empty())
                memo->signs.clear();
            else
                KeepBoxes(signs, memo->signs);
            memo->upperWedges = system._rows[r].upperWedges;
            memo->lowerWedges = system._rows[r].lowerWedges;
        }
    }
}
