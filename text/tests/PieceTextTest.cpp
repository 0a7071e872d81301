// PieceTextTest.cpp: heading texts (binary form, container width, drop) and
// staff texts following their staff's size.
#include "text/PieceText.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/MoverSettings.h"
#include "text/BarText.h"
#include "text/TextFontManager.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"
#include "voices/StaffBar.h"

#include <sstream>

namespace {

class PieceTextTest : public TextTest
{
protected:
    TextParams Params(const std::string& markup, int slot = 8)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(slot, 0));
        p._text = markup;
        return p;
    }
    TextStyleManager styles;
};

std::string Bytes(PieceText& t)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    t.SerializeShape(w);
    w.Close();
    return out.str();
}

int32_t IntAt(const std::string& bytes, size_t at)
{
    int32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
    return v;
}

} // namespace

TEST_F(PieceTextTest, BinaryFormStartsWithItsKindAndSlotAndReadsBack)
{
    PieceText t(nullptr, &styles, 2, Params("Johann \\b{}Sebastian"));
    t._locked = true;
    t._x = 120;
    t._y = -40;
    const std::string bytes = Bytes(t);
    EXPECT_EQ(IntAt(bytes, 0), 3);
    EXPECT_EQ(IntAt(bytes, 4), 2);

    // The owner reads the kind itself and hands the rest to the text.
    std::istringstream in(bytes.substr(4));
    BinaryStream r(&in);
    PieceText back(nullptr, &styles, 0, TextParams());
    back.SerializeShape(r);
    EXPECT_EQ(back._slotIndex, 2);
    EXPECT_TRUE(back._locked);
    EXPECT_EQ(back._x, 120);
    EXPECT_EQ(back._y, -40);
    EXPECT_EQ(back.GetMarkupText(), t.GetMarkupText());
    EXPECT_EQ(Bytes(back), bytes);
}

TEST_F(PieceTextTest, DamagedSlotIndexIsRefused)
{
    PieceText t(nullptr, &styles, 4, Params("x"));
    std::string bytes = Bytes(t).substr(4);
    bytes[0] = 9;
    std::istringstream in(bytes);
    BinaryStream r(&in);
    PieceText back(nullptr, &styles, 0, TextParams());
    EXPECT_THROW(back.SerializeShape(r), std::runtime_error);
}

TEST_F(PieceTextTest, ContainerWidthIsThePiecesLineWidth)
{
    Piece piece(nullptr);
    piece._pStyles = &styles;
    piece._hsize = 15000;
    TextParams p = Params("Title");
    p.SetFixedWidth(-1, 0);
    PieceText full(&piece, 0, p);
    EXPECT_EQ(full.GetWidth(), 15000);
    piece._hsize = 12000;
    full.FitContainerWidth();
    EXPECT_EQ(full.GetWidth(), 12000);

    TextParams fixed = Params("Title");
    fixed.SetFixedWidth(3000, 3000);
    PieceText own(&piece, 0, fixed);
    EXPECT_EQ(own.GetWidth(), 3000);
}

TEST_F(PieceTextTest, DropReportsAChange)
{
    PieceText t(nullptr, &styles, 0, Params("x"));
    MoverSettings settings;
    t.OnDrop(settings);
    EXPECT_EQ(settings.changed & 1, 1);
}

TEST_F(PieceTextTest, ScaledStaffTextsFollowTheirStaffsSize)
{
    MasterStaff staff(nullptr);
    staff._pStyles = &styles;
    staff._size = 490;
    StaffBar bar(&staff, nullptr);
    TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));   // scaled style
    p._text = "dolce";
    BarText text(&bar, p);
    EXPECT_DOUBLE_EQ(text.StaffFactor(), 0.7);

    // x mode FIXED: the stored 350 is written at reference size.
    text.xmode = SpannedPosition::FIXED;
    text.x = 350;
    std::string line;
    text.WriteText(line);
    EXPECT_NE(line.find(" x=500"), std::string::npos) << line;

    const int before = text.GetAttributes()[0] & 0xFF;
    text._y = -1000;
    text.ScaleOffsetY(0.5);
    const int index = styles.AddScale(490);
    EXPECT_EQ(text.GetStyle().scale, index);
    const int after = text.GetAttributes()[0] & 0xFF;
    EXPECT_NE(after, before);
    EXPECT_EQ(TheTextFontManager().GetEntry(after)._font.height,
              TheTextFontManager().GetEntry(styles.GetFontID(TextStyleRef(14, index)))._font.height);

    // An unscaled style keeps its scale when the staff changes.
    TextParams q = TextParams::TextParamsForStyle(&styles, TextStyleRef(8, 0));
    q._text = "Title";
    BarText plain(&bar, q);
    if (!styles.GetSlot(8)->_scaled) {
        plain.ScaleOffsetY(1.0);
        EXPECT_EQ(plain.GetStyle().scale, 0);
    }
    // UpdateScale takes the staff's index whatever the style.
    plain.UpdateScale();
    EXPECT_EQ(plain.GetStyle().scale, index);
}
