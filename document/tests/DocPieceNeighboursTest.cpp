// DocPieceNeighboursTest.cpp: the piece after the active one on the pages, the staff and voice
// room of joins, the active piece after removals, the document's own staff grid, and the header
// texts of pieces read from text arranged once.
#include "core/text/Language.h"
#include "document/DocCommandMethods.h"
#include "document/UndoRecords.h"
#include "document/tests/PieceOxelFixture.h"
#include "document/VListElement.h"
#include "testing/RecordingUi.h"
#include "text/BarText.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string DocPieceNeighboursOneStaff(const char* name)
{
    return OneStaffPiece(name, " 1c |");
}

} // namespace

// -- the piece after the active one

TEST(DocPieceNeighbours, TheNextPieceIsTheOneThePagesShowNext)
{
    PieceFromOxel f(DocPieceNeighboursOneStaff("A") + "VSkip 5mm\n" + DocPieceNeighboursOneStaff("B") + DocPieceNeighboursOneStaff("C"));
    ASSERT_EQ(f.doc.NumPieces(), 3);
    struct Case
    {
        int active;
        int next;
    };
    // A skip between two pieces is passed over; the last piece has none after it.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, -1}}) {
        f.doc.SetActivePiece(c.active);
        EXPECT_EQ(f.doc.NextPieceOnPages(), c.next) << c.active;
    }
    // The pages' order counts, not the order of the piece list: C now stands before B.
    MoveInVList(f.doc, f.doc.GetPiece(2), f.doc.FindVListIndexOfPiece(f.doc.GetPiece(1)));
    f.doc.SetActivePiece(0);
    EXPECT_EQ(f.doc.NextPieceOnPages(), 2);
    f.doc.SetActivePiece(2);
    EXPECT_EQ(f.doc.NextPieceOnPages(), 1);
    f.doc.SetActivePiece(1);
    EXPECT_EQ(f.doc.NextPieceOnPages(), -1);
}

TEST(DocPieceNeighbours, NoActivePieceHasNoNextPiece)
{
    Doc doc;
    EXPECT_EQ(doc.GetActivePieceIndex(), -1);
    EXPECT_EQ(doc.NextPieceOnPages(), -1);
}

TEST(DocPieceNeighbours, TheJoinCommandsTakeThePieceThePagesShowNext)
{
    SetLanguage(0);
    AnsweringUi ui;
    ScopedUi hook(&ui);
    // Stacking in a document of two pieces.
    {
        PieceFromOxel f(DocPieceNeighboursOneStaff("A") + DocPieceNeighboursOneStaff("B"));
        MoveInVList(f.doc, f.doc.GetPiece(1), 0);   // B stands first on the pages
        f.doc.SetActivePiece(1);
        ASSERT_TRUE(f.doc.JoinVertically(2).ok);
        ASSERT_EQ(f.doc.NumPieces(), 1);
        ASSERT_EQ(f.doc.GetPiece(0)->NumStaves(), 2);
        EXPECT_EQ(f.doc.GetPiece(0)->GetStaff(0)->_name, "B");
        EXPECT_EQ(f.doc.GetPiece(0)->GetStaff(1)->_name, "A");
    }
    // Appending: the last piece on the pages has nothing to join.
    {
        PieceFromOxel f(DocPieceNeighboursOneStaff("A") + DocPieceNeighboursOneStaff("B"));
        f.doc.SetActivePiece(1);
        int count = 2;
        const CommentedInt none = DocCommands::JoinWithNextPiece(f.doc, count, 0);
        EXPECT_EQ(none.code, 3);
        EXPECT_EQ(none.comment, "There is no piece following the active piece.");
        DocCommands::JoinWithNextPieceH(f.doc);
        EXPECT_EQ(f.doc.NumPieces(), 2);
        f.doc.SetActivePiece(0);
        ASSERT_EQ(DocCommands::JoinWithNextPiece(f.doc, count, 0).code, 0);
        ASSERT_EQ(f.doc.NumPieces(), 1);
        EXPECT_EQ(f.doc.GetPiece(0)->NumBars(), 2);
    }
}

// -- room for staves and voices

TEST(DocPieceNeighbours, StaffAndVoiceRoomOfOnePieceAndOfARun)
{
    SetLanguage(0);
    PieceFromOxel f(DocPieceNeighboursOneStaff("A") + DocPieceNeighboursOneStaff("B"));
    Piece& a = f.P(0);
    // a: 1 staff, 1 voice
    struct Case
    {
        int staves;
        int voices;
        bool ok;
        const char* comment;
    };
    const Case cases[] = {
        {127, -1, true, ""},
        {128, -1, false, "Maximum 128 staves possible!"},
        {1, 127, true, ""},
        {1, 128, false, "Maximum 128 voices possible!"},
        {127, 128, false, "Maximum 128 voices possible!"},
        {128, 128, false, "Maximum 128 staves possible!"},   // the staves are asked first
        {3, 1, true, ""},                                   // every staff brings a voice
        {127, 0, true, ""},
    };
    for (const Case& c : cases) {
        const CommentedBool room = a.CheckStaffLimits(c.staves, c.voices);
        EXPECT_EQ(room.ok, c.ok) << c.staves << " " << c.voices;
        EXPECT_EQ(room.comment, c.comment) << c.staves << " " << c.voices;
    }
}

TEST(DocPieceNeighbours, AJoinPastTheVoiceLimitChangesNeitherPiece)
{
    SetLanguage(0);
    PieceFromOxel f(DocPieceNeighboursOneStaff("A") + DocPieceNeighboursOneStaff("B"));
    Piece& a = f.P(0);
    Piece& b = f.P(1);
    // b: 2 staves holding 127 voices; a has one.
    b.AppendStaffWithVoice(1);
    while (b.NumVoices() < 128)
        b.AddVoice(1);
    ASSERT_EQ(b.NumVoices(), 128);
    ASSERT_EQ(b.NumStaves(), 2);
    const std::string before = PieceOxel(a);
    const CommentedBool direct = a.AppendStavesOf(b);
    EXPECT_FALSE(direct.ok);
    EXPECT_EQ(direct.comment, "Maximum 128 voices possible!");
    EXPECT_EQ(PieceOxel(a), before);
    EXPECT_EQ(b.NumStaves(), 2);

    f.doc.SetActivePiece(0);
    const CommentedBool stacked = f.doc.JoinVertically(2);
    EXPECT_FALSE(stacked.ok);
    EXPECT_EQ(stacked.comment, "Maximum 128 voices possible!");
    EXPECT_EQ(f.doc.NumPieces(), 2);
    EXPECT_EQ(PieceOxel(a), before);
}

// -- the active piece after removals

TEST(DocPieceNeighbours, TheActivePieceAfterADetach)
{
    struct Case
    {
        int pieces;
        int active;
        int removed;
        int activeAfter;
    };
    // The piece before a removed active one takes over; for the first, the one after it.
    const Case cases[] = {
        {3, 1, 1, 0}, {3, 0, 0, 0}, {3, 2, 2, 1}, {3, 2, 0, 1}, {3, 0, 2, 0}, {3, 1, 2, 1}, {1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < c.pieces; ++i)
            text += DocPieceNeighboursOneStaff(std::string(1, static_cast<char>('A' + i)).c_str());
        PieceFromOxel f(text);
        f.doc.SetActivePiece(c.active);
        f.doc._activePiece.index = c.active;
        std::unique_ptr<Piece> removed = f.doc.RemovePieceAt(c.removed);
        ASSERT_NE(removed, nullptr);
        EXPECT_FALSE(removed->_isActive);
        EXPECT_EQ(f.doc.GetActivePieceIndex(), c.activeAfter)
            << c.pieces << " " << c.active << " " << c.removed;
        for (int i = 0; i < f.doc.NumPieces(); ++i)
            EXPECT_EQ(f.doc.GetPiece(i)->_isActive, i == c.activeAfter) << i;
    }
}

TEST(DocPieceNeighbours, NormalizingTheActivePiece)
{
    struct Case
    {
        int index;
        int after;
    };
    // Past the end starts again at the first piece; below 0 is the first piece too.
    for (const Case& c : {Case{7, 0}, Case{3, 0}, Case{-1, 0}, Case{2, 2}, Case{1, 1}}) {
        PieceFromOxel f(DocPieceNeighboursOneStaff("A") + DocPieceNeighboursOneStaff("B") + DocPieceNeighboursOneStaff("C"));
        f.doc._activePiece.index = c.index;
        f.doc.NormalizeActivePiece();
        EXPECT_EQ(f.doc.GetActivePieceIndex(), c.after) << c.index;
        for (int i = 0; i < f.doc.NumPieces(); ++i)
            EXPECT_EQ(f.doc.GetPiece(i)->_isActive, i == c.after) << c.index << " " << i;
    }
    Doc empty;
    empty._activePiece.index = 4;
    empty.NormalizeActivePiece();
    EXPECT_EQ(empty.GetActivePieceIndex(), -1);
}

// -- the staff grid belongs to its document

TEST(DocPieceNeighbours, EachDocumentKeepsItsOwnStaffGrid)
{
    PieceFromOxel a("StaffGrid{ active=1 halfspace=1 }\n" + DocPieceNeighboursOneStaff("A"));
    PieceFromOxel b(DocPieceNeighboursOneStaff("B"));
    EXPECT_TRUE(a.doc._staffGrid.active);
    EXPECT_TRUE(a.doc._staffGrid.halfspace);
    EXPECT_FALSE(a.doc._staffGrid.visible);
    // Reading another document leaves the first one's grid alone.
    EXPECT_EQ(b.doc._staffGrid, StaffGrid());
    EXPECT_TRUE(a.doc._staffGrid.active);

    // The settings dialogs' record carries it both ways.
    DocData record;
    a.doc.GetDocData(record);
    EXPECT_EQ(record.staffGrid, a.doc._staffGrid);
    b.doc.SetDocData(record);
    EXPECT_EQ(b.doc._staffGrid, a.doc._staffGrid);
}

// -- header texts of pieces read from text

namespace {

const char kHeaderPiece[] =
    "Music TitleLayout{TOP={title} BOTTOM={subtitle copyright}}\n"
    "Set postspacing 1 Set preCopyrightSpace 700 Set title {Song} Set subtitle {Second line}"
    " Set copyright {(c) me}\n"
    "Voice c d e f | End\nEnd\n";

struct HeaderState
{
    int height;
    std::vector<CPoint> positions;
    bool operator==(const HeaderState&) const = default;
};

HeaderState HeaderOf(const Piece& piece)
{
    HeaderState state{piece._header.height, {}};
    for (int slot = 0; slot < PieceHeader::kCount; ++slot)
        if (const TextObject* text = piece.GetPieceText(slot))
            state.positions.push_back(text->GetPos());
    return state;
}

int ReadWith(Doc& doc, const std::string& text, bool keepLayout)
{
    std::istringstream stream(text);
    ParserInput input = ParserInput::Text(&stream);
    DocParser reader(&input, nullptr, &doc, nullptr);
    return reader.Parse(keepLayout);
}

} // namespace

TEST(DocPieceNeighbours, HeaderTextsComeOutTheSameWhoeverArrangesThem)
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc kept, rebuilt;
    ASSERT_EQ(ReadWith(kept, kHeaderPiece, true), DocParser::kReadToEnd);
    ASSERT_EQ(ReadWith(rebuilt, kHeaderPiece, false), DocParser::kReadToEnd);
    const HeaderState arrangedAtEnd = HeaderOf(*kept.GetPiece(0));
    EXPECT_GT(arrangedAtEnd.height, 0);
    ASSERT_EQ(arrangedAtEnd.positions.size(), 3u);
    EXPECT_EQ(arrangedAtEnd.positions[0].y, 0);   // the title tops the header
    EXPECT_EQ(HeaderOf(*rebuilt.GetPiece(0)), arrangedAtEnd);
    // A rebuild afterwards changes nothing more.
    kept.GetPiece(0)->Rebuild();
    EXPECT_EQ(HeaderOf(*kept.GetPiece(0)), arrangedAtEnd);
}

TEST(DocPieceNeighbours, AReadThatStopsEarlyStillArrangesTheHeadersOfItsFinishedPieces)
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc whole, stopped;
    ASSERT_EQ(ReadWith(whole, kHeaderPiece, true), DocParser::kReadToEnd);
    // The second piece never ends: the read stops without the rebuild of a whole read.
    ASSERT_EQ(ReadWith(stopped, std::string(kHeaderPiece) + "Music\nVoice c d |\n", false), DocParser::kStopped);
    ASSERT_GE(stopped.NumPieces(), 1);
    EXPECT_EQ(HeaderOf(*stopped.GetPiece(0)), HeaderOf(*whole.GetPiece(0)));
    EXPECT_GT(stopped.GetPiece(0)->_header.height, 0);
}

// -- texts of one style on the staves' bars

TEST(DocPieceNeighbours, TextsOfOneStyleLeaveTheStaffBarsToo)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n 1c | 1d |\nEnd\nVoice\n 1e | 1f |\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_NE(p._pStyles, nullptr);
    ASSERT_GT(p._pStyles->SlotCount(), 12);
    const int gone = 10, kept = 12;
    const auto addText = [&](int staff, int bar, int slot) {
        StaffBar* staffBar = p.GetStaff(staff)->GetStaffBar(bar);
        TextParams params = TextParams::TextParamsForStyle(p._pStyles, TextStyleRef(slot, 0));
        params._text = "t";
        staffBar->AddAddition(new BarText(staffBar, p._pStyles, params));
    };
    addText(0, 0, gone);
    addText(0, 1, kept);
    addText(1, 1, gone);
    addText(1, 2, gone);   // the end bar
    const auto count = [&](int staff, int bar) {
        return static_cast<int>(p.GetStaff(staff)->GetStaffBar(bar)->_additions.size());
    };
    p.DeleteAdditionsWithStyle("no such style");
    EXPECT_EQ(count(0, 0) + count(0, 1) + count(1, 1) + count(1, 2), 4);

    p.ClearUpdateFlags(0xff);
    p.DeleteAdditionsWithStyle(p._pStyles->GetSlot(gone)->_nameEn);
    EXPECT_EQ(count(0, 0), 0);
    EXPECT_EQ(count(0, 1), 1);
    EXPECT_EQ(count(1, 1), 0);
    EXPECT_EQ(count(1, 2), 0);
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kAllFormatting));
}

// -- every piece's systems and pages fixed

TEST(DocPieceNeighbours, SettingTheSystemsFixedFixesThePagesToo)
{
    std::string bars;
    for (int i = 0; i < 40; ++i)
        bars += " 4c 4d 4e 4f |";
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n" + bars + "\nEnd\nVoice\n" + bars + "\nEnd\nEnd\n" +
                    "Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    f.doc.SetActivePiece(0);
    f.doc.Reformat();
    for (int i = 0; i < f.doc.NumPieces(); ++i)
        ASSERT_EQ(f.P(i)._fixedPageFrames.NumFrames(), 0) << i;
    const int systems = f.P(0).NumSystems();
    ASSERT_GT(systems, 1);

    DocCommands::SetSystemsFixed(f.doc);
    for (int i = 0; i < f.doc.NumPieces(); ++i) {
        SCOPED_TRACE(i);
        Piece& p = f.P(i);
        EXPECT_TRUE(p.HasFixedLines());
        const PageFrames& frames = p._fixedPageFrames;
        ASSERT_GE(frames.NumFrames(), 1);
        // The frames cover every system, page after page, each with its bars.
        EXPECT_EQ(frames.GetSystemsCovered(), p.NumSystems());
        int bar = 0;
        for (int k = 0; k < frames.NumFrames(); ++k)
            for (const FrameSystem& system : frames.GetFrame(k)._systems) {
                EXPECT_EQ(system.firstBar, bar);
                bar += system.numBars;
            }
        EXPECT_EQ(bar, p.NumBars());
    }
    // Fixing again adds no frames.
    const int frames = f.P(0)._fixedPageFrames.NumFrames();
    DocCommands::SetSystemsFixed(f.doc);
    EXPECT_EQ(f.P(0)._fixedPageFrames.NumFrames(), frames);
}

// -- fixed systems after a removal in roll view

TEST(DocPieceNeighbours, FixedSystemsAfterARemovalInRollView)
{
    struct Case
    {
        int first, last;
        std::vector<int32_t> after;
    };
    // Six bars fixed as 2 + 2 + 2.
    const Case cases[] = {
        {1, 2, {1, 1, 2}},    // the end of one system and the start of the next
        {2, 3, {2, 2}},       // a whole system
        {0, 0, {1, 2, 2}},
        {1, 4, {1, 1}},       // across three systems
        {5, 5, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        PieceFromOxel f("Music\nVoice\n 1c | 1d | 1e | 1f | 1g | 1a |\nEnd\nEnd\n");
        Piece& p = f.P();
        ASSERT_EQ(p.NumBars(), 6);
        p._savedSystems = {2, 2, 2};
        p._rollView = true;
        // The bars stand in the one roll-view system.
        for (int i = 0; i < p.NumBars(); ++i)
            p.GetBarList().GetBar(static_cast<unsigned>(i))->_lineNumber = 0;
        p.AdaptFixedLinesToRemovedBars(c.first, c.last);
        EXPECT_EQ(p._savedSystems, c.after) << c.first << ".." << c.last;
    }
}

// -- key and meter changes carried on, empty bars cut

namespace {

std::string DocPieceNeighboursBars(int n, int eventBar = -1)
{
    std::string music = "Music\nVoice\n Time{4/4}";
    for (int i = 0; i < n; ++i)
        music += eventBar < 0 || i == eventBar ? " 1c |" : " |";
    return music + "\nEnd\nEnd\n";
}

} // namespace

TEST(DocPieceNeighbours, AKeyChangeRunsUpToTheNextOne)
{
    for (const bool sameKeyLater : {false, true}) {
        SCOPED_TRACE(sameKeyLater);
        PieceFromOxel f(DocPieceNeighboursBars(10));
        Piece& p = f.P();
        MasterBarList& bars = p.GetBarList();
        const Key base = bars.GetBar(0)->_key;
        const Key changed(base == Key(2) ? 3 : 2);
        const Key later = sameKeyLater ? changed : Key(base == Key(6) ? 7 : 6);
        ASSERT_FALSE(later == base);
        // mode 2: the accidentals follow without a question
        ASSERT_GT(p.ChangeKey(later, 2, 8), 0);
        ASSERT_TRUE(bars.GetBar(8)->_keyChange);
        EXPECT_EQ(p.ChangeKey(changed, 2, 4), 5);   // bars 4 to 8
        EXPECT_TRUE(f.recording.boxes.empty());
        for (int b = 0; b < 10; ++b) {
            SCOPED_TRACE(b);
            const Key expected = b < 4 ? base : b < 8 ? changed : later;
            EXPECT_TRUE(bars.GetBar(static_cast<unsigned>(b))->_key == expected);
        }
        EXPECT_TRUE(bars.GetBar(4)->_keyChange);
        EXPECT_TRUE(bars.GetBar(8)->_previousKey == changed);
        // Bar 8 repeating the new key no longer counts as a change.
        EXPECT_EQ(bars.GetBar(8)->_keyChange, !sameKeyLater);
        // The same key again changes nothing.
        EXPECT_EQ(p.ChangeKey(changed, 2, 4), 0);
    }
}

TEST(DocPieceNeighbours, AMeterChangeKeepsALaterEqualChangeOnlyWithShift)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        PieceFromOxel f(DocPieceNeighboursBars(8));
        Piece& p = f.P();
        MasterBarList& bars = p.GetBarList();
        const Meter threeFour(1, 3, 4);
        ASSERT_EQ(p.ChangeMeter(6, threeFour), 2);
        ASSERT_TRUE(bars.GetBar(6)->_meterChange);
        f.recording.shift = shift;
        EXPECT_EQ(p.ChangeMeter(2, threeFour), 2);
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(bars.GetBar(static_cast<unsigned>(b))->_meter == threeFour, b >= 2) << b;
        EXPECT_TRUE(bars.GetBar(2)->_meterChange);
        EXPECT_EQ(bars.GetBar(6)->_meterChange, shift);
        EXPECT_EQ(p.ChangeMeter(2, threeFour), 0);
        EXPECT_EQ(p.CompareMeter(Meter(1, 6, 8), 2), 1);   // same length
        EXPECT_EQ(p.CompareMeter(Meter(1, 4, 4), 2), 2);
        EXPECT_EQ(p.CompareMeter(threeFour, 2), 0);
    }
}

TEST(DocPieceNeighbours, CuttingEmptyBarsAfterTheLastEvent)
{
    struct Case
    {
        bool onlyLast;
        int eventBar;
        int barsAfter;
        bool cut;
    };
    const Case cases[] = {
        {false, 7, 8, true},
        {true, 7, 11, true},
        {false, 11, 12, false},
        {true, 10, 11, true},
    };
    for (const Case& c : cases) {
        PieceFromOxel f(DocPieceNeighboursBars(12, c.eventBar));
        Piece& p = f.P();
        ASSERT_EQ(p.NumBars(), 12);
        ASSERT_EQ(p.LastUsedBar(), c.eventBar);
        EXPECT_EQ(p.CutEmptyBars(c.onlyLast), c.cut) << c.onlyLast << " " << c.eventBar;
        EXPECT_EQ(p.NumBars(), c.barsAfter) << c.onlyLast << " " << c.eventBar;
    }
}
