// RestPopupsTest.cpp: the rest popup and the repeat-sign popup, opened by a
// right click in the score window; each entry one undo step.
#include "Lib/widgets/MenuDefinition.h"
#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/RestPopups.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/BarRepeat.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

int g_restPopupChoice = 0;
std::string g_restPopupMenu;

int ChooseRestPopupEntry(HWND, const PopupMenuBuilder& menu)
{
    g_restPopupMenu = menu.Text();
    return g_restPopupChoice;
}

// The symbol chooser of the test: the fermata in normal size, or cancelled.
class RestPopupPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char*, const char*, int&) override { return false; }
    bool PromptString(const char*, const char*, std::string&) override { return false; }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int& symbol, int& size) override
    {
        symbol = _symbol;
        size = 1;
        return _symbol >= 0;
    }
    int _symbol = 53;
};

class RestPopupsTest : public ToolWindowFixture
{
protected:
    RestPopupPrompts _prompts;
    ScopedPrompts _installedPrompts{&_prompts};

    void TearDown() override
    {
        TPopup::SetMenuChooser(nullptr);
        ToolWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(RestPopupsTest, TheRestPopupsEntriesChangeTheRestAsOneStep)
{
    struct Case
    {
        const char* what;
        int item;
        const char* names;
        std::function<bool(ScoreSession&)> check;
    };
    const Case cases[] = {
        {"dismissed", 0, "", [](ScoreSession& s) { return s.GetPiece().GetVoice(0)->GetBarRecord(0)._count == 4; }},
        {"delete", 1, "Delete rest",
         [](ScoreSession& s) { return s.GetPiece().GetVoice(0)->GetBarRecord(0)._count == 3; }},
        {"double duration", 3, "Change notevalue",
         [](ScoreSession& s) { return s.EventAt(0, 1)->_noteValue._nominalValue == 4; }},
        {"hidden", 8, "Hide rest", [](ScoreSession& s) { return (s.EventAt(0, 1)->_display & kInvisible) != 0; }},
        {"a music symbol", 9, "Add symbol",
         [](ScoreSession& s) { return s.EventAt(0, 1)->_additions.size() == 1; }},
        {"change to note", 10, "Change rest to note",
         [](ScoreSession& s) { return dynamic_cast<SONote*>(s.EventAt(0, 1)) != nullptr; }},
    };
    for (const Case& c : cases) {
        std::string names, during;
        bool checked = false;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"p p p p"}), [&](ScoreSession& s) {
            g_restPopupChoice = c.item;
            TPopup::SetMenuChooser(&ChooseRestPopupEntry);
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            const int inside = s.EventAt(0, 1)->GetFullRightWidth() / 3;
            s.Press(s.AtEvent(0, 1, 4, inside), Qt::RightButton);
            during = s.Stack();
            s.Release(s.AtEvent(0, 1, 4, inside), Qt::RightButton);
            checked = c.check(s);
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            if (!names.empty()) {
                TheUndoManager().Undo();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                trip.redone = DocBytes(s.GetDoc());
            }
        })) << c.what;
        EXPECT_EQ(during, "Tool => TRestPopup  Stack=[TRestPopup, TNoteTool]") << c.what;
        EXPECT_TRUE(checked) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        if (*c.names)
            EXPECT_TRUE(trip.Holds()) << c.what;
        EXPECT_NE(g_restPopupMenu.find("Change to note"), std::string::npos);
    }
}

TEST_F(RestPopupsTest, NumberingTheFirstOfFourRepeatsCountsThemUp)
{
    // The repeat signs are put in by the model; the popup's entry is chosen
    // on the popup the sign's answer makes.
    std::vector<int> numbers;
    std::string names;
    ASSERT_TRUE(Run(VoiceScore({"", "", "", "", "c d e f"}), [&](ScoreSession& s) {
        Voice* voice = s.GetPiece().GetVoice(0);
        for (int bar = 0; bar < 4; ++bar)
            voice->InsertBarRepeat(bar, BarRepeat::BAR);
        TheUndoManager().Clear();
        TRepeatPopup popup(&s.GetDoc(), dynamic_cast<BarRepeat*>(s.EventAt(0, 0)));
        ToolResult result;
        ClickInfo click(&s.GetDoc(), 0, 0);
        EXPECT_TRUE(popup.Act(4, result, click));   // "Enumber 1,2,3"
        EXPECT_EQ(result.updateLevel, 2);
        for (int bar = 0; bar < 4; ++bar)
            numbers.push_back(dynamic_cast<BarRepeat*>(s.EventAt(bar, 0))->_n);
        names = TheUndoManager().GetUndoNames();
    }));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(names, "Enumber 1,2,3");
}
