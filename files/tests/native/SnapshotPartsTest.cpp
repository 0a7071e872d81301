// SnapshotPartsTest.cpp: undo that reads back only the voices and pieces whose snapshot bytes changed.
#include "files/native/SnapshotParts.h"

#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeSnapshots.h"
#include "files/tests/OxelDocumentFixture.h"
#include "files/tests/native/NativeTestSupport.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class SnapshotPartsTest : public ::testing::Test
{
protected:
    ProblemList _problems;
    ScopedProblemList _hook{&_problems};
    NativeSnapshots _snapshots;
    ScopedSnapshots _installed{&_snapshots};
    Doc _doc;

    void SetUp() override
    {
        BuildSampleDocument(_doc);
        for (int p = 0; p < _doc.NumPieces(); ++p) {
            Piece& piece = *_doc.GetPiece(p);
            for (int v = 0; v < piece.NumVoices(); ++v)
                for (int bar = 0; bar < piece.NumBars(); ++bar)
                    AddRest(*piece.GetVoice(v), bar);
        }
    }
    static void AddRest(Voice& voice, int bar)
    {
        auto* rest = new SORest(&voice);
        rest->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
        voice.AddEventToBar(rest, bar);
    }
    Piece& piece(int p) { return *_doc.GetPiece(p); }
    std::vector<const void*> Objects()
    {
        std::vector<const void*> objects;
        for (int p = 0; p < _doc.NumPieces(); ++p) {
            objects.push_back(&piece(p));
            for (int v = 0; v < piece(p).NumVoices(); ++v)
                objects.push_back(piece(p).GetVoice(v));
        }
        return objects;
    }
    static size_t Replaced(const std::vector<const void*>& a, const std::vector<const void*>& b)
    {
        EXPECT_EQ(a.size(), b.size());
        size_t n = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            n += a[i] != b[i];
        return n;
    }
};

struct Edit
{
    const char* name;
    std::function<void(Doc&)> change;
    size_t replaced;   // pieces and voices that undo puts in new objects (kAny: not counted)
};

constexpr size_t kAny = ~size_t{0};

// Piece 1, voice 2 (the only voice of staff 1), one event hidden; and other kinds of change.
const Edit kEdits[] = {
    {"one voice", [](Doc& d) { d.GetPiece(1)->GetVoice(2)->GetFirstEvent()->_display |= kHideStem; }, 1},
    {"two voices of two pieces",
     [](Doc& d) {
         d.GetPiece(0)->GetVoice(0)->GetFirstEvent()->_color = 5;
         d.GetPiece(2)->GetVoice(1)->GetFirstEvent()->_color = 6;
     },
     2},
    {"a piece setting", [](Doc& d) { d.GetPiece(1)->_topDist = 1; }, 4},
    {"an added voice", [](Doc& d) { d.GetPiece(1)->AddVoice(1); }, kAny},
    {"the block selection", [](Doc& d) { d.GetPiece(2)->_selectedBlocks.clear(); }, 4},
    {"nothing", [](Doc&) {}, 0},
};

} // namespace

TEST_F(SnapshotPartsTest, DocumentUndoAndRedoReplaceOnlyWhatChanged)
{
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        const std::string before = _snapshots.TakeDoc(_doc);
        edit.change(_doc);
        const std::string after = _snapshots.TakeDoc(_doc);
        const auto objects = Objects();
        _snapshots.RestoreDocChanges(_doc, before, after);
        EXPECT_TRUE(_snapshots.TakeDoc(_doc) == before);
        const auto undone = Objects();
        if (edit.replaced != kAny) {
            EXPECT_EQ(Replaced(objects, undone), edit.replaced);
        }
        _snapshots.RestoreDocChanges(_doc, after, before);
        EXPECT_TRUE(_snapshots.TakeDoc(_doc) == after);
        _snapshots.RestoreDocChanges(_doc, before, after);
        EXPECT_FALSE(_doc._busy);
    }
}

TEST_F(SnapshotPartsTest, PieceUndoAndRedoReplaceOnlyWhatChanged)
{
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        const int p = edit.replaced == 2 ? 0 : 1;
        const std::string before = _snapshots.TakePiece(piece(p));
        edit.change(_doc);
        const std::string after = _snapshots.TakePiece(piece(p));
        const bool outside = edit.replaced == 2;   // the second piece of this edit is not in the snapshot
        _snapshots.RestorePieceChanges(_doc, before, after);
        EXPECT_TRUE(_snapshots.TakePiece(piece(p)) == before);
        _snapshots.RestorePieceChanges(_doc, after, before);
        EXPECT_TRUE(_snapshots.TakePiece(piece(p)) == after);
        _snapshots.RestorePieceChanges(_doc, before, after);
        if (outside)
            piece(2).GetVoice(1)->GetFirstEvent()->_color = 0;
    }
}

TEST_F(SnapshotPartsTest, AChangedVoiceKeepsThePieceAndTheOtherVoices)
{
    const std::string before = _snapshots.TakePiece(piece(1));
    Voice* first = piece(1).GetVoice(0);
    Voice* changed = piece(1).GetVoice(2);
    changed->GetFirstEvent()->_color = 9;
    const std::string after = _snapshots.TakePiece(piece(1));
    Piece* same = &piece(1);
    ASSERT_TRUE(_snapshots.RestorePieceChanges(_doc, before, after));
    EXPECT_EQ(&piece(1), same);
    EXPECT_EQ(piece(1).GetVoice(0), first);
    EXPECT_EQ(piece(1).GetStaff(1)->_voices[0], piece(1).GetVoice(2));
    EXPECT_EQ(piece(1).GetVoice(2)->GetFirstEvent()->_color, 0u);
    EXPECT_EQ(_doc.GetActivePieceIndex(), 1);
}

TEST_F(SnapshotPartsTest, SelectedEventsOfAReplacedVoiceLeaveTheSelection)
{
    piece(1)._selectedBlocks.clear();   // selecting events drops the block: the piece's own records stay alike
    const std::string before = _snapshots.TakeDoc(_doc);
    Voice& voice = *piece(1).GetVoice(2);
    voice.GetFirstEvent()->_color = 3;
    piece(1).SelectEvent(voice.GetFirstEvent());
    piece(1).SelectEvent(piece(1).GetVoice(0)->GetFirstEvent());
    const std::string after = _snapshots.TakeDoc(_doc);
    _snapshots.RestoreDocChanges(_doc, before, after);
    // Only the range in the kept voice stays; none points into the deleted one.
    ASSERT_EQ(piece(1)._selectedRanges.size(), 1u);
    EXPECT_EQ(piece(1)._selectedRanges[0].first, piece(1).GetVoice(0)->GetFirstEvent());
}

TEST_F(SnapshotPartsTest, DamagedChangedBytesNeverTouchTheDocument)
{
    // The changed voice's mark spoilt: neither that voice nor its piece reads,
    // and the document is left for the whole snapshot's own checks.
    std::string before = _snapshots.TakeDoc(_doc);
    piece(1).GetVoice(2)->GetFirstEvent()->_color = 4;
    const std::string after = _snapshots.TakeDoc(_doc);
    SnapshotParts parts;
    ASSERT_TRUE(ReadDocParts(before, parts));
    const int element = _doc.FindVListIndexOfPiece(&piece(1));
    ASSERT_GE(element, 0);
    const PiecePart& changed = parts.list[static_cast<size_t>(element)].piece;
    ASSERT_EQ(changed.voices.size(), 3u);
    before[static_cast<size_t>(changed.voices[2].start)] = 'X';
    Voice* voice = piece(1).GetVoice(2);
    Piece* same = &piece(1);
    EXPECT_FALSE(RestoreChangedDoc(_doc, before, after));
    EXPECT_EQ(&piece(1), same);
    EXPECT_EQ(piece(1).GetVoice(2), voice);
    EXPECT_TRUE(_snapshots.TakeDoc(_doc) == after);
    EXPECT_FALSE(_doc._busy);

    // A piece snapshot: the whole piece is refused too, and the piece stays.
    std::string pieceBefore = _snapshots.TakePiece(piece(0));
    piece(0).GetVoice(1)->GetFirstEvent()->_color = 4;
    const std::string pieceAfter = _snapshots.TakePiece(piece(0));
    ASSERT_TRUE(ReadPieceParts(pieceBefore, parts));
    pieceBefore[static_cast<size_t>(parts.piece.voices[1].start)] = 'X';
    voice = piece(0).GetVoice(1);
    EXPECT_FALSE(RestoreChangedPiece(_doc, pieceBefore, pieceAfter));
    EXPECT_THROW(_snapshots.RestorePieceChanges(_doc, pieceBefore, pieceAfter), std::runtime_error);
    EXPECT_EQ(piece(0).GetVoice(1), voice);
    EXPECT_TRUE(_snapshots.TakePiece(piece(0)) == pieceAfter);
}

TEST_F(SnapshotPartsTest, TablesThatDoNotFitTheBytesAreRefused)
{
    SnapshotParts parts;
    const std::string doc = _snapshots.TakeDoc(_doc);
    const std::string one = _snapshots.TakePiece(piece(0));
    ASSERT_TRUE(ReadDocParts(doc, parts));
    EXPECT_EQ(parts.list.size(), 3u);
    ASSERT_TRUE(ReadPieceParts(one, parts));
    EXPECT_EQ(parts.piece.voices.size(), 3u);
    // The bytes without a table, cut short, a table of the other kind, a body past the table.
    EXPECT_FALSE(ReadDocParts(WriteNativeBytes(_doc, true), parts));
    EXPECT_FALSE(ReadDocParts(doc.substr(0, doc.size() - 1), parts));
    EXPECT_FALSE(ReadDocParts(one, parts));
    EXPECT_FALSE(ReadPieceParts(doc, parts));
    std::string wrong = one;
    wrong[wrong.size() - 6] = 0x7F;
    EXPECT_FALSE(ReadPieceParts(wrong, parts));
    // A snapshot without its table is damaged: the whole restore refuses it.
    EXPECT_THROW(_snapshots.RestoreDoc(_doc, WriteNativeBytes(_doc, true)), std::runtime_error);
}


namespace {

// The heading's rows (place and height) and its texts' places: what a format from scratch
// arranges and what a heading text dragged later measures its space from.
std::string HeadingText(const Piece& piece)
{
    std::string text = "header " + std::to_string(piece._header.height) + " rows";
    for (const HeaderRows::Row& row : piece._headerRows.rows)
        text += " " + std::to_string(row.y) + "/" + std::to_string(row.height);
    for (int slot = 0; slot < PieceHeader::kCount; ++slot)
        if (const TextObject* heading = piece.GetPieceText(slot))
            text += " text" + std::to_string(slot) + " " + std::to_string(heading->GetPos().x) + ","
                    + std::to_string(heading->GetPos().y);
    return text;
}

// Each way a whole piece comes back on Undo and Redo: given the document's snapshot to go to,
// the one it stands at, and the piece's own snapshot to go to.
struct WholePieceWay
{
    const char* way;
    std::function<void(const std::string& target, const std::string& current, const std::string& piece)> put;
};

std::vector<WholePieceWay> WholePieceWays(NativeSnapshots& snapshots, Doc& doc)
{
    return {
        {"the piece read back from the document's snapshot",
         [&](const std::string& target, const std::string& current, const std::string&) {
             snapshots.RestoreDocChanges(doc, target, current);
         }},
        {"the whole document read back", [&](const std::string& target, const std::string&,
                                              const std::string&) { snapshots.RestoreDoc(doc, target); }},
        {"the piece's own snapshot read back",
         [&](const std::string&, const std::string&, const std::string& piece) {
             snapshots.RestorePieceChanges(doc, piece, snapshots.TakePiece(*doc.GetPiece(0)));
         }},
    };
}

// The chord style's settings that the chord style dialog and the "Set" lines change.
std::string ChordStyleText(const Piece& piece)
{
    const ChordMetric& m = piece._chordMetric;
    return "ratio " + std::to_string(m._chordindexratio) + " height " + std::to_string(m._chordindexheight)
           + " letters " + std::to_string(m._chorduseonlyletters) + " centered " + std::to_string(m._chordcentered);
}

// By each way a whole piece comes back, the Undo and Redo of `change` made on the piece: the
// document is byte for byte what it was, its font list too, and `check` (stage 0 the Undo, 1 the
// Redo) looks at what else must come back. The font list is purged first, as a document read into
// a half-full list or given a new staff size has it: the piece's chord style then holds a
// superscript font the list does not, which a piece built for the restore would add again.
void ExpectWholePieceUndoAndRedo(NativeSnapshots& snapshots, Doc& doc, const std::function<void(Piece&)>& change,
                                 const std::function<void(Piece&, int)>& check)
{
    for (const WholePieceWay& c : WholePieceWays(snapshots, doc)) {
        SCOPED_TRACE(c.way);
        DocWalks::PurgeScaledStyles(doc);
        const int fonts = TheTextFontManager().Count();
        const std::string before = snapshots.TakeDoc(doc);
        const std::string pieceBefore = snapshots.TakePiece(*doc.GetPiece(0));
        change(*doc.GetPiece(0));
        const std::string after = snapshots.TakeDoc(doc);
        const std::string pieceAfter = snapshots.TakePiece(*doc.GetPiece(0));
        for (int stage = 0; stage < 2; ++stage) {
            SCOPED_TRACE(stage == 0 ? "undo" : "redo");
            if (stage == 0)
                c.put(before, after, pieceBefore);
            else
                c.put(after, before, pieceAfter);
            EXPECT_EQ(TheTextFontManager().Count(), fonts);
            EXPECT_TRUE(snapshots.TakeDoc(doc) == (stage == 0 ? before : after));
            check(*doc.GetPiece(0), stage);
        }
        c.put(before, after, pieceBefore);
    }
}

} // namespace

// A step that puts a titled piece back whole: the heading stands as a format from scratch
// arranges it.
TEST(SnapshotPartsWholePiece, UndoAndRedoKeepTheFontListAndArrangeTheHeading)
{
    ProblemList problems;
    ScopedProblemList hook{&problems};
    NativeSnapshots snapshots;
    ScopedSnapshots installed{&snapshots};
    OxelDocument read("Music\nSet title \"Probe\"\nSet composer \"Anon\"\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    ExpectWholePieceUndoAndRedo(
        snapshots, read.doc, [](Piece& piece) { ++piece._topDist; },   // a piece setting: the piece comes back whole
        [](Piece& piece, int) {
            const std::string restored = HeadingText(piece);
            piece.Rebuild();
            EXPECT_EQ(restored, HeadingText(piece));
        });
}

// A change of the chord style: the style comes back with the piece.
TEST(SnapshotPartsWholePiece, UndoAndRedoBringBackTheChordStyle)
{
    ProblemList problems;
    ScopedProblemList hook{&problems};
    NativeSnapshots snapshots;
    ScopedSnapshots installed{&snapshots};
    OxelDocument read("Music\nSet chordindexratio 50\nSet chordindexheight 20\nSet chorduseonlyletters 0\n"
                      "Set chordcentered 1\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    const std::string styled = ChordStyleText(*read.doc.GetPiece(0));
    ASSERT_EQ(styled, "ratio 50 height 20 letters 0 centered 1");
    ExpectWholePieceUndoAndRedo(
        snapshots, read.doc,
        [](Piece& piece) {   // as the chord style dialog sets it
            ChordMetric& m = piece._chordMetric;
            m._chordindexratio = 65;
            m._chordindexheight = 30;
            m._chorduseonlyletters = true;
            m._chordcentered = 0;
        },
        [&](Piece& piece, int stage) {
            EXPECT_EQ(ChordStyleText(piece), stage == 0 ? styled : "ratio 65 height 30 letters 1 centered 0");
        });
    EXPECT_EQ(ChordStyleText(*read.doc.GetPiece(0)), styled);
}
