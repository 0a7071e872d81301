// TextParameterReaderTest.cpp: the parameter lists of texts and text styles,
// and markup texts read from an Oxel input.
#include "files/oxel/markup/TextParameterReader.h"

#include "files/tests/OxelTestParser.h"
#include "text/MarkupReader.h"
#include "text/TextAttributes.h"
#include "text/TextFont.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <gtest/gtest.h>

namespace {

struct ParameterRead
{
    explicit ParameterRead(const std::string& text, TextStyleManager* styles = nullptr) : parser(text, true)
    {
        params._pManager = styles;
        ReadTextParameters(parser, styles, params);
    }
    std::string Warnings() const
    {
        std::string out;
        for (const std::string& m : *parser.messages)
            out += m.substr(0, m.find('\n')) + "|";
        return out;
    }
    OxelTestParser parser;
    TextParams params;
};

class TextParameterReaderTest : public ::testing::Test
{
protected:
    void TearDown() override { TheFontNames().clear(); }
    TextStyleManager styles;
};

} // namespace

TEST_F(TextParameterReaderTest, StyleFirstThenTheOtherItemsSeeItsDefaults)
{
    ParameterRead r("{STYLE=Title X=10mm align=RIGHT}", &styles);
    const TextStyleRef title = styles.FindStyleRef("Title");
    ASSERT_GE(title.slot, 0);
    EXPECT_EQ(r.params._style, title);
    EXPECT_EQ(r.params._x, 1000);
    EXPECT_EQ(r.params._paragraph.align, 2);
    EXPECT_EQ(r.Warnings(), "");

    ParameterRead late("{X=10mm STYLE=Title}", &styles);
    EXPECT_EQ(late.params._x, 1000);
    EXPECT_NE(late.params._style, title);
    EXPECT_EQ(late.Warnings(), "Warning: Ignoriere style-Befehl 'Title' innerhalb einer Text-Parameterliste|");

    ParameterRead unknown("{STYLE=Nonesuch}", &styles);
    EXPECT_EQ(unknown.Warnings(), "Warning: Ignoriere style-Paramter 'Nonesuch' (Namen nicht g\xFCltig)|");
}

TEST_F(TextParameterReaderTest, ModesAndOrigins)
{
    struct Case { const char* list; int xmode; int origin; const char* warnings; };
    const Case cases[] = {
        {"{XMODE=centered}", 3, 0, ""},
        {"{XMODE=1}", 1, 0, ""},
        {"{XMODE=7}", 2, 0, "Warning: Falscher xmode-Wert 7|"},
        {"{XMODE=nowhere}", 2, 0, "Warning: Falscher xmode-Wert nowhere|"},
        {"{ORIGIN=PAGE}", -1, 1, ""},
        {"{XMODE=LINKED ORIGIN=PAGE}", 0, 1, "Warning: Falscher origin-Wert PAGE|"},
        {"{XORIG=OUTER}", -1, 1, ""},
        {"{XORIG=5}", -1, 0, "Warning: Falscher xorig-Wert 5|"},
    };
    for (const Case& c : cases) {
        ParameterRead r(c.list, &styles);
        EXPECT_EQ(r.params._xmode, c.xmode) << c.list;
        EXPECT_EQ(r.params._origin, c.origin) << c.list;
        EXPECT_EQ(r.Warnings(), c.warnings) << c.list;
    }
}

TEST_F(TextParameterReaderTest, LengthsWidthsSwitchesAndTheRest)
{
    ParameterRead r("{ Y=5mm LEFTSKIP=1cm RIGHTSKIP=20 W=5000 PAGE=3 ACTION=\"Play 1\" GENERATORID=1 "
           "OBEYLINES=1 OBEYSPACES=1 STOPATEMPTYLINE=1 TEXTCOLOR=red }",
           &styles);
    EXPECT_EQ(r.params._y, -500);
    EXPECT_EQ(r.params._lskip, 1000);
    EXPECT_EQ(r.params._rskip, 20);
    EXPECT_EQ(r.params._width, 5000);
    EXPECT_EQ(r.params._fixedWidth, 5000);
    EXPECT_EQ(r.params._page, 3);
    EXPECT_EQ(r.params._action, "Play 1");
    EXPECT_EQ(r.params._generatorId, 1);
    EXPECT_TRUE(r.params._newlineIsLineEnd);
    EXPECT_TRUE(r.params._keepBlanks);
    EXPECT_TRUE(r.params._stopAtEmptyLine);
    EXPECT_EQ(r.Warnings(), "");

    struct Case { const char* list; int fixedWidth; };
    for (const Case& c : {Case{"{WMODE=FIX}", 1}, Case{"{WMODE=full}", -1}, Case{"{W=FULL}", -1},
                          Case{"{W=auto}", 0}, Case{"{WMODE=odd}", 77}}) {
        OxelTestParser p(c.list, true);
        TextParams params;
        params._fixedWidth = 77;
        ReadTextParameters(p, &styles, params);
        EXPECT_EQ(params._fixedWidth, c.fixedWidth) << c.list;
    }
}

TEST_F(TextParameterReaderTest, UnknownNamesAndMissingFontsWarnAndReadingGoesOn)
{
    ParameterRead r("{FONT=Body COLOUR=3 X=2} tail", &styles);
    EXPECT_EQ(r.params._x, 2);
    EXPECT_EQ(r.Warnings(),
              "Warning: Fontnamen 'Body' nicht gefunden -> TODO...|Warning: Unknown parameter-name 'COLOUR'|");
    EXPECT_EQ(r.parser.ReadLine(), " tail");

    ParameterRead none("no list", &styles);
    EXPECT_EQ(none.parser.ReadLine(), "no list");
}

TEST_F(TextParameterReaderTest, StyleListsReadFontsGroupsAndWidthModes)
{
    TheFontNames().emplace("Body", TextFont::TextFontFromDesc(11, "Arial", "i"));
    struct Case { const char* list; const char* face; int height; bool bold; bool italic; int group; int scaled;
                  int widthMode; int stretch; };
    const Case cases[] = {
        {"{FONT={Arial 12 b}}", "Arial", 422, true, false, -1, 0, 0, 100},
        {"{FONT={\"Times New Roman\" 10 bi CHARSET=238}}", "Times New Roman", 351, true, true, -1, 0, 0, 100},
        {"{FONT=Body}", "Arial", 387, false, true, -1, 0, 0, 100},
        {"{GROUP=\"Free Musictext\"}", "", 0, false, false, 3, 1, 0, 100},
        {"{GROUP=3}", "", 0, false, false, 3, 0, 0, 100},
        {"{WMODE=FULL STRETCH=120 SCALED=1}", "", 0, false, false, -1, 1, -1, 120},
        {"{WMODE=4000 stretch=90}", "", 0, false, false, -1, 0, 4000, 90},
    };
    for (const Case& c : cases) {
        OxelTestParser p(c.list, true);
        TextStyleSlot slot(&styles);
        slot._font.face.clear();
        slot._font.height = 0;
        ReadTextStyleParameters(p, slot);
        SCOPED_TRACE(c.list);
        EXPECT_EQ(slot._font.face, c.face);
        EXPECT_EQ(slot._font.height, c.height);
        EXPECT_EQ(slot._font.bold, c.bold);
        EXPECT_EQ(slot._font.italic, c.italic);
        EXPECT_EQ(slot._group, c.group);
        EXPECT_EQ(slot._scaled, c.scaled);
        EXPECT_EQ(slot._widthMode, c.widthMode);
        EXPECT_EQ(slot._paragraph.stretch, c.stretch);
        EXPECT_TRUE(p.messages->empty());
    }
    OxelTestParser charset("{FONT={Arial 12 CHARSET=238}}", true);
    TextStyleSlot slot(&styles);
    ReadTextStyleParameters(charset, slot);
    EXPECT_EQ(slot._font.charset, 238);

    // The unquoted word Free picks group 1 and leaves Musictext as the next item.
    OxelTestParser free("{GROUP=Free Musictext=1}", true);
    ReadTextStyleParameters(free, slot);
    EXPECT_EQ(slot._group, 1);
    ASSERT_EQ(free.messages->size(), 1u);
    EXPECT_EQ((*free.messages)[0].rfind("Warning: Unknown parameter-name 'MUSICTEXT'", 0), 0u);
}

TEST_F(TextParameterReaderTest, MarkupFromAnOxelInputEndsAtItsBrace)
{
    OxelTestParser p("{a \\b{}b {\\i c} d} after");
    TextParams params;
    ReadTextMarkup(p, params);
    EXPECT_EQ(params._text, "a b c d");
    EXPECT_EQ(params._attributes[2] >> 8, kAttrBold >> 8);
    EXPECT_EQ(params._attributes[4] >> 8, (kAttrBold | kAttrItalic) >> 8);
    EXPECT_EQ(params._attributes[6] >> 8, kAttrBold >> 8);
    EXPECT_EQ(p.ReadLine(), " after");
}
