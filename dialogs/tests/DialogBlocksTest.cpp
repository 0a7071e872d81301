// Tests of the dialog building blocks: the margin frame, typed decimals,
// the paper formats and the undo steps of the dialogs.
#include "dialogs/DialogBlocks.h"

#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DialogBlocksTest, StringToFloatReadsTheNumberAtTheStart)
{
    struct Row
    {
        const char* text;
        float value;
    } rows[] = {{"", 0.0f},      {"abc", 0.0f},   {"3.75", 3.75f}, {" 2", 2.0f},
                {"1,5", 1.0f},   {"12.5mm", 12.5f}, {"-4.25", -4.25f}, {"mm12", 0.0f}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(StringToFloat(r.text), r.value) << "'" << r.text << "'";
}

TEST(DialogBlocksTest, PaperFormatsAreFoundByTheirExactSize)
{
    EXPECT_EQ(FindPaperFormat(21000, 29700), 0);
    EXPECT_EQ(FindPaperFormat(29700, 21000), 1);
    EXPECT_EQ(FindPaperFormat(42000, 29700), 5);
    EXPECT_EQ(FindPaperFormat(21590, 27940), -1);   // Letter
    EXPECT_EQ(FindPaperFormat(21000, 29701), -1);
    SetLanguage(0);
    EXPECT_EQ(GetPaperFormatName(1), "A4 landsc.");
    EXPECT_EQ(GetPaperFormatName(4), "A3");
    EXPECT_EQ(std::string(GetPaperFormat(3).control), "a5q");
    SetLanguage(1);
    EXPECT_EQ(GetPaperFormatName(5), "A3 quer");
    SetLanguage(0);
}

// The children of a box, as a short picture: H, V, s (space) and nested boxes in brackets.
std::string Shape(const BoxBase* box)
{
    auto* container = dynamic_cast<const ContainerBox*>(box);
    if (!container)
        return "s";
    std::string out = dynamic_cast<const HBox*>(box) ? "H[" : "V[";
    for (const auto& child : container->Children())
        out += Shape(child.get());
    return out + "]";
}

TEST(DialogBlocksTest, MarginScopesFrameTheirContentAndNest)
{
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginVBox(10, 10);
    {
        MarginScope outer(builder, 17, 12);
        MarginScope inner(builder, 0, 0);   // margins of 0 still open and close all five boxes
    }
    builder.EndBox();
    EXPECT_EQ(Shape(builder.Root()), "V[H[sV[sH[H[sV[sH[]s]s]]s]s]]");
}

TEST(DialogBlocksTest, MarginScopeLeavesTheBoxStackBalancedWhenAnExceptionPasses)
{
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginVBox(10, 10);
    ContainerBox* before = builder.Innermost();
    try {
        MarginScope frame(builder, 5, 5);
        throw std::runtime_error("no control of that name");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(builder.Innermost(), before);
    builder.EndBox();
    EXPECT_NE(builder.Root(), nullptr);
}

class DialogUndoStepTest : public NotationDialogFixture
{
};

TEST_F(DialogUndoStepTest, OneChangeIsOneUndoStepWithItsCaptionAndUndoRestoresTheText)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    DocUndoStep(*doc, "Change page-layout", [&] { doc->_pageLayout.pageNumberStart = 7; });
    EXPECT_EQ(UndoNames(), "Change page-layout");
    EXPECT_NE(Text(), before);
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(DialogUndoStepTest, AChangeThatFailsIsTakenBackAndNotRecorded)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    EXPECT_THROW(DocUndoStep(*doc, "Change page-layout",
                             [&] {
                                 doc->_pageLayout.pageNumberStart = 9;
                                 throw std::runtime_error("failed");
                             }),
                 std::runtime_error);
    EXPECT_EQ(UndoNames(), "");
    EXPECT_EQ(Text(), before);
}

} // namespace
