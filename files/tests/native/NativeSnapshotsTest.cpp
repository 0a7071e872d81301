// NativeSnapshotsTest.cpp: undo snapshots of documents, pieces and voices through the native stream.
#include "files/native/NativeSnapshots.h"

#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/native/SnapshotParts.h"
#include "files/tests/native/NativeTestSupport.h"
#include "document/VListElement.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

void AddRest(Voice& voice, int bar)
{
    auto* rest = new SORest(&voice);
    rest->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    voice.AddEventToBar(rest, bar);
}

class NativeSnapshotsTest : public ::testing::Test
{
protected:
    ProblemList _problems;
    ScopedProblemList _hook{&_problems};
    NativeSnapshots _snapshots;
    ScopedSnapshots _installed{&_snapshots};
    Doc _doc;

    void SetUp() override { BuildSampleDocument(_doc); }
};

} // namespace

TEST_F(NativeSnapshotsTest, DocumentSnapshotRestoresEverything)
{
    _doc._modified = true;
    _doc._path = "/music/song.tvn";
    const std::string before = TheSnapshots().TakeDoc(_doc);
    _doc._docTitle = "changed";
    _doc.RemovePieceAt(0);
    _doc._pageLayout.topMargin = 1;
    TheSnapshots().RestoreDoc(_doc, before);
    EXPECT_EQ(_doc._docTitle, "Sonata");
    EXPECT_EQ(_doc.NumPieces(), 3);
    EXPECT_EQ(TheSnapshots().TakeDoc(_doc), before);
    // a restore is not a load: the path and the modified flag stay
    EXPECT_EQ(_doc._path, "/music/song.tvn");
    EXPECT_TRUE(_doc._modified);
    EXPECT_FALSE(_doc._busy);
}

TEST_F(NativeSnapshotsTest, DamagedDocumentSnapshotLeavesTheDocument)
{
    const std::string snapshot = TheSnapshots().TakeDoc(_doc);
    _doc._docTitle = "now";
    const std::string now = WriteNativeBytes(_doc);
    EXPECT_THROW(TheSnapshots().RestoreDoc(_doc, snapshot.substr(0, snapshot.size() / 2)), std::runtime_error);
    EXPECT_EQ(WriteNativeBytes(_doc), now);
    EXPECT_FALSE(_doc._busy);
}

TEST_F(NativeSnapshotsTest, DocumentSnapshotWithADamagedPieceIsRefusedWhole)
{
    // A file drops a damaged piece and loads the rest; undo must not, or the
    // piece would be gone after the restore.
    std::string snapshot = TheSnapshots().TakeDoc(_doc);
    const size_t mark = snapshot.find("STAF");
    ASSERT_NE(mark, std::string::npos);
    snapshot[mark] = 'X';
    _doc._docTitle = "now";
    const std::string now = WriteNativeBytes(_doc);
    EXPECT_THROW(TheSnapshots().RestoreDoc(_doc, snapshot), std::runtime_error);
    EXPECT_EQ(WriteNativeBytes(_doc), now);
    EXPECT_EQ(_doc.NumPieces(), 3);
    EXPECT_FALSE(_doc._busy);
    // The same damage in a file costs only that piece.
    Doc loaded;
    NativeReadOptions options;
    std::string file = WriteNativeBytes(_doc);
    const size_t inFile = file.find("STAF");
    ASSERT_NE(inFile, std::string::npos);
    file[inFile] = 'X';
    EXPECT_EQ(ReadNativeBytes(loaded, file, options).code, 0);
    EXPECT_EQ(loaded.NumPieces(), 2);
}

TEST_F(NativeSnapshotsTest, PieceSnapshotRestoresThePieceInItsPlace)
{
    Piece* piece = _doc.GetPiece(1);
    const std::string before = TheSnapshots().TakePiece(*piece);
    piece->_topDist = 1;
    piece->AppendBars(3);
    piece->AppendStaff();
    ASSERT_TRUE(TheSnapshots().RestorePiece(_doc, before));
    const Piece& restored = *_doc.GetPiece(1);
    EXPECT_EQ(restored._topDist, 556);
    EXPECT_EQ(restored.NumBars(), 5);
    EXPECT_EQ(restored.NumStaves(), 2);
    EXPECT_EQ(restored._pDoc, &_doc);
    EXPECT_EQ(_doc.GetActivePieceIndex(), 1);
    EXPECT_TRUE(restored._isActive || _doc.GetActivePiece() == &restored);
    EXPECT_EQ(TheSnapshots().TakePiece(*_doc.GetPiece(1)), before);
}

TEST_F(NativeSnapshotsTest, FreeAndAttachedPieceSnapshotsArePutBackInTheirPlaces)
{
    for (unsigned char placement : {VListElement::kAttached, VListElement::kFixed}) {
        SCOPED_TRACE(static_cast<int>(placement));
        Piece* piece = _doc.GetPiece(2);
        piece->_placement = placement;
        const int place = _doc.FindVListIndexOfPiece(piece);
        const std::string snapshot = TheSnapshots().TakePiece(*piece);
        piece->_topDist = 9;
        ASSERT_TRUE(TheSnapshots().RestorePiece(_doc, snapshot));
        Piece* restored = _doc.GetPiece(2);
        EXPECT_NE(restored->_topDist, 9);
        EXPECT_EQ(restored->_placement, placement);
        EXPECT_EQ(_doc.FindVListIndexOfPiece(restored), place);
        EXPECT_EQ(_doc.NumPieces(), 3);
        EXPECT_EQ(TheSnapshots().TakePiece(*restored), snapshot);
    }
}

TEST_F(NativeSnapshotsTest, PieceSnapshotOfAnotherListPlaceIsRefused)
{
    Piece* piece = _doc.GetPiece(1);
    std::string snapshot = TheSnapshots().TakePiece(*piece);
    snapshot[8] = 7;   // code, piece index, then the list index
    piece->_topDist = 3;
    EXPECT_FALSE(TheSnapshots().RestorePiece(_doc, snapshot));
    EXPECT_EQ(_doc.GetPiece(1), piece);
    EXPECT_EQ(piece->_topDist, 3);
}

TEST_F(NativeSnapshotsTest, DamagedPieceSnapshotKeepsThePiece)
{
    Piece* piece = _doc.GetPiece(0);
    const std::string snapshot = TheSnapshots().TakePiece(*piece);
    piece->_topDist = 7;
    EXPECT_THROW(TheSnapshots().RestorePiece(_doc, snapshot.substr(0, snapshot.size() - 10)), std::runtime_error);
    EXPECT_EQ(_doc.GetPiece(0), piece);
    EXPECT_EQ(piece->_topDist, 7);
}

TEST_F(NativeSnapshotsTest, VoiceSnapshotRestoresTheEvents)
{
    Piece* piece = _doc.GetPiece(2);
    Voice* voice = piece->GetStaff(0)->_voices[1];
    AddRest(*voice, 0);
    const std::string before = TheSnapshots().TakeVoice(*voice);
    AddRest(*voice, 1);
    AddRest(*voice, 2);
    ASSERT_EQ(voice->CountEvents(), 3);
    ASSERT_TRUE(TheSnapshots().RestoreVoice(_doc, before));
    Voice* restored = piece->GetStaff(0)->_voices[1];
    EXPECT_EQ(restored->CountEvents(), 1);
    EXPECT_EQ(restored->GetStaffIndex(), 0);
    EXPECT_NE(std::find(piece->_voices.begin(), piece->_voices.end(), restored), piece->_voices.end());
    EXPECT_EQ(TheSnapshots().TakeVoice(*restored), before);
}

TEST_F(NativeSnapshotsTest, VoiceSnapshotLeavesNoStaffShowingTheReplacedVoice)
{
    Piece* piece = _doc.GetPiece(2);
    MasterStaff* staff = piece->GetStaff(0);
    Voice* voice = staff->_voices[1];
    // The staff's list of shown voices, as the formatting builds it.
    staff->_shownVoices = staff->_voices;
    const std::string before = TheSnapshots().TakeVoice(*voice);
    AddRest(*voice, 0);
    ASSERT_TRUE(TheSnapshots().RestoreVoice(_doc, before));
    for (Voice* shown : staff->_shownVoices)
        EXPECT_NE(std::find(piece->_voices.begin(), piece->_voices.end(), shown), piece->_voices.end());
    EXPECT_EQ(staff->_shownVoices[1], staff->_voices[1]);
}

TEST_F(NativeSnapshotsTest, VoiceSnapshotDropsTheSelectionOfTheReplacedVoice)
{
    Piece* piece = _doc.GetPiece(2);
    Voice* voice = piece->GetStaff(0)->_voices[1];
    AddRest(*voice, 0);
    const std::string before = TheSnapshots().TakeVoice(*voice);
    AddRest(*voice, 1);
    Event* first = voice->GetFirstEvent();
    ASSERT_NE(first, nullptr);
    piece->AddEventRange(EventRange{first, first->_next});
    ASSERT_TRUE(TheSnapshots().RestoreVoice(_doc, before));
    // The selected events went with the old voice: no range may still point at them.
    EXPECT_FALSE(piece->HasObjectSelection());
}

TEST_F(NativeSnapshotsTest, VoiceSnapshotThatDoesNotFitIsRefused)
{
    Piece* piece = _doc.GetPiece(2);
    Voice* voice = piece->GetStaff(1)->_voices[0];
    std::string snapshot = TheSnapshots().TakeVoice(*voice);
    // piece index, "VOIC", then the staff index: staff 5 of a piece with 2 staves
    snapshot[8] = 5;
    EXPECT_FALSE(TheSnapshots().RestoreVoice(_doc, snapshot));
    EXPECT_EQ(_problems.Newest(), "Undo/Redo-Step not possible.");
    EXPECT_EQ(piece->GetStaff(1)->_voices[0], voice);
}

TEST(NativeSnapshotsInstall, InstalledRoutinesReplaceTheRefusingDefault)
{
    Doc doc;
    EXPECT_THROW(TheSnapshots().TakeDoc(doc), std::runtime_error);
    InstallNativeSnapshots();
    // The refusing default again at the end, whatever fails.
    struct Uninstall
    {
        ~Uninstall() { SetSnapshots(nullptr); }
    } uninstall;
    // The document's undo bytes, then the table of where its parts lie.
    const std::string snapshot = TheSnapshots().TakeDoc(doc);
    const std::string bytes = WriteNativeBytes(doc, true);
    ASSERT_GT(snapshot.size(), bytes.size());
    EXPECT_EQ(snapshot.substr(0, bytes.size()), bytes);
    SnapshotParts parts;
    EXPECT_TRUE(ReadDocParts(snapshot, parts));
    EXPECT_EQ(static_cast<size_t>(parts.body), bytes.size());
}
