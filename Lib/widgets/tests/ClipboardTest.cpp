// ClipboardTest.cpp: plain text and the two own formats through the desktop
// clipboard and back.
#include "Lib/widgets/Clipboard.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "text/TextBase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

TEST(Clipboard, BothOwnFormatsTravelWithTheirPlainCopy)
{
    EnsureWidgetApp();
    const std::string oxel = "piece \"Gr\xFC\xDF" "e\" { 4c d e f | g1 }\n\x80 \x9F";   // bytes above 127 kept
    ASSERT_TRUE(CopyOxelToClipboard(oxel));
    EXPECT_TRUE(IsClipboardFormatReady(kOxelFormat));
    EXPECT_TRUE(IsClipboardFormatReady("CF_TEXT"));
    EXPECT_FALSE(IsClipboardFormatReady(kOxelTextFormat));
    EXPECT_EQ(GetOxelFromClipboard(), oxel);
    EXPECT_EQ(GetClipboardText(), oxel);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("application/x-tavrin-oxel"));
    EXPECT_EQ(data->text(), QString::fromUtf8("piece \"Gr\xC3\xBC\xC3\x9F" "e\" { 4c d e f | g1 }\n\xE2\x82\xAC \xC5\xB8"));

    const std::string formatted = "\\b{Allegro} \\i{ma non troppo}";
    ASSERT_TRUE(CopyOxelTextToClipboard(formatted, "Allegro ma non troppo"));
    EXPECT_EQ(GetOxelTextFromClipboard(), formatted);
    EXPECT_EQ(GetClipboardText(), "Allegro ma non troppo");
    EXPECT_TRUE(GetOxelFromClipboard().empty());   // the earlier copy is gone

    ASSERT_TRUE(CopyStringToClipboard("just text \xE9"));
    EXPECT_FALSE(IsClipboardFormatReady(kOxelTextFormat));
    EXPECT_EQ(GetClipboardFormatText("CF_TEXT"), "just text \xE9");
    ASSERT_TRUE(ClearClipboard());
    EXPECT_TRUE(GetClipboardText().empty());
    EXPECT_EQ(ClipboardMimeType(kOxelTextFormat), "application/x-tavrin-oxeltext");
}

TEST(Clipboard, TheTextsClipboardIsTheDesktopOneOnceInstalled)
{
    EnsureWidgetApp();
    InstallSystemTextClipboard();
    TheTextClipboard().Set("Allegro", "\\b{Allegro}");
    EXPECT_EQ(GetOxelTextFromClipboard(), "\\b{Allegro}");
    EXPECT_EQ(GetClipboardText(), "Allegro");
    EXPECT_TRUE(TheTextClipboard().HasMarkup());
    TheTextClipboard().Set("plain only", "");
    EXPECT_FALSE(TheTextClipboard().HasMarkup());
    EXPECT_TRUE(TheTextClipboard().HasPlainText());
    EXPECT_EQ(TheTextClipboard().GetPlainText(), "plain only");
    SetTextClipboard(nullptr);
    TheTextClipboard().Set("in memory", "");
    EXPECT_EQ(GetClipboardText(), "plain only");   // the default keeps its text to itself
}
