// RedoFormattingTest.cpp: a step of a three-bar score, formatted, saves the same native bytes
// as its redo formatted again: the formatting must not depend on what the one before left.
#include "commands/tests/ContentSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeSnapshots.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct RedoCase
{
    const char* name;
    std::function<void(Piece&)> edit;
};

std::string FirstDifferences(const std::string& a, const std::string& b)
{
    std::string d = "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()) && d.size() < 300; ++i)
        if (a[i] != b[i])
            d += " " + std::to_string(i) + ":" + std::to_string(static_cast<unsigned char>(a[i])) + "/" +
                 std::to_string(static_cast<unsigned char>(b[i]));
    return d;
}

// Every event of every voice as the formatting left it, for a failure message that says
// where step and redo part.
std::string EventsText(Piece& piece)
{
    std::string out;
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (const Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next)
            out += "v" + std::to_string(v) + " bar " + std::to_string(e->_ibar) + " t " + std::to_string(e->_time)
                   + " value " + std::to_string(e->_noteValue._nominalValue) + " x " + std::to_string(e->_xPos)
                   + " dist " + std::to_string(e->_dist._d) + "/" + std::to_string(e->_dist._min) + " stem "
                   + std::to_string(e->_stemUp) + "\n";
    return out;
}

class RedoFormatting : public UndoFixture<NativeSnapshots>, public testing::WithParamInterface<RedoCase>
{
protected:
    RedoFormatting() : UndoFixture(MakeScore(3, 2)) {}
};

} // namespace

TEST_P(RedoFormatting, SavesTheBytesOfTheStep)
{
    Piece& piece = *doc->GetPiece(0);
    doc->Reformat();
    {
        CommandHolder holder;
        holder.BeginPieceWrap(&piece, "Edit");
        GetParam().edit(piece);
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
    doc->Reformat();
    const std::string step = WriteNativeBytes(*doc);
    const std::string stepEvents = EventsText(piece);
    TheUndoManager().Undo();
    doc->Reformat();
    TheUndoManager().Redo();
    doc->Reformat();
    const std::string redone = WriteNativeBytes(*doc);
    EXPECT_TRUE(step == redone) << FirstDifferences(step, redone) << "\nstep:\n"
                                << stepEvents << "redo:\n" << EventsText(*doc->GetPiece(0));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, RedoFormatting,
    testing::Values(RedoCase{"ClefAtBarline", [](Piece& p) { p.SetClefChange(0, Clef(2), BarTime{2, 0}); }},
                    RedoCase{"ClefInBar", [](Piece& p) { p.SetClefChange(1, Clef(3), BarTime{1, 960}); }},
                    RedoCase{"StartClef", [](Piece& p) { p.SetStartClef(0, Clef(2)); }},
                    RedoCase{"OverfullBar",
                             [](Piece& p) {
                                 // A half note more than the bar holds, after the bar's last note.
                                 Voice& v = *p.GetVoice(0);
                                 auto* chord = new SONote(&v);
                                 chord->SetNoteValue(NoteValue(4, 0, 1, 1), 1);
                                 chord->AddHead(Note(10, 40, 0));
                                 v.AddEvent(chord, 1, v.GetBarRecord(2)._first);
                                 v.CalcEventtimesForBar(1);
                             }},
                    RedoCase{"Nothing", [](Piece&) {}}),
    [](const testing::TestParamInfo<RedoCase>& info) { return std::string(info.param.name); });
