// BlockCopyTupletTest.cpp: a block copy takes the tuplets of the copied bars along, with their look.
#include "document/BlockCopy.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>

TEST(BlockCopyTuplets, CopiedBarsKeepTheirTuplets)
{
    auto doc = std::make_unique<Doc>();
    auto owned = std::make_unique<Piece>(doc.get());
    owned->AppendBars(4);
    owned->AppendStaff();
    Voice* voice = AddVoiceTo(*owned, 0);
    SONote* a = AddChord(*voice, 0, 10, 6);
    AddChord(*voice, 0, 11, 6);
    SONote* c = AddChord(*voice, 0, 12, 6);
    AddRest(*voice, 0, 4);
    for (int b = 0; b < 4; ++b)
        voice->CalcEventtimesForBar(b);
    ASSERT_EQ(voice->MakeTuplet(a, c, TupletRatio{2, 3, NVEighth}), 0);
    Tuplet* original = voice->_tuplets[0];
    original->_figure = 2;
    original->_location = Tuplet::BELOW;
    original->_locSetting = Tuplet::USER;
    doc->AddPiece(std::move(owned));
    Piece& piece = *doc->GetPiece(0);

    piece.SetBlockSelection(0, 0, 1, 1);
    ASSERT_EQ(CopyBlock(piece, piece, 0, 2), kBlockCopied);
    std::vector<Tuplet*> copied = voice->GetTupletsInBar(2);
    ASSERT_EQ(copied.size(), 1u);
    const Tuplet* t = copied[0];
    EXPECT_NE(t, original);
    EXPECT_EQ(t->_from->_ibar, 2);
    EXPECT_EQ(t->_from->_time, 0);
    EXPECT_EQ(t->_to->_time, 640);
    EXPECT_EQ(t->_ratio, original->_ratio);
    EXPECT_EQ(t->_figure, 2);
    EXPECT_EQ(t->_location, Tuplet::BELOW);
    EXPECT_EQ(t->_locSetting, Tuplet::USER);
    EXPECT_FALSE(t->_moveFlags & Tuplet::kAutomatic);
    EXPECT_EQ(voice->GetTupletsInBar(0).size(), 1u);   // the original stays
}
