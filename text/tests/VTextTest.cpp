// VTextTest.cpp: page texts: their place in the flow or on a page, Oxel lines,
// native record, handles, page-format changes and the table-of-contents hook.
#include "text/VText.h"

#include "core/lua/CLua.h"
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "notation/MoverSettings.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace {

// The element side of a text (its SetY differs from the text's own).
VListElement& Element(VText& t)
{
    return t;
}

class VTextTest : public TextTest
{
protected:
    TextParams Params(const std::string& markup)
    {
        TextParams p = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
        p._text = markup;
        p._fixedWidth = -1;   // the width follows the container
        return p;
    }
    std::unique_ptr<VText> Make(const std::string& markup, unsigned char placement = VListElement::kFlow)
    {
        return std::make_unique<VText>(&doc, Params(markup), placement);
    }
    static std::string Oxel(const VText& t)
    {
        std::ostringstream out;
        t.WriteText(out);
        return out.str();
    }
    static std::string Bytes(VText& t)
    {
        std::ostringstream out;
        BinaryStream s;
        s.OpenWrite(&out);
        s._version = BinaryStream::kCurrentVersion;
        t.Write(s);
        s.Close();
        return out.str();
    }

    Doc doc;
};

} // namespace

TEST_F(VTextTest, FlowingTextTakesTheTypeAreaLessItsIndents)
{
    TextParams p = Params("Andante");
    p._lskip = 500;
    p._rskip = 1500;
    p._preSpace = 300;
    VText t(&doc, p, VListElement::kFlow);
    EXPECT_EQ(t.GetKind(), VListElement::kText);
    EXPECT_EQ(t.lskip, 500);
    EXPECT_EQ(t.rskip, 1500);
    EXPECT_EQ(t.preSpace, 300);
    EXPECT_EQ(t.GetWidth(), 19000 - 2000);
    EXPECT_EQ(t.GetPlacedObject(), static_cast<IShapeBase*>(&t));
}

TEST_F(VTextTest, PlacedTextTakesItsOriginFromItsPosition)
{
    TextParams p = Params("Fine");
    p._x = 2500;
    p._y = 4000;
    p._page = 3;
    p._origin = 1;
    VText t(&doc, p, VListElement::kFixed);
    EXPECT_EQ(t.lskip, 2500);
    EXPECT_EQ(t.preSpace, 4000);
    EXPECT_EQ(t._pageFrom, 3);
    EXPECT_EQ(t.origin, 1);
}

TEST_F(VTextTest, FlowingTextWritesItsIndentsAroundItself)
{
    TextParams p = Params("Andante");
    p._lskip = 500;
    VText t(&doc, p, VListElement::kFlow);
    t.preSpace = 250;
    const std::string text = Oxel(t);
    EXPECT_EQ(text.rfind("VSep 250\nSet leftskip 500\nText{STYLE=\"", 0), 0u) << text;
    EXPECT_NE(text.find("}\nAndante\\End\nSet leftskip 0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("rightskip"), std::string::npos) << text;
}

TEST_F(VTextTest, PageTextWritesOneLineWithItsPage)
{
    TextParams p = Params("Coda");
    p._x = 700;
    p._y = 900;
    p._page = 3;
    VText t(&doc, p, VListElement::kFixed);
    const std::string text = Oxel(t);
    EXPECT_EQ(text.rfind("PageText{STYLE=\"", 0), 0u) << text;
    EXPECT_NE(text.find("\"  x=700 y=900 origin=TYPEAREA "), std::string::npos) << text;
    EXPECT_NE(text.find(" page=3}{Coda}\n"), std::string::npos) << text;
    t._placement = VListElement::kAttached;
    t.origin = 1;
    const std::string added = Oxel(t);
    EXPECT_EQ(added.rfind("AddText{", 0), 0u) << added;
    EXPECT_NE(added.find("origin=PAGE"), std::string::npos) << added;
    EXPECT_EQ(added.find("page="), std::string::npos) << added;
}

TEST_F(VTextTest, NativeRecordRoundTrips)
{
    TextParams p = Params("Adagio \\b{molto}");
    p._action = "File_Save";
    VText t(&doc, p, VListElement::kFixed);
    t._storedValue = 42;
    t.preSpace = 1200;
    t.lskip = 300;
    t._pageFrom = 2;
    t._pageTo = 2;
    t._flags = VText::kContentsFlag;
    t._unclickable = true;
    const std::string bytes = Bytes(t);

    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    VText back(&doc, TextParams(), VListElement::kFlow);
    back.Read(s, &doc);
    EXPECT_EQ(s.GetPos(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(back._storedValue, 42);
    EXPECT_EQ(back._placement, VListElement::kFixed);
    EXPECT_EQ(back.preSpace, 1200);
    EXPECT_EQ(back._pageFrom, 2);
    EXPECT_EQ(back._flags, VText::kContentsFlag);
    EXPECT_TRUE(back._unclickable);
    EXPECT_EQ(back.GetMarkupText(), t.GetMarkupText());
    EXPECT_EQ(back.GetAction(), "File_Save");
    EXPECT_EQ(back.GetWidth(), 19000 - 300);
    back.SetWidth(t.GetWidth());
    EXPECT_EQ(Bytes(back), bytes);
}

TEST_F(VTextTest, YAndHeightFollowThePreSpace)
{
    auto t = Make("x");
    t->preSpace = 400;
    const int box = t->GetBox().Height();
    Element(*t).SetY(1000);
    EXPECT_EQ(t->GetY(), 1400);
    EXPECT_EQ(t->GetBottom(), 1400 + box);
    Element(*t).SetY(0);
    EXPECT_EQ(t->GetY(), 0);
    EXPECT_EQ(t->GetHeight(true), box);
    EXPECT_EQ(t->GetHeight(false), box + 400);
    t->_dropTopSpace = false;
    Element(*t).SetY(0);
    EXPECT_EQ(t->GetY(), 400);
    EXPECT_EQ(t->GetHeight(true), box + 400);
}

TEST_F(VTextTest, PlacingByPlacementAndOrigin)
{
    struct Case {
        unsigned char placement;
        unsigned char origin;
        CPoint expected;
    };
    // lskip 200, pre-space 300, margins at (1000, 1200), flow y 5000.
    const Case cases[] = {
        {VListElement::kFlow, 0, CPoint(1200, 5300)},
        {VListElement::kAttached, 0, CPoint(1200, 5300)},
        {VListElement::kFixed, 0, CPoint(1200, 1500)},
        {VListElement::kFixed, 1, CPoint(200, 300)},
    };
    for (const Case& c : cases) {
        auto t = Make("x");
        t->_placement = c.placement;
        t->origin = c.origin;
        t->lskip = 200;
        t->preSpace = 300;
        t->PlaceAt(CPoint(0, 0), CPoint(1000, 1200), 5000);
        EXPECT_EQ(t->GetPos(), c.expected) << int(c.placement) << "/" << int(c.origin);
    }
}

TEST_F(VTextTest, NarrowPageKeepsTheFrameMargins)
{
    // The width handed to the text before formatting (which may widen it for its words).
    struct Spy : VText {
        using VText::VText;
        void SetWidth(int w) override
        {
            given.push_back(w);
            VText::SetWidth(w);
        }
        std::vector<int> given;
    };
    Spy t(&doc, Params("x"), VListElement::kFlow);
    t.lskip = 10000;
    t.rskip = 9000;
    t.Frame().hmargin = 40;
    t.given.clear();
    t.OnPageFormatChanged(19000, 27000);
    ASSERT_EQ(t.given.size(), 1u);
    EXPECT_EQ(t.given[0], 81);
    t.lskip = 1000;
    t.rskip = 0;
    t.OnPageFormatChanged(15000, 27000);
    ASSERT_EQ(t.given.size(), 2u);
    EXPECT_EQ(t.given[1], 14000);
    EXPECT_EQ(t.GetWidth(), 14000);
}

TEST_F(VTextTest, TableOfContentsEntriesComeFromTheScript)
{
    auto t = Make("Kapitel");
    t->_pageFrom = 4;
    std::vector<std::string> entries;
    t->CollectTocEntries(nullptr, entries);
    EXPECT_TRUE(entries.empty());

    LuaStatePtr none = CLua::CreateStateFromString("x = 1", CLua::kLevelDocument);
    t->CollectTocEntries(none.get(), entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(lua_gettop(none.get()), 0);

    LuaStatePtr empty = CLua::CreateStateFromString("function GetTOCEntry(s, t, p) return '' end",
                                                    CLua::kLevelDocument);
    t->CollectTocEntries(empty.get(), entries);
    EXPECT_TRUE(entries.empty());

    LuaStatePtr script = CLua::CreateStateFromString(
        "function GetTOCEntry(s, t, p) return t .. ' ' .. p end", CLua::kLevelDocument);
    t->CollectTocEntries(script.get(), entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "Kapitel 5");
    EXPECT_EQ(lua_gettop(script.get()), 0);

    LuaStatePtr failing = CLua::CreateStateFromString("function GetTOCEntry() error('no') end",
                                                      CLua::kLevelDocument);
    t->CollectTocEntries(failing.get(), entries);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(lua_gettop(failing.get()), 0);
}

TEST_F(VTextTest, EdgeHandlesMoveIndentsAndWidth)
{
    auto t = Make("x");
    t->_placement = VListElement::kFixed;
    t->_x = 1000;
    t->lskip = 1000;
    t->SetWidth(5000);
    MoverSettings left(1, 0);
    t->MoveHandle(800, 0, left);
    EXPECT_EQ(t->_x, 800);
    EXPECT_EQ(t->lskip, 800);
    EXPECT_EQ(t->GetWidth(), 5200);
    EXPECT_EQ(t->rskip, 19000 - 5200 - 800);

    MoverSettings right(2, 0);
    t->MoveHandle(7000, 0, right);
    EXPECT_EQ(t->GetWidth(), 6200);
    EXPECT_EQ(t->rskip, 19000 - 6200 - 800);

    MoverSettings move(0, 0);
    t->MoveHandle(50, 60, move);
    EXPECT_EQ(t->GetPos(), CPoint(50, 60));
    EXPECT_EQ(t->GetWidth(), 6200);

    auto flowing = Make("y");
    flowing->_x = 0;
    MoverSettings leftEdge(1, 0);
    flowing->MoveHandle(600, 0, leftEdge);
    EXPECT_EQ(flowing->lskip, 600);
    EXPECT_EQ(flowing->GetWidth(), 19000 - 600);
}

TEST_F(VTextTest, StateRecordCarriesTheElementFields)
{
    auto t = Make("eins");
    t->preSpace = 111;
    t->lskip = 22;
    t->_storedValue = 7;
    t->_extra = 3;
    VTextData d = t->GetData();
    auto other = Make("zwei");
    other->SetData(d);
    EXPECT_EQ(other->preSpace, 111);
    EXPECT_EQ(other->lskip, 22);
    EXPECT_EQ(other->_storedValue, 7);
    EXPECT_EQ(other->_extra, 3);
    EXPECT_EQ(other->GetPlainText(), "eins");
}

TEST_F(VTextTest, PlacementChangesKeepThePosition)
{
    auto t = Make("x");
    t->SetPos(CPoint(1500, 2500));
    t->ChangePlacement(VListElement::kFixed);
    EXPECT_EQ(t->_placement, VListElement::kFixed);
    EXPECT_EQ(t->lskip, 1500);
    EXPECT_EQ(t->preSpace, 2500);
    EXPECT_EQ(t->origin, 1);
    t->ChangePlacement(VListElement::kAttached);   // not a change it makes
    EXPECT_EQ(t->_placement, VListElement::kFixed);
    t->ChangePlacement(VListElement::kFlow);
    EXPECT_EQ(t->preSpace, 0);
    EXPECT_EQ(t->rskip, 19000 - t->GetWidth() - 1500);
}

TEST_F(VTextTest, CloneIsAnEqualText)
{
    TextParams p = Params("Trio");
    p._x = 10;
    p._y = 20;
    VText t(&doc, p, VListElement::kFixed);
    t.preSpace = 900;
    auto copy = t.Clone();
    ASSERT_NE(copy, nullptr);
    auto& c = static_cast<VText&>(*copy);
    EXPECT_EQ(c._placement, VListElement::kFixed);
    EXPECT_EQ(c.preSpace, 900);
    EXPECT_EQ(c.GetPlainText(), "Trio");
}
