// BlockCopyTest.cpp: block copies between pieces and within one: results, voices, bars, barlines and events.
#include "document/BlockCopy.h"

#include "commands/tests/ContentSnapshots.h"
#include "core/app/AppSettings.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/Slur.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The events of one bar of a voice: "n<step>" for a chord, "r" for a rest.
std::string BlockCopyBarText(Voice& voice, int bar)
{
    std::string text;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next) {
        if (e->_ibar != bar)
            continue;
        if (!text.empty())
            text += ' ';
        const auto* chord = dynamic_cast<const SONote*>(e);
        text += chord && !chord->_notes.empty() ? "n" + std::to_string(chord->_notes[0]._step) : "r";
    }
    return text;
}

// A score whose staff s, bar b starts with a chord of step 10 * s + b.
std::unique_ptr<Doc> MarkedScore(int bars, int staves)
{
    auto doc = std::make_unique<Doc>();
    auto piece = std::make_unique<Piece>(doc.get());
    piece->AppendBars(bars);
    for (int s = 0; s < staves; ++s) {
        piece->AppendStaff();
        Voice* voice = AddVoiceTo(*piece, s);
        for (int b = 0; b < bars; ++b) {
            AddChord(*voice, b, 10 * s + b, 3);
            AddRest(*voice, b, 3);
        }
        for (int b = 0; b < bars; ++b)
            voice->CalcEventtimesForBar(b);
    }
    doc->AddPiece(std::move(piece));
    return doc;
}

} // namespace

TEST(BlockCopy, ResultsForStavesOverlapAndTheBarLimit)
{
    auto doc = MarkedScore(4, 4);
    Piece& piece = *doc->GetPiece(0);
    piece.SetBlockSelection(0, 0, 2, 2);
    const std::string before = BlockCopyBarText(*piece.GetVoice(3), 0);
    EXPECT_EQ(CopyBlock(piece, piece, 3, 0), kBlockTooFewStaves);
    EXPECT_EQ(BlockCopyBarText(*piece.GetVoice(3), 0), before);
    EXPECT_EQ(CopyBlock(piece, piece, 1, 1), kBlockOverlaps);
    EXPECT_EQ(CopyBlock(piece, piece, 2, 0), kBlockCopied);   // the same bars of other staves
    EXPECT_EQ(BlockCopyBarText(*piece.GetVoice(2), 0), "n0 r");
    EXPECT_EQ(BlockCopyBarText(*piece.GetVoice(3), 1), "n11 r");
    piece._selectedBlocks.clear();
    EXPECT_EQ(CopyBlock(piece, piece, 0, 0), kBlockEmpty);
}

TEST(BlockCopy, EventsGoToTheTargetBarsOfAnotherPieceWithBarsAndVoicesAdded)
{
    auto from = MarkedScore(4, 2);
    Piece& source = *from->GetPiece(0);
    AddVoiceTo(source, 1);
    AddChord(*source.GetStaff(1)->_voices[1], 2, 40, 5);
    source.GetStaff(1)->_voices[1]->CalcEventtimesForBar(2);
    source.SetBlockSelection(1, 0, 2, 2);   // bars 1-2, staves 0-1

    auto to = MarkedScore(2, 3);
    Piece& target = *to->GetPiece(0);
    ASSERT_EQ(CopyBlock(target, source, 1, 1), kBlockCopied);
    EXPECT_EQ(target.NumBars(), 3);
    EXPECT_EQ(BlockCopyBarText(*target.GetStaff(1)->_voices[0], 0), "n10 r");   // before the block: kept
    EXPECT_EQ(BlockCopyBarText(*target.GetStaff(1)->_voices[0], 1), "n1 r");
    EXPECT_EQ(BlockCopyBarText(*target.GetStaff(1)->_voices[0], 2), "n2 r");
    EXPECT_EQ(BlockCopyBarText(*target.GetStaff(2)->_voices[0], 1), "n11 r");
    ASSERT_EQ(target.GetStaff(2)->NumVoices(), 2);                      // voice 2 made for the copy
    EXPECT_EQ(BlockCopyBarText(*target.GetStaff(2)->_voices[1], 2), "n40");
    EXPECT_EQ(BlockCopyBarText(*target.GetStaff(0)->_voices[0], 1), "n1 r");     // staff 0 untouched
    // the copies are new events of the target voice
    Event* copy = target.GetStaff(1)->_voices[0]->GetFirstEvent()->_next->_next;
    EXPECT_EQ(copy->_pVoice, target.GetStaff(1)->_voices[0]);
}

TEST(BlockCopy, BarlinesTravelOnlyWithWholeSystems)
{
    auto from = MarkedScore(3, 2);
    Piece& source = *from->GetPiece(0);
    source.GetBarList().GetBar(1)->_barlineType = 2;
    source.GetBarList().GetBar(2)->_barlineType = 5;
    source.SetBlockSelection(0, 0, 2, 2);

    auto to = MarkedScore(3, 2);
    ASSERT_EQ(CopyBlock(*to->GetPiece(0), source, 0, 1), kBlockCopied);
    EXPECT_EQ(to->GetPiece(0)->GetBarList().GetBar(2)->_barlineType, 2);
    EXPECT_EQ(to->GetPiece(0)->GetBarList().GetBar(3)->_barlineType, 5);

    auto wider = MarkedScore(3, 3);
    ASSERT_EQ(CopyBlock(*wider->GetPiece(0), source, 0, 1), kBlockCopied);
    EXPECT_EQ(wider->GetPiece(0)->GetBarList().GetBar(2)->_barlineType, 0);
}

TEST(BlockCopy, TheBarLimitShortensTheSourceBlock)
{
    auto from = MarkedScore(8, 1);
    Piece& source = *from->GetPiece(0);
    source.SetBlockSelection(0, 0, 8, 1);
    auto to = MarkedScore(1, 1);
    Piece& target = *to->GetPiece(0);
    ASSERT_EQ(CopyBlock(target, source, 0, Piece::kMaxBars - 4), kBlockCopied);
    EXPECT_EQ(source._selectedBlocks.front().lastBar, 3);
    EXPECT_EQ(target.NumBars(), Piece::kMaxBars);
    EXPECT_EQ(BlockCopyBarText(*target.GetVoice(0), Piece::kMaxBars - 1), "n3 r");
}

TEST(BlockCopy, InPlaceMovesTheBlockMarksWhenTheSettingSaysSo)
{
    for (bool move : {false, true}) {
        auto doc = MarkedScore(6, 2);
        Piece& piece = *doc->GetPiece(0);
        piece.SetBlockSelection(0, 0, 2, 1);
        AppSettings::_moveBlockMarksOnCopy = move;
        ASSERT_EQ(CopyBlockInPlace(piece, 1, 3), kBlockCopied);
        AppSettings::_moveBlockMarksOnCopy = false;
        const SelectedBlock& b = piece._selectedBlocks.front();
        EXPECT_EQ(b.firstBar, move ? 3 : 0) << move;
        EXPECT_EQ(b.firstStaff, move ? 1 : 0) << move;
        EXPECT_EQ(b.lastBar, move ? 4 : 1) << move;
        EXPECT_EQ(BlockCopyBarText(*piece.GetVoice(1), 4), "n1 r");
    }
}

TEST(BlockCopy, SpansBetweenCopiedEventsAreMadeAgainBetweenTheCopies)
{
    auto doc = MarkedScore(4, 2);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice = *piece.GetVoice(0);
    // A slur inside the block (bar 0) and one reaching out of it into bar 1.
    voice.AddSpan(new Slur(&voice, EventAt(voice, 0), EventAt(voice, 1), 0, Slur::SOLID));
    voice.AddSpan(new Slur(&voice, EventAt(voice, 1), EventAt(voice, 2), 0, Slur::SOLID));
    piece.SetBlockSelection(0, 0, 1, 1);
    ASSERT_EQ(CopyBlock(piece, piece, 0, 2), kBlockCopied);
    ASSERT_EQ(voice._spans.size(), 3u);
    const Slur* copy = nullptr;
    for (SpannedObject* span : voice._spans)
        if (span->_from && span->_from->_ibar == 2)
            copy = dynamic_cast<const Slur*>(span);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(BlockCopyBarText(voice, 2), "n0 r");   // bar 0 copied
    EXPECT_EQ(copy->_from, voice.GetBarRecord(2)._first);
    EXPECT_EQ(copy->_to, copy->_from->_next);
    EXPECT_EQ(copy->_pVoice, &voice);
}

TEST(BlockCopy, TheCurrentVoiceIsMadeCurrentOnEveryStaff)
{
    auto doc = MarkedScore(2, 2);
    Piece& piece = *doc->GetPiece(0);
    Voice* second = piece.AddVoice(0);
    AddChord(*second, 0, 20, 3);
    piece.SetActiveStaffVoice(0, 1);
    ASSERT_EQ(piece.GetActiveVoiceNumber(), 1);
    SetCurrentVoiceAll(piece, 1);
    // Staff 1 had one voice holding events: it gets a second, which becomes current.
    EXPECT_EQ(piece.GetStaff(1)->NumVoices(), 2);
    EXPECT_EQ(piece.GetStaff(1)->_activeVoice, 1);
    EXPECT_EQ(piece.GetStaff(0)->_activeVoice, 1);
    // An empty last voice is taken as it is.
    SetCurrentVoiceAll(piece, 3);
    EXPECT_EQ(piece.GetStaff(1)->NumVoices(), 2);
    EXPECT_EQ(piece.GetStaff(1)->_activeVoice, 1);
}

TEST(BlockCopy, CopiesIntoAnEarlierBarKeepTheVoicesListInBarOrder)
{
    // The list order is what undo snapshots and files keep: a copy put behind
    // the later bars' events would come back in the last bar.
    auto doc = MarkedScore(4, 1);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice = *piece.GetVoice(0);
    voice.ClearBars(1, 1);
    voice.CalcEventtimesForBar(1);
    piece.SetBlockSelection(0, 0, 1, 1);
    ASSERT_EQ(CopyBlock(piece, piece, 0, 1), kBlockCopied);
    std::string order;
    int last = -1;
    bool ordered = true;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next) {
        ordered = ordered && e->_ibar >= last;
        last = e->_ibar;
        order += std::to_string(e->_ibar);
    }
    EXPECT_TRUE(ordered) << order;
    EXPECT_EQ(order, "00112233");
    EXPECT_EQ(BlockCopyBarText(voice, 1), "n0 r");
}

// The bars after the block keep the clef they had, whatever clef the copied bars bring: one set at
// the block's start (a source block from its piece's first bar brings that bar's clef) or one
// changed inside the block would otherwise hold on to the staff's next change.
TEST(BlockCopy, TheBarsAfterTheBlockKeepTheirClef)
{
    const Clef treble(1), other(2);
    struct Case
    {
        const char* what;
        Clef sourceStart, sourceChange;   // the source's clef from bar 0 and from bar 1 on
        Clef targetStart, targetChange;   // the target's clef from bar 0 and from bar 1 on
        int firstBar, lastBar, to;        // the block and where it goes
    };
    const Case cases[] = {
        {"bars from the source's first bar into bars of another clef", treble, treble, treble, other, 0, 1, 2},
        {"bars holding a change of clef", treble, other, treble, treble, 0, 1, 2},
        {"a bar beginning with a change of clef", treble, other, treble, treble, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto from = MarkedScore(3, 1);
        Piece& source = *from->GetPiece(0);
        source.GetStaff(0)->SetStartClef(c.sourceStart);
        source.GetStaff(0)->SetClefAt(c.sourceChange, BarTime{1, 0});
        source.SetBlockSelection(c.firstBar, 0, c.lastBar - c.firstBar + 1, 1);
        auto to = MarkedScore(8, 1);
        MasterStaff& target = *to->GetPiece(0)->GetStaff(0);
        target.SetStartClef(c.targetStart);
        target.SetClefAt(c.targetChange, BarTime{1, 0});
        const int after = c.to + c.lastBar - c.firstBar + 1;
        const Clef before = target.GetClefAt(BarTime{after, 0});
        ASSERT_EQ(CopyBlock(*to->GetPiece(0), source, 0, c.to), kBlockCopied);
        EXPECT_EQ(target.GetClefAt(BarTime{after, 0}).Kind(), before.Kind());
        EXPECT_EQ(target.GetClefAt(BarTime{7, 0}).Kind(), before.Kind());
    }
}
