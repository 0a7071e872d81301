// TieKeyToolsTest.cpp: a tie's popup and remover, and the key-signature tool
// of a system, driven in the score window; each change one undo step that
// undo and redo restore, a cancelled choice none.
#include "Lib/widgets/QuickPopup.h"
#include "commands/undo/KeyChangeCommand.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/TieGroup.h"
#include "tools/KeySetter.h"
#include "tools/TieEditTools.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class TieKeyToolsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        TKeySetter::SetKeyChooser(nullptr);
        ToolWindowFixture::TearDown();
    }
};

int g_chosenKey = 0;
bool g_keyChosen = true;
bool g_adaptAccidentals = true;

bool ChooseTestKey(HWND, int, int& key, bool& adapt)
{
    key = g_chosenKey;
    adapt = g_adaptAccidentals;
    return g_keyChosen;
}

// Runs `body` with a base tool that hands right presses (and left presses) to `make`.
void WithHandOut(ScoreSession& s, const HandOutTool::Maker& make, const std::function<void()>& body)
{
    HandOutTool base(&s.GetDoc(), make, make);
    Tool* old = s.Score().GetBaseTool();
    s.Score().SetBaseTool(&base);
    body();
    s.Score().SetBaseTool(old);
}

} // namespace

TEST_F(TieKeyToolsTest, TheTieMenuDeletesOneTieOfAChordOrAllOfThem)
{
    struct Case
    {
        const char* item;
        const char* caption;
        long ties;   // the ties left in the voice's text
    };
    const Case cases[] = {
        {"delete one", "Delete single tie", 1},
        {"delete all", "Delete tie", 0},
        {"", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EditTrace trace;
        QStringList labels;
        ASSERT_TRUE(Run(VoiceScore({"<c~e~> <ce> f g"}), [&](ScoreSession& s) {
            Voice* voice = s.GetPiece().GetVoice(0);
            TieGroup* group = voice->GetTieGroup(0);
            ASSERT_NE(group, nullptr);
            ASSERT_EQ(group->_ties.size(), 2u);
            // The second tie of the chord (its upper note) is the one clicked.
            const int clicked = group->_ties[0]._fromNote == 0 ? 1 : 0;
            WithHandOut(s, [&](ClickInfo& click, unsigned keys) -> Tool* {
                SymbolToolRequest r;
                r.kind = SymbolToolRequest::kTiePopup;
                r.holder = group;
                r.index = clicked;
                ToolContext context{&s.GetDoc(), &click, keys, nullptr};
                return TheToolFactory().Create(r, context);
            }, [&] {
                TheUndoManager().Clear();
                trace.before = VoicePart(s.Oxel());
                trace.bytesBefore = DocBytes(s.GetDoc());
                AnswerNextMenu(c.item, &labels);
                s.Click(s.AtEvent(0, 0, 4), Qt::RightButton);
                QApplication::processEvents();
                RecordEditAndUndo(trace, s.GetDoc(), [&] { return VoicePart(s.Oxel()); });
            });
        }));
        EXPECT_EQ(labels, QStringList({"delete one", "delete all"}));
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(std::count(trace.after.begin(), trace.after.end(), '~'), c.ties) << trace.after;
        if (*c.caption) {
            EXPECT_EQ(trace.steps, 1);
            EXPECT_TRUE(trace.undone == trace.before) << FirstDifference(trace.undone, trace.before);
            EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
        } else {
            EXPECT_EQ(trace.steps, 0);
        }
    }
}

TEST_F(TieKeyToolsTest, TheTieRemoverDeletesTheWholeTieAsOneStep)
{
    EditTrace trace;
    ASSERT_TRUE(Run(VoiceScore({"c~ c e f"}), [&](ScoreSession& s) {
        Voice* voice = s.GetPiece().GetVoice(0);
        TieGroup* group = voice->GetTieGroup(0);
        ASSERT_NE(group, nullptr);
        WithHandOut(s, [&](ClickInfo& click, unsigned keys) -> Tool* {
            SymbolToolRequest r;
            r.kind = SymbolToolRequest::kTieRemover;
            r.holder = group;
            ToolContext context{&s.GetDoc(), &click, keys, nullptr};
            return TheToolFactory().Create(r, context);
        }, [&] {
            TheUndoManager().Clear();
            trace.before = VoicePart(s.Oxel());
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Click(s.AtEvent(0, 0, 4), Qt::RightButton);
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return VoicePart(s.Oxel()); });
        });
    }));
    EXPECT_EQ(trace.captions, "Delete tie");
    EXPECT_NE(trace.after.find("4c c e f"), std::string::npos) << trace.after;
    EXPECT_EQ(trace.steps, 1);
    EXPECT_TRUE(trace.undone == trace.before) << FirstDifference(trace.undone, trace.before);
}

TEST_F(TieKeyToolsTest, TheKeySetterChangesTheKeyOnceAndIgnoresTheOtherButton)
{
    struct Case
    {
        const char* what;
        bool chosen;
        int key;
        const char* caption;
    };
    const Case cases[] = {
        {"two sharps", true, 2, "Change key"},
        {"the same key", true, 0, ""},
        {"cancelled", false, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        int keyAfter = 99;
        std::string duringOther;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            g_chosenKey = c.key;
            g_keyChosen = c.chosen;
            TKeySetter::SetKeyChooser(&ChooseTestKey);
            Piece& piece = s.GetPiece();
            WithHandOut(s, [&](ClickInfo&, unsigned) -> Tool* { return new TKeySetter(&s.GetDoc(), &piece, 0, 0); },
                        [&] {
                            TheUndoManager().Clear();
                            trace.before = s.Oxel();
                            trace.bytesBefore = DocBytes(s.GetDoc());
                            const QPoint at = s.At(0, 0.5, 4);
                            s.Press(at);
                            // A right click while the left button holds the tool changes nothing.
                            s.Press(at, Qt::RightButton);
                            s.Release(at, Qt::RightButton);
                            duringOther = s.Stack();
                            s.Release(at);
                            keyAfter = piece.GetBarList().GetBar(1)->_key.Value();
                            RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                                     [&] { s.Score().ReformatActivePiece(); });
                        });
        }));
        EXPECT_NE(duringOther.find("Tool => TKeySetter"), std::string::npos) << duringOther;
        EXPECT_EQ(trace.captions, c.caption);
        if (*c.caption) {
            EXPECT_EQ(keyAfter, c.key);
            EXPECT_EQ(trace.steps, 1);
            ExpectUndoAndRedoExact(trace);
        } else {
            EXPECT_EQ(keyAfter, 0);
            EXPECT_EQ(trace.steps, 0);
        }
    }
}

// The step of a key change holds the bars the new key reaches, up to the next bar with a key of
// its own: undo and redo give back the document byte for byte, with the heads spelled again
// (accidentals adapted) or sounding again (accidentals kept), and nothing after that bar changes.
TEST_F(TieKeyToolsTest, AKeyChangeIsUndoneAndRedoneByTheBarsItReaches)
{
    struct Case
    {
        const char* what;
        int bar, key;
        bool adapt;
        int lastBar;            // the last bar the step holds
        const char* after;      // a piece of the Oxel text after the change
    };
    // One flat from the fourth bar (index 3) on: Oxel writes a key at the end of the bar before.
    const std::vector<std::string> bars = {"c d e f", "f g a h", "c d e f Key -1", "h a g f"};
    const Case cases[] = {
        {"two sharps with the accidentals adapted", 0, 2, true, 3, "Key2 Time{4/4} 4\xA7" "c d e \xA7" "f |"},
        {"two sharps with the accidentals kept", 0, 2, false, 3, "Key2 Time{4/4} 4c d e f |"},
        {"the next change's key: that bar's change goes", 1, -1, true, 3, "4c d e f Key-1 |"},
        {"at the last change of key: up to the end bar", 3, 3, true, 4, "c d e f Key3 ||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        int firstBar = -1, lastBar = -1;
        std::string lastBarBefore, lastBarAfter;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            g_chosenKey = c.key;
            g_keyChosen = true;
            g_adaptAccidentals = c.adapt;
            TKeySetter::SetKeyChooser(&ChooseTestKey);
            Piece& piece = s.GetPiece();
            WithHandOut(s, [&](ClickInfo&, unsigned) -> Tool* { return new TKeySetter(&s.GetDoc(), &piece, c.bar, 0); },
                        [&] {
                            TheUndoManager().Clear();
                            trace.before = s.Oxel();
                            trace.bytesBefore = DocBytes(s.GetDoc());
                            s.Click(s.At(c.bar, 0.5, 4));
                            const auto* step = dynamic_cast<const KeyChangeCommand*>(TheUndoManager().NewestUndo());
                            if (step) {
                                firstBar = step->FirstBar();
                                lastBar = step->LastBar();
                            }
                            RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                                     [&] { s.Score().ReformatActivePiece(); });
                        });
        }));
        g_adaptAccidentals = true;
        EXPECT_EQ(trace.captions, "Change key");
        EXPECT_EQ(trace.steps, 1);
        EXPECT_EQ(firstBar, c.bar);
        EXPECT_EQ(lastBar, c.lastBar);
        EXPECT_NE(trace.after, trace.before);
        EXPECT_NE(trace.after.find(c.after), std::string::npos) << VoicePart(trace.after);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(TieKeyToolsTest, TheKeyMenuSwitchesTheStaffsKeySignatureOff)
{
    EditTrace trace;
    QStringList labels;
    bool off = false;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        WithHandOut(s, [&](ClickInfo&, unsigned) -> Tool* { return new TKeySetter(&s.GetDoc(), &piece, 0, 0); },
                    [&] {
                        TheUndoManager().Clear();
                        trace.before = s.Oxel();
                        trace.bytesBefore = DocBytes(s.GetDoc());
                        AnswerNextMenu("Switch off key-signature", &labels);
                        s.Click(s.At(0, 0.5, 4), Qt::RightButton);
                        QApplication::processEvents();
                        off = piece.GetStaff(0)->_noKey;
                        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
                    });
    }));
    EXPECT_EQ(labels, QStringList({"Change key...", "Transpose piece...", "Transpose instrument...",
                                   "Switch off key-signature"}));
    EXPECT_TRUE(off);
    EXPECT_EQ(trace.captions, "Change display of key-signature");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

namespace {

// Clicks cell `cell` of the quick key palette (two rows of eight) as soon as
// it shows over `main` (-1: beside its cells, which picks none).
// With `shown`, the palette as it looks is kept there first.
void PickQuickCellWhenShown(QWidget* main, int cell, QImage* shown = nullptr)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, main, cell, shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main || !w->isVisible() || w->width() > 600 || w->width() < 20)
                continue;
            timer->stop();
            timer->deleteLater();
            if (shown)
                *shown = w->grab().toImage();
            // The cells inside the border, the shadow margin right and below.
            const int border = QuickPopupController::kBorder;
            const int width = (w->width() - QuickPopupController::kMargin - 2 * border) / 8;
            const int height = (w->height() - QuickPopupController::kMargin - 2 * border) / 2;
            QPoint at(1, 1);
            if (cell >= 0)
                at = QPoint(border + (cell % 8) * width + width / 2, border + (cell / 8) * height + height / 2);
            QTest::mousePress(w, Qt::LeftButton, {}, at);
            QTest::mouseRelease(w, Qt::LeftButton, {}, at);
            return;
        }
    });
    timer->start();
}

} // namespace

TEST_F(TieKeyToolsTest, TheQuickKeyPaletteSetsTheKeyAtOnceAndTheToolEndsWithThePostedRelease)
{
    struct Case
    {
        const char* what;
        int cell;
        int key;
        int steps;
    };
    const Case cases[] = {
        {"two sharps", 2, 2, 1},
        {"three flats", 11, -3, 1},
        {"no flats: the same key", 8, 0, 0},
        {"no choice", -1, 0, 0},
    };
    AppSettings::_useQuickPopupforKey = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        int keyAfter = 99;
        std::string during, after;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            WithHandOut(s, [&](ClickInfo&, unsigned) -> Tool* { return new TKeySetter(&s.GetDoc(), &piece, 1, 0); },
                        [&] {
                            TheUndoManager().Clear();
                            trace.before = s.Oxel();
                            trace.bytesBefore = DocBytes(s.GetDoc());
                            PickQuickCellWhenShown(s.Widget()->window(), c.cell);
                            // The palette takes the press and its release; the
                            // window then gets the release the tool posts.
                            s.Press(s.At(1, 0.5, 4));
                            during = s.Stack();
                            QApplication::processEvents();
                            after = s.Stack();
                            keyAfter = piece.GetBarList().GetBar(1)->_key.Value();
                            RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                                     [&] { s.Score().ReformatActivePiece(); });
                        });
        }));
        EXPECT_EQ(keyAfter, c.key);
        EXPECT_EQ(trace.steps, c.steps);
        EXPECT_NE(during.find("TKeySetter"), std::string::npos) << during;
        EXPECT_EQ(after.find("TKeySetter"), std::string::npos) << after;
        if (c.steps == 1) {
            EXPECT_EQ(trace.captions, "Set key-signature");
            ExpectUndoAndRedoExact(trace);
        }
    }
    AppSettings::_useQuickPopupforKey = false;
}

namespace {

// The cells of a grabbed quick key palette (two rows of eight inside the border).
struct QuickKeyCells
{
    const QImage& image;
    int width, height;
    explicit QuickKeyCells(const QImage& shown)
        : image(shown),
          width((shown.width() - QuickPopupController::kMargin - 2 * QuickPopupController::kBorder) / 8),
          height((shown.height() - QuickPopupController::kMargin - 2 * QuickPopupController::kBorder) / 2)
    {
    }
    template <class Test>
    int Count(int cell, Test test) const
    {
        const int left = QuickPopupController::kBorder + (cell % 8) * width;
        const int top = QuickPopupController::kBorder + (cell / 8) * height;
        int n = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                n += test(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    static bool IsRed(const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
    // Black and grey, not the frame's red.
    static bool IsInk(const QColor& c) { return c.lightness() < 140 && !IsRed(c); }
    int Red(int cell) const { return Count(cell, IsRed); }
    int Dark(int cell) const { return Count(cell, IsInk); }
    // The rows of the cell that are dark across most of its width: the staff lines.
    int StaffLines(int cell) const
    {
        const int left = QuickPopupController::kBorder + (cell % 8) * width;
        const int top = QuickPopupController::kBorder + (cell / 8) * height;
        int lines = 0;
        bool inLine = false;
        for (int y = top; y < top + height; ++y) {
            int dark = 0;
            for (int x = left; x < left + width; ++x)
                dark += IsInk(image.pixelColor(x, y)) ? 1 : 0;
            const bool line = dark > width * 3 / 4;
            lines += line && !inLine ? 1 : 0;
            inLine = line;
        }
        return lines;
    }
};

} // namespace

TEST_F(TieKeyToolsTest, TheQuickKeyPaletteShowsTheKeysOnAStaffAndFramesTheBarsKey)
{
    struct Case
    {
        int key;
        int framed;
    };
    AppSettings::_useQuickPopupforKey = true;
    for (const Case& c : {Case{2, 2}, Case{-3, 11}, Case{0, 0}}) {
        SCOPED_TRACE(c.key);
        QImage shown;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            piece.ChangeKey(Key(c.key), 0, 1);

            s.Score().ReformatActivePiece();
            WithHandOut(s, [&](ClickInfo&, unsigned) -> Tool* { return new TKeySetter(&s.GetDoc(), &piece, 1, 0); },
                        [&] {
                            PickQuickCellWhenShown(s.Widget()->window(), -1, &shown);
                            s.Press(s.At(1, 0.5, 4));
                            QApplication::processEvents();
                        });
        }));
        ASSERT_FALSE(shown.isNull());
        if (const char* dir = std::getenv("TAVRIN_SHOT_DIR"))
            shown.save(QString::fromUtf8(dir) + QStringLiteral("/quick-keys-%1.png").arg(c.key));
        const QuickKeyCells cells(shown);
        for (int cell = 0; cell < 16; ++cell) {
            SCOPED_TRACE(cell);
            // Every cell is a staff ...
            EXPECT_EQ(cells.StaffLines(cell), 5);
            // ... and only the bar's key is framed.
            if (cell == c.framed) {
                EXPECT_GT(cells.Red(cell), 2 * cells.width);
            } else {
                EXPECT_EQ(cells.Red(cell), 0);
            }
        }
        // More sharps or flats, more ink; no sharps and no flats look alike.
        EXPECT_GT(cells.Dark(7), cells.Dark(1));
        EXPECT_GT(cells.Dark(15), cells.Dark(9));
        EXPECT_GT(cells.Dark(1), cells.Dark(0));
        if (c.framed != 0) {
            EXPECT_EQ(cells.Dark(0), cells.Dark(8));
        }
    }
    AppSettings::_useQuickPopupforKey = false;
}

TEST(QuickKeyCells, CellsNameSharpsThenFlats)
{
    const std::pair<int, int> cells[] = {{0, 0}, {1, 1}, {7, 7}, {8, 0}, {9, -1}, {15, -7}};
    for (const auto& [cell, key] : cells) {
        int k = 99;
        EXPECT_TRUE(TKeySetter::KeyOfQuickCell(cell, k)) << cell;
        EXPECT_EQ(k, key) << cell;
    }
    int k = 5;
    EXPECT_FALSE(TKeySetter::KeyOfQuickCell(-1, k));
    EXPECT_FALSE(TKeySetter::KeyOfQuickCell(16, k));
    EXPECT_EQ(k, 5);
}
