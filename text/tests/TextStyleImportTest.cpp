// TextStyleImportTest.cpp: merging style collections into a document's styles
// with its texts renumbered, and the style sample.
#include "text/TextStyleImport.h"

#include "core/stream/BinaryStream.h"
#include "core/stream/CRect.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"
#include "text/tests/TextTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

class TextStyleImportTest : public TextTest
{
protected:
    std::unique_ptr<TextObject> Make(const std::string& markup, int slot)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(slot, 0));
        p._text = markup;
        return std::make_unique<TextObject>(&styles, p);
    }
    TextWalk Walk()
    {
        return [this](TextVisitor& v) {
            for (auto& t : texts)
                v.VisitText(*t);
        };
    }
    void AddStyle(TextStyleManager& m, const char* name)
    {
        std::string n = name;
        m.AddStyle(n, "", 3, false);
    }

    TextStyleManager styles;
    std::vector<std::unique_ptr<TextObject>> texts;
};

std::string CollectionBytes(TextStyleManager& m)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    m.SaveCollection(w);
    w.Close();
    return out.str();
}

} // namespace

TEST_F(TextStyleImportTest, NamedStylesTakeAttributesUnusedOnesGoTextsAreRenumbered)
{
    AddStyle(styles, "Unused");     // slot 37: no text, not in the collection
    AddStyle(styles, "Lied");       // slot 38
    AddStyle(styles, "Vers");       // slot 39
    texts.push_back(Make("a", 38));
    texts.push_back(Make("b", 39));
    texts.push_back(Make("c", 14));

    TextStyleManager collection;
    AddStyle(collection, "Vers");
    AddStyle(collection, "Neu");
    collection.GetSlot(37)->_font.bold = true;           // "Vers" becomes bold
    collection.GetSlot(14)->_textColor = 0x123456;        // a fixed slot

    MergeTextStyles(styles, collection, Walk());
    ASSERT_EQ(styles.SlotCount(), 40);
    EXPECT_EQ(styles.GetSlot(37)->_nameDe, "Lied");
    EXPECT_EQ(styles.GetSlot(38)->_nameDe, "Vers");
    EXPECT_EQ(styles.GetSlot(39)->_nameDe, "Neu");
    EXPECT_TRUE(styles.GetSlot(38)->_font.bold);
    EXPECT_EQ(styles.GetSlot(14)->_textColor, 0x123456u);
    EXPECT_EQ(texts[0]->GetStyle().slot, 37);
    EXPECT_EQ(texts[1]->GetStyle().slot, 38);
    EXPECT_EQ(texts[2]->GetStyle().slot, 14);
    // The bold change reached the characters of the restyled text.
    EXPECT_TRUE(texts[1]->GetAttributes()[0] & 0x100);
    EXPECT_FALSE(texts[0]->GetAttributes()[0] & 0x100);
    EXPECT_TRUE(styles.GetSlot(38)->_changed);
}

TEST_F(TextStyleImportTest, SameNamesChangeOnlyAttributes)
{
    AddStyle(styles, "Lied");
    texts.push_back(Make("a", 37));
    TextStyleManager collection;
    AddStyle(collection, "Lied");
    collection.GetSlot(37)->_paragraph.stretch = 130;
    MergeTextStyles(styles, collection, Walk());
    EXPECT_EQ(styles.SlotCount(), 38);
    EXPECT_EQ(texts[0]->GetStyle().slot, 37);
    EXPECT_EQ(styles.GetSlot(37)->_paragraph.stretch, 130);
}

TEST_F(TextStyleImportTest, FilesThatCannotBeReadChangeNothing)
{
    TempFolder folder;
    AddStyle(styles, "Lied");
    texts.push_back(Make("a", 37));
    const auto missing = folder.Path() / "missing.tss";
    EXPECT_EQ(ImportTextStyleFile(missing, styles, Walk()), kStyleFileUnreadable);

    const auto damaged = folder.Path() / "damaged.tss";
    std::ofstream(damaged, std::ios::binary) << "not a collection";
    EXPECT_EQ(ImportTextStyleFile(damaged, styles, Walk()), kStyleFileDamaged);

    TextStyleManager newer;
    std::string bytes = CollectionBytes(newer);
    bytes[5] = 0x7F;   // version (16 bits after the identifier) far beyond ours
    const auto future = folder.Path() / "future.tss";
    std::ofstream(future, std::ios::binary) << bytes;
    EXPECT_EQ(ImportTextStyleFile(future, styles, Walk()), 2);

    EXPECT_EQ(styles.SlotCount(), 38);
    EXPECT_EQ(texts[0]->GetStyle().slot, 37);

    TextStyleManager good;
    AddStyle(good, "Neu");
    const auto ok = folder.Path() / "good.tss";
    std::ofstream(ok, std::ios::binary) << CollectionBytes(good);
    EXPECT_EQ(ImportTextStyleFile(ok, styles, Walk()), 0);
    EXPECT_EQ(styles.GetSlot(38)->_nameDe, "Neu");
}

TEST_F(TextStyleImportTest, SampleWithoutStyleBeepsAndShowsAnEmptyField)
{
    RecordingUi ui;
    ScopedUi scoped(&ui);
    RecordingDC dc;
    TextStyleSample sample(&styles);
    sample.Paint(dc, CRect(0, 0, 200, 40));
    EXPECT_EQ(ui.beeps, 1);
    const std::string empty = dc.Text();
    EXPECT_EQ(empty.find("text"), std::string::npos) << empty;

    sample.SetStyle(TextStyleRef(14, 0));
    dc.Clear();
    sample.Paint(dc, CRect(0, 0, 200, 40));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_NE(dc.Text(), empty);
    EXPECT_TRUE(sample.OnLeftButtonDown());
}
