// DamagedFileFindingsTest.cpp: damaged native files that once broke the reader, kept in
// files/tests/data/native/, and damaged Oxel texts: each reads to a document or a reported
// error, nothing worse.
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "files/native/NativeContainer.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/OxelReading.h"
#include "layout/format/DistanceTable.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "text/TextFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr int32_t kMaxHeight = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinHeight = std::numeric_limits<int32_t>::min();

// Reads a damaged file of files/tests/data/native/ with its problems kept to the test: it reads to
// a document, or is refused with a reported error; the sanitizers catch anything worse.
void ReadDamagedFile(const std::string& name)
{
    const std::string bytes = TempFolder::Read(SourcePath("files/tests/data/native/" + name));
    ASSERT_FALSE(bytes.empty()) << name;
    ProblemList problems;
    ScopedProblemList hook(&problems);
    Doc doc;
    try {
        ReadNativeBytes(doc, NativePlainStream(bytes), NativeReadOptions());
    } catch (const std::runtime_error&) {
        // A damaged file may also be refused with a reported error.
    }
    SUCCEED();
}

// A text style scale list holding a huge staff height: the styles' font heights were scaled past
// the range of int32 (undefined behaviour, in practice a negative height).
TEST(DamagedNativeFile, HugeTextStyleScaleReadsWithoutOverflow)
{
    ReadDamagedFile("style-scale-overflow.tvn");
}

// A distance table stored with a huge whole distance: the derived distances overflowed.
TEST(DamagedNativeFile, HugeWholeDistanceReadsWithoutOverflow)
{
    ReadDamagedFile("distance-table-overflow.tvn");
}

// Page margins stored far beyond the page: the printable width and height overflowed.
TEST(DamagedNativeFile, HugePageMarginsReadWithoutOverflow)
{
    ReadDamagedFile("page-margins-overflow.tvn");
}

// A voice whose count of spans copied to the end of its list exceeds its spans: the ottavas
// were looked up past the end of the list.
TEST(DamagedNativeFile, SpanTailCountPastTheSpansReadsWithoutOverrun)
{
    ReadDamagedFile("span-tail-count.tvn");
}

// A chord-symbol font of a huge height: the index font, its raise, the gap and the music font's
// height overflowed.
TEST(DamagedNativeFile, HugeChordFontReadsWithoutOverflow)
{
    ReadDamagedFile("chord-font-overflow.tvn");
}

// A staff-bar attachment cut off inside its record: the attachment read so far leaked.
TEST(DamagedNativeFile, StaffBarAttachmentCutOffReadsWithoutLeak)
{
    ReadDamagedFile("staffbar-addition-cut-off.tvn");
}

// A staff with a huge stem factor: the stem lengths grew so long that shortening a stem
// overflowed. The piece reads and is laid out.
TEST(DamagedOxelText, HugeStemFactorLaysOutWithoutOverflow)
{
    ProblemList problems;
    ScopedProblemList hook(&problems);
    Doc doc;
    ReadOxelText(doc, "Music\nStaff{ stemfactor=10022222222222222222222222 }\nVoice{}\n"
                      " Time{4/4} [c d ] [e f ] 4g a |\nEnd\nEnd\n",
                 true);
    EXPECT_EQ(doc.NumPieces(), 1);
}

TEST(PrintableArea, MarginsPastThePageAreHeldInsideTheRange)
{
    Doc doc;
    doc._pageLayout.width = -1852365228;
    doc._pageLayout.leftMargin = 1684360551;
    doc._pageLayout.rightMargin = 1000;
    doc._pageLayout.height = kMaxHeight;
    doc._pageLayout.topMargin = -1000;
    doc._pageLayout.bottomMargin = -1000;
    doc.CalcPrintableArea();
    EXPECT_EQ(doc.GetTypeAreaWidth(), kMinHeight);
    EXPECT_EQ(doc._printableHeight, kMaxHeight);

    doc._pageLayout = PageLayout();
    doc.CalcPrintableArea();
    EXPECT_EQ(doc.GetTypeAreaWidth(), 21000 - 1000 - 1000);
}

TEST(DistanceTableRange, DerivedDistancesAreHeldInsideTheRange)
{
    DistanceTable table(900, 73);
    table._wholeDistance = 1073742724;   // the value of the damaged file
    table.Recalculate();
    // 1073742724 x 100 does not fit in an int, its quotient by 73 does.
    EXPECT_EQ(table.GetNatural(1), 1470880443);
    EXPECT_EQ(table.GetNatural(2), 1470880443);
    EXPECT_EQ(table.GetNatural(3), 1073742724);
    EXPECT_EQ(table.GetNatural(4), static_cast<int32_t>(int64_t{73} * 1073742724 / 100));
    EXPECT_GT(table.GetBarEnd(1), 0);
    EXPECT_GE(table.GetEmptyBarWidth(), 0);
    EXPECT_GE(table.GetMinGap(1), 0);

    // A quotient past the range is held at its top.
    table._wholeDistance = kMaxHeight;
    table.Recalculate();
    EXPECT_EQ(table.GetNatural(2), kMaxHeight);
    EXPECT_EQ(table.GetNatural(3), kMaxHeight);
    EXPECT_GT(table.GetBarEnd(2), 0);

    // An ordinary table is what it always was.
    DistanceTable plain(900, 73);
    EXPECT_EQ(plain.GetNatural(2), 900 * 100 / 73);
    EXPECT_EQ(plain.GetNatural(4), 73 * 900 / 100);
    EXPECT_EQ(plain.GetBarEnd(3), 80 * 900 / 100);
}

struct HeightCase
{
    int32_t height;
    double factor;
    int32_t expected;
};

class ScaledFontHeight : public ::testing::TestWithParam<HeightCase>
{
};

TEST_P(ScaledFontHeight, StaysInsideTheRangeOfAHeight)
{
    TextFont font;
    font.height = GetParam().height;
    font.ScaleHeight(GetParam().factor);
    EXPECT_EQ(font.height, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, ScaledFontHeight,
    ::testing::Values(HeightCase{351, 2.0, 702}, HeightCase{351, 0.5, 176}, HeightCase{351, 0.0, 0},
                      HeightCase{351, 1e9, kMaxHeight}, HeightCase{351, -1e9, kMinHeight},
                      HeightCase{kMaxHeight, 2.0, kMaxHeight}, HeightCase{351, std::nan(""), 0},
                      HeightCase{351, std::numeric_limits<double>::infinity(), kMaxHeight}));

TEST(ScaledFontHeight, SetHeightHoldsValuesPastTheRange)
{
    TextFont font;
    font.SetHeight(352.4);
    EXPECT_EQ(font.height, 352);
    font.SetHeight(-0.4);
    EXPECT_EQ(font.height, 0);
    font.SetHeight(5e12);
    EXPECT_EQ(font.height, kMaxHeight);
    font.SetHeight(-5e12);
    EXPECT_EQ(font.height, kMinHeight);
    font.SetHeight(std::nan(""));
    EXPECT_EQ(font.height, 0);
}

}  // namespace
