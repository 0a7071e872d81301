// Pages whose systems the user fixed: the frames read from "Set pagesystems",
// applied before page breaking distributes the other systems, pages keeping the
// remembered system positions, and the Oxel lines written back.
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "layout/format/PieceLayout.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct OneBarSystems
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();

    // Six systems of one bar each, after the piece's own "Set" lines.
    explicit OneBarSystems(const std::string& settings)
    {
        SetLanguage(0);
        const std::string text = "Music\n" + settings + "\nVoice\n Time{4/4} 1c | 1c | 1c | 1c | 1c | 1c |\nEnd\nEnd\n";
        EXPECT_EQ(ReadOxelText(*doc, text, true), DocParser::kReadToEnd) << text;
        Piece& p = P();
        p._savedSystems.assign(6, 1);
        p.SetUpdateFlags(Piece::kAllFormatting);
        p.Format();
        p.FormatToLines();
    }
    Piece& P() { return *doc->GetPiece(0); }
    std::vector<std::vector<int>> Pages()
    {
        std::vector<std::vector<int>> pages;
        for (const PageRecord& r : P().GetLayout()._pages)
            pages.push_back({r.firstSystem, r.lastSystem});
        return pages;
    }
};

TEST(FixedPageFrames, FramesThatFitAreAppliedAndTheRestIsDistributed)
{
    OneBarSystems f("Set pagesystems 3,2,4");
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 6);
    ASSERT_EQ(f.P()._fixedPageFrames.NumFrames(), 3);
    f.P().DistributeSystemsOnPages();
    EXPECT_EQ(f.Pages(), (std::vector<std::vector<int>>{{0, 2}, {3, 4}, {5, 5}}));
    // The frame that asked for systems the piece does not have went, with those after it.
    EXPECT_EQ(f.P()._fixedPageFrames.NumFrames(), 2);
    EXPECT_EQ(f.P().GetLayout().GetSystem(3)->_pageIndex, 1);
}

TEST(FixedPageFrames, APageWithFixedPositionsKeepsThemAndOthersStack)
{
    OneBarSystems f("Set pagesystems 4,-2\nSet systempositions 0,1000,2000,3000,500,4500");
    const PageFrames& frames = f.P()._fixedPageFrames;
    ASSERT_EQ(frames.NumFrames(), 2);
    EXPECT_FALSE(frames.IsYFixed(0));
    EXPECT_TRUE(frames.IsYFixed(1));
    f.P().DistributeSystemsOnPages();
    EXPECT_EQ(f.Pages(), (std::vector<std::vector<int>>{{0, 3}, {4, 5}}));
    const PieceLayout& layout = f.P().GetLayout();
    EXPECT_EQ(layout.GetSystem(4)->_y, 500);
    EXPECT_EQ(layout.GetSystem(5)->_y, 4500);
    EXPECT_EQ(layout.GetSystem(1)->_y, layout.GetSystem(0)->_y + layout.GetSystem(0)->_distanceToNext);
    EXPECT_EQ(layout._pages[1].bottom, 4500 + layout.GetSystem(5)->_bottomSpace);
}

TEST(FixedPageFrames, TheFramesAndPositionsAreWrittenBackAsRead)
{
    OneBarSystems f("Set pagesystems 4,-2\nSet systempositions 0,1000,2000,3000,500,4500");
    std::ostringstream out;
    WriteDocOxel(*f.doc, out, "", OxelExportOptions());
    const std::string text = out.str();
    EXPECT_NE(text.find("Set pagesystems 4,-2\nSet systempositions 0,1000,2000,3000,500,4500\n"), std::string::npos)
        << text;

    OneBarSystems none("");
    std::ostringstream plain;
    WriteDocOxel(*none.doc, plain, "", OxelExportOptions());
    EXPECT_EQ(plain.str().find("Set pagesystems"), std::string::npos);
    none.P().DistributeSystemsOnPages();
    EXPECT_EQ(none.Pages().front().front(), 0);
}

// The frames "Set pagesystems" makes hold no system entries; a copy of the piece goes
// through its native record and must come back with every frame, however many.
TEST(FixedPageFrames, APieceCopyKeepsFramesReadFromOxel)
{
    std::string forty = "Set pagesystems 4,-3";
    for (int i = 2; i < 40; ++i)
        forty += ",-3";
    for (const std::string& line : {std::string("Set pagesystems 4,-3"), forty}) {
        SCOPED_TRACE(line.size());
        RecordingUi recording;
        ScopedUi ui(&recording);
        SetLanguage(0);
        Doc doc;
        const std::string text = "Music\n" + line + "\nVoice\n Time{4/4} 1c | 1c |\nEnd\nEnd\n";
        ASSERT_EQ(ReadOxelText(doc, text, true), DocParser::kReadToEnd);
        Piece& piece = *doc.GetPiece(0);
        const PageFrames& frames = piece._fixedPageFrames;
        const int count = frames.NumFrames();
        EXPECT_EQ(count, line.size() > 30 ? 40 : 2);
        std::unique_ptr<Piece> copy;
        ASSERT_NO_THROW(copy = doc.CopyOfPiece(piece));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->_fixedPageFrames.NumFrames(), count);
        EXPECT_EQ(copy->_fixedPageFrames, frames);
        EXPECT_EQ(copy->_fixedPageFrames.GetFrame(1)._firstSystem, 4);
        EXPECT_TRUE(copy->_fixedPageFrames.IsYFixed(1));
    }
}

} // namespace
