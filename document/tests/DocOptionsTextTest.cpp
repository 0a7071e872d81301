// DocOptionsTextTest.cpp: switches kept as lines of the document's comments:
// a whole line (blanks around it left out) counts, words inside other lines
// do not, and switching keeps every other line as it was.
#include "document/DocOptionsText.h"

#include "document/Doc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DocOptionsText, OnlyAWholeLineCounts)
{
    struct Case
    {
        const char* comments;
        bool set;
    } cases[] = {
        {"", false},
        {"snapScreenMode", true},
        {"  snapScreenMode \r\n", true},
        {"first line\nsnapScreenMode\nlast line", true},
        {"no snapScreenMode here", false},
        {"snapScreenModeX", false},
        {"snapIncludeCursor", false},
    };
    for (const Case& c : cases) {
        Doc doc;
        doc._docComment = c.comments;
        EXPECT_EQ(DocOptionIsSet(doc, "snapScreenMode"), c.set) << c.comments;
    }
}

TEST(DocOptionsText, SwitchingOnAndOffKeepsTheOtherLines)
{
    Doc doc;
    doc._docComment = "Engraved for the choir.";
    SetDocOption(doc, "snapScreenMode", true);
    EXPECT_EQ(doc._docComment, "Engraved for the choir.\nsnapScreenMode\n");
    SetDocOption(doc, "snapScreenMode", true);   // already on: nothing added
    EXPECT_EQ(doc._docComment, "Engraved for the choir.\nsnapScreenMode\n");
    SetDocOption(doc, "snapIncludeCursor", true);
    EXPECT_TRUE(DocOptionIsSet(doc, "snapIncludeCursor"));
    SetDocOption(doc, "snapScreenMode", false);
    EXPECT_EQ(doc._docComment, "Engraved for the choir.\nsnapIncludeCursor\n");
    SetDocOption(doc, "snapIncludeCursor", false);
    EXPECT_EQ(doc._docComment, "Engraved for the choir.\n");

    // Every line that is the word goes; a word inside a sentence stays.
    doc._docComment = "snapScreenMode\r\nkeep snapScreenMode here\r\n snapScreenMode";
    SetDocOption(doc, "snapScreenMode", false);
    EXPECT_EQ(doc._docComment, "keep snapScreenMode here\r\n");
}

} // namespace
