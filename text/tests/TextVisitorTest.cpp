// TextVisitorTest.cpp: the visitors that count, renumber, restyle, repair,
// translate, find, export and collect texts.
#include "text/TextVisitor.h"

#include "notation/Syllable.h"
#include "testing/TempFolder.h"
#include "text/TextAttributes.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class TextVisitorTest : public TextTest
{
protected:
    std::unique_ptr<TextObject> Make(const std::string& markup, int slot = 14, int scale = 0)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(slot, scale));
        p._text = markup;
        return std::make_unique<TextObject>(&styles, p);
    }

    TextStyleManager styles;
};

} // namespace

TEST_F(TextVisitorTest, CountPurgeAndRemap)
{
    for (const char* name : {"S37", "S38", "S39", "S40"}) {
        std::string n = name;
        styles.AddStyle(n, "", 3, false);
    }
    auto a = Make("a", 40);
    auto b = Make("b", 14);
    SlotUseCounter counter(&styles);
    counter.VisitText(*a);
    counter.VisitText(*b);
    EXPECT_EQ(styles.GetSlot(40)->_useCount, 1);
    SlotRemapper remap(&styles);
    remap.Init();
    styles.GetSlot(37)->_useCount = 1;   // kept
    styles.PurgeUnusedSlots();           // 38 and 39 go
    remap.BuildTable();
    remap.VisitText(*a);
    remap.VisitText(*b);
    EXPECT_EQ(a->GetStyle().slot, 38);
    EXPECT_EQ(b->GetStyle().slot, 14);
    EXPECT_EQ(styles.GetSlot(38)->_nameDe, "S40");
}

TEST_F(TextVisitorTest, MergedSlots)
{
    auto a = Make("a", 14, 0);
    MergedSlotsRemapper m({{{14, 0}, 16}});
    m.VisitText(*a);
    EXPECT_EQ(a->GetStyle(), TextStyleRef(16, 0));
}

TEST_F(TextVisitorTest, MergedSlotsBySlotAtEveryScale)
{
    auto atFirst = Make("a", 14, 0);
    auto atSecond = Make("b", 14, 2);
    auto unmoved = Make("c", 15, 1);
    auto other = Make("d", 3, 0);
    MergedSlotsRemapper m(std::map<int, int>{{14, 20}, {15, 15}});
    for (auto* text : {atFirst.get(), atSecond.get(), unmoved.get(), other.get()})
        m.VisitText(*text);
    EXPECT_EQ(atFirst->GetStyle(), TextStyleRef(20, 0));
    EXPECT_EQ(atSecond->GetStyle(), TextStyleRef(20, 2));
    EXPECT_EQ(unmoved->GetStyle(), TextStyleRef(15, 1));
    EXPECT_EQ(other->GetStyle(), TextStyleRef(3, 0));
}

TEST_F(TextVisitorTest, MergedSlotsExactScaleBeforeEveryScale)
{
    auto exact = Make("a", 14, 1);
    auto any = Make("b", 14, 0);
    std::map<std::pair<int, int>, int> map{{{14, 1}, 30}, {{14, MergedSlotsRemapper::kAnyScale}, 40}};
    MergedSlotsRemapper m(map);
    m.VisitText(*exact);
    m.VisitText(*any);
    EXPECT_EQ(exact->GetStyle(), TextStyleRef(30, 1));
    EXPECT_EQ(any->GetStyle(), TextStyleRef(40, 0));
}

TEST_F(TextVisitorTest, ScalePurgerDropsUnusedScales)
{
    styles.AddScale(560);
    styles.AddScale(840);
    auto onDropped = Make("a", 14, 1);
    auto onKept = Make("b", 14, 2);
    ScalePurger purger;
    purger.RemapScales(styles, {700, 840});
    EXPECT_EQ(purger.GetTable(), (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(styles.Scales(), (std::vector<int32_t>{700, 840}));
    EXPECT_EQ(styles.GetSlot(14)->_fontIDs.size(), 2u);
    purger.VisitText(*onDropped);
    purger.VisitText(*onKept);
    EXPECT_EQ(onDropped->GetStyle().scale, 0);
    EXPECT_EQ(onKept->GetStyle().scale, 1);
}

TEST_F(TextVisitorTest, AttributeChangesOfAStyle)
{
    auto t = Make("a\\i{}b");
    TextStyleSlot& slot = *styles.GetSlot(14);
    slot.RememberAttributes();
    TextFont bold = slot._font;
    bold.bold = true;
    slot.SetFont(bold);
    slot.ComputeAttributeChange();
    AttributeUpdater updater(&styles);
    updater.VisitText(*t);
    EXPECT_TRUE(t->GetAttributes()[0] & kAttrBold);
    EXPECT_TRUE(t->GetAttributes()[1] & kAttrBold);
    EXPECT_FALSE(t->GetAttributes()[0] & kAttrItalic);
    EXPECT_TRUE(t->GetAttributes()[1] & kAttrItalic);
    EXPECT_TRUE(TheTextFontManager().IsBold(AttrFontID(t->GetAttributes()[0])));

    TextStyleSlot& lyric = *styles.GetSlot(22);
    lyric.RememberAttributes();
    lyric._font.italic = true;
    lyric.ComputeAttributeChange();
    Syllable s;
    s.Set("la", std::vector<LyricCharAttr>(2), 0, 0);
    updater.VisitSyllable(s);
    EXPECT_EQ(s._attrs[0].style, 2);
}

TEST_F(TextVisitorTest, StyleChangeKeepsThePlace)
{
    auto t = Make("x", 14);   // vrefpos BOTTOM
    t->_y = 1000;
    SlotChangerEx change(&styles, TextStyleRef(14, 0), TextStyleRef(17, 0));   // 17: vrefpos TOP
    change.VisitText(*t);
    EXPECT_EQ(t->GetStyle().slot, 17);
    // The cell of 403.65 plus 17.55 leading: the top moves up by the height.
    EXPECT_EQ(change.GetOffset(), 421);
    EXPECT_EQ(t->_y, 1000 - 421);
    auto other = Make("y", 15);
    change.VisitText(*other);
    EXPECT_EQ(other->GetStyle().slot, 15);
}

TEST_F(TextVisitorTest, ZombiesAreMarked)
{
    auto empty = Make("");
    auto blanks = Make("~~~");
    auto fine = Make("~a~");
    ZombieHunter z;
    z.VisitText(*empty);
    z.VisitText(*blanks);
    z.VisitText(*fine);
    EXPECT_EQ(empty->GetChars(), "<<<*** LEERTEXT ***>>>");
    EXPECT_EQ(blanks->GetChars(), "<<<*** BLANKTEXT ***>>>");
    EXPECT_EQ(fine->GetChars(), " a ");
    EXPECT_EQ(z._zombies, 2);

    auto wide = Make("w");
    wide->SetFixedWidthValue(-5);
    wide->SetWidth(300);
    z.VisitText(*wide);
    EXPECT_EQ(wide->GetFixedWidth(), 0);
}

TEST_F(TextVisitorTest, FindTranslateCollect)
{
    auto t = Make("Allegro~");   // a trailing blank
    TextTranslator tr(std::map<std::string, std::string>{{"Allegro", "Schnell"}});
    tr.VisitText(*t);
    EXPECT_EQ(t->GetChars(), "Schnell");
    TextFinder finder("hnel");
    finder.VisitText(*t);
    EXPECT_EQ(t->GetChars(), "=> Schnell");

    auto u = Make("=> Schnell");
    TextCollector c;
    c._iPiece = 2;
    c.VisitText(*t);
    c.VisitText(*u);
    EXPECT_EQ(c._counts["=> Schnell"], 2);
    ASSERT_EQ(c._texts.size(), 2u);
    EXPECT_EQ(c._texts[1].second._iPiece, 2);
}

TEST_F(TextVisitorTest, ExportWritesOneLinePerText)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "texts.txt").string();
    auto a = Make("one\\\\two");
    auto b = Make("three");
    {
        TextExporter e(path);
        e.VisitText(*a);
        e.VisitText(*b);
        EXPECT_FALSE(e.Failed());
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), path + "\n\none\ntwo\nthree\n");

    TextExporter temp("");
    temp.VisitText(*b);
    EXPECT_FALSE(temp.Failed());
    EXPECT_TRUE(std::filesystem::exists(temp.Path()));
    std::filesystem::remove(temp.Path());
}

// As Lua table lines every text is key and value of one entry; a text that
// long brackets cannot hold is quoted, so the file still reads as a table.
TEST_F(TextVisitorTest, TheExporterWritesLuaTableLinesThatReadBackAsTheTexts)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "texts.lua").string();
    auto a = Make("one\\\\two");
    auto b = Make("a]]b");
    {
        TextExporter e(path, TextExporter::Form::kLuaTable);
        e.VisitText(*a);
        e.VisitText(*b);
        EXPECT_FALSE(e.Failed());
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), path + "\n\n  [ [[one\ntwo]] ] = [[one\ntwo]],\n  [ \"a]]b\" ] = \"a]]b\",\n");
}
