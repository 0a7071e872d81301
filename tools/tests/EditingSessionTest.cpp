// EditingSessionTest.cpp: a whole editing session as a musician works, by
// mouse and keys only: a new score from the keyboard, a melody entered with
// the notes page's value keys and clicks, its lyrics typed under the notes, a
// slur drawn over a phrase, a dynamic and two voltas from the dynamics page,
// a clef change from the clef page, and the score printed to PDF through the
// print dialog. Nothing is set behind the window's back: the palette pages are
// chosen by Ctrl+digit and by their tabs, the buttons clicked or chosen by
// their letters, the print dialog answered by its own controls.
//
// With TAVRIN_SHOT_DIR set, the window is saved after every stage and the
// printed PDF copied there, so the session can be looked at (the script
// scripts/editing-session runs it under Xvfb and rasterises the PDF).
#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "mainwindow/PaletteWindow.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "tools/NoteEntryTools.h"
#include "tools/PaletteTools.h"
#include "tools/ToolClock.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class EditingSessionTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        // An English program on an English keyboard (the palette's letters
        // follow the keyboard).
        AppSettings::_guiLanguage = "en";
        AppSettings::_keyboardLayout = -1;
    }
    void TearDown() override
    {
        TheNoteTemplate().noteValue = NoteValue(NVQuarter, 0, 1, 1);
        TheNoteTemplate().kind = 2;
        ToolWindowFixture::TearDown();
    }
};

// Message boxes are kept as text; the modifier keys are those the last key or
// mouse event held, as the program reads them from the keyboard.
class HeldKeysUi : public RecordingUi
{
public:
    bool IsShiftDown() const override { return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0; }
    bool IsCtrlDown() const override { return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0; }
};

// Where the pictures of the session go; empty when nobody looks.
std::string ShotFolder()
{
    const char* folder = std::getenv("TAVRIN_SHOT_DIR");
    return folder && *folder ? folder : "";
}

void Shot(QWidget* widget, const std::string& name)
{
    QApplication::processEvents();
    if (ShotFolder().empty() || !widget)
        return;
    widget->grab().toImage().save(QString::fromStdString(ShotFolder() + "/" + name));
}

void ShotWindow(ScoreSession& s, const std::string& name)
{
    Shot(s.Widget()->window(), name);
}

// A click on a palette button, through its widget, as the mouse does it.
void ClickPaletteButton(ScoreSession& s, int page, int tool, int param1)
{
    ToolControllerEx& controls = s.Window().Palette()->Page(page);
    for (const PaletteEntry& entry : controls.Entries()) {
        if (entry.tool != tool || entry.param1 != param1)
            continue;
        const ovSimpleControl* control = controls.FindControl(entry.controlId);
        QWidget* widget = control ? WidgetOf(control->Handle()) : nullptr;
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
        QApplication::processEvents();
        return;
    }
    FAIL() << "no button for tool " << tool << " with " << param1 << " on page " << page;
}

// The palette page chosen by a click on its tab; a tab scrolled out of sight
// is reached with the arrow keys from the tab that shows.
void ClickPaletteTab(ScoreSession& s, int page)
{
    QWidget* tabs = WidgetOf(s.Window().ToolTabs()->Handle());
    auto* bar = qobject_cast<QTabBar*>(tabs);
    if (!bar && tabs)
        bar = tabs->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    int shown = page;
    while (shown > 0 && !bar->rect().contains(bar->tabRect(shown).center()))
        --shown;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(shown).center());
    for (int i = shown; i < page; ++i)
        QTest::keyClick(bar, Qt::Key_Right);
    QApplication::processEvents();
}

// A point `dx` page units right of the last event of the bar; the bar's left
// third while it is empty.
QPoint AfterLastNote(ScoreSession& s, int bar, int step, int staff = 0)
{
    const Voice* voice = nullptr;
    Piece& piece = s.GetPiece();
    for (int i = 0; i < piece.NumVoices() && !voice; ++i)
        if (piece.GetVoice(i)->GetStaffIndex() == staff)
            voice = piece.GetVoice(i);
    const int count = voice ? voice->GetBarRecord(bar)._count : 0;
    return count == 0 ? s.At(bar, 0.3, step, staff) : s.AtEvent(bar, count - 1, step, 450, staff);
}

// The melody, bar by bar: the value key of the notes page and the staff step
// of each note (0 the bottom line).
struct MelodyNote
{
    Qt::Key value;
    int step;
};

// The events of a bar as "<nominal>:<line>" words, "r" for a rest.
std::string BarText(Piece& piece, int bar, int staff)
{
    for (int i = 0; i < piece.NumVoices(); ++i) {
        Voice* voice = piece.GetVoice(i);
        if (voice->GetStaffIndex() != staff)
            continue;
        const BarRecord& record = voice->GetBarRecord(bar);
        std::string text;
        Event* e = record._first;
        for (int n = 0; e && n < record._count; ++n, e = e->_next) {
            text += text.empty() ? "" : " ";
            text += std::to_string(e->_noteValue._nominalValue);
            if (auto* chord = dynamic_cast<SONote*>(e))
                text += ":" + std::to_string(chord->GetNote(0)._line);
            else
                text += "r";
        }
        return text;
    }
    return "?";
}

// The number after `key` in `text`, replaced there by "..."; -1 when the key
// is missing.
int TakeNumber(std::string& text, const std::string& key)
{
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    const size_t from = at + key.size();
    size_t to = from;
    while (to < text.size() && (std::isdigit(static_cast<unsigned char>(text[to])) || text[to] == '-'))
        ++to;
    const int number = to > from ? std::stoi(text.substr(from, to - from)) : -1;
    text.replace(from, to - from, "...");
    return number;
}

} // namespace

TEST_F(EditingSessionTest, AMelodyWithLyricsSlurDynamicClefChangeAndVoltasIsEnteredByMouseAndKeysAndPrinted)
{
    std::vector<std::string> upper, lower;
    std::string oxel, undoNames, printMessage;
    int clefAtBar2 = -1, pagesPrinted = 0, lyricsBefore = 0, lyricsAfter = 0;
    std::filesystem::path pdf;
    HeldKeysUi ui;
    ASSERT_TRUE(RunNew([&](ScoreSession& s) {
        ScopedUi heldKeys(&ui);
        ScopedToolClock clock(10000);
        // A new score from the keyboard: two staves of four empty bars.
        s.Key(Qt::Key_N, Qt::ControlModifier);
        QApplication::processEvents();
        TheUndoManager().Clear();
        ShotWindow(s, "01-new-score.png");

        // The melody on the upper staff: quarters by "E", halves by "W".
        const std::vector<std::vector<MelodyNote>> melody = {
            {{Qt::Key_E, 2}, {Qt::Key_E, 2}, {Qt::Key_E, 6}, {Qt::Key_E, 6}},
            {{Qt::Key_E, 7}, {Qt::Key_E, 7}, {Qt::Key_W, 6}},
            {{Qt::Key_E, 5}, {Qt::Key_E, 5}, {Qt::Key_E, 4}, {Qt::Key_E, 4}},
            {{Qt::Key_E, 3}, {Qt::Key_E, 3}, {Qt::Key_W, 2}},
        };
        s.Key(Qt::Key_Escape);   // the notes page
        Qt::Key chosen = Qt::Key_unknown;
        for (size_t bar = 0; bar < melody.size(); ++bar)
            for (const MelodyNote& note : melody[bar]) {
                if (note.value != chosen) {
                    // A value key pressed again at once would add a dot.
                    clock.Advance(1000);
                    s.Key(note.value);
                    chosen = note.value;
                }
                clock.Advance(300);
                s.Click(AfterLastNote(s, static_cast<int>(bar), note.step));
            }
        ShotWindow(s, "02-melody.png");

        // The left hand in whole notes ("Q"), in the bass clef for two bars.
        clock.Advance(1000);
        s.Key(Qt::Key_Q);
        for (int bar = 0; bar < 2; ++bar) {
            clock.Advance(300);
            s.Click(AfterLastNote(s, bar, bar == 0 ? 0 : 3, 1));
        }
        // Then a treble clef from the clef page at the start of bar 3, and the
        // left hand goes on in it.
        // A click behind the last note of a bar puts the change at the start
        // of the next.
        ClickPaletteTab(s, 7);
        ClickPaletteButton(s, 7, kPalClefChangeTool, 1);
        s.Click(AfterLastNote(s, 1, 4, 1));
        s.Key(Qt::Key_Escape);
        clock.Advance(1000);
        s.Key(Qt::Key_Q);
        for (int bar = 2; bar < 4; ++bar) {
            clock.Advance(300);
            s.Click(AfterLastNote(s, bar, bar == 2 ? 0 : -1, 1));
        }
        ShotWindow(s, "03-left-hand-and-clef-change.png");

        // The lyrics: the text page's lyrics button by its letter, a click
        // under the first note, and the words typed, a hyphen or a space
        // moving on to the next note.
        s.Key(Qt::Key_6, Qt::ControlModifier);
        s.Key(Qt::Key_Q);
        const Event* first = s.EventAt(0, 0);
        s.Click(s.AtBar(0, first->_xPos + first->_xShift + first->_dxUser, 400));
        QTest::keyClicks(s.Widget(), "Twin-kle twin-kle lit-tle star, how I won-der what you are");
        ShotWindow(s, "04-lyrics-typing.png");
        s.Key(Qt::Key_Return);
        s.Key(Qt::Key_Escape);

        // A slur over the third bar's phrase, drawn from its first note to its last.
        s.Key(Qt::Key_2, Qt::ControlModifier);
        ClickPaletteButton(s, 1, kPalSpanTool, 0);
        s.Press(s.AtEvent(2, 0, 5));
        s.Move(s.AtEvent(2, 2, 4));
        s.Move(s.AtEvent(2, 3, 4));
        s.Release(s.AtEvent(2, 3, 4));

        // "mf" at the first note, and the voltas over the last two bars.
        s.Key(Qt::Key_3, Qt::ControlModifier);
        ClickPaletteButton(s, 2, kPalSymbolTool, 120);
        s.Click(s.AtEvent(0, 0, 2));
        ClickPaletteButton(s, 2, kPalVoltaTool, 0);
        s.Click(s.At(2, 0.5, 4));
        s.Click(s.At(3, 0.5, 4));
        s.Key(Qt::Key_Escape);
        ShotWindow(s, "05-slur-dynamic-voltas.png");

        // The dynamic stands on the first syllable: it is dragged above the
        // staff, where a singer reads it.
        const QPoint mf = s.AtAttachment(0, 0);
        const QPoint above(mf.x(), s.AtBar(0, 0, -1200).y());
        s.Press(mf);
        s.Move(QPoint(mf.x(), (mf.y() + above.y()) / 2));
        s.Move(above);
        s.Release(above);

        // The stems of the high notes reach into the words: with the lyrics
        // tool again the lyric line is dragged down, "V" choosing the
        // vertical drag.
        s.Key(Qt::Key_6, Qt::ControlModifier);
        s.Key(Qt::Key_Q);
        const Event* word = s.EventAt(2, 1);
        const int baseline = word->_pLyrics->PlacedYOffset() + word->GetVoice()->_pLyricSettings->_toplineDist;
        const QPoint syllable =
            s.AtBar(2, word->_xPos + word->_xShift + word->_dxUser + word->GetCenterX(), baseline - 80);
        lyricsBefore = word->GetVoice()->_pLyricSettings->_toplineDist;
        s.Press(syllable);
        s.Key(Qt::Key_V);
        s.Move(s.By(syllable, 0, 150));
        s.Move(s.By(syllable, 0, 300));
        s.Release(s.By(syllable, 0, 300));
        lyricsAfter = word->GetVoice()->_pLyricSettings->_toplineDist;
        s.Key(Qt::Key_Escape);

        // The first ending closes with a repeat: a click on its barline opens
        // the barline settings, where the repeat's picture applies at once.
        WhileOpen([] {
            QWidget* dialog = OpenDialog();
            ASSERT_NE(dialog, nullptr);
            Shot(dialog, "06-barline-settings.png");
            auto* repeatEnd = dialog->findChild<QAbstractButton*>(QStringLiteral("bl3"));
            ASSERT_NE(repeatEnd, nullptr);
            QTest::mouseClick(repeatEnd, Qt::LeftButton, {}, QPoint(5, 5));
        });
        s.Click(s.At(3, 0.0, 1));
        ShotWindow(s, "07-finished.png");

        for (int bar = 0; bar < 4; ++bar) {
            upper.push_back(BarText(s.GetPiece(), bar, 0));
            lower.push_back(BarText(s.GetPiece(), bar, 1));
        }
        if (const ClefChange* change = s.GetPiece().GetStaff(1)->GetClefChangeAt(BarTime{2, 0}))
            clefAtBar2 = change->clef.Kind();
        undoNames = TheUndoManager().GetUndoNames();
        oxel = s.Oxel();

        // Printed through the print dialog, on the PDF printer (the first of
        // the list) whatever printer the machine calls its own.
        WhileOpen([&] {
            Shot(OpenDialog(), "08-print-dialog.png");
            auto* printers = qobject_cast<QComboBox*>(NamedControl("prn"));
            ASSERT_NE(printers, nullptr);
            printers->setFocus();
            QTest::keyClick(printers, Qt::Key_Home);
            ClickButton("Print");
        });
        s.Key(Qt::Key_P, Qt::ControlModifier);
        QApplication::processEvents();
        pdf = std::filesystem::path(ovGetApp()->GetDocumentsFolder());
        pagesPrinted = s.GetDoc().NumPages();
    }));
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front();

    // Quarters (5) and halves (4) on the lines clicked; the whole notes (3) of
    // the left hand.
    EXPECT_EQ(upper, (std::vector<std::string>{"5:2 5:2 5:6 5:6", "5:7 5:7 4:6", "5:5 5:5 5:4 5:4", "5:3 5:3 4:2"}));
    ASSERT_EQ(lower.size(), 4u);
    for (const std::string& bar : lower)
        EXPECT_EQ(bar.substr(0, 2), "3:") << bar;
    EXPECT_EQ(clefAtBar2, 1);
    EXPECT_NEAR(lyricsAfter - lyricsBefore, 300, 40);
    // Every edit is a step of its own.
    for (const char* caption : {"Add note", "Add object", "Add symbol", "Add voltabracket", "Change barline-settings"})
        EXPECT_NE(undoNames.find(caption), std::string::npos) << caption << " in " << undoNames;
    // What the score holds, as its text: the lyrics under their notes, the
    // dynamic at the first, the slur over the third bar, the voltas over the
    // last two with the repeat between them, the clef change opening the left
    // hand's third bar.
    const size_t begin = oxel.find("Voice{"), end = oxel.find("End % Music");
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << oxel;
    std::string voices = oxel.substr(begin, end - begin);
    // Where the mouse let the dynamic and the lyric line go, to a pixel of the
    // screen: the dynamic about a centimetre up, over the staff, the words
    // three millimetres further down than they began.
    EXPECT_NEAR(TakeNumber(voices, "Dyn{mf dy="), 1000, 100) << voices;
    EXPECT_GT(TakeNumber(voices, "Voice{lyricdist="), 0) << voices;
    EXPECT_EQ(voices, "Voice{lyricdist=... }\n"
                      "$G Time{4/4} Dyn{mf dy=...}L{Twin-}  4g L{kle}  g L{twin-}  /d L{kle}  d | \n"
                      "L{lit-}  e L{tle}  e L{star,}  2d | \n"
                      "Volta{\"1.\" } (L{how}  4c L{I}  c L{won-}  h )L{der}  h EndVolta :| \n"
                      "Volta{\"2.\" } L{what}  a L{you}  a L{are}  2g EndVolta | \n"
                      "End % Voice 1:1\n"
                      "Voice{}\n"
                      "$F Time{4/4} 1\\g | \n"
                      "c | \n"
                      "$G /e :| \n"
                      "d | \n"
                      "End % Voice 2:1\n");

    // The PDF is in the documents folder, one page.
    std::filesystem::path printed;
    for (const auto& entry : std::filesystem::directory_iterator(pdf))
        if (entry.path().extension() == ".pdf")
            printed = entry.path();
    ASSERT_FALSE(printed.empty()) << "no PDF in " << pdf;
    std::ifstream in(printed, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_EQ(pagesPrinted, 1);
    if (!ShotFolder().empty()) {
        std::filesystem::copy_file(printed, std::filesystem::path(ShotFolder()) / "session.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(std::filesystem::path(ShotFolder()) / "session.oxel") << oxel;
    }
}
