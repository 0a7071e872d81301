// VoiceBeamSystemsTest.cpp: beams cut at system lines and joined again, beam marks from the
// lyrics, automatic beams by meter, grade and rest mode, and the tool of a click on a voice's
// lines, tuplets and beams in a bar.
#include "VoicePieceFixture.h"
#include "core/diag/ProblemList.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/Beam.h"
#include "notation/Crescendo.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "notation/SymbolTools.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Twelve bars of two eighths each, on three system lines of four bars.
struct EighthLines : VoicePiece
{
    std::vector<SONote*> chords;   // two per bar

    EighthLines() : VoicePiece(12)
    {
        for (int b = 0; b < 12; ++b) {
            chords.push_back(Chord(b, kEighthValue));
            chords.push_back(Chord(b, kEighthValue));
            MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
            bar->_lineNumber = static_cast<int16_t>(b / 4);
            bar->_firstBarnumInLine = static_cast<int16_t>(b / 4 * 4);
            bar->_lastBarnumInLine = static_cast<int16_t>(b / 4 * 4 + 3);
        }
    }
    // "from-to" bars and the two markers of every beam of the list, "*" before the pieces.
    std::string Pieces() const
    {
        std::string out;
        const int real = static_cast<int>(voice->_beams.size()) - voice->_beamTailCount;
        for (int i = 0; i < static_cast<int>(voice->_beams.size()); ++i) {
            const Beam& b = *voice->_beams[static_cast<size_t>(i)];
            if (!out.empty())
                out += i == real ? " * " : " ";
            const int from = b._fromMode >= 0 ? b._fromBar : b._from->_ibar;
            const int to = b._toMode >= 0 ? b._toBar : b._to->_ibar;
            out += std::to_string(from) + "-" + std::to_string(to) + "(" + std::to_string(b._fromMode) + ","
                   + std::to_string(b._toMode) + ")";
        }
        return out;
    }
};

}  // namespace

TEST(VoiceBeamSystems, ABeamOverThreeLinesGetsAPiecePerLineAndJoinsAgain)
{
    EighthLines f;
    Beam* beam = f.V().CreateBeam(f.chords[4], f.chords[19]);   // bars 2 to 9
    f.V().CreateBeam(f.chords[10], f.chords[11]);                 // inside bar 5
    f.V().SplitBeamsAtSystems();
    EXPECT_EQ(f.Pieces(), "2-3(-1,2) 5-5(-1,-1) * 4-7(0,3) 8-9(2,-1)");
    EXPECT_EQ(f.V()._beamTailCount, 2);
    // Every piece is a copy of the beam: the same events and settings.
    const Beam& middle = *f.V()._beams[2];
    EXPECT_EQ(middle._from, f.chords[4]);
    EXPECT_EQ(middle._to, f.chords[19]);
    EXPECT_EQ(middle._eventStems.size(), beam->_eventStems.size());
    // The beam of an event is the piece over its bar.
    EXPECT_EQ(f.V().FindBeam(f.chords[4]), beam);
    EXPECT_EQ(f.V().FindBeam(f.chords[12]), f.V()._beams[2]);
    EXPECT_EQ(f.V().FindBeam(f.chords[19]), f.V()._beams[3]);
    EXPECT_EQ(f.V().FindBeam(f.chords[10]), f.V()._beams[1]);
    // Cutting again cuts nothing more.
    f.V().SplitBeamsAtSystems();
    EXPECT_EQ(f.V()._beamTailCount, 2);

    f.V().MergeSplitBeams();
    EXPECT_EQ(f.V()._beams.size(), 2u);
    EXPECT_EQ(f.V()._beamTailCount, 0);
    EXPECT_EQ(f.V()._beams[0], beam);
    EXPECT_EQ(beam->_to, f.chords[19]);
    EXPECT_EQ(beam->_fromMode, -1);
    EXPECT_EQ(beam->_toMode, -1);
    EXPECT_EQ(beam->_fromBar, -1);
    EXPECT_EQ(beam->_toBar, -1);
    // The pieces left without taking the events off the beam.
    for (int i = 4; i <= 19; ++i)
        EXPECT_TRUE(f.chords[static_cast<size_t>(i)]->_beamMember) << i;
    EXPECT_EQ(f.V().FindBeam(f.chords[12]), beam);
    // Nothing to join: nothing happens.
    f.V().MergeSplitBeams();
    EXPECT_EQ(f.V()._beams.size(), 2u);
}

TEST(VoiceBeamSystems, NoLinesYetOrABeamInsideALineIsNotCut)
{
    VoicePiece f(4);
    SONote* a = f.Chord(0, kEighthValue);
    f.Chord(1, kEighthValue);
    SONote* c = f.Chord(2, kEighthValue);
    f.V().CreateBeam(a, c);
    // Before line breaking the bars know no lines.
    f.V().SplitBeamsAtSystems();
    EXPECT_EQ(f.V()._beamTailCount, 0);
    EXPECT_EQ(f.V()._beams.size(), 1u);
    for (int b = 0; b < 4; ++b)
        f.piece.GetBarList().GetBar(static_cast<unsigned>(b))->_lastBarnumInLine = 3;
    f.V().SplitBeamsAtSystems();
    EXPECT_EQ(f.V()._beamTailCount, 0);
}

TEST(VoiceBeamSystems, ABrokenChainIsReportedAndThePiecesGo)
{
    EighthLines f;
    ProblemList problems;
    ScopedProblemList scope(&problems);
    Beam* beam = f.V().CreateBeam(f.chords[4], f.chords[19]);
    f.V().SplitBeamsAtSystems();
    ASSERT_EQ(f.V()._beamTailCount, 2);
    beam->_toMode = 0;   // no longer leads into the tail
    f.V().MergeSplitBeams();
    ASSERT_FALSE(problems.Empty());
    EXPECT_EQ(problems.Newest(), "Problem mit Balken \xfc" "ber Taktstrich in System 1, Takt 2");
    EXPECT_EQ(f.V()._beams.size(), 1u);
    EXPECT_EQ(f.V()._beamTailCount, 0);
    // The beam left follows its own events again, not the pieces that went.
    EXPECT_EQ(beam->_toMode, -1);
    EXPECT_EQ(beam->_toBar, -1);
    EXPECT_EQ(f.V().FindBeam(f.chords[12]), beam);
}

TEST(VoiceBeamSystems, AutomaticBeamsJoinTheSplitPiecesFirst)
{
    EighthLines f;
    f.chords[7]->_beamUser = 1;    // the last eighth of bar 3 ...
    f.chords[8]->_beamUser = 2;    // ... to the first of bar 4, over a line end
    f.V().AutoCreateBeams();
    const size_t beams = f.V()._beams.size();
    f.V().SplitBeamsAtSystems();
    EXPECT_EQ(f.V()._beamTailCount, 1);
    f.V().AutoCreateBeams();
    EXPECT_EQ(f.V()._beamTailCount, 0);
    EXPECT_EQ(f.V()._beams.size(), beams);
    EXPECT_EQ(f.V().FindBeam(f.chords[8]), f.V().FindBeam(f.chords[7]));
}

// -- vocal beams

namespace {

struct Sung : VoicePiece
{
    Sung() : VoicePiece(2) { voice->_lyricLineCount = 1; }

    // An eighth (or `value`) with a syllable: "text" with its link flags, or none for "".
    SONote* Note(int bar, const char* text, bool starts, bool continues, NoteValue value = kEighthValue)
    {
        SONote* e = Chord(bar, value);
        if (text) {
            auto* lyrics = new EventLyrics();
            lyrics->AppendLine();
            Syllable* s = lyrics->GetSyllable(0);
            s->SetText(text);
            s->_startsLink = starts;
            s->_continuesLink = continues;
            e->SetLyrics(lyrics);
        }
        events.push_back(e);
        return e;
    }
    std::string Marks() const
    {
        std::string out;
        for (const Event* e : events)
            out += std::to_string(e->_beamUser);
        return out;
    }
    std::vector<Event*> events;
};

}  // namespace

TEST(VoiceBeamSystems, VocalBeamsFollowTheSyllables)
{
    {
        // A melisma over two eighths, a new syllable alone, a quarter ends it.
        Sung f;
        f.Note(0, "A", true, false);
        f.Note(0, "", false, true);
        f.Note(0, "men", false, false);
        f.Note(0, "so", false, false, kQuarterValue);
        f.V().SetVocalBeamsAll();
        EXPECT_EQ(f.Marks(), "1230");
        EXPECT_TRUE(f.V().TestUpdateFlags(8));
    }
    {
        // A syllable without a link on an eighth stands alone; events without syllables are passed.
        Sung f;
        f.Note(0, "la", false, false);
        f.Note(0, nullptr, false, false);
        f.Note(0, "Glo", true, false);
        f.Note(0, "", false, true);
        f.V().SetVocalBeamsAll();
        EXPECT_EQ(f.Marks(), "3010");
    }
    {
        // A melisma into the next bar begins a new beam there.
        Sung f;
        f.Note(0, "Ky", true, false);
        f.Note(1, "", false, true);
        f.Note(1, "", false, true);
        f.V().SetVocalBeamsAll();
        EXPECT_EQ(f.Marks(), "310");
    }
    {
        // From the cursor on only.
        Sung f;
        f.Note(0, "la", false, false);
        Event* cursor = f.Note(0, "Glo", true, false);
        f.Note(0, "", false, true);
        f.V().SetVocalBeams(cursor);
        EXPECT_EQ(f.Marks(), "010");
    }
    {
        // Without a lyric line nothing changes.
        Sung f;
        f.Note(0, "la", false, false);
        f.V()._lyricLineCount = 0;
        f.V().ClearUpdateFlags(0xFF);
        f.V().SetVocalBeamsAll();
        EXPECT_EQ(f.Marks(), "0");
        EXPECT_FALSE(f.V().TestUpdateFlags(8));
    }
}

// -- automatic beams by meter

namespace {

struct MeterCase
{
    Meter meter;
    int grade;
    int restMode;
    const char* events;    // one letter per event: e eighth, s sixteenth, q quarter, r eighth rest
    const char* beams;     // "first-last" event indices of each beam
};

std::string BeamsOf(const MeterCase& c)
{
    VoicePiece f(1, c.meter);
    MasterStaff* staff = f.piece.GetStaff(0);
    staff->_restBeaming = static_cast<signed char>(c.restMode);
    StaffBar* bar = staff->GetStaffBar(0);
    bar->meter = c.meter;
    bar->beaminggrade = static_cast<signed char>(c.grade);
    std::vector<Event*> events;
    for (const char* p = c.events; *p; ++p) {
        const NoteValue v = *p == 's' ? kSixteenthValue : *p == 'q' ? kQuarterValue : kEighthValue;
        events.push_back(*p == 'r' ? static_cast<Event*>(f.Rest(0, v)) : f.Chord(0, v));
    }
    f.V().AutoCreateBeams();
    std::vector<std::pair<int, int>> pairs;
    auto index = [&](const Event* e) {
        return static_cast<int>(std::find(events.begin(), events.end(), e) - events.begin());
    };
    for (const Beam* b : f.V()._beams)
        pairs.emplace_back(index(b->_from), index(b->_to));
    std::sort(pairs.begin(), pairs.end());
    std::string out;
    for (const auto& [a, b] : pairs)
        out += (out.empty() ? "" : " ") + std::to_string(a) + "-" + std::to_string(b);
    return out;
}

}  // namespace

TEST(VoiceBeamSystems, AutomaticBeamsPerMeterGradeAndRestMode)
{
    const MeterCase cases[] = {
        // 4/4: half bars at grade 0, beats at grade -1, whole bars at grade 1
        {Meter(1, 4, 4), 0, 1, "eeeeeeee", "0-3 4-7"},
        {Meter(1, 4, 4), -1, 1, "eeeeeeee", "0-1 2-3 4-5 6-7"},
        {Meter(1, 4, 4), 1, 1, "eeeeeeee", "0-7"},
        {Meter(1, 4, 4), 0, 1, "ssssssssssssssss", "0-7 8-15"},
        {Meter(1, 4, 4), 0, 1, "eeqeeq", "0-1 3-4"},
        // 3/4 by beats, 6/8 by dotted quarters, 2/2 by halves, 2/4 by beats
        {Meter(1, 3, 4), 0, 1, "eeeeee", "0-1 2-3 4-5"},
        {Meter(1, 6, 8), 0, 1, "eeeeee", "0-2 3-5"},
        {Meter(1, 2, 2), 0, 1, "eeeeeeee", "0-3 4-7"},
        {Meter(1, 2, 4), 0, 1, "eeee", "0-1 2-3"},
        // a beam never starts on a rest in modes 1 and 2; mode 0 takes rests in
        {Meter(1, 4, 4), 0, 0, "reeeeeee", "0-3 4-7"},
        {Meter(1, 4, 4), 0, 1, "reeeeeee", "1-3 4-7"},
        {Meter(1, 4, 4), 0, 1, "eereeeee", "0-3 4-7"},
        {Meter(1, 4, 4), 0, 2, "eereeeee", "0-1 4-7"},
        // grouping off for the staff: no beams
        {Meter(1, 4, 4), -127, 1, "eeeeeeee", ""},
    };
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(std::string(c.events) + " grade " + std::to_string(c.grade) + " rests "
                     + std::to_string(c.restMode) + " meter " + std::to_string(c.meter._num[0]) + "/"
                     + std::to_string(c.meter._den[0]));
        EXPECT_EQ(BeamsOf(c), c.beams);
    }
}

// -- the tool of a click on a voice's lines in a bar

TEST(VoiceSpanTools, SpansTupletsAndBeamsOfABarAnswerAClickInThatOrder)
{
    ViewSettings keep;
    FormattedPiece f("Music\nVoice\n Time{4/4} Cresc 4c d EndCresc e f | t{3:2 8  BRACKET=3} 8c d e 4f 8g a 4b |\n"
                     "End\nEnd\n");
    Voice& voice = *f.P().GetVoice(0);
    ASSERT_EQ(voice._spans.size(), 1u);
    auto* wedge = dynamic_cast<Crescendo*>(voice._spans[0]);
    ASSERT_NE(wedge, nullptr);
    ASSERT_EQ(voice.GetTupletsInBar(1).size(), 1u);
    Tuplet& tuplet = *voice.GetTupletsInBar(1)[0];
    // The beam of the two eighths in the second half of the bar.
    Beam* beam = nullptr;
    for (Beam* b : voice._beams)
        if (b->_from && b->_from->_ibar == 1 && b->_from->_time >= 1920)
            beam = b;
    ASSERT_NE(beam, nullptr);

    auto click = [](CPoint p, bool right = false, bool shift = false, bool bare = false) {
        ToolClick c;
        c.point = p;
        c.tolerance = 40;
        c.tolerance2 = 40;
        c.rightButton = right;
        c.shift = shift;
        c.bareTupletTool = bare;
        return c;
    };
    using R = SymbolToolRequest;

    // The wedge's start handle: a mover in one step over the voice.
    R r = voice.CreateToolAt(0, click(wedge->_start));
    EXPECT_EQ(r.kind, R::kMover);
    EXPECT_EQ(r.holder, wedge);
    EXPECT_EQ(r.command, R::kVoiceWrapCommand);
    EXPECT_STREQ(r.undoCaption, "Change lineobject");
    // Only the bar the span starts in answers for it.
    EXPECT_FALSE(voice.CreateToolAt(1, click(wedge->_start)));
    // A right click: deleted at once, or the context menu, which changes nothing by itself.
    int responders = 0;
    for (bool shift : {false, true}) {
        R right = voice.CreateToolAt(0, click(wedge->_start, true, shift));
        ASSERT_TRUE(right);
        if (right.kind == R::kClickResponder) {
            ++responders;
            EXPECT_EQ(right.command, R::kNoCommand);
            EXPECT_EQ(right.undoCaption, nullptr);
        } else {
            EXPECT_EQ(right.kind, R::kSpanRemover);
            EXPECT_EQ(right.command, R::kVoiceWrapCommand);
            EXPECT_STREQ(right.undoCaption, "Change lineobject");
        }
    }
    EXPECT_EQ(responders, 1);

    // The tuplet's start hook: in its own step, unless the caller makes the step.
    r = voice.CreateToolAt(1, click(tuplet._start));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.holder, &tuplet);
    EXPECT_EQ(r.command, R::kVoiceWrapCommand);
    EXPECT_STREQ(r.undoCaption, "Change tuplet");
    r = voice.CreateToolAt(1, click(tuplet._start, false, false, true));
    EXPECT_EQ(r.holder, &tuplet);
    EXPECT_EQ(r.command, R::kNoCommand);
    EXPECT_EQ(r.undoCaption, nullptr);

    // The beam's start: its own answer, as it gives it.
    const CPoint beamStart(beam->_eventStems.front().event->GetX(), beam->_ya);
    r = voice.CreateToolAt(1, click(beamStart));
    EXPECT_EQ(r.holder, beam);
    EXPECT_EQ(r.kind, R::kMover);
    EXPECT_STREQ(r.undoCaption, "Move beam");

    // Far from everything: nothing.
    EXPECT_FALSE(voice.CreateToolAt(1, click(CPoint(-5000, -5000))));
    EXPECT_FALSE(voice.CreateToolAt(3, click(wedge->_start)));
}
