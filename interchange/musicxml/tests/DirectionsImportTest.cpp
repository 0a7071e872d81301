// DirectionsImportTest.cpp: directions (words, wedges, dynamics, pedal, segno,
// coda, rehearsal marks, metronome marks), chord symbols from `harmony`,
// tempo changes, positions and text formats.
#include "interchange/musicxml/XMLParser.h"
#include "interchange/musicxml/tests/ReaderTestSupport.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/musicxml/FileCharacters.h"
#include "interchange/musicxml/PendingSpans.h"
#include "notation/ChordSymbol.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "testing/Golden.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextStyleManager.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include "notation/Crescendo.h"
#include "voices/Event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A piece of one part (one staff, one voice, four bars) in its second
// measure, the parser's cursor on the first element of `xml`; with
// `inMeasure` the elements stand in a measure and the cursor on the first.
class DirectionReader
{
public:
    explicit DirectionReader(const std::string& xml, bool inMeasure = false)
        : _text(inMeasure ? "<measure>" + xml + "</measure>" : xml)
    {
        XMLParser::_reportedOnce = {};
        doc = std::make_unique<Doc>();
        auto p = std::make_unique<Piece>(doc.get());
        p->AppendBars(4);
        p->AppendStaff();
        voice = p->AddVoice(0);
        piece = doc->AddPiece(std::move(p));
        parser = std::make_unique<XMLParser>(_text.c_str(), doc.get(), nullptr, piece);
        parser->iPart = 0;
        parser->iMeasure = 1;
        parser->iNote = 0;
        parser->_partStaves.push_back(piece->GetStaff(0));
        parser->_partVoices.push_back(voice);
        EXPECT_TRUE(parser->_xml.SetDocText(_text));
        EXPECT_TRUE(parser->_xml.FindElement());
        if (inMeasure) {
            EXPECT_TRUE(parser->_xml.EnterElement());
            EXPECT_TRUE(parser->_xml.FindElement());
        }
    }

    const std::vector<EventAddition*>& Queued() const { return parser->_noteStatus.additions; }
    const EventSymbol* SymbolAt(size_t i) const
    {
        return i < Queued().size() ? dynamic_cast<const EventSymbol*>(Queued()[i]) : nullptr;
    }
    int SymbolIdAt(size_t i) const
    {
        const EventSymbol* s = SymbolAt(i);
        return s ? s->GetSymbolInfo() : -1;
    }

    std::unique_ptr<Doc> doc;
    Piece* piece = nullptr;
    Voice* voice = nullptr;
    std::unique_ptr<XMLParser> parser;

private:
    std::string _text;
};

std::string Direction(const std::string& types, const std::string& attributes = "")
{
    return "<direction" + attributes + ">" + types + "</direction>";
}

} // namespace

// -- positions and text formats

TEST(DirectionsImport, PositionAttributes)
{
    struct Case
    {
        const char* attributes;
        int x, y;
        bool warning;
    };
    const Case cases[] = {
        {"", 7, 9, false},
        {"default-y=\"-40\"", 7, 0, false},
        {"default-y=\"-40\" relative-y=\"10\"", 7, 100, false},
        {"default-x=\"12.7\" relative-x=\"-2\"", 100, 9, false},
        {"default-x=\"\"", 7, 9, false},
        {"default-x=\"500\"", 0, 9, true},
        {"default-y=\"-900\"", 7, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        DirectionReader r(std::string("<direction-type><words ") + c.attributes + ">x</words></direction-type>");
        ASSERT_TRUE(r.parser->_xml.FindChildElement("words"));
        int x = 7, y = 9;
        r.parser->ReadChildPosition(x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(Contains(r.parser->_warnings, "Defekte Positionsdaten."), c.warning);
    }
    // Without the range check the value stands.
    DirectionReader r("<words default-x=\"500\">x</words>");
    int x = 0, y = 0;
    r.parser->ReadPosition(x, y);
    EXPECT_EQ(x, 5000);
    DirectionReader mask("<d><words default-x=\"1\" relative-x=\"2\" relative-y=\"3\">x</words></d>");
    ASSERT_TRUE(mask.parser->_xml.FindChildElement("words"));
    EXPECT_EQ(mask.parser->ReadChildX(x), 3);
    EXPECT_EQ(mask.parser->ReadChildY(y), 2);
}

TEST(DirectionsImport, TextFormats)
{
    struct Case
    {
        const char* attributes;
        int height;
        int justification;
        int hAlign;
        int vAlign;
    };
    const Case cases[] = {
        {"", 351, 0, 0, 1},
        {"font-size=\"12\"", 422, 0, 0, 1},
        {"font-size=\"small\"", 281, 0, 0, 1},
        {"font-size=\"large\"", 422, 0, 0, 1},
        {"font-size=\"x-large\"", 351, 0, 0, 1},
        {"font-size=\"9.5\"", 334, 0, 0, 1},
        {"justify=\"center\"", 351, 1, 1, 1},
        {"justify=\"center\" halign=\"left\"", 351, 1, 0, 1},
        {"halign=\"right\" valign=\"top\"", 351, 0, 2, 0},
        {"valign=\"bottom\"", 351, 0, 0, 4},
        {"valign=\"middle\"", 351, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        DirectionReader r(std::string("<words ") + c.attributes + ">x</words>");
        TextFormat format;
        r.parser->ReadTextFormat(format);
        EXPECT_EQ(format.font.height, c.height);
        EXPECT_EQ(format.paragraph.align, c.justification);
        EXPECT_EQ(format.refPos.hrefpos, c.hAlign);
        EXPECT_EQ(format.refPos.vrefpos, c.vAlign);
    }
    DirectionReader r("<words font-family=\"Arial\" font-weight=\"bold\" font-style=\"italic\" "
                      "enclosure=\"oval\">x</words>");
    TextFormat format;
    r.parser->ReadTextFormat(format);
    EXPECT_EQ(format.font.face, "Arial");
    EXPECT_TRUE(format.font.bold);
    EXPECT_TRUE(format.font.italic);
    EXPECT_TRUE(format.frame.framed);
    EXPECT_EQ(format.frame.frame, kFrameOval);
    EXPECT_EQ(r.parser->FindTextFormat(format), -1);
    r.parser->_textFormats.push_back(TextFormat());
    r.parser->_textFormats.push_back(format);
    EXPECT_EQ(r.parser->FindTextFormat(format), 1);

    DirectionReader box("<words enclosure=\"rectangle\">x</words>");
    TextFormat framed;
    box.parser->ReadTextFormat(framed);
    EXPECT_EQ(framed.frame.frame, kFrameBox);
    DirectionReader none("<words enclosure=\"none\">x</words>");
    none.parser->ReadTextFormat(framed);
    EXPECT_FALSE(framed.frame.framed);
}

// -- words

TEST(DirectionsImport, WordsBecomeEventTexts)
{
    DirectionReader r(Direction("<direction-type><words default-y=\"20\">dolce</words><words>cresc.</words>"
                                "</direction-type>",
                                " placement=\"above\""));
    r.parser->ReadDirection();
    ASSERT_EQ(r.Queued().size(), 2u);
    const auto* first = dynamic_cast<const EventText*>(r.Queued()[0]);
    const auto* second = dynamic_cast<const EventText*>(r.Queued()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetMarkupText(), "dolce");
    EXPECT_EQ(second->GetMarkupText(), "cresc.");
    EXPECT_EQ(r.parser->_textFormats.size(), 1u);   // one format, one import style
}

TEST(DirectionsImport, AMusicSymbolAmongWordsStandsInTheirText)
{
    // "Fast (Straight" with an eighth-note sign and ")": one line, the sign the text's own
    // note sign, a blank apart from the words before it.
    DirectionReader r(Direction("<direction-type><words font-weight=\"bold\">Fast (Straight</words><symbol>"
                                "metNote8thUp</symbol><words>)</words></direction-type>",
                                " placement=\"above\""));
    r.parser->ReadDirection();
    ASSERT_EQ(r.Queued().size(), 1u);
    const auto* text = dynamic_cast<const EventText*>(r.Queued()[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetMarkupText(), "Fast (Straight \\note{8})");
    EXPECT_EQ(XMLParser::SymbolMarkup("fClef"), "\\symbol{57}");
    EXPECT_EQ(XMLParser::SymbolMarkup(" metNoteQuarterUp "), "\\note{4}");
    EXPECT_EQ(XMLParser::SymbolMarkup("noSuchGlyph"), "");
}

TEST(DirectionsImport, LargeWordsBeforeAnyTitleAreTheTitle)
{
    DirectionReader r(Direction("<direction-type><words font-size=\"16\">Nocturne</words></direction-type>"));
    r.parser->ReadDirection();
    EXPECT_TRUE(r.Queued().empty());
    EXPECT_EQ(r.parser->_title, "Nocturne");

    DirectionReader titled(Direction("<direction-type><words font-size=\"16\">Nocturne</words></direction-type>"));
    titled.parser->_title = "Op. 9";
    titled.parser->ReadDirection();
    EXPECT_EQ(titled.Queued().size(), 1u);
    EXPECT_EQ(titled.parser->_title, "Op. 9");
}

TEST(DirectionsImport, LargeTempoWordsStayOverTheMusic)
{
    // Words beside a metronome mark, or with a sound's tempo, name the tempo there: they stay
    // a text of the music, never the piece's title.
    for (const char* direction :
         {"<direction-type><words font-size=\"28\">Moderato</words></direction-type><direction-type><metronome>"
          "<beat-unit>quarter</beat-unit><per-minute>108</per-minute></metronome></direction-type>",
          "<direction-type><words font-size=\"28\">Moderato</words></direction-type><sound tempo=\"108\"/>"}) {
        SCOPED_TRACE(direction);
        DirectionReader r(Direction(direction));
        r.parser->ReadDirection();
        EXPECT_TRUE(r.parser->_title.empty());
        ASSERT_FALSE(r.Queued().empty());
        const auto* words = dynamic_cast<const EventText*>(r.Queued()[0]);
        ASSERT_TRUE(words);
        EXPECT_NE(words->GetMarkupText().find("Moderato"), std::string::npos);
    }
}

// -- symbols

TEST(DirectionsImport, DirectionSymbols)
{
    struct Case
    {
        const char* type;
        const char* placement;
        int symbol;
        int y;     // the model's downward y for a staff 400 high
    };
    const Case cases[] = {
        {"<dynamics><mf/></dynamics>", " placement=\"above\"", MusicSymbol::FindByName("mf"), -600},
        {"<dynamics><pp/></dynamics>", " placement=\"below\"", MusicSymbol::FindByName("pp"), 280},
        {"<dynamics default-y=\"-80\"><p/></dynamics>", "", MusicSymbol::FindByName("p"), 400},
        {"<pedal type=\"start\"/>", " placement=\"below\"", 59, 300},
        {"<pedal type=\"stop\"/>", " placement=\"below\"", 61, 300},
        {"<pedal type=\"resume\"/>", " placement=\"below\"", 59, 300},
        {"<segno/>", " placement=\"above\"", 63, -500},
        {"<coda/>", "", 62, 300},
        {"<other-direction>Closed / rim shot</other-direction>", " placement=\"above\"", 13, -500},
    };
    // The offsets grow with the staff: a mark above or below a large staff must
    // stand as far outside it, in its own spaces, as beside a small one.
    for (const int size : {400, 700, 540})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " staff " + std::to_string(size));
        DirectionReader r(Direction(std::string("<direction-type>") + c.type + "</direction-type>", c.placement));
        r.piece->GetStaff(0)->SetSizeSimple(size);
        r.parser->ReadDirection();
        ASSERT_EQ(r.Queued().size(), 1u);
        EXPECT_EQ(r.SymbolIdAt(0), c.symbol);
        const EventSymbol* s = r.SymbolAt(0);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetSymbol()->GetPos(), CPoint(0, static_cast<int>(std::lround(c.y * size / 400.0))));
        EXPECT_EQ(s->_placeFlags & (EventAddition::kAnchorPending | EventAddition::kAbsoluteY),
                  EventAddition::kAnchorPending | EventAddition::kAbsoluteY);
    }
}

TEST(DirectionsImport, APedalLineBrokenOffOrRunningOnShowsNoRelease)
{
    // The pedal stays down where its line is only broken off or runs on: no sign at all, and
    // above all no release.
    for (const char* type : {"discontinue", "continue"}) {
        SCOPED_TRACE(type);
        DirectionReader r(Direction(std::string("<direction-type><pedal line=\"yes\" type=\"") + type +
                                        "\"/></direction-type>",
                                    " placement=\"below\""));
        r.parser->ReadDirection();
        EXPECT_TRUE(r.Queued().empty());
    }
}

TEST(DirectionsImport, APedalChangeReleasesAndPressesAtItsNote)
{
    // The release sign, then the sign that presses the pedal again, on one line: the release
    // ends before the press begins, which stands at the note.
    for (const int size : {400, 700}) {
        SCOPED_TRACE(size);
        DirectionReader r(Direction("<direction-type><pedal type=\"change\"/></direction-type>", " placement=\"below\""));
        r.piece->GetStaff(0)->SetSizeSimple(size);
        r.parser->ReadDirection();
        ASSERT_EQ(r.Queued().size(), 2u);
        EXPECT_EQ(r.SymbolIdAt(0), 61);
        EXPECT_EQ(r.SymbolIdAt(1), 59);
        EventSymbol* release = const_cast<EventSymbol*>(r.SymbolAt(0));
        EventSymbol* press = const_cast<EventSymbol*>(r.SymbolAt(1));
        ASSERT_TRUE(release && press);
        release->UpdateBounds();
        press->UpdateBounds();
        const CPoint a = release->GetSymbol()->GetPos();
        const CPoint b = press->GetSymbol()->GetPos();
        EXPECT_EQ(b, CPoint(0, static_cast<int>(std::lround(300 * size / 400.0))));
        EXPECT_EQ(a.y, b.y);
        EXPECT_LT(a.x + release->GetBounds().right, b.x + press->GetBounds().left);
        EXPECT_GT(a.x + release->GetBounds().right, b.x + press->GetBounds().left - size / 4);
    }
}

TEST(DirectionsImport, WordsAfterADynamicStandBesideIt)
{
    // A dynamic and words of the next direction for the same note, at one height
    // (a "p" and its "cresc."): the words start after the dynamic. Words at another
    // height, or already placed beyond it, keep their place.
    struct Case
    {
        const char* dynamics;
        const char* words;
        bool moved;
    };
    const Case cases[] = {
        {" default-y=\"-80\"", "<words default-y=\"-80\">cresc.</words>", true},
        {"", "<words>cresc.</words>", true},
        {" default-y=\"-80\"", "<words default-y=\"-150\">cresc.</words>", false},
        {" default-y=\"-80\"", "<words default-x=\"40\" default-y=\"-80\">cresc.</words>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        DirectionReader r("<measure>" +
                              Direction(std::string("<direction-type><dynamics") + c.dynamics + "><p/></dynamics></direction-type>",
                                        " placement=\"below\"") +
                              Direction(std::string("<direction-type>") + c.words + "</direction-type>",
                                        " placement=\"below\"") +
                              "</measure>",
                          false);
        ASSERT_TRUE(r.parser->_xml.EnterElement());
        ASSERT_TRUE(r.parser->_xml.FindElement("direction"));
        r.parser->ReadDirection();
        ASSERT_TRUE(r.parser->_xml.FindElement("direction"));
        r.parser->ReadDirection();
        ASSERT_EQ(r.Queued().size(), 2u);
        const EventSymbol* dynamic = r.SymbolAt(0);
        const auto* words = dynamic_cast<const EventText*>(r.Queued()[1]);
        ASSERT_TRUE(dynamic && words);
        const_cast<EventSymbol*>(dynamic)->UpdateBounds();
        const int dynamicRight = dynamic->GetSymbol()->GetPos().x + dynamic->GetBounds().right;
        if (c.moved) {
            EXPECT_GT(words->GetPos().x, dynamicRight);
            EXPECT_LT(words->GetPos().x, dynamicRight + 200);
        } else {
            EXPECT_TRUE(words->GetPos().x == 0 || words->GetPos().x == 700) << words->GetPos().x;
        }
    }
}

TEST(DirectionsImport, TheSameMarkTwiceForOneNoteOfOneStaffIsOneMark)
{
    // Two directions before one note: the same lone mark for the same staff is queued once
    // (printed twice it stands stacked); other marks, marks with words and marks for another
    // staff each stay.
    struct Case
    {
        const char* name;
        const char* first;
        const char* second;
        std::vector<std::string> queued;
    };
    const auto dyn = [](const char* inner, const char* staff = nullptr) {
        return Direction(std::string("<direction-type><dynamics default-y=\"-40\">") + inner
                             + "</dynamics></direction-type>" + (staff ? std::string("<staff>") + staff + "</staff>" : ""),
                         " placement=\"below\"");
    };
    const Case cases[] = {
        {"one f twice", "<f/>", "<f/>", {"[f]"}},
        {"f then p", "<f/>", "<p/>", {"[f]", "[p]"}},
        {"f then sempre f", "<f/>", "<other-dynamics>sempre</other-dynamics><f/>", {"[f]", "[f]", "sempre"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectionReader r(dyn(c.first) + dyn(c.second), true);
        r.parser->ReadDirection();
        ASSERT_TRUE(r.parser->_xml.FindElement("direction"));
        r.parser->ReadDirection();
        std::vector<std::string> queued;
        for (size_t i = 0; i < r.Queued().size(); ++i) {
            if (r.SymbolAt(i))
                queued.push_back("[" + std::string(GetMusicSymbolInfo(r.SymbolIdAt(i)).name) + "]");
            else if (const auto* text = dynamic_cast<const EventText*>(r.Queued()[i]))
                queued.push_back(text->GetMarkupText());
        }
        EXPECT_EQ(queued, c.queued);
    }
    // The staves of a piano each keep their own mark.
    DirectionReader staves(dyn("<f/>", "1") + dyn("<f/>", "2") + dyn("<f/>", "2"), true);
    staves.parser->ReadDirection();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(staves.parser->_xml.FindElement("direction"));
        staves.parser->ReadDirection();
    }
    EXPECT_EQ(staves.Queued().size(), 2u);
    // A mark a note took is no mark of the next note's.
    DirectionReader later(dyn("<f/>") + dyn("<f/>"), true);
    later.parser->ReadDirection();
    ASSERT_EQ(later.Queued().size(), 1u);
    const std::unique_ptr<EventAddition> taken(later.Queued()[0]);
    later.parser->_noteStatus.additions.clear();
    later.parser->ResetNoteStatus(0);
    ASSERT_TRUE(later.parser->_xml.FindElement("direction"));
    later.parser->ReadDirection();
    EXPECT_EQ(later.Queued().size(), 1u);
}

TEST(DirectionsImport, DynamicsWithWordsOfTheirOwnPrintWhole)
{
    // The mark is the symbol; the words before it end left of it, those after it start
    // right of it, each a text; a mark without a glyph is written in letters.
    struct Case
    {
        const char* dynamics;
        std::vector<std::string> queued;   // "[mark]" or a text's markup, before / after the mark
        const char* warning;
    };
    const Case cases[] = {
        {"<other-dynamics>sempre</other-dynamics><pp/>", {"[pp]", "sempre <"}, nullptr},
        {"<pp/><other-dynamics>dolce</other-dynamics>", {"[pp]", "dolce >"}, nullptr},
        {"<other-dynamics>(</other-dynamics><f/><other-dynamics>)</other-dynamics>", {"[f]", "( <", ") >"}, nullptr},
        {"<other-dynamics> sempre piu </other-dynamics><f/>", {"[f]", "sempre piu <"}, nullptr},
        {"<f/><other-dynamics>sempre</other-dynamics><p/>", {"[f]", "sempre \\symbol{dynp} >"}, nullptr},
        {"<other-dynamics>dimin.</other-dynamics>", {"dimin."}, nullptr},
        {"<other-dynamics>%n%s</other-dynamics>", {"\\%n\\%s"}, nullptr},
        {"<rf/>", {"\\b{}rf"}, "Unknown symbol 'rf'"},
        // Niente is written in letters, not taken for the symbol table's down-bow of that name.
        {"<n/>", {"\\b{}n"}, "Unknown symbol 'n'"},
        {"<other-dynamics>(</other-dynamics><rf/><other-dynamics>)</other-dynamics>", {"(\\b{}rf\\nb{})"},
         "Unknown symbol 'rf'"},
        {"<other-dynamics>  </other-dynamics>", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dynamics);
        DirectionReader r(Direction(std::string("<direction-type><dynamics>") + c.dynamics + "</dynamics></direction-type>",
                                    " placement=\"below\""));
        r.parser->ReadDirection();
        std::vector<std::string> queued;
        int left = 0, right = 0;
        if (const EventSymbol* mark = r.SymbolAt(0)) {
            const_cast<EventSymbol*>(mark)->UpdateBounds();
            left = mark->GetSymbol()->GetPos().x + mark->GetBounds().left;
            right = mark->GetSymbol()->GetPos().x + mark->GetBounds().right;
        }
        for (size_t i = 0; i < r.Queued().size(); ++i) {
            if (r.SymbolAt(i)) {
                queued.push_back("[" + std::string(GetMusicSymbolInfo(r.SymbolIdAt(i)).name) + "]");
                continue;
            }
            const auto* text = dynamic_cast<const EventText*>(r.Queued()[i]);
            ASSERT_TRUE(text);
            std::string where;
            if (r.SymbolAt(0) && text->GetHRefPos() == kHRefRight && text->GetPos().x < left)
                where = " <";
            else if (r.SymbolAt(0) && text->GetHRefPos() == kHRefLeft && text->GetPos().x > right)
                where = " >";
            queued.push_back(text->GetMarkupText() + where);
        }
        EXPECT_EQ(queued, c.queued);
        if (c.warning)
            EXPECT_TRUE(Contains(r.parser->_warnings, c.warning));
        else
            EXPECT_TRUE(r.parser->_warnings.empty());
    }
}

TEST(DirectionsImport, WordsOfTheMusicFontsDynamicsAreDynamics)
{
    // Words that write a mark in the music font's dynamic signs (a music text face's U+E522)
    // are the dynamic itself, measured and placed as one; the words beside them in the same
    // direction type stand before or after it. Signs among letters stay a text.
    const std::string f = std::string{kMusicSignMark, 'F'};
    const std::string p = std::string{kMusicSignMark, 'P'};
    struct Case
    {
        std::string words;
        std::vector<std::string> queued;   // "[mark]" or a text's markup, before / after the mark
    };
    const Case cases[] = {
        {"<words font-family=\"Leland Text\">" + f + "</words>", {"[f]"}},
        {"<words font-family=\"Leland Text\">" + f + f + "</words>", {"[ff]"}},
        {"<words> " + p + " </words>", {"[p]"}},
        {"<words>sempre </words><words font-family=\"Leland Text\">" + f + f + "</words>", {"[ff]", "sempre <"}},
        {"<words font-family=\"Leland Text\">" + p + "</words><words>dolce</words>", {"[p]", "dolce >"}},
        {"<words>" + p + " dolce</words>", {"\\symbol{dynp} dolce"}},
        {"<words>" + std::string{kMusicSignMark, 'b'} + "</words>", {"\\symbol{accflat}"}},
        {"<words>dolce</words>", {"dolce"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        DirectionReader r(Direction("<direction-type>" + c.words + "</direction-type>", " placement=\"below\""));
        r.parser->ReadDirection();
        std::vector<std::string> queued;
        int left = 0, right = 0;
        if (const EventSymbol* mark = r.SymbolAt(0)) {
            const_cast<EventSymbol*>(mark)->UpdateBounds();
            left = mark->GetSymbol()->GetPos().x + mark->GetBounds().left;
            right = mark->GetSymbol()->GetPos().x + mark->GetBounds().right;
            EXPECT_GT(mark->GetSymbol()->GetPos().y, 0) << "below the staff";
        }
        for (size_t i = 0; i < r.Queued().size(); ++i) {
            if (r.SymbolAt(i)) {
                queued.push_back("[" + std::string(GetMusicSymbolInfo(r.SymbolIdAt(i)).name) + "]");
                continue;
            }
            const auto* text = dynamic_cast<const EventText*>(r.Queued()[i]);
            ASSERT_TRUE(text);
            std::string where;
            if (r.SymbolAt(0) && text->GetHRefPos() == kHRefRight && text->GetPos().x < left)
                where = " <";
            else if (r.SymbolAt(0) && text->GetHRefPos() == kHRefLeft && text->GetPos().x > right)
                where = " >";
            queued.push_back(text->GetMarkupText() + where);
        }
        EXPECT_EQ(queued, c.queued);
    }
}

TEST(DirectionsImport, RehearsalMark)
{
    DirectionReader r(Direction("<direction-type><rehearsal>B</rehearsal></direction-type>"));
    r.parser->ReadDirection();
    MasterBar* bar = r.piece->GetBarList().GetBar(1);
    ASSERT_NE(bar->_rehearsalText, nullptr);
    EXPECT_NE(bar->_rehearsalMark, 0);
    EXPECT_EQ(dynamic_cast<MBarText*>(bar->_rehearsalText)->GetMarkupText(), "B");

    // The file's enclosure over the style's frame.
    const TextFrame styled = dynamic_cast<MBarText*>(bar->_rehearsalText)->Frame();
    struct Case
    {
        const char* enclosure;
        bool framed;
        uint8_t shape;
    };
    const Case cases[] = {
        {"none", false, styled.frame},
        {"rectangle", true, kFrameBox},
        {"square", true, kFrameBox},
        {"circle", true, kFrameCircle},
        {"oval", true, kFrameOval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enclosure);
        DirectionReader framed(Direction(std::string("<direction-type><rehearsal enclosure=\"") + c.enclosure
                                         + "\">B</rehearsal></direction-type>"));
        framed.parser->ReadDirection();
        const auto* text = dynamic_cast<MBarText*>(framed.piece->GetBarList().GetBar(1)->_rehearsalText);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Frame().framed, c.framed);
        if (c.framed) {
            EXPECT_EQ(text->Frame().frame, c.shape);
        }
    }

    // A bar keeps its first mark.
    DirectionReader again(Direction("<direction-type><rehearsal>B</rehearsal></direction-type>"
                                    "<direction-type><rehearsal>C</rehearsal></direction-type>"));
    again.parser->ReadDirection();
    EXPECT_EQ(again.piece->GetBarList().GetBar(1)->NumAdditions(), 1);
}

// -- metronome marks

TEST(DirectionsImport, MetronomeTexts)
{
    EXPECT_EQ(XMLParser::MetronomeText(6, 1, "c. 90"), "\\note{8.} = c. 90");
    EXPECT_EQ(XMLParser::MetronomeText(5, 0, "120"), "\\note{4} = 120");
    EXPECT_EQ(XMLParser::MetronomeText(4, 1, "40"), "\\note{2.} = 40");
    EXPECT_EQ(XMLParser::MetronomeText(7, 0, "200"), "\\note{16} = 200");
    // Values a text's note sign cannot show are named instead of printing as nothing;
    // longer than a whole note never becomes a shift by a negative count.
    EXPECT_EQ(XMLParser::MetronomeText(3, 0, "40"), "whole = 40");
    EXPECT_EQ(XMLParser::MetronomeText(8, 1, "40"), "32nd. = 40");
    EXPECT_EQ(XMLParser::MetronomeText(5, 2, "40"), "quarter.. = 40");
    EXPECT_EQ(XMLParser::MetronomeText(2, 0, "60"), "breve = 60");
    EXPECT_EQ(XMLParser::MetronomeText(1, 1, "30"), "long. = 30");
}

TEST(DirectionsImport, MetronomeMarkIsATextOfTheStaffBar)
{
    struct Case
    {
        const char* metronome;
        const char* text;
    };
    const Case cases[] = {
        {"<beat-unit>eighth</beat-unit><beat-unit-dot/><per-minute>c. 90</per-minute>", "c. 90"},
        {"<beat-unit>quarter</beat-unit>", "120"},
        {"<beat-unit>breve</beat-unit><per-minute>60</per-minute>", "breve = 60"},
        // A change of beat: one beat unit equals the other; each keeps its own dots.
        {"<beat-unit>quarter</beat-unit><beat-unit-dot/><beat-unit>half</beat-unit><beat-unit-dot/>",
         "\\note{4.} = \\note{2.}"},
        {"<beat-unit>long</beat-unit><beat-unit>32nd</beat-unit><beat-unit-dot/>", "long = 32nd."},
        {"<beat-unit>half</beat-unit><beat-unit>quarter</beat-unit>", "\\note{2} = \\note{4}"},
        // A unit tied to another stands beside it.
        {"<beat-unit>eighth</beat-unit><beat-unit-tied><beat-unit>eighth</beat-unit><beat-unit-dot/></beat-unit-tied>"
         "<per-minute>120</per-minute>",
         "\\note{8} \\note{8.} = 120"},
        // Note values on each side of the relation, with no beats per minute made up.
        {"<metronome-note><metronome-type>eighth</metronome-type></metronome-note><metronome-note><metronome-type>eighth"
         "</metronome-type></metronome-note><metronome-relation>equals</metronome-relation><metronome-note>"
         "<metronome-type>quarter</metronome-type></metronome-note>",
         "\\note{8} \\note{8} = \\note{4}"},
        {"<metronome-arrows/><metronome-note><metronome-type>eighth</metronome-type><metronome-tied type=\"start\"/>"
         "</metronome-note><metronome-note><metronome-type>eighth</metronome-type><metronome-dot/><metronome-tied "
         "type=\"stop\"/></metronome-note><metronome-relation>equals</metronome-relation><metronome-note>"
         "<metronome-type>quarter</metronome-type></metronome-note>",
         "\\note{8} \\note{8.} = \\note{4}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metronome);
        DirectionReader r(
            Direction(std::string("<direction-type><metronome>") + c.metronome + "</metronome></direction-type>"));
        r.parser->ReadDirection();
        StaffBar* bar = r.piece->GetStaff(0)->GetStaffBar(1);
        ASSERT_EQ(bar->_additions.size(), 1u);
        const auto* text = dynamic_cast<const BarText*>(bar->_additions[0]);
        ASSERT_TRUE(text);
        EXPECT_NE(text->GetMarkupText().find(c.text), std::string::npos) << text->GetMarkupText();
        if (std::string(c.metronome).find("metronome-note") != std::string::npos) {
            EXPECT_EQ(text->GetMarkupText().find("120"), std::string::npos) << text->GetMarkupText();
        }
        EXPECT_TRUE(r.Queued().empty());
    }
}

TEST(DirectionsImport, MetronomeMarkWithinTheBarGoesToItsNote)
{
    // Read after two quarters of the bar, the mark stands at the next note, over the staff,
    // instead of at the bar's start; the bar's own texts stay as they were.
    DirectionReader r(Direction("<direction-type><metronome parentheses=\"yes\"><beat-unit>half</beat-unit>"
                                "<per-minute>60</per-minute></metronome></direction-type>"));
    r.parser->_measureTime = 2;
    r.parser->ReadDirection();
    EXPECT_TRUE(r.piece->GetStaff(0)->GetStaffBar(1)->_additions.empty());
    ASSERT_EQ(r.Queued().size(), 1u);
    const auto* text = dynamic_cast<const EventText*>(r.Queued()[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetMarkupText(), "(\\note{2} = 60)");
    EXPECT_LT(text->GetPos().y, 0);
    EXPECT_TRUE(r.piece->_tempoChanges.empty());
}

// -- wedges

TEST(DirectionsImport, WedgesWaitForTheirNotes)
{
    DirectionReader r(Direction("<direction-type><wedge type=\"crescendo\" number=\"2\" default-y=\"-70\"/>"
                                "</direction-type><offset>2</offset><staff>1</staff>",
                                " placement=\"below\""));
    r.parser->_ticksPerDivision = 480.0;   // two divisions: one quarter
    r.parser->ReadDirection();
    ASSERT_EQ(r.parser->_wedges.Size(), 1);
    const WedgeInfo* w = r.parser->_wedges.WedgeAt(0);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->kind, 0);
    EXPECT_EQ(w->number, 2);
    EXPECT_FALSE(w->above);
    EXPECT_EQ(w->staff, 0);
    // The file's place (from the staff's top line) is no shift from where the layout puts it.
    EXPECT_EQ(w->startY, 0);
    EXPECT_EQ(w->endY, 0);
    EXPECT_EQ(w->startX, 333);
    EXPECT_TRUE(w->startPending);

    DirectionReader both(Direction("<direction-type><wedge type=\"diminuendo\"/></direction-type>") +
                         Direction("<direction-type><wedge type=\"stop\" default-y=\"-50\"/></direction-type>"),
                         true);
    both.parser->ReadDirection();
    ASSERT_TRUE(both.parser->_xml.FindElement("direction"));
    both.parser->ReadDirection();
    const WedgeInfo* d = both.parser->_wedges.WedgeAt(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, 1);
    EXPECT_TRUE(d->ended);
    EXPECT_EQ(d->endY, 0);

    // A relative-y moves the wedge's end from where it stands; the staff of 700 scales it.
    DirectionReader moved(Direction("<direction-type><wedge type=\"crescendo\" default-y=\"-70\" relative-y=\"-8\"/>"
                                    "</direction-type>") +
                              Direction("<direction-type><wedge type=\"stop\" relative-y=\"4\"/></direction-type>"),
                          true);
    moved.parser->ReadDirection();
    ASSERT_TRUE(moved.parser->_xml.FindElement("direction"));
    moved.parser->ReadDirection();
    const WedgeInfo* m = moved.parser->_wedges.WedgeAt(0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->startY, 700 * -80 / 400);
    EXPECT_EQ(m->endY, 700 * 40 / 400);
}

TEST(DirectionsImport, AWedgeNumberInUseIsReported)
{
    DirectionReader r(Direction("<direction-type><wedge type=\"crescendo\" number=\"2\"/></direction-type>") +
                      Direction("<direction-type><wedge type=\"crescendo\" number=\"2\"/></direction-type>"),
                      true);
    r.parser->ReadDirection();
    ASSERT_TRUE(r.parser->_xml.FindElement("direction"));
    r.parser->ReadDirection();
    EXPECT_EQ(r.parser->_wedges.Size(), 1);
    EXPECT_TRUE(Contains(r.parser->_warnings, "Wedge id 2 already in use"));
}

TEST(DirectionsImport, WedgeCollisionWarningsStopAtTwenty)
{
    DirectionReader r(Direction("<direction-type><wedge type=\"crescendo\"/></direction-type>"));
    r.parser->ReadDirection();
    for (int i = 0; i < 30; ++i) {
        r.parser->_xml.SetPosition(0, 0, 0);
        r.parser->_xml.FindElement();
        r.parser->ReadDirection();
    }
    EXPECT_EQ(r.parser->_warnings.size(), 20u);
    EXPECT_TRUE(Contains(r.parser->_warnings, "Further warnings will be suppressed."));
}

TEST(DirectionsImport, DirectionTypesAfterAWedgeWithAStaffAreRead)
{
    DirectionReader r(Direction("<direction-type><wedge type=\"crescendo\"/></direction-type>"
                                "<direction-type><words>poco a poco</words></direction-type>"
                                "<staff>1</staff>"));
    r.parser->ReadDirection();
    EXPECT_EQ(r.parser->_wedges.Size(), 1);
    ASSERT_EQ(r.Queued().size(), 1u);
    EXPECT_TRUE(dynamic_cast<const EventText*>(r.Queued()[0]));
}

// -- harmony

namespace {

class ChordTableLoaded : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    }
};

// The one chord symbol a harmony left waiting for the notes of its measure.
const ChordBase* QueuedChord(const DirectionReader& r)
{
    if (r.parser->_harmonies.size() != 1 || !r.Queued().empty())
        return nullptr;
    const EventChord* chord = r.parser->_harmonies.front().chord.get();
    return chord ? &chord->Symbol()._chord : nullptr;
}

} // namespace

TEST(DirectionsImport, ChordNamesByKind)
{
    struct Case
    {
        const char* kind;
        std::vector<XMLParser::HarmonyDegree> degrees;
        const char* name;    // the usual name, empty for "not recognised"
    };
    const std::vector<Case> cases = {
        {"major", {}, ""},
        {"minor", {}, "m"},
        {"dominant", {}, "7"},
        {"major-seventh", {}, "maj"},
        {"minor-ninth", {}, "m7/9"},
        {"half-diminished", {}, "m7b5"},
        {"dominant", {{9, 1, "add"}}, "7/#9"},
        {"dominant", {{5, 1, "alter"}}, "5+/7"},
        {"suspended-fourth", {{7, -1, "add"}}, "7/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        bool renamed = true;
        const std::vector<std::string> names = XMLParser::ChordNamesFor(c.kind, c.degrees, renamed);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), c.name);
        EXPECT_FALSE(renamed);
    }
    bool renamed = false;
    EXPECT_TRUE(XMLParser::ChordNamesFor("dominant", {{9, 1, "subtract"}}, renamed).empty());
    EXPECT_TRUE(XMLParser::ChordNamesFor("dominant", {{9, 1, "add"}, {13, 0, "add"}}, renamed).empty());
    EXPECT_TRUE(XMLParser::ChordNamesFor("pedal", {}, renamed).empty());
    EXPECT_EQ(XMLParser::ChordNamesFor("dominant-seventh", {}, renamed), std::vector<std::string>{"7"});
    EXPECT_TRUE(renamed);
}

TEST_F(ChordTableLoaded, HarmonyBecomesAChordSymbol)
{
    struct Case
    {
        const char* harmony;
        const char* typeName;      // as the chord table knows it
        int rootStep, rootAlter;
        int bassStep;              // -1 without bass
    };
    const Case cases[] = {
        {"<root><root-step>C</root-step><root-alter>-1</root-alter></root><kind>major-seventh</kind>", "maj7", 0, -1, -1},
        {"<root><root-step>A</root-step></root><kind> minor </kind>", "m", 5, 0, -1},
        {"<root><root-step>G</root-step></root><kind>dominant</kind><bass><bass-step>B</bass-step></bass>", "7", 4, 0,
         6},
        {"<root><root-step>D</root-step></root><kind>minor-ninth</kind>", "m9", 1, 0, -1},
        {"<root><root-step>E</root-step></root><kind>dominant</kind><degree><degree-value>9</degree-value>"
         "<degree-alter>1</degree-alter><degree-type>add</degree-type></degree>",
         "7#9", 2, 0, -1},
        {"<root><root-step>F</root-step></root><kind>power</kind>", "5", 3, 0, -1},
        // Kinds and degrees the names above do not cover find the table's chord of the same tones.
        {"<root><root-step>C</root-step></root><kind>major-seventh</kind><degree><degree-value>11</degree-value>"
         "<degree-alter>1</degree-alter><degree-type>add</degree-type></degree>",
         "maj7#11", 0, 0, -1},
        {"<root><root-step>B</root-step></root><kind>dominant</kind><degree><degree-value>5</degree-value>"
         "<degree-alter>1</degree-alter><degree-type>alter</degree-type></degree><degree><degree-value>9"
         "</degree-value><degree-alter>1</degree-alter><degree-type>add</degree-type></degree>",
         "7#5#9", 6, 0, -1},
        {"<root><root-step>E</root-step><root-alter>-1</root-alter></root><kind>major</kind><degree><degree-value>2"
         "</degree-value><degree-alter>0</degree-alter><degree-type>add</degree-type></degree>",
         "add9", 2, -1, -1},
        {"<root><root-step>C</root-step></root><kind>minor-seventh</kind><degree><degree-value>11</degree-value>"
         "<degree-alter>0</degree-alter><degree-type>add</degree-type></degree>",
         "m7add11", 0, 0, -1},
        {"<root><root-step>G</root-step></root><kind>dominant</kind><degree><degree-value>9</degree-value>"
         "<degree-alter>0</degree-alter><degree-type>add</degree-type></degree><degree><degree-value>13"
         "</degree-value><degree-alter>0</degree-alter><degree-type>add</degree-type></degree>",
         "13", 4, 0, -1},
        // Kinds of chords beyond the sevenths: the table's chord of their tones.
        {"<root><root-step>C</root-step></root><kind>major-11th</kind>", "maj11", 0, 0, -1},
        {"<root><root-step>A</root-step><root-alter>-1</root-alter></root><kind>Neapolitan</kind>", "N6", 5, -1, -1},
        {"<root><root-step>A</root-step></root><kind>Italian</kind>", "It+6", 5, 0, -1},
        {"<root><root-step>A</root-step></root><kind>French</kind>", "Fr+6", 5, 0, -1},
        {"<root><root-step>A</root-step></root><kind>German</kind>", "Ger+6", 5, 0, -1},
        {"<root><root-step>F</root-step></root><kind>Tristan</kind>", "Tristan", 3, 0, -1},
        {"<root><root-step>D</root-step></root><kind>pedal</kind>", "ped", 1, 0, -1},
        {"<root><root-step>C</root-step></root><kind>none</kind>", "nc", 0, 0, -1},
        {"<root><root-step>G</root-step></root><kind>other</kind><degree><degree-value>3</degree-value>"
         "<degree-alter>0</degree-alter><degree-type>add</degree-type></degree><degree><degree-value>5"
         "</degree-value><degree-alter>0</degree-alter><degree-type>add</degree-type></degree>",
         "", 4, 0, -1},
        {"<root><root-step>G</root-step></root><kind text=\"7alt\">other</kind>", "7alt", 4, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.harmony);
        DirectionReader r(std::string("<harmony>") + c.harmony + "</harmony>");
        r.parser->ReadHarmony();
        const ChordBase* chord = QueuedChord(r);
        ASSERT_TRUE(chord);
        EXPECT_EQ(chord->_type, TheChordTable().GetIndexByName(c.typeName));
        EXPECT_EQ(chord->_root.Step(), c.rootStep);
        EXPECT_EQ(chord->_root.Alteration(), c.rootAlter);
        EXPECT_EQ(chord->HasBass(), c.bassStep >= 0);
        if (c.bassStep >= 0) {
            EXPECT_EQ(chord->_bass.Step(), c.bassStep);
        }
        EXPECT_TRUE(r.parser->_warnings.empty());
    }
}

TEST_F(ChordTableLoaded, UnknownChordKindsGiveAMajorChordAndAWarning)
{
    DirectionReader r("<harmony><root><root-step>C</root-step></root><kind>%n%s%d</kind></harmony>");
    r.parser->ReadHarmony();
    const ChordBase* chord = QueuedChord(r);
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->_type, TheChordTable().GetIndexByName(""));
    // The kind is shown as it stands, never read as a format.
    EXPECT_TRUE(Contains(r.parser->_warnings, "Akkordtyp nicht erkannt: %n%s%d"));

    // Tones the chord table has no chord of: a user's table of triads alone.
    TheChordTable().LoadBuiltin();
    DirectionReader unknownTones("<harmony><root><root-step>C</root-step></root><kind>major-11th</kind></harmony>");
    unknownTones.parser->ReadHarmony();
    ASSERT_TRUE(QueuedChord(unknownTones));
    EXPECT_EQ(QueuedChord(unknownTones)->_type, TheChordTable().GetIndexByName(""));
    EXPECT_TRUE(Contains(unknownTones.parser->_warnings, "Akkordtyp nicht erkannt: major-11th"));
    ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));

    DirectionReader renamed("<harmony><root><root-step>C</root-step></root><kind>dominant-seventh</kind></harmony>");
    renamed.parser->ReadHarmony();
    ASSERT_TRUE(QueuedChord(renamed));
    EXPECT_EQ(QueuedChord(renamed)->_type, TheChordTable().GetIndexByName("7"));
    EXPECT_TRUE(Contains(renamed.parser->_warnings, "Wrong chord-name dominant-seventh, changed to 'dominant'"));
}

TEST_F(ChordTableLoaded, DegreesTheTableHasNoChordForKeepTheKindsChord)
{
    // An A7 with a flat fifth and no third, an Am7 with an added flat thirteenth: the table
    // has neither, so each is its kind's chord with a warning, not a major triad.
    struct Case
    {
        const char* harmony;
        const char* typeName;
    };
    const Case cases[] = {
        {"<root><root-step>A</root-step></root><kind>dominant</kind><degree><degree-value>5</degree-value>"
         "<degree-alter>-1</degree-alter><degree-type>alter</degree-type></degree><degree><degree-value>3</degree-value>"
         "<degree-alter>0</degree-alter><degree-type>subtract</degree-type></degree>",
         "7"},
        {"<root><root-step>A</root-step></root><kind>minor-seventh</kind><degree><degree-value>13</degree-value>"
         "<degree-alter>-1</degree-alter><degree-type>add</degree-type></degree>",
         "m7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.harmony);
        DirectionReader r(std::string("<harmony>") + c.harmony + "</harmony>");
        r.parser->ReadHarmony();
        const ChordBase* chord = QueuedChord(r);
        ASSERT_TRUE(chord);
        EXPECT_EQ(chord->_type, TheChordTable().GetIndexByName(c.typeName));
        EXPECT_EQ(r.parser->_warnings.size(), 1u);
    }
}

TEST_F(ChordTableLoaded, HarmonyWithoutRootOrWithAFunction)
{
    DirectionReader r("<harmony><kind>major</kind></harmony>");
    r.parser->ReadHarmony();
    EXPECT_TRUE(r.Queued().empty());
    EXPECT_TRUE(r.parser->_harmonies.empty());
    EXPECT_FALSE(r.parser->_warnings.empty());

    DirectionReader f("<harmony><function>V</function><kind>dominant</kind></harmony>");
    f.parser->ReadHarmony();
    EXPECT_TRUE(f.Queued().empty());
    EXPECT_TRUE(f.parser->_harmonies.empty());
    EXPECT_TRUE(Contains(f.parser->_toDo, "function"));
    DirectionReader again("<harmony><function>IV</function><kind>major</kind></harmony>");
    XMLParser::_reportedOnce.function = true;
    again.parser->ReadHarmony();
    EXPECT_TRUE(again.parser->_toDo.empty());
}

TEST(DirectionsImport, RomanNumeralTexts)
{
    using N = XMLParser::HarmonyNumeral;
    const std::string flat = AccidentalTextSign("flat"), sharp = AccidentalTextSign("sharp");
    struct Case
    {
        N numeral;
        std::string text;
    };
    const auto numeral = [](int root, const char* kind, int inversion = 0) {
        N n;
        n.root = root;
        n.kind = kind;
        n.inversion = inversion;
        return n;
    };
    const auto spelled = [](N n, const char* root, const char* kind, const char* inversion) {
        n.hasRootText = root != nullptr;
        n.rootText = root ? root : "";
        n.hasKindText = kind != nullptr;
        n.kindText = kind ? kind : "";
        n.hasInversionText = inversion != nullptr;
        n.inversionText = inversion ? inversion : "";
        return n;
    };
    const auto altered = [](N n, int alter, bool right) {
        n.alter = alter;
        n.alterRight = right;
        return n;
    };
    const std::vector<Case> cases = {
        {numeral(1, "major"), "I"},
        {numeral(4, "major"), "IV"},
        {numeral(7, "major"), "VII"},
        {numeral(2, "minor"), "ii"},
        {numeral(7, "diminished"), "vii\xB0"},
        {numeral(5, "dominant"), "V7"},
        {numeral(2, "half-diminished"), "ii\xF8" "7"},
        {numeral(3, "augmented"), "III+"},
        // Inversions: a triad's figures, and those that replace a seventh chord's 7.
        {numeral(4, "major", 1), "IV6"},
        {numeral(1, "major", 2), "I64"},
        {numeral(5, "dominant", 1), "V65"},
        {numeral(5, "dominant", 2), "V43"},
        {numeral(5, "dominant", 3), "V42"},
        {numeral(7, "diminished-seventh", 1), "vii\xB0" "65"},
        // The file's own spelling wins: the root, the kind's text (empty for a major triad)
        // and the inversion's.
        {spelled(numeral(4, "major", 1), "IV", "", "6"), "IV6"},
        {spelled(numeral(3, "major"), "3", "", nullptr), "3"},
        {spelled(numeral(2, "minor-seventh"), nullptr, "7", nullptr), "ii7"},
        // Alterations before the numeral, or after it where the file says so.
        {altered(numeral(3, "major"), -1, false), flat + "III"},
        {altered(spelled(numeral(3, "major"), "3", "", nullptr), -1, true), "3" + flat},
        {altered(numeral(4, "major"), 1, false), sharp + "IV"},
        // A degree outside the scale keeps its number rather than being dropped.
        {numeral(9, "major"), "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XMLParser::NumeralText(c.numeral), c.text);
    }
}

TEST_F(ChordTableLoaded, ARomanNumeralBecomesATextInTheChordSymbolsStyleAtItsTime)
{
    struct Case
    {
        const char* harmony;
        const char* markup;   // the text's plain form
        int time;             // divisions after the measure cursor
    };
    const Case cases[] = {
        {"<numeral><numeral-root text=\"IV\">4</numeral-root></numeral><inversion>1</inversion>", "IV6", 0},
        {"<numeral><numeral-root text=\"IV\">4</numeral-root><numeral-key><numeral-fifths>1</numeral-fifths>"
         "<numeral-mode>major</numeral-mode></numeral-key></numeral><kind text=\"\">major</kind>"
         "<inversion text=\"6\">1</inversion>",
         "IV6", 0},
        {"<numeral><numeral-root>5</numeral-root></numeral><kind>dominant</kind><offset>2</offset>", "V7", 2},
        // A hidden alteration (the raised degree a minor key's numeral needs) is not shown.
        {"<numeral><numeral-root>7</numeral-root><numeral-alter print-object=\"no\">1</numeral-alter></numeral>"
         "<kind>diminished</kind>",
         "vii\xB0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.harmony);
        DirectionReader r(std::string("<harmony>") + c.harmony + "</harmony>");
        r.parser->ReadHarmony();
        ASSERT_EQ(r.parser->_harmonies.size(), 1u);
        const XMLParser::PendingHarmony& pending = r.parser->_harmonies.front();
        EXPECT_FALSE(pending.chord);
        ASSERT_TRUE(pending.numeral);
        EXPECT_EQ(pending.numeral->GetPlainText(), c.markup);
        EXPECT_EQ(pending.numeral->GetStyle(), r.piece->_pStyles->FindStyleRef("CHORD"));
        EXPECT_EQ(pending.time, c.time);
        EXPECT_TRUE(r.parser->_warnings.empty());
        EXPECT_TRUE(r.parser->_toDo.empty());
    }
}

// -- tempo

TEST(DirectionsImport, SoundTempoInTheFirstMeasureIsThePieceTempo)
{
    DirectionReader r("<sound/>");
    r.parser->iMeasure = 0;
    r.parser->ApplySoundTempo(96);
    EXPECT_EQ(r.piece->_playSettings.tempo, 60000000 / 96);
    EXPECT_TRUE(r.piece->_tempoChanges.empty());
}

TEST(DirectionsImport, TemposBelowOneAreIgnored)
{
    for (double tempo : {0.0, 0.4, -96.0}) {
        SCOPED_TRACE(tempo);
        DirectionReader r("<sound/>");
        const int before = r.piece->_playSettings.tempo;
        r.parser->iMeasure = 0;
        r.parser->ApplySoundTempo(tempo);
        r.parser->iMeasure = 1;
        r.parser->ApplySoundTempo(tempo);
        EXPECT_EQ(r.piece->_playSettings.tempo, before);
        EXPECT_TRUE(r.piece->_tempoChanges.empty());
    }
}

TEST(DirectionsImport, LaterTempoChangesArePlacedInTicks)
{
    DirectionReader r("<sound/>");
    r.parser->iMeasure = 2;
    r.parser->_ticksPerDivision = 960.0 / 4;   // four divisions per quarter
    r.parser->_measureTime = 8;                // the third beat
    r.parser->ApplySoundTempo(60);
    ASSERT_EQ(r.piece->_tempoChanges.size(), 1u);
    EXPECT_EQ(r.piece->_tempoChanges[0].position.bar, 2);
    EXPECT_EQ(r.piece->_tempoChanges[0].position.time, 1920);
    EXPECT_EQ(r.piece->_tempoChanges[0].tempo, 1000000);
}

// -- a whole score

namespace {

template <class T>
int CountAdditions(const Event* e)
{
    int n = 0;
    for (const EventAddition* a : e->_additions)
        n += dynamic_cast<const T*>(a) ? 1 : 0;
    return n;
}

bool HasSymbol(const Event* e, int id)
{
    for (const EventAddition* a : e->_additions)
        if (const auto* s = dynamic_cast<const EventSymbol*>(a); s && s->GetSymbolInfo() == id)
            return true;
    return false;
}

} // namespace

TEST_F(ChordTableLoaded, TitlesCreditsAndDirectionsOfAScore)
{
    const std::string text = ReadFixture("titles-credits-directions.musicxml");
    ASSERT_FALSE(text.empty());
    Doc doc;
    XMLParser parser(text.c_str(), &doc);
    ASSERT_EQ(parser.Import(), 0);
    EXPECT_TRUE(parser.GetErrors().empty()) << Joined(parser.GetErrors());
    EXPECT_TRUE(parser.GetWarnings().empty()) << Joined(parser.GetWarnings());
    Piece* piece = parser.GetPiece();
    ASSERT_TRUE(piece);
    ASSERT_EQ(piece->NumBars(), 2);

    EXPECT_EQ(parser._title, "Sonata");
    EXPECT_EQ(parser._subtitle, "Allegro");
    EXPECT_EQ(parser._composer, "Music by Anon");
    ASSERT_TRUE(piece->_header.text[PieceHeader::kTitle]);
    EXPECT_EQ(piece->_header.text[PieceHeader::kTitle]->GetMarkupText(), "Sonata");

    // The credits near the top of the first page join the header: the one that repeats the
    // title and the one that repeats the composer ("Anon" of "Music by Anon") are printed
    // once, the dedication at the right goes below the composer. None is a
    // text over the first system.
    const MasterBar* first = piece->GetBarList().GetBar(0);
    for (const MasterbarAddition* a : first->_additions)
        EXPECT_FALSE(dynamic_cast<const MBarText*>(a));
    ASSERT_TRUE(piece->_header.text[PieceHeader::kComposer]);
    EXPECT_EQ(piece->_header.text[PieceHeader::kComposer]->GetMarkupText(), "Anon\\\\To my teacher");

    // The first note takes the words, the dynamic mark and the chord symbol.
    Voice* voice = piece->GetStaff(0)->_voices.at(0);
    const Event* e = voice->GetFirstEvent();
    ASSERT_TRUE(e);
    EXPECT_EQ(CountAdditions<EventText>(e), 1);
    EXPECT_TRUE(HasSymbol(e, MusicSymbol::FindByName("p")));
    ASSERT_EQ(CountAdditions<EventChord>(e), 1);

    // The metronome mark follows the words read for the same note in their text
    // (two texts at one place would be drawn over each other); its tempo is the piece's.
    const StaffBar* bar0 = piece->GetStaff(0)->GetStaffBar(0);
    for (const StaffbarAddition* a : bar0->_additions) {
        if (const auto* t = dynamic_cast<const BarText*>(a)) {
            EXPECT_EQ(t->GetMarkupText().find("= 96"), std::string::npos) << t->GetMarkupText();
        }
    }
    std::string words;
    for (const EventAddition* a : e->_additions)
        if (const auto* t = dynamic_cast<const EventText*>(a))
            words = t->GetMarkupText();
    EXPECT_EQ(words.find("dolce"), 0u) << words;
    EXPECT_NE(words.find("\\note{4} = 96"), std::string::npos) << words;
    EXPECT_EQ(piece->_playSettings.tempo, 625000);

    // The crescendo runs from the first note to the third.
    int wedges = 0;
    for (const SpannedObject* span : voice->_spans)
        if (const auto* w = dynamic_cast<const Crescendo*>(span)) {
            ++wedges;
            EXPECT_EQ(w->_direction, Crescendo::kCrescendo);
        }
    EXPECT_EQ(wedges, 1);

    // Bar 2: rehearsal mark, segno and pedal on its first note, the pedal's
    // end on its third, the coda after the last note on that note, and the
    // tempo change after two quarters.
    const MasterBar* second = piece->GetBarList().GetBar(1);
    ASSERT_TRUE(second->_rehearsalText);
    EXPECT_EQ(dynamic_cast<const MBarText*>(second->_rehearsalText)->GetMarkupText(), "A");
    const Event* g = e;
    while (g && g->_ibar < 1)
        g = g->_next;
    ASSERT_TRUE(g && g->_next && g->_next->_next);
    EXPECT_TRUE(HasSymbol(g, 63));
    EXPECT_TRUE(HasSymbol(g, 59));
    EXPECT_TRUE(HasSymbol(g->_next->_next, 61));
    EXPECT_TRUE(HasSymbol(g->_next->_next, 62));
    ASSERT_EQ(piece->_tempoChanges.size(), 1u);
    EXPECT_EQ(piece->_tempoChanges[0].position.bar, 1);
    EXPECT_EQ(piece->_tempoChanges[0].position.time, 1920);
    EXPECT_EQ(piece->_tempoChanges[0].tempo, 500000);
}
