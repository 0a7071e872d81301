// TextEditSessionTest.cpp: starting and stopping text edit sessions, pending
// commands, and removing an emptied heading text.
#include "text/TextEditSession.h"

#include "core/app/CommandBase.h"
#include "document/Piece.h"
#include "text/PieceText.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

namespace {

class CountingCommand : public CommandBase
{
public:
    explicit CountingCommand(int& executed, int& deleted) : _executed(executed), _deleted(deleted) {}
    ~CountingCommand() override { ++_deleted; }
    bool Execute() override { return ++_executed > 0; }
    bool Undo() override { return true; }
    bool Redo() override { return true; }
    const char* GetName() const override { return "test"; }
    int GetSize() const override { return 0; }

private:
    int& _executed;
    int& _deleted;
};

class Observer : public TextEditObserver
{
public:
    void OnTextChanged(TextObject&) override { ++changes; }
    int changes = 0;
};

class Owner : public TextEditOwner
{
public:
    TextEditObserver* AttachTextTool(TextEditTool&) override
    {
        ++attached;
        return &observer;
    }
    void DetachTextTool() override { ++detached; }
    Observer observer;
    int attached = 0;
    int detached = 0;
};

class Tool : public TextEditTool
{
public:
    explicit Tool(TextObject* text) : _text(text) {}
    TextObject* EditedText() override { return _text; }

private:
    TextObject* _text;
};

class TextEditSessionTest : public TextTest
{
protected:
    TextStyleManager styles;
};

} // namespace

TEST_F(TextEditSessionTest, StartAttachesTheWindowAndStopDropsThePendingCommand)
{
    TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
    p._text = "abc";
    TextObject text(&styles, p);
    Owner owner;
    TextEditSession session(&owner);
    Tool tool(&text), other(nullptr);
    session.Start(&tool);
    EXPECT_TRUE(session.IsActive());
    EXPECT_EQ(owner.attached, 1);
    text.NotifyChanged();
    EXPECT_EQ(owner.observer.changes, 1);   // the window hears of the edits

    int executed = 0, deleted = 0;
    session.SetPendingCommand(std::make_unique<CountingCommand>(executed, deleted));
    EXPECT_EQ(session.Stop(&other), &other);   // another tool's stop changes nothing
    EXPECT_TRUE(session.IsActive());
    EXPECT_EQ(session.Stop(&tool), nullptr);
    EXPECT_FALSE(session.IsActive());
    EXPECT_EQ(session.GetTool(), nullptr);
    EXPECT_EQ(owner.detached, 1);
    EXPECT_EQ(executed, 0);   // dropped without being applied
    EXPECT_EQ(deleted, 1);
}

TEST_F(TextEditSessionTest, CancelRunsThePendingCommandOnce)
{
    TextEditSession session;
    int executed = 0, deleted = 0;
    session.CancelCommand();
    session.SetPendingCommand(std::make_unique<CountingCommand>(executed, deleted));
    session.CancelCommand();
    session.CancelCommand();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(session.HasPendingCommand());
}

TEST_F(TextEditSessionTest, RemoverEmptiesTheHeadingSlot)
{
    Piece piece(nullptr);
    piece._pStyles = &styles;
    piece._header.text[1] = new PieceText(&piece, 1, TextParams::TextParamsForStyle(&styles, TextStyleRef(9, 0)));
    PieceTextRemover(&piece, 1).Execute();
    EXPECT_EQ(piece._header.text[1], nullptr);
    PieceTextRemover(&piece, 7).Execute();   // no such slot: nothing happens
    PieceTextRemover(nullptr, 0).Execute();
}
