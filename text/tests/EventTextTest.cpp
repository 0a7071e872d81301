// EventTextTest.cpp: texts at events: the Oxel line and reference-size positions.
#include "text/EventText.h"

#include "core/stream/BinaryStream.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <sstream>

namespace {

class EventTextTest : public TextTest
{
protected:
    std::unique_ptr<EventText> Make(const std::string& markup, int generator = 0)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(15, 0));
        p._text = markup;
        p._generatorId = generator;
        return std::make_unique<EventText>(&styles, p);
    }

    TextStyleManager styles;
};

} // namespace

TEST_F(EventTextTest, OxelLine)
{
    auto t = Make("dolce");
    t->_x = 70;
    t->_y = -350;
    std::string out;
    t->WriteText(out);
    EXPECT_EQ(out, "Eventtext{STYLE=\"Ausdruck\" x=70 y=350 }{dolce}");

    auto n = Make("C4", 1);
    n->SetStaffFactorForTest(0.5);
    n->_y = 100;
    n->xmode = SpannedPosition::SCALED;
    n->x = 9;
    out.clear();
    n->WriteText(out);
    EXPECT_EQ(out, "Eventtext{STYLE=\"Ausdruck\" x=9 y=-200 xmode=SCALED  generatorid=1}{C4}");
}

TEST_F(EventTextTest, PositionsScaleAndBinary)
{
    auto t = Make("f");
    t->SetStaffFactorForTest(0.7);
    t->SetPosition(500, 1000);
    EXPECT_EQ(t->_x, 350);
    EXPECT_EQ(t->_y, 700);
    t->ScaleOffset(0.5);
    EXPECT_EQ(t->_y, 350);

    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    t->Serialize(w);
    w.Close();
    auto back = Make("");
    std::istringstream in(out.str());
    BinaryStream r(&in);
    back->Serialize(r);
    EXPECT_EQ(back->GetChars(), "f");
    EXPECT_EQ(back->GetPos(), t->GetPos());
    EXPECT_EQ(back->x, 350);
    auto clone = t->Clone();
    EXPECT_EQ(clone->GetAdditionType(), 3);
    EXPECT_EQ(clone->GetPos(), t->GetPos());
}
