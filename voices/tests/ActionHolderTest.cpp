// ActionHolderTest.cpp: action texts in Oxel and binary records, and the allow-list of the runner.
#include "voices/ActionHolder.h"

#include "core/stream/BinaryStream.h"
#include "voices/ActionRunner.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class RecordingRunner : public ActionRunner
{
public:
    void Post(const std::string& command) override { posted.push_back(command); }
    std::vector<std::string> posted;
};

std::string Record(ActionHolder& h)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    h.SerializeAction(s);
    s.Close();
    return out.str();
}

}  // namespace

TEST(ActionHolder, WithoutActionWritesNothingAndAnEmptyText)
{
    ActionHolder h;
    OxelWriter w;
    h.WriteAction(w);
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(Record(h), std::string(4, '\0'));

    std::istringstream in(std::string(4, '\0'));
    BinaryStream s(&in);
    ActionHolder read;
    read.SerializeAction(s);
    EXPECT_FALSE(read.HasAction());
}

TEST(ActionHolder, TextRoundTrips)
{
    ActionHolder h;
    h.CreateAction("Play");
    OxelWriter w;
    h.WriteAction(w);
    EXPECT_EQ(w.Text(), " action=\"Play\"");
    const std::string bytes = Record(h);
    std::istringstream in(bytes);
    BinaryStream s(&in);
    ActionHolder read;
    read.SerializeAction(s);
    EXPECT_EQ(read.GetAction(), "Play");
}

TEST(ActionHolder, SetActionKeepsFlags)
{
    ActionHolder h;
    h.SetAction("Play");
    h._pAction->_hovered = true;
    h.SetAction("Stop");
    EXPECT_TRUE(h._pAction->_hovered);
    EXPECT_EQ(h.GetAction(), "Stop");
}

TEST(Action, OnlyAllowedCommandsRunAndAsCopies)
{
    RecordingRunner runner;
    ScopedActionRunner scope(&runner);
    {
        Action play("Play");
        play.Execute();
    }   // the action is gone before the command would run: the runner kept a copy
    Action("FileDelete").Execute();
    Action("RunProgram").Execute();
    ASSERT_EQ(runner.posted.size(), 1u);
    EXPECT_EQ(runner.posted[0], "Play");
}

// An imported note's place in its source runs only in its exact form: two decimal
// numbers in parentheses, nothing before or after them.
TEST(Action, TheSourcePlaceOfAnImportedNoteRunsOnlyInItsExactForm)
{
    RecordingRunner runner;
    ScopedActionRunner scope(&runner);
    const struct
    {
        const char* text;
        bool runs;
        long start, length;
    } cases[] = {
        {"EditImportFile(1234,56)", true, 1234, 56},
        {"EditImportFile(0,0)", true, 0, 0},
        {"EditImportFile(12,)", false, 0, 0},
        {"EditImportFile(-1,5)", false, 0, 0},
        {"EditImportFile(1,2);Program_Exit", false, 0, 0},
        {"EditImportFile(1,2,3)", false, 0, 0},
        {"EditImportFile(99999999999,1)", false, 0, 0},
        {"EditImportFile", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        runner.posted.clear();
        Action(c.text).Execute();
        EXPECT_EQ(runner.posted.size(), c.runs ? 1u : 0u);
        long start = -7, length = -7;
        EXPECT_EQ(ParseEditImportAction(c.text, start, length), c.runs);
        if (c.runs) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(length, c.length);
        }
    }
}
