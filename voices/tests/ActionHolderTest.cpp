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
