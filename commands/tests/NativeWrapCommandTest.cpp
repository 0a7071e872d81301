// NativeWrapCommandTest.cpp: the wrap commands, the holder and the record copies over the native snapshots.
#include "commands/undo/WrapCommand.h"

#include "commands/tests/ContentSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/RecordCommands.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

class NativeWrapTest : public UndoFixture<NativeSnapshots>
{
protected:
    NativeWrapTest() : UndoFixture(MakeScore(3, 2)) {}
    std::string State() { return snapshots.TakeDoc(*doc); }
    Piece& piece() { return *doc->GetPiece(0); }
    Voice& voice(int v) { return *piece().GetVoice(v); }
    void HideStems(Voice& v)
    {
        for (Event* e = v.GetFirstEvent(); e; e = e->_next)
            e->_display |= kHideStem;
    }
};

} // namespace

TEST_F(NativeWrapTest, EachWrapPutsBackTheDocumentBytes)
{
    for (int form = 0; form < 3; ++form) {
        TheUndoManager().Clear();
        const std::string before = State();
        {
            CommandHolder holder;
            if (form == 0)
                holder.BeginDocWrap(doc.get(), "Edit");
            else if (form == 1)
                holder.BeginPieceWrap(&piece(), "Edit");
            else
                holder.BeginVoiceWrap(&voice(1), "Edit");
            HideStems(voice(1));
        }
        const std::string after = State();
        ASSERT_NE(after, before) << form;
        TheUndoManager().Undo();
        EXPECT_TRUE(State() == before) << form;
        TheUndoManager().Redo();
        EXPECT_TRUE(State() == after) << form;
        TheUndoManager().Undo();
    }
}

TEST_F(NativeWrapTest, AnAddedPieceIsWrappedWholeAndReallyRestored)
{
    piece()._placement = 1;   // added to the piece before it: its own snapshot could not be put back
    const std::string before = State();
    auto command = std::make_unique<PieceWrapCommand>(&piece(), "Edit");
    EXPECT_TRUE(command->WrapsWholeDocument());
    HideStems(voice(0));
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
    TheUndoManager().Undo();
    EXPECT_TRUE(State() == before);
}

TEST_F(NativeWrapTest, AHolderLeftByAnExceptionStoresNothingAndRestores)
{
    const std::string before = State();
    try {
        CommandHolder holder;
        holder.BeginVoiceWrap(&voice(0), "Edit");
        HideStems(voice(0));
        throw std::runtime_error("the edit failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(State() == before);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST_F(NativeWrapTest, EventRecordFoundAgainAfterAWholePieceRestore)
{
    CommandHolder holder;
    {
        CommandHolder pieceEdit;
        pieceEdit.BeginPieceWrap(&piece(), "Piece edit");
        HideStems(voice(0));
    }
    const std::string afterPieceEdit = State();
    holder.BeginEventCommand(EventAt(voice(1), 2), "Move");
    EventAt(voice(1), 2)->_color = 300;
    holder.Finish();
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Move|Piece edit");
    TheUndoManager().Undo();                 // the event's record: found by its address
    EXPECT_EQ(EventAt(voice(1), 2)->_color, 0u);
    TheUndoManager().Undo();                 // the piece: every event object is new now
    TheUndoManager().Redo();
    TheUndoManager().Redo();                 // the event's record again, in the new piece
    EXPECT_EQ(EventAt(*doc->GetPiece(0)->GetVoice(1), 2)->_color, 300u);
    EXPECT_NE(State(), afterPieceEdit);
}

// Sounding pitch on and off again, each one undo step: the document's record, the staves' held
// transpositions and the notes come back byte for byte.
TEST_F(NativeWrapTest, ConcertPitchBothWaysIsUndone)
{
    MasterStaff& clarinet = *piece().GetStaff(1);
    const Interval written(1, 0, -1);   // sounds a major second lower than written
    clarinet.SetTranspositionKeepWritten(written);
    const Note& head = static_cast<SONote*>(voice(1).GetFirstEvent())->GetNote(0);
    const int writtenStep = head._step;
    // The staves take their pending alterations first (the clarinet's notes keep their written
    // signs in its written key), and switching formats in full; so is the state before.
    for (int i = 0; i < piece().NumStaves(); ++i)
        piece().GetStaff(i)->ProcessUpdates();
    piece().SetUpdateFlags(Piece::kAllFormatting);
    doc->Reformat();
    TheUndoManager().Clear();

    const std::string transposed = State();
    ToggleConcertPitchWithUndo(*doc);
    EXPECT_TRUE(doc->_concertPitch);
    EXPECT_TRUE(clarinet._transpositionSuspended);
    EXPECT_EQ(clarinet._savedTransposition, written);
    EXPECT_EQ(static_cast<SONote*>(voice(1).GetFirstEvent())->GetNote(0)._step, writtenStep - 1);
    EXPECT_EQ(static_cast<SONote*>(voice(0).GetFirstEvent())->GetNote(0)._step, 35);   // untransposed staff
    const std::string sounding = State();
    ASSERT_NE(sounding, transposed);
    ExpectUndoRedoUndo([this] { return State(); }, transposed, sounding, "concert pitch on");

    // From sounding pitch back to the written one.
    TheUndoManager().Redo();
    ASSERT_TRUE(State() == sounding);
    TheUndoManager().Clear();
    SetConcertPitchWithUndo(*doc, false);
    EXPECT_FALSE(doc->_concertPitch);
    MasterStaff& back = *piece().GetStaff(1);
    EXPECT_FALSE(back._transpositionSuspended);
    EXPECT_EQ(back._transposition, written);
    EXPECT_EQ(static_cast<SONote*>(voice(1).GetFirstEvent())->GetNote(0)._step, writtenStep);
    EXPECT_TRUE(State() == transposed);
    ExpectUndoRedoUndo([this] { return State(); }, sounding, transposed, "concert pitch off");

    // Asking for the pitch already shown changes nothing but is still one step.
    TheUndoManager().Clear();
    SetConcertPitchWithUndo(*doc, doc->_concertPitch);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
}

// A loaded piece lists, per staff, the voices the staff shows. A voice put
// back in place by undo or redo takes the old voice's place in those lists:
// none may keep the voice that went.
TEST_F(NativeWrapTest, AVoicePutBackInPlaceIsTheOneItsStaffShows)
{
    piece().Rebuild();   // as after loading
    for (const bool wholeDoc : {false, true}) {
        SCOPED_TRACE(wholeDoc ? "document step" : "piece step");
        TheUndoManager().Clear();
        {
            CommandHolder holder;
            if (wholeDoc)
                holder.BeginDocWrap(doc.get(), "Edit");
            else
                holder.BeginPieceWrap(&piece(), "Edit");
            HideStems(voice(1));
        }
        for (const bool undo : {true, false}) {
            if (undo)
                TheUndoManager().Undo();
            else
                TheUndoManager().Redo();
            for (int s = 0; s < piece().NumStaves(); ++s) {
                const MasterStaff& staff = *piece().GetStaff(s);
                for (const Voice* shown : staff._shownVoices)
                    EXPECT_NE(std::find(piece()._voices.begin(), piece()._voices.end(), shown), piece()._voices.end())
                        << "staff " << s << (undo ? " after undo" : " after redo");
            }
            const auto& shown = piece().GetStaff(1)->_shownVoices;
            EXPECT_NE(std::find(shown.begin(), shown.end(), &voice(1)), shown.end());
        }
    }
}
