// TextBaseDrawTest.cpp: a drawn text as the recording device writes it.
#include "text/TextBase.h"

#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "testing/RecordingUi.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

namespace {

class TextBaseDrawTest : public TextTest
{
protected:
    TextBaseDrawTest() { TheTextFontManager().DeleteGdiFonts(); }
    ~TextBaseDrawTest() override { TheTextFontManager().DeleteGdiFonts(); }

    std::unique_ptr<PlainText> Make(const std::string& markup, int fixedWidth, uint8_t align)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
        p._text = markup;
        p._paragraph.align = align;
        p.SetFixedWidth(fixedWidth, fixedWidth);
        auto t = std::make_unique<PlainText>(&styles, p);
        t->Format();
        return t;
    }

    TextStyleManager styles;
    RecordingUi ui;
    ScopedUi scopedUi{&ui};
};

} // namespace

TEST_F(TextBaseDrawTest, FramedTextWithSymbolNoteAndSoftBreak)
{
    auto t = Make("Tem\\-po \\b{}di\\nb{} \\symbol{38}\\note{4.}~=~60", 900, kAlignFill);
    t->Frame().SetFrameByName("BOX");
    t->Frame().filled = true;
    t->Frame().hmargin = 50;
    t->Format();
    RecordingDC dc;
    dc.SetScale(0.1f);
    dc.Note("text at (1000, 2000), scale 0.1");
    t->Draw(dc, 1000, 2000, 0);
    ExpectMatchesGolden(dc.Text(), "text/tests/data/draw-text-ref.draw");
}

TEST_F(TextBaseDrawTest, CaretAndSelectionWhileEditing)
{
    auto t = Make("ab cd", 0, kAlignLeft);
    t->CreateCursor();
    t->MoveRight(false);
    RecordingDC dc;
    dc.SetScale(0.1f);
    dc.Note("caret after a");
    t->Draw(dc, 0, 0, kTextDrawRed);
    t->MoveRight(true);
    t->MoveRight(true);
    dc.Note("selection b and blank");
    t->Draw(dc, 0, 0, 0);
    ExpectMatchesGolden(dc.Text(), "text/tests/data/draw-edit-ref.draw");
}

TEST_F(TextBaseDrawTest, TinyTextsAreGreyLines)
{
    auto t = Make("ab cd\\\\ef", 0, kAlignLeft);
    RecordingDC dc;
    dc.SetScale(0.005f);
    t->Draw(dc, 0, 0, 0);
    const std::string out = dc.Text();
    EXPECT_EQ(out.find("text"), std::string::npos) << out;
    ExpectMatchesGolden(out, "text/tests/data/draw-greeked-ref.draw");
}
