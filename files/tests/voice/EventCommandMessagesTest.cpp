// EventCommandMessagesTest.cpp: the warnings and errors of the voice reader's commands at events.
#include "core/text/Language.h"
#include "files/oxel/voice/VoiceParser.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/ChordTable.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

TEST(EventCommandMessages, SymbolNumbersOutsideTheFontAreRefused)
{
    const struct
    {
        int number;
        bool made;
    } cases[] = {{0, false}, {1, true}, {310, true}, {311, false}};
    for (const auto& c : cases) {
        VoiceFixture f;
        const std::string text = "Symbol " + std::to_string(c.number) + " c End";
        EXPECT_EQ(f.Read(text), VoiceParser::kReadToEnd) << text << "\n" << f.Messages();
        const auto events = EventList(f.V());
        ASSERT_EQ(events.size(), 1u) << text;
        EXPECT_EQ(events[0]->_additions.size(), c.made ? 1u : 0u) << text;
        EXPECT_EQ(f.Said("wrong musicsymbolno " + std::to_string(c.number)), !c.made) << text << "\n" << f.Messages();
    }
}

TEST(EventCommandMessages, AnUnknownTableSymbolEndsTheVoice)
{
    for (const char* text : {"c S{nosuchsymbol} d End", "c S nosuchsymbol d End", "c Dyn{nosuchsymbol} d End"}) {
        VoiceFixture f;
        EXPECT_EQ(f.Read(text), VoiceParser::kCrashed) << text;
        EXPECT_TRUE(f.Said("Voice-Parser Error 'unbekanntes Musiksymbol'")) << text << "\n" << f.Messages();
    }
}

TEST(EventCommandMessages, ChordWarningsInGerman)
{
    ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    SetLanguage(1);
    VoiceFixture f;
    f.Read("C{} g C{Xyz} a End");
    SetLanguage(0);
    TheChordTable().Clear();
    EXPECT_TRUE(f.Said("Leere Akkordangabe")) << f.Messages();
    EXPECT_TRUE(f.Said("Falsche Akkordangabe: Xyz")) << f.Messages();
}

TEST(EventCommandMessages, AGridThatCannotBeBuiltIsReportedWithBothValues)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("Grid{Am xyz} c End"), VoiceParser::kReadToEnd) << f.Messages();
    EXPECT_TRUE(f.Said("Falsche Griffbild-Angabe Am xyz")) << f.Messages();
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0]->_additions.empty());
}
