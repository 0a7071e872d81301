// MBarTextTest.cpp: system texts: the Oxel line and the binary form.
#include "text/MBarText.h"

#include "core/stream/BinaryStream.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <sstream>

TEST(MBarTextTest, OxelLineAndBinaryForm)
{
    FixedTestMetrics metrics;
    ScopedTextFontMeasurer scoped(&metrics);
    TheTextFontManager().Clear();
    TextStyleManager styles;
    TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(16, 0));
    p._text = "Allegro";
    MBarText t(nullptr, &styles, p);
    t._y = -700;
    t.SetStaffFactorForTest(0.7);
    std::string out;
    t.WriteText(out);
    EXPECT_EQ(out, "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro}");

    t.x = 120;
    t.xmode = SpannedPosition::FIXED;
    out.clear();
    t.WriteText(out);
    EXPECT_EQ(out, "Systemtext{STYLE=\"Tempo\" y=1000 x=171 xmode=FIXED }{Allegro}");

    std::ostringstream bytes;
    BinaryStream w;
    w.OpenWrite(&bytes);
    t.Serialize(w);
    w.Close();
    TextParams empty = TextParams::TextParamsForStyle(&styles, TextStyleRef(16, 0));
    MBarText back(nullptr, &styles, empty);
    std::istringstream in(bytes.str());
    BinaryStream r(&in);
    back.Serialize(r);
    EXPECT_EQ(back.GetChars(), "Allegro");
    EXPECT_EQ(back.x, 120);
    EXPECT_EQ(back.xmode, SpannedPosition::FIXED);
    TheTextFontManager().Clear();
}
