// TextSetterTest.cpp: new texts placed with a click in the score window: a
// staff text, a system text above the first staff, a page text away from the
// systems, a note's text, a metronome mark, a quick text chosen by letter;
// texts with content are one undo step at once, empty ones open the in-place
// editor, and an editor left empty leaves the document as it was.
#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/MBarText.h"
#include "text/QuickTexts.h"
#include "text/TextStyleManager.h"
#include "tools/BaseTool.h"
#include "tools/PaletteTools.h"
#include "tools/TextSetter.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

const std::vector<std::string> kTextSetterBars = {"c d e f", "g a b c"};

struct TextSetterOutcome : EditTrace
{
    std::string stackAfterPress, stackAfterRelease, stackAfter;
    std::string problem;
};

class TextSetterTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        AppSettings::_wdxTextAnchor = false;
        SelectionMode::_mode = 0;
        TTextSetter::MetronomeValue() = 4;
        AppSettings::_showMouseHelp = true;
        ToolWindowFixture::TearDown();
    }

    // With the setter `make` builds as the base tool (null: the window's own
    // base tool stays), runs `act`, ends any editing with a click into bar 1
    // and records undo and redo.
    TextSetterOutcome Place(const std::function<Tool*(ScoreSession&)>& make,
                            const std::function<void(ScoreSession&, TextSetterOutcome&)>& act,
                            const std::vector<std::string>& bars = kTextSetterBars)
    {
        TextSetterOutcome out;
        const bool looked = Run(VoiceScore(bars), [&](ScoreSession& s) {
            Tool* old = s.Score().GetBaseTool();
            std::unique_ptr<Tool> base(make ? make(s) : nullptr);
            if (base)
                s.Score().SetBaseTool(base.get());
            TheUndoManager().Clear();
            out.before = s.Oxel();
            out.bytesBefore = DocBytes(s.GetDoc());
            const size_t problems = _problems.Count();
            act(s, out);
            QApplication::processEvents();
            out.stackAfter = s.Stack();
            if (_problems.Count() > problems)
                out.problem = _problems.Newest();
            RecordEditAndUndo(out, s.GetDoc(), [&] { return s.Oxel(); });
            if (base)
                s.Score().SetBaseTool(old);
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

Tool* PaletteSetter(ScoreSession& s, const std::string& text, int anchor = 2)
{
    auto* setter = new TTextSetter(&s.GetDoc(), false, false, true);
    if (!text.empty())
        setter->SetPaletteText(text, setter->Style());
    setter->SetPaletteAnchor(anchor);
    return setter;
}

void TextSetterPressRelease(ScoreSession& s, QPoint p, TextSetterOutcome& out)
{
    s.Press(p);
    out.stackAfterPress = s.Stack();
    s.Release(p);
    out.stackAfterRelease = s.Stack();
}

// Ends an editing with a click into the middle of bar 1's staff.
void TextSetterClickAway(ScoreSession& s)
{
    s.Click(s.At(1, 0.5, 4));
}

// A point far below the last system: no staff near it.
QPoint TextSetterAwayFromStaves(ScoreSession& s)
{
    const QPoint staff = s.At(0, 0.5, 4);
    return QPoint(staff.x(), staff.y() + 400);
}

bool TextSetterHas(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// What the edit just ended (stage 0), the window's Undo of it (1) or its Redo (2) left: the
// layouts the window was told, and whether the score stands as a format from scratch lays it out.
struct ToldStage
{
    std::vector<std::string> layouts;
    bool matches = false;
    std::string difference;
};

ToldStage RecordToldStage(ScoreSession& s, ScopedToldLines& told, int stage)
{
    if (stage == 1)
        s.Window().ExecuteCommand("Undo");
    else if (stage == 2)
        s.Window().ExecuteCommand("Redo");
    QApplication::processEvents();
    ToldStage st;
    st.layouts = told.Take();
    Piece& piece = s.GetPiece();
    const std::string laidOut = PlacesText(piece);
    FormatFromScratch(s.GetDoc(), piece);
    const std::string fromScratch = PlacesText(piece);
    told.Take();
    st.matches = laidOut == fromScratch;
    st.difference = FirstDifference(laidOut, fromScratch);
    return st;
}

// The edit undone and the score laid out from scratch, so that the next case begins from the score
// as it stood.
void BackToTheScoreAsItStood(ScoreSession& s, ScopedToldLines& told)
{
    s.Window().ExecuteCommand("Undo");
    QApplication::processEvents();
    FormatFromScratch(s.GetDoc(), s.GetPiece());
    told.Take();
}

} // namespace

TEST_F(TextSetterTest, APaletteTextGoesIntoTheStaffOrAboveTheSystemAsOneStep)
{
    struct Case
    {
        const char* what;
        int step;               // the click's staff step
        const char* caption;
        const char* keyword;    // the Oxel line of the new text
    };
    const Case cases[] = {
        {"inside the staff", 4, "Add text to bar", "Stafftext"},
        {"above the first staff", 12, "Add systemtext to bar", "Systemtext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextSetterOutcome out = Place([](ScoreSession& s) { return PaletteSetter(s, "Allegro"); },
                                           [&](ScoreSession& s, TextSetterOutcome& o) {
                                               TextSetterPressRelease(s, s.At(0, 0.5, c.step), o);
                                           });
        EXPECT_TRUE(TextSetterHas(out.stackAfterPress, "TTextMover")) << out.stackAfterPress;
        EXPECT_FALSE(TextSetterHas(out.stackAfterRelease, "TTextMover")) << out.stackAfterRelease;
        EXPECT_TRUE(TextSetterHas(out.after, c.keyword)) << VoicePart(out.after);
        EXPECT_TRUE(TextSetterHas(out.after, "{Allegro}")) << VoicePart(out.after);
        EXPECT_EQ(out.captions, c.caption);
        EXPECT_EQ(out.steps, 1);
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(TextSetterTest, AnEmptyTextOpensTheEditorAndTypingMakesOneStep)
{
    struct Case
    {
        const char* what;
        std::function<QPoint(ScoreSession&)> at;
        const char* caption;
        const char* keyword;
    };
    const Case cases[] = {
        {"a staff text", [](ScoreSession& s) { return s.At(0, 0.5, 4); }, "Add text to bar", "Stafftext"},
        {"a system text", [](ScoreSession& s) { return s.At(0, 0.5, 12); }, "Add systemtext to bar", "Systemtext"},
        {"a page text", TextSetterAwayFromStaves, "Add text to page", "dolce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextSetterOutcome out = Place([](ScoreSession& s) { return PaletteSetter(s, ""); },
                                           [&](ScoreSession& s, TextSetterOutcome& o) {
                                               TextSetterPressRelease(s, c.at(s), o);
                                               QTest::keyClicks(s.Widget(), "dolce");
                                               TextSetterClickAway(s);
                                           });
        EXPECT_TRUE(TextSetterHas(out.stackAfterRelease, "TTextEditor")) << out.stackAfterRelease;
        EXPECT_FALSE(TextSetterHas(out.stackAfter, "TTextEditor")) << out.stackAfter;
        EXPECT_TRUE(TextSetterHas(out.after, c.keyword)) << out.after;
        EXPECT_TRUE(TextSetterHas(out.after, "dolce")) << out.after;
        EXPECT_EQ(out.captions, c.caption);
        EXPECT_EQ(out.steps, 1);
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(TextSetterTest, AnEditorLeftEmptyTakesTheNewTextOutAndRecordsNothing)
{
    for (bool page : {false, true}) {
        SCOPED_TRACE(page ? "page text" : "staff text");
        const TextSetterOutcome out = Place([](ScoreSession& s) { return PaletteSetter(s, ""); },
                                           [&](ScoreSession& s, TextSetterOutcome& o) {
                                               TextSetterPressRelease(s, page ? TextSetterAwayFromStaves(s) : s.At(0, 0.5, 4), o);
                                               TextSetterClickAway(s);
                                           });
        EXPECT_TRUE(TextSetterHas(out.stackAfterRelease, "TTextEditor")) << out.stackAfterRelease;
        EXPECT_EQ(out.steps, 0);
        EXPECT_EQ(out.bytesAfter, out.bytesBefore);
        EXPECT_EQ(out.after, out.before) << FirstDifference(out.before, out.after);
    }
}

TEST_F(TextSetterTest, TheTempoCommandMakesAMetronomeMarkOfTheChosenValue)
{
    struct Case
    {
        Qt::Key key;
        const char* text;
        const char* typed = "96";
    };
    // A mark left as the tool wrote it stays in the bar: its step too.
    for (const Case& c : {Case{Qt::Key_4, "\\note{4} = 96"}, Case{Qt::Key_5, "\\note{4.} = 96"},
                          Case{Qt::Key_2, "\\note{2} = 96"}, Case{Qt::Key_4, "\\note{4} = }", ""}}) {
        SCOPED_TRACE(c.text);
        std::string hint;
        const TextSetterOutcome out = Place(nullptr, [&](ScoreSession& s, TextSetterOutcome& o) {
            s.Window().ExecuteCommand("PushTempoSetterTool");
            auto* setter = dynamic_cast<TTextSetter*>(s.Score().GetCurrentTool());
            ASSERT_NE(setter, nullptr) << s.Stack();
            hint = setter->HintText();
            s.Key(c.key);
            TextSetterPressRelease(s, s.At(0, 0.3, 4), o);
            QTest::keyClicks(s.Widget(), c.typed);
            TextSetterClickAway(s);
        });
        EXPECT_EQ(hint, "Leftclick: create metronometext\nrightclick or [Esc]: Cancel\n2,4,8: set note value\n3,5,9: set "
                        "augmented note value");
        EXPECT_TRUE(TextSetterHas(out.stackAfterRelease, "TTextEditor")) << out.stackAfterRelease;
        EXPECT_FALSE(TextSetterHas(out.stackAfterRelease, "TTextSetter")) << out.stackAfterRelease;
        EXPECT_TRUE(TextSetterHas(out.after, c.text)) << VoicePart(out.after);
        EXPECT_EQ(out.captions, "Add metronome-mark to bar");
        EXPECT_EQ(out.steps, 1);
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(TextSetterTest, EscapeAndARightClickEndTheOneShotSetterWithoutAText)
{
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "right click");
        std::string during;
        const TextSetterOutcome out = Place(nullptr, [&](ScoreSession& s, TextSetterOutcome&) {
            s.Window().ExecuteCommand("PushTextSetterTool");
            during = s.Stack();
            if (escape)
                s.Key(Qt::Key_Escape);
            else
                s.Click(s.At(0, 0.5, 4), Qt::RightButton);
        });
        EXPECT_TRUE(TextSetterHas(during, "TTextSetter")) << during;
        EXPECT_FALSE(TextSetterHas(out.stackAfter, "TTextSetter")) << out.stackAfter;
        EXPECT_EQ(out.steps, 0);
        EXPECT_EQ(out.after, out.before);
    }
}

TEST_F(TextSetterTest, ALetterChoosesAQuickTextUnlessThePaletteGaveOne)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tset-quicktext.lua";
    {
        std::ofstream out(file);
        out << "text = {\n"
               "  {'f', 'Ausdruck', 1},\n"
               "  {'ff', 'Ausdruck', 1},\n"
               "  {'legato', 'Technik', 1},\n"
               "}\n";
    }
    ScopedQuickTextPath path(file.string());
    TheQuickTextIndex() = 0;
    std::string hintAfterF, hintAfterSpace;
    const TextSetterOutcome out = Place(nullptr, [&](ScoreSession& s, TextSetterOutcome& o) {
        s.Window().ExecuteCommand("PushTextSetterTool");
        auto* setter = dynamic_cast<TTextSetter*>(s.Score().GetCurrentTool());
        ASSERT_NE(setter, nullptr) << s.Stack();
        s.Key(Qt::Key_L);
        s.Key(Qt::Key_Space);
        hintAfterSpace = setter->HintText();
        s.Key(Qt::Key_L);
        hintAfterF = setter->HintText();
        TextSetterPressRelease(s, s.At(0, 0.5, 4), o);
    });
    EXPECT_EQ(hintAfterSpace, "Leftclick: create text, rightclick or [Esc]: cancel");
    EXPECT_EQ(hintAfterF, "Leftclick: set 'legato'\nA-Z: change text\nrightclick or [Esc]: cancel");
    EXPECT_FALSE(TextSetterHas(out.stackAfterRelease, "TTextSetter")) << out.stackAfterRelease;
    EXPECT_TRUE(TextSetterHas(out.after, "{legato}")) << VoicePart(out.after);
    EXPECT_EQ(out.captions, "Add text to bar");
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);

    // With a palette text the letters are left alone.
    ASSERT_TRUE(Run(VoiceScore(kTextSetterBars), [&](ScoreSession& s) {
        auto* setter = new TTextSetter(&s.GetDoc(), true, false, false);
        setter->SetPaletteText("Adagio", setter->Style());
        s.Score().PushTool(setter);
        s.Key(Qt::Key_L);
        EXPECT_FALSE(setter->HasQuickText());
        s.Score().PopTool();
    }));
    std::filesystem::remove(file);
}

TEST_F(TextSetterTest, ANoteTextNeedsANoteUnderTheClick)
{
    AppSettings::_wdxTextAnchor = true;
    SelectionMode::_mode = 0;
    const TextSetterOutcome onNote = Place([](ScoreSession& s) { return PaletteSetter(s, "pizz."); },
                                           [&](ScoreSession& s, TextSetterOutcome& o) {
                                               TextSetterPressRelease(s, s.AtEvent(0, 1, 12), o);
                                           });
    EXPECT_TRUE(TextSetterHas(onNote.after, "{pizz.}")) << VoicePart(onNote.after);
    EXPECT_EQ(onNote.captions, "Add text to note");
    EXPECT_EQ(onNote.steps, 1);
    ExpectUndoAndRedoExact(onNote);

    const TextSetterOutcome beside = Place([](ScoreSession& s) { return PaletteSetter(s, "pizz."); },
                                           [&](ScoreSession& s, TextSetterOutcome& o) {
                                               TextSetterPressRelease(s, s.At(0, 0.5, 4), o);
                                           },
                                           {"", ""});
    EXPECT_EQ(beside.steps, 0);
    EXPECT_EQ(beside.after, beside.before);
    EXPECT_EQ(beside.problem, "You did not click next to a note/rest.\nTavrin cannot set the anchor.");
}

TEST_F(TextSetterTest, ThePalettesTextButtonInstallsTheSetterInsteadOfTheStandIn)
{
    ASSERT_TRUE(Run(VoiceScore(kTextSetterBars), [&](ScoreSession& s) {
        std::unique_ptr<Tool> tool(MakePaletteBaseTool(kPalTextSetter, &s.GetDoc()));
        EXPECT_NE(dynamic_cast<TTextSetter*>(tool.get()), nullptr) << ToolClassName(tool.get());
    }));
}

TEST_F(TextSetterTest, ANewTextStandsWhereItWasClicked)
{
    // A second press at the same point takes the new text up again.
    for (int step : {4, 12}) {
        SCOPED_TRACE(step);
        std::string again;
        Place([](ScoreSession& s) { return PaletteSetter(s, "Allegro"); },
              [&](ScoreSession& s, TextSetterOutcome& o) {
                  const QPoint at = s.At(0, 0.5, step);
                  TextSetterPressRelease(s, at, o);
                  s.Score().ReformatActivePiece();
                  s.Press(at);
                  again = s.Stack();
                  s.Release(at);
              });
        EXPECT_TRUE(TextSetterHas(again, "TTextMover")) << again;
    }
}

TEST_F(TextSetterTest, RepeatedLettersStepThroughTheQuickTextsAndShiftStepsBack)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tset-quicktext-cycle.lua";
    {
        std::ofstream out(file);
        out << "text = {\n  {'f', 'Ausdruck', 1},\n  {'ff', 'Ausdruck', 1},\n  {'p', 'Ausdruck', 1},\n}\n";
    }
    ScopedQuickTextPath path(file.string());
    TheQuickTextIndex() = 0;
    std::vector<std::string> chosen;
    ASSERT_TRUE(Run(VoiceScore(kTextSetterBars), [&](ScoreSession& s) {
        s.Window().ExecuteCommand("PushTextSetterTool");
        auto* setter = dynamic_cast<TTextSetter*>(s.Score().GetCurrentTool());
        ASSERT_NE(setter, nullptr) << s.Stack();
        const auto press = [&](Qt::Key key, bool shift) {
            _ui.shift = shift;
            s.Key(key);
            _ui.shift = false;
            chosen.push_back(setter->HasQuickText() ? setter->QuickText()._text : "-");
        };
        press(Qt::Key_F, false);   // the entry at the current place fits
        press(Qt::Key_F, false);   // then the next one of the letter
        press(Qt::Key_F, false);   // round the end to the first
        press(Qt::Key_F, true);    // Shift: back, round the start
        press(Qt::Key_Q, false);   // no entry: the choice stays
        press(Qt::Key_P, false);
        s.Key(Qt::Key_Escape);
    }));
    EXPECT_EQ(chosen, (std::vector<std::string>{"f", "ff", "f", "ff", "ff", "p"}));
    std::filesystem::remove(file);
}

TEST_F(TextSetterTest, TheOneShotSetterShowsItsHintBesideThePointer)
{
    struct Case
    {
        const char* command;
        bool mouseHelp;
        const char* text;   // "" no hint window
    };
    const char* const textHint = "Leftclick: create text, rightclick or [Esc]: cancel";
    const char* const metronomeHint = "Leftclick: create metronometext\nrightclick or [Esc]: Cancel\n2,4,8: set note "
                                      "value\n3,5,9: set augmented note value";
    const Case cases[] = {
        {"PushTextSetterTool", true, textHint},
        {"PushTextSetterTool", false, ""},
        // The metronome's keys are told whatever the setting says.
        {"PushTempoSetterTool", true, metronomeHint},
        {"PushTempoSetterTool", false, metronomeHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.mouseHelp ? "" : " without mouse help"));
        std::string shown;
        bool visible = false, goneAfterEscape = true;
        QPoint corner, expected;
        ASSERT_TRUE(Run(VoiceScore(kTextSetterBars), [&](ScoreSession& s) {
            AppSettings::_showMouseHelp = c.mouseHelp;
            s.Window().ExecuteCommand(c.command);
            auto* setter = dynamic_cast<TTextSetter*>(s.Score().GetCurrentTool());
            ASSERT_NE(setter, nullptr) << s.Stack();
            visible = setter->IsVisible();
            shown = visible ? setter->Text() : std::string();
            const QPoint p = s.At(1, 0.5, 2);
            s.Move(p, Qt::NoButton);
            if (setter->Window()) {
                const RECT r = GetWindowRect(setter->Window()->Handle());
                corner = QPoint(r.left, r.top);
                expected = s.Widget()->mapToGlobal(p) + QPoint(16, 16);
                HWND hint = setter->Window()->Handle();
                s.Key(Qt::Key_Escape);
                goneAfterEscape = !IsWindow(hint);
            } else {
                s.Key(Qt::Key_Escape);
            }
        }));
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(visible, *c.text != '\0');
        if (*c.text) {
            EXPECT_EQ(corner, expected);
        }
        EXPECT_TRUE(goneAfterEscape);
    }
}

TEST_F(TextSetterTest, TheHintWindowNamesTheChosenQuickText)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tset-quickhint.lua";
    {
        std::ofstream out(file);
        out << "text = {\n  {'dolce', 'Ausdruck', 1},\n}\n";
    }
    ScopedQuickTextPath path(file.string());
    TheQuickTextIndex() = 0;
    std::string afterD, afterSpace;
    bool visible = false;
    ASSERT_TRUE(Run(VoiceScore(kTextSetterBars), [&](ScoreSession& s) {
        s.Window().ExecuteCommand("PushTextSetterTool");
        auto* setter = dynamic_cast<TTextSetter*>(s.Score().GetCurrentTool());
        ASSERT_NE(setter, nullptr) << s.Stack();
        s.Key(Qt::Key_D);
        afterD = setter->Text();
        visible = setter->IsVisible();
        s.Key(Qt::Key_Space);
        afterSpace = setter->Text();
        s.Key(Qt::Key_Escape);
    }));
    std::filesystem::remove(file);
    EXPECT_EQ(afterD, "Leftclick: set 'dolce'\nA-Z: change text\nrightclick or [Esc]: cancel");
    EXPECT_TRUE(visible);
    EXPECT_EQ(afterSpace, "Leftclick: create text, rightclick or [Esc]: cancel");
}

// A metronome mark put into a bar of a score of several systems and typed: its step over the bar's
// system texts and the piece's tempo lays out the bar and one on either side at the press and at
// the end of the typing, and so do its Undo and Redo; after each stage the score stands as a
// format from scratch lays it out, and the piece's tempo is the one the stage should leave (the
// typed tempo after the edit and the Redo, the tempo before the edit after the Undo).
TEST_F(TextSetterTest, AMetronomeMarkLaysOutOnlyItsBarsAndItsUndoPutsTheTempoBack)
{
    struct Case
    {
        const char* what;
        int bar;
        Qt::Key key;   // the setter's note value; none: the bar's mark is typed into
        const char* typed;
        int tempo;   // microseconds per quarter the typed mark gives
    };
    const Case cases[] = {
        {"a quarter's mark in an empty bar", 9, Qt::Key_4, "96", 625000},
        {"a half's mark beside a system text", 14, Qt::Key_2, "60", 500000},
        // The piece's first tempo is the first bar's.
        {"a mark in the first bar", 0, Qt::Key_4, "150", 400000},
        // Its tempo, 120, replaced by the one typed.
        {"a mark typed into", 18, Qt::Key_unknown, "96", 625000},
    };
    std::vector<std::string> bars(32, "c d e f");
    bars[14] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro} c d e f";
    bars[18] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Tempo \\note{4} = 120} c d e f";
    struct Stage : ToldStage
    {
        std::vector<TempoChange> tempo;
        int32_t first = 0;
    };
    struct Outcome
    {
        int steps = 0;
        std::vector<TempoChange> before;
        Stage stages[3];
    };
    std::vector<Outcome> outcomes(std::size(cases));
    int systems = 0;
    ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
        FormatFromScratch(s.GetDoc(), s.GetPiece());
        systems = s.GetPiece().GetLayout().NumSystems();
        ScopedToldLines told;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            Outcome& out = outcomes[i];
            TheUndoManager().Clear();
            out.before = s.GetPiece()._tempoChanges;
            told.Take();
            if (c.key == Qt::Key_unknown) {
                // A click on the mark opens it for typing; the number at its end is typed anew.
                MasterBar* bar = s.GetPiece().GetBarList().GetBar(static_cast<unsigned>(c.bar));
                auto* mark = dynamic_cast<MBarText*>(bar->GetAddition(0));
                ASSERT_NE(mark, nullptr);
                const CRect box = mark->GetBox();
                const QPoint at = s.AtBar(c.bar, mark->_x + (box.left + box.right) / 2,
                                          mark->_y + s.BarTextLift(static_cast<const MasterbarAddition*>(mark))
                                              + (box.top + box.bottom) / 2,
                                          0);
                s.Press(at);
                s.Release(at);
                QTest::keyClick(s.Widget(), Qt::Key_End, Qt::ControlModifier);
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(s.Widget(), Qt::Key_Backspace);
            } else {
                s.Window().ExecuteCommand("PushTempoSetterTool");
                s.Key(c.key);
                const QPoint at = s.At(c.bar, 0.3, 4);
                s.Press(at);
                s.Release(at);
            }
            QTest::keyClicks(s.Widget(), c.typed);
            s.Click(s.At(c.bar == 0 ? 2 : 0, 0.5, 4));
            out.steps = TheUndoManager().UndoCount();
            for (int stage = 0; stage < 3; ++stage) {
                Stage& st = out.stages[stage];
                static_cast<ToldStage&>(st) = RecordToldStage(s, told, stage);
                st.tempo = s.GetPiece()._tempoChanges;
                st.first = s.GetPiece()._playSettings.tempo;
            }
            BackToTheScoreAsItStood(s, told);
        }
    }));
    EXPECT_GT(systems, 3);
    const auto tempoAt = [](const std::vector<TempoChange>& changes, int bar) {
        for (const TempoChange& t : changes)
            if (t.position == BarTime{bar, 0})
                return t.tempo;
        return -1;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Outcome& out = outcomes[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(out.steps, 1);
        const std::string around = std::to_string(std::max(0, c.bar - 1)) + ".." + std::to_string(c.bar + 1);
        const char* names[3] = {"the edit", "its undo", "its redo"};
        for (int stage = 0; stage < 3; ++stage) {
            SCOPED_TRACE(names[stage]);
            const Stage& st = out.stages[stage];
            // The setter's edit lays out at the press and at the end of the typing, a mark typed
            // into at the end of the typing.
            const bool setter = c.key != Qt::Key_unknown;
            EXPECT_EQ(st.layouts, std::vector<std::string>(stage == 0 && setter ? 2 : 1, around));
            EXPECT_TRUE(st.matches) << st.difference;
            EXPECT_EQ(tempoAt(st.tempo, c.bar), stage == 1 ? tempoAt(out.before, c.bar) : c.tempo);
            EXPECT_EQ(st.tempo.size(), out.before.size() + (stage == 1 || !setter ? 0 : 1));
        }
        EXPECT_EQ(tempoAt(out.before, 18), 500000);
        if (c.bar == 0) {
            EXPECT_EQ(out.stages[0].first, c.tempo);
            EXPECT_EQ(out.stages[2].first, c.tempo);
        }
    }
}

// A system text (no metronome mark) put into a bar of a score of several systems and typed, or an
// existing one typed into: its step over the bar's system texts lays out the bar and one on either
// side at the press and at the end of the typing, and so do its Undo and Redo; after each stage the
// score stands as a format from scratch lays it out.
TEST_F(TextSetterTest, ASystemTextTypedLaysOutOnlyItsBars)
{
    struct Case
    {
        const char* what;
        int bar;
        bool place;   // the setter puts a new empty text above the system; else the bar's text is typed into
        const char* typed;
        bool escape = false;   // the typing ends with Escape, not with a click elsewhere
    };
    const Case cases[] = {
        {"a new text in an empty bar", 9, true, "dolce"},
        {"a new text beside a system text", 14, true, "sempre legato"},
        {"a text typed into", 14, false, " ma non troppo"},
        {"a text typed into in the last bar", 31, false, " assai"},
        {"a text typed into, ended by Escape", 14, false, " vivace", true},
        // A mark kept with its number is one more text in its bar: the marks after it keep theirs.
        {"a new text in a bar holding a rehearsal mark", 20, true, "dolce"},
        {"a text typed into beside a rehearsal mark", 26, false, " assai"},
    };
    std::vector<std::string> bars(32, "c d e f");
    bars[6] = "RehearsalMark c d e f";
    bars[14] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro} c d e f";
    bars[20] = "RehearsalMark c d e f";
    bars[26] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Largo} RehearsalMark c d e f";
    bars[31] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Presto} c d e f";
    struct Outcome
    {
        int steps = 0;
        std::string captions;
        ToldStage stages[3];
    };
    std::vector<Outcome> outcomes(std::size(cases));
    int systems = 0;
    ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
        FormatFromScratch(s.GetDoc(), s.GetPiece());
        systems = s.GetPiece().GetLayout().NumSystems();
        ScopedToldLines told;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            Outcome& out = outcomes[i];
            TheUndoManager().Clear();
            Tool* old = s.Score().GetBaseTool();
            std::unique_ptr<Tool> setter(c.place ? PaletteSetter(s, "") : nullptr);
            if (setter)
                s.Score().SetBaseTool(setter.get());
            told.Take();
            if (c.place) {
                const QPoint at = s.At(c.bar, 0.6, 12);
                s.Press(at);
                s.Release(at);
            } else {
                // A click on the text (not the bar's mark) opens it for typing at its end.
                MasterBar* bar = s.GetPiece().GetBarList().GetBar(static_cast<unsigned>(c.bar));
                MBarText* text = nullptr;
                for (int a = 0; a < bar->NumAdditions() && !text; ++a)
                    if (bar->GetAddition(a) != bar->_rehearsalText)
                        text = dynamic_cast<MBarText*>(bar->GetAddition(a));
                ASSERT_NE(text, nullptr);
                const CRect box = text->GetBox();
                const QPoint at = s.AtBar(c.bar, text->_x + (box.left + box.right) / 2,
                                          text->_y + s.BarTextLift(static_cast<const MasterbarAddition*>(text))
                                              + (box.top + box.bottom) / 2,
                                          0);
                s.Press(at);
                s.Release(at);
                QTest::keyClick(s.Widget(), Qt::Key_End, Qt::ControlModifier);
            }
            QTest::keyClicks(s.Widget(), c.typed);
            if (c.escape)
                QTest::keyClick(s.Widget(), Qt::Key_Escape);
            else
                s.Click(s.At(c.bar < 2 ? 4 : 0, 0.5, 4));
            if (setter)
                s.Score().SetBaseTool(old);
            out.steps = TheUndoManager().UndoCount();
            out.captions = TheUndoManager().GetUndoNames();
            for (int stage = 0; stage < 3; ++stage)
                out.stages[stage] = RecordToldStage(s, told, stage);
            BackToTheScoreAsItStood(s, told);
        }
    }));
    EXPECT_GT(systems, 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Outcome& out = outcomes[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(out.steps, 1);
        EXPECT_EQ(out.captions, c.place ? "Add systemtext to bar" : "Edit text");
        const std::string around = std::to_string(c.bar - 1) + ".." + std::to_string(std::min(31, c.bar + 1));
        const char* names[3] = {"the edit", "its undo", "its redo"};
        for (int stage = 0; stage < 3; ++stage) {
            SCOPED_TRACE(names[stage]);
            const ToldStage& st = out.stages[stage];
            // A new text lays out at the press and at the end of the typing, a text typed into at
            // the end of the typing.
            EXPECT_EQ(st.layouts, std::vector<std::string>(stage == 0 && c.place ? 2 : 1, around));
            EXPECT_TRUE(st.matches) << st.difference;
        }
    }
}

