// PieceBarsCommandsTest.cpp: the undo steps over some records of a piece's bars put back what they
// keep: which staves show the voltas, and the final bar line's type.
#include "commands/undo/BarlineTypeCommand.h"
#include "commands/undo/VoltaListCommand.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each staff's say on the voltas, and the voltas' bars.
std::string VoltasShown(const Piece& piece)
{
    std::string text;
    for (int s = 0; s < piece.NumStaves(); ++s)
        text += piece.GetStaff(s)->_volta ? "shown " : "hidden ";
    for (const auto& volta : piece._voltas)
        text += std::to_string(volta->_fromBar) + "-" + std::to_string(volta->_toBar) + " " + volta->_text + " ";
    return text;
}

} // namespace

// A staff's voltas shown or hidden by a step over the piece's voltas: the step keeps the staves'
// say, so that its Undo and Redo put it back (a step over the staff's own record never held it).
TEST(VoltaListCommand, PutsBackWhichStavesShowTheVoltas)
{
    struct Case
    {
        const char* what;
        std::function<void(Piece&)> edit;
    };
    const Case cases[] = {
        {"the second staff shows them", [](Piece& p) { p.GetStaff(1)->_volta = true; }},
        {"the second staff hides them", [](Piece& p) { p.GetStaff(1)->_volta = false; }},
        {"a volta added and the third staff shows them",
         [](Piece& p) {
             EXPECT_TRUE(p.AddVolta(3, 3, "2."));
             p.GetStaff(2)->_volta = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = MakeScore(6, 3);
        Piece& piece = *doc->GetPiece(0);
        ASSERT_TRUE(piece.AddVolta(2, 2, "1."));
        if (std::string(c.what) == "the second staff hides them")
            piece.GetStaff(1)->_volta = true;
        const std::string before = VoltasShown(piece);
        VoltaListCommand command(&piece, "Volta");
        c.edit(piece);
        command.TakeAfterSnapshot();
        const std::string after = VoltasShown(piece);
        ASSERT_NE(after, before);
        EXPECT_FALSE(command.IsUnchanged());
        EXPECT_TRUE(command.Undo());
        EXPECT_EQ(VoltasShown(piece), before);
        EXPECT_TRUE(command.Redo());
        EXPECT_EQ(VoltasShown(piece), after);
    }
}

// The final bar line's type lives in the end bar and in each staff's bar after the last: its step
// keeps those, where it held the whole piece before.
TEST(BarlineTypeCommand, PutsBackTheFinalBarLinesType)
{
    auto doc = MakeScore(4, 2);
    Piece& piece = *doc->GetPiece(0);
    const int end = piece.NumBars();
    const int before = piece.GetBarlineType(end);
    const int type = before == 6 ? 3 : 6;
    BarlineTypeCommand command(&piece, end, "Set barlinetype");
    piece.SetBarlineType(end, type);
    command.TakeAfterSnapshot();
    EXPECT_FALSE(command.IsUnchanged());
    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(piece.GetBarlineType(end), before);
    for (int s = 0; s < piece.NumStaves(); ++s)
        EXPECT_EQ(piece.GetStaff(s)->GetStaffBar(end)->_barlineType, before) << "staff " << s;
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(piece.GetBarlineType(end), type);
    for (int s = 0; s < piece.NumStaves(); ++s)
        EXPECT_EQ(piece.GetStaff(s)->GetStaffBar(end)->_barlineType, type) << "staff " << s;
}
