// A piece's header texts in the rows of its title layout: heights, places,
// alignment in the row, the space a moved text keeps, and drawing.
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/xdc/RecordingDC.h"
#include "text/TextObject.h"
#include "text/tests/TextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class HeaderLayoutTest : public TextTest
{
protected:
    HeaderLayoutTest()
    {
        SetLanguage(0);
        piece._pStyles = doc._pTextStyles.get();
        piece._titleLayout.SetDefault(0);
    }
    TextObject* Set(int slot, const std::string& markup, int space = 0)
    {
        TextObject* t = piece.SetHeaderText(slot, markup);
        piece._header.preSpace[slot] = space;
        t->Format();
        return t;
    }
    static int Height(const TextObject* t) { return t->GetBox().Height(); }

    Doc doc;
    Piece piece{&doc};
};

TEST_F(HeaderLayoutTest, ATitleAloneMakesTheHeaderAsHighAsTheTitleRow)
{
    TextObject* title = Set(PieceHeader::kTitle, "Sonata", 150);
    EXPECT_EQ(piece.ArrangeHeaderTexts(), -1);   // no bottom text
    EXPECT_EQ(piece._header.height, 150 + Height(title));
    EXPECT_EQ(title->GetPos().y, 150);
    EXPECT_FALSE(piece._headerRows.rows[TitleLayout::kBottom].placed);
    EXPECT_EQ(piece.GetTitleText(), "Sonata");
}

TEST_F(HeaderLayoutTest, TheLeftAndRightRowsStandSideBySideBelowTheTop)
{
    piece._titleLayout.SetDefault(1);   // subtitle's row: top; texter left, composer right
    TextObject* title = Set(PieceHeader::kTitle, "Sonata");
    TextObject* texter = Set(PieceHeader::kLyricist, "Words", 300);
    TextObject* composer = Set(PieceHeader::kComposer, "Music", 500);
    piece.ArrangeHeaderTexts();
    const int top = Height(title);
    EXPECT_EQ(texter->GetPos().y, top + 300);
    EXPECT_EQ(composer->GetPos().y, top + 500);
    EXPECT_EQ(piece._header.height, top + 500 + Height(composer));
}

TEST_F(HeaderLayoutTest, AMovedTextKeepsItsNewPlaceAsItsSpace)
{
    Set(PieceHeader::kTitle, "Sonata");
    TextObject* composer = Set(PieceHeader::kComposer, "Music", 100);
    Set(PieceHeader::kLyricist, "Words", 50);
    piece.ArrangeHeaderTexts();
    const int texterY = piece.GetPieceText(PieceHeader::kLyricist)->GetPos().y;
    composer->SetY(composer->GetPos().y + 200);
    piece.OnHeaderTextEvent(2, *composer);
    EXPECT_EQ(piece._header.preSpace[PieceHeader::kComposer], 300);
    // The text below it moves down with it.
    EXPECT_EQ(piece.GetPieceText(PieceHeader::kLyricist)->GetPos().y, texterY + 200);
}

TEST_F(HeaderLayoutTest, AHeaderTextReportsItsMoveToThePieceAndIsGivenUpByItsShape)
{
    Set(PieceHeader::kTitle, "Sonata");
    TextObject* composer = Set(PieceHeader::kComposer, "Music", 100);
    piece.ArrangeHeaderTexts();
    ASSERT_EQ(composer->GetListener(), static_cast<TextListener*>(&piece));
    composer->SetY(composer->GetPos().y + 200);
    composer->NotifyListenerCode1(0, 200);
    EXPECT_EQ(piece._header.preSpace[PieceHeader::kComposer], 300);

    piece.RemoveShape(nullptr);   // not one of the piece's shapes
    EXPECT_TRUE(piece.HasPieceText(PieceHeader::kComposer));
    piece.RemoveShape(composer);
    EXPECT_FALSE(piece.HasPieceText(PieceHeader::kComposer));
    EXPECT_EQ(composer->GetListener(), nullptr);   // the remover owns it now, unheard
    EXPECT_TRUE(piece.HasPieceText(PieceHeader::kTitle));
    delete composer;
}

TEST_F(HeaderLayoutTest, RowsAlignTheirTextsInTheTypeAreaLessTheSkips)
{
    piece.lskip = 1000;
    piece.rskip = 500;
    TextObject* title = Set(PieceHeader::kTitle, "Sonata");
    TextObject* composer = Set(PieceHeader::kComposer, "Music");
    TextObject* copyright = Set(PieceHeader::kCopyright, "(c)");
    piece.SetHeaderTextWidth();
    const int width = 19000 - 1500;
    EXPECT_EQ(piece.GetHeaderTextWidth(), width);
    // Where each text's box stands: the title's in the middle of the width, the composer's
    // and the copyright's ending at its right edge (a centred or right-aligned text's box
    // reaches left of the text's own x).
    const auto left = [](const TextObject* t) { return t->GetPos().x + t->GetBox().left; };
    EXPECT_EQ(left(title), (width - title->GetBox().Width()) / 2);
    EXPECT_EQ(left(composer), width - composer->GetBox().Width());
    EXPECT_EQ(left(copyright), width - copyright->GetBox().Width());
    EXPECT_GE(piece.ArrangeHeaderTexts(), 0);
    EXPECT_TRUE(piece._headerRows.rows[TitleLayout::kBottom].placed);
}

TEST_F(HeaderLayoutTest, SlotsAreFoundAndRemovedWithTheirSpace)
{
    TextObject* composer = Set(PieceHeader::kComposer, "Music", 400);
    EXPECT_EQ(piece.FindHeaderSlot(composer), PieceHeader::kComposer);
    EXPECT_EQ(piece.RowOfSlot(PieceHeader::kComposer), TitleLayout::kRight);
    EXPECT_EQ(piece.FindHeaderSlot(nullptr), -1);
    EXPECT_TRUE(piece.RemoveHeaderText(composer));
    EXPECT_FALSE(piece.HasPieceText(PieceHeader::kComposer));
    EXPECT_EQ(piece._header.preSpace[PieceHeader::kComposer], 0);
    EXPECT_FALSE(piece.RemoveHeaderText(composer));
    delete composer;   // the remover owned it
    Set(PieceHeader::kSubtitle, "Op. 1", 100);
    piece.DeletePieceText(PieceHeader::kSubtitle);
    EXPECT_FALSE(piece.HasPieceText(PieceHeader::kSubtitle));
    EXPECT_EQ(piece._header.preSpace[PieceHeader::kSubtitle], 0);
}

TEST_F(HeaderLayoutTest, ARowDrawsEachOfItsTexts)
{
    Set(PieceHeader::kTitle, "Sonata");
    Set(PieceHeader::kSubtitle, "Op. 1");
    piece.ArrangeHeaderTexts();
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    piece.DrawHeaderRow(dc, TitleLayout::kTop, CPoint(1000, 1200));
    const std::string& text = dc.Text();
    const size_t title = text.find("text \"S\"");
    const size_t subtitle = text.find("text \"O\"");
    ASSERT_NE(title, std::string::npos) << text;
    ASSERT_NE(subtitle, std::string::npos) << text;
    EXPECT_LT(title, subtitle);
    RecordingDC bottom;
    piece.DrawHeaderRow(bottom, TitleLayout::kBottom, CPoint(1000, 1200));
    EXPECT_TRUE(bottom.Text().empty());
}

} // namespace
