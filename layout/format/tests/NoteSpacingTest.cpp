// Notes of different times in one staff: each event stands at the time node of its own
// time, and no two note heads of different times share or overlap an x, whatever tuplets
// the voices of the staff mix and however tightly the system is set.
#include "document/MasterBar.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "voices/BarRecord.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One note's heads in a staff: its time in the bar and the x range the heads cover.
struct Heads
{
    int time = 0;
    int left = 0;
    int right = 0;
    std::string where;
};

// The heads of every note of the bar, staff by staff (a note crossing into another staff
// counts there).
std::vector<std::vector<Heads>> HeadsOfBar(Piece& piece, int bar)
{
    std::vector<std::vector<Heads>> staves(static_cast<size_t>(piece.NumStaves()));
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice& voice = *piece.GetVoice(v);
        if (bar >= voice.GetBarCount())
            continue;
        for (Event* e = voice.GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next) {
            const auto* chord = dynamic_cast<const SONote*>(e);
            if (!chord || e->IsGrace())
                continue;
            const int staff = voice.GetStaffIndex() + e->_extern;
            const int x = e->_xLine + e->_xShift + e->_dxUser;
            staves.at(static_cast<size_t>(staff))
                .push_back({e->_time, x + chord->_headsLeft, x + chord->_headsRight,
                            "voice " + std::to_string(v) + " at " + std::to_string(e->_time)});
        }
    }
    return staves;
}

// Every event of every bar stands at the node of its own time.
void ExpectEventsAtTheirNodes(Piece& piece)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice& voice = *piece.GetVoice(v);
        for (Event* e = voice.GetFirstEvent(); e; e = e->_next) {
            if (e->IsGrace())
                continue;
            const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(e->_ibar));
            ASSERT_GE(e->_iSyncnode, 0);
            ASSERT_LT(e->_iSyncnode, bar.NumNodes());
            EXPECT_EQ(bar._timeNodes[static_cast<size_t>(e->_iSyncnode)].time, e->_time)
                << "voice " << v << ", bar " << e->_ibar;
        }
    }
}

void ExpectNoHeadsOfDifferentTimesOverlap(Piece& piece)
{
    for (int bar = 0; bar < piece.NumBars(); ++bar) {
        const std::vector<std::vector<Heads>> staves = HeadsOfBar(piece, bar);
        for (size_t s = 0; s < staves.size(); ++s)
            for (const Heads& a : staves[s])
                for (const Heads& b : staves[s]) {
                    if (a.time >= b.time)
                        continue;
                    EXPECT_LE(a.right, b.left) << "bar " << bar << ", staff " << s << ": " << a.where
                                               << " reaches into " << b.where;
                }
    }
}

std::string Repeat(const std::string& bar, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += bar + " | ";
    return text;
}

struct Case
{
    const char* name;
    const char* meter;
    std::vector<std::string> voices;   // "/" before a voice's bar: it shares the staff above
};

// The piece of the case: each bar `count` times, each voice on its own staff unless it
// shares the staff above.
std::string PieceOf(const Case& c, int count)
{
    std::string staves, voices;
    for (const std::string& bar : c.voices) {
        const bool shared = bar[0] == '/';
        if (!shared)
            staves += "Staff{}\n";
        voices += std::string(shared ? "AddVoice" : "Voice") + "\n Time{" + c.meter + "} "
                  + Repeat(shared ? bar.substr(1) : bar, count) + "\nEnd\n";
    }
    return "Music\n" + staves + voices + "End\n";
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // A triplet above a dotted rhythm: the staff below puts its sixteenth between the
        // triplet's last note and the next beat.
        {"triplet over a dotted rhythm", "3/4", {"t{3:2 8} 8f a c 4.f 8c", "8.c 16c 2c"}},
        // Four quarters in the time of one, seven in the time of three.
        {"four in one, seven in three", "4/4", {"t4:1 4h c c h t{7:3 4} 4a g f e d c h"}},
        // Two voices of one staff: triplets against eighths and sixteenths.
        {"triplets against eighths in one staff", "2/4", {"t{3:2 8} 8c d e t{3:2 8} 8f g a", "/8c d 16e f g a"}},
        // Quintuplets, triplets and sixteenths in three voices, two of them in one staff.
        {"quintuplets, triplets and sixteenths", "2/4",
         {"t{5:4 16} 16c d e f g t{3:2 8} 8a g f", "/16c d e f 8g a", "t{3:2 8} 8c d e 16f g a h"}},
        // Long notes against a tuplet of the other voice of the staff.
        {"a half note against quarter triplets", "4/4", {"t{3:2 4} 4c d e 2f", "/2a 8g f e d"}},
    };
    return cases;
}

TEST(NoteSpacing, EveryEventStandsAtTheNodeOfItsTime)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(PieceOf(c, 2));
        ExpectEventsAtTheirNodes(f.P());
    }
}

// Set at their natural widths, and crowded: many bars to a system squeeze every bar to
// its least width.
TEST(NoteSpacing, HeadsOfDifferentTimesInOneStaffNeverOverlap)
{
    for (const Case& c : Cases()) {
        for (const int barsPerSystem : {1, 12}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(barsPerSystem) + " bars to a system");
            FormattedPiece f(PieceOf(c, 12));
            FormatWithBarsPerLine(f.P(), barsPerSystem);
            ExpectNoHeadsOfDifferentTimesOverlap(f.P());
        }
    }
}

TEST(NoteSpacing, TupletNotesLastTheirShareOfTheBeat)
{
    FormattedPiece f(PieceOf(Cases()[1], 1));
    Voice& voice = *f.P().GetVoice(0);
    std::vector<int> times, durations;
    for (Event* e = voice.GetBarRecord(0)._first; e && e->_ibar == 0; e = e->_next) {
        times.push_back(e->_time);
        durations.push_back(e->GetDuration());
    }
    ASSERT_EQ(times.size(), 11u);
    // Four in the time of one quarter: a sixteenth each.
    EXPECT_EQ(std::vector<int>(times.begin(), times.begin() + 5), (std::vector<int>{0, 240, 480, 720, 960}));
    EXPECT_EQ(std::vector<int>(durations.begin(), durations.begin() + 4), (std::vector<int>(4, 240)));
    // Every note lasts until the next one starts, to a tick of rounding.
    for (size_t i = 0; i + 1 < times.size(); ++i)
        EXPECT_NEAR(times[i] + durations[i], times[i + 1], 1) << i;
}

} // namespace
