// ImportFrameTest.cpp: the importer's structure: part list, groups, first
// pass, staves, measures, barlines and the messages.
#include "interchange/musicxml/ImportUi.h"
#include "interchange/musicxml/XMLParser.h"

#include <gtest/gtest.h>

TEST(ImportFrame, StartsWithoutContext)
{
    XMLParser parser("", nullptr);
    EXPECT_EQ(parser.iPart, -1);
    EXPECT_EQ(parser.iMeasure, -1);
    EXPECT_TRUE(parser.GetParts().empty());
}
