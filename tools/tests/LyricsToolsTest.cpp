// LyricsToolsTest.cpp: lyrics typed with the lyrics tool in the score window:
// syllable by syllable from note to note, one undo step per syllable, every
// step undone and redone byte for byte.
#include "tools/LyricsTools.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "Lib/QtKeyMap.h"
#include "core/app/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "notation/Syllable.h"
#include "text/TextBase.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The syllables of one lyric line over the events of a bar.
std::vector<std::string> LineOf(ScoreSession& s, int bar, int count, int line = 0)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(s.EventAt(bar, i)->GetLyricText(line));
    return out;
}

class LyricsToolsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        AppSettings::_lyricsSkipRests = true;
        ToolWindowFixture::TearDown();
    }

    // What a run of typing left: the trace of the whole edit (undone and
    // redone step by step) and what `look` read while the editor was open.
    struct Typed
    {
        EditTrace trace;
        std::string stack;
        std::vector<std::string> syllables;
    };

    // Clicks under the first note of bar 0 with the palette's lyrics tool,
    // runs `keys`, reads the first `count` syllables of line `line` after the
    // editor was left with Enter, then undoes every step and redoes them.
    Typed WithLyricsTool(const std::string& score, const std::function<void(ScoreSession&)>& keys, int count = 4,
                         int line = 0)
    {
        Typed out;
        const bool looked = Run(score, [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            TheUndoManager().Clear();
            std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("LyricsTool", &doc));
            s.Score().SetBaseTool(tool.get());
            out.trace.before = s.Oxel();
            out.trace.bytesBefore = DocBytes(doc);
            Event* first = s.EventAt(0, 0);
            // Under the staff, where the lyrics go.
            s.Click(s.AtBar(0, first->_xPos + first->_xShift + first->_dxUser, 400));
            keys(s);
            out.stack = s.Stack();
            s.Key(Qt::Key_Return);
            QApplication::processEvents();
            out.syllables = LineOf(s, 0, count, line);
            out.trace.after = s.Oxel();
            out.trace.bytesAfter = DocBytes(doc);
            out.trace.steps = TheUndoManager().UndoCount();
            out.trace.captions = TheUndoManager().GetUndoNames();
            while (TheUndoManager().CanUndo())
                TheUndoManager().Undo();
            out.trace.undone = s.Oxel();
            out.trace.bytesUndone = DocBytes(doc);
            while (TheUndoManager().CanRedo())
                TheUndoManager().Redo();
            out.trace.redone = s.Oxel();
            out.trace.bytesRedone = DocBytes(doc);
            s.Score().ClearBaseTool();
        });
        EXPECT_TRUE(looked);
        return out;
    }

    static void Type(ScoreSession& s, const char* text) { QTest::keyClicks(s.Widget(), text); }
    // A key with Ctrl (and Shift) held, as the tools read the keys' state.
    void CtrlKey(ScoreSession& s, Qt::Key key, Qt::KeyboardModifiers more = {})
    {
        _ui.ctrl = true;
        _ui.shift = (more & Qt::ShiftModifier) != 0;
        QTest::keyClick(s.Widget(), key, Qt::ControlModifier | more);
        _ui.ctrl = false;
        _ui.shift = false;
    }
};

} // namespace

TEST_F(LyricsToolsTest, HyphensAndSpacesMoveFromNoteToNoteOneStepPerSyllable)
{
    const Typed out = WithLyricsTool(VoiceScore({"c d e f", "g a b c"}), [](ScoreSession& s) { Type(s, "Hal-le-lu ja"); });
    EXPECT_EQ(out.syllables, (std::vector<std::string>{"Hal-", "le-", "lu", "ja"}));
    EXPECT_EQ(out.stack, "Tool => TLyricEditor  Stack=[TLyricEditor, TLyricsTool]");
    EXPECT_EQ(out.trace.steps, 4);
    EXPECT_NE(out.trace.captions.find("Edit lyrics"), std::string::npos) << out.trace.captions;
    EXPECT_NE(out.trace.after.find("Hal"), std::string::npos) << VoicePart(out.trace.after);
    ExpectUndoAndRedoExact(out.trace);
}

TEST_F(LyricsToolsTest, SpaceAtTheEndAddsNoBlankCtrlSpaceDoes)
{
    struct Case
    {
        const char* name;
        std::function<void(ScoreSession&)> keys;
        std::vector<std::string> syllables;
    };
    const Case cases[] = {
        {"space", [](ScoreSession& s) { Type(s, "a b"); }, {"a", "b", "", ""}},
        {"two spaces", [](ScoreSession& s) { Type(s, "a  b"); }, {"a", "", "b", ""}},
        {"ctrl space",
         [this](ScoreSession& s) {
             Type(s, "a");
             CtrlKey(s, Qt::Key_Space);
             Type(s, "b");
         },
         {"a~b", "", "", ""}},
        {"tab and back",
         [this](ScoreSession& s) {
             Type(s, "a");
             s.Key(Qt::Key_Tab);
             Type(s, "b");
             CtrlKey(s, Qt::Key_Left);
             Type(s, "c");
         },
         {"ac", "b", "", ""}},
    };
    for (const Case& c : cases) {
        const Typed out = WithLyricsTool(VoiceScore({"c d e f"}), c.keys);
        EXPECT_EQ(out.syllables, c.syllables) << c.name;
        ExpectUndoAndRedoExact(out.trace);
    }
}

TEST_F(LyricsToolsTest, RestsAndTiedNotesArePassedOverWhenTheSettingAsksForIt)
{
    struct Case
    {
        const char* name;
        bool skipRests;
        const char* bar;
        const char* typed;
        std::vector<std::string> syllables;
    };
    const Case cases[] = {
        {"hyphen before a rest", true, "c p d e", "a-b", {"a-", "-", "b", ""}},
        {"rest takes the syllable", false, "c p d e", "a-b", {"a-", "b", "", ""}},
        {"space passes a rest", true, "c p d e", "a b", {"a", "", "b", ""}},
        {"extender over a tie", true, "c d~ d e", "a b_c", {"a", "b_", "_", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Typed out = WithLyricsTool(VoiceScore({c.bar}), [&](ScoreSession& s) {
            AppSettings::_lyricsSkipRests = c.skipRests;
            Type(s, c.typed);
        });
        EXPECT_EQ(out.syllables, c.syllables) << c.name;
        ExpectUndoAndRedoExact(out.trace);
    }
}

TEST_F(LyricsToolsTest, LinesAreReachedWithUpAndDownButNotPastTheTwentieth)
{
    int lastLine = -1;
    const Typed out = WithLyricsTool(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        Type(s, "one");
        s.Key(Qt::Key_Down);
        Type(s, "two");
        for (int i = 0; i < 25; ++i)
            s.Key(Qt::Key_Down);
        if (auto* editor = dynamic_cast<TLyricEditor*>(s.Score().GetCurrentTool()))
            lastLine = editor->Line();
        for (int i = 0; i < 18; ++i)
            s.Key(Qt::Key_Up);
    });
    EXPECT_EQ(lastLine, TLyricEditor::kMaxLines - 1);
    EXPECT_EQ(out.syllables[0], "one");
    ExpectUndoAndRedoExact(out.trace);
}

TEST_F(LyricsToolsTest, NumberPadPlusCopiesTheLineAboveAndSwallowsItsCharacter)
{
    std::vector<std::string> second;
    const Typed out = WithLyricsTool(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        Type(s, "la li lo");
        CtrlKey(s, Qt::Key_Home);
        s.Key(Qt::Key_Down);
        QTest::keyClick(s.Widget(), Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(s.Widget(), Qt::Key_Plus, Qt::KeypadModifier);
        Type(s, "x");
        second = LineOf(s, 0, 3, 1);
    });
    // The first plus copies "la" and moves on; the second copies "li"; "x" ends the third.
    EXPECT_EQ(second[0], "la");
    EXPECT_EQ(second[1], "li");
    EXPECT_EQ(out.syllables, (std::vector<std::string>{"la", "li", "lo", ""}));
    ExpectUndoAndRedoExact(out.trace);
}

TEST_F(LyricsToolsTest, NumberPadPlusOnTheFirstLineTypesAPlus)
{
    const Typed out = WithLyricsTool(VoiceScore({"c d e f"}),
                                     [](ScoreSession& s) { QTest::keyClick(s.Widget(), Qt::Key_Plus, Qt::KeypadModifier); });
    EXPECT_EQ(out.syllables[0], "+");
}

TEST_F(LyricsToolsTest, CtrlVPastesTheWholeTextAsOneStep)
{
    const Typed out = WithLyricsTool(VoiceScore({"c d e f"}), [this](ScoreSession& s) {
        Type(s, "xy");
        TheTextClipboard().Set("Glo- ri- a tibi", "");
        CtrlKey(s, Qt::Key_V);
    });
    EXPECT_EQ(out.syllables, (std::vector<std::string>{"Glo-", "ri-", "a", "tibi"}));
    EXPECT_EQ(out.trace.steps, 1);
    EXPECT_EQ(out.trace.captions.find("Edit lyrics"), std::string::npos) << out.trace.captions;
    EXPECT_NE(out.trace.captions.find("Paste lyrics"), std::string::npos) << out.trace.captions;
    ExpectUndoAndRedoExact(out.trace);
}

TEST_F(LyricsToolsTest, VerseNumberAndHyphenWithCtrl)
{
    const Typed out = WithLyricsTool(VoiceScore({"c d e f"}), [this](ScoreSession& s) {
        Type(s, "Sun");
        // The key with code 191: "#" on a German keyboard, "/" on an English one.
        CtrlKey(s, CurrentKeyLayout() == KeyLayout::German ? Qt::Key_NumberSign : Qt::Key_Slash);
        CtrlKey(s, Qt::Key_Minus);
        Type(s, "ny");
    });
    // A hyphen inside a syllable is escaped in the lyric text.
    EXPECT_EQ(out.syllables[0], "1.&Sun\\-ny");
    EXPECT_EQ(out.syllables[1], "");
    ExpectUndoAndRedoExact(out.trace);
}

TEST_F(LyricsToolsTest, OpenedAndLeftWithoutTypingLeavesNoStep)
{
    const Typed out = WithLyricsTool(VoiceScore({"c d e f"}), [](ScoreSession& s) {
        s.Key(Qt::Key_Tab);
        s.Key(Qt::Key_Tab);
    });
    EXPECT_EQ(out.trace.steps, 0) << out.trace.captions;
    EXPECT_TRUE(out.trace.bytesAfter == out.trace.bytesBefore);
}

TEST_F(LyricsToolsTest, TwoVersesAreDrawnAndTheEditedSyllableWithThem)
{
    // With TAVRIN_SHOT_DIR set the window is saved as pictures to look at.
    const char* folder = std::getenv("TAVRIN_SHOT_DIR");
    const auto shot = [&](ScoreSession& s, const char* name) {
        QApplication::processEvents();
        const QImage image = s.Widget()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (folder)
            image.save(QString::fromStdString(std::string(folder) + "/" + name));
    };
    const Typed out = WithLyricsTool(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        Type(s, "Al-le mei-ne Ent-chen ");
        CtrlKey(s, Qt::Key_Home);
        s.Key(Qt::Key_Down);
        Type(s, "schwim-men auf dem See, schwim");
        shot(s, "lyrics-editing.png");
    }, 4, 1);
    EXPECT_EQ(out.syllables, (std::vector<std::string>{"schwim-", "men", "auf", "dem"}));
    ExpectUndoAndRedoExact(out.trace);
}

namespace {

// The window point a little above the baseline of line `line` of event
// `index` in bar 0, in the middle of its syllable.
QPoint SyllablePoint(ScoreSession& s, int index, int line)
{
    Event* e = s.EventAt(0, index);
    const LyricsLineSettings& settings = *e->GetVoice()->_pLyricSettings;
    const int y = e->_pLyrics->_yOffset + settings._toplineDist + settings._baselineSkip * line - 80;
    return s.AtBar(0, e->_xPos + e->_xShift + e->_dxUser + e->GetCenterX(), y);
}

} // namespace

class LyricMoverTest : public LyricsToolsTest
{
protected:
    // Types two verses with the lyrics tool, then runs `body` with the tool
    // still the base tool; the trace covers what `body` did.
    EditTrace AfterTwoVerses(const std::function<void(ScoreSession&)>& body, std::string* stack = nullptr)
    {
        EditTrace out;
        const bool looked = Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("LyricsTool", &doc));
            s.Score().SetBaseTool(tool.get());
            Event* first = s.EventAt(0, 0);
            s.Click(s.AtBar(0, first->_xPos + first->_xShift + first->_dxUser, 400));
            Type(s, "la li lo lu");
            CtrlKey(s, Qt::Key_Home);
            s.Key(Qt::Key_Down);
            Type(s, "mi mo");
            s.Key(Qt::Key_Return);
            QApplication::processEvents();
            TheUndoManager().Clear();
            out.before = s.Oxel();
            out.bytesBefore = DocBytes(doc);
            body(s);
            QApplication::processEvents();
            if (stack)
                *stack = s.Stack();
            RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
            s.Score().ClearBaseTool();
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

TEST_F(LyricMoverTest, AClickOnASyllableOpensItForTyping)
{
    std::string stack;
    std::string typed;
    const EditTrace out = AfterTwoVerses([&](ScoreSession& s) {
        s.Click(SyllablePoint(s, 1, 1));
        stack = s.Stack();
        Type(s, "x");
        typed = s.EventAt(0, 1)->GetLyricText(1);
        s.Key(Qt::Key_Escape);
    });
    EXPECT_EQ(stack, "Tool => TLyricEditor  Stack=[TLyricEditor, TLyricsTool]");
    EXPECT_EQ(typed, "mox");
    EXPECT_EQ(out.steps, 1);
    EXPECT_EQ(out.captions, "Edit lyrics");
    ExpectUndoAndRedoExact(out);
}

TEST_F(LyricMoverTest, ADragMovesNothingUntilVChoosesTheVerticalMode)
{
    int topBefore = 0, topStill = 0, topMoved = 0;
    const EditTrace out = AfterTwoVerses([&](ScoreSession& s) {
        const LyricsLineSettings& settings = *s.EventAt(0, 0)->GetVoice()->_pLyricSettings;
        topBefore = settings._toplineDist;
        const QPoint at = SyllablePoint(s, 0, 0);
        s.Press(at);
        s.Move(at + QPoint(0, 12));
        topStill = settings._toplineDist;
        s.Key(Qt::Key_V);
        s.Move(at + QPoint(0, 20));
        s.Release(at + QPoint(0, 20));
        topMoved = settings._toplineDist;
    });
    EXPECT_EQ(topStill, topBefore);
    EXPECT_GT(topMoved, topBefore);
    EXPECT_EQ(out.captions, "Lyrics-Verschiebung");
    ExpectUndoAndRedoExact(out);
}

TEST_F(LyricMoverTest, WithShiftTheFirstThreeTenthsOfAMillimetreDecide)
{
    struct Case
    {
        int dx, dy;
        int mode;
    };
    // Page units from the press; the window's pixels are too coarse for them.
    const Case cases[] = {{30, 0, TLyricMover::kUndecided}, {31, 0, TLyricMover::kHorizontal},
                          {31, 31, TLyricMover::kVertical}, {-31, 5, TLyricMover::kHorizontal},
                          {0, -30, TLyricMover::kUndecided}};
    AfterTwoVerses([&](ScoreSession& s) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
            TLyricMover mover(&s.GetDoc(), s.EventAt(0, 2), 0, CPoint(5000, 5000), true);
            mover.DiscardCommand();
            ClickInfo click(&s.GetDoc(), 0, 0);
            click._docPoint = CPoint(5000 + c.dx, 5000 + c.dy);
            ToolResult result;
            mover.OnMouseMove(result, click, MK_LBUTTON);
            EXPECT_EQ(mover.GetMode(), c.mode);
            // Back to where it started: nothing stays moved.
            click._docPoint = CPoint(5000, 5000);
            mover.OnMouseMove(result, click, MK_LBUTTON);
        }
    });
}

TEST_F(LyricMoverTest, TheLyricsMenuDeletesTheEventsLyricsAsOneStep)
{
    QStringList labels;
    std::string stack;
    std::string left;
    const EditTrace out = AfterTwoVerses([&](ScoreSession& s) {
        const QPoint at = SyllablePoint(s, 1, 0);
        AnswerNextMenu("Delete lyrics", &labels);
        s.Press(at, Qt::RightButton);
        stack = s.Stack();
        s.Release(at, Qt::RightButton);
        QApplication::processEvents();
        left = s.EventAt(0, 1)->GetLyricText(0) + "|" + s.EventAt(0, 1)->GetLyricText(1);
    });
    EXPECT_EQ(stack, "Tool => TLyricsChanger  Stack=[TLyricsChanger, TLyricsTool]");
    EXPECT_EQ(labels, (QStringList{"Delete lyrics", "Generate verse numbers", "Delete verse numbers", "left aligned"}));
    EXPECT_EQ(left, "|");
    EXPECT_EQ(out.captions, "Delete lyrics");
    ExpectUndoAndRedoExact(out);
}

TEST_F(LyricMoverTest, VerseNumbersAndLeftAlignmentFromTheMenu)
{
    for (const char* entry : {"Generate verse numbers", "left aligned"}) {
        SCOPED_TRACE(entry);
        std::string text;
        const EditTrace out = AfterTwoVerses([&](ScoreSession& s) {
            AnswerNextMenu(entry);
            s.Click(SyllablePoint(s, 0, 0), Qt::RightButton);
            QApplication::processEvents();
            text = s.EventAt(0, 0)->GetLyricText(1);
        });
        EXPECT_EQ(out.captions, entry);
        if (std::string(entry) == "Generate verse numbers") {
            EXPECT_EQ(text, "2.&mi");
        }
        ExpectUndoAndRedoExact(out);
    }
}

namespace {

// The lines of the page's drawing that show the text `text` (the lyrics are
// drawn a character at a time).
std::vector<std::string> LyricMoverTextLines(ScoreSession& s, const std::string& text)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    s.GetDoc().PaintPage(dc, 0);
    std::istringstream in(dc.Text());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("text \"" + text + "\" ", 0) == 0)
            lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(LyricMoverTest, TheSyllablesTheMoverWouldMoveAreDrawnHighlightedUntilItGoes)
{
    int still = -1, vertical = -1, horizontal = -1, after = -1;
    const Event* marked = nullptr;
    std::vector<std::string> plain, highlighted, released;
    TLyricMover::_horizontalSubMode = 1;
    AfterTwoVerses([&](ScoreSession& s) {
        Voice* voice = s.EventAt(0, 0)->GetVoice();
        plain = LyricMoverTextLines(s, "m");
        const QPoint at = SyllablePoint(s, 0, 0);
        s.Press(at);
        still = voice->_lyricMoverMark.scope;
        marked = voice->_lyricMoverMark.event;
        s.Key(Qt::Key_V);
        vertical = voice->_lyricMoverMark.scope;
        s.Key(Qt::Key_H);
        horizontal = voice->_lyricMoverMark.scope;
        highlighted = LyricMoverTextLines(s, "m");
        s.Release(at);
        after = voice->_lyricMoverMark.scope;
        released = LyricMoverTextLines(s, "m");
    });
    EXPECT_EQ(still, Voice::LyricMoverMark::kSyllable);
    EXPECT_EQ(vertical, Voice::LyricMoverMark::kVoice);
    EXPECT_EQ(horizontal, Voice::LyricMoverMark::kEvent);
    EXPECT_EQ(after, Voice::LyricMoverMark::kNone);
    // "mi" and "mo" of the second verse: the first note's syllable takes the
    // highlight colour while the whole note's syllables would move, the next
    // note's does not, and both are plain again after the release.
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(highlighted.size(), 2u);
    EXPECT_EQ(plain[0].find("color="), std::string::npos) << plain[0];
    EXPECT_NE(highlighted[0].find("color="), std::string::npos) << highlighted[0];
    EXPECT_EQ(highlighted[1], plain[1]);
    EXPECT_EQ(released, plain);
    EXPECT_NE(marked, nullptr);
}

namespace {

// The systems with their bars and places, each event's place, and its syllables with the ends of
// their links as the layout measured them.
std::string LaidOut(Piece& piece)
{
    std::ostringstream out;
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << s._firstBar << ".." << s._lastBar << " x " << s._x << " width " << s._width << " bounds "
            << s._boundsTop << ".." << s._boundsBottom << "\n";
    }
    for (const Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next) {
        out << "event " << e->_ibar << " x " << e->_xPos;
        for (int line = 0; line < e->GetLyricLineCount(); ++line)
            if (const Syllable* syl = e->GetSyllable(line))
                out << " '" << syl->ToText() << "' to " << syl->_x1 << (syl->_drawCont ? " carried" : "");
        out << "\n";
    }
    return out.str();
}

// A syllable under every note of the first voice, "la-" within a bar and "la" at its end, and the
// score formatted from scratch with them.
void SingLaUnderEveryNote(Doc& doc, Piece& piece)
{
    Voice& voice = *piece.GetVoice(0);
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        voice.SetSyllableText(e, e->_next && e->_next->_ibar == e->_ibar ? "la-" : "la", 0);
    voice.CountLyricLines();
    FormatFromScratch(doc, piece);
}

// What one stage of an edit left: the layouts the window was told, the score as laid out, the
// same after a format from scratch, and the syllables the stage's notes hold.
struct ToldStage
{
    std::string name, laidOut, fromScratch, syllable;
    std::vector<std::string> layouts;
};

// Takes a stage: the layouts told since the last one and the score as laid out, then formats the
// score from scratch and takes it again.
ToldStage TakeStage(const std::string& name, ScopedToldLines& told, Doc& doc, Piece& piece, std::string syllable)
{
    ToldStage st;
    st.name = name;
    st.layouts = told.Take();
    st.syllable = std::move(syllable);
    st.laidOut = LaidOut(piece);
    FormatFromScratch(doc, piece);
    st.fromScratch = LaidOut(piece);
    told.Take();
    return st;
}

// Every stage was laid out by its bars, never the whole piece, and stands as a format from
// scratch lays it out.
void ExpectToldAsAFormatFromScratch(const std::vector<ToldStage>& stages)
{
    for (const ToldStage& st : stages) {
        SCOPED_TRACE(st.name);
        EXPECT_FALSE(st.layouts.empty());
        for (const std::string& l : st.layouts)
            EXPECT_NE(l, "whole") << "the whole piece was laid out";
        EXPECT_EQ(st.laidOut, st.fromScratch);
    }
}

} // namespace

// Through the real window, in a score of several systems with a syllable under every note: a letter
// typed into a syllable of bar 21, the space that goes on to the next note, and Enter, which ends
// the editing, each lay out only the bars the syllable's links reach, and after each the score
// stands as a format from scratch lays it out.
TEST_F(LyricsToolsTest, KeysTypedIntoASyllableLayOutOnlyTheBarsItsLinksReachAsAFormatFromScratchDoes)
{
    std::vector<ToldStage> stages;
    const bool looked = Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        Piece& piece = s.GetPiece();
        SingLaUnderEveryNote(doc, piece);
        ASSERT_GT(piece.GetLayout().NumSystems(), 3);
        TheUndoManager().Clear();
        ScopedToldLines told;
        Event* sung = s.EventAt(20, 3);
        ASSERT_NE(sung, nullptr);
        TLyricEditor* editor = TLyricEditor::Open(&doc, sung, 0, false);
        ASSERT_NE(editor, nullptr);
        s.Score().PushTool(editor);
        const auto stage = [&](const std::string& name) {
            stages.push_back(TakeStage(name, told, doc, piece, sung->GetLyricText(0)));
        };
        Type(s, "n");
        stage("a letter");
        Type(s, " ");
        stage("the space to the next note");
        Type(s, "a");
        s.Key(Qt::Key_Return);
        QApplication::processEvents();
        stage("a letter and Enter");
        EXPECT_EQ(TheUndoManager().UndoCount(), 2);
    });
    ASSERT_TRUE(looked);
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].syllable, "lan");
    ExpectToldAsAFormatFromScratch(stages);
}

// Through the real window, in the same score of several systems: a syllable typed in a second line
// the voice had not, the arrow that goes on to the next note, Backspace at the start of its empty
// syllable back across to the one before, that syllable emptied letter by letter (the last of its
// line) and Enter; then the Undo and Redo of the steps. Each lays out only the bars the syllables'
// links reach (the new line takes room only in the system that holds it), and after each the score
// stands as a format from scratch lays it out.
TEST_F(LyricsToolsTest, ANewLineItsArrowsBackspaceAcrossAndItsEmptyingLayOutOnlyTheirBarsAsAFormatFromScratchDoes)
{
    std::vector<ToldStage> stages;
    int systemsWithTheNewLine = -1, lineCountAtTheEnd = -1, steps = -1;
    int bottomBefore = 0, bottomAfter = 0;
    const bool looked = Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        Piece& piece = s.GetPiece();
        SingLaUnderEveryNote(doc, piece);
        ASSERT_GT(piece.GetLayout().NumSystems(), 3);
        TheUndoManager().Clear();
        ScopedToldLines told;
        Event* sung = s.EventAt(20, 3);
        ASSERT_NE(sung, nullptr);
        const auto stage = [&](const std::string& name) {
            // The Undo and Redo put back the bars' events: the note is found again.
            const Event* at = s.EventAt(20, 3);
            stages.push_back(TakeStage(name, told, doc, piece, at ? at->GetLyricText(1) : std::string("(no note)")));
        };
        const auto bottom = [&] {
            const PieceLayout& l = piece.GetLayout();
            const int i = l.FindSystemOfBar(20);
            return i >= 0 ? l.GetSystem(i)->_boundsBottom : 0;
        };
        bottomBefore = bottom();
        TLyricEditor* editor = TLyricEditor::Open(&doc, sung, 1, false);
        ASSERT_NE(editor, nullptr);
        s.Score().PushTool(editor);
        Type(s, "mo");
        stage("a syllable in a new line");
        bottomAfter = bottom();
        const PieceLayout& layout = piece.GetLayout();
        systemsWithTheNewLine = 0;
        for (int i = 0; i < layout.NumSystems(); ++i) {
            const SystemLine& system = *layout.GetSystem(i);
            for (const Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
                if (e->_ibar >= system._firstBar && e->_ibar <= system._lastBar && e->GetSyllable(1)
                    && e->GetSyllable(1)->HasText()) {
                    ++systemsWithTheNewLine;
                    break;
                }
        }
        s.Key(Qt::Key_Right);
        stage("the arrow to the next note");
        s.Key(Qt::Key_Backspace);
        stage("Backspace at the start, back to the syllable before");
        s.Key(Qt::Key_Backspace);
        stage("a letter deleted");
        s.Key(Qt::Key_Backspace);
        stage("the syllable emptied");
        s.Key(Qt::Key_Return);
        QApplication::processEvents();
        stage("Enter");
        lineCountAtTheEnd = piece.GetVoice(0)->_lyricLineCount;
        steps = TheUndoManager().UndoCount();
        for (int k = 0; k < steps; ++k) {
            TheUndoManager().Undo();
            stage("Undo " + std::to_string(k + 1));
        }
        for (int k = 0; k < steps; ++k) {
            TheUndoManager().Redo();
            stage("Redo " + std::to_string(k + 1));
        }
    });
    ASSERT_TRUE(looked);
    EXPECT_EQ(systemsWithTheNewLine, 1);
    EXPECT_GT(bottomAfter, bottomBefore) << "the new line took no room";
    EXPECT_EQ(lineCountAtTheEnd, 1);
    EXPECT_GE(steps, 1);
    ASSERT_GE(stages.size(), 6u);
    EXPECT_EQ(stages[0].syllable, "mo");
    EXPECT_EQ(stages[3].syllable, "m");
    EXPECT_EQ(stages[4].syllable, "");
    ExpectToldAsAFormatFromScratch(stages);
}

// Through the real window: syllables pasted with Ctrl+V into the syllable open in bar 21 go to the
// notes from there on and end the editing; the paste, its Undo and its Redo each lay out only the
// bars from the first note to the one after the last (the links at both ends), as a format from
// scratch lays them out.
TEST_F(LyricsToolsTest, SyllablesPastedIntoTheOpenSyllableLayOutOnlyTheirBarsAsAFormatFromScratchDoes)
{
    std::vector<ToldStage> stages;
    const bool looked = Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        Piece& piece = s.GetPiece();
        SingLaUnderEveryNote(doc, piece);
        ASSERT_GT(piece.GetLayout().NumSystems(), 3);
        TheUndoManager().Clear();
        ScopedToldLines told;
        const auto stage = [&](const std::string& name) {
            std::string syllables;
            for (int bar = 20; bar <= 22; ++bar)
                for (int n = 0; n < 4; ++n)
                    if (const Event* e = s.EventAt(bar, n))
                        syllables += "[" + e->GetLyricText(0) + "]";
            stages.push_back(TakeStage(name, told, doc, piece, syllables));
        };
        TLyricEditor* editor = TLyricEditor::Open(&doc, s.EventAt(20, 3), 0, false);
        ASSERT_NE(editor, nullptr);
        s.Score().PushTool(editor);
        TheTextClipboard().Set("eins zwei- drei vier fuenf sechs", "");
        CtrlKey(s, Qt::Key_V);
        QApplication::processEvents();
        stage("the paste");
        EXPECT_EQ(TheUndoManager().UndoCount(), 1);
        TheUndoManager().Undo();
        stage("its Undo");
        TheUndoManager().Redo();
        stage("its Redo");
    });
    ASSERT_TRUE(looked);
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].syllable, "[la-][la-][la-][eins][zwei-][drei][vier][fuenf][sechs][la-][la-][la]");
    EXPECT_EQ(stages[1].syllable, "[la-][la-][la-][la][la-][la-][la-][la][la-][la-][la-][la]");
    EXPECT_EQ(stages[2].syllable, stages[0].syllable);
    ExpectToldAsAFormatFromScratch(stages);
}

// Through the real window, in the same score of several systems: Ctrl+Shift+Down moves the open
// syllable of the note that opens the third system (linked by hyphens to the note after it and,
// from the second system's end, to the note before it) and the note's
// other lines down a line, Ctrl+Shift+Up moves them back, and Enter ends the editing; then the
// Undo and Redo of the step. Each lays out only the bars the links of the note's lines reach, as
// they stood and as they stand, and after each the score stands as a format from scratch lays it out.
TEST_F(LyricsToolsTest, ANotesLinesMovedDownAndUpLayOutOnlyTheBarsTheirLinksReachAsAFormatFromScratchDoes)
{
    std::vector<ToldStage> stages;
    int lineAfterDown = -1, voiceLinesAfterDown = -1;
    const bool looked = Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        Piece& piece = s.GetPiece();
        SingLaUnderEveryNote(doc, piece);
        ASSERT_GT(piece.GetLayout().NumSystems(), 3);
        // The note that opens the third system, its syllable linked from the end of the second.
        const int bar = piece.GetLayout().GetSystem(2)->_firstBar;
        ASSERT_NE(s.EventAt(bar - 1, 3), nullptr);
        piece.GetVoice(0)->SetSyllableText(s.EventAt(bar - 1, 3), "la-", 0);
        FormatFromScratch(doc, piece);
        ASSERT_EQ(piece.GetLayout().GetSystem(2)->_firstBar, bar);
        TheUndoManager().Clear();
        ScopedToldLines told;
        const auto stage = [&](const std::string& name) {
            const Event* at = s.EventAt(bar, 0);
            std::string lines = "(no note)";
            if (at) {
                lines.clear();
                for (int line = 0; line < at->GetLyricLineCount(); ++line)
                    lines += "[" + at->GetLyricText(line) + "]";
            }
            stages.push_back(TakeStage(name, told, doc, piece, lines));
        };
        TLyricEditor* editor = TLyricEditor::Open(&doc, s.EventAt(bar, 0), 0, false);
        ASSERT_NE(editor, nullptr);
        s.Score().PushTool(editor);
        CtrlKey(s, Qt::Key_Down, Qt::ShiftModifier);
        if (auto* open = dynamic_cast<TLyricEditor*>(s.Score().GetCurrentTool()))
            lineAfterDown = open->Line();
        voiceLinesAfterDown = piece.GetVoice(0)->_lyricLineCount;
        stage("Ctrl+Shift+Down");
        CtrlKey(s, Qt::Key_Up, Qt::ShiftModifier);
        stage("Ctrl+Shift+Up");
        CtrlKey(s, Qt::Key_Down, Qt::ShiftModifier);
        stage("Ctrl+Shift+Down again");
        s.Key(Qt::Key_Return);
        QApplication::processEvents();
        stage("Enter");
        ASSERT_EQ(TheUndoManager().UndoCount(), 1);
        TheUndoManager().Undo();
        stage("Undo");
        TheUndoManager().Redo();
        stage("Redo");
    });
    ASSERT_TRUE(looked);
    EXPECT_EQ(lineAfterDown, 1);
    EXPECT_EQ(voiceLinesAfterDown, 2);
    ASSERT_EQ(stages.size(), 6u);
    EXPECT_EQ(stages[0].syllable, "[][la-]");
    EXPECT_EQ(stages[1].syllable, "[la-]");
    EXPECT_EQ(stages[3].syllable, "[][la-]");
    EXPECT_EQ(stages[4].syllable, "[la-]");
    EXPECT_EQ(stages[5].syllable, "[][la-]");
    ExpectToldAsAFormatFromScratch(stages);
}

// The lyrics tool's Ctrl with the number pad's + and - make every voice's lyrics larger or
// smaller, in a score of several systems with a syllable under every note. Every syllable is
// measured anew and every bar spaced anew, so the edit, its Undo and its Redo lay out the whole
// piece, each as a format from scratch does; the step keeps only the voices' lyric settings and
// their styles' fonts, less than one record of the document, and its Undo puts the document back
// byte for byte, its Redo as the edit left it.
TEST_F(LyricsToolsTest, TheLyricsSizeIsAStepOverTheLyricSettingsAloneAndLaysOutTheWholePiece)
{
    struct Case
    {
        const char* what;
        Qt::Key key;
    };
    const Case cases[] = {{"the lyrics made larger", Qt::Key_Plus}, {"the lyrics made smaller", Qt::Key_Minus}};
    const std::vector<std::string> whole[3] = {{"whole"}, {"whole"}, {"whole"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions;
        int stepSize = -1, systems = 0;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            Piece& piece = s.GetPiece();
            SingLaUnderEveryNote(doc, piece);
            systems = piece.GetLayout().NumSystems();
            std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("LyricsTool", &doc));
            s.Score().SetBaseTool(tool.get());
            TheUndoManager().Clear();
            bytesBefore = DocBytes(doc);
            ScopedToldLines told;
            CtrlKey(s, c.key, Qt::KeypadModifier);
            captions = TheUndoManager().GetUndoNames();
            if (const auto* step = TheUndoManager().NewestUndo())
                stepSize = step->GetSize();
            RecordEditUndoAndRedo(s, told, stages);
            s.Score().ClearBaseTool();
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(captions, "Change lyrics size");
        EXPECT_GT(stepSize, 0);
        EXPECT_LT(stepSize, static_cast<int>(bytesBefore.size())) << "the step keeps more than the document's record";
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, whole);
    }
}
