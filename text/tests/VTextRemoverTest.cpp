// VTextRemoverTest.cpp: a page text left empty by editing leaves the vertical list.
#include "text/VTextRemover.h"

#include "document/Doc.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "text/tests/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VTextRemoverTest : public TextTest
{
protected:
    VText* Add(const std::string& markup)
    {
        TextParams p = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
        p._text = markup;
        p._fixedWidth = -1;
        return static_cast<VText*>(doc.InsertVListElement(std::make_unique<VText>(&doc, p, VListElement::kFlow)));
    }

    Doc doc;
};

}  // namespace

TEST_F(VTextRemoverTest, EmptyTextLeavesTheListAndThePagesAreLaidOutAgain)
{
    VText* first = Add("first");
    VText* empty = Add("");
    VText* last = Add("last");
    ASSERT_EQ(doc.NumVListElements(), 3);
    VTextRemover(empty).Execute();
    ASSERT_EQ(doc.NumVListElements(), 2);
    EXPECT_EQ(doc.FindVListElement(first), 0);
    EXPECT_EQ(doc.FindVListElement(last), 1);
    EXPECT_GE(doc.NumPages(), 1);
}

TEST_F(VTextRemoverTest, TextOutsideTheListIsLeftAlone)
{
    Add("first");
    TextParams p = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
    VText loose(&doc, p, VListElement::kFlow);
    VTextRemover(&loose).Execute();
    EXPECT_EQ(doc.NumVListElements(), 1);
    VTextRemover(nullptr).Execute();
    EXPECT_EQ(doc.NumVListElements(), 1);
}
