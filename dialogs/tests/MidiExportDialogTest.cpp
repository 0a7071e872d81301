// Tests of the MIDI export dialog: the format choice handed back on OK, and the
// remark that names the active piece when the document holds several.
#include "dialogs/MidiExportDialog.h"
#include "dialogs/tests/DialogTestSupport.h"

#include "core/text/Language.h"
#include "document/Doc.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QAbstractButton* MidiExportRadio(QWidget* dialog, const QString& text)
{
    if (!dialog)
        return nullptr;
    for (QAbstractButton* r : dialog->findChildren<QAbstractButton*>())
        if (r->text().remove('&') == text)
            return r;
    return nullptr;
}

TEST(MidiExportDialogTest, OnePieceShowsTheFormatOnlyAndOkHandsTheChoiceBack)
{
    EnsureDialogTestApp();
    SetLanguage(0);
    Doc doc;
    doc.AppendNewPiece();
    int format = 1;
    DlgMidiExport d(doc, format, "song.tvn");
    QString texts;
    bool formatOneChecked = false;
    WhileOpen([&] {
        QWidget* dialog = DialogWidget(d);
        texts = StaticTexts(dialog);
        QAbstractButton* one = MidiExportRadio(dialog, "Format 1 (normal)");
        QAbstractButton* zero = MidiExportRadio(dialog, "Format 0");
        formatOneChecked = one && one->isChecked();
        if (zero)
            QTest::mouseClick(zero, Qt::LeftButton);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(formatOneChecked);
    EXPECT_EQ(format, 0);
    EXPECT_FALSE(texts.contains("Remark")) << texts.toStdString();
}

TEST(MidiExportDialogTest, CancelKeepsTheFormat)
{
    EnsureDialogTestApp();
    SetLanguage(0);
    Doc doc;
    doc.AppendNewPiece();
    int format = 1;
    DlgMidiExport d(doc, format, "song.tvn");
    WhileOpen([&] {
        if (QAbstractButton* zero = MidiExportRadio(DialogWidget(d), "Format 0"))
            QTest::mouseClick(zero, Qt::LeftButton);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(format, 1);
}

TEST(MidiExportDialogTest, SeveralPiecesNameTheActiveOneInEnglishOrGerman)
{
    EnsureDialogTestApp();
    Doc doc;
    for (int i = 0; i < 3; ++i)
        doc.AppendNewPiece();
    ASSERT_TRUE(doc.SetActivePiece(2));
    struct Case
    {
        int language;
        const char* want;
    } cases[] = {
        {0, "Only the active piece (no 3 of 3) will"},
        {1, "Es wird der Inhalt des aktiven Musikst\xC3\xBC" "cks (das 3. von 3)"},
        {5, "Only the active piece (no 3 of 3) will"},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        int format = 1;
        DlgMidiExport d(doc, format, "song.tvn");
        QString texts;
        WhileOpen([&] {
            texts = StaticTexts(DialogWidget(d));
            ClickButton("OK");
        });
        d.DoModal();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.want))) << c.language << ": " << texts.toStdString();
    }
    SetLanguage(0);
}

}  // namespace
