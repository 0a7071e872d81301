// Tests of the quick-text dialogs: entries added, edited and deleted through
// the list's buttons, "quicktext.lua" written on OK only (read back), and
// the message for an empty list, and the entry editor's "Symbol" button
// through the music-symbol chooser.
#include "dialogs/QuickTextDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/DlgAddEntry.h"
#include "commands/pool/PromptingCommands.h"
#include "dialogs/Prompts.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Doc.h"
#include "testing/TempFolder.h"
#include "text/QuickTexts.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/TextSymbols.h"
#include "notation/MusicSymbol.h"

#include <QLineEdit>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

namespace {

class QuickTextDialogsTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        Read(kTwoBarPiece);
        path = (folder.Path() / "quicktext.lua").string();
        std::ofstream(path, std::ios::binary) << "P = 'Ausdruck'\nR = 'Wiederholung'\ntext = {\n"
                                              << "  {\"dolce\"},\n  {\"D.C. al Fine\", R},\n  {\"forte\"},\n}\n";
        scopedPath.emplace(path);
    }
    void TearDown() override
    {
        scopedPath.reset();
        NotationDialogFixture::TearDown();
    }
    std::string FileText() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void ClickRow(DlgQuickText& d, int row)
    {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("list")));
        ASSERT_NE(list, nullptr);
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr) << row;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }
    static int SelectedRow(DlgQuickText& d)
    {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("list")));
        return list ? list->currentRow() : -2;
    }
    static bool Enabled(ovDialog& d, const char* name) { return WidgetOf(d.GetItem(name))->isEnabled(); }
    // Types `text` into the open entry editor and presses OK.
    static void AnswerEntry(const char* text)
    {
        WhileOpen([text] {
            auto* field = qobject_cast<QLineEdit*>(NamedControl("txt"));
            ASSERT_NE(field, nullptr);
            field->setText(QString::fromLatin1(text));
            ClickButton("OK");
        });
    }

    TempFolder folder;
    std::string path;
    std::optional<ScopedQuickTextPath> scopedPath;
};

TEST_F(QuickTextDialogsTest, NewEditAndDeleteAreWrittenOnOk)
{
    QuickTexts texts(doc->_pTextStyles.get());
    ASSERT_EQ(texts.Entries().size(), 3u);
    DlgQuickText dialog(*doc, texts);
    int afterNew = -1, afterDelete = -1;
    bool buttonsWithoutRow = true;
    WhileOpen([&] {
        buttonsWithoutRow = Enabled(dialog, "del") || Enabled(dialog, "edit");
        AnswerEntry("a tempo");                // sorts first
        Click(dialog, "new");
        afterNew = SelectedRow(dialog);
        ClickRow(dialog, 3);                   // "forte"
        AnswerEntry("fortissimo");
        Click(dialog, "edit");
        ClickRow(dialog, 3);                   // "fortissimo", the last row
        Click(dialog, "del");
        afterDelete = SelectedRow(dialog);
        AnswerEntry("");                       // an empty text is not taken
        Click(dialog, "new");
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_FALSE(buttonsWithoutRow);
    EXPECT_EQ(afterNew, 0);
    EXPECT_EQ(afterDelete, 2);
    QuickTexts again(doc->_pTextStyles.get());
    ASSERT_EQ(again.Entries().size(), 3u) << FileText();
    EXPECT_EQ(again.Entries()[0]._text, "a tempo");
    EXPECT_EQ(again.Entries()[0]._styleIndex, kQuickExpressionStyle);
    EXPECT_EQ(again.IndexOf("fortissimo"), -1);
    EXPECT_EQ(again.IndexOf("forte"), -1);
    EXPECT_GE(again.IndexOf("D.C. al Fine"), 0);
}

TEST_F(QuickTextDialogsTest, CancelLeavesTheFile)
{
    const std::string before = FileText();
    QuickTexts texts(doc->_pTextStyles.get());
    DlgQuickText dialog(*doc, texts);
    WhileOpen([&] {
        AnswerEntry("subito");
        Click(dialog, "new");
        ClickRow(dialog, 0);
        Click(dialog, "del");
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(FileText(), before);
}

TEST_F(QuickTextDialogsTest, DeletingTheOnlyRowLeavesNothingSelected)
{
    std::ofstream(path, std::ios::binary) << "text = {\n  {\"solo\"},\n}\n";
    QuickTexts texts(doc->_pTextStyles.get());
    DlgQuickText dialog(*doc, texts);
    bool delEnabled = true, editEnabled = true;
    int row = 0;
    WhileOpen([&] {
        ClickRow(dialog, 0);
        Click(dialog, "del");
        row = SelectedRow(dialog);
        delEnabled = Enabled(dialog, "del");
        editEnabled = Enabled(dialog, "edit");
        ClickButton("Cancel");
    });
    dialog.DoModal();
    EXPECT_EQ(row, -1);
    EXPECT_FALSE(delEnabled);
    EXPECT_FALSE(editEnabled);
}

// Runs `fn` once a modal window other than `current` shows (a chooser that
// the current dialog opens).
void WhenAnotherOpens(QWidget* current, std::function<void()> fn)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, current, fn] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d == current || !d->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        fn();
    });
    timer->start();
}

TEST_F(QuickTextDialogsTest, TheSymbolButtonPutsTheChosenSymbolIntoTheText)
{
    ResetKeptPromptValues();
    InstallDialogPrompts();
    struct Case
    {
        const char* name;
        int selectFrom, selectLength;   // a length of 0 puts the caret at selectFrom
        const char* answer;             // the chooser's button
        std::string expected;           // with @ for the symbol's markup
    };
    // The chooser opens on its remembered symbol; OK takes it.
    const std::string symbol = "\\symbol{" + TheTextSymbolSource().SymbolName(MusicSymbol(39).GetGlyph()) + "}";
    ASSERT_GT(symbol.size(), std::string("\\symbol{}").size());
    const std::vector<Case> cases = {
        {"the selection is replaced", 5, 1, "OK", "poco @ poco"},
        {"at the caret", 4, 0, "OK", "poco@ a poco"},
        {"cancelled", 5, 1, "Cancel", "poco a poco"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DlgAddEntry d(doc->_pTextStyles.get());
        std::string shown;
        bool editHasFocus = false;
        WhileOpen([&] {
            QWidget* entry = OpenDialog();
            auto* edit = qobject_cast<QLineEdit*>(WidgetOf(d.GetItem("txt")));
            ASSERT_NE(edit, nullptr);
            // Typed and selected in the field as a user does; the click on the
            // button then takes the focus from it.
            entry->activateWindow();
            // Focus moves between the field and the button only in the active window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(entry));
            edit->setFocus();
            QTest::keyClicks(edit, "poco a poco");
            if (c.selectLength > 0)
                edit->setSelection(c.selectFrom, c.selectLength);
            else
                edit->setCursorPosition(c.selectFrom);
            WidgetOf(d.GetItem("sy"))->setFocus();
            WhenAnotherOpens(entry, [&] { ClickButton(c.answer); });
            QTest::mouseClick(WidgetOf(d.GetItem("sy")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            shown = edit->text().toStdString();
            // The field is the one the dialog gives the keys to once it is active again.
            editHasFocus = entry->focusWidget() == edit;
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        std::string expected = c.expected;
        if (const size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, symbol);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(d.Entry()._text, expected);
        if (std::string(c.answer) == "OK") {
            EXPECT_TRUE(editHasFocus);
        }
    }
    SetEntrySymbolChooser(nullptr);
}

TEST_F(QuickTextDialogsTest, AnEmptyListIsSaidInsteadOfTheDialog)
{
    std::ofstream(path, std::ios::binary) << "text = {\n}\n";
    EXPECT_FALSE(EditQuickTexts(*doc, ovWindow()));
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("Error while loading the quicktext-file."), std::string::npos);
}

} // namespace

namespace {

// The colour most often met in the picture that is neither white nor the
// selection colour: the ink of the text.
QRgb QuickRowInk(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            if (c != 0xFFFFFF)
                ++counts[c];
        }
    QRgb best = 0xFFFFFF;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            best = colour;
        }
    return best;
}

TEST_F(QuickTextDialogsTest, EachRowIsDrawnInItsEntrysStyle)
{
    TextStyleManager& styles = *doc->_pTextStyles;
    // The repeat style gets a large red font, the expression style stays as it is.
    styles.GetSlot(kQuickRepeatStyle)->_font.height = 900;
    styles.GetSlot(kQuickRepeatStyle)->_textColor = RGB(200, 0, 0);
    QuickTexts texts(doc->_pTextStyles.get());
    DlgQuickText dialog(*doc, texts);
    int plainHeight = 0, repeatHeight = 0;
    QRgb repeatInk = 0;
    WhileOpen([&] {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(dialog.GetItem("list")));
        ASSERT_NE(list, nullptr);
        const int repeat = texts.IndexOf("D.C. al Fine"), plain = texts.IndexOf("dolce");
        repeatHeight = list->visualItemRect(list->item(repeat)).height();
        plainHeight = list->visualItemRect(list->item(plain)).height();
        const QImage picture = list->viewport()->grab(list->visualItemRect(list->item(repeat))).toImage();
        repeatInk = QuickRowInk(picture);
        ClickButton("Cancel");
    });
    dialog.DoModal();
    EXPECT_EQ(repeatHeight, QuickTextRowHeight(&styles, kQuickRepeatStyle));
    EXPECT_GT(repeatHeight, plainHeight) << "a row is as high as its style's font";
    EXPECT_EQ(qRed(repeatInk), 200) << std::hex << repeatInk;
    EXPECT_EQ(qGreen(repeatInk), 0);
}

} // namespace
