// VListElementTest.cpp: the common fields of vertical-list elements, skips and page breaks:
// Oxel lines, binary records and their round trips, placement and the spacing line.
#include "core/stream/BinaryStream.h"
#include "document/VListElement.h"
#include "layout/xdc/RecordingDC.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string OxelOf(const VListElement& e)
{
    std::ostringstream out;
    e.WriteText(out);
    return out.str();
}

std::string BytesOf(VListElement& e)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = BinaryStream::kCurrentVersion;
    e.Write(s);
    s.Close();
    return out.str();
}

template <class T>
T ReadBack(const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    T e;
    e.Read(s, nullptr);
    EXPECT_EQ(s.GetPos(), static_cast<int32_t>(bytes.size()));
    return e;
}

void SetAllBaseFields(VListElement& e)
{
    e.preSpace = 250;
    e._dropTopSpace = false;
    e._flags = VListElement::kNoFormfeed;
    e._variantMask = 0x0A;
    e._placement = VListElement::kFixed;
    e.origin = 1;
    e.lskip = 300;
    e.rskip = -40;
    e._extra = 7;
    e._pageFrom = 2;
    e._pageTo = 3;
    e._breakAfter = true;
    e._unclickable = true;
    e._invisible = true;
}

void ExpectSameBaseFields(const VListElement& a, const VListElement& b)
{
    EXPECT_EQ(a.preSpace, b.preSpace);
    EXPECT_EQ(a._dropTopSpace, b._dropTopSpace);
    EXPECT_EQ(a._flags, b._flags);
    EXPECT_EQ(a._variantMask, b._variantMask);
    EXPECT_EQ(a._placement, b._placement);
    EXPECT_EQ(a.origin, b.origin);
    EXPECT_EQ(a.lskip, b.lskip);
    EXPECT_EQ(a.rskip, b.rskip);
    EXPECT_EQ(a._extra, b._extra);
    EXPECT_EQ(a._pageFrom, b._pageFrom);
    EXPECT_EQ(a._pageTo, b._pageTo);
    EXPECT_EQ(a._breakAfter, b._breakAfter);
    EXPECT_EQ(a._unclickable, b._unclickable);
    EXPECT_EQ(a._invisible, b._invisible);
}

} // namespace

TEST(VListElementTest, NewElementsHaveTheDefaults)
{
    VSkip skip;
    EXPECT_EQ(skip._pDoc, nullptr);
    EXPECT_EQ(skip.preSpace, 0);
    EXPECT_TRUE(skip._dropTopSpace);
    EXPECT_EQ(skip._flags, 0);
    EXPECT_EQ(skip._variantMask, 255);
    EXPECT_FALSE(skip._breakAfter);
    EXPECT_EQ(skip._placement, VListElement::kFlow);
    EXPECT_EQ(skip._pageFrom, -1);
    EXPECT_EQ(skip._pageTo, -1);
    EXPECT_FALSE(skip._excluded);
    EXPECT_EQ(skip.GetKind(), VListElement::kSkip);
    EXPECT_EQ(Formfeed().GetKind(), VListElement::kPageBreak);
}

TEST(VListElementTest, CommonOxelLinesOnlyWhenTheyApply)
{
    // A page break writes its own word only, so the common lines are tried on a
    // small element that writes nothing else.
    struct Plain : VSkip {
        void WriteText(std::ostream& out) const override { VListElement::WriteText(out); }
    };
    Plain e;
    EXPECT_EQ(OxelOf(e), "");
    e.preSpace = 250;
    e._flags = VListElement::kNoFormfeed;
    e._invisible = true;
    EXPECT_EQ(OxelOf(e), "VSep 250\nNoFormfeed\nInvisible\n");
    e._unclickable = true;
    EXPECT_EQ(OxelOf(e), "VSep 250\nNoFormfeed\nInvisible\nUnclickable\n");
}

TEST(VListElementTest, SkipPlacesItsHeightAndWritesOnlyItself)
{
    VSkip skip(nullptr, 1200);
    skip.preSpace = 500;
    skip._invisible = true;
    skip.PlaceAt(CPoint(0, 0), CPoint(1000, 1200), 3000);
    EXPECT_EQ(skip.GetY(), 3000);
    EXPECT_EQ(skip.GetBottom(), 4200);
    EXPECT_EQ(skip.GetHeight(true), 1200);
    EXPECT_EQ(skip.GetHeight(false), 1200);
    EXPECT_EQ(OxelOf(skip), "VSkip 1200\n");

    auto copy = skip.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetY(), 0);
    EXPECT_EQ(copy->GetHeight(false), 1200);
    EXPECT_EQ(copy->preSpace, 500);
}

TEST(VListElementTest, PageBreakIsTallerThanAnyPage)
{
    for (bool automatic : {false, true}) {
        Formfeed ff(nullptr, automatic);
        ff.preSpace = 77;
        EXPECT_EQ(ff.GetHeight(false), 300000);
        EXPECT_EQ(ff.GetHeight(true), 300000);
        EXPECT_EQ(ff.IsAutomatic(), automatic);
        EXPECT_EQ(OxelOf(ff), automatic ? "AutoNewPage\n" : "NewPage\n");
        ff.PlaceAt(CPoint(), CPoint(), 2500);
        EXPECT_EQ(ff.GetBottom(), 2500);
        EXPECT_EQ(ff.GetY(), 0);
        auto copy = ff.Clone();
        EXPECT_FALSE(static_cast<Formfeed&>(*copy).IsAutomatic());
    }
}

TEST(VListElementTest, SkipRecordIsHeightThenTheBaseFields)
{
    VSkip skip(nullptr, 1200);
    SetAllBaseFields(skip);
    const std::string bytes = BytesOf(skip);
    // height 4, bool 4, pre-space 4, four bytes, empty block 4, two indents 8,
    // extra 1, two pages 8, three bools 12.
    EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 4 + 4 + 8 + 1 + 8 + 12);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xB0\x04\x00\x00", 4));

    VSkip back = ReadBack<VSkip>(bytes);
    EXPECT_EQ(back._height, 1200);
    ExpectSameBaseFields(skip, back);
    EXPECT_EQ(BytesOf(back), bytes);
}

TEST(VListElementTest, PageBreakRecordRoundTrips)
{
    Formfeed ff(nullptr, true);
    SetAllBaseFields(ff);
    ff._dropTopSpace = true;
    const std::string bytes = BytesOf(ff);
    Formfeed back = ReadBack<Formfeed>(bytes);
    EXPECT_TRUE(back.IsAutomatic());
    ExpectSameBaseFields(ff, back);
    EXPECT_EQ(BytesOf(back), bytes);
}

TEST(VListElementTest, ExtensionBlockOfANewerWriterIsSkipped)
{
    VSkip skip(nullptr, 900);
    SetAllBaseFields(skip);
    std::string bytes = BytesOf(skip);
    // The empty block's length sits after height, bool, pre-space and four bytes.
    const size_t at = 4 + 4 + 4 + 4;
    bytes.replace(at, 4, std::string("\x03\x00\x00\x00", 4));
    bytes.insert(at + 4, "xyz");
    VSkip back = ReadBack<VSkip>(bytes);
    ExpectSameBaseFields(skip, back);
    EXPECT_EQ(back._height, 900);
}

TEST(VListElementTest, BrokenBoolMarkerFails)
{
    VSkip skip(nullptr, 100);
    std::string bytes = BytesOf(skip);
    bytes.replace(4, 4, std::string("\x01\x02\x03\x04", 4));
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    VSkip back;
    try {
        back.Read(s, nullptr);
        FAIL() << "a broken bool was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "wrong bool - data corruption");
    }
}

TEST(VListElementTest, PlacementChangesOnlyToFlowOrFixed)
{
    VSkip e;
    e.preSpace = 40;
    EXPECT_FALSE(e.SetPlacement(VListElement::kFlow, 100, 200, 300));
    EXPECT_EQ(e.preSpace, 40);
    EXPECT_EQ(e.lskip, 0);

    EXPECT_FALSE(e.SetPlacement(VListElement::kAttached, 100, 200, 300));
    EXPECT_EQ(e._placement, VListElement::kFlow);

    EXPECT_TRUE(e.SetPlacement(VListElement::kFixed, 1500, 2500, 3000));
    EXPECT_EQ(e._placement, VListElement::kFixed);
    EXPECT_EQ(e.origin, 1);
    EXPECT_EQ(e.lskip, 1500);
    EXPECT_EQ(e.preSpace, 2500);
    EXPECT_EQ(e._pageTo, 0);

    // Without a document the page width counts as 0.
    EXPECT_TRUE(e.SetPlacement(VListElement::kFlow, 500, 0, 3000));
    EXPECT_EQ(e._placement, VListElement::kFlow);
    EXPECT_EQ(e.lskip, 500);
    EXPECT_EQ(e.preSpace, 0);
    EXPECT_EQ(e.rskip, -3500);
}

TEST(VListElementTest, VariantMaskSelectsVariants)
{
    VSkip e;
    EXPECT_TRUE(e.InVariant(0));
    e._variantMask = 0x04;   // bit 2: variant 1 only
    EXPECT_FALSE(e.InVariant(0));
    EXPECT_TRUE(e.InVariant(1));
    EXPECT_FALSE(e.InVariant(2));
}

TEST(VListElementTest, SpacingLineStartsWhereThePlacementSays)
{
    struct Case {
        unsigned char placement;
        const char* line;
    };
    // p = (100, 200), q = (400, 900), pre-space 300.
    const Case cases[] = {
        {VListElement::kFlow, "line 100,600 400,900"},
        {VListElement::kAttached, "line 100,900 400,900"},
        {VListElement::kFixed, "line 100,200 400,900"},
    };
    for (const Case& c : cases) {
        VSkip e;
        e.preSpace = 300;
        e._placement = c.placement;
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        e.DrawSpacing(dc, CPoint(100, 200), CPoint(400, 900));
        EXPECT_NE(dc.Text().find(c.line), std::string::npos) << dc.Text();
        EXPECT_NE(dc.Text().find("#FFD264"), std::string::npos) << dc.Text();
    }
}

TEST(VListElementTest, PositionDumpNamesTheFields)
{
    VSkip e(nullptr, 10);
    e._pageFrom = 4;
    e.preSpace = 12;
    e.lskip = 5;
    e.rskip = 6;
    e.PlaceAt(CPoint(), CPoint(), 700);
    std::ostringstream out;
    e.DumpPosition(out);
    EXPECT_EQ(out.str(), "  page = 4  y = 700  prespace = 12  lskip = 5  rskip = 6\n");
}
