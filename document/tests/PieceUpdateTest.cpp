#include "document/Piece.h"
#include "document/PieceFormatter.h"

#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "testing/RecordingUi.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<Piece> PieceWithVoices(int staves, int bars = 3)
{
    auto piece = std::make_unique<Piece>(nullptr);
    piece->_barList.AppendBars(bars, Meter(1, 4, 4), Key(0));
    for (int i = 0; i < staves; ++i)
        piece->AppendStaffWithVoice(1);
    return piece;
}

// Records the passes in order; clears nothing unless told.
class RecordingFormatter : public PieceFormatter
{
public:
    void PrepareFormatting(Piece&) override { calls += "prepare "; }
    void FormatSingleSystem(Piece&) override { calls += "single "; }
    void FormatToLines(Piece& piece) override
    {
        calls += "lines ";
        if (clearLikeTheLayout)
            piece.ClearUpdateFlags(44);
    }
    void BreakIntoPages(Piece&) override { calls += "pages "; }
    void CheckSystems(const Piece&) const override { checks += "systems "; }
    void CheckPageFrames(const Piece&) const override { checks += "frames "; }

    std::string calls;
    mutable std::string checks;
    bool clearLikeTheLayout = false;
};

std::string Groups(const StaffGrouping& g)
{
    std::string out;
    for (const StaffGroup& x : g._groups)
        out += std::to_string(x.first) + "-" + std::to_string(x.last) + " ";
    return out;
}

} // namespace

TEST(PieceUpdateFlags, SetClearAndTest)
{
    Piece piece(nullptr);
    EXPECT_EQ(piece._updateFlags, 61);
    piece.ClearUpdateFlags(0xff);
    piece.SetUpdateFlags(8);
    EXPECT_TRUE(piece.TestUpdateFlags(12));
    EXPECT_FALSE(piece.TestUpdateFlags(4));
    piece.SetUpdateFlags(0x180);   // only the low eight bits count
    EXPECT_EQ(piece._updateFlags, 0x88);
    EXPECT_TRUE(piece.TestUpdateFlags(-1));
}

TEST(PieceUpdateFlags, HeadlessFormatOfANewPieceLeavesOnlyThePageBreaking)
{
    auto piece = PieceWithVoices(1);
    piece->_location.Set(2, 3);
    piece->Format();
    EXPECT_EQ(piece->_updateFlags, Piece::kPages);
    EXPECT_EQ(piece->_location.begin, -1);
    EXPECT_EQ(piece->_location.end, -1);
}

TEST(PieceUpdateFlags, FormatRunsOnlyThePassesTheFlagsAskFor)
{
    struct Case
    {
        const char* name;
        int flags;
        bool rollView;
        const char* calls;
        int after;   // with passes that clear nothing themselves
    };
    const Case cases[] = {
        {"new piece", 61, false, "prepare lines ", 1 | 16},
        {"justify only: bit 8 is left to the line formatting", 8, false, "lines ", 8},
        {"line breaks", 4 | 8, false, "lines ", 0},
        {"bar preparation only", 32, false, "prepare ", 0},
        {"roll view breaks no lines", 4 | 8 | 32, true, "prepare single ", 4 | 8},
        {"nothing to do", 16, false, "", 16},
    };
    for (const Case& c : cases) {
        RecordingFormatter recorder;
        ScopedPieceFormatter installed(&recorder);
        Piece piece(nullptr);
        piece._updateFlags = static_cast<unsigned char>(c.flags);
        piece._rollView = c.rollView;
        piece.Format();
        EXPECT_EQ(recorder.calls, c.calls) << c.name;
        EXPECT_EQ(piece._updateFlags, c.after) << c.name;
    }
}

TEST(PieceUpdateFlags, HeadlessPassesClearWhatTheyConsume)
{
    PieceFormatter headless;
    ScopedPieceFormatter installed(&headless);
    Piece roll(nullptr);
    roll._rollView = true;
    roll._updateFlags = 4 | 8 | 32;
    roll.Format();
    EXPECT_EQ(roll._updateFlags, 8);   // the single system leaves bit 8

    Piece kept(nullptr);
    kept._keepLineBreaks = true;
    kept._updateFlags = 1 | 2 | 4 | 8;
    kept.Format();
    EXPECT_EQ(kept._updateFlags, 1 | 2);   // no new line breaking, so no page breaking either

    Piece pages(nullptr);
    pages._updateFlags = 16;
    ThePieceFormatter().BreakIntoPages(pages);
    EXPECT_EQ(pages._updateFlags, 0);
}

TEST(PieceUpdateFlags, PassesATestInstallsLeaveTheFormattingMembersToTheLayout)
{
    RecordingFormatter recorder;
    ScopedPieceFormatter installed(&recorder);
    auto piece = PieceWithVoices(1, 6);
    piece->PrepareFormatting();
    piece->FormatToLines();
    EXPECT_EQ(recorder.calls, "");
    EXPECT_GT(piece->NumSystems(), 0);
    EXPECT_EQ(piece->GetAllLineBarCounts().size(), static_cast<size_t>(piece->NumSystems()));
}

TEST(PieceUpdateFlags, ReformatAndPageFormatChange)
{
    RecordingFormatter recorder;
    recorder.clearLikeTheLayout = true;
    ScopedPieceFormatter installed(&recorder);
    Piece piece(nullptr);
    piece._updateFlags = 0;
    piece.Reformat();
    EXPECT_EQ(recorder.calls, "lines ");
    EXPECT_EQ(piece._updateFlags, 0);

    piece.OnPageFormatChanged();
    EXPECT_EQ(piece._updateFlags, 60);
}

TEST(PieceUpdateFlags, RebuildRefreshesTheDerivedData)
{
    auto piece = PieceWithVoices(3);
    piece->GetStaff(1)->SetSize(900, 2);
    piece->_bracketGroup->Clear();
    piece->_bracketGroup->Add(0, 2);
    piece->_updateFlags = 0;
    piece->_midiTracksValid = true;
    piece->_activeStaff = 7;
    piece->GetBarList().GetBar(1)->_rehearsalMark = 5;
    piece->_rehearsalStyle.start = 1;
    for (MasterStaff* s : piece->_staves) {
        s->_shownVoices.clear();
        s->ClearUpdateFlags(0xff);
    }

    piece->Rebuild();

    EXPECT_TRUE(piece->TestUpdateFlags(60));
    EXPECT_TRUE(piece->TestUpdateFlags(Piece::kPages));
    EXPECT_FALSE(piece->_midiTracksValid);
    EXPECT_EQ(piece->_activeStaff, 0);
    EXPECT_EQ(piece->GetBarList().GetBar(1)->_rehearsalMark, 1);
    EXPECT_EQ(piece->_refStaff, 1);
    EXPECT_EQ(piece->_bracketGroup->_groups[0].maxsize, 1);
    for (int s = 0; s < 3; ++s) {
        const MasterStaff* staff = piece->GetStaff(s);
        ASSERT_EQ(staff->_shownVoices.size(), 1u) << s;
        EXPECT_EQ(staff->_shownVoices[0], staff->_voices[0]);
        EXPECT_TRUE(staff->TestUpdateFlags(16 | 64));
    }
}

TEST(PieceUpdateFlags, ShownVoicesFollowTheVoicesStaffRange)
{
    auto piece = PieceWithVoices(3);
    EXPECT_FALSE(piece->RebuildShownVoices());   // no voice asks for it after the first rebuild
    Voice* v = piece->GetStaff(0)->_voices[0];
    v->_highestStaff = 5;    // beyond the last staff
    v->SetUpdateFlags(1);
    EXPECT_TRUE(piece->RebuildShownVoices());
    EXPECT_EQ(v->_highestStaff, 2);
    EXPECT_EQ(piece->GetStaff(2)->_shownVoices.size(), 2u);
    EXPECT_FALSE(v->TestUpdateFlags(1));
}

TEST(PieceUpdateFlags, ConsistencyCheckTracesAndChangesNothing)
{
    std::string trace;
    ScopedDebugOutput out([&trace](const char* text) { trace += text; });
    RecordingFormatter recorder;
    ScopedPieceFormatter installed(&recorder);
    auto piece = PieceWithVoices(2);
    trace.clear();   // making the piece may trace its font set-up; only the check counts here
    piece->_updateFlags = 0;
    piece->CheckConsistency();
    EXPECT_EQ(recorder.checks, "systems frames ");
    EXPECT_EQ(trace, "");

    piece->_updateFlags = 16 | 32;
    piece->GetStaff(1)->_voices[0]->_staffIndex = 9;
    piece->GetBarList().GetBar(2)->_barlineGroup = 4;
    recorder.checks.clear();
    piece->CheckConsistency();
    EXPECT_EQ(recorder.checks, "");   // systems and frames are not up to date
    EXPECT_NE(trace.find("Voice 1: staff index 9 outside the 2 staves"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Bar 2: barline grouping 4 of 1"), std::string::npos) << trace;
    EXPECT_EQ(piece->_updateFlags, 16 | 32);
    EXPECT_EQ(piece->GetStaff(1)->_voices[0]->_staffIndex, 9);
    piece->GetStaff(1)->_voices[0]->_staffIndex = 1;
}

// -- grouping operations of the piece

TEST(PieceGroupingOps, AddGroupsOnlyToFreeStaves)
{
    auto piece = PieceWithVoices(4);
    piece->_bracketGroup->Clear();
    EXPECT_TRUE(piece->AddStaffGroup(1, 0));
    EXPECT_FALSE(piece->AddStaffGroup(1, 0));
    EXPECT_TRUE(piece->IsStaffInGroup(1, 0));
    EXPECT_FALSE(piece->IsStaffInGroup(1, 1));
    EXPECT_TRUE(piece->AddStaffGroupRange(2, 3, 1));
    EXPECT_FALSE(piece->AddStaffGroupRange(2, 2, 1));
    EXPECT_FALSE(piece->AddStaffGroupRange(3, 5, 0));   // beyond the last staff
    EXPECT_TRUE(piece->AddStaffGroupSingle(0, 5));       // any other value: the brace grouping
    EXPECT_EQ(Groups(*piece->_bracketGroup), "1-1 ");
    EXPECT_EQ(Groups(*piece->_braceGroup), "2-3 0-0 ");
}

TEST(PieceGroupingOps, BarlineGroupingsRebuiltFromBracketsAndBraces)
{
    auto piece = PieceWithVoices(4);
    piece->_vBarlineGroups.push_back(std::make_unique<StaffGrouping>());
    piece->_bracketGroup->Clear();
    piece->_braceGroup->Clear();
    piece->RebuildBarlineGroupings();
    EXPECT_EQ(Groups(*piece->_vBarlineGroups[0]), "0-3 ");
    EXPECT_EQ(Groups(*piece->_vBarlineGroups[1]), "0-3 ");

    piece->_bracketGroup->Add(0, 1);
    piece->_braceGroup->Add(1, 2);   // overlaps the bracket: left out
    piece->RebuildBarlineGroupings();
    EXPECT_EQ(Groups(*piece->_vBarlineGroups[0]), "0-1 2-2 3-3 ");
    EXPECT_EQ(Groups(*piece->_vBarlineGroups[1]), "0-1 2-2 3-3 ");
}

TEST(PieceGroupingOps, GroupSpansClampedToTheStaves)
{
    auto piece = PieceWithVoices(3);
    piece->GetStaff(0)->_group = 5;
    piece->GetStaff(1)->_group = -1;
    piece->GetStaff(2)->_group = 2;
    piece->ClampStaffGroupSpans();
    EXPECT_EQ(piece->GetStaff(0)->_group, 2);
    EXPECT_EQ(piece->GetStaff(1)->_group, 0);
    EXPECT_EQ(piece->GetStaff(2)->_group, 0);
}

TEST(PieceGroupingOps, StaffFactorsFromTheDistances)
{
    auto piece = PieceWithVoices(2);
    MasterStaff* a = piece->GetStaff(0);
    MasterStaff* b = piece->GetStaff(1);
    a->_size = b->_size = 700;
    a->_height = b->_height = 700;
    b->_dy = 2100;
    a->_dy = 0;
    piece->UpdateStaffFactors();
    EXPECT_FLOAT_EQ(b->_fac, 2.0f);   // (2100 - 700) / 700
    b->_dy = 2099;
    piece->UpdateStaffFactors();
    EXPECT_FLOAT_EQ(b->_fac, 1.0f);   // integer division
    EXPECT_EQ(b->_y, 2099);
}

TEST(PieceGroupingOps, InsertingAStaffJoinsTheGroupOfTheStaffItDisplaces)
{
    RecordingUi ui;
    ScopedUi installed(&ui);
    auto piece = PieceWithVoices(4);
    piece->_vBarlineGroups.front()->_groups.clear();
    piece->_vBarlineGroups.front()->Add(0, 1);
    piece->_vBarlineGroups.front()->Add(2, 3);
    piece->InsertStaff(2);
    EXPECT_EQ(Groups(*piece->_vBarlineGroups.front()), "0-1 2-4 ");

    ui.shift = true;
    auto shifted = PieceWithVoices(4);
    shifted->_vBarlineGroups.front()->_groups.clear();
    shifted->_vBarlineGroups.front()->Add(0, 1);
    shifted->_vBarlineGroups.front()->Add(2, 3);
    shifted->InsertStaff(2);
    EXPECT_EQ(Groups(*shifted->_vBarlineGroups.front()), "0-2 3-4 ");
}

TEST(PieceGroupingOps, StaffFlagsProcessed)
{
    auto piece = PieceWithVoices(2);
    MasterStaff* pitched = piece->GetStaff(0);
    MasterStaff* drums = piece->GetStaff(1);
    drums->_type = 1;
    for (MasterStaff* s : {pitched, drums}) {
        s->ClearUpdateFlags(0xff);
        s->SetUpdateFlags(MasterStaff::kClefChange | MasterStaff::kStaffSteps | MasterStaff::kAccidentals);
    }
    piece->ProcessStaffFlags();
    EXPECT_FALSE(pitched->TestUpdateFlags(MasterStaff::kClefChange | MasterStaff::kStaffSteps |
                                          MasterStaff::kAccidentals));
    EXPECT_FALSE(drums->TestUpdateFlags(MasterStaff::kClefChange | MasterStaff::kStaffSteps |
                                        MasterStaff::kAccidentals));
}

TEST(PieceUpdateFlags, PageFormatChangeReachesThePieceAsAnElement)
{
    Piece piece(nullptr);
    piece._updateFlags = 0;
    VListElement& element = piece;
    element.OnPageFormatChanged(19000, 27000);
    EXPECT_EQ(piece._updateFlags, 60);
}
