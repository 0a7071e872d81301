// IdentificationImportTest.cpp: titles and creators, producer flags, scaling,
// the layout of `defaults`, credits and the import text styles.
#include "interchange/musicxml/XMLParser.h"
#include "interchange/musicxml/tests/ReaderTestSupport.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/MBarText.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A document with one piece of one staff and two bars, and a parser whose
// cursor stands inside the root of `body` wrapped in a partwise score.
class ScoreReader
{
public:
    explicit ScoreReader(const std::string& body)
        : _text("<score-partwise version=\"3.1\">" + body + "<part-list/></score-partwise>")
    {
        doc = std::make_unique<Doc>();
        auto p = std::make_unique<Piece>(doc.get());
        p->AppendBars(2);
        p->AppendStaff();
        piece = doc->AddPiece(std::move(p));
        parser = std::make_unique<XMLParser>(_text.c_str(), doc.get(), nullptr, piece);
        EXPECT_TRUE(parser->_xml.SetDocText(_text));
        EXPECT_TRUE(parser->_xml.FindElement());
        EXPECT_TRUE(parser->_xml.EnterElement());
    }

    std::unique_ptr<Doc> doc;
    Piece* piece = nullptr;
    std::unique_ptr<XMLParser> parser;

private:
    std::string _text;
};


} // namespace

TEST(IdentificationImport, Titles)
{
    struct Case
    {
        const char* body;
        const char* title;
        const char* subtitle;
    };
    const Case cases[] = {
        {"<movement-title>Allegro</movement-title>", "Allegro", ""},
        {"<work><work-title>Sonata</work-title></work><movement-title>Allegro</movement-title>", "Sonata", "Allegro"},
        {"<work><work-number>Op. 2</work-number></work><movement-number>1</movement-number>", "Op. 2\\\\1", ""},
        {"<work><work-number>Op. 2</work-number><work-title>Sonata</work-title></work>"
         "<movement-number>1</movement-number><movement-title>Allegro</movement-title>",
         "Sonata", "Op. 2\\\\1\\\\Allegro"},
        // A work number that the work title already names is not printed a second time.
        {"<work><work-number>D.911</work-number><work-title>Winterreise, D.911</work-title></work>"
         "<movement-number>23</movement-number><movement-title>Die Nebensonnen</movement-title>",
         "Winterreise, D.911", "23\\\\Die Nebensonnen"},
        {"<work><work-number> D.911 </work-number><work-title>Winterreise, D.911</work-title></work>",
         "Winterreise, D.911", ""},
        // Line ends become line breaks; the markup's own characters stay characters.
        {"<movement-title>Lied\nohne Worte</movement-title>", "Lied\\\\ohne Worte", ""},
        {"<movement-title>100% {wahr} a\\b ~</movement-title>", "100\\% \\{wahr\\} a\\backslash b \\~", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ScoreReader r(c.body);
        r.parser->ReadIdentification();
        EXPECT_EQ(r.parser->_title, c.title);
        EXPECT_EQ(r.parser->_subtitle, c.subtitle);
    }
}

TEST(IdentificationImport, CreatorsRightsAndEncoding)
{
    ScoreReader r("<identification><creator type=\"composer\">A</creator><creator type=\"composer\">B</creator>"
                  "<creator type=\"lyricist\">L</creator><creator type=\"poet\">P</creator>"
                  "<rights>(c) 2001</rights><encoding><software>Finale 2011</software><software>MuseScore</software>"
                  "<encoding-date>2011-01-01</encoding-date></encoding></identification>");
    r.parser->ReadIdentification();
    EXPECT_EQ(r.parser->_composer, "Music by B");
    EXPECT_EQ(r.parser->_lyricist, "Words by P");
    EXPECT_EQ(r.parser->_infoText, "Rights: (c) 2001\\\\Finale 2011\\\\MuseScore\\\\2011-01-01\\\\");
    EXPECT_TRUE(r.parser->_hasIdentification);
    // Only the first producer in the order of the list.
    EXPECT_TRUE(r.parser->_producer.finale);
    EXPECT_FALSE(r.parser->_producer.museScore);

    // A song's poet given as the lyricist, as most files name it, is printed too.
    ScoreReader song("<identification><creator type=\"composer\">Robert Schumann</creator>"
                     "<creator type=\"lyricist\">Heinrich Heine</creator></identification>");
    song.parser->ReadIdentification();
    EXPECT_EQ(song.parser->_lyricist, "Words by Heinrich Heine");
}

TEST(IdentificationImport, EncodingBecomesTheCopyrightOnlyWhenTheFileSaysSomething)
{
    // A file without identification leaves no bare "Encoding:" line on the page.
    ScoreReader silent("");
    silent.parser->WriteInfoText();
    EXPECT_EQ(silent.piece->_header.text[PieceHeader::kCopyright], nullptr);
    EXPECT_TRUE(silent.doc->_docComment.empty());

    ScoreReader r("<identification><rights>(c) 2001</rights></identification>");
    r.parser->ReadIdentification();
    r.parser->WriteInfoText();
    ASSERT_NE(r.piece->_header.text[PieceHeader::kCopyright], nullptr);
    EXPECT_NE(r.doc->_docComment.find("Encoding: Rights: (c) 2001"), std::string::npos) << r.doc->_docComment;

    // Rights the file's credits print on its pages are not printed again at the piece's end;
    // the comment keeps them, and the rest of the encoding still prints.
    ScoreReader credited("<identification><rights>(c) 2001</rights><encoding><software>Writer</software></encoding>"
                         "</identification><credit page=\"1\"><credit-type>rights</credit-type>"
                         "<credit-words>(c) 2001</credit-words></credit>");
    credited.parser->ReadIdentification();
    credited.parser->ReadCredits();
    credited.parser->WriteInfoText();
    const TextObject* copyright = credited.piece->_header.text[PieceHeader::kCopyright];
    ASSERT_NE(copyright, nullptr);
    EXPECT_EQ(copyright->GetPlainText().find("2001"), std::string::npos) << copyright->GetPlainText();
    EXPECT_NE(copyright->GetPlainText().find("Writer"), std::string::npos) << copyright->GetPlainText();
    EXPECT_NE(credited.doc->_docComment.find("Rights: (c) 2001"), std::string::npos) << credited.doc->_docComment;
}

TEST(IdentificationImport, ProducerFlags)
{
    struct Case
    {
        const char* software;
        bool XMLParser::ProducerFlags::*flag;
    };
    const Case cases[] = {
        {"SharpEye Music Reader, Finale", &XMLParser::ProducerFlags::sharpEye},
        {"CapToMusic 1.0", &XMLParser::ProducerFlags::capToMusic},
        {"MuseScore 1.2", &XMLParser::ProducerFlags::museScore},
        {"Score Perfect Professional", &XMLParser::ProducerFlags::scorePerfect},
        {"TuxGuitar", &XMLParser::ProducerFlags::tuxGuitar},
        {"Cubase 5", &XMLParser::ProducerFlags::cubase},
        {"Neuratron PhotoScore", &XMLParser::ProducerFlags::neuratron},
        {"Myriad", &XMLParser::ProducerFlags::myriad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.software);
        ScoreReader r(std::string("<identification><encoding><software>") + c.software +
                      "</software></encoding><source>http://www.wikifonia.org/</source></identification>");
        r.parser->ReadIdentification();
        EXPECT_TRUE(r.parser->_producer.*c.flag);
        EXPECT_TRUE(r.parser->_producer.wikifonia);
        int set = 0;
        for (auto flag : {&XMLParser::ProducerFlags::sharpEye, &XMLParser::ProducerFlags::capToMusic,
                          &XMLParser::ProducerFlags::finale, &XMLParser::ProducerFlags::museScore,
                          &XMLParser::ProducerFlags::scorePerfect, &XMLParser::ProducerFlags::tuxGuitar,
                          &XMLParser::ProducerFlags::cubase, &XMLParser::ProducerFlags::neuratron,
                          &XMLParser::ProducerFlags::myriad})
            set += r.parser->_producer.*flag ? 1 : 0;
        EXPECT_EQ(set, 1);
    }
}

TEST(IdentificationImport, Scaling)
{
    ScoreReader r("<defaults><scaling><millimeters>7.0</millimeters><tenths>40</tenths></scaling></defaults>");
    r.parser->ReadScaling();
    EXPECT_FLOAT_EQ(r.parser->_scale, 17.5f);

    ScoreReader wide("<defaults><scaling><millimeters>6.35</millimeters><tenths>40</tenths></scaling></defaults>");
    wide.parser->ReadScaling();
    EXPECT_NEAR(wide.parser->_scale, 15.875f, 1e-4);
    EXPECT_TRUE(wide.parser->_errors.empty());
}

TEST(IdentificationImport, ScalingWithoutTenthsKeepsTheDefault)
{
    for (const char* tenths : {"0", "-40", "x"}) {
        SCOPED_TRACE(tenths);
        ScoreReader r(std::string("<defaults><scaling><millimeters>7</millimeters><tenths>") + tenths +
                      "</tenths></scaling></defaults>");
        r.parser->ReadScaling();
        EXPECT_FLOAT_EQ(r.parser->_scale, 17.5f);
        EXPECT_TRUE(Contains(r.parser->_errors, "wrong scaling-element"));
    }
}

TEST(IdentificationImport, ScalingWithAMissingValueEndsTheImport)
{
    ScoreReader r("<defaults><scaling><millimeters>7</millimeters></scaling></defaults>");
    EXPECT_THROW(r.parser->ReadScaling(), XMLParser::ParserException);
}

TEST(IdentificationImport, DefaultsLayout)
{
    ScoreReader r("<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling>"
                  "<page-layout><page-height>1697</page-height><page-width>1200</page-width>"
                  "<page-margins type=\"both\"><left-margin>60</left-margin><right-margin>70</right-margin>"
                  "<top-margin>80</top-margin><bottom-margin>90</bottom-margin></page-margins></page-layout>"
                  "<system-layout><system-margins><left-margin>0</left-margin><right-margin>0</right-margin>"
                  "</system-margins><system-distance>120</system-distance></system-layout>"
                  "<staff-layout><staff-distance>65</staff-distance></staff-layout>"
                  "<appearance><line-width type=\"stem\">0.8</line-width><note-size type=\"grace\">60</note-size>"
                  "<note-size type=\"large\">120</note-size></appearance></defaults>");
    r.parser->ReadScaling();
    r.parser->ReadDefaults();
    const PageLayout& page = r.doc->_pageLayout;
    EXPECT_EQ(page.height, 29698);   // 1697 x 17.5 = 29697.5, halves away from zero
    EXPECT_EQ(page.width, 21000);
    EXPECT_EQ(page.leftMargin, 1050);
    EXPECT_EQ(page.rightMargin, 1225);
    EXPECT_EQ(page.topMargin, 1400);
    EXPECT_EQ(page.bottomMargin, 1575);
    EXPECT_EQ(r.doc->_printableWidth, 21000 - 1050 - 1225);
    EXPECT_EQ(r.piece->_systemDist, 1200);     // tenths x 10, no scale
    EXPECT_EQ(r.piece->_staffDist, 650);
    EXPECT_FALSE(r.piece->_detectStaffCollision);
    EXPECT_EQ(r.parser->_toDo.size(), 2u);     // the line width and the grace size
    EXPECT_TRUE(Contains(r.parser->_toDo, ":stem"));
}

TEST(IdentificationImport, KeptPageLayoutAndWikifoniaMargins)
{
    const std::string body = "<defaults><page-layout><page-height>1000</page-height><page-width>1000</page-width>"
                             "</page-layout></defaults>";
    ScoreReader kept(body);
    kept.parser->_keepPageLayout = true;
    kept.parser->ReadScaling();
    kept.parser->ReadDefaults();
    EXPECT_EQ(kept.doc->_pageLayout.height, 29700);

    ScoreReader wiki(body);
    wiki.parser->_keepPageLayout = true;
    wiki.parser->_producer.wikifonia = true;
    wiki.parser->ReadScaling();
    wiki.parser->ReadDefaults();
    EXPECT_EQ(wiki.doc->_pageLayout.leftMargin, 1500);
    EXPECT_EQ(wiki.doc->_pageLayout.rightMargin, 1500);
    EXPECT_EQ(wiki.doc->_pageLayout.topMargin, 2000);
    EXPECT_EQ(wiki.doc->_pageLayout.bottomMargin, 2000);
}

TEST(IdentificationImport, ImportStylesAreMadeOncePerFormat)
{
    ScoreReader r("");
    TextStyleManager& manager = *r.doc->_pTextStyles;
    TextFormat bold;
    bold.font.bold = true;
    TextFormat plain;
    const TextStyleRef a = r.parser->GetImportTextStyle(bold, manager);
    const TextStyleRef b = r.parser->GetImportTextStyle(plain, manager);
    const TextStyleRef c = r.parser->GetImportTextStyle(bold, manager);
    EXPECT_EQ(a, c);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager.GetSlot(a.slot)->_nameDe, "xmlimportstyle-1");
    EXPECT_EQ(manager.GetSlot(b.slot)->_nameDe, "xmlimportstyle-2");
    EXPECT_TRUE(manager.GetSlot(a.slot)->_font.bold);
}

TEST(IdentificationImport, ASecondImportUsesItsOwnStyles)
{
    ScoreReader r("");
    TextStyleManager& manager = *r.doc->_pTextStyles;
    TextFormat large;
    large.font.height = 600;
    const TextStyleRef first = r.parser->GetImportTextStyle(large, manager);

    // A second import into the same document: its own format gets a new style,
    // renamed by the manager, and every later text of that format finds it.
    XMLParser second("", r.doc.get(), nullptr, r.piece);
    TextFormat italic;
    italic.font.italic = true;
    const TextStyleRef made = second.GetImportTextStyle(italic, manager);
    const TextStyleRef again = second.GetImportTextStyle(italic, manager);
    EXPECT_NE(made, first);
    EXPECT_EQ(again, made);
    EXPECT_EQ(manager.GetSlot(made.slot)->_nameDe, "xmlimportstyle-1-1");
    EXPECT_TRUE(manager.GetSlot(again.slot)->_font.italic);
    EXPECT_FALSE(manager.GetSlot(first.slot)->_font.italic);
}

TEST(IdentificationImport, ACreditsMusicSymbolsStandOnItsLine)
{
    // "Practice with", an F clef, "and", a C clef, "clefs as well.": one line with the two
    // clefs in it, not three lines without them.
    ScoreReader r("<credit page=\"1\"><credit-words default-x=\"37\" default-y=\"1495\">Practice with</credit-words>"
                  "<credit-symbol>fClef</credit-symbol><credit-words>and</credit-words><credit-symbol>cClef"
                  "</credit-symbol><credit-words>clefs as well.</credit-words></credit>");
    r.parser->ReadCredits();
    ASSERT_EQ(r.parser->_credits.size(), 1u);
    EXPECT_EQ(r.parser->_credits[0].text, "Practice with \\symbol{57} and \\symbol{58} clefs as well.");
    EXPECT_EQ(r.parser->_credits[0].x, 37);
    EXPECT_EQ(r.parser->_credits[0].y, 1495);
}

TEST(IdentificationImport, CreditsOnTheFirstPageJoinTheHeader)
{
    ScoreReader r("<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling></defaults>"
                  "<credit page=\"1\"><credit-words default-x=\"600\" default-y=\"1500\" font-size=\"24\" "
                  "justify=\"center\">Title</credit-words><credit-words>second line</credit-words></credit>"
                  "<credit page=\"2\"><credit-words>2</credit-words></credit>");
    r.parser->ReadScaling();
    r.parser->ReadDefaults();
    r.parser->ReadCredits();
    ASSERT_EQ(r.parser->_credits.size(), 2u);
    const XMLParser::CreditInfo& first = r.parser->_credits[0];
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(first.text, "Title\\\\second line");
    EXPECT_EQ(first.x, 600);
    EXPECT_EQ(first.y, 1500);
    // Each credit-words reads into the one format: the size of the last, the justification of the first.
    EXPECT_EQ(first.format.font.height, 351);
    EXPECT_EQ(first.format.paragraph.align, kAlignCenter);
    EXPECT_EQ(r.parser->_credits[1].page, 2);

    r.parser->ApplyCredits();
    // A centred credit near the top of the page is the title: a header text, which the
    // pages make room for, not a text over the first system.
    EXPECT_EQ(r.piece->GetBarList().GetBar(0)->NumAdditions(), 0);
    ASSERT_TRUE(r.piece->GetPieceText(PieceHeader::kTitle));
    EXPECT_EQ(r.piece->GetPieceText(PieceHeader::kTitle)->GetMarkupText(), "Title\\\\second line");
    EXPECT_EQ(r.doc->NumVListElements(), 1);     // the page number on page 2 is not imported
    EXPECT_TRUE(r.parser->_toDo.empty());
}

TEST(IdentificationImport, SystemBreaks)
{
    auto breaks = [](const std::string& measures) {
        ScoreReader r("");
        const std::string text = "<score-partwise><part-list/><part id=\"P1\">" + measures + "</part></score-partwise>";
        XMLParser parser(text.c_str(), r.doc.get(), nullptr, r.piece);
        EXPECT_TRUE(parser._xml.SetDocText(text));
        parser._xml.FindElement();
        parser._xml.EnterElement();
        r.piece->_lineBreakMode = 2;
        parser.ScanSystemBreaks(r.piece);
        return static_cast<int>(r.piece->_lineBreakMode);
    };
    std::string plain, broken, longRun;
    for (int i = 0; i < 20; ++i) {
        plain += "<measure/>";
        broken += i % 4 == 0 && i > 0 ? "<measure><print new-system=\"yes\"/></measure>" : "<measure/>";
        longRun += i == 14 ? "<measure><print new-system=\"YES\"/></measure>" : "<measure/>";
    }
    EXPECT_EQ(breaks(plain), 2);      // no break at all
    EXPECT_EQ(breaks(broken), 2);     // systems of four bars
    EXPECT_EQ(breaks(longRun), 0);    // fourteen bars before the break
}

TEST(IdentificationImport, MarkupFromFileText)
{
    EXPECT_EQ(XMLParser::MarkupFromFileText("a\r\nb\nc"), "a\\\\b\\\\c");
    EXPECT_EQ(XMLParser::MarkupFromFileText("a\nb", false), "a\nb");
    EXPECT_EQ(XMLParser::MarkupFromFileText("50% {x}~\\"), "50\\% \\{x\\}\\~\\backslash ");
}
