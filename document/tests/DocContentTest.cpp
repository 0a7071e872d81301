// DocContentTest.cpp: what the document adds to its vertical list: listings, skips, page breaks,
// pictures, lines and rectangles, the title page, the table of contents, split paragraphs, the
// chord and grid lists and the MusicXML listings.
#include "document/DocContent.h"
#include "document/TableOfContents.h"
#include "document/tests/PieceOxelFixture.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/VShape.h"
#include "document/VListElement.h"
#include "notation/GridTable.h"
#include "notation/tests/NotationTestSupport.h"
#include "text/TextCursor.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/VText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The vertical layout stays out of these tests: the list itself is what they look at.
void NoLayout(Doc&)
{
}

struct ContentTest : ::testing::Test
{
    ContentTest() { Doc::SetVerticalLayout(&NoLayout); }
    ~ContentTest() override { Doc::SetVerticalLayout(nullptr); }

    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;

    VText* TextAt(int i) { return dynamic_cast<VText*>(doc.GetVListElement(i)); }
    VShape* ShapeAt(int i) { return dynamic_cast<VShape*>(doc.GetVListElement(i)); }
    // The list as kinds: P piece, T text, B page break (b automatic), S shape, K skip.
    std::string Kinds() const
    {
        std::string out;
        for (int i = 0; i < doc.NumVListElements(); ++i) {
            const VListElement* e = doc.GetVListElement(i);
            switch (e->GetKind()) {
            case VListElement::kPiece: out += 'P'; break;
            case VListElement::kText: out += 'T'; break;
            case VListElement::kPageBreak: out += static_cast<const Formfeed*>(e)->IsAutomatic() ? 'b' : 'B'; break;
            case VListElement::kShape: out += 'S'; break;
            case VListElement::kSkip: out += 'K'; break;
            default: out += '?';
            }
        }
        return out;
    }
};

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

std::string Plain(VText* text)
{
    return text ? text->GetPlainText() : std::string("<none>");
}

} // namespace

// ---------------------------------------------------------------- listings

TEST_F(ContentTest, ListingLosesTheFixedSpacesEveryLineStartsWith)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // Every line starts with two fixed spaces: exactly those two go.
        {"\\b\\\\~~a\\\\~~b\\\\~~c", "\\b\\\\a\\\\b\\\\c"},
        // One line without: nothing goes.
        {"\\b\\\\~~a\\\\b\\\\~~c", "\\b\\\\~~a\\\\b\\\\~~c"},
        // Lines with one and three: one goes from each, then the first line has none left.
        {"\\\\~a\\\\~~~b", "\\\\a\\\\~~b"},
        // A line break at the very end does not count as a line.
        {"\\\\~~a\\\\~~b\\\\", "\\\\a\\\\b\\\\"},
        // No line break at all: unchanged.
        {"~~plain", "~~plain"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        doc.AddListingText(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
    ASSERT_EQ(doc.NumVListElements(), 5);
    const TextStyleRef listing = doc._pTextStyles->GetListingStyle();
    EXPECT_EQ(TextAt(4)->GetStyle().slot, listing.slot);
    EXPECT_TRUE(doc._reformatPending);
}

// ---------------------------------------------------------------- skips, page breaks, shapes, pictures

TEST_F(ContentTest, SkipsAndPageBreaksAreAppendedWithoutReformat)
{
    doc.AppendVSkip(750);
    doc.AppendFormfeed(0);
    doc.AppendFormfeed(1);
    EXPECT_EQ(Kinds(), "KBb");
    EXPECT_EQ(static_cast<VSkip*>(doc.GetVListElement(0))->_height, 750);
    EXPECT_FALSE(doc._reformatPending);
}

TEST_F(ContentTest, LineAndRectangleTakeTheTextWidth)
{
    doc.AddLineShape();
    doc.AddRectShape();
    doc.AppendShape(5);   // no such kind: nothing
    ASSERT_EQ(Kinds(), "SS");
    auto* line = dynamic_cast<LineBase*>(ShapeAt(0)->GetShape());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetType(), kShapeLine);
    EXPECT_EQ(line->_color, 0u);
    EXPECT_EQ(line->linethickness, 10);
    EXPECT_EQ(line->_a, CPoint(0, 0));
    EXPECT_EQ(line->Width(), doc.GetTypeAreaWidth());

    auto* rect = dynamic_cast<RectBase*>(ShapeAt(1)->GetShape());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetType(), kShapeRect);
    EXPECT_TRUE(rect->filled);
    EXPECT_FALSE(rect->framed);
    EXPECT_EQ(rect->fillcolor, 0xE6F0FFu);   // red 255 in the lowest byte, blue 230 in the highest
    EXPECT_EQ(rect->_a, CPoint(0, 0));
    EXPECT_EQ(rect->Height(), 1000);
    EXPECT_EQ(rect->Width(), doc.GetTypeAreaWidth());
    EXPECT_FALSE(doc._reformatPending);
}

TEST_F(ContentTest, PictureKindFollowsTheExtension)
{
    struct Case
    {
        const char* path;
        int type;
    };
    const Case cases[] = {
        {"/nowhere/drawing.emf", kShapeMetafile}, {"/nowhere/drawing.WMF", kShapeMetafile},
        {"/nowhere/photo.png", kShapeBitmap},    {"/nowhere/no-extension", kShapeBitmap},
        {"/nowhere/a.emf.bmp", kShapeBitmap},
    };
    for (const Case& c : cases) {
        doc.AppendPicture(c.path);
        VShape* shape = ShapeAt(doc.NumVListElements() - 1);
        ASSERT_NE(shape, nullptr) << c.path;
        ASSERT_NE(shape->GetShape(), nullptr) << c.path;
        // A file that cannot be read still gives an element with the picture's default size.
        EXPECT_EQ(shape->GetShape()->GetType(), c.type) << c.path;
        EXPECT_GT(shape->GetShape()->Width(), 0) << c.path;
        if (c.type == kShapeBitmap)
            EXPECT_EQ(static_cast<BitmapShape*>(shape->GetShape())->GetFileName(), c.path);
        else
            EXPECT_EQ(static_cast<MetafileShape*>(shape->GetShape())->file, c.path);
    }
    EXPECT_TRUE(doc._reformatPending);
}

// ---------------------------------------------------------------- paragraphs

TEST_F(ContentTest, FullWidthStyleTakesTheTextWidthLessTheIndents)
{
    TextStyleSlot* slot = doc._pTextStyles->GetSlot(0);
    slot->_widthMode = -1;
    TextParams params = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(0, 0));
    params._lskip = 1000;
    params._rskip = 500;
    VText* text = doc.AddVText(params, false);
    EXPECT_EQ(text->GetWidth(), doc.GetTypeAreaWidth() - 1500);
    EXPECT_FALSE(doc._reformatPending);

    VText* styled = doc.AppendTextInStyle(0);
    EXPECT_EQ(doc.GetVListElement(1), styled);
    EXPECT_EQ(styled->GetStyle().slot, 0);
    EXPECT_TRUE(doc._reformatPending);
}

TEST_F(ContentTest, TitlePageOnAnEmptyDocument)
{
    doc._pageLayout.emptyStylePages = {3};
    doc.CreateTitlepage();
    EXPECT_EQ(Kinds(), "TTTB");
    EXPECT_EQ(Plain(TextAt(0)), "Titel");
    EXPECT_EQ(Plain(TextAt(1)), "Untertitel");
    EXPECT_EQ(Plain(TextAt(2)), "Verlag, Edition,..");
    EXPECT_EQ(TextAt(0)->preSpace, doc._pageLayout.height / 6);
    EXPECT_EQ(TextAt(1)->preSpace, 1000);
    EXPECT_EQ(TextAt(2)->preSpace, doc._pageLayout.height / 2);
    EXPECT_EQ(TextAt(0)->GetStyle(), doc._pTextStyles->GetStyleRefAt(4));
    EXPECT_EQ(TextAt(1)->GetStyle(), doc._pTextStyles->GetStyleRefAt(5));
    EXPECT_EQ(TextAt(2)->GetStyle(), doc._pTextStyles->GetStyleRefAt(5));
    // The title page carries no running texts; a second title page adds no second entry.
    EXPECT_EQ(doc._pageLayout.emptyStylePages, (std::vector<int>{0, 3}));
    doc.CreateTitlepage();
    EXPECT_EQ(Kinds(), "TTTBTTTB");
    EXPECT_EQ(doc._pageLayout.emptyStylePages, (std::vector<int>{0, 3}));
    EXPECT_TRUE(doc._reformatPending);
}

TEST_F(ContentTest, TitlePageGoesBeforeTheContent)
{
    doc.AppendVSkip(100);
    doc.CreateTitlepage();
    EXPECT_EQ(Kinds(), "TTTBK");
}

TEST_F(ContentTest, SplittingAtTheCursor)
{
    struct Case
    {
        int cursor;
        const char* first;
        const char* second;
    };
    const Case cases[] = {{0, "", "abcdef"}, {2, "ab", "cdef"}, {6, "abcdef", ""}};
    for (const Case& c : cases) {
        Doc d;
        TextParams params = TextParams::TextParamsForStyle(d._pTextStyles.get(), TextStyleRef(0, 0));
        params._preSpace = 700;
        d.AddVText(params, false);
        VText* text = d.AddVText(params, false);
        text->SetText("abcdef");
        text->CreateCursor();
        text->GetCursor()->_position = c.cursor;
        d.SplitTextAtCursor();
        ASSERT_EQ(d.NumVListElements(), 3) << c.cursor;
        auto* first = static_cast<VText*>(d.GetVListElement(1));
        auto* second = static_cast<VText*>(d.GetVListElement(2));
        EXPECT_EQ(second, text);
        EXPECT_EQ(first->GetPlainText(), c.first) << c.cursor;
        EXPECT_EQ(second->GetPlainText(), c.second) << c.cursor;
        EXPECT_EQ(first->preSpace, 700);
        EXPECT_EQ(second->preSpace, 0);
        // Editing goes on at the start of the second paragraph.
        ASSERT_TRUE(second->HasCursor());
        EXPECT_EQ(second->GetCursor()->_position, 0);
        EXPECT_FALSE(first->HasCursor());
    }
}

TEST_F(ContentTest, SplittingWithoutACursorDoesNothing)
{
    TextParams params = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(0, 0));
    doc.AddVText(params, false)->SetText("abc");
    doc.SplitTextAtCursor();
    EXPECT_EQ(doc.NumVListElements(), 1);
}

// ---------------------------------------------------------------- table of contents

namespace {

struct TocTest : ContentTest
{
    Piece* AddPiece(const std::string& entry, int page)
    {
        Piece* piece = doc.AddPiece(std::make_unique<Piece>(&doc));
        piece->_tocEntry = entry;
        piece->_pageFrom = page;
        return piece;
    }
};

} // namespace

TEST_F(TocTest, NewContentsAfterAPageBreakSortedAndNumbered)
{
    SetLanguage(kEnglish);
    AddPiece("Zebra", 0);
    AddPiece("\xc4pfel", 1);
    AddPiece("apfel", 2);
    VText* toc = doc.CreateTableOfContents(false, true, true);
    EXPECT_EQ(Kinds(), "PPPBT");
    EXPECT_EQ(toc, TextAt(4));
    EXPECT_EQ(toc->_flags & 0x03, 0x03);
    EXPECT_EQ(toc->GetStyle().slot, 0);
    EXPECT_EQ(toc->preSpace, 1000);
    EXPECT_EQ(toc->lskip, 2000);
    EXPECT_EQ(toc->rskip, 2000);
    // Numbers follow the order; the umlaut sorts with its base letter.
    const std::string text = toc->GetMarkupText();
    EXPECT_NE(text.find("TABLE OF CONTENT"), std::string::npos) << text;
    const size_t a1 = text.find("1. ");
    const size_t a2 = text.find("2. ");
    const size_t a3 = text.find("3. ");
    ASSERT_NE(a3, std::string::npos) << text;
    EXPECT_LT(text.find("pfel,"), text.find("Zebra"));
    EXPECT_LT(a1, a2);
    EXPECT_LT(text.find("Zebra"), std::string::npos);
    EXPECT_GT(text.find("Zebra"), a3);
    EXPECT_TRUE(doc._reformatPending);
}

TEST_F(TocTest, UpdateRewritesTheExistingContents)
{
    SetLanguage(kEnglish);
    AddPiece("One", 0);
    VText* toc = doc.CreateTableOfContents(false, true, false);
    doc.AppendFormfeed(0);
    AddPiece("Two", 3);
    VText* again = doc.CreateTableOfContents(true, false, false);
    EXPECT_EQ(again, toc);
    EXPECT_EQ(Kinds(), "PBTBP");
    EXPECT_EQ(toc->_flags & 0x03, 0x01);   // no longer sorted
    EXPECT_NE(toc->GetPlainText().find("Two"), std::string::npos);
    // Without an existing one, updating makes one; the list already ends with a page break.
    Doc other;
    other.AppendFormfeed(0);
    VText* made = other.CreateTableOfContents(true, false, false);
    EXPECT_EQ(other.NumVListElements(), 2);
    EXPECT_EQ(other.GetVListElement(1), made);
}

TEST_F(TocTest, ScriptGivesTitleStyleAndEntries)
{
    AddPiece("Sonata", 0);
    const TextStyleRef heading = doc._pTextStyles->GetStyleRefAt(4);
    const std::string name = doc._pTextStyles->GetSlot(heading.slot)->_nameDe;
    doc._docScript = "TOCTitle = 'Contents: ' TOCStyle = '" + name + "'";
    VText* toc = doc.CreateTableOfContents(false, false, false);
    EXPECT_EQ(toc->GetStyle().slot, heading.slot);
    std::string text;
    TocCollector collector(doc._docScript);
    doc.BuildTocText(text, collector, false, false);
    EXPECT_EQ(text, "Contents: ~~~Sonata,  1\\\\");

    // An unknown style name falls back to slot 0.
    doc._docScript = "TOCStyle = 'No such style'";
    EXPECT_EQ(doc.CreateTableOfContents(false, false, false)->GetStyle().slot, 0);
}

TEST_F(TocTest, FailingScriptKeepsTheDefaults)
{
    SetLanguage(kEnglish);
    doc._docScript = "this is not Lua";
    VText* toc = doc.CreateTableOfContents(false, false, false);
    EXPECT_EQ(toc->GetStyle().slot, 0);
    EXPECT_NE(toc->GetPlainText().find("TABLE OF CONTENT"), std::string::npos);
    EXPECT_FALSE(recording.boxes.empty());   // the script's error was shown
}

// ---------------------------------------------------------------- chord and grid lists

namespace {

// The shipped chord types, and grips for the grids the tests name (two for C).
struct ContentLists : ::testing::Test
{
    void SetUp() override
    {
        LoadShippedChordTable();
        std::istringstream grips("C x32010\nC x35553\nD xxo232\nE o22100\nF 133211\nG 320003\nA xo2220\n"
                                 "Am xo221o\nDm xxo231\nEm o22000\n");
        TheGridTable().Read(grips);
    }
    void TearDown() override
    {
        TheGridTable().Clear();
        TheChordTable().Clear();
    }
};

} // namespace

TEST_F(ContentLists, GridListBreaksBeforeTheNinthGrid)
{
    PieceFromOxel f("Music Voice F{C:2} c F{D} d F{E} e F{F} f F{G} g F{A} a F{Am} a F{Dm} d F{Em} e End End");
    const std::string text = GridListText(f.doc);
    EXPECT_EQ(text.rfind("Music Set clefindication NEVER Set meterindication NEVER Staff{ygrid=-200} "
                         "Voice HideStaff F{C:2} 2u F{D} 2u ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("F{Dm} 2u  Break | F{Em} 2u End End"), std::string::npos) << text;
    EXPECT_EQ(Count(text, " Break | "), 1);

    const int pieces = f.doc.NumPieces();
    f.doc._modified = false;
    f.doc.AddGridList();
    EXPECT_EQ(f.doc.NumPieces(), pieces + 1);
    EXPECT_EQ(f.doc.GetActivePieceIndex(), pieces);
    EXPECT_TRUE(f.doc._modified);
    // The list piece holds the same grids again.
    EXPECT_EQ(Count(GridListText(f.doc), "F{"), 18);
}

TEST_F(ContentLists, ChordSymbolsSortedByRootThenText)
{
    PieceFromOxel f("Music Voice C{G7} g C{C} c C{Am} a C{Cm} c C{C7} c End End");
    const std::string text = ChordSymbolListText(f.doc);
    EXPECT_EQ(text,
              "NewPage Music Set clefindication NEVER Set meterindication NEVER Staff{ygrid=-200} Voice HideStaff "
              " C{C} 2u |  C{C7} 2u |  C{Cm} 2u |  C{G7} 2u |  C{Am} 2u | End End");
}

TEST_F(ContentLists, NineChordsBreakBeforeTheNinth)
{
    PieceFromOxel f("Music Voice C{C} c C{C} c C{C} c C{C} c C{C} c C{C} c C{C} c C{C} c C{D} d End End");
    const std::string text = ChordSymbolListText(f.doc);
    EXPECT_NE(text.find("C{C} 2u |  Break  C{D} 2u | End End"), std::string::npos) << text;
}

TEST_F(ContentLists, NoSymbolsAddNoPiece)
{
    PieceFromOxel f("Music Voice c d End End");
    EXPECT_EQ(GridListText(f.doc), "");
    EXPECT_EQ(ChordSymbolListText(f.doc), "");
    f.doc.AddChordSymbolList();
    f.doc.AddGridList();
    EXPECT_EQ(f.doc.NumPieces(), 1);
    Doc empty;
    empty.AddGridList();   // needs a piece
    EXPECT_FALSE(empty._modified);
}

TEST_F(ContentLists, ChordListTurnsChordSymbolsIntoNotes)
{
    PieceFromOxel f("Music Voice c End End");
    f.doc.AddChordList();
    ASSERT_GT(f.doc.NumPieces(), 1);
    EXPECT_EQ(f.doc.GetActivePieceIndex(), f.doc.NumPieces() - 1);
    Piece& added = f.P(1);
    int chords = 0;
    for (const Voice* v : added._voices)
        for (Event* e = v->GetFirstEvent(); e; e = e->_next)
            if (auto* chord = dynamic_cast<SONote*>(e); chord && chord->GetNoteCount() >= 3)
                ++chords;
    EXPECT_GT(chords, 0);
    EXPECT_FALSE(added.HasSelection());
}

// ---------------------------------------------------------------- MusicXML listings

TEST_F(ContentTest, MusicXMLListingWithoutAPieceHoldsOnlyTheBoldSwitch)
{
    doc.AddMusicXMLText();
    ASSERT_EQ(doc.NumVListElements(), 1);
    EXPECT_EQ(TextAt(0)->GetStyle().slot, doc._pTextStyles->GetListingStyle().slot);
    EXPECT_EQ(TextAt(0)->GetMarkupText(), "\\b{}\\\\");   // the bold switch and a line break
    EXPECT_EQ(TextAt(0)->Length(), 1);

    doc.AddDummyText();
    ASSERT_EQ(doc.NumVListElements(), 2);
    EXPECT_TRUE(TextAt(1)->IsEmpty());
    EXPECT_EQ(TextAt(1)->GetStyle(), doc._pTextStyles->GetStyleRefAt(0));
}

TEST(ContentMusicXML, ListingOfTheMarkedBars)
{
    PieceFromOxel f("Music Voice c d | e f | g a End End");
    f.doc.SetActivePiece(0);
    const std::string whole = f.doc.MakeMusicXMLText(3, '~');
    EXPECT_NE(whole.find("\r\n~~~<part-list>"), std::string::npos) << whole;
    EXPECT_EQ(whole.find("START-MARK"), std::string::npos);

    // Only the marked bar, its lines brought to the left, each tag kept from breaking.
    f.piece->_selectedBlocks.push_back(SelectedBlock{1, 0, 1, 0});
    f.doc.AddMusicXMLText();
    auto* listing = dynamic_cast<VText*>(f.doc.GetVListElement(f.doc.NumVListElements() - 1));
    ASSERT_NE(listing, nullptr);
    const std::string markup = listing->GetMarkupText();
    EXPECT_EQ(markup.rfind("\\b{}\\\\\\nb{}<measure number=", 0), 0u) << markup;
    const std::string plain = listing->GetPlainText();
    EXPECT_NE(plain.find("<step>E</step>"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("<step>C</step>"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("<step>G</step>"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("MARK"), std::string::npos) << plain;
    EXPECT_EQ(listing->GetStyle().slot, f.doc._pTextStyles->GetListingStyle().slot);
}

// A snippet of a score file as score text: its line's indentation comes with it, blanks
// and tabs become fixed spaces, line ends breaks, and tags stay out of the markup.
TEST(SourceSnippet, MarkupOfASnippetAndPlacesOutsideTheSource)
{
    const std::string source = "<a>\r\n \t<b x=\"1\">t u</b>\r\n</a>";
    const long b = static_cast<long>(source.find("<b"));
    const struct
    {
        long start, length;
        std::string markup;
    } cases[] = {
        {b, 16, "\\b~~~{\\nb<b~x=\"1\">}t~u{\\nb</b>}"},
        {b, 18, "\\b~~~{\\nb<b~x=\"1\">}t~u{\\nb</b>}\\\\"},
        {0, 3, "\\b{\\nb<a>}"},
        {static_cast<long>(source.size()) - 2, 100, "\\ba>}"},
        {static_cast<long>(source.size()) + 1, 1, ""},
        {-1, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceSnippetMarkup(source, c.start, c.length), c.markup) << c.start << "," << c.length;
}
