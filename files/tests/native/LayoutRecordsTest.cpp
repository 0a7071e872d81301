// LayoutRecordsTest.cpp: the grids, page frames and hand-set staff positions in
// native files and Oxel; the piece's layout copy; its parameter table; the wait
// cursor while files are read and written.
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "document/PieceData.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeSave.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelDocumentFixture.h"
#include "files/tests/native/NativeTestSupport.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "document/PageGrid.h"
#include "platform/BusyCursor.h"
#include "testing/TempFolder.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "voices/StaffGrouping.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Systems of fixed bar ranges and row offsets, as the stored positions see them.
class TableRows : public SystemRowAccess
{
public:
    struct System
    {
        int first, last;
        std::vector<int> y;
    };
    explicit TableRows(std::vector<System> systems) : _systems(std::move(systems)) {}
    bool GetSystemRows(int system, int& firstBar, int& lastBar, std::vector<int>& yRel) const override
    {
        if (system < 0 || system >= static_cast<int>(_systems.size()))
            return false;
        firstBar = _systems[static_cast<size_t>(system)].first;
        lastBar = _systems[static_cast<size_t>(system)].last;
        yRel = _systems[static_cast<size_t>(system)].y;
        return true;
    }
    void SetRowY(int, int, int) override {}

private:
    std::vector<System> _systems;
};

void FillLayoutRecords(Doc& doc)
{
    doc._pageGrid.origin = CPoint{300, 400};
    doc._pageGrid.delta = CPoint{250, 125};
    doc._pageGrid.visible = true;
    doc._pageGrid.type = 1;
    doc._pageGrid.origintype = PageGrid::kOwnOrigin;
    doc._staffGrid.active = true;
    doc._staffGrid.halfspace = true;
    Piece& piece = *doc.GetPiece(1);
    piece._fixedPageFrames.AddFrame(2, false);
    piece._fixedPageFrames.AddFrame(1, true);
    piece._systemPositions = {0, 4200, 9100};
    const TableRows rows({{0, 1, {0, 1500}}, {2, 3, {0, 1700}}});
    piece._staffPositions.StoreFromList({1, 1900}, rows);
}

class LayoutRecordsTest : public ::testing::Test
{
protected:
    ProblemList _problems;
    ScopedProblemList _hook{&_problems};
};

} // namespace

TEST_F(LayoutRecordsTest, GridsFramesAndStaffPositionsComeBackFromTheNativeStream)
{
    Doc doc;
    BuildSampleDocument(doc);
    FillLayoutRecords(doc);
    const std::string bytes = WriteNativeBytes(doc);

    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0);
    EXPECT_EQ(loaded._pageGrid, doc._pageGrid);
    // Reading a document sets its staff grid.
    EXPECT_TRUE(loaded._staffGrid.active);
    EXPECT_FALSE(loaded._staffGrid.visible);
    EXPECT_TRUE(loaded._staffGrid.halfspace);
    const Piece& piece = *loaded.GetPiece(1);
    EXPECT_EQ(piece._fixedPageFrames, doc.GetPiece(1)->_fixedPageFrames);
    EXPECT_TRUE(piece._fixedPageFrames.IsYFixed(1));
    EXPECT_EQ(piece._systemPositions, (std::vector<int32_t>{0, 4200, 9100}));
    ASSERT_TRUE(piece._staffPositions.Contains(1));
    EXPECT_EQ(piece._staffPositions.Entries().at(1).y, (std::vector<int32_t>{0, 1900}));
    EXPECT_EQ(piece._staffPositions.Entries().at(1).firstBar, 2);
    // save, load, save: the same bytes
    EXPECT_EQ(WriteNativeBytes(loaded), bytes);
    EXPECT_TRUE(_problems.Empty()) << _problems.Newest();
}

TEST_F(LayoutRecordsTest, GridRecordsStandInTheDocumentRecordOfEveryVersion)
{
    // The grids have no version of their own: a file of any version holds them.
    for (int version : {101, 109, 131}) {
        Doc doc;
        BuildVersionSample(doc);
        FillLayoutRecords(doc);
        const std::string bytes = WriteLayoutOfVersion(doc, version);
        Doc loaded;
        ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0) << version;
        EXPECT_EQ(loaded._pageGrid, doc._pageGrid) << version;
        EXPECT_EQ(loaded._staffGrid, doc._staffGrid) << version;
    }
}

TEST_F(LayoutRecordsTest, AStoredOriginTypeOutOfRangeReadsAsTheMarginCorner)
{
    Doc doc;
    BuildSampleDocument(doc);
    doc._pageGrid.origintype = 5;
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, WriteNativeBytes(doc), {}).code, 0);
    EXPECT_EQ(loaded._pageGrid.origintype, PageGrid::kMarginCorner);
}

TEST_F(LayoutRecordsTest, GridBlocksAreWrittenAndReadBackAsOxel)
{
    Doc doc;
    BuildSampleDocument(doc);
    FillLayoutRecords(doc);
    std::ostringstream out;
    WriteDocOxel(doc, out, "grids", OxelExportOptions());
    const std::string text = out.str();
    EXPECT_NE(text.find("PageGrid{\n "), std::string::npos) << text;
    EXPECT_NE(text.find("StaffGrid{\n "), std::string::npos);
    // after the export settings, before the first piece
    EXPECT_LT(text.find("HTMLExport{"), text.find("PageGrid{"));
    EXPECT_LT(text.find("PageGrid{"), text.find("StaffGrid{"));
    EXPECT_LT(text.find("StaffGrid{"), text.find("Music"));

    const auto block = [](const std::string& t, const char* name) {
        const size_t at = t.find(name);
        return t.substr(at, t.find('}', at) + 2 - at);
    };
    OxelDocument back(block(text, "PageGrid{") + block(text, "StaffGrid{"));
    ASSERT_EQ(back.result, 0) << back.Problems();
    EXPECT_EQ(back.doc._pageGrid, doc._pageGrid);
    EXPECT_TRUE(back.doc._staffGrid.active);
    EXPECT_TRUE(back.doc._staffGrid.halfspace);
    std::ostringstream again;
    WriteDocOxel(back.doc, again, "grids", OxelExportOptions());
    EXPECT_EQ(block(again.str(), "PageGrid{"), block(text, "PageGrid{"));
    EXPECT_EQ(block(again.str(), "StaffGrid{"), block(text, "StaffGrid{"));
}

TEST_F(LayoutRecordsTest, StrippedDocumentSettingsLeaveTheGridsOut)
{
    Doc doc;
    BuildSampleDocument(doc);
    OxelExportOptions options;
    options.stripDocumentSettings = true;
    std::ostringstream out;
    WriteDocOxel(doc, out, "t", options);
    EXPECT_EQ(out.str().find("PageGrid{"), std::string::npos);
    EXPECT_EQ(out.str().find("StaffGrid{"), std::string::npos);
}

TEST_F(LayoutRecordsTest, PageGridBlockRefusesAnOriginTypeOutOfRange)
{
    OxelDocument read("PageGrid{ delta=(100,200) active=1 origintype=7 }\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    EXPECT_EQ(read.doc._pageGrid.delta, CPoint(100, 200));
    EXPECT_TRUE(read.doc._pageGrid.active);
    EXPECT_EQ(read.doc._pageGrid.origintype, PageGrid::kMarginCorner);
}

TEST_F(LayoutRecordsTest, StaffPositionsAreWrittenAfterTheFramesAndAppliedToTheFormattedSystems)
{
    const std::string text = "Music\n Set staffpositions {{0,2600}}\n Staff{} Staff{}\n"
                             "Voice c4 c c c | c c c c End\nVoice c4 c c c | c c c c End\nEnd\n";
    OxelDocument read(text);
    ASSERT_EQ(read.result, 0) << read.Problems();
    Piece& piece = *read.doc.GetPiece(0);
    ASSERT_TRUE(piece._staffPositions.Contains(0)) << read.Problems();
    EXPECT_EQ(piece._staffPositions.Entries().at(0).y, (std::vector<int32_t>{0, 2600}));
    const PieceLayout* layout = piece.FindLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_GE(layout->NumSystems(), 1);
    EXPECT_EQ(layout->GetSystem(0)->GetRow(1).offset, 2600);

    std::ostringstream out;
    WritePieceOxel(piece, out, OxelExportOptions(), false);
    EXPECT_NE(out.str().find("Set staffpositions {{0,2600}}\n"), std::string::npos) << out.str();
}

TEST_F(LayoutRecordsTest, StaffPositionsForASystemOfOtherRowsAreIgnored)
{
    OxelDocument read("Music\n Set staffpositions {{0,1500,3100}}\nVoice c4 c c c End\nEnd\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    EXPECT_TRUE(read.doc.GetPiece(0)->_staffPositions.Empty());
}

TEST_F(LayoutRecordsTest, PieceDataCopiesTheLayoutStateAndPutsItBack)
{
    Doc doc;
    BuildSampleDocument(doc);
    FillLayoutRecords(doc);
    Piece& piece = *doc.GetPiece(1);
    piece._vBarlineGroups.push_back(std::make_unique<StaffGrouping>());
    piece._vBarlineGroups.back()->Add(0, 1, 2);
    piece._locks = 5;
    piece._rehearsalStyle.style = 2;
    piece._clefIndication = 1;
    piece._hideMetronome = true;
    piece._pos = CPoint{40, 50};
    piece.rskip = 77;
    const std::string before = WriteNativeBytes(doc);

    PieceData data;
    piece.GetPieceData(data);
    piece._vBarlineGroups.clear();
    piece._bracketGroup->Clear();
    piece._fixedPageFrames.Clear();
    piece._systemPositions.clear();
    piece._staffPositions = StoredStaffPositions();
    piece._selectedBlocks.clear();
    piece._voltas[0]->_text = "2.";
    piece._locks = 0;
    piece._rehearsalStyle.Reset();
    piece._clefIndication = 2;
    piece._hideMetronome = false;
    piece._pos = CPoint{0, 0};
    piece.rskip = 0;
    piece._pageFrom = 0;
    EXPECT_NE(WriteNativeBytes(doc), before);

    piece.SetPieceData(data);
    EXPECT_EQ(WriteNativeBytes(doc), before);
    // A record can be put back more than once.
    piece._voltas[0]->_text = "3.";
    piece.SetPieceData(data);
    ASSERT_EQ(piece._voltas.size(), 1u);
    EXPECT_EQ(piece._voltas[0]->_text, "1.");
}

TEST_F(LayoutRecordsTest, ParametersAreALuaTableOfBreaksStretchesAndFrames)
{
    OxelDocument read("Music\n Set linebars 1,1\n Set breakcommands 1,-2\n"
                      "Voice c4 c c c | c c c c | c c c c End\nEnd\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    Piece& piece = *read.doc.GetPiece(0);
    piece.GetBarList().GetBar(2)->_userStretch = 10;
    read.doc.Reformat();
    std::ostringstream out;
    piece.WriteParameters(out);
    const std::string text = out.str();
    EXPECT_NE(text.find("numbars = 3, \n"), std::string::npos) << text;
    EXPECT_NE(text.find("parameter = {\n"), std::string::npos);
    EXPECT_NE(text.find("fixedlinebars = {1,1}, \n"), std::string::npos);
    EXPECT_NE(text.find("dobreak = {1}, -- bar-indices with fixed linebreaks\n"), std::string::npos);
    EXPECT_NE(text.find("donotbreak = {2}, -- bar-indices with suppressed linebreaks\n"), std::string::npos);
    EXPECT_NE(text.find("barstretch = {[2]=10,},\n  -- stretchfactor in percent for individual bars\n"),
              std::string::npos);
    EXPECT_NE(text.find("  framesystems={"), std::string::npos);
    EXPECT_NE(text.find("  staffpositions={},\n"), std::string::npos);
    EXPECT_NE(text.find("frame = {\n"), std::string::npos);
    EXPECT_NE(text.find("[1] = {\n   fixnum = false,\n   fixpos = false,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    bars = "), std::string::npos);
    EXPECT_NE(text.find("}, -- frame[1]\n"), std::string::npos);
    const std::string end = "}, -- frame\n\n" + std::string(60, '-') + "\n";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST_F(LayoutRecordsTest, ASplitPieceIsStoredAsItsStavesWithAMessage)
{
    OxelDocument read("Music\nVoice c4 c c c End\nAddVoice e4 e e e End\nEnd\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    Piece& piece = *read.doc.GetPiece(0);
    piece.ToggleStaffSplit();
    ASSERT_TRUE(piece._splitIntoStaves);
    ASSERT_EQ(piece.NumStaves(), 2);
    read.recording.boxes.clear();
    const std::string split = WriteNativeBytes(read.doc);
    EXPECT_FALSE(piece._splitIntoStaves);
    EXPECT_EQ(piece.NumStaves(), 1);
    ASSERT_EQ(read.recording.boxes.size(), 1u);
    EXPECT_NE(read.recording.boxes[0].find("Explode-Modus"), std::string::npos);
    // The stored piece has its one staff with both voices again.
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, split, {}).code, 0);
    EXPECT_EQ(loaded.GetPiece(0)->NumStaves(), 1);
    EXPECT_EQ(loaded.GetPiece(0)->NumVoices(), 2);
}

TEST_F(LayoutRecordsTest, TheWaitCursorShowsOnceWhileAFileIsSavedAndRead)
{
    static std::vector<bool> calls;
    calls.clear();
    ScopedBusyCursorHook hook(+[](bool busy) { calls.push_back(busy); });
    TempFolder folder;
    const std::string path = (folder / "cursor.tvn").string();
    Doc doc;
    BuildSampleDocument(doc);
    doc.SaveToBINFile(path, false);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    calls.clear();
    Doc loaded;
    ASSERT_EQ(loaded.LoadFromBINFile(path, false, false, false).code, 0);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    calls.clear();
    SaveNativeDocument(doc, (folder / "zipped.tvn").string(), false);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // A failed save takes the cursor down as well.
    calls.clear();
    EXPECT_THROW(doc.SaveToBINFile((folder / "missing/x.tvn").string(), false), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST(BusyCursor, NestedObjectsShowTheCursorOnceAndNothingHappensWithoutAHook)
{
    static int shown = 0, hidden = 0;
    {
        const BusyCursor quiet;   // no hook: nothing to call
    }
    ScopedBusyCursorHook hook(+[](bool busy) { busy ? ++shown : ++hidden; });
    {
        const BusyCursor outer;
        const BusyCursor inner;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(hidden, 0);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(LayoutRecordsTest, AppendedTextsFollowTheirStylesIntoTheDocumentsSlots)
{
    // The file: two styles of its own; its page text uses the second.
    Doc file;
    BuildSampleDocument(file);
    file._pTextStyles->NewSlot("Only in the file");
    const TextStyleRef second = file._pTextStyles->NewSlot("Shared name");
    TextParams params = TextParams::TextParamsForStyle(file._pTextStyles.get(), second);
    params._text = "appended";
    file.AddVText(params, false);
    const std::string bytes = WriteNativeBytes(file);

    // The open document knows "Shared name" already, at another slot.
    Doc doc;
    BuildSampleDocument(doc);
    const TextStyleRef shared = doc._pTextStyles->NewSlot("Shared name");
    ASSERT_NE(shared.slot, second.slot);
    NativeReadOptions append;
    append.append = true;
    ASSERT_EQ(ReadNativeBytes(doc, bytes, append).code, 0);
    const auto* text = dynamic_cast<const VText*>(doc.GetVListElement(doc.NumVListElements() - 1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetStyle().slot, shared.slot);
}

TEST_F(LayoutRecordsTest, WarningsOfACompleteReadStandInAReportTextAtTheEnd)
{
    OxelDocument read("Set nonsense 1\nMusic Voice c4 c c c End End\nSet other {a\\b}\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    const int last = read.doc.NumVListElements() - 1;
    const auto* report = dynamic_cast<const VText*>(read.doc.GetVListElement(last));
    ASSERT_NE(report, nullptr);
    TextStyleManager& styles = *read.doc._pTextStyles;
    EXPECT_EQ(report->GetStyle().slot, styles.GetErrorReportStyle().slot);
    OxelDocument quiet("Music Voice c4 c c c End End\n");
    ASSERT_EQ(quiet.result, 0) << quiet.Problems();
    EXPECT_EQ(quiet.doc.NumVListElements(), 1);
}

TEST_F(LayoutRecordsTest, ATransposedKeyMovesThePieceAndItsNotes)
{
    OxelDocument read("Music\n Set transposedkey 3\nVoice $G c4 d e f End\nEnd\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    const Piece& piece = *read.doc.GetPiece(0);
    EXPECT_EQ(piece.GetBarList().GetBar(0)->_key.Value(), 3);
}

TEST_F(LayoutRecordsTest, PieceNumbersAreAttachedWhenAsked)
{
    OxelDocument read("Set attachpiecenumbers 1\nMusic Voice c4 c c c End End\nMusic Voice c4 c c c End End\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    ASSERT_EQ(read.doc.NumVListElements(), 4);
    const auto* number = dynamic_cast<const VText*>(read.doc.GetVListElement(3));
    ASSERT_NE(number, nullptr);
}
