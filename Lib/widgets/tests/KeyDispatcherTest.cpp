// KeyDispatcherTest.cpp: the four key contexts, the built-in bindings, the
// shortcut files and the rule that a file with one binding replaces the
// built-in set.
#include "Lib/widgets/KeyDispatcher.h"
#include "Lib/QtKeyMap.h"
#include "Lib/widgets/ShortcutFile.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class Shortcuts : public testing::Test
{
protected:
    Shortcuts() : dispatcher(&tables.List()) {}

    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Bound(int code, bool ctrl, bool shift, bool alt, int context) const
    {
        return dispatcher.CommandName(dispatcher.Lookup(code, ctrl, shift, alt, context));
    }

    CommandTables tables;
    KeyDispatcher dispatcher;
    ProblemList problems;
    ScopedProblemList scopedProblems{&problems};
    TempFolder folder;
};

constexpr int N = KeyDispatcher::kNone, S = KeyDispatcher::kSelection, B = KeyDispatcher::kBlock,
              P = KeyDispatcher::kPlay;

} // namespace

TEST_F(Shortcuts, TheFourContextsFallBackToTheNoneContextOnly)
{
    ASSERT_TRUE(dispatcher.AddPlainKey(101, false, false, "Undo", S));
    ASSERT_TRUE(dispatcher.AddPlainKey(101, false, false, "Redo", B));
    ASSERT_TRUE(dispatcher.AddPlainKey(112, false, false, "ZoomIn", N));
    ASSERT_TRUE(dispatcher.AddPlainKey(9, false, false, "ZoomOut", P));
    const struct
    {
        int code, context;
        const char* expected;
    } cases[] = {
        {101, N, ""},      {101, S, "Undo"},  {101, B, "Redo"},   {101, P, ""},
        {112, N, "ZoomIn"}, {112, S, "ZoomIn"}, {112, B, "ZoomIn"}, {112, P, "ZoomIn"},
        {9, P, "ZoomOut"}, {9, N, ""},        {9, S, ""},         {9, 7, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bound(c.code, false, false, false, c.context), c.expected)
            << c.code << " in context " << c.context;
    // The modifiers are part of the key.
    EXPECT_TRUE(dispatcher.Lookup(112, true, false, false, N).IsNone());
    EXPECT_TRUE(dispatcher.Lookup(112, false, false, true, N).IsNone());
}

TEST_F(Shortcuts, TheBuiltInSetBindsItsKeysInTheirContexts)
{
    DefineDefaultShortcuts(dispatcher);
    EXPECT_TRUE(problems.Empty()) << problems.Newest();
    EXPECT_EQ(dispatcher.Count(S), 19);
    EXPECT_EQ(dispatcher.Count(B), 9);
    EXPECT_EQ(dispatcher.Count(N), 99);   // 68 rows, the range gives 26 keys, the digits 7
    EXPECT_EQ(dispatcher.Count(P), 0);
    const struct
    {
        int code;
        bool ctrl, shift, alt;
        int context;
        const char* expected;
    } cases[] = {
        {101, false, false, false, S, "SLSetSlur"},
        {101, false, false, false, B, "SLShowStafflines"},
        {101, true, true, false, N, "IncRoleStretch"},
        {9, false, false, false, N, "StartPlayOrStop"},
        {9, false, false, false, P, "StartPlayOrStop"},
        {112, false, false, false, S, "ToggleView"},
        {'Q', false, false, false, N, "SetEditParamByKey"},
        {'A', false, false, false, S, "SLCopyArticulations"},
        {'A', false, false, false, N, "SetEditParamByKey"},
        {'A', true, false, false, N, "StartRecord"},
        {'S', false, true, false, N, "ToggleStepmode"},
        {'T', true, false, false, N, "ToggleStepmode"},
        {'7', true, false, false, N, "SetToolpageByKey"},
        {'8', true, false, false, N, ""},
        {'3', false, false, true, N, "SwitchToVoice3"},
        {'3', false, false, false, N, ""},
        {8, false, false, false, N, "Undo"},
        {226, false, true, false, S, "SLSetDecrescendo"},
        {191, false, false, false, N, "Dlg_TestDialog1"},
        {109, true, true, false, N, "DecStaffsize"},
        {46, false, false, false, B, "SLDeleteNotes"},
        {46, false, false, false, N, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bound(c.code, c.ctrl, c.shift, c.alt, c.context), c.expected)
            << c.code << " ctrl " << c.ctrl << " shift " << c.shift << " context " << c.context;
}

TEST_F(Shortcuts, AShortcutFileWithOneBindingReplacesTheBuiltInSet)
{
    const std::string user = Write("myshortcuts.dat", "% my only key\nCS-F5 -> Undo\n");
    ReloadShortcuts(dispatcher, (folder.Path() / "shortcuts.dat").string(), user);
    EXPECT_EQ(Bound(116, true, true, false, N), "Undo");
    EXPECT_EQ(dispatcher.Count(N), 1);
    EXPECT_EQ(dispatcher.Count(S) + dispatcher.Count(B) + dispatcher.Count(P), 0);
    EXPECT_TRUE(dispatcher.Lookup(9, false, false, false, N).IsNone());   // no built-in Tab

    // Both missing: the built-in set.
    ReloadShortcuts(dispatcher, (folder.Path() / "none1.dat").string(), (folder.Path() / "none2.dat").string());
    EXPECT_EQ(Bound(9, false, false, false, N), "StartPlayOrStop");
    EXPECT_EQ(Bound(112, false, false, false, N), "ToggleView");
    // An empty file binds nothing: the built-in set again.
    ReloadShortcuts(dispatcher, Write("shortcuts.dat", "% nothing\n"), "");
    EXPECT_EQ(Bound(9, false, false, false, N), "StartPlayOrStop");
}

TEST_F(Shortcuts, TheUserFileWinsKeyByKey)
{
    const std::string system = Write("shortcuts.dat", "C-Z -> Undo\nC-Y -> Redo\n");
    const std::string user = Write("myshortcuts.dat", "C-Z -> ZoomIn\n");
    ReloadShortcuts(dispatcher, system, user);
    EXPECT_EQ(Bound('Z', true, false, false, N), "ZoomIn");
    EXPECT_EQ(Bound('Y', true, false, false, N), "Redo");
}

TEST_F(Shortcuts, TheFileGrammarSectionsSeparatorsAndErrors)
{
    const std::string path = Write("s.dat",
                                   "F2 -> ZoomIn\n"                // before any section: NONE
                                   ":VERSION  1.0\n"
                                   "  :selection  \n"
                                   "cs-f5 Undo\n"                  // blank instead of the arrow
                                   "SC-F6\tRedo\n"
                                   ":BLOCK\n"
                                   "Num5->SLShowStafflines\n"
                                   "Nokey -> Undo\n"               // unknown key
                                   "F3 -> NoSuchCommand\n"         // unknown command
                                   "JustOneWord\n"                 // neither arrow nor blank
                                   ":PLAY\n"
                                   "Space -> StartPlayOrStop\n"
                                   ":OTHER\n"
                                   "F4 -> ZoomOut\n"               // still PLAY
                                   ":END\n"
                                   "F7 -> ZoomOut\n");
    EXPECT_EQ(LoadShortcutFile(dispatcher, path), 6);
    EXPECT_EQ(Bound(113, false, false, false, N), "ZoomIn");
    EXPECT_EQ(Bound(116, true, true, false, S), "Undo");
    EXPECT_EQ(Bound(117, true, true, false, S), "Redo");
    EXPECT_EQ(Bound(101, false, false, false, B), "SLShowStafflines");
    EXPECT_EQ(Bound(32, false, false, false, P), "StartPlayOrStop");
    EXPECT_EQ(Bound(115, false, false, false, P), "ZoomOut");
    EXPECT_EQ(Bound(118, false, false, false, N), "");
    ASSERT_EQ(problems.Count(), 2u);
    SetLanguage(kEnglish);
    EXPECT_NE(problems.Messages()[0].find("Nokey"), std::string::npos);
    EXPECT_NE(problems.Messages()[1].find("NoSuchCommand"), std::string::npos);
}

TEST_F(Shortcuts, UnderTheCompatibilityLayerF11BindsF10)
{
    const std::string path = Write("s.dat", "F11 -> ZoomIn\n");
    LoadShortcutFile(dispatcher, path, true);
    EXPECT_EQ(Bound(121, false, false, false, N), "ZoomIn");
    EXPECT_TRUE(dispatcher.Lookup(122, false, false, false, N).IsNone());
}

TEST_F(Shortcuts, UnknownNamesAreReportedAndBindNothing)
{
    SetLanguage(kEnglish);
    EXPECT_FALSE(dispatcher.AddPlainKey('Q', true, false, "NoSuchCommand", N));
    ASSERT_EQ(problems.Count(), 1u);
    EXPECT_EQ(problems.Newest(), "KeyCommand-Error: Unknown commandname 'NoSuchCommand'");
    EXPECT_TRUE(dispatcher.IsEmpty());
    SetLanguage(kGerman);
}

TEST_F(Shortcuts, TheMenuShowsACtrlKeyOfACommandBeforeAPlainOneAndTheDumpListsThreeContexts)
{
    dispatcher.AddPlainKey('Z', true, false, "Undo", N);
    dispatcher.AddPlainKey(8, false, false, "Undo", N);
    dispatcher.AddPlainKey('U', false, false, "Undo", S);
    dispatcher.AddPlainKey('Y', true, false, "Redo", P);
    const CommandRef undo = dispatcher.Resolve("Undo");
    // Back comes first in key order, but the menu shows the Ctrl key a reader knows.
    EXPECT_EQ(dispatcher.FindKeyOfCommand(undo), KeyCode('Z', true, false, false));
    EXPECT_EQ(dispatcher.FindKeyOfCommand(dispatcher.Resolve("Redo")), KeyCode('Y', true, false, false));
    EXPECT_EQ(dispatcher.FindKeyOfCommand(dispatcher.Resolve("ZoomIn")).code, 0);
    SetLanguage(kEnglish);
    EXPECT_EQ(dispatcher.DumpText(),
              "\n%Ausgabe der Tastaturkommandos:"
              "\n%--------- ohne Selektion -------------:\n\n:NONE\n  Back -> Undo\n  C-Z -> Undo\n"
              "\n%--------- mit Noten-Selektion -------------:\n\n:SELECTION\n  U -> Undo\n"
              "\n%--------- mit Takt-Selektion -------------:\n\n:BLOCK\n");
    SetLanguage(kGerman);
}

TEST_F(Shortcuts, RangesCountAsSignedBytesAndNeverRunAway)
{
    dispatcher.AddKeyRange(120, 127, false, false, "Undo", N);
    EXPECT_EQ(dispatcher.Count(N), 8);
    dispatcher.Clear();
    dispatcher.AddKeyRange(130, 10, false, false, "Undo", N);   // -126 .. 10
    EXPECT_EQ(dispatcher.Count(N), 137);
}

TEST_F(Shortcuts, AFileThatCannotBeReadIsReportedAndReadsNothing)
{
    RecordingUi ui;
    ScopedUi scopedUi(&ui);
    LanguageScope english(kEnglish);
    EXPECT_EQ(LoadShortcutFile(dispatcher, folder.Path().string()), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Error opening " + folder.Path().string() + " (shortcuts)"), std::string::npos);
    EXPECT_TRUE(dispatcher.IsEmpty());
}

namespace {

// A window that runs its keys through the dispatcher as the main window
// does: the virtual-key code, Ctrl, Shift and Alt, in the window's context.
class KeyWindow : public QWidget
{
public:
    KeyWindow(const KeyDispatcher& keys) : _keys(keys) {}
    int context = KeyDispatcher::kNone;
    std::vector<std::string> ran;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int vk = VirtualKeyFromEvent(*event, KeyLayout::German);
        if (vk >= 16 && vk <= 18)
            return;   // Shift, Ctrl and Alt alone
        const Qt::KeyboardModifiers m = event->modifiers();
        const CommandRef ref = _keys.Lookup(vk, m & Qt::ControlModifier, m & Qt::ShiftModifier,
                                            m & Qt::AltModifier, context);
        ran.push_back(_keys.CommandName(ref));
    }

private:
    const KeyDispatcher& _keys;
};

} // namespace

TEST_F(Shortcuts, RealKeyEventsRunTheBoundCommandsInEachContext)
{
    EnsureWidgetApp();
    DefineDefaultShortcuts(dispatcher);
    KeyWindow window(dispatcher);
    window.show();
    const struct
    {
        int context;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    } cases[] = {
        {N, Qt::Key_Tab, Qt::NoModifier, "StartPlayOrStop"},
        {P, Qt::Key_Tab, Qt::NoModifier, "StartPlayOrStop"},
        {N, Qt::Key_3, Qt::AltModifier, "SwitchToVoice3"},
        {N, Qt::Key_O, Qt::ControlModifier, "File_Load"},
        {S, Qt::Key_5, Qt::KeypadModifier, "SLSetSlur"},
        {B, Qt::Key_5, Qt::KeypadModifier, "SLShowStafflines"},
        {N, Qt::Key_5, Qt::KeypadModifier, ""},
        {S, Qt::Key_Less, Qt::ShiftModifier, "SLSetDecrescendo"},
        {N, Qt::Key_NumberSign, Qt::NoModifier, "Dlg_TestDialog1"},
        {B, Qt::Key_Delete, Qt::NoModifier, "SLDeleteNotes"},
        {N, Qt::Key_F1, Qt::NoModifier, "ToggleView"},
    };
    for (const auto& c : cases) {
        window.context = c.context;
        window.ran.clear();
        QTest::keyClick(&window, c.key, c.modifiers);
        ASSERT_EQ(window.ran.size(), 1u) << c.expected;
        EXPECT_EQ(window.ran[0], c.expected) << "context " << c.context;
    }
}
