// TextBaseTest.cpp: characters, attributes, markup round trips, style
// changes, the binary form and the small text queries of formatted texts.
#include "text/TextBase.h"

#include "core/stream/BinaryStream.h"
#include "interchange/XMLDocument.h"
#include "text/MarkupReader.h"
#include "text/TextAttributes.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <sstream>

namespace {

constexpr int kPlain = 14;        // "DEFAULT": Times New Roman 10, not italic
constexpr int kExpression = 15;   // "PERFORMANCE": Times New Roman 11 italic

class TextBaseTest : public TextTest
{
protected:
    std::unique_ptr<PlainText> Make(const std::string& markup, int style = kPlain)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(style, 0));
        p._text = markup;
        auto t = std::make_unique<PlainText>(&styles, p);
        t->Format();
        return t;
    }
    // The characters with their kinds and switches, one token per character.
    static std::string Describe(const TextBase& t)
    {
        std::string s;
        for (int i = 0; i < t.Length(); ++i) {
            const uint16_t a = t.GetAttributes()[i];
            const unsigned char c = static_cast<unsigned char>(t.GetChars()[i]);
            if (!s.empty())
                s += ' ';
            if (a & kAttrNote)
                s += "note" + std::to_string(c);
            else if (a & (kAttrSymbol | kAttrSymbolHigh))
                s += "sym" + std::to_string(AttrSymbolNumber(c, a));
            else if (c == ' ')
                s += "_";
            else if (c < 32 || c > 126)
                s += "#" + std::to_string(c);
            else
                s += static_cast<char>(c);
            if (a & kAttrBold) s += "/b";
            if (a & kAttrItalic) s += "/i";
            if (a & kAttrUnderline) s += "/u";
            if (a & kAttrSoftBreak) s += "/-";
            if (a & kAttrHardReturn) s += "/r";
        }
        return s;
    }

    TextStyleManager styles;
};

} // namespace

TEST_F(TextBaseTest, ReadingMarkup)
{
    struct Case { const char* markup; const char* chars; };
    const Case cases[] = {
        {"A\\b{}B\\nb{}C", "A B/b C"},
        {"a  b", "a _ b"},
        {"a\n  b", "a _ _ _ b"},
        {"x\\\\ y", "x _/r y"},
        {"x\\r y", "x _/r y"},
        {"x\\r{} y", "x _/r _ y"},
        {"~a", "_ a"},
        {"a ~b", "a _ _ b"},
        {"\\abc 2 3", "A A A _ B B B _"},
        {"\\symbol{311}\\symbol{0}\\symbol{nosuchname}", ""},
        {"\\symbol{256}", "sym256"},
        {"\\symbol{accsharp}\\symbol{ACCSHARP}", "sym38 sym38"},
        {"\\note{1}\\note{16.}\\note{4}\\note{8.}", "note17 note4 note9"},
        {"\\char{233}\\char{-1}", "#233"},
        {"ab% comment\ncd", "a b c d"},
        {"{\\b x}y", "x/b y"},
        {"ab\\End cd", "a b"},
        {"\\foo x", "\\ f o o x"},
        {"ab\\-cd", "a b/- c d"},
        {"\\-ab", "a b"},
        {"\\backslash{}x", "\\ x"},
        {"\\\"\\'\\%\\{\\}", "\" ' % { }"},
        {"\\t{}x", "#9 x"},
        {"\\i{}a\\n b", "a/i b"},
        {"a\\relax b", "a b"},
        {"\n\nab", "a b"},
        {"a\\~b~c", "a ~ b _ c"},
        {"a\r\nb", "a _ b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(*Make(c.markup)), c.chars) << c.markup;
}

TEST_F(TextBaseTest, ReaderModes)
{
    struct Case { bool stop, lines, blanks; const char* markup; const char* chars; };
    const Case cases[] = {
        {true, false, false, "ab\n\ncd", "a b _"},
        {false, false, false, "ab\n\ncd", "a b _ c d"},
        {false, true, false, "ab\ncd", "a b _/r c d"},
        {false, false, true, "a  b", "a _ _ b"},
    };
    for (const Case& c : cases) {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(kPlain, 0));
        p._stopAtEmptyLine = c.stop;
        p._newlineIsLineEnd = c.lines;
        p._keepBlanks = c.blanks;
        ReadMarkup(c.markup, p);
        PlainText t(&styles, p);
        EXPECT_EQ(Describe(t), c.chars) << c.markup;
    }
}

TEST_F(TextBaseTest, DelimitedMarkupEndsAtItsCloser)
{
    struct Case { const char* markup; const char* text; size_t consumed; };
    for (const Case& c : {Case{"{a{b}c}d", "abc", 7}, Case{"\"ab\"c", "ab", 4}, Case{"'a b'", "a b", 5},
                          Case{"ab", "ab", 2}}) {
        TextParams p;
        EXPECT_EQ(ReadMarkup(c.markup, p, true), c.consumed) << c.markup;
        EXPECT_EQ(p._text, c.text) << c.markup;
    }
}

TEST_F(TextBaseTest, WritingMarkup)
{
    struct Case { const char* markup; const char* written; };
    const Case cases[] = {
        {"A\\b{}B\\nb{}C", "A\\b{}B\\nb{}C"},
        {"\\note{4.} 60", "\\note{4.} 60"},
        {"x\\\\y", "x\\\\y"},
        {"~a  b", "~a b"},
        {"a ~b", "a ~b"},
        {"a\n  b", "a ~~b"},
        {"\\backslash{}x", "\\backslash {}x"},
        {"\\symbol{accsharp}\\symbol{300}", "\\symbol{accsharp}\\symbol{sym300}"},
        {"\\t{}\\%\\{\\}\\\"\\'", "\\t{}\\%\\{\\}\\\"\\'"},
        {"ab\\-cd", "ab\\-cd"},
        {"\\b{}\\i{}\\u{}x", "\\i{}\\b{}\\u{}x"},
        {"a\\~b", "a\\~b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.markup)->GetMarkupText(), c.written) << c.markup;
}

// Write, read back, write again: the same characters and the same bytes.
TEST_F(TextBaseTest, MarkupRoundTrips)
{
    const char* markups[] = {
        "Allegro \\b{}ma\\nb{} non troppo",  "~~two leading",     "a ~~~b",
        "x\\\\y\\\\\\\\z",                   "\\note{8.}~=~120",  "50\\% \\{braces\\} \\\"q\\\" \\'s\\'",
        "tilde\\~and\\~more",                "\\i{}\\u{}mixed\\nu{} tail", "\\symbol{accsharp}F\\symbol{256}",
        "soft\\-hy\\-phen",                  "\\backslash {}path\\backslash {}",  "tab\\t{}stop",
        "\\char{10}raw\\char{13}",
    };
    for (int style : {kPlain, kExpression})
        for (const char* m : markups) {
            auto t = Make(m, style);
            const std::string once = t->GetMarkupText();
            auto back = Make(once, style);
            EXPECT_EQ(back->GetChars(), t->GetChars()) << m;
            EXPECT_EQ(back->GetAttributes(), t->GetAttributes()) << m;
            EXPECT_EQ(back->GetMarkupText(), once) << m;
        }
}

// Tildes used to be lost: written raw they came back as blanks, escaped they
// came back as two characters.
TEST_F(TextBaseTest, TildesSurviveMarkupAndEscaping)
{
    PlainText t(&styles, TextParams::TextParamsForStyle(&styles, TextStyleRef(kPlain, 0)));
    std::vector<uint16_t> attrs(5, 0);
    t.SetChars("a~b~~", attrs);
    auto back = Make(t.GetMarkupText());
    EXPECT_EQ(back->GetChars(), "a~b~~");

    std::string plain = "x ~ y";
    EscapeMarkup(plain);
    EXPECT_EQ(plain, "x~\\~~y");
    EXPECT_EQ(Make(plain)->GetChars(), "x ~ y");
}

TEST_F(TextBaseTest, SwitchesAreRelativeToTheStyleFont)
{
    auto t = Make("abc", kExpression);
    EXPECT_EQ(Describe(*t), "a/i b/i c/i");
    EXPECT_EQ(t->GetMarkupText(), "abc");
    auto n = Make("\\ni{}ab", kExpression);
    EXPECT_EQ(Describe(*n), "a b");
    EXPECT_EQ(n->GetMarkupText(), "\\ni{}ab");
}

TEST_F(TextBaseTest, StyleChangeStartsTheTextInTheNewFont)
{
    auto t = Make("ab\\ni{}c", kExpression);
    t->SetStyle(TextStyleRef(kPlain, 0), false);
    EXPECT_EQ(t->GetStyle().slot, kPlain);
    EXPECT_EQ(Describe(*t), "a b c");
    EXPECT_EQ(t->_notified, 1);

    auto b = Make("\\backslash{}x", kExpression);
    b->SetStyle(TextStyleRef(kPlain, 0), false);
    EXPECT_EQ(b->GetChars(), "\\x");
}

TEST_F(TextBaseTest, FontIDsFollowTheSwitches)
{
    auto t = Make("a\\b{}b\\nb{}c");
    const auto& a = t->GetAttributes();
    EXPECT_EQ(AttrFontID(a[0]), AttrFontID(a[2]));
    EXPECT_NE(AttrFontID(a[0]), AttrFontID(a[1]));
    EXPECT_TRUE(TheTextFontManager().IsBold(AttrFontID(a[1])));
    EXPECT_EQ(AttrFontID(a[0]), styles.GetFontID(TextStyleRef(kPlain, 0)));
}

TEST_F(TextBaseTest, PlainTexts)
{
    auto t = Make("a\\t{}b\\note{4} c\\\\d\\symbol{5}e");
    EXPECT_EQ(t->GetPlainText(), "ab c de");
    EXPECT_EQ(t->GetPlainTextRange(0, -1), "a\tb c\nde");
    EXPECT_EQ(t->GetPlainTextRange(1, 3), "\tb");
}

TEST_F(TextBaseTest, RemovingCharacters)
{
    auto t = Make("ab cd\\\\ef");
    t->RemoveFirst(3);
    EXPECT_EQ(t->GetChars(), "cd ef");
    t->RemoveFrom(3);
    EXPECT_EQ(Describe(*t), "c d _");
}

TEST_F(TextBaseTest, TempoFromText)
{
    struct Case { const char* markup; int tempo; };
    for (const Case& c : {Case{"\\note{4.} = 80", 120}, Case{"\\note{2}=60", 120}, Case{"\\note{8} 240", 120},
                          Case{"Allegro 120", -1}, Case{"\\note{4} = ca.", -1}, Case{"\\note{16}=100", 25}}) {
        EXPECT_EQ(Make(c.markup)->GetTempoFromText(), c.tempo) << c.markup;
    }
    TempoInText found;
    EXPECT_EQ(Make("Tempo \\note{4.} = 80 ca")->GetTempoFromText(&found), 120);
    EXPECT_EQ(found.noteIndex, 6);
    EXPECT_EQ(found.afterDigits, 12);
    EXPECT_EQ(found.nominal, 5);
    EXPECT_TRUE(found.dotted);
    EXPECT_FLOAT_EQ(found.number, 80);
}

TEST_F(TextBaseTest, BinaryRoundTrip)
{
    auto t = Make("Presto \\b{}assai\\\\\\note{4.}~=~96");
    t->Frame().hmargin = 120;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    t->WriteBinary(w);
    w.Close();
    const std::string bytes = out.str();
    EXPECT_EQ(bytes.size(), 2 + 2 + 6 + 2 + 25 + 4 + 4 + 4 + t->Length() + 4 + 2 * t->Length());

    auto back = Make("");
    std::istringstream in(bytes);
    BinaryStream r(&in);
    back->ReadBinary(r);
    EXPECT_EQ(back->GetChars(), t->GetChars());
    EXPECT_EQ(back->GetAttributes(), t->GetAttributes());
    EXPECT_EQ(back->Frame().hmargin, 120);
    EXPECT_EQ(back->GetLineCount(), t->GetLineCount());

    // An attribute count one less than the text length.
    std::string bad = bytes;
    const size_t countAt = 2 + 2 + 6 + 2 + 25 + 4 + 4 + 4 + t->Length();
    bad[countAt] = static_cast<char>(bad[countAt] - 1);
    std::istringstream badIn(bad);
    BinaryStream br(&badIn);
    try {
        back->ReadBinary(br);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "error reading string");
    }
}

TEST_F(TextBaseTest, FormatAttributesOnlyWhereTheTextDiffers)
{
    auto t = Make("x");
    std::ostringstream none;
    t->WriteFormatAttributes(none);
    EXPECT_EQ(none.str(), "");

    t->RefPos().hrefpos = kHRefCenter;
    t->Paragraph().align = kAlignRight;
    t->Frame().SetFrameByName("BOX");
    t->SetFixedWidthValue(3000);
    t->SetWidth(3000);
    std::ostringstream out;
    t->WriteFormatAttributes(out);
    EXPECT_EQ(out.str(), "hrefpos=CENTER align=RIGHT  filled=0 fillcolor=(224,224,224) framed=1 frame=BOX "
                         "framecolor=(0,0,0) frameline=40 hmargin=0 vmargin=0 wmode=FIX w=3000");
}

TEST_F(TextBaseTest, MusicXmlAttributesComeFromTheAnchorAndTheStyleFont)
{
    auto t = Make("x");
    t->RefPos().hrefpos = kHRefCenter;
    t->RefPos().vrefpos = 1;   // BASE
    t->Paragraph().align = kAlignRight;
    XMLDocument xml("<words/>");
    ASSERT_TRUE(xml.FindElement("words"));
    t->WriteMusicXmlAttributes(xml, xml.GetCurrentPos());
    // The style's font: Times New Roman 10 pt (351 = 9.99 pt, written 10).
    EXPECT_EQ(xml.GetDocText(), "<words halign=\"center\" valign=\"baseline\" justify=\"right\" "
                                "font-style=\"normal\" font-weight=\"normal\" "
                                "font-family=\"Times New Roman\" font-size=\"10\"/>");

    auto italic = Make("y", 15);   // a bold or italic built-in style
    XMLDocument xml2("<words/>");
    ASSERT_TRUE(xml2.FindElement("words"));
    italic->WriteMusicXmlAttributes(xml2, xml2.GetCurrentPos());
    const TextFont& f = TheTextFontManager().GetEntry(styles.GetFontID(TextStyleRef(15, 0)))._font;
    EXPECT_NE(xml2.GetDocText().find(f.italic ? "font-style=\"italic\"" : "font-style=\"normal\""), std::string::npos);
    EXPECT_NE(xml2.GetDocText().find(f.bold ? "font-weight=\"bold\"" : "font-weight=\"normal\""), std::string::npos);

    // On a smaller staff the text is drawn smaller; the file keeps the style's size, which a
    // reader scales to that staff again (written at the drawn size it would shrink each trip).
    const int small = styles.AddScale(TextStyleManager::kRefScale * 7 / 10);
    TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(kPlain, small));
    p._text = "z";
    PlainText scaled(&styles, p);
    scaled.Format();
    ASSERT_LT(scaled.GetStyleFontEntry()._font.height, 300);
    XMLDocument xml3("<words/>");
    ASSERT_TRUE(xml3.FindElement("words"));
    scaled.WriteMusicXmlAttributes(xml3, xml3.GetCurrentPos());
    EXPECT_NE(xml3.GetDocText().find("font-size=\"10\""), std::string::npos) << xml3.GetDocText();
}

TEST_F(TextBaseTest, EscapeAndStrip)
{
    std::string s = "a b\n%\\{}~\r";
    EscapeMarkup(s);
    EXPECT_EQ(s, "a~b\\\\\\%\\backslash{}\\{\\}\\~");

    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"\\b{}\\i{}\\u{}x", "\\u{}x"}, Case{"\\ni x", " x"}, Case{"\\backslash{}x", "\\backslash{}x"},
                          Case{"\\bold x", "\\bold x"}, Case{"plain", "plain"}}) {
        std::string m = c.in;
        StripLeadingSwitches(m);
        EXPECT_EQ(m, c.out) << c.in;
    }
    EXPECT_EQ(CountLeadingDigits("120 bpm"), 3);
    EXPECT_EQ(CountLeadingDigits("x1"), 0);
}

TEST_F(TextBaseTest, CharacterPredicates)
{
    auto t = Make("a -\\symbol{5}\\note{4}\\t{}");
    EXPECT_TRUE(t->IsBreakSpace(1));
    EXPECT_TRUE(t->MayBreakAfter(2));
    EXPECT_TRUE(t->IsSymbol(3));
    EXPECT_TRUE(t->MayBreakAfter(3));
    EXPECT_TRUE(t->IsNote(4));
    EXPECT_FALSE(t->IsBreakSpace(4));
    EXPECT_TRUE(t->IsTab(5));
    EXPECT_TRUE(t->IsBreakSpace(5));
    EXPECT_TRUE(t->KindChanged(3));
    EXPECT_FALSE(t->IsNote(99));
    EXPECT_FALSE(t->IsSymbol(-1));
    bool on = false;
    auto b = Make("a\\b{}b");
    EXPECT_TRUE(b->BoldChanged(1, on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(b->FontChanged(1));
    EXPECT_FALSE(b->ItalicChanged(1, on));
}
