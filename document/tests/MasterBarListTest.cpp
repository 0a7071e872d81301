#include "document/MasterBarList.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/BarlineKind.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/tests/DocumentTestSupport.h"
#include "testing/OwnBug.h"
#include "testing/RecordingUi.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

namespace {

const Meter k44(1, 4, 4);
const Meter k34(1, 3, 4);

// A piece of `count` bars in 4/4 with no staves.
std::unique_ptr<Piece> MakePiece(int count)
{
    auto piece = std::make_unique<Piece>(nullptr);
    piece->_barList.AppendBars(count, k44, Key(0));
    piece->_barList.RecomputeStartTimes();
    return piece;
}

// Bar indexes of the play order.
std::vector<int> Played(Piece& piece)
{
    std::vector<int> bars;
    for (const PlayOrderEntry& e : piece.BuildPlayOrder())
        bars.push_back(e.bar);
    return bars;
}

void AddVolta(Piece& piece, const char* text, int from, int to)
{
    ASSERT_TRUE(piece.AddVolta(std::make_unique<Volta>(text, from, to, false, false)));
}

} // namespace

TEST(MasterBarList, GetBarGivesTheEndBarAndWarnsOnlyPastIt)
{
    RecordingUi ui;
    SetUiServices(&ui);
    SetLanguage(kEnglish);
    auto piece = MakePiece(3);
    MasterBarList& bars = piece->_barList;
    EXPECT_EQ(bars.GetBar(3), bars.GetEndBar());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(bars.GetBar(4), bars.GetEndBar());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Barnumber overflow 4 "), std::string::npos);
    EXPECT_EQ(bars.GetBar(static_cast<unsigned>(-1)), bars.GetEndBar());
    EXPECT_THROW(bars.GetBarChecked(3), std::out_of_range);
    EXPECT_THROW(bars.GetBarChecked(-1), std::out_of_range);
    SetUiServices(nullptr);
}

TEST(MasterBarList, NumberingWithPickupsSplitBarsAndCounts)
{
    struct Case {
        const char* what;
        std::vector<int> actual;           // actual length of each bar, 0 for empty
        std::vector<int> barlines;         // barline type of each bar
        std::vector<int> barCounts;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"full bars", {3840, 3840, 3840}, {0, 0, 0}, {1, 1, 1}, {"1", "2", "3"}},
        {"pickup", {960, 3840, 3840}, {0, 0, 0}, {1, 1, 1}, {"0", "1", "2"}},
        {"pickup completed by the last bar", {960, 3840, 2880}, {0, 0, 0}, {1, 1, 1}, {"0", "1", "2a"}},
        {"first bar split behind a dotted barline", {960, 2880, 3840}, {0, 10, 0}, {1, 1, 1}, {"1a", "1b", "2"}},
        {"three-bar rest", {3840, 3840, 3840}, {0, 0, 0}, {1, 3, 1}, {"1", "2", "5"}},
        {"split bar inside", {3840, 1920, 1920, 3840}, {0, 0, 9, 0}, {1, 1, 1, 1}, {"1", "2a", "2b", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto piece = MakePiece(static_cast<int>(c.actual.size()));
        MasterBarList& bars = piece->_barList;
        for (int i = 0; i < bars.Count(); ++i) {
            bars[i]->_actualLength = c.actual[static_cast<size_t>(i)];
            bars[i]->_barlineType = static_cast<unsigned char>(c.barlines[static_cast<size_t>(i)]);
            bars[i]->_barCount = static_cast<int16_t>(c.barCounts[static_cast<size_t>(i)]);
            if (bars[i]->_actualLength)
                bars._lastContentBar = i;
        }
        bars.NumberBars();
        for (int i = 0; i < bars.Count(); ++i)
            EXPECT_EQ(bars[i]->GetNumberText(), c.numbers[static_cast<size_t>(i)]) << "bar " << i;
    }
}

TEST(MasterBarList, SingleIncompleteBarIsNumberedOne)
{
    auto piece = MakePiece(1);
    piece->_barList[0]->_actualLength = 960;
    piece->_barList._lastContentBar = 0;
    piece->_barList.NumberBars();
    EXPECT_EQ(piece->_barList[0]->_number, 1);
}

TEST(MasterBarList, StepsContinueNumbering)
{
    auto piece = MakePiece(3);
    piece->_barList[0]->SetStep(20);
    piece->_barList[2]->SetStep(5);
    piece->_barList.NumberBars();
    EXPECT_EQ(piece->_barList[0]->_number, 20);
    EXPECT_EQ(piece->_barList[1]->_number, 21);
    EXPECT_EQ(piece->_barList[2]->_number, 26);
    EXPECT_EQ(piece->_barList.FindBarByNumber(26, 0), 2);
    EXPECT_EQ(piece->_barList.FindBarCoveringNumber(99), -1);
}

TEST(MasterBarList, PlayOrderOfRepeatsVoltasAndJumps)
{
    struct Case {
        const char* what;
        int bars;
        std::vector<std::pair<int, int>> barlines;     // bar, type
        std::vector<std::tuple<const char*, int, int>> voltas;
        std::vector<std::pair<int, std::vector<uint16_t>>> fixed;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"no repeats", 3, {}, {}, {}, {0, 1, 2}},
        {"|: A B :| C", 3, {{2, 6}}, {}, {}, {0, 1, 0, 1, 2}},
        {"A |: B :| C", 3, {{1, 5}, {2, 6}}, {}, {}, {0, 1, 1, 2}},
        {"A B :| at the end", 2, {{2, 6}}, {}, {}, {0, 1, 0, 1}},
        {"|: A B |1. C :|2. D E", 5, {{3, 6}}, {{"1.", 2, 2}, {"2.", 3, 3}}, {}, {0, 1, 2, 0, 1, 3, 4}},
        {"|: A |1.-2. B :|3. C", 3, {{2, 6}}, {{"1.-2.", 1, 1}, {"3.", 2, 2}}, {}, {0, 1, 0, 1, 0, 2}},
        {"D.C. al fine by fixed lists", 3, {}, {}, {{2, {kJumpContinue, kJumpStop}}, {3, {0}}},
         {0, 1, 2, 0, 1}},
        {"endless jump stops at 20 per bar", 2, {}, {}, {{1, {0}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto piece = MakePiece(c.bars);
        for (auto [bar, type] : c.barlines)
            piece->_barList.GetBar(static_cast<unsigned>(bar))->_barlineType = static_cast<unsigned char>(type);
        for (auto [text, from, to] : c.voltas)
            AddVolta(*piece, text, from, to);
        for (const auto& [bar, codes] : c.fixed)
            piece->_barList.GetBar(static_cast<unsigned>(bar))->SetJumpListFixed(codes);
        const std::vector<int> order = Played(*piece);
        if (c.order.empty())
            EXPECT_EQ(order.size(), static_cast<size_t>(c.bars) * 20);
        else
            EXPECT_EQ(order, c.order);
    }
}

TEST(MasterBarList, PlayOrderTimesAndRepeatsOff)
{
    auto piece = MakePiece(3);
    piece->_barList[2]->_barlineType = 6;
    piece->_playSettings.playRepeats = false;
    const std::vector<PlayOrderEntry> order = piece->BuildPlayOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[2].startTime, 7680);
    piece->_playSettings.playRepeats = true;
    const std::vector<PlayOrderEntry> repeated = piece->BuildPlayOrder();
    ASSERT_EQ(repeated.size(), 5u);
    EXPECT_EQ(repeated[4].startTime, 4 * 3840);
}

TEST(MasterBarList, NegativeVoltaPassIsReported)
{
    auto piece = MakePiece(4);
    piece->_barList[3]->_barlineType = 6;
    AddVolta(*piece, "0.", 2, 2);
    const size_t before = TheProblemList().Count();
    Played(*piece);
    EXPECT_EQ(TheProblemList().Count(), before + 1);
}

TEST(MasterBarList, InsertAndDeleteKeepKeysJumpsAndFirstBar)
{
    auto piece = MakePiece(6);
    MasterBarList& bars = piece->_barList;
    for (int i = 3; i <= 6; ++i)
        bars[i]->_key = Key(2);
    bars.RepairKeys();
    bars[5]->SetJumpListFixed({4, kJumpContinue});
    bars.InsertBars(2, 2);
    EXPECT_EQ(bars.Count(), 8);
    EXPECT_EQ(bars[7]->GetJumpCodes(), (std::vector<uint16_t>{6, kJumpContinue}));
    EXPECT_TRUE(bars.CheckKeys());
    EXPECT_EQ(bars[5]->_key, Key(2));
    EXPECT_TRUE(bars[5]->_keyChange);

    bars.DeleteBars(0, 2);
    EXPECT_EQ(bars.Count(), 6);
    EXPECT_EQ(bars[0]->_firstBar, 1);
    EXPECT_TRUE(bars.CheckKeys());
    EXPECT_EQ(bars[5]->GetJumpCodes(), (std::vector<uint16_t>{4, kJumpContinue}));

    bars.DeleteBars(3, 1);   // the bar with the key change goes
    EXPECT_TRUE(bars.CheckKeys());
    EXPECT_EQ(bars[3]->_key, Key(2));
    EXPECT_TRUE(bars[3]->_keyChange);
}

TEST(MasterBarList, KeyRepairReportsOnce)
{
    auto piece = MakePiece(3);
    piece->_barList[1]->_previousKey = Key(4);
    const size_t before = TheProblemList().Count();
    piece->_barList.CheckAndRepairKeys();
    EXPECT_EQ(TheProblemList().Count(), before + 1);
    EXPECT_TRUE(piece->_barList.CheckKeys());
    piece->_barList.CheckAndRepairKeys();
    EXPECT_EQ(TheProblemList().Count(), before + 1);
}

// An import appends each bar with its own key and meter; the end bar goes on with the last
// one's, so that bars put in at the end need no repair (which reported a problem and left the
// end bar a change of key).
TEST(MasterBarList, BarsAppendedWithTheirOwnKeyAndMeterLeaveTheEndBarContinuingThem)
{
    auto piece = MakePiece(2);
    MasterBarList& bars = piece->_barList;
    bars.AppendBarWith(0, Key(2), k34);
    EXPECT_TRUE(bars.CheckKeys());
    bars.AppendBars(1, k44, Key(-1));
    EXPECT_TRUE(bars.CheckKeys());
    const MasterBar& end = *bars.GetEndBar();
    EXPECT_EQ(end._key, Key(-1));
    EXPECT_FALSE(end._keyChange);
    EXPECT_EQ(end._meter, k44);
    EXPECT_FALSE(end._meterChange);

    const size_t before = TheProblemList().Count();
    bars.InsertBars(bars.Count(), 1);
    EXPECT_EQ(TheProblemList().Count(), before);
    EXPECT_EQ(bars[bars.Count() - 1]->_key, Key(-1));
    EXPECT_FALSE(bars.GetEndBar()->_keyChange);
}

TEST(MasterBarList, TimesAndMeters)
{
    auto piece = MakePiece(3);
    MasterBarList& bars = piece->_barList;
    bars[1]->SetMeter(k34);
    bars[1]->_meterChange = true;
    bars.RecomputeStartTimes();
    EXPECT_EQ(bars[2]->_startTime, 3840 + 2880);
    EXPECT_EQ(bars.FindBarAtTime(3840), (std::pair<int, int>{1, 0}));
    EXPECT_EQ(bars.FindBarAtTime(4000), (std::pair<int, int>{1, 160}));
    EXPECT_EQ(bars.CollectMeters().size(), 2u);
    EXPECT_EQ(bars.DumpMetersText().substr(0, 32), "0: Meter 4/4, Duration 3840\n1: M");
}

TEST(MasterBarList, BinaryRoundTrip)
{
    auto piece = MakePiece(4);
    piece->_barList[2]->_barlineType = 5;
    piece->_barList[3]->SetJumpListFixed({0, kJumpStop});
    piece->_barList.GetEndBar()->_barlineType = 6;
    piece->_barList.NumberBars();
    const std::string bytes = WriteBytes(piece->_barList);
    auto other = MakePiece(1);
    EXPECT_EQ(ReadBytes(other->_barList, bytes), 0);
    EXPECT_EQ(other->_barList.Count(), 4);
    EXPECT_EQ(other->_barList[0]->_firstBar, 1);
    EXPECT_EQ(WriteBytes(other->_barList), bytes);
}

TEST(Piece, BarLimitLowersTheCountWithTheMessage)
{
    RecordingUi ui;
    SetUiServices(&ui);
    SetLanguage(kEnglish);
    auto piece = MakePiece(Piece::kMaxBars - 2);
    int count = 5;
    EXPECT_EQ(piece->CheckBarLimit(count), 1);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Maximum 10000 bars possible."), std::string::npos);
    EXPECT_TRUE(piece->AppendBars(5));
    EXPECT_EQ(piece->NumBars(), Piece::kMaxBars);
    EXPECT_FALSE(piece->AppendBars(1));
    EXPECT_EQ(piece->NumBars(), Piece::kMaxBars);
    SetUiServices(nullptr);
}

TEST(Piece, InsertingAndDeletingBarsMovesVoltas)
{
    auto piece = MakePiece(6);
    AddVolta(*piece, "1.", 3, 3);
    AddVolta(*piece, "2.", 4, 4);
    piece->_barList[4]->_barlineType = 6;
    EXPECT_TRUE(piece->InsertBars(1, 2));
    EXPECT_EQ(piece->_voltas[0]->_fromBar, 5);
    EXPECT_EQ(piece->_voltas[1]->_toBar, 6);
    EXPECT_EQ(piece->_barList[6]->_barlineType, 6);
    piece->DeleteBars(5, 1);
    ASSERT_EQ(piece->_voltas.size(), 1u);
    EXPECT_EQ(piece->_voltas[0]->_fromBar, 5);
    EXPECT_FALSE(piece->DeleteVoltaAtBar(0));
    EXPECT_TRUE(piece->DeleteVoltaAtBar(5));
    EXPECT_THROW(piece->DeleteBars(3, 10), std::out_of_range);
    EXPECT_OWN_BUG(piece->GetStaff(0));
}

TEST(Piece, TempoListKeepsOneEntryPerPosition)
{
    auto piece = MakePiece(4);
    piece->SetTempoChange(400000, {2, 0});
    piece->SetTempoChange(600000, {1, 960});
    piece->SetTempoChange(450000, {2, 0});
    ASSERT_EQ(piece->_tempoChanges.size(), 2u);
    EXPECT_EQ(piece->_tempoChanges[0].position, (BarTime{1, 960}));
    EXPECT_EQ(piece->_tempoChanges[1].tempo, 450000);
    EXPECT_EQ(piece->_playSettings.tempo, 500000);
    piece->SetTempoChange(300000, {0, 0});
    EXPECT_EQ(piece->_playSettings.tempo, 300000);
    piece->RemoveTempoChange(1, {2, 0});
    EXPECT_EQ(piece->_tempoChanges.size(), 3u);
    piece->RemoveTempoChange(450000, {2, 0});
    EXPECT_EQ(piece->_tempoChanges.size(), 2u);
    piece->DeleteTempoChanges();
    EXPECT_TRUE(piece->_tempoChanges.empty());
}

TEST(Piece, BreakWishesByDisplayedNumbers)
{
    auto piece = MakePiece(14);
    piece->_barList.NumberBars();
    piece->_barList[6]->SetNumberParts(7, 2, 0);
    piece->_barList[7]->SetNumberParts(7, 2, 1);
    std::vector<int> bars;
    piece->ParseBarList("3, 7b;12 99", bars);
    EXPECT_EQ(bars, (std::vector<int>{2, 7, 11, -1}));
    piece->SetBreakWishes("3 12 99", "7b");
    bars.clear();
    piece->CollectBreakWishes(bars);
    EXPECT_EQ(bars, (std::vector<int>{2, -7, 11}));
}

TEST(Piece, PlayOrderAsText)
{
    SetLanguage(kEnglish);
    auto piece = MakePiece(6);
    piece->_barList.NumberBars();
    piece->_barList[4]->_barlineType = 6;
    AddVolta(*piece, "1.", 2, 3);
    AddVolta(*piece, "2.", 4, 5);
    EXPECT_TRUE(piece->PlayOrderEquals({1, 2, 3, 4, 1, 2, 5, 6}));
    EXPECT_FALSE(piece->PlayOrderEquals({0, 1, 2, 3, 0, 1, 4, 5}));
    EXPECT_EQ(piece->PlayOrderText(), "Order of played bars:\n\n1 - 4 \n1 2  => 5 6 ");
}

TEST(Piece, DeletingBarsJoinsTheBarlinesThatMeet)
{
    for (auto [choice, expected] : {std::pair{0, 7}, {1, 6}, {2, 5}}) {
        SCOPED_TRACE(choice);
        auto piece = MakePiece(8);
        piece->_barList[3]->_barlineType = 6;
        piece->_barList[5]->_barlineType = 5;
        piece->DeleteBars(3, 2, choice);
        EXPECT_EQ(piece->NumBars(), 6);
        EXPECT_EQ(piece->_barList[3]->_barlineType, expected);
    }
    auto piece = MakePiece(5);
    piece->_barList.GetEndBar()->_barlineType = 3;
    piece->_barList[3]->_barlineType = 1;
    piece->DeleteBars(3, 2, 2);
    EXPECT_EQ(piece->_barList.GetEndBar()->_barlineType, 3);
    piece->DeleteBars(0, 3);
    EXPECT_EQ(piece->NumBars(), 3);   // a piece keeps its bars rather than lose them all
    EXPECT_EQ(BarlineKind::Combine(0, 7), 5);
    EXPECT_EQ(BarlineKind::Split(7), (std::pair<int, int>{6, 5}));
    EXPECT_EQ(BarlineKind::Combine(2, 1), 1);
}

TEST(Piece, StaffAndVoiceLimitsNameTheirLimit)
{
    SetLanguage(kEnglish);
    auto piece = MakePiece(2);
    EXPECT_TRUE(piece->CheckStaffLimits(128).ok);
    const CommentedBool staves = piece->CheckStaffLimits(129);
    EXPECT_FALSE(staves.ok);
    EXPECT_EQ(staves.comment, "Maximum 128 staves possible!");
    MasterStaff* staff = piece->AppendStaff();
    EXPECT_EQ(staff->NumBars(), 2);
    EXPECT_EQ(piece->IndexOfStaff(staff), 0);
    EXPECT_EQ(staff->GetIndex(), 0);
}

TEST(Piece, CuttingEmptyBarsOfAPieceWithoutEvents)
{
    auto piece = MakePiece(12);
    AddVolta(*piece, "1.", 8, 9);
    AddVolta(*piece, "2.", 10, 11);
    EXPECT_TRUE(piece->CutEmptyBars(true));
    EXPECT_EQ(piece->NumBars(), 11);
    ASSERT_EQ(piece->_voltas.size(), 1u);   // the volta reaching past the cut goes
    EXPECT_EQ(piece->_voltas[0]->_toBar, 9);
    EXPECT_TRUE(piece->CutEmptyBars(false));
    EXPECT_EQ(piece->NumBars(), 1);
    EXPECT_FALSE(piece->CutEmptyBars(false));
}
