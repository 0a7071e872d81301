// HintMarksTest.cpp: the hint window beside the pointer and the hover marks
// of the one-click barline tools, the copy wizard and the lyrics tool, driven
// through the score window; the marks are judged as the page draws them on
// the recording device.
#include "Lib/WinHandles.h"
#include "core/app/CommandBase.h"
#include "Lib/WindowServices.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/xdc/RecordingDC.h"
#include "tools/CopyWizard.h"
#include "tools/HintWindow.h"
#include "tools/HoverMarks.h"
#include "tools/LyricsTools.h"
#include "tools/OneClickTools.h"
#include "tools/ToolFactory.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

namespace {

// The page as the recording device draws it, one primitive a line.
std::string HintMarksPageDrawing(Doc& doc, int page = 0)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    doc.PaintPage(dc, page);
    return dc.Text();
}

// The lines of `after` that `before` does not have.
std::vector<std::string> HintMarksAddedLines(const std::string& before, const std::string& after)
{
    std::multiset<std::string> old;
    std::istringstream a(before), b(after);
    for (std::string line; std::getline(a, line);)
        old.insert(line);
    std::vector<std::string> added;
    for (std::string line; std::getline(b, line);) {
        const auto it = old.find(line);
        if (it != old.end())
            old.erase(it);
        else
            added.push_back(line);
    }
    return added;
}

bool HintMarksAnyHas(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// The top tool of the window's stack as a one-click tool, null for another.
template <class T>
T* HintMarksTop(ScoreSession& s)
{
    return dynamic_cast<T*>(s.Score().GetCurrentTool());
}

// The screen point of the hint window's corner.
QPoint HintCorner(const HelpWinHolder& hint)
{
    const RECT r = GetWindowRect(hint.Window()->Handle());
    return QPoint(r.left, r.top);
}

class HintMarksTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        AppSettings::_showMouseHelp = true;
    }
};

} // namespace

TEST_F(HintMarksTest, OneClickToolsShowTheirHintBesideThePointerWhateverTheMouseHelpSetting)
{
    struct Case
    {
        const char* command;
        bool mouseHelp;
        const char* text;
        bool follows;   // the hint moves with the mouse
    };
    const Case cases[] = {
        {"PushInsertBarlineTool", true, "Leftclick: insert barline\nrightclick or [Esc]: cancel", true},
        {"PushInsertBarlineTool", false, "Leftclick: insert barline\nrightclick or [Esc]: cancel", true},
        {"PushDividePieceTool", true, "Leftclick on barline: divide piece, rightclick or [Esc]: cancel", true},
        {"PushDeleteBarlineTool", true, "Leftclick on barline: delete barline, rightclick or [Esc]: cancel", false},
    };
    for (const Case& c : cases) {
        std::string text, stackAfter;
        bool visible = false, goneAfterEscape = false;
        QPoint corner1, corner2, expected2;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f", "c d e f"}), [&](ScoreSession& s) {
            AppSettings::_showMouseHelp = c.mouseHelp;
            s.Window().ExecuteCommand(c.command);
            auto* tool = HintMarksTop<OneClickTool>(s);
            ASSERT_NE(tool, nullptr) << s.Stack();
            text = tool->Text();
            visible = tool->IsVisible();
            const QPoint p1 = s.At(1, 0.5, 4), p2 = s.At(2, 0.5, 2);
            s.Move(p1, Qt::NoButton);
            corner1 = HintCorner(*tool);
            s.Move(p2, Qt::NoButton);
            corner2 = HintCorner(*tool);
            expected2 = s.Widget()->mapToGlobal(p2) + QPoint(16, 16);
            HWND hint = tool->Window()->Handle();
            s.Key(Qt::Key_Escape);
            stackAfter = s.Stack();
            goneAfterEscape = !IsWindow(hint);
        })) << c.command;
        SCOPED_TRACE(c.command);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(visible);
        if (c.follows) {
            EXPECT_EQ(corner2, expected2);
        } else {
            EXPECT_EQ(corner1, corner2);
        }
        EXPECT_TRUE(goneAfterEscape) << stackAfter;
    }
}

TEST_F(HintMarksTest, TheBarlineSelectorMarksTheBarlineUnderThePointerUntilItGoes)
{
    int markedOver2 = -2, markedOver3 = -2, markedAfterRightClick = -2;
    std::vector<std::string> markLines;
    bool redrawnOnChange = false;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f", "c d e f", "c d e f"}), [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        const std::string plain = HintMarksPageDrawing(s.GetDoc());
        s.Window().ExecuteCommand("PushDeleteBarlineTool");
        s.Move(s.At(2, 0.03, 4), Qt::NoButton);
        markedOver2 = piece._marks.cursor.barLine;
        markLines = HintMarksAddedLines(plain, HintMarksPageDrawing(s.GetDoc()));
        auto* selector = HintMarksTop<TBarlineSelector>(s);
        ASSERT_NE(selector, nullptr);
        s.Move(s.At(2, 0.02, 4), Qt::NoButton);
        s.Move(s.At(2, 0.97, 4), Qt::NoButton);
        markedOver3 = piece._marks.cursor.barLine;
        redrawnOnChange = markedOver3 != markedOver2;
        s.Click(s.At(1, 0.5, 4), Qt::RightButton);
        markedAfterRightClick = piece._marks.cursor.barLine;
    }));
    EXPECT_EQ(markedOver2, 2);
    EXPECT_EQ(markedOver3, 3);
    EXPECT_TRUE(redrawnOnChange);
    EXPECT_EQ(markedAfterRightClick, -1);
    // The mark is one filled band over the barline, in the cursor's grey.
    ASSERT_EQ(markLines.size(), 1u) << (markLines.empty() ? "" : markLines.front());
    EXPECT_TRUE(HintMarksAnyHas(markLines, "fill ")) << markLines.front();
    EXPECT_TRUE(HintMarksAnyHas(markLines, ColorText(0xE6E6E6))) << markLines.front();
}

TEST_F(HintMarksTest, DeletingTheMarkedBarlineTakesTheMarkAwayAndIsOneUndoStep)
{
    int markAfter = -2, steps = 0;
    std::string before, after, undone;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f", "c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        before = s.Oxel();
        s.Window().ExecuteCommand("PushDeleteBarlineTool");
        s.Move(s.At(1, 0.03, 4), Qt::NoButton);
        s.Click(s.At(1, 0.03, 4));
        markAfter = s.GetPiece()._marks.cursor.barLine;
        after = s.Oxel();
        steps = TheUndoManager().UndoCount();
        s.Window().ExecuteCommand("Undo");
        undone = s.Oxel();
    }));
    EXPECT_EQ(markAfter, -1);
    EXPECT_EQ(steps, 1);
    EXPECT_NE(after, before);
    EXPECT_EQ(undone, before);
}

TEST_F(HintMarksTest, TheCopyWizardMarksSourceAndTargetAndClearsThemWhenItIsGivenUp)
{
    const Event *slot0AfterHover = nullptr, *slot0AfterClick = nullptr, *slot1AfterHover = nullptr;
    const Event *slot0After = reinterpret_cast<const Event*>(1), *slot1After = reinterpret_cast<const Event*>(1);
    const Event *first = nullptr, *third = nullptr;
    std::vector<std::string> markLines;
    std::string hintText;
    bool hintVisible = false, hintHidden = false;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        Voice* voice = s.GetPiece().GetVoice(0);
        voice->SetSyllableText(s.EventAt(0, 0), "la", 0);
        s.Score().ReformatActivePiece();
        first = s.EventAt(0, 0);
        third = s.EventAt(0, 2);
        std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("LyricsCopyWizard", &s.GetDoc()));
        auto* wizard = static_cast<TCopyWizard*>(tool.get());
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(wizard);
        hintText = wizard->Text();
        hintVisible = wizard->IsVisible();
        const std::string plain = HintMarksPageDrawing(s.GetDoc());
        s.Move(s.AtEvent(0, 0, 4), Qt::NoButton);
        slot0AfterHover = MarkedEventSlot(&s.GetPiece(), 0);
        s.Click(s.AtEvent(0, 0, 4));
        slot0AfterClick = MarkedEventSlot(&s.GetPiece(), 0);
        s.Move(s.AtEvent(0, 2, 4), Qt::NoButton);
        slot1AfterHover = MarkedEventSlot(&s.GetPiece(), 1);
        markLines = HintMarksAddedLines(plain, HintMarksPageDrawing(s.GetDoc()));
        s.Score().SetBaseTool(old);
        slot0After = MarkedEventSlot(&s.GetPiece(), 0);
        slot1After = MarkedEventSlot(&s.GetPiece(), 1);
        hintHidden = !wizard->IsVisible();
        EXPECT_TRUE(s.GetPiece()._marks.markedEvents.empty());
    }));
    EXPECT_EQ(hintText, TCopyWizard::LyricsHint());
    EXPECT_TRUE(hintVisible);
    EXPECT_TRUE(hintHidden);
    EXPECT_EQ(slot0AfterHover, first);
    EXPECT_EQ(slot0AfterClick, first);
    EXPECT_EQ(slot1AfterHover, third);
    EXPECT_EQ(slot0After, nullptr);
    EXPECT_EQ(slot1After, nullptr);
    // Source and target each show as a framed band in the colour of their slot.
    EXPECT_TRUE(HintMarksAnyHas(markLines, ColorText(0x780000)));
    EXPECT_TRUE(HintMarksAnyHas(markLines, ColorText(0xF03250)));
}

TEST_F(HintMarksTest, OnlyTheLyricsWizardAndTheLyricsCommandsToolShowAHintAndOnlyWithMouseHelp)
{
    struct Case
    {
        const char* what;
        bool mouseHelp;
        bool expected;
    };
    for (const Case& c : {Case{"lyrics wizard", true, true}, Case{"lyrics wizard", false, false},
                          Case{"chord wizard", true, false}, Case{"lyrics command tool", true, true},
                          Case{"lyrics command tool", false, false}, Case{"lyrics palette tool", true, false}}) {
        bool shown = true;
        std::string text;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            AppSettings::_showMouseHelp = c.mouseHelp;
            const std::string what = c.what;
            if (what == "lyrics wizard" || what == "chord wizard") {
                std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed(
                    what == "lyrics wizard" ? "LyricsCopyWizard" : "ChordCopyWizard", &s.GetDoc()));
                Tool* old = s.Score().GetBaseTool();
                s.Score().SetBaseTool(tool.get());
                auto* wizard = static_cast<TCopyWizard*>(tool.get());
                s.Move(s.AtEvent(0, 1, 4), Qt::NoButton);
                shown = wizard->IsVisible();
                text = wizard->Text();
                s.Score().SetBaseTool(old);
            } else {
                TLyricsTool tool(&s.GetDoc(), what == "lyrics command tool");
                ClickInfo click(&s.GetDoc(), 10, 10);
                ToolResult result;
                tool.OnMouseMove(result, click, 0);
                shown = tool.IsVisible();
                text = tool.Text();
            }
        })) << c.what;
        EXPECT_EQ(shown, c.expected) << c.what << " help " << c.mouseHelp;
        if (c.expected && std::string(c.what) == "lyrics command tool") {
            EXPECT_EQ(text, "Lyrics");
        }
    }
}

TEST_F(HintMarksTest, TheHintWindowPaintsItsLinesOnItsYellowGround)
{
    // The picture is kept in the temporary folder for a look by eye.
    const std::string path = (std::filesystem::temp_directory_path() / "tavrin_hint_window.png").string();
    std::string error;
    bool written = false;
    QImage image;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        s.Window().ExecuteCommand("PushInsertBarlineTool");
        auto* tool = HintMarksTop<OneClickTool>(s);
        ASSERT_NE(tool, nullptr);
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels = GrabWindowPixels(tool->Window()->Handle(), width, height);
        if (width > 0 && height > 0) {
            QImage grabbed(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    grabbed.setPixel(x, y, pixels[static_cast<size_t>(y * width + x)]);
            written = grabbed.save(QString::fromStdString(path));
            image = grabbed;
        }
        if (!written)
            error = "no picture of the hint window";
        s.Key(Qt::Key_Escape);
    }));
    ASSERT_TRUE(written) << error;
    ASSERT_FALSE(image.isNull());
    // The ground is the hint's light yellow; some pixels carry the dark red text.
    int ground = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() == 255 && c.green() == 239 && c.blue() == 190)
                ++ground;
            else if (c.red() > c.green() + 40 && c.green() < 120)
                ++ink;
        }
    EXPECT_GT(ground, image.width() * image.height() / 2);
    EXPECT_GT(ink, 20);
}
