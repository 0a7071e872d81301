// VTextCommandTest.cpp: undo and redo of page-text edits write the text's record back; an edit that changed nothing is seen as such.
#include "commands/undo/VTextCommand.h"

#include "document/Doc.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct Edit
{
    const char* name;
    std::function<void(VText&)> apply;
};

class VTextCommandTest : public testing::TestWithParam<Edit>
{
protected:
    VText* Add(const std::string& chars)
    {
        TextParams p = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
        p._text = chars;
        p._fixedWidth = -1;
        return static_cast<VText*>(doc.InsertVListElement(std::make_unique<VText>(&doc, p, VListElement::kFlow)));
    }

    Doc doc;
};

const Edit kEdits[] = {
    {"Characters", [](VText& t) { t.SetChars("changed words", std::vector<uint16_t>(13, 0)); }},
    {"Position", [](VText& t) { t._x += 500; t._y -= 300; }},
    {"Indents", [](VText& t) { t.lskip = 700; t.rskip = 200; }},
    {"SpaceAbove", [](VText& t) { t.preSpace += 1000; }},
    {"StoredValue", [](VText& t) { t._storedValue = 42; }},
    {"ContentsFlag", [](VText& t) { t._flags |= VText::kContentsFlag; }},
    {"Alignment", [](VText& t) { t.Paragraph().align = kAlignRight; }},
    {"LineSpacing", [](VText& t) { t.Paragraph().stretch = 150; }},
    {"Anchor", [](VText& t) { t.RefPos().hrefpos = kHRefRight; }},
};

} // namespace

TEST_P(VTextCommandTest, UndoGivesTheRecordBeforeRedoTheRecordAfter)
{
    Add("above");
    VText* text = Add("the page text");
    const VTextData before = text->GetData();
    VTextCommand command(&doc, text, "Text bearbeiten");
    GetParam().apply(*text);
    command.TakeAfterSnapshot();
    const VTextData after = text->GetData();
    ASSERT_FALSE(SameTextRecord(before, after)) << "the edit must change the record";
    EXPECT_FALSE(command.IsUnchanged());

    EXPECT_TRUE(command.Undo());
    EXPECT_TRUE(SameTextRecord(text->GetData(), before));
    EXPECT_TRUE(command.Redo());
    EXPECT_TRUE(SameTextRecord(text->GetData(), after));
    EXPECT_TRUE(command.Undo());
    EXPECT_TRUE(SameTextRecord(text->GetData(), before));
}

INSTANTIATE_TEST_SUITE_P(Edits, VTextCommandTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

TEST(VTextCommand, NamesItsCaptionAndKnowsAnEditThatChangedNothing)
{
    Doc doc;
    TextParams p = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
    p._text = "unchanged";
    auto* text = static_cast<VText*>(doc.InsertVListElement(std::make_unique<VText>(&doc, p, VListElement::kFlow)));
    VTextCommand command(&doc, text, "Text bearbeiten");
    EXPECT_STREQ(command.GetName(), "Text bearbeiten");
    EXPECT_EQ(command.GetSize(), 0);
    EXPECT_FALSE(command.Execute());
    command.TakeAfterSnapshot();
    EXPECT_TRUE(command.IsUnchanged());
}

TEST(VTextCommand, ATextNoLongerInTheListIsNotWritten)
{
    Doc doc;
    TextParams p = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
    p._text = "gone";
    auto* text = static_cast<VText*>(doc.InsertVListElement(std::make_unique<VText>(&doc, p, VListElement::kFlow)));
    VTextCommand command(&doc, text, "Text bearbeiten");
    text->_storedValue = 7;
    command.TakeAfterSnapshot();
    doc.DeleteVListElement(0);
    EXPECT_FALSE(command.Undo());
    EXPECT_FALSE(command.Redo());
}
