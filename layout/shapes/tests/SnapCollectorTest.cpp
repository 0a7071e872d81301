// SnapCollectorTest.cpp: snapshot rectangles collected with their place and written as a Lua list.
#include "layout/shapes/SnapCollector.h"

#include "layout/shapes/SnapShapes.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(SnapCollector1, CollectsSnapshotsWithTheirPlaceAndAppendsTheirList)
{
    SnapShape first, second;
    first.file = "pics/a.png";
    second.file = "pics/b.png";
    SnapCollector1 collector;
    collector._iPage = 2;
    collector._iVbox = 5;
    collector.Visit(first);
    collector._iPage = 3;
    collector.Visit(second);
    ASSERT_EQ(collector.Snaps().size(), 2u);
    EXPECT_EQ(collector.Snaps()[0].first._iPage, 2);
    EXPECT_EQ(collector.Snaps()[0].first._iVbox, 5);
    EXPECT_EQ(collector.Snaps()[1].first._iPage, 3);
    EXPECT_EQ(collector.Snaps()[1].second, &second);

    TempFolder folder;
    const std::string file = (folder.Path() / "snaplist-tmp.lua").string();
    std::ofstream(file) << "-- list\n";
    ASSERT_TRUE(collector.Write(file, "Seite"));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "-- list\n  [ [[pics/a.png]] ] = [[Seite]],\n  [ [[pics/b.png]] ] = [[Seite]],\n");
    EXPECT_FALSE(collector.Write((folder.Path() / "no" / "such.lua").string(), "x"));
}
