// DocViewOpsTest.cpp: the piece view's width and size, the document's music font,
// the font-metric trace, the formatting values of each element and the flag restorer.
#include "document/FlagRestorer.h"
#include "document/tests/PieceOxelFixture.h"
#include "document/VListElement.h"
#include "testing/OwnBug.h"
#include "text/MusicFontManager.h"
#include "text/TextStyleManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const char* kDocViewOpsTwoPieces = "Music\nStaff{name=\"A\"}\nVoice\n 1c | 1d |\nEnd\nEnd\n"
                         "Music\nStaff{name=\"B\"}\nVoice\n 1e | 1f | 1g |\nEnd\nEnd\n";

// Puts the shared font manager back to the document default after a test.
struct FontGuard
{
    ~FontGuard() { TheMusicFontManager().SetMusicFont("Tavrin", true); }
};

} // namespace

TEST(DocViewOps, LineWidthGoesToTheChosenPieceAndAsksForLineBreaks)
{
    PieceFromOxel f(kDocViewOpsTwoPieces);
    ASSERT_EQ(f.doc.NumPieces(), 2);
    ASSERT_NE(f.doc.GetActivePiece(), nullptr);
    EXPECT_EQ(f.P(0)._singleSystemWidth, -1);
    EXPECT_EQ(f.P(1)._singleSystemWidth, -1);

    f.doc.SetPieceLineWidth(12000, 1);
    EXPECT_EQ(f.P(1)._singleSystemWidth, 12000);
    EXPECT_EQ(f.P(0)._singleSystemWidth, -1);
    // the one-system pass consumed the line-break request
    EXPECT_FALSE(f.P(1).TestUpdateFlags(Piece::kLineBreaks));

    f.doc.SetPieceLineWidth(9000);
    EXPECT_EQ(f.doc.GetActivePiece()->_singleSystemWidth, 9000);

    EXPECT_OWN_BUG(f.doc.SetPieceLineWidth(100, 7));
}

TEST(DocViewOps, ViewExtentOfAPieceWithoutSystemsIsItsWidthAndNoHeight)
{
    PieceFromOxel f(kDocViewOpsTwoPieces);
    ASSERT_NE(f.doc.GetActivePiece(), nullptr);
    f.doc.SetPieceLineWidth(15000, 0);
    const CPoint size = f.doc.GetPieceViewExtent(0);
    if (f.P(0).GetSystemOfBar(f.P(0)._rollViewBar) == nullptr) {
        EXPECT_EQ(size.x, 15000);
        EXPECT_EQ(size.y, 0);
    } else {
        EXPECT_GT(size.x, 0);
        EXPECT_GT(size.y, 0);
    }
    EXPECT_OWN_BUG(f.doc.GetPieceViewExtent(5));
}

TEST(DocViewOps, NoActivePieceMeansNoWidthAndNoExtent)
{
    Doc doc;
    if (doc.GetActivePiece() != nullptr)
        GTEST_SKIP() << "a new document starts with a piece";
    doc.SetPieceLineWidth(1000, -1);
    const CPoint size = doc.GetPieceViewExtent(-1);
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
}

TEST(DocViewOps, MusicFontKeepsTheNameTheManagerReports)
{
    FontGuard guard;
    Doc doc;
    ASSERT_EQ(doc._musicFontName, "Tavrin");
    doc.SetMusicFont("tavrinjazz");
    EXPECT_EQ(doc._musicFontName, TheMusicFontManager().GetName());
    EXPECT_EQ(doc._musicFontName, "TavrinJazz");

    // An unknown font is refused by the manager; the document keeps its font.
    EXPECT_THROW(doc.SetMusicFont("NoSuchFont"), std::runtime_error);
    EXPECT_EQ(doc._musicFontName, "TavrinJazz");
    EXPECT_EQ(TheMusicFontManager().GetName(), "TavrinJazz");

    // The same name again loads nothing: the manager is left as it is.
    TheMusicFontManager().SetMusicFont("TavrinGL", true);
    doc.SetMusicFont("TavrinJazz");
    EXPECT_EQ(TheMusicFontManager().GetName(), "TavrinGL");
}

TEST(DocViewOps, MusicMetricTraceNamesTheFontAndEveryEntry)
{
    FontGuard guard;
    MusicFontManager& manager = TheMusicFontManager();
    manager.SetMusicFont("Tavrin", true);
    manager.GetFontIndex(700, 1.0f);
    Doc doc;
    const std::string text = doc.DumpMusicMetricText();
    EXPECT_EQ(text.rfind("Music font: Tavrin\n", 0), 0u) << text;
    ASSERT_GT(manager.FontCount(), 0);
    EXPECT_NE(text.find("0: size="), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(manager.FontCount() - 1) + ": size="), std::string::npos) << text;
}

TEST(DocViewOps, FormattingValuesHoldEachElementsOwnFields)
{
    PieceFromOxel f(kDocViewOpsTwoPieces);
    f.P(1).preSpace = 450;
    f.P(1)._pageFrom = 2;
    std::ostringstream out;
    f.doc.WriteFormattingValues(out);
    const std::string values = out.str();
    const auto element2 = values.find("-- Element 2:\n{\n");
    ASSERT_NE(element2, std::string::npos) << values;
    EXPECT_EQ(values.find("placement = 0, pagefrom = 2, pageto = ", element2), element2 + 16) << values;
    EXPECT_NE(values.find("prespace = 450,\nnumbars = 3, \n", element2), std::string::npos) << values;
    // the first piece's own lines stand inside its own braces
    const auto element1 = values.find("-- Element 1:\n{\n");
    ASSERT_NE(element1, std::string::npos);
    const auto numbars1 = values.find("numbars = 2, \n", element1);
    EXPECT_LT(numbars1, values.find("}, -- Element 1\n")) << values;

    // the base writes just the placement line
    std::ostringstream skipOut;
    VSkip skip(nullptr, 300);
    skip.preSpace = 120;
    skip.WriteParameters(skipOut);
    EXPECT_EQ(skipOut.str(), "placement = 0, pagefrom = -1, pageto = -1, prespace = 120,\n");
}

TEST(FlagRestorer, PutsTheByteBackOnEveryWayOut)
{
    unsigned char flag = 7;
    {
        FlagRestorer keep(flag, 0);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(keep.Saved(), 7);
    }
    EXPECT_EQ(flag, 7);

    auto throwing = [&flag] {
        FlagRestorer keep(flag, 1);
        throw std::runtime_error("stop");
    };
    EXPECT_THROW(throwing(), std::runtime_error);
    EXPECT_EQ(flag, 7);

    auto early = [&flag](bool leave) {
        FlagRestorer keep(flag);
        flag = 42;
        if (leave)
            return 1;
        keep.Restore();
        return flag == 7 ? 2 : 0;
    };
    EXPECT_EQ(early(true), 1);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(early(false), 2);
    EXPECT_EQ(flag, 7);
}

TEST(DocViewOps, DeletingTheActivePieceLeavesTheStyleTableConsistent)
{
    PieceFromOxel f(kDocViewOpsTwoPieces);
    ASSERT_NE(f.doc.GetActivePiece(), nullptr);
    ASSERT_NE(f.doc._pTextStyles, nullptr);
    EXPECT_TRUE(f.doc.DeleteActivePiece());
    EXPECT_EQ(f.doc.NumPieces(), 1);
    EXPECT_EQ(f.doc._pTextStyles->CheckConsistency(), 0);
}
