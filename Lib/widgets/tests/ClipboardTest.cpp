// ClipboardTest.cpp: plain text and the two own formats through the desktop
// clipboard and back.
#include "Lib/widgets/Clipboard.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "testing/RecordingUi.h"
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

namespace {

// Four bars; the block is the middle two.
constexpr char kScore[] = "Music\nVoice\n Time{4/4} 1c | 2c 4.e 8f | 4g a h c | 2.c 4d |\nEnd\nEnd\n";

} // namespace

TEST(Clipboard, ACopiedBlockTravelsAsMusicAndReadsBackAsTheSameBars)
{
    EnsureWidgetApp();
    RecordingUi recording;
    ScopedUi ui(&recording);
    InstallSystemTextClipboard();
    Doc doc;
    ASSERT_EQ(ReadOxelText(doc, kScore, true), 0) << (recording.boxes.empty() ? "" : recording.boxes[0]);
    Piece* piece = doc.GetPiece(0);
    ASSERT_EQ(piece->NumBars(), 4);
    piece->_selectedBlocks.push_back({1, 0, 2, 0});
    std::string copied;
    ASSERT_TRUE(piece->CopyBlockAsOxel(&copied));

    // On the desktop clipboard: the own format and its plain copy.
    EXPECT_TRUE(TheTextClipboard().HasMusic());
    EXPECT_EQ(GetOxelFromClipboard(), copied);
    EXPECT_EQ(GetClipboardText(), copied);
    EXPECT_EQ(TheTextClipboard().GetMusic(), copied);

    // Read back, the two bars are the block; copied again they give the same text.
    Doc back;
    ASSERT_EQ(ReadOxelText(back, TheTextClipboard().GetMusic(), true), 0);
    Piece* again = back.GetPiece(0);
    ASSERT_EQ(again->NumBars(), 2);
    again->_selectedBlocks.push_back({0, 0, 1, 0});
    std::string recopied;
    ASSERT_TRUE(again->CopyBlockAsOxel(&recopied));
    EXPECT_EQ(recopied, copied);
    EXPECT_NE(copied.find("4g a h c"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("2.c"), std::string::npos) << copied;

    // Plain text put there afterwards replaces the music.
    TheTextClipboard().Set("Allegro", "");
    EXPECT_FALSE(TheTextClipboard().HasMusic());
    SetTextClipboard(nullptr);
}

TEST(Clipboard, TheMemoryClipboardKeepsMusicBesideItsPlainCopy)
{
    MemoryTextClipboard clipboard;
    clipboard.SetMusic("Music\nVoice\n 4c |\nEnd\nEnd\n");
    EXPECT_TRUE(clipboard.HasMusic());
    EXPECT_EQ(clipboard.GetPlainText(), clipboard.GetMusic());
    clipboard.Set("text", "");
    EXPECT_FALSE(clipboard.HasMusic());
}
