// RestPopupsTest.cpp: the rest popup and the repeat-sign popup, opened by a
// right click in the score window; each entry one undo step.
#include "Lib/widgets/MenuDefinition.h"
#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/BaseTool.h"
#include "tools/RestPopups.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "document/MasterBar.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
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
    bool PromptNumber(const char*, const char*, int& value) override
    {
        if (_number < 0)
            return false;
        value = _number;
        return true;
    }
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
    int _number = -1;   // the number typed, or cancelled
};

// The window point in the middle of an event's box.
QPoint MiddleOf(ScoreSession& s, int bar, int index = 0)
{
    const Event* e = s.EventAt(bar, index);
    const int x = e->_xPos + e->_xShift + e->_dxUser + (e->_xLeft + e->_xRight) / 2;
    return s.AtBar(bar, x, (e->_yTop + e->_yBot) / 2);
}

// A right click in the middle of event `index` of bar `bar`, with the
// popup's entry `item` chosen; the tool stack while the button was down.
std::string RightClickChoosing(ScoreSession& s, int bar, int item, int index = 0)
{
    g_restPopupChoice = item;
    g_restPopupMenu.clear();
    TPopup::SetMenuChooser(&ChooseRestPopupEntry);
    const QPoint at = MiddleOf(s, bar, index);
    s.Press(at, Qt::RightButton);
    std::string during = s.Stack();
    s.Release(at, Qt::RightButton);
    return during;
}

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
        if (*c.names) {
            EXPECT_TRUE(trip.Holds()) << c.what;
        }
        EXPECT_NE(g_restPopupMenu.find("Change to note"), std::string::npos);
    }
}

// With the developers' switches on, the rest's popup ends with its MusicXML
// submenu; its export adds the rest's listing as one step.
TEST_F(RestPopupsTest, TheRestPopupsMusicXMLSubmenuAddsTheExportAsOneStep)
{
    std::string menu, names, during;
    EditTrace trace;
    ASSERT_TRUE(Run(VoiceScore({"p p p p"}), [&](ScoreSession& s) {
        AppSettings::_xmlSpecial = true;
        ovGetApp()->_extendedFunctions = true;
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        // Item 11: the export, the one entry of the submenu for a rest read from no source.
        during = RightClickChoosing(s, 0, 11, 1);
        menu = g_restPopupMenu;
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        AppSettings::_xmlSpecial = false;
        ovGetApp()->_extendedFunctions = false;
    }));
    EXPECT_EQ(during, "Tool => TRestPopup  Stack=[TRestPopup, TNoteTool]");
    EXPECT_NE(menu.find("MusicXML"), std::string::npos) << menu;
    EXPECT_LT(menu.find("MusicXML"), menu.find("Show XML-Export")) << menu;
    EXPECT_EQ(trace.captions, "Add MusicXML text");
    EXPECT_EQ(trace.steps, 1);
    EXPECT_NE(trace.after.find("<rest"), std::string::npos) << trace.after;
    EXPECT_EQ(trace.undone.find("<rest"), std::string::npos);
    ExpectUndoAndRedoExact(trace);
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

TEST_F(RestPopupsTest, ARightClickOnABarRestOrARepeatSignOpensItsPopup)
{
    struct Case
    {
        const char* bar;
        const char* stack;
        const char* entry;
    };
    const Case cases[] = {
        {"P", "Tool => TBarRestPopup  Stack=[TBarRestPopup, TNoteTool]", "Change to note"},
        {"P{4}", "Tool => TMultibarRestPopup  Stack=[TMultibarRestPopup, TNoteTool]", "Resolve multibar rest"},
        {"Repeatbar", "Tool => TRepeatPopup  Stack=[TRepeatPopup, TNoteTool]", "Enumber 1,2,3"},
    };
    for (const Case& c : cases) {
        std::string during, menu, before, after;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", c.bar, "c d e f"}), [&](ScoreSession& s) {
            before = s.Oxel();
            during = RightClickChoosing(s, 1, 0);
            menu = g_restPopupMenu;
            after = s.Oxel();
        })) << c.bar;
        EXPECT_EQ(during, c.stack) << c.bar;
        EXPECT_NE(menu.find(c.entry), std::string::npos) << c.bar << "\n" << menu;
        // A dismissed menu enters nothing.
        EXPECT_EQ(after, before) << c.bar;
    }
}

TEST_F(RestPopupsTest, TheBarRestPopupsEntriesAreOneStepEach)
{
    struct Case
    {
        const char* what;
        int item;
        const char* names;
        std::function<bool(ScoreSession&)> check;
    };
    auto restOf = [](ScoreSession& s) { return s.EventAt(1, 0); };
    const Case cases[] = {
        {"delete", 1, "Delete rest", [](ScoreSession& s) { return s.GetPiece().GetVoice(0)->GetBarRecord(1)._count == 0; }},
        {"as preset in toolbox", 2, "Change notevalue",
         [&](ScoreSession& s) {
             return !dynamic_cast<BarRest*>(restOf(s)) && restOf(s)->IsRest() &&
                    restOf(s)->_noteValue._nominalValue == TheNoteTemplate().noteValue._nominalValue;
         }},
        {"half duration", 3, "Change notevalue",
         [&](ScoreSession& s) {
             return !dynamic_cast<BarRest*>(restOf(s)) && restOf(s)->_noteValue._nominalValue == NVHalf;
         }},
        {"hidden", 5, "Hide rest", [&](ScoreSession& s) { return (restOf(s)->_display & kInvisible) != 0; }},
        {"a music symbol", 6, "Add symbol", [&](ScoreSession& s) { return restOf(s)->_additions.size() == 1; }},
        {"change to note", 7, "Change rest to note",
         [&](ScoreSession& s) {
             auto* note = dynamic_cast<SONote*>(restOf(s));
             return note && note->_noteValue._nominalValue == NVWhole && note->_noteValue._augmentation == 0;
         }},
    };
    for (const Case& c : cases) {
        std::string names;
        bool checked = false;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "P", "c d e f"}), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            RightClickChoosing(s, 1, c.item);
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
        EXPECT_TRUE(checked) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_TRUE(trip.Holds()) << c.what;
    }
}

TEST_F(RestPopupsTest, ABarRestBecomesOneNoteOnlyWhenTheBarIsOneValue)
{
    struct Case
    {
        const char* meter;
        int nominal;   // 0: no note, a message instead
        int dots;
    };
    const Case cases[] = {{"3/4", NVHalf, 1}, {"5/4", 0, 0}, {"2/2", NVWhole, 0}};
    for (const Case& c : cases) {
        std::string names, oxelBefore, oxelAfter;
        int nominal = 0, dots = -1;
        size_t problems = 0;
        const std::string score = std::string("Music\nSet title \"Probe\"\nVoice\n Time{") + c.meter + "} P |\nEnd\nEnd\n";
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            TheUndoManager().Clear();
            problems = _problems.Count();
            oxelBefore = s.Oxel();
            RightClickChoosing(s, 0, 7);
            if (auto* note = dynamic_cast<SONote*>(s.EventAt(0, 0))) {
                nominal = note->_noteValue._nominalValue;
                dots = note->_noteValue._augmentation;
            }
            problems = _problems.Count() - problems;
            names = TheUndoManager().GetUndoNames();
            oxelAfter = s.Oxel();
        })) << c.meter;
        EXPECT_EQ(nominal, c.nominal) << c.meter;
        if (c.nominal) {
            EXPECT_EQ(dots, c.dots) << c.meter;
            EXPECT_EQ(names, "Change rest to note") << c.meter;
            EXPECT_EQ(problems, 0u) << c.meter;
        } else {
            EXPECT_EQ(names, "") << c.meter;
            EXPECT_EQ(oxelAfter, oxelBefore) << c.meter;
            ASSERT_EQ(problems, 1u) << c.meter;
            EXPECT_EQ(_problems.Newest(), "Rest-duration to complex to be changed to one note");
        }
    }
}

TEST_F(RestPopupsTest, TheMultibarRestPopupDeletesEditsAndResolvesTheRest)
{
    struct Case
    {
        const char* what;
        int item;
        int typed;   // the number of bars typed, -1 cancelled
        const char* names;
        int restBars;   // the multi-bar rest's count after, 0 none
        int barCount;   // the piece's bars after
    };
    const Case cases[] = {
        {"delete", 1, -1, "Delete rest", 0, 3},
        {"properties, six bars", 2, 6, "Edit multibar-rest", 6, 3},
        {"properties, the same count", 2, 4, "", 4, 3},
        {"properties, cancelled", 2, -1, "", 4, 3},
        {"resolve", 3, -1, "Edit multibar-rest", 0, 6},
    };
    for (const Case& c : cases) {
        std::string names;
        int restBars = -1, barCount = -1, masterCount = -1;
        EditTrace trace;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "P{4}", "c d e f"}), [&](ScoreSession& s) {
            _prompts._number = c.typed;
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            RightClickChoosing(s, 1, c.item);
            Event* e = s.GetPiece().GetVoice(0)->GetBarRecord(1)._first;
            auto* multi = s.GetPiece().GetVoice(0)->GetBarRecord(1)._count ? dynamic_cast<MultibarRest*>(e) : nullptr;
            restBars = multi ? multi->_n : 0;
            masterCount = s.GetPiece().GetBarList().GetBar(1)->_barCount;
            barCount = s.GetPiece().NumBars();
            names = TheUndoManager().GetUndoNames();
            // The bar list is the piece's: what its layout derives follows the layout.
            s.Score().ReformatActivePiece();
            RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                     [&] { s.Score().ReformatActivePiece(); });
        })) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(restBars, c.restBars) << c.what;
        // The bar's own count follows the rest it holds.
        EXPECT_EQ(masterCount, c.restBars ? c.restBars : 1) << c.what;
        EXPECT_EQ(barCount, c.barCount) << c.what;
        if (*c.names) {
            SCOPED_TRACE(c.what);
            ExpectUndoAndRedoExact(trace);
        } else {
            EXPECT_EQ(trace.bytesAfter, trace.bytesBefore) << c.what;
        }
    }
}
