// RestOffsetsTest.cpp: rests of two voices at one time position move apart.
#include "document/RestOffsets.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/BarRest.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

struct Voices
{
    Doc doc;
    Piece* piece = doc.AddPiece(std::make_unique<Piece>(&doc));
    Voice* upper = nullptr;
    Voice* lower = nullptr;

    Voices()
    {
        piece->AppendBars(2);
        piece->AppendStaff();
        upper = piece->AddVoice(0);
        lower = piece->AddVoice(0);
    }
    SORest* Rest(Voice* v, int nominal)
    {
        auto* rest = new SORest(v);
        rest->SetNoteValue(NoteValue(nominal, 0, 1, 1), 1);
        v->AddEventToBar(rest, 0);
        return rest;
    }
    BarRest* WholeBar(Voice* v)
    {
        auto* rest = new BarRest(v);
        v->AddEventToBar(rest, 1);
        return rest;
    }
    MultibarRest* Multibar(Voice* v)
    {
        auto* rest = new MultibarRest(v);
        v->AddEventToBar(rest, 1);
        return rest;
    }
};

} // namespace

TEST(RestOffsets, ClearanceSteps)
{
    // staff size 400: one page unit is one hundredth of a staff space
    struct Case
    {
        int d, steps;
    } cases[] = {{30, 0}, {100, 0}, {29, 2}, {0, 2}, {-1, 2}, {-50, 4}, {-51, 4}, {-100, 4}, {-149, 4}, {-150, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(RestClearanceSteps(c.d, 400), c.steps) << c.d;
    // staff size 800: two page units per hundredth; 59 rounds to 30
    EXPECT_EQ(RestClearanceSteps(59, 800), 0);
    EXPECT_EQ(RestClearanceSteps(57, 800), 2);
}

TEST(RestOffsets, RestPairsMoveApartUnlessMergedWithEqualValues)
{
    Voices v;
    SORest* a = v.Rest(v.upper, NVQuarter);
    SORest* b = v.Rest(v.lower, NVQuarter);
    ShiftRestPair(*a, *b, true);
    EXPECT_EQ(a->GetYShift(), 0);
    EXPECT_EQ(b->GetYShift(), 0);
    ShiftRestPair(*a, *b, false);
    EXPECT_EQ(a->GetYShift(), 4);
    EXPECT_EQ(b->GetYShift(), -4);

    SORest* c = v.Rest(v.upper, NVQuarter);
    SORest* d = v.Rest(v.lower, NVEighth);
    ShiftRestPair(*c, *d, true);
    EXPECT_EQ(c->GetYShift(), 4);
    EXPECT_EQ(d->GetYShift(), -4);
}

TEST(RestOffsets, BarRestPairs)
{
    Voices v;
    BarRest* a = v.WholeBar(v.upper);
    BarRest* b = v.WholeBar(v.lower);
    ShiftBarRestPair(*a, *b, true);
    EXPECT_EQ(a->GetYShift(), 0);
    ShiftRestsOfPair(*a, *b, false, 700);
    EXPECT_EQ(a->GetYShift(), 2);
    EXPECT_EQ(b->GetYShift(), -2);

    MultibarRest* m1 = v.Multibar(v.upper);
    MultibarRest* m2 = v.Multibar(v.lower);
    ShiftBarRestPair(*m1, *m2, false);
    EXPECT_EQ(m1->GetYShift(), 0);
    EXPECT_EQ(m2->GetYShift(), 0);
}

TEST(RestOffsets, RestAboveAndBelowANote)
{
    Voices v;
    SORest* rest = v.Rest(v.upper, NVQuarter);
    rest->SetYShift(6);
    ShiftRestAboveNote(*rest, 100, 100, 400);   // edges meet: one staff space up
    EXPECT_EQ(rest->GetYShift(), 2);
    ShiftRestAboveNote(*rest, 200, 100, 400);   // a whole staff space apart: back to 0
    EXPECT_EQ(rest->GetYShift(), 0);
    SORest* low = v.Rest(v.lower, NVQuarter);
    ShiftRestBelowNote(*low, 100, 151, 400);    // overlap of 51 hundredths: two spaces down
    EXPECT_EQ(low->GetYShift(), -4);
}
