// NativeRecordsTest.cpp: the piece additions, the settings tables, the export records and the voices after reading.
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/tests/native/NativeTestSupport.h"
#include "text/TextObject.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string AdditionBytes(Piece& piece)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    piece.SerializeAdditions(s);
    s.Close();
    return out.str();
}

void ReadAdditions(Piece& piece, const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = 131;
    piece.SerializeAdditions(s);
}

void PutInt(std::string& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
}

std::string Written(ParTab& tab, int style)
{
    tab.SetStyle(style);
    std::ostringstream out;
    tab.Write(out);
    return out.str();
}

} // namespace

TEST(PieceAdditions, SlotCountOtherThanFiveIsRefused)
{
    Doc doc;
    Piece piece(&doc);
    const std::string bytes = AdditionBytes(piece);
    // five empty slots (-1 each) end the record; the count stands before them
    const size_t countAt = bytes.size() - 5 * 4 - 4;
    for (int32_t count : {6, 4, -1, 1000000}) {
        SCOPED_TRACE(count);
        std::string damaged = bytes;
        PutInt(damaged, countAt, count);
        Piece target(&doc);
        EXPECT_THROW(ReadAdditions(target, damaged), std::runtime_error);
    }
    Piece target(&doc);
    EXPECT_NO_THROW(ReadAdditions(target, bytes));
}

TEST(PieceAdditions, UnknownKindNamesSlotAndKind)
{
    Doc doc;
    Piece piece(&doc);
    std::string bytes = AdditionBytes(piece);
    PutInt(bytes, bytes.size() - 3 * 4, 7);
    Piece target(&doc);
    try {
        ReadAdditions(target, bytes);
        ADD_FAILURE() << "an unknown addition kind was read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "PieceAddition 2 has unknown object-ID 7.");
    }
}

TEST(PieceAdditions, TitleLayoutAndSpacesRoundTrip)
{
    Doc doc;
    Piece piece(&doc);
    piece._titleLayout._items[TitleLayout::kLeft] = {TitleLayout::kComposer};
    piece._titleLayout._align[TitleLayout::kBottom] = TitleLayout::kAlignLeft;
    piece._header.preSpace[PieceHeader::kCopyright] = 77;
    piece._placePoetOnLeft = true;
    Piece target(&doc);
    ReadAdditions(target, AdditionBytes(piece));
    EXPECT_EQ(target._titleLayout._items[TitleLayout::kLeft], piece._titleLayout._items[TitleLayout::kLeft]);
    EXPECT_EQ(target._titleLayout._align[TitleLayout::kBottom], TitleLayout::kAlignLeft);
    EXPECT_EQ(target._header.preSpace[PieceHeader::kCopyright], 77);
    EXPECT_TRUE(target._placePoetOnLeft);
}

TEST(PieceAdditions, HeaderTextsReadBackReportToTheirPiece)
{
    Doc doc;
    Piece piece(&doc);
    piece.SetHeaderText(PieceHeader::kComposer, "Music");
    Piece target(&doc);
    ReadAdditions(target, AdditionBytes(piece));
    TextObject* composer = target.GetPieceText(PieceHeader::kComposer);
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->GetListener(), static_cast<TextListener*>(&target));
}

TEST(SettingsTables, SizesAndOrder)
{
    Doc doc;
    Piece piece(&doc);
    struct Case
    {
        std::unique_ptr<ParTab> tab;
        size_t size;
        const char* first;
        const char* last;
    } cases[] = {
        {doc.MakePageParTab(), 9, "leftmargin", "symmetriclayout"},
        {doc.MakeDocParTab(), 18, "headerL", "snappath"},
        {piece.MakeLayoutParTab(), 29, "hideemptylines", "barsPerLine"},
        {piece.MakeParTab(), 98, "x", "chordcentered"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_EQ(c.tab->Size(), c.size);
        EXPECT_EQ(c.tab->At(0)->Name(), c.first);
        EXPECT_EQ(c.tab->At(c.size - 1)->Name(), c.last);
    }
}

TEST(SettingsTables, NamedValuesAreWrittenByName)
{
    Doc doc;
    Piece piece(&doc);
    piece._hideEmptyLines = 2;
    piece._wmode = 3;
    piece._lineBreakMode = 2;
    piece._clefIndication = 0;
    auto tab = piece.MakeParTab();
    std::ostringstream out;
    const ParTabStyle style{kStyleOxelBlock, " ", "=", "", 4};
    tab->Find("hideemptylines")->Write(out, style);
    tab->Find("wmode")->Write(out, style);
    tab->Find("linebreaks")->Write(out, style);
    tab->Find("clefindication")->Write(out, style);
    EXPECT_EQ(out.str(), " hideemptylines=ALL wmode=AUTO linebreaks=FIXEDNUMBER clefindication=NEVER");
}

TEST(SettingsTables, PageTableInBlockStyleHasThreeLines)
{
    Doc doc;
    auto tab = doc.MakePageParTab();
    EXPECT_EQ(Written(*tab, kStyleOxelBlock),
              " leftmargin=1000 rightmargin=1000 topmargin=1200 bottommargin=1500\n"
              "   pagew=21000 pageh=29700 hoffset=-700 voffset=-500\n"
              "   symmetriclayout=1");
}

TEST(SettingsTables, EntriesAreBoundToTheMembers)
{
    Doc doc;
    Piece piece(&doc);
    auto tab = piece.MakeParTab();
    std::ostringstream out;
    piece._topDist = 1234;
    piece._barNumPos = CPoint{3, -4};
    const ParTabStyle style{kStyleOxelBlock, " ", "=", "", 4};
    tab->Find("topdist")->Write(out, style);
    tab->Find("barnumpos")->Write(out, style);
    tab->Find("preCopyrightSpace")->Write(out, style);
    EXPECT_EQ(out.str(), " topdist=1234 barnumpos=(3,-4) preCopyrightSpace=0");
}

TEST(ExportRecords, HtmlExportBlock)
{
    HTMLExportSettings html;
    html.title = "T";
    html.subtitle = "";
    html.pageTitle = "P";
    std::ostringstream out;
    html.WriteOxel(out);
    EXPECT_EQ(out.str(),
              "HTMLExport{\n  backlink={} title={T} subtitle={} pagetitle={P}\n"
              "   textcolor=(0,0,0) bkcolor=(224,216,208) sansserif=0 smallscale=20\n"
              "   largescale=100 pagesperrow=4 midiplay=0 downloadMidi=0\n"
              "   downloadTavrin=0 downloadGrafic=0}\n");
}

TEST(ExportRecords, PartExtractionBlockOnlyWithParts)
{
    Doc doc;
    std::ostringstream none;
    doc._partExtraction.WriteOxel(none);
    EXPECT_EQ(none.str(), "");
    doc._partExtraction.ResetFromDocument(doc);
    ASSERT_EQ(doc._partExtraction.parts.size(), 1u);
    EXPECT_EQ(doc._partExtraction.settings[0].startJoinFrom, 1);
    EXPECT_EQ(doc._partExtraction.settings[0].topDist, 400);
    std::ostringstream out;
    doc._partExtraction.WriteOxel(out);
    EXPECT_EQ(out.str().substr(0, 35), "\nPartExtraction{\n   showpartname=1\n");
    EXPECT_EQ(out.str().substr(out.str().size() - 26), "   replacetacetpieces=0\n}\n");
}

TEST(ExportRecords, PartExtractionResetTakesTheBarNumberFormatOfANewPiece)
{
    Doc doc;
    doc._partExtraction.parts.assign(3, PartDefinition());
    doc._partExtraction.settings.assign(2, PartExtractionSettings());
    doc._partExtraction.settings[0].formatValue = 9;
    doc._partExtraction.settings[0].formatFlag = false;
    doc._partExtraction.ResetFromDocument(doc);
    const Piece fresh(nullptr);
    ASSERT_EQ(doc._partExtraction.parts.size(), 1u);
    ASSERT_EQ(doc._partExtraction.settings.size(), 1u);
    const PartExtractionSettings& r = doc._partExtraction.settings[0];
    EXPECT_EQ(r.formatValue, fresh._barNumbersAtBar);
    EXPECT_EQ(r.formatFlag, fresh._barNumbersAtLine);
    EXPECT_EQ(r.pos1[0], fresh._startBarNumPos.x);
    EXPECT_EQ(r.pos2[1], fresh._barNumPos.y);
}

TEST(ExportRecords, PartExtractionDistancesOutOfRangeTakeTheFirstPiece)
{
    Doc doc;
    Piece* piece = doc.AddPiece(std::make_unique<Piece>(&doc));
    piece->_topDist = 321;
    piece->_botDist = 654;
    doc._partExtraction.ResetFromDocument(doc);
    PartExtractionSettings& r = doc._partExtraction.settings[0];
    r.topDist = 6000;
    r.botDist = -1000;
    r.topMinGap = 5000;
    r.postMinGapStaff = -1001;
    doc._partExtraction.Validate(doc);
    EXPECT_EQ(r.topDist, 321);
    EXPECT_EQ(r.botDist, -1000);
    EXPECT_EQ(r.topMinGap, 5000);
    EXPECT_EQ(r.postMinGapStaff, piece->_postMinGapStaff);
}

TEST(ExportRecords, PartExtractionCountsBeyondTheBytesAreRefused)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    int32_t huge = 100000000;
    w.Serialize(huge);
    w.Close();
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = 131;
    PartExtractionData data;
    EXPECT_THROW(data.Serialize(r), std::runtime_error);
}

TEST(VoicesAfterReading, EveryStaffGetsAVoice)
{
    Doc doc;
    Piece piece(&doc);
    piece.AppendBars(2);
    piece.AppendStaff();
    piece.AppendStaff();
    piece.AddVoice(1);
    piece.AddVoice(1);
    piece.EnsureVoices();
    EXPECT_EQ(piece.GetStaff(0)->NumVoices(), 1);
    EXPECT_EQ(piece.GetStaff(1)->NumVoices(), 2);
    EXPECT_EQ(piece.NumVoices(), 3);
    piece.EnsureVoices();
    EXPECT_EQ(piece.NumVoices(), 3);
}

TEST(RecordSettingsRecord, DefaultsAndStartMode)
{
    const RecordSettings r;
    EXPECT_EQ(r._recordStaff, 0);
    EXPECT_EQ(r._voiceIndex, -1);
    EXPECT_TRUE(r._metronome);
    EXPECT_EQ(r._splitPitch, 60);
    EXPECT_EQ(r._countInBars, 1);
    EXPECT_EQ(r._beatValue, NoteValue(NVQuarter, 0, 1, 1));
    EXPECT_EQ(r._quantValue, NoteValue(NVEighth, 0, 1, 1));
    EXPECT_EQ(r._endMode, 2);
    EXPECT_EQ(r._tempo.microsPerQuarter, 500000);
    EXPECT_FLOAT_EQ(r._tempoFactor, 1.0f);
    for (int mode : {0, 1, 2}) {
        RecordSettings m;
        m._startMode = mode;
        EXPECT_EQ(m.StartsMidPiece(), mode != 0);
    }
}

TEST(RecordSettingsRecord, StoresTempoFlagTempoAndFactor)
{
    RecordSettings r;
    r._tempoSet = true;
    r._tempo.Set(900);
    r._tempoFactor = 0.5f;
    r._countInBars = 3;   // not stored
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    r.Serialize(w);
    w.Close();
    EXPECT_EQ(out.str().size(), 12u);
    std::istringstream in(out.str());
    BinaryStream s(&in);
    RecordSettings back;
    back.Serialize(s);
    EXPECT_TRUE(back._tempoSet);
    EXPECT_EQ(back._tempo.microsPerQuarter, 900);
    EXPECT_FLOAT_EQ(back._tempoFactor, 0.5f);
    EXPECT_EQ(back._countInBars, 1);
}
