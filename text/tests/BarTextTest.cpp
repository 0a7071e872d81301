// BarTextTest.cpp: staff texts: the Oxel line, reference-size positions,
// duplicates and the binary form.
#include "text/BarText.h"

#include "core/stream/BinaryStream.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <sstream>

namespace {

class BarTextTest : public TextTest
{
protected:
    std::unique_ptr<BarText> Make(const std::string& markup, int style = 14)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(style, 0));
        p._text = markup;
        return std::make_unique<BarText>(nullptr, &styles, p);
    }

    TextStyleManager styles;
};

} // namespace

TEST_F(BarTextTest, OxelLine)
{
    auto t = Make("pizz. \\b{}sempre");
    t->_y = -350;
    std::string out;
    t->WriteText(out);
    EXPECT_EQ(out, "Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz. \\b{}sempre}");

    t->xmode = SpannedPosition::FIXED;
    t->x = 350;
    t->SetStaffFactorForTest(0.7);
    t->RefPos().hrefpos = kHRefCenter;
    t->CreateAction("Program_Help");
    out.clear();
    t->WriteText(out);
    EXPECT_EQ(out, "Stafftext{STYLE=\"Standardtext\" y=500 x=500 xmode=FIXED hrefpos=CENTER  "
                   "action=\"Program_Help\"}{pizz. \\b{}sempre}");
    t->xmode = SpannedPosition::SCALED;
    out.clear();
    t->WriteText(out);
    EXPECT_NE(out.find(" x=350 "), std::string::npos) << out;
}

TEST_F(BarTextTest, ReaderPositionsAreAtReferenceSize)
{
    auto t = Make("x");
    t->SetStaffFactorForTest(0.7);
    t->xmode = SpannedPosition::FIXED;
    t->SetPosition(500, -500);
    EXPECT_EQ(t->x, 350);
    EXPECT_EQ(t->_y, -350);
    t->xmode = SpannedPosition::SCALED;
    t->SetPosition(123, 0);
    EXPECT_EQ(t->x, 123);
}

TEST_F(BarTextTest, DuplicatesAreCloseAndEqual)
{
    auto a = Make("cresc.");
    auto b = Make("cresc.");
    b->_x = 30;
    EXPECT_TRUE(a->IsSame(*b));
    b->_x = 60;
    EXPECT_FALSE(a->IsSame(*b));
    auto c = Make("cresc.", 15);
    EXPECT_FALSE(a->IsSame(*c));
}

TEST_F(BarTextTest, BinaryRoundTripAndClone)
{
    auto t = Make("arco");
    t->_x = 100;
    t->_y = -200;
    t->x = 250;
    t->xorig = SpannedPosition::OUTER;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    t->Serialize(w);
    w.Close();
    auto back = Make("");
    std::istringstream in(out.str());
    BinaryStream r(&in);
    back->Serialize(r);
    EXPECT_EQ(back->GetChars(), "arco");
    EXPECT_EQ(back->GetPos(), CPoint(100, -200));
    EXPECT_EQ(back->x, 250);
    EXPECT_EQ(back->xorig, SpannedPosition::OUTER);

    auto clone = t->Clone();
    EXPECT_EQ(clone->GetAdditionType(), StaffbarAddition::kBarText);
    EXPECT_TRUE(t->IsSame(*clone));
}
