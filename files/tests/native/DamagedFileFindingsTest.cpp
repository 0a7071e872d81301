// DamagedFileFindingsTest.cpp: damaged native files that once broke the reader, kept in
// files/tests/data/native/, and damaged Oxel texts: each reads to a document or is refused
// with the damage, its byte offset and its record, nothing worse.
#include "core/diag/ProblemList.h"
#include "core/stream/FileDamage.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/native/NativeContainer.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/OxelReading.h"
#include "voices/DistanceTable.h"
#include "notation/LyricsLineSettings.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "text/TextFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kMaxHeight = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinHeight = std::numeric_limits<int32_t>::min();

// What reading a damaged file of files/tests/data/native/ came to: the damage
// that refused it (empty when it read), where, and the problems reported on the way.
struct DamagedRead
{
    bool read = false;
    std::string error;
    int64_t offset = -1;
    std::string record;
    std::vector<std::string> problems;
};

DamagedRead ReadDamagedFile(const std::string& name)
{
    DamagedRead outcome;
    const std::string bytes = TempFolder::Read(SourcePath("files/tests/data/native/" + name));
    EXPECT_FALSE(bytes.empty()) << name;
    ProblemList problems;
    ScopedProblemList hook(&problems);
    Doc doc;
    try {
        outcome.read = ReadNativeBytes(doc, NativePlainStream(bytes), NativeReadOptions()).code == 0;
    } catch (const FileDamage& e) {
        outcome.error = e.what();
        outcome.offset = e.Offset();
        outcome.record = e.Record();
    }
    outcome.problems = problems.Messages();
    return outcome;
}

// A file refused whole: the damage, its byte offset and the record it was found in.
void ExpectRefused(const std::string& name, const std::string& error, int64_t offset, const std::string& record)
{
    SCOPED_TRACE(name);
    const DamagedRead outcome = ReadDamagedFile(name);
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.error, error);
    EXPECT_EQ(outcome.offset, offset);
    EXPECT_EQ(outcome.record, record);
}

// A file whose first element is dropped: the element's number, then the damage with
// where it was found; the rest of the file reads.
void ExpectElementDropped(const std::string& name, const std::string& damage)
{
    SCOPED_TRACE(name);
    const DamagedRead outcome = ReadDamagedFile(name);
    EXPECT_TRUE(outcome.read);
    ASSERT_GE(outcome.problems.size(), 2u);
    EXPECT_EQ(outcome.problems[0], "Error while loading.\\Document-Element 0 crashed.");
    EXPECT_EQ(outcome.problems[1], damage);
}

// A text style scale list holding a huge staff height: the styles' font heights were scaled past
// the range of int32 (undefined behaviour, in practice a negative height).
TEST(DamagedNativeFile, HugeTextStyleScaleReadsWithoutOverflow)
{
    ExpectRefused("style-scale-overflow.tvn", "frame presets: unreasonable count 1768843363", 6385,
                  "mark \"GUIS\" (byte 218) in document settings");
}

// A distance table stored with a huge whole distance: the derived distances overflowed.
TEST(DamagedNativeFile, HugeWholeDistanceReadsWithoutOverflow)
{
    ExpectRefused("distance-table-overflow.tvn", "Mark not found: TRAI", 8907, "trailer");
}

// Page margins stored far beyond the page: the printable width and height overflowed.
TEST(DamagedNativeFile, HugePageMarginsReadWithoutOverflow)
{
    ExpectElementDropped("page-margins-overflow.tvn", "StaffbarAddition 0 has unknown object-ID 67174400.\n"
                                                      "at byte 8318, in staff bar 4 in staff 0 in document element 0");
}

// A voice whose count of spans copied to the end of its list exceeds its spans: the ottavas
// were looked up past the end of the list.
TEST(DamagedNativeFile, SpanTailCountPastTheSpansReadsWithoutOverrun)
{
    ExpectRefused("span-tail-count.tvn", "Mark not found: TRAI", 8458, "trailer");
}

// A chord-symbol font of a huge height: the index font, its raise, the gap and the music font's
// height overflowed.
TEST(DamagedNativeFile, HugeChordFontReadsWithoutOverflow)
{
    ExpectRefused("chord-font-overflow.tvn", "Mark not found: TRAI", 8907, "trailer");
}

// A text-style display order naming a style the table lacks: the lyrics of a new staff looked
// their style up past the end of the table.
TEST(DamagedNativeFile, StyleDisplayOrderPastTheStylesIsRefused)
{
    ExpectRefused("style-order-past-the-styles.tvn", "text styles: the display order names style 21826 of 37", 6237,
                  "mark \"GUIS\" (byte 218) in document settings");
}

// A text whose fonts are stored far taller than any page: the widths of a line added up
// past the int range while the text was broken into lines.
TEST(DamagedNativeFile, TextOfHugeFontsBreaksIntoLinesWithoutOverflow)
{
    const DamagedRead outcome = ReadDamagedFile("text-width-overflow.tvn");
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(outcome.error, "");
}

// A staff-bar attachment cut off inside its record: the attachment read so far leaked.
TEST(DamagedNativeFile, StaffBarAttachmentCutOffReadsWithoutLeak)
{
    ExpectElementDropped("staffbar-addition-cut-off.tvn", "Cannot create type 1128877910\n"
                                                          "at byte 8221, in end bar in staff 0 in document element 0");
}

// What the user sees when a damaged native file is opened: the loader's message
// says what was wrong, at which byte and in which record; the open document stays.
TEST(DamagedNativeFile, OpeningReportsTheByteOffsetAndTheRecord)
{
    TempFolder folder;
    const std::string path = (folder / "damaged.tvn").string();
    TempFolder::Write(path, TempFolder::Read(SourcePath("files/tests/data/native/style-scale-overflow.tvn")));
    ProblemList problems;
    ScopedProblemList hook(&problems);
    Doc doc;
    doc._docTitle = "open";
    try {
        LoadByFileType(doc, FileLoadInfo(path));
        ADD_FAILURE() << "a damaged file was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "frame presets: unreasonable count 1768843363\n"
                               "at byte 6385, in mark \"GUIS\" (byte 218) in document settings");
    }
    EXPECT_EQ(doc._docTitle, "open");
}

// A staff record whose lyric-line stretch is huge (3e38) and whose lyric font height is 0: the
// baseline skip, worked out again when the staff takes its size while reading, was the float
// product of an infinite stretch and 0, not a number, converted to int. It is held at 0.
TEST(DamagedNativeFile, HugeLyricStretchReadsWithoutOverflow)
{
    const DamagedRead outcome = ReadDamagedFile("lyrics-stretch-overflow.tvn");
    EXPECT_TRUE(outcome.read) << outcome.error;
    const std::string bytes = TempFolder::Read(SourcePath("files/tests/data/native/lyrics-stretch-overflow.tvn"));
    ProblemList problems;
    ScopedProblemList hook(&problems);
    Doc doc;
    ReadNativeBytes(doc, NativePlainStream(bytes), NativeReadOptions());
    ASSERT_GT(doc.NumPieces(), 0);
    const LyricsLineSettings& lyrics = doc.GetPiece(0)->GetStaff(0)->_lyricsLayout;
    EXPECT_FLOAT_EQ(lyrics._userstretch, 3.0e38f);
    EXPECT_EQ(lyrics._fontHeight, 0);
    EXPECT_EQ(lyrics._baselineSkip, 0);
}

// A piece text whose style font is far taller than any line (a damaged font table): its line
// height, the font height times the paragraph's spacing, went past the int range. It is held.
TEST(DamagedNativeFile, HugeTextFontLineHeightReadsWithoutOverflow)
{
    // The piece and its texts are read; the file is refused only at its damaged end.
    ExpectRefused("text-line-height-overflow.tvn", "Mark not found: TRAI", 8429, "trailer");
}

TEST(LyricsLineRange, AStretchPastTheRangeHoldsTheSkipAtItsEnds)
{
    LyricsLineSettings lyrics;
    lyrics._fontHeight = 400;
    lyrics._userstretch = 3.0e38f;
    lyrics.UpdateBaselineSkip();
    EXPECT_EQ(lyrics._baselineSkip, kMaxHeight);
    lyrics._userstretch = -3.0e38f;
    lyrics.UpdateBaselineSkip();
    EXPECT_EQ(lyrics._baselineSkip, kMinHeight);
    lyrics._userstretch = 1.0f;
    lyrics.UpdateBaselineSkip();
    EXPECT_EQ(lyrics._baselineSkip, 480);   // an ordinary stretch as before
    // A stretch past the float range times a font height of 0 is no number at all.
    lyrics._fontHeight = 0;
    lyrics._userstretch = 3.0e38f;
    lyrics.UpdateBaselineSkip();
    EXPECT_EQ(lyrics._baselineSkip, 0);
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
