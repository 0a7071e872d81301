// EventDumpTest.cpp: an event's debug listing holds its tuplet's own listing and those of its
// additions.
#include "document/tests/PieceOxelFixture.h"

#include <gtest/gtest.h>

#include <string>

TEST(EventDump, TheFirstEventOfATupletListsTheTuplet)
{
    PieceFromOxel r("Music\nStaff{}\nVoice\n Time{2/4} 8Tuplet{3:2} c d e EndTuplet 4f |\nEnd\nEnd\n");
    ASSERT_NE(r.piece, nullptr);
    Event* first = r.piece->_voices[0]->GetFirstEvent();
    ASSERT_NE(first, nullptr);
    const std::string dump = first->Dump();
    EXPECT_NE(dump.find("Tuplet\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("-norm/irr"), std::string::npos) << dump;
    // The tuplet's listing follows the clef group and comes once.
    EXPECT_GT(dump.find("Tuplet\n"), dump.find("Clef:\n"));
    EXPECT_EQ(dump.find("-norm/irr", dump.find("-norm/irr") + 1), std::string::npos);

    // An inner event of the tuplet and an event outside it list none.
    EXPECT_EQ(first->_next->Dump().find("-norm/irr"), std::string::npos);
    EXPECT_EQ(first->_next->_next->_next->Dump().find("-norm/irr"), std::string::npos);
}

TEST(EventDump, EachAdditionFollowsTheAdditionsHeadingWithItsOwnListing)
{
    PieceFromOxel r("Music\nStaff{}\nVoice\n Fermata 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(r.piece, nullptr);
    Event* first = r.piece->_voices[0]->GetFirstEvent();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->_additions.empty());
    const std::string dump = first->Dump();
    const size_t heading = dump.find("\n *** Additions ***\n");
    ASSERT_NE(heading, std::string::npos) << dump;
    const std::string rest = dump.substr(heading + std::string("\n *** Additions ***\n").size());
    EXPECT_NE(rest.find("pos"), std::string::npos) << rest;

    // Without additions there is no heading.
    EXPECT_EQ(first->_next->Dump().find("*** Additions ***"), std::string::npos);
}
