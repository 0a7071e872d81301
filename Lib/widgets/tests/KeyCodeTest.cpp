// KeyCodeTest.cpp: key texts both ways, the key-name table, and Qt's key
// events turned into virtual-key codes on a German and an English keyboard.
#include "Lib/widgets/KeyCode.h"
#include "Lib/widgets/KeyDispatcher.h"
#include "Lib/widgets/KeyboardLayout.h"
#include "Lib/QtKeyMap.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

TEST(KeyNameTable, HoldsTheNinetyOneRowsInOrderWithTheirCodes)
{
    int rows = 0;
    for (const KeyNameRow* row = KeyNameTable(); row->name; ++row)
        ++rows;
    EXPECT_EQ(rows, 91);
    EXPECT_EQ(KeyNameTable()[rows].code, 0);
    EXPECT_STREQ(KeyNameTable()[0].name, "Num0");
    EXPECT_STREQ(KeyNameTable()[rows - 1].name, "0");
    const struct
    {
        const char* name;
        int code;
    } cases[] = {{"NumMul", 106}, {"NumDiv", 111}, {"NumAdd", 107}, {"NumSub", 109}, {"NumDot", 110},
                 {"Esc", 27},     {"Tab", 9},      {"Space", 32},   {"Back", 8},     {"Enter", 13},
                 {"Del", 46},     {"Ins", 45},     {"F12", 123},    {"PgDown", 34},  {"#", 191},
                 {"<", 226},      {"Sub", 189},    {"Add", 187},    {"Comma", 188},  {"Period", 190},
                 {"^", 220},      {"\xC4", 222},   {"\xD6", 192},   {"\xDC", 186},   {"Z", 90},
                 {"9", 57},       {"0", 48}};
    for (const auto& c : cases) {
        const KeyNameRow* row = FindKeyName(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->code, c.code) << c.name;
    }
}

TEST(KeyCode, ParsesShortcutFileKeyTexts)
{
    const struct
    {
        const char* text;
        int code;
        bool ctrl, shift, alt;
    } cases[] = {
        {"CS-F5", 116, true, true, false},  {"sc-f5", 116, true, true, false},
        {"SC-F5", 116, true, true, false},  {"A-1", 49, false, false, true},
        {"Num5", 101, false, false, false}, {"s-<", 226, false, true, false},
        {"C- Left ", 37, true, false, false}, {"\xE4", 222, false, false, false},
        {"\xC3\xB6", 192, false, false, false},   // UTF-8 ö from a Linux editor
        {"csa-Del", 46, true, true, true},  {"X-Tab", 9, false, false, false},
    };
    for (const auto& c : cases) {
        KeyCode key;
        ASSERT_TRUE(key.Parse(c.text)) << c.text;
        EXPECT_EQ(key, KeyCode(c.code, c.ctrl, c.shift, c.alt)) << c.text;
    }
    for (const char* bad : {"", "C-", "Nothing", "C-F13", "-"}) {
        KeyCode key;
        EXPECT_FALSE(key.Parse(bad)) << bad;
        EXPECT_EQ(key.code, -1) << bad;
    }
}

TEST(KeyCode, TextsInEveryLanguageAndBackThroughTheParser)
{
    const KeyCode ctrlShiftLeft(37, true, false, false);
    const KeyCode key(37, true, true, false);
    {
        LanguageScope german(kGerman);
        EXPECT_EQ(key.GetMenuText(), "Strg+Umsch+Pfeil links");
        EXPECT_EQ(KeyCode(106, false, false, true).GetMenuText(), "Alt+Num \xD7");
        EXPECT_EQ(KeyCode(107, false, false, false).GetMenuText(), "Num +");   // empty German name
        EXPECT_EQ(key.GetShortText(), "CS-Pfeil links");
    }
    {
        LanguageScope swedish(kSwedish);
        EXPECT_EQ(key.GetMenuText(), "Ctrl+Shift+Left");
        EXPECT_EQ(KeyDispatcher::GetKeyText(ctrlShiftLeft, false), "Ctrl+Left");
    }
    {
        LanguageScope danish(kDanish);
        EXPECT_EQ(KeyCode(32, false, true, false).GetMenuText(), "Shift+Mellemrumstast");
        EXPECT_EQ(KeyCode(27, false, false, false).GetMenuText(), "Esc");
    }
    LanguageScope english(kEnglish);
    EXPECT_EQ(KeyCode(300, true, false, true).GetShortText(), "CA-#300");
    EXPECT_EQ(KeyCode(-2, false, false, false).GetMenuText(), "#65534");
    // Every row's short text in English parses back to the same key.
    for (const KeyNameRow* row = KeyNameTable(); row->name; ++row) {
        for (int mods = 0; mods < 8; ++mods) {
            const KeyCode original(row->code, mods & 1, mods & 2, mods & 4);
            KeyCode back;
            const std::string text = original.GetShortText();
            if (row->code >= 96 && row->code <= 111)
                continue;   // the display names of the pad ("Num *") are not file names
            ASSERT_TRUE(back.Parse(text)) << text;
            EXPECT_EQ(back, original) << text;
        }
    }
}

TEST(QtKeyMap, KeysOfGermanAndEnglishKeyboardsGiveTheirVirtualKeyCodes)
{
    const struct
    {
        int qtKey;
        bool keypad;
        uint32_t scan;
        KeyLayout layout;
        int vk;
    } cases[] = {
        // Place decides: the key right of P is Ü on German, [ on English.
        {Qt::Key_Udiaeresis, false, 26 + 8, KeyLayout::German, 186},
        {Qt::Key_BracketLeft, false, 26 + 8, KeyLayout::English, 219},
        {Qt::Key_Odiaeresis, false, 39 + 8, KeyLayout::German, 192},
        {Qt::Key_Adiaeresis, false, 40 + 8, KeyLayout::German, 222},
        {Qt::Key_NumberSign, false, 43 + 8, KeyLayout::German, 191},
        {Qt::Key_Minus, false, 53 + 8, KeyLayout::German, 189},
        {Qt::Key_Slash, false, 53 + 8, KeyLayout::English, 191},
        {Qt::Key_Less, false, 86 + 8, KeyLayout::German, 226},
        {Qt::Key_Plus, false, 27 + 8, KeyLayout::German, 187},
        {Qt::Key_Dead_Circumflex, false, 41 + 8, KeyLayout::German, 220},
        {Qt::Key_Slash, false, 8 + 8, KeyLayout::German, '7'},   // Shift+7 on German
        // Without a scan code (synthetic events): by the character.
        {Qt::Key_Udiaeresis, false, 0, KeyLayout::German, 186},
        {Qt::Key_NumberSign, false, 0, KeyLayout::German, 191},
        {Qt::Key_Less, false, 0, KeyLayout::German, 226},
        {Qt::Key_Minus, false, 0, KeyLayout::English, 189},
        {Qt::Key_Equal, false, 0, KeyLayout::English, 187},
        // Layout-free keys.
        {Qt::Key_A, false, 0, KeyLayout::German, 'A'},
        {Qt::Key_Z, false, 0, KeyLayout::German, 'Z'},
        {Qt::Key_3, false, 0, KeyLayout::English, '3'},
        {Qt::Key_F11, false, 0, KeyLayout::English, 122},
        {Qt::Key_Escape, false, 0, KeyLayout::English, 27},
        {Qt::Key_Backspace, false, 0, KeyLayout::English, 8},
        {Qt::Key_PageDown, false, 0, KeyLayout::English, 34},
        {Qt::Key_Insert, false, 0, KeyLayout::English, 45},
        // The number pad.
        {Qt::Key_5, true, 0, KeyLayout::German, 101},
        {Qt::Key_Asterisk, true, 0, KeyLayout::German, 106},
        {Qt::Key_Plus, true, 0, KeyLayout::German, 107},
        {Qt::Key_Minus, true, 0, KeyLayout::German, 109},
        {Qt::Key_Comma, true, 0, KeyLayout::German, 110},
        {Qt::Key_Slash, true, 0, KeyLayout::English, 111},
        {Qt::Key_Left, true, 0, KeyLayout::English, 37},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.keypad, c.scan, c.layout), c.vk)
            << std::hex << c.qtKey << " scan " << std::dec << c.scan;

    EnsureWidgetApp();
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier, 0, 0, 0, "+");
    EXPECT_EQ(VirtualKeyFromEvent(event, KeyLayout::German), 107);
}

TEST(QtKeyMap, EveryCodeOfTheKeyNameTableComesBackFromItsQtKey)
{
    for (KeyLayout layout : {KeyLayout::German, KeyLayout::English}) {
        for (const KeyNameRow* row = KeyNameTable(); row->name; ++row) {
            if (row->code == 16 || row->code == 17 || row->code == 18)
                continue;   // modifiers alone
            bool keypad = false;
            const int qtKey = QtKeyFromVirtualKey(row->code, &keypad, layout);
            if (qtKey == Qt::Key_unknown) {
                // Only German keys are missing on the English keyboard.
                EXPECT_EQ(layout, KeyLayout::English) << row->name;
                continue;
            }
            EXPECT_EQ(VirtualKeyFromQt(qtKey, keypad, 0, layout), row->code) << row->name;
        }
    }
}

TEST(KeyboardLayout, RowsOfTheThreeLayoutsByTheSettingOrTheLanguage)
{
    const int savedSetting = AppSettings::_keyboardLayout;
    const KeyboardLayout& layout = TheKeyboardLayout();
    const struct
    {
        int setting, language;
        char key;
        bool found;
        int row, position;
    } cases[] = {
        {-1, kGerman, 'y', true, 2, 0},      {-1, kGerman, '\xF6', true, 1, 9},
        {-1, kEnglish, 'y', true, 0, 5},     {-1, kFrench, ' ', true, 1, 9},
        {2, kGerman, 'a', true, 0, 0},       {2, kGerman, ';', true, 2, 7},
        {1, kGerman, 'Z', true, 2, 0},       {7, kEnglish, 'Z', true, 2, 0},   // out of range: automatic
        {0, kEnglish, '?', false, -1, -1},
    };
    for (const auto& c : cases) {
        AppSettings::_keyboardLayout = c.setting;
        LanguageScope language(c.language);
        int row = -1, position = -1;
        EXPECT_EQ(layout.FindKey(c.key, &row, &position), c.found) << c.key << " setting " << c.setting;
        if (c.found) {
            EXPECT_EQ(row, c.row) << c.key;
            EXPECT_EQ(position, c.position) << c.key;
            EXPECT_EQ(static_cast<unsigned char>(layout.GetKeyAt(row, position)),
                      static_cast<unsigned char>(c.key == 'y' || c.key == 'a' ? c.key - 32 : c.key == '\xF6' ? '\xD6' : c.key));
        }
    }
    AppSettings::_keyboardLayout = 0;
    EXPECT_EQ(layout.GetKeyAt(3, 0), 0);
    EXPECT_EQ(layout.GetKeyAt(2, 9), 0);
    AppSettings::_keyboardLayout = savedSetting;
}
