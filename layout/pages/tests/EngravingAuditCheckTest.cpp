// EngravingAuditCheckTest.cpp: the auditing device and the page checks of the engraving audit
// on small drawings made by hand, so that a finding the corpus run reports (or keeps silent
// about) means what it says.
#include "layout/pages/tests/EngravingAudit.h"
#include "interchange/musicxml/FileCharacters.h"
#include "layout/xdc/GdiObject.h"
#include "text/MusicFontMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const CRect kPaper(0, 0, 21000, 29700);

AuditItem Item(AuditItem::Kind kind, CRect box, const std::string& text = "")
{
    AuditItem i;
    i.kind = kind;
    i.box = box;
    i.text = text;
    return i;
}

AuditItem Glyph(char32_t code, CRect box)
{
    AuditItem i = Item(AuditItem::kGlyph, box);
    i.code = code;
    return i;
}

// Two chords, by their addresses.
const int kOneNote = 1, kOtherNote = 2;

// An augmentation dot drawn by the chord `chord`.
AuditItem Dot(CRect box, const void* chord)
{
    AuditItem i = Item(AuditItem::kHead, box);
    i.code = 0xE1E7;
    i.drawnKind = DrawnKind::kChord;
    i.object = chord;
    return i;
}

// A treble clef (or another clef glyph) of a staff 700 high.
AuditItem Clef(CRect box, char32_t code = 0xE050)
{
    AuditItem i = Glyph(code, box);
    i.fontHeight = 700;
    i.musicFace = true;
    return i;
}

// A volta's hook: a thin vertical its volta drew.
const int kFirstVolta = 1, kSecondVolta = 2;
AuditItem Hook(const void* volta, CRect box)
{
    AuditItem i = Item(AuditItem::kVertical, box);
    i.drawnKind = DrawnKind::kVolta;
    i.object = volta;
    return i;
}

// A five-line staff from x 1000 to 20000, its top line at `top`, 175 apart.
std::vector<AuditItem> Staff(int top)
{
    std::vector<AuditItem> lines;
    for (int k = 0; k < 5; ++k)
        lines.push_back(Item(AuditItem::kStaffLine, CRect(1000, top + 175 * k, 20000, top + 175 * k + 12)));
    return lines;
}

// A glissando's turned text or wave glyph: boxes measured unturned from the anchor.
AuditItem Turned(AuditItem i, CPoint anchor, const void* line)
{
    i.rotated = true;
    i.escapement = 200;
    i.anchor = anchor;
    i.object = line;
    return i;
}

struct PageCase
{
    const char* name;
    std::vector<AuditItem> items;
    std::map<std::string, int> expected;
};

std::vector<AuditItem> Join(std::vector<AuditItem> a, const std::vector<AuditItem>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(EngravingAuditChecks, PageFindingsAreCountedByKind)
{
    const AuditItem head = Item(AuditItem::kHead, CRect(5000, 3088, 5207, 3264));
    const std::vector<PageCase> cases = {
        {"a word across a staff's lines", Join(Staff(3000), {Item(AuditItem::kText, CRect(6000, 3100, 7000, 3300), "dolce")}),
         {{"text over staff line", 1}}},
        {"a word below the staff", Join(Staff(3000), {Item(AuditItem::kText, CRect(6000, 3900, 7000, 4100), "dolce")}), {}},
        {"a number on a six-line staff (tablature)",
         Join(Join(Staff(3000), {Item(AuditItem::kStaffLine, CRect(1000, 3875, 20000, 3887))}),
              {Item(AuditItem::kText, CRect(6000, 3100, 6100, 3300), "3")}),
         {}},
        {"two texts that touch within the tolerance",
         {Item(AuditItem::kText, CRect(1000, 1000, 2000, 1200), "a"), Item(AuditItem::kText, CRect(1985, 1000, 3000, 1200), "b")},
         {}},
        {"two texts over each other",
         {Item(AuditItem::kText, CRect(1000, 1000, 2000, 1200), "a"), Item(AuditItem::kText, CRect(1800, 1050, 3000, 1250), "b")},
         {{"text over text", 1}}},
        {"a syllable on a note and its stem",
         {head, Item(AuditItem::kVertical, CRect(5190, 2500, 5207, 3180)),
          Item(AuditItem::kText, CRect(4900, 2800, 5600, 3200), "la")},
         {{"text over head", 1}, {"text over stem", 1}}},
        {"an octave line's sign over a head", {head, Item(AuditItem::kOctave, CRect(4950, 3200, 5500, 3520))},
         {{"text over head", 1}}},
        {"an octave line's sign on a stem reaching down to a beam",
         {Item(AuditItem::kVertical, CRect(6190, 3176, 6207, 4000)), Item(AuditItem::kHead, CRect(6000, 3088, 6207, 3264)),
          Item(AuditItem::kBeam, CRect(6190, 3920, 8000, 4000)), Item(AuditItem::kOctave, CRect(5900, 3600, 6450, 3900))},
         {{"text over stem", 1}}},
        {"an octave line's sign clear under the notes", {head, Item(AuditItem::kOctave, CRect(4950, 3400, 5500, 3720))}, {}},
        {"a pedal sign on a head", {head, Item(AuditItem::kPedal, CRect(4900, 3200, 5600, 3450))}, {{"text over head", 1}}},
        {"the two dots of a note on one spot", {Dot(CRect(5300, 3150, 5370, 3220), &kOneNote), Dot(CRect(5301, 3150, 5371, 3220), &kOneNote)},
         {{"dots on each other", 1}}},
        {"a glissando's text on its wave",
         {Turned(Item(AuditItem::kText, CRect(5000, 2800, 5400, 3000), "gliss."), CPoint(5000, 3000), &kOneNote),
          Turned(Glyph(0xEAAF, CRect(5100, 2950, 5300, 3040)), CPoint(5000, 3000), &kOneNote)},
         {{"turned text over its line", 1}}},
        {"a glissando's text clear of its wave",
         {Turned(Item(AuditItem::kText, CRect(5000, 2800, 5400, 3000), "gliss."), CPoint(5000, 3000), &kOneNote),
          Turned(Glyph(0xEAAF, CRect(5100, 3020, 5300, 3100)), CPoint(5000, 3000), &kOneNote)},
         {}},
        {"the wave further along the turned line, under the text's page box",
         {Turned(Item(AuditItem::kText, CRect(5000, 2800, 5400, 3000), "gliss."), CPoint(5000, 3000), &kOneNote),
          Turned(Glyph(0xEAAF, CRect(5350, 2750, 5550, 2840)), CPoint(5350, 2750), &kOneNote)},
         {}},
        {"the two dots of a note apart", {Dot(CRect(5300, 3150, 5370, 3220), &kOneNote), Dot(CRect(5440, 3150, 5510, 3220), &kOneNote)},
         {}},
        {"two voices' notes sharing their dot", {Dot(CRect(5300, 3150, 5370, 3220), &kOneNote), Dot(CRect(5300, 3150, 5370, 3220), &kOtherNote)},
         {}},
        {"a barline is no stem", {Item(AuditItem::kVertical, CRect(9000, 3000, 9020, 3700)),
                                  Item(AuditItem::kText, CRect(8800, 3200, 9500, 3400), "fine")},
         {}},
        {"a text over a beam",
         {Item(AuditItem::kBeam, CRect(4000, 2000, 8000, 2100)), Item(AuditItem::kText, CRect(5000, 1950, 6000, 2150), "3")},
         {{"text over beam", 1}}},
        {"a second: two heads of one time side by side",
         {head, Item(AuditItem::kHead, CRect(5187, 3000, 5394, 3176))}, {}},
        {"a unison of two voices at one x", {head, Item(AuditItem::kHead, CRect(5000, 3088, 5290, 3264))}, {}},
        {"a unison of two head shapes of different heights", {head, Item(AuditItem::kHead, CRect(5000, 3060, 5207, 3292))}, {}},
        {"two heads a step apart drawn at one x", {head, Item(AuditItem::kHead, CRect(5000, 3000, 5207, 3176))},
         {{"heads overlap", 1}}},
        {"heads of two times on top of each other", {head, Item(AuditItem::kHead, CRect(5100, 3050, 5307, 3226))},
         {{"heads overlap", 1}}},
        {"a tremolo stroke on a head", {head, Glyph(0xE220, CRect(4950, 3000, 5250, 3120))},
         {{"tremolo over head", 1}}},
        {"a tremolo stroke on the stem above the head", {head, Glyph(0xE221, CRect(5050, 2700, 5350, 2820))}, {}},
        {"an accent just over a head is no tremolo", {head, Glyph(0xE4A0, CRect(4950, 3000, 5250, 3120))}, {}},
        {"the closing hook of a volta on the opening hook of the next",
         {Hook(&kFirstVolta, CRect(9000, 2500, 9020, 2650)), Hook(&kSecondVolta, CRect(9000, 2500, 9020, 2650))},
         {{"volta hooks meet", 1}}},
        {"the hooks of two voltas apart", {Hook(&kFirstVolta, CRect(8900, 2500, 8920, 2650)),
                                          Hook(&kSecondVolta, CRect(9000, 2500, 9020, 2650))},
         {}},
        {"the two hooks of one volta", {Hook(&kFirstVolta, CRect(8000, 2500, 8020, 2650)),
                                        Hook(&kFirstVolta, CRect(8010, 2500, 8030, 2650))},
         {}},
        {"a pedal release under the press of one place",
         {Item(AuditItem::kPedal, CRect(5000, 4000, 5700, 4250)), Item(AuditItem::kPedal, CRect(5050, 4350, 5300, 4600))},
         {{"pedal signs stacked", 1}}},
        {"a pedal release on the press",
         {Item(AuditItem::kPedal, CRect(5000, 4000, 5700, 4250)), Item(AuditItem::kPedal, CRect(5100, 4050, 5350, 4300))},
         {{"pedal signs stacked", 1}}},
        {"a pedal release beside the press",
         {Item(AuditItem::kPedal, CRect(5000, 4000, 5700, 4250)), Item(AuditItem::kPedal, CRect(5750, 4000, 6000, 4250))},
         {}},
        {"the pedal signs of two staves at one x",
         {Item(AuditItem::kPedal, CRect(5000, 4000, 5700, 4250)), Item(AuditItem::kPedal, CRect(5000, 6000, 5700, 6250))},
         {}},
        {"the last note of a bar on its barline",
         Join(Staff(3000), {Item(AuditItem::kVertical, CRect(8000, 3000, 8032, 3712)),
                            Item(AuditItem::kHead, CRect(7900, 3263, 8107, 3439))}),
         {{"head over barline", 1}}},
        {"the last note of a bar before its barline",
         Join(Staff(3000), {Item(AuditItem::kVertical, CRect(8000, 3000, 8032, 3712)),
                            Item(AuditItem::kHead, CRect(7700, 3263, 7907, 3439))}),
         {}},
        {"a head at the side of its own stem", {head, Item(AuditItem::kVertical, CRect(5187, 2600, 5207, 3180))}, {}},
        {"two staves a staff space apart read as one of ten lines", Join(Staff(3000), Staff(3875)),
         {{"staves too close", 1}}},
        {"two staves a space and a quarter apart", Join(Staff(3000), Staff(3919)), {{"staves too close", 1}}},
        {"two staves two spaces apart", Join(Staff(3000), Staff(4050)), {}},
        {"the treble clefs of two staves on each other", {Clef(CRect(1100, 2760, 1400, 3990)), Clef(CRect(1100, 3760, 1400, 4990))},
         {{"clefs meet", 1}}},
        {"treble clefs whose boxes overlap by a quarter space", {Clef(CRect(1100, 2760, 1400, 3990)),
                                                                 Clef(CRect(1100, 3946, 1400, 5176))},
         {}},
        {"a change of clef on the note it stands at", {Clef(CRect(4950, 2760, 5250, 3990)), head}, {{"clef over note", 1}}},
        {"a change of clef before its note", {Clef(CRect(4600, 2760, 4900, 3990)), head}, {}},
        {"a change of clef touching the head of the note before it",
         {Item(AuditItem::kHead, CRect(4400, 3263, 4607, 3439)), Clef(CRect(4600, 2760, 4900, 3990)), head},
         {{"clef touches note", 1}}},
        {"a change of clef a hair right of the dot of the note before it",
         {Dot(CRect(4530, 3300, 4590, 3360), &kOneNote), Clef(CRect(4600, 2760, 4900, 3990)), head},
         {{"clef touches note", 1}}},
        {"a change of clef touching the flag of the eighth before it",
         {Glyph(0xE240, CRect(4480, 2800, 4595, 3200)), Clef(CRect(4600, 2760, 4900, 3990)), head},
         {{"clef touches note", 1}}},
        {"a change of clef a hair left of the other voice's sharp at its time",
         {Clef(CRect(4600, 2760, 4900, 3990)), Item(AuditItem::kAccidental, CRect(4910, 3400, 4990, 3800)), head},
         {{"clef touches note", 1}}},
        {"a change of clef a third of a space clear of the notes on both sides",
         {Item(AuditItem::kHead, CRect(4300, 3263, 4507, 3439)), Dot(CRect(4520, 3300, 4560, 3340), &kOneNote),
          Clef(CRect(4600, 2760, 4900, 3990)), Item(AuditItem::kAccidental, CRect(4960, 3400, 5040, 3800))},
         {}},
        {"a change of clef on a rest", {Clef(CRect(4950, 2760, 5250, 3990)), Item(AuditItem::kRest, CRect(5000, 3100, 5150, 3500))},
         {{"clef over note", 1}}},
        {"a clef and the octave digit under it", {Clef(CRect(1100, 2760, 1400, 3990)), Clef(CRect(1200, 3900, 1300, 4100), 0xE07D)},
         {}},
        {"a staff running off the page", Staff(29600), {{"off paper", 1}, {"outside printable area", 1}}},
        {"a clef 2 mm from the paper's edge", {Item(AuditItem::kGlyph, CRect(200, 3000, 600, 4000))},
         {{"outside printable area", 1}}},
        {"a page number 2 mm from the edge is text, not music",
         {Item(AuditItem::kText, CRect(20000, 29300, 20800, 29500), "3")}, {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        AuditFindings found;
        AuditPageItems(c.items, 0, kPaper, found);
        std::map<std::string, int> counts;
        for (const auto& [kind, n] : found.counts)
            if (n > 0)
                counts[kind] = n;
        EXPECT_EQ(counts, c.expected);
    }
}

TEST(EngravingAuditChecks, EveryStaffClosesItsLastBar)
{
    // The staff of Staff(3000) from x 1000 to 20000, a head on its middle line.
    const AuditItem head = Item(AuditItem::kHead, CRect(15000, 3300, 15207, 3476));
    const AuditItem closing = Item(AuditItem::kVertical, CRect(19968, 3000, 20000, 3712));
    const AuditItem before = Item(AuditItem::kVertical, CRect(18968, 3000, 19000, 3712));
    const std::vector<PageCase> cases = {
        {"a staff closed by its barline", Join(Staff(3000), {head, closing}), {}},
        {"a staff whose last note has no barline after it", Join(Staff(3000), {head}), {{"no closing barline", 1}}},
        {"a barline before the last note only", Join(Staff(3000), {before, Item(AuditItem::kHead, CRect(19300, 3300, 19507, 3476))}),
         {{"no closing barline", 1}}},
        {"a courtesy key after the system's last barline",
         Join(Staff(3000), {head, before, Item(AuditItem::kAccidental, CRect(19200, 2900, 19350, 3250))}), {}},
        {"a final barline: a thin line and a thick one", Join(Staff(3000), {head, Item(AuditItem::kVertical, CRect(19850, 3000, 19870, 3712)),
                                                                           Item(AuditItem::kLine, CRect(19930, 3000, 20000, 3712))}),
         {}},
        {"a bar line that stops short of the bottom line", Join(Staff(3000), {head, Item(AuditItem::kVertical, CRect(19968, 3000, 20000, 3400))}),
         {{"no closing barline", 1}}},
        {"an empty staff", Staff(3000), {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        AuditFindings found;
        AuditStaffEnds(c.items, 0, found);
        std::map<std::string, int> counts;
        for (const auto& [kind, n] : found.counts)
            if (n > 0)
                counts[kind] = n;
        EXPECT_EQ(counts, c.expected);
    }
}

// Ties and slurs against the chords they join: the chords' heads and stems name their chord,
// a curve names the chords of its ends (none at a system's edge).
TEST(EngravingAuditChecks, TiesAndSlursKeepToTheirNotesAndClearStems)
{
    const int a = 0, b = 0, c = 0;   // three chords, and a fourth below
    const auto chordItem = [](AuditItem::Kind kind, CRect box, const void* chord) {
        AuditItem i = Item(kind, box);
        i.drawnKind = DrawnKind::kChord;
        i.object = chord;
        return i;
    };
    const auto curve = [](DrawnKind kind, std::vector<CPoint> points, const void* from, const void* to) {
        AuditItem i = Item(AuditItem::kLine, CRect(points.front().x, 2000, points.back().x, 4000));
        i.drawnKind = kind;
        i.object = reinterpret_cast<const void*>(0x10);
        i.curve = std::move(points);
        i.startChord = from;
        i.endChord = to;
        return i;
    };
    // Two heads on the third space, 176 high, and a chord between them with a stem up.
    const std::vector<AuditItem> notes = {
        chordItem(AuditItem::kHead, CRect(5000, 3088, 5207, 3264), &a),
        chordItem(AuditItem::kHead, CRect(7000, 3088, 7207, 3264), &b),
        chordItem(AuditItem::kHead, CRect(5793, 3088, 6000, 3264), &c),
        chordItem(AuditItem::kVertical, CRect(5983, 2500, 6000, 3180), &c),
    };
    // A chord whose head stands on the staff above and whose long stem meets a beam below.
    const int d = 0;
    const std::vector<AuditItem> far = {
        chordItem(AuditItem::kHead, CRect(9000, 600, 9207, 776), &d),
        chordItem(AuditItem::kVertical, CRect(9000, 688, 9017, 6600), &d),
        Item(AuditItem::kBeam, CRect(8000, 6520, 9017, 6600)),
    };
    // A wedge above each outer head, a space over the staff, drawn with its chord.
    const std::vector<AuditItem> wedges = {
        chordItem(AuditItem::kGlyph, CRect(5070, 2550, 5140, 2800), &a),
        chordItem(AuditItem::kGlyph, CRect(7070, 2550, 7140, 2800), &b),
    };
    const auto tie = [&](int y, int dy, const void* from, const void* to) {
        return curve(DrawnKind::kTie, {CPoint(5150, y), CPoint(5400, y + dy), CPoint(6800, y + dy), CPoint(7050, y)},
                     from, to);
    };
    const auto slur = [&](int y, int dy) {
        return curve(DrawnKind::kSlur, {CPoint(5100, y), CPoint(5500, y + dy), CPoint(6700, y + dy), CPoint(7100, y)},
                     &a, &b);
    };
    // Two chords of a tablature staff: their fret numbers, 210 high, are their heads.
    const int fretA = 0, fretB = 0;
    const auto fret = [&](CRect box, const std::string& text, const void* chord) {
        AuditItem i = chordItem(AuditItem::kText, box, chord);
        i.text = text;
        return i;
    };
    const std::vector<AuditItem> fretted = {
        fret(CRect(5000, 3100, 5160, 3310), "5", &fretA),
        fret(CRect(7000, 3100, 7160, 3310), "(7)", &fretB),
    };
    const auto tabSlur = [&](int endY) {
        return curve(DrawnKind::kSlur, {CPoint(5080, 3000), CPoint(5500, 2800), CPoint(6700, endY - 200),
                                        CPoint(7080, endY)}, &fretA, &fretB);
    };
    // A note between the slur's ends without a stem, a mordent over its head.
    const int m = 0;
    const std::vector<AuditItem> mordent = {
        notes[0], notes[1], chordItem(AuditItem::kHead, CRect(5900, 3088, 6107, 3264), &m),
        chordItem(AuditItem::kGlyph, CRect(5900, 2600, 6100, 2720), &m),
    };
    const std::vector<PageCase> cases = {
        {"a slur through the mordent of the note between", Join(mordent, {slur(2900, -300)}), {{"slur over mark", 1}}},
        {"a slur over that mordent", Join(mordent, {slur(3000, -900)}), {}},
        {"a slur under it", Join(mordent, {slur(3000, -120)}), {}},
        {"the marks of the notes it joins are passed at its ends", Join(notes, Join(wedges, {slur(2650, -400)})), {}},
        {"a slur just over the fret numbers it joins", Join(fretted, {tabSlur(3000)}), {}},
        {"a slur ending three spaces over its fret number", Join(fretted, {tabSlur(2300)}),
         {{"slur far from note", 1}}},
        {"a tie just below its heads", Join(notes, {tie(3320, 120, &a, &b)}), {}},
        {"a tie three spaces below them", Join(notes, {tie(3800, 120, &a, &b)}), {{"tie far from note", 2}}},
        {"its end at the system's edge is not a note's", Join(notes, {tie(3800, 120, &a, nullptr)}),
         {{"tie far from note", 1}}},
        {"a slur arching over the stem between", Join(notes, {slur(3000, -900)}), {}},
        {"a slur through the stem between", Join(notes, {slur(3000, -120)}), {{"slur over stem", 1}}},
        {"a slur far under its notes", Join(notes, {slur(3900, 150)}), {{"slur far from note", 2}}},
        {"a slur over the wedges above its heads", Join(notes, Join(wedges, {slur(2450, -400)})), {}},
        {"a slur as high with no wedges", Join(notes, {slur(2450, -400)}), {{"slur far from note", 2}}},
        {"wedges above excuse no slur far under", Join(notes, Join(wedges, {slur(3900, 150)})),
         {{"slur far from note", 2}}},
        // The last chord's head stands a staff higher; its stem reaches down to a beam on this
        // staff, where the slur ends below it.
        {"a slur ending at the beam of a stem from the other staff",
         Join(notes, Join(far, {curve(DrawnKind::kSlur, {CPoint(5100, 3320), CPoint(6000, 5000), CPoint(8500, 6900),
                                                           CPoint(9030, 6700)}, &a, &d)})),
         {}},
        {"the same ending where no beam meets that stem",
         Join(notes, Join({far[0], far[1]}, {curve(DrawnKind::kSlur, {CPoint(5100, 3320), CPoint(6000, 5000),
                                                                      CPoint(8500, 6900), CPoint(9030, 6700)},
                                                    &a, &d)})),
         {{"slur far from note", 1}}},
    };
    for (const PageCase& k : cases) {
        SCOPED_TRACE(k.name);
        AuditFindings found;
        AuditPageItems(k.items, 0, kPaper, found);
        std::map<std::string, int> counts;
        for (const auto& [kind, n] : found.counts)
            if (n > 0)
                counts[kind] = n;
        EXPECT_EQ(counts, k.expected);
    }
}

TEST(EngravingAuditChecks, ASlurEndsBeyondTheStemOfAnotherVoiceOnItsHeads)
{
    const int a = 0, b = 0, other = 0, apart = 0;
    const auto chordItem = [](AuditItem::Kind kind, CRect box, const void* chord) {
        AuditItem i = Item(kind, box);
        i.drawnKind = DrawnKind::kChord;
        i.object = chord;
        return i;
    };
    // Two heads on the third space; another voice's chord on the first head with its stem up
    // three and a half spaces, and one beside that head, clear of it.
    const std::vector<AuditItem> notes = {
        chordItem(AuditItem::kHead, CRect(5000, 3088, 5207, 3264), &a),
        chordItem(AuditItem::kHead, CRect(8000, 3088, 8207, 3264), &b),
    };
    const std::vector<AuditItem> shared = {
        chordItem(AuditItem::kHead, CRect(5000, 3088, 5207, 3264), &other),
        chordItem(AuditItem::kVertical, CRect(5190, 2470, 5207, 3180), &other),
    };
    const std::vector<AuditItem> beside = {
        chordItem(AuditItem::kHead, CRect(4500, 2738, 4707, 2914), &apart),
        chordItem(AuditItem::kVertical, CRect(4690, 2120, 4707, 2830), &apart),
    };
    AuditItem slur = Item(AuditItem::kLine, CRect(5200, 1800, 8100, 2500));
    slur.drawnKind = DrawnKind::kSlur;
    slur.object = reinterpret_cast<const void*>(0x10);
    slur.curve = {CPoint(5200, 2400), CPoint(5700, 1800), CPoint(7600, 1800), CPoint(8100, 3000)};
    slur.startChord = &a;
    slur.endChord = &b;
    const std::vector<PageCase> cases = {
        {"from the tip of the stem on its heads", Join(notes, Join(shared, {slur})), {}},
        {"as high with no stem there", Join(notes, {slur}), {{"slur far from note", 1}}},
        {"as high by a stem beside its heads", Join(notes, Join(beside, {slur})), {{"slur far from note", 1}}},
    };
    for (const PageCase& k : cases) {
        SCOPED_TRACE(k.name);
        AuditFindings found;
        AuditPageItems(k.items, 0, kPaper, found);
        std::map<std::string, int> counts;
        for (const auto& [kind, n] : found.counts)
            if (n > 0)
                counts[kind] = n;
        EXPECT_EQ(counts, k.expected);
    }
}

// Hairpins against the notes and texts around them: a hairpin's two lines, drawn as such.
TEST(EngravingAuditChecks, HairpinsKeepClearOfNotesAndTexts)
{
    const auto line = [](CPoint a, CPoint b, const void* hairpin) {
        AuditItem i = Item(AuditItem::kLine, CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                                                   std::max(a.y, b.y) + 1));
        i.drawnKind = DrawnKind::kHairpin;
        i.object = hairpin;
        i.curve = {a, b};
        return i;
    };
    // A crescendo from x 4000 to 8000 opening to 200 at its end, its point at y.
    const int first = 0, second = 0;
    const auto hairpin = [&](int y, int from = 4000, int to = 8000, const void* object = nullptr) {
        object = object ? object : &first;
        return std::vector<AuditItem>{line(CPoint(from, y), CPoint(to, y - 100), object),
                                      line(CPoint(from, y), CPoint(to, y + 100), object)};
    };
    // An "f" of a staff 700 high: its em is the staff's height, a space a quarter of it.
    const auto dynamic = [](CRect box) {
        AuditItem i = Item(AuditItem::kDynamic, box, "f");
        i.fontHeight = 700;
        return i;
    };
    // A chord of the staff at 3000 with a low head on a ledger line, its stem up, and a flat.
    const std::vector<AuditItem> notes = {
        Item(AuditItem::kHead, CRect(6000, 3788, 6207, 3964)),
        Item(AuditItem::kVertical, CRect(6190, 3300, 6207, 3880)),
        Item(AuditItem::kAccidental, CRect(5750, 3700, 5900, 4000)),
    };
    const std::vector<PageCase> cases = {
        {"a hairpin below the notes", Join(notes, hairpin(4400)), {}},
        {"a hairpin through a low head, its stem and its flat", Join(notes, hairpin(3880)), {{"hairpin over note", 3}}},
        {"a hairpin through a stem only", Join(notes, hairpin(3500)), {{"hairpin over note", 1}}},
        {"a hairpin that touches a head within the tolerance", Join(notes, hairpin(4080)), {}},
        {"two hairpins through one head and stem each count",
         Join(Join(notes, hairpin(3880, 5950, 6300)), hairpin(3880, 5950, 6300, &second)),
         {{"hairpin over note", 4}}},
        {"a hairpin that ends before its dynamic", Join(hairpin(4400), {dynamic(CRect(8100, 4250, 8500, 4550))}), {}},
        {"a hairpin that runs through its dynamic",
         Join(hairpin(4400), {dynamic(CRect(7600, 4250, 8000, 4550))}), {{"hairpin over text", 1}}},
        {"a hairpin that ends just under its dynamic",
         Join(hairpin(4400), {dynamic(CRect(7600, 3900, 8000, 4250))}), {{"hairpin over text", 1}}},
        {"a hairpin two spaces under a dynamic", Join(hairpin(4400), {dynamic(CRect(7600, 3600, 8000, 3950))}), {}},
        {"a word beside its line", Join(hairpin(4400), {Item(AuditItem::kText, CRect(3000, 4300, 3900, 4500), "cresc.")}),
         {}},
        {"a hairpin in the staff, on its lowest line", Join(Staff(3000), hairpin(3650)), {{"hairpin over staff line", 1}}},
        {"a hairpin just below the staff", Join(Staff(3000), hairpin(3850)), {}},
        {"a \">\" that starts where its \"<\" ends", Join(hairpin(4400, 4000, 6000), hairpin(4400, 6100, 8000, &second)), {}},
        {"a \">\" that starts over the end of its \"<\"",
         Join(hairpin(4400, 4000, 6200), hairpin(4300, 6000, 8000, &second)), {{"hairpin over hairpin", 1}}},
        {"a \">\" stacked over the end of its \"<\"",
         Join(hairpin(4400, 4000, 6200), hairpin(3900, 6000, 8000, &second)), {{"hairpin over hairpin", 1}}},
        {"two hairpins of two voices over the same notes", Join(hairpin(4400), hairpin(4700, 4000, 8000, &second)), {}},
        {"a hairpin of the next staff under the end of one", Join(hairpin(4400, 4000, 6200), hairpin(5600, 6000, 8000, &second)),
         {}},
        {"lines of other things are no hairpins",
         Join(notes, {Item(AuditItem::kLine, CRect(4000, 3850, 8000, 3900))}), {}},
    };
    for (const PageCase& k : cases) {
        SCOPED_TRACE(k.name);
        AuditFindings found;
        AuditPageItems(k.items, 0, kPaper, found);
        std::map<std::string, int> counts;
        for (const auto& [kind, n] : found.counts)
            if (n > 0)
                counts[kind] = n;
        EXPECT_EQ(counts, k.expected);
    }
}

// The signs a note carries against heads, other signs and texts: each sign is a glyph its
// attachment drew, named by that attachment.
TEST(EngravingAuditChecks, SignsOfTheNotesKeepClearOfHeadsSignsAndTexts)
{
    const int staccato = 0, accent = 0, fingering = 0, trill = 0;
    const auto sign = [](char32_t code, CRect box, const void* attachment) {
        AuditItem i = Glyph(code, box);
        i.drawnKind = DrawnKind::kAttachment;
        i.object = attachment;
        return i;
    };
    // A head on the third space and a fret number on a line below it.
    const AuditItem head = Item(AuditItem::kHead, CRect(5000, 3088, 5207, 3264));
    const AuditItem fret = Item(AuditItem::kText, CRect(6000, 3950, 6120, 4100), "3");
    const std::vector<PageCase> cases = {
        {"a staccato a space above its head", {head, sign(0xE4A2, CRect(5070, 2850, 5140, 2920), &staccato)}, {}},
        {"a staccato on its head", {head, sign(0xE4A2, CRect(5070, 3120, 5140, 3190), &staccato)},
         {{"sign over head", 1}}},
        {"a fingering touching its head within the tolerance",
         {head, sign(0xED13, CRect(5020, 3250, 5180, 3450), &fingering)}, {}},
        {"a fingering half over its head", {head, sign(0xED13, CRect(5020, 3150, 5180, 3350), &fingering)},
         {{"sign over head", 1}}},
        {"an accent over the staccato of the same note",
         {sign(0xE4A2, CRect(5070, 2850, 5140, 2920), &staccato), sign(0xE4A0, CRect(4980, 2800, 5230, 2950), &accent)},
         {{"sign over sign", 1}}},
        {"an accent stacked above the staccato",
         {sign(0xE4A2, CRect(5070, 2850, 5140, 2920), &staccato), sign(0xE4A0, CRect(4980, 2650, 5230, 2800), &accent)},
         {}},
        {"a trill's sign and its wave are one sign",
         {sign(0xE566, CRect(5000, 2500, 5300, 2750), &trill), sign(0xEAA4, CRect(5280, 2550, 5600, 2700), &trill)}, {}},
        {"a pluck letter on a fret number", {fret, sign(0xED17, CRect(6010, 3900, 6130, 4050), &fingering)},
         {{"sign over text", 1}}},
        {"a pluck letter above the fret number", {fret, sign(0xED17, CRect(6010, 3700, 6130, 3850), &fingering)}, {}},
        {"a glyph of the chord itself (a dot) is no sign", {head, Glyph(0xE1E7, CRect(5100, 3150, 5160, 3210))}, {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        AuditFindings found;
        AuditPageItems(c.items, 0, kPaper, found);
        std::map<std::string, int> counts;
        for (const auto& [kind, n] : found.counts)
            if (n > 0)
                counts[kind] = n;
        EXPECT_EQ(counts, c.expected);
    }
}

// Stems against the staves of a piano's two staves (tops at 3000 and 5000, lines 175 apart):
// a chord's stem may cross its own staff to a beam beyond it, never the other staff.
TEST(EngravingAuditChecks, StemsKeepOffTheOtherStaff)
{
    const int chord = 0;
    const auto chordItem = [&chord](AuditItem::Kind kind, CRect box) {
        AuditItem i = Item(kind, box);
        i.drawnKind = DrawnKind::kChord;
        i.object = &chord;
        return i;
    };
    const std::vector<AuditItem> staves = Join(Staff(3000), Staff(5000));
    // A head in the upper staff's third space, its stem down from its right edge to `end`.
    const auto upperNote = [&](int end) {
        return std::vector<AuditItem>{chordItem(AuditItem::kHead, CRect(5000, 3263, 5207, 3439)),
                                      chordItem(AuditItem::kVertical, CRect(5190, 3351, 5207, end))};
    };
    // A head three ledger lines below the lower staff, its stem up to `end`.
    const auto lowNote = [&](int end) {
        return std::vector<AuditItem>{chordItem(AuditItem::kHead, CRect(5000, 5962, 5207, 6138)),
                                      chordItem(AuditItem::kVertical, CRect(5000, end, 5017, 6050))};
    };
    const std::vector<PageCase> cases = {
        {"a stem down to a beam between the staves", Join(staves, upperNote(4300)), {}},
        {"a stem down to a beam below the lower staff", Join(staves, upperNote(5900)), {{"stem through staff", 1}}},
        {"a stem into the lower staff's lines but not across them", Join(staves, upperNote(5400)), {}},
        {"a stem from ledger lines up across its own staff", Join(staves, lowNote(4750)), {}},
        {"the same stem on up across the upper staff", Join(staves, lowNote(2800)), {{"stem through staff", 1}}},
        {"a barline across both staves is no stem",
         Join(staves, {Item(AuditItem::kVertical, CRect(9000, 3000, 9020, 5712))}), {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        AuditFindings found;
        AuditPageItems(c.items, 0, kPaper, found);
        std::map<std::string, int> counts;
        for (const auto& [kind, n] : found.counts)
            if (n > 0)
                counts[kind] = n;
        EXPECT_EQ(counts, c.expected);
    }
}

// What the file holds is looked for among everything drawn: each word, dynamic, fermata, group
// name and syllable once, whatever order the pages drew them in.
TEST(EngravingAuditChecks, PresenceFindsWhatTheFileHoldsOnce)
{
    const auto text = [](const std::string& t) { return Item(AuditItem::kText, CRect(1000, 1000, 2000, 1200), t); };
    const auto dynamic = [](const std::string& t) { return Item(AuditItem::kDynamic, CRect(3000, 1000, 3400, 1200), t); };
    const std::string shortAndLong = "<direction><direction-type><words>cresc.</words></direction-type></direction>"
                                     "<direction><direction-type><words>cresc. poco a poco</words></direction-type>"
                                     "</direction>";
    const std::string semprePP = "<direction><direction-type><dynamics><other-dynamics>sempre</other-dynamics><pp/>"
                                 "</dynamics></direction-type></direction>";
    // Words holding the music font's "f" (as the import decodes it) and a flat.
    const std::string signs = std::string("<direction><direction-type><words>") + kMusicSignMark + "F dolce "
                              + kMusicSignMark + "b</words></direction-type></direction>";
    // "un" drawn with its hyphen, "mun" with its own: each must find its own text.
    const std::string syllables = "<note><lyric><text>un</text></lyric></note><note><lyric><text>mun</text></lyric>"
                                  "</note>";
    const std::string elided = "<note><lyric><text>d</text><elision/><text>e</text></lyric></note>";
    // The same "f" given twice before one note is one mark; before two notes, or for two
    // staves, it is two.
    const std::string f = "<direction><direction-type><dynamics><f/></dynamics></direction-type></direction>";
    const auto onStaff = [](const char* n) {
        return std::string("<direction><direction-type><dynamics><f/></dynamics></direction-type><staff>") + n
               + "</staff></direction>";
    };
    const std::string fTwice = f + f + "<note><duration>1</duration></note>";
    const std::string fTwoNotes = f + "<note><duration>1</duration></note>" + f + "<note><duration>1</duration></note>";
    const std::string fTwoStaves = onStaff("1") + onStaff("2") + "<note><duration>1</duration></note>";
    // A fermata over a note (its chord's other note gives it again) and one over a barline; a
    // barline in the middle of a measure has none of its own.
    const std::string fermatas = "<note><notations><fermata/></notations></note><note><chord/><notations>"
                                 "<fermata/></notations></note><barline location=\"right\"><fermata type=\"inverted\"/>"
                                 "</barline><barline location=\"middle\"><fermata/></barline>";
    const auto fermata = [](char32_t code) { return Glyph(code, CRect(5000, 800, 5300, 1000)); };
    // A group's name stands for its parts when they have no names of their own; a group of named
    // parts keeps their names.
    const std::string groups = "<part-list><part-group number=\"1\" type=\"start\"><group-name>Piano</group-name>"
                               "</part-group><score-part id=\"P1\"><part-name/></score-part><score-part id=\"P2\">"
                               "<part-name>MusicXML Part</part-name></score-part><part-group number=\"1\" type=\"stop\"/>"
                               "<part-group number=\"2\" type=\"start\"><group-name>Strings</group-name></part-group>"
                               "<score-part id=\"P3\"><part-name>Violin</part-name></score-part>"
                               "<part-group number=\"2\" type=\"stop\"/></part-list>";
    struct Case
    {
        const char* name;
        const std::string& xml;
        std::vector<AuditItem> items;
        std::map<std::string, int> expected;
    };
    const std::vector<Case> cases = {
        {"a short word beside a longer one that begins with it", shortAndLong,
         {text("cresc. poco a poco"), text("cresc.")}, {}},
        {"the same drawn in the other order", shortAndLong, {text("cresc."), text("cresc. poco a poco")}, {}},
        {"the longer word not drawn", shortAndLong, {text("cresc.")}, {{"missing words", 1}}},
        {"the longer word drawn twice: the short one finds its own", shortAndLong,
         {text("cresc. poco a poco"), text("cresc. poco a poco")}, {}},
        {"a dynamic with words of its own", semprePP, {text("sempre"), dynamic("pp")}, {}},
        {"its mark not drawn", semprePP, {text("sempre")}, {{"missing dynamic", 1}}},
        {"its words not drawn", semprePP, {dynamic("pp")}, {{"missing dynamic", 1}}},
        {"a music font's dynamic in words is a dynamic", signs, {dynamic("f"), text("dolce")}, {}},
        {"left out it is missing", signs, {text("dolce")}, {{"missing dynamic", 1}}},
        {"syllables drawn with their hyphens", syllables, {text("un -"), text("mun -")}, {}},
        {"one of them not drawn", syllables, {text("mun -")}, {{"missing lyric", 1}}},
        {"elided texts drawn as one syllable", elided, {text("d e")}, {}},
        {"only the first of them drawn", elided, {text("d")}, {{"missing lyric", 1}}},
        {"one f given twice for one note, drawn once", fTwice, {dynamic("f")}, {}},
        {"an f for each of two notes", fTwoNotes, {dynamic("f")}, {{"missing dynamic", 1}}},
        {"an f for each of two staves", fTwoStaves, {dynamic("f")}, {{"missing dynamic", 1}}},
        {"the note's and the barline's fermatas drawn", fermatas, {fermata(0xE4C0), fermata(0xE4C1)}, {}},
        {"the barline's not drawn", fermatas, {fermata(0xE4C0)}, {{"missing fermata", 1}}},
        {"a breath mark is no fermata", fermatas, {fermata(0xE4C0), fermata(0xE4CE)}, {{"missing fermata", 1}}},
        {"the name of a group of unnamed parts drawn", groups, {text("Piano"), text("Violin")}, {}},
        {"not drawn", groups, {text("Violin")}, {{"missing words", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuditFindings found;
        AuditPresence(c.xml, c.items, found);
        std::map<std::string, int> counts;
        for (const auto& [kind, n] : found.counts)
            if (n > 0)
                counts[kind] = n;
        EXPECT_EQ(counts, c.expected);
    }
}

TEST(EngravingAuditChecks, DeviceKeepsKindsAndJoinsLetters)
{
    const MusicFontMeasurer measurer;
    ScopedFontMeasurer scoped(&measurer);
    AuditDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc.FillSolidRect(CRect(1000, 3000, 20000, 3012), 0);    // a staff line
    dc.FillSolidRect(CRect(4900, 2825, 5300, 2837), 0);     // a ledger line
    dc.FillSolidRect(CRect(5190, 2500, 5207, 3180), 0);     // a stem or barline
    dc.FillSolidRect(CRect(0, 0, 21000, 29700), RGB(255, 255, 255));   // white: no ink
    const Font music(LogFont{-700, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "Tavrin"});
    dc.SelectFont(&music);
    dc.SetTextAlign(TA_BASELINE);
    dc.DrawGlyph(5000, 3175, U'\uE0A4');   // a black head
    dc.DrawGlyph(4700, 3175, U'\uE262');   // a sharp
    // "pp" as two letters side by side, then an "f" drawn over the second: two marks.
    dc.DrawGlyph(6000, 4000, U'\uE520');
    const int advance = measurer.GlyphAdvance(music.Description(), U'\uE520');
    dc.DrawGlyph(6000 + advance, 4000, U'\uE520');
    dc.DrawGlyph(6000 + advance, 4000, U'\uE522');
    dc.RestoreFont();
    const Font text(LogFont{-400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"});
    dc.SelectFont(&text);
    const int letter = measurer.TextExtent(text.Description(), "a").cx;
    dc.DrawString(8000, 5000, "a");
    dc.DrawString(8000 + letter, 5000, "b");
    {
        // A chord symbol's letters are its own, even where they follow a text.
        const DrawingScope chord(dc, DrawnKind::kChordSymbol, &dc);
        dc.DrawString(8000 + 2 * letter, 5000, "C");
    }
    dc.RestoreFont();

    std::vector<std::pair<AuditItem::Kind, std::string>> kinds;
    for (const AuditItem& i : dc.items)
        kinds.emplace_back(i.kind, i.text);
    const std::vector<std::pair<AuditItem::Kind, std::string>> expected = {
        {AuditItem::kStaffLine, ""}, {AuditItem::kLedger, ""}, {AuditItem::kVertical, ""},
        {AuditItem::kHead, ""},      {AuditItem::kAccidental, ""}, {AuditItem::kDynamic, "pp"},
        {AuditItem::kDynamic, "f"},  {AuditItem::kText, "ab"},  {AuditItem::kText, "C"},
    };
    EXPECT_EQ(kinds, expected);
    ASSERT_EQ(dc.items.size(), expected.size());
    EXPECT_EQ(dc.items.back().drawnKind, DrawnKind::kChordSymbol);
    EXPECT_EQ(dc.items[7].drawnKind, DrawnKind::kOther);
}

TEST(EngravingAuditChecks, ACurveCoversItsLineNotItsControls)
{
    // A steep slur's controls may stand far beyond the paper while its line keeps on it: the
    // curve's box is that of the line; a chain of several segments as well.
    struct Case
    {
        const char* name;
        std::vector<CPoint> points;
        CRect line;   // the box of the line drawn, give or take the pen
    };
    const std::vector<Case> cases = {
        {"an arch with its controls above the paper", {{1000, 1000}, {1000, -2000}, {3000, -2000}, {3000, 1000}},
         CRect(1000, -1250, 3000, 1000)},
        {"a straight curve", {{1000, 1000}, {2000, 1000}, {3000, 1000}, {4000, 1000}}, CRect(1000, 1000, 4000, 1000)},
        {"two segments, the second dipping", {{0, 0}, {0, -400}, {1000, -400}, {1000, 0}, {1000, 400}, {2000, 400},
                                              {2000, 0}},
         CRect(0, -300, 2000, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuditDC dc;
        dc.SetScaleFromDevice(1.0f);
        const Pen pen(0, 0);
        dc.SelectPen(&pen);
        dc.DrawPolyBezier(c.points.data(), static_cast<int>(c.points.size()));
        dc.RestorePen();
        ASSERT_EQ(dc.items.size(), 1u);
        const CRect& box = dc.items[0].box;
        EXPECT_NEAR(box.left, c.line.left, 2);
        EXPECT_NEAR(box.top, c.line.top, 2);
        EXPECT_NEAR(box.right, c.line.right, 2);
        EXPECT_NEAR(box.bottom, c.line.bottom, 2);
    }
}

TEST(EngravingAuditChecks, GlyphKindsFollowTheMusicFontRanges)
{
    const std::vector<std::pair<char32_t, AuditItem::Kind>> cases = {
        {0xE0A2, AuditItem::kHead},   {0xE0A4, AuditItem::kHead},      {0xE262, AuditItem::kAccidental},
        {0xE4E5, AuditItem::kRest},   {0xE511, AuditItem::kOctave},    {0xE52F, AuditItem::kDynamic},
        {0xE650, AuditItem::kPedal},  {0xE050, AuditItem::kGlyph},     {0xE1F2, AuditItem::kGlyph},
        // The release sign is a pedal sign; the organ's heel and toe are not.
        {0xE655, AuditItem::kPedal},  {0xE661, AuditItem::kGlyph},     {0xE664, AuditItem::kGlyph},
    };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(GlyphKind(code), kind) << std::hex << static_cast<unsigned>(code);
}

}  // namespace
