// OnScreenKeyboardTest.cpp: the keyboard window's mouse: a press plays the key
// under it, a drag plays each new key after ending the one before, the release
// ends the last; its buttons change the octaves within 2 to 7 and the size.
#include "mainwindow/OnScreenKeyboard.h"

#include "Lib/WinMaker.h"
#include "mainwindow/ProgramMidi.h"
#include "platform/UiServices.h"

#include "Lib/MemoryDC.h"
#include "core/app/AppSettings.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "testing/CoreScopes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(OnScreenKeyboard, PressDragAndReleasePlayTheKeysInTurn)
{
    ScopedAppSettings settings;
    AppSettings::_keyboardOctaves = 6;
    AppSettings::_keyboardSmall = false;
    std::vector<std::string> played;
    int hidden = 0;
    KeyboardWinController keyboard([&](int key, bool down) { played.push_back((down ? "+" : "-") + std::to_string(key)); },
                                   [] { return std::set<int>{}; }, [&] { ++hidden; });
    const int x0 = KeyboardWinController::kPanelX, y0 = KeyboardWinController::kPanelY;
    EXPECT_FALSE(keyboard.OnLButtonDown(x0 - 10, y0 + 50, 0));   // beside the keys: nothing
    EXPECT_TRUE(keyboard.OnLButtonDown(x0 + 5, y0 + 100, 0));    // C
    keyboard.OnMouseMove(x0 + 10, y0 + 20, 0);                   // C sharp
    keyboard.OnMouseMove(x0 + 12, y0 + 20, 0);                   // still C sharp
    keyboard.OnMouseMove(x0 + 25, y0 + 100, 0);                  // D
    keyboard.OnMouseMove(x0 - 20, y0 + 100, 0);                  // off the keys: D goes on
    keyboard.OnLButtonUp(x0 - 20, y0 + 100, 0);
    EXPECT_EQ(played, (std::vector<std::string>{"+24", "-24", "+25", "-25", "+26", "-26"}));
    EXPECT_EQ(keyboard.PlayingKey(), -1);

    // "<" at 2 octaves and ">" at 7 change nothing; "s" halves the keys; "X" hides.
    auto click = [&](int button) {
        const RECT r = keyboard.ButtonRect(button);
        keyboard.OnLButtonDown(r.left + 2, r.top + 2, 0);
    };
    for (int i = 0; i < 6; ++i)
        click(0);
    EXPECT_EQ(keyboard.Image().Octaves(), 2);
    EXPECT_EQ(AppSettings::_keyboardOctaves, 2);
    for (int i = 0; i < 6; ++i)
        click(1);
    EXPECT_EQ(keyboard.Image().Octaves(), 7);
    const int normalWidth = keyboard.ClientWidth();
    click(2);
    EXPECT_TRUE(AppSettings::_keyboardSmall);
    EXPECT_EQ(keyboard.ClientWidth(), (normalWidth - 60) / 2 + 60);
    click(3);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(played.size(), 6u);   // the buttons play nothing
}

TEST(OnScreenKeyboard, TheKeysAreDrawnFromTheirPicturesWithTheSoundingOnesMarked)
{
    EnsureDialogTestApp();
    ScopedAppSettings settings;
    AppSettings::_keyboardOctaves = 2;
    AppSettings::_keyboardSmall = false;
    KeyboardWinController keyboard([](int, bool) {}, [] { return std::set<int>{48, 61}; }, [] {});
    MemoryDC memory(keyboard.ClientWidth(), keyboard.ClientHeight(), 32);
    keyboard.DrawKeyboard(memory);
    const QImage* image = memory.Image();
    ASSERT_NE(image, nullptr);
    const KeyboardImage& keys = keyboard.Image();
    ASSERT_EQ(keys.FirstKey(), 48);
    const int x0 = KeyboardWinController::kPanelX, y0 = KeyboardWinController::kPanelY;
    auto colour = [&](int x, int y) { return image->pixelColor(x0 + x, y0 + y); };
    struct Probe
    {
        int key;
        const char* what;
        QColor expected;
    };
    // Keys 50 (D) in the first octave, 62 (D) in the second, 72 (the closing C); 49 and 63 black.
    const Probe probes[] = {
        {50, "white key", QColor(253, 255, 233)},
        {62, "white key of the second octave", QColor(253, 255, 233)},
        {72, "closing C", QColor(253, 255, 233)},
        {49, "black key", QColor(16, 16, 18)},
        {63, "black key of the second octave", QColor(16, 16, 18)},
    };
    for (const Probe& p : probes) {
        const KeyboardRect r = keys.KeyRect(p.key);
        const int y = KeyboardImage::IsBlack(p.key) ? r.top + 5 : r.bottom - 20;
        EXPECT_EQ(colour((r.left + r.right) / 2, y), p.expected) << p.what;
    }
    // The sounding keys 48 (white) and 61 (black) carry the orange marker.
    for (int key : {48, 61}) {
        const KeyboardRect m = keys.MarkerRect(key);
        EXPECT_EQ(colour((m.left + m.right) / 2, (m.top + m.bottom) / 2), QColor(255, 155, 80)) << key;
    }
    const std::string path = ::testing::TempDir() + "keyboard.png";
    EXPECT_TRUE(image->save(QString::fromStdString(path)));
}

TEST(OnScreenKeyboard, CtrlAndShiftHeldBringTheProgramsKeyboardToTheScreensTopLeftCorner)
{
    EnsureDialogTestApp();
    ScopedAppSettings settings;
    HeadlessUi ui;
    ScopedUi uiHook(&ui);
    struct KeyboardOwner : WinController
    {
    } owner;
    if (!WindowClassDef::IsRegistered("KeyboardOwnerClass"))
        WindowClassDef("KeyboardOwnerClass", nullptr).Register();
    WinMaker maker("KeyboardOwnerClass", nullptr);
    maker.SetSize(200, 100);
    ovWindow ownerWindow(maker.Create(&owner, "Owner"));
    struct Case
    {
        bool held;
        long x, y;
    };
    for (const Case& c : {Case{false, 300, 200}, Case{true, 0, 0}}) {
        if (!IsOnScreenKeyboardShown())
            ToggleOnScreenKeyboard(&ownerWindow);
        const HWND keyboard = OnScreenKeyboardWindow();
        ASSERT_TRUE(IsWindow(keyboard));
        ToggleOnScreenKeyboard(&ownerWindow);   // hidden
        ASSERT_FALSE(IsOnScreenKeyboardShown());
        SetWindowPos(keyboard, 300, 200);
        ui.SetModifiers(c.held, c.held);
        ToggleOnScreenKeyboard(&ownerWindow);   // shown again
        ui.SetModifiers(false, false);
        ASSERT_TRUE(IsOnScreenKeyboardShown());
        const RECT r = GetWindowRect(keyboard);
        EXPECT_EQ(r.left, c.x) << c.held;
        EXPECT_EQ(r.top, c.y) << c.held;
    }
    ToggleOnScreenKeyboard(&ownerWindow);
    DestroyWindow(ownerWindow.Handle());
}
