// VoiceOttavasTest.cpp: octave lines set over stretches of a voice, merged and cut; spans entering the list.
#include "voices/Voice.h"

#include "notation/Ottava.h"
#include "notation/Slur.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Eight : VoicePiece
{
    std::vector<SONote*> e;
    Eight() : VoicePiece(2)
    {
        for (int i = 0; i < 8; ++i)
            e.push_back(Chord(i / 4, kQuarterValue, 35));
    }
    // "i-j" per ottava line, by event index, in list order; the staff's list in order too.
    std::string Lines()
    {
        auto index = [&](const Event* x) {
            for (size_t i = 0; i < e.size(); ++i)
                if (e[i] == x)
                    return static_cast<int>(i);
            return -1;
        };
        std::string out;
        for (const Ottava* o : piece.GetStaff(0)->_octChange)
            out += std::to_string(index(o->_from)) + "-" + std::to_string(index(o->_to)) + ":" +
                   std::to_string(o->_ottavaKind) + " ";
        return out;
    }
    std::string Shifts()
    {
        std::string out;
        for (const SONote* x : e)
            out += std::to_string(x->GetOttava());
        return out;
    }
};

}  // namespace

TEST(VoiceOttavas, ANewLineShiftsTheHeads)
{
    Eight f;
    f.V().CreateOttava(f.e[3], f.e[5], 1);
    EXPECT_EQ(f.Lines(), "3-5:1 ");
    EXPECT_EQ(f.Shifts(), "00011100");
    EXPECT_EQ(f.e[3]->GetNote(0)._line, 35 - 37 + 7);
    EXPECT_EQ(f.e[3]->GetNote(0)._step, 42);
    EXPECT_EQ(f.e[2]->GetNote(0)._step, 35);
}

TEST(VoiceOttavas, AnOverlappingLineMerges)
{
    Eight f;
    f.V().CreateOttava(f.e[1], f.e[4], 1);
    f.V().CreateOttava(f.e[3], f.e[5], 1);
    EXPECT_EQ(f.Lines(), "1-5:1 ");
    EXPECT_EQ(f.Shifts(), "01111100");
    EXPECT_EQ(f.V()._spans.size(), 1u);
}

TEST(VoiceOttavas, RemovingTheMiddleLeavesTwoLines)
{
    Eight f;
    f.V().CreateOttava(f.e[1], f.e[6], 1);
    f.V().CreateOttava(f.e[3], f.e[4], 0);
    EXPECT_EQ(f.Lines(), "1-2:1 5-6:1 ");
    EXPECT_EQ(f.Shifts(), "01100110");
    EXPECT_EQ(f.e[3]->GetNote(0)._step, 35);   // back where it was written
}

TEST(VoiceOttavas, CrossStaffEventsAreNoBoundary)
{
    Eight f;
    f.piece.AppendStaff();
    f.e[2]->_extern = 1;
    f.e[6]->_extern = 1;
    f.V().CreateOttava(f.e[3], f.e[5], -1);
    f.V().CreateOttava(f.e[0], f.e[1], -1);
    // The line reaches over the cross-staff event 2 and joins the one at 3..5.
    EXPECT_EQ(f.Lines(), "0-5:-1 ");
    EXPECT_EQ(f.e[2]->GetOttava(), 0);
}

TEST(VoiceOttavas, RegisterAndUnregister)
{
    Eight f;
    f.V().CreateOttava(f.e[0], f.e[1], 2);
    f.V().UnregisterOttavas();
    EXPECT_EQ(f.Lines(), "");
    f.V().RegisterOttavas();
    EXPECT_EQ(f.Lines(), "0-1:2 ");
    EXPECT_EQ(f.V().RemoveOttavaAt(f.e[1]), f.e[1]);
    EXPECT_EQ(f.Lines(), "");
    EXPECT_EQ(f.V().RemoveOttavaAt(f.e[1]), nullptr);
}

TEST(VoiceOttavas, NewSpansStayBeforeTheTail)
{
    Eight f;
    f.V().CreateSlur(f.e[0], f.e[1], 1, Slur::SOLID);
    f.V().CreateSlur(f.e[2], f.e[3], 1, Slur::SOLID);
    f.V()._spanTailCount = 2;   // pretend both are system pieces
    Slur* added = f.V().CreateSlur(f.e[4], f.e[5], 1, Slur::SOLID);
    ASSERT_EQ(f.V()._spans.size(), 3u);
    EXPECT_EQ(f.V()._spans[0], added);
    f.V()._spanTailCount = 0;
}

TEST(VoiceOttavas, ClearingTheVoiceLeavesNoLineWithTheStaff)
{
    Eight f;
    f.V().CreateOttava(f.e[0], f.e[1], 1);
    f.V().Clear();
    EXPECT_TRUE(f.piece.GetStaff(0)->_octChange.empty());
}

TEST(VoiceOttavas, TheLineClearsTheStaffAsWellAsTheNotes)
{
    // Heights count from the bottom line up (negative); the fixture's staff is 700 high.
    struct Case
    {
        const char* what;
        int kind, top, bottom;
        int lineY;
    };
    const Case cases[] = {
        {"8va over notes inside the staff: above its top line", 1, -300, -200, -800},
        {"8va over notes above the staff: above the notes", 1, -900, -200, -1000},
        {"8vb under notes inside the staff: below its bottom line, the sign's height clear", -1, -300, -200, 0},
        {"8vb under stems below the staff: below them", -1, -300, 250, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Eight f;
        for (SONote* n : f.e) {
            n->_yTop = static_cast<int16_t>(c.top);
            n->_yBot = static_cast<int16_t>(c.bottom);
        }
        f.V().CreateOttava(f.e[2], f.e[4], c.kind);
        ASSERT_EQ(f.piece.GetStaff(0)->_octChange.size(), 1u);
        Ottava* line = f.piece.GetStaff(0)->_octChange[0];
        line->_barfrom = line->_barto = -1;
        line->CalcAutoPosition(0, 4000);
        if (c.kind > 0) {
            EXPECT_EQ(line->_autoStart.y, c.lineY);
        } else {
            // Below the notes (or the bottom line) by the sign's whole height and half a
            // millimetre, and no less than 2.9 mm.
            const int rise = line->_start.y - line->SignRect().top;
            EXPECT_GT(rise, 0);
            EXPECT_EQ(line->_autoStart.y, c.lineY + std::max(290, 50 + rise));
        }
    }
}
