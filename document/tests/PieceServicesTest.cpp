// PieceServicesTest.cpp: the piece's scaled music fonts, refreshes, placement as a normal or free
// piece, the forwards to the document and the staves, and the refresh after a page-format change.
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "document/tests/PieceOxelFixture.h"
#include "layout/format/PieceLayout.h"
#include "notation/MoverSettings.h"
#include "testing/OwnBug.h"
#include "text/MusicFontManager.h"
#include "text/TextObject.h"
#include "text/TextVisitor.h"
#include "voices/BarRest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

using PieceServicesLoaded = PieceFromOxel;

const char* const kRests = "Music\nVoice\n Time{4/4} 1c | P | P | P | 1c |\nEnd\nEnd\n";

class Counter : public TextVisitor
{
public:
    void VisitText(TextObject& text) override { seen += text.GetPlainText() + " "; }
    std::string seen;
};

} // namespace

TEST(PieceServices, ScaledFontsAreCachedPerSlotUntilTheSizeChanges)
{
    PieceServicesLoaded f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& p = f.P();
    MusicFontManager& fonts = TheMusicFontManager();
    const ScaledMusicFont& normal = p.GetScaledFont(0, 700);
    EXPECT_EQ(normal.size, 700);
    EXPECT_EQ(normal.index[0], fonts.GetFontIndexForPercent(700, p._normalSize));
    EXPECT_EQ(normal.index[1], fonts.GetFontIndexForPercent(700, p._graceSize));
    EXPECT_EQ(normal.index[2], fonts.GetFontIndexForPercent(700, p._cueSize));
    EXPECT_NE(normal.index[0], normal.index[1]);

    // The slots keep their own records; slot 7 shares the "other size" record with slot 2.
    const ScaledMusicFont& small = p.GetScaledFont(1, 500);
    EXPECT_NE(&small, &normal);
    EXPECT_EQ(normal.size, 700);
    EXPECT_EQ(&p.GetScaledFont(7, 900), &p.GetScaledFont(2, 900));

    // A cached record is kept while its size matches, even when the percentages changed.
    p._graceSize = 50;
    EXPECT_EQ(p.GetScaledFont(0, 700).index[1], fonts.GetFontIndexForPercent(700, 65));
    EXPECT_EQ(p.GetScaledFont(0, 600).index[1], fonts.GetFontIndexForPercent(600, 50));
}

TEST(PieceServices, MultibarRestsTakeThePieceSetting)
{
    PieceServicesLoaded f(kRests);
    Piece& p = f.P();
    p._startJoinFrom = 2;
    p._oldStyleMultiRests = false;
    p.AutoCombineRests();
    const auto* rest = dynamic_cast<const MultibarRest*>(p.GetVoice(0)->GetBarRecord(1)._first);
    ASSERT_NE(rest, nullptr);
    EXPECT_FALSE(rest->_churchStyle);
    p._oldStyleMultiRests = true;
    p.SetMultibarRestStyleAll();
    EXPECT_TRUE(rest->_churchStyle);
    p._oldStyleMultiRests = false;
    p.SetMultibarRestStyleAll();
    EXPECT_FALSE(rest->_churchStyle);
}

TEST(PieceServices, WalksReachTheTextsOfThePiece)
{
    PieceServicesLoaded f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    f.P().SetTitle("Title");
    f.P().SetComposer("Composer");
    Counter c;
    f.P().VisitTextObjects(c);
    EXPECT_EQ(c.seen, "Title Composer ");
}

TEST(PieceServices, RefreshTextsArrangesTheHeaderAndAsksForPages)
{
    PieceServicesLoaded f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& p = f.P();
    p.SetTitle("Title");
    p._header.height = 0;
    p.ClearUpdateFlags(0xff);
    p.RefreshTexts();
    EXPECT_GT(p._header.height, 0);
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kPages));
}

TEST(PieceServices, ForwardsToTheDocument)
{
    PieceServicesLoaded f("Music\nVoice\n 1c |\nEnd\nEnd\nMusic\nVoice\n 1d |\nEnd\nEnd\n");
    EXPECT_EQ(f.doc.GetPiece(1)->GetIndex(), 1);
    EXPECT_EQ(f.P().GetPrintableWidth(), f.doc._printableWidth);
    EXPECT_EQ(f.P().GetPrintableHeight(), f.doc._printableHeight);
    f.doc._roleStretch = 1.5f;
    EXPECT_DOUBLE_EQ(f.P().GetRollStretch(), 1.5);
    Piece loose(nullptr);
    EXPECT_EQ(loose.GetIndex(), -1);
    EXPECT_EQ(loose.GetPrintableWidth(), 19000);

    MoverSettings drag(3, 42);
    Piece::SetSkipDragValue(drag);
    EXPECT_EQ(Piece::s_skipDragValue, 42);
}

TEST(PieceServices, FreeAndNormalPlacement)
{
    PieceServicesLoaded f("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    Piece& p = f.P();
    f.doc.Reformat();
    ASSERT_GE(p.NumPieceFrames(), 1);
    EXPECT_TRUE(p.HasOnePieceFrame());
    const int frameX = p.GetPieceFrame(0)->GetBounds().left;

    p.MakeFreePiece();
    EXPECT_TRUE(p.IsFixed());
    EXPECT_EQ(p._pos.x, frameX - f.doc._pageLayout.leftMargin);
    p.SetPosition(CPoint(100, 2500));
    EXPECT_EQ(p.GetPosition(), CPoint(100, 2500));
    EXPECT_EQ(p.preSpace, 2500);

    // A free piece's first frame goes to the margin corner (paper corner with origin 1) plus its place.
    p.origin = 0;
    p.PlaceAt(CPoint(0, 0), CPoint(1000, 1500), 0);
    EXPECT_EQ(p.GetPieceFrame(0)->GetPos(), CPoint(1100, 4000));
    p.origin = 1;
    p.PlaceAt(CPoint(10, 20), CPoint(1000, 1500), 0);
    EXPECT_EQ(p.GetPieceFrame(0)->GetPos(), CPoint(110, 2520));

    p.MakeNormalPiece();
    EXPECT_TRUE(p.IsFlowing());
    const CPoint before = p.GetPieceFrame(0)->GetPos();
    p.PlaceAt(CPoint(0, 0), CPoint(5000, 5000), 700);   // a piece in the flow is placed by its pages
    EXPECT_EQ(p.GetPieceFrame(0)->GetPos(), before);
}

TEST(PieceServices, ClefForwardsReachTheStaff)
{
    PieceServicesLoaded f("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    Piece& p = f.P();
    p.SetClefChange(0, Clef(2), BarTime(1, 0));
    EXPECT_TRUE(p.GetStaff(0)->HasClefChangeAt(BarTime(1, 0)));
    p.RemoveClefChange(0, BarTime(1, 0));
    EXPECT_FALSE(p.GetStaff(0)->HasClefChangeAt(BarTime(1, 0)));
    EXPECT_OWN_BUG(p.SetClefChange(3, Clef(2), BarTime(1, 0)));
}

TEST(PieceServices, PageFormatChangeDropsFixedPagesAndWidensTheHeader)
{
    PieceServicesLoaded f("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    Piece& p = f.P();
    p._fixedPageFrames.AddFrame(2, false);
    p.ClearUpdateFlags(0xff);
    p.OnPageFormatChanged();
    EXPECT_EQ(p._fixedPageFrames.NumFrames(), 0);
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kAllFormatting));
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kPages));
}

TEST(PieceServices, ConsistencyCheckTracesAPageFrameBeyondTheSystems)
{
    PieceServicesLoaded f("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    Piece& p = f.P();
    f.doc.Reformat();
    ASSERT_NE(p.FindLayout(), nullptr);
    ASSERT_FALSE(p.GetLayout()._pages.empty());
    p.ClearUpdateFlags(Piece::kPages | Piece::kPrepareBars);
    std::string trace;
    ScopedDebugOutput out([&trace](const char* text) { trace += text; });
    p.CheckConsistency();
    EXPECT_EQ(trace.find("_toSys"), std::string::npos) << trace;

    const int systems = p.GetLayout().NumSystems();
    const int kept = p.GetLayout()._pages.front().lastSystem;
    p.GetLayout()._pages.front().lastSystem = systems + 3;
    p.CheckConsistency();
    EXPECT_NE(trace.find("(_toSys < p->NumSystems()) : " + std::to_string(systems + 3) + " < " +
                         std::to_string(systems) + " \n"),
              std::string::npos)
        << trace;
    EXPECT_EQ(p.GetLayout()._pages.front().lastSystem, systems + 3);   // the check changes nothing
    p.GetLayout()._pages.front().lastSystem = kept;
}
