// Tests of the key-signature chooser: positions and keys, the picture names
// by language, one click chooses and closes, the adapt box does not close,
// Escape keeps the key.
#include "dialogs/KeySignatureDialog.h"

#include "Lib/WinHandles.h"
#include "core/text/Language.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KeySignatureDialogTest : public NotationDialogFixture
{
};

TEST_F(KeySignatureDialogTest, PositionsAndKeysMapBothWays)
{
    for (int key = -7; key <= 7; ++key)
        EXPECT_EQ(DlgKeySignature::KeyOfPosition(DlgKeySignature::PositionOfKey(key)), key);
    EXPECT_EQ(DlgKeySignature::PositionOfKey(-3), 10);
    EXPECT_EQ(DlgKeySignature::KeyButtonText(10), "3 b");
    EXPECT_EQ(DlgKeySignature::KeyButtonText(2), "2 #");
}

TEST_F(KeySignatureDialogTest, SomeEnglishPicturesHaveTheirOwnFiles)
{
    SetLanguage(1);
    EXPECT_EQ(DlgKeySignature::KeyPictureName(2), "keynr2.bmp");
    EXPECT_EQ(DlgKeySignature::KeyPictureName(9), "keynr12.bmp");
    SetLanguage(0);
    EXPECT_EQ(DlgKeySignature::KeyPictureName(2), "keynr2en.bmp");
    EXPECT_EQ(DlgKeySignature::KeyPictureName(9), "keynr12en.bmp");
    EXPECT_EQ(DlgKeySignature::KeyPictureName(3), "keynr3.bmp");
}

TEST_F(KeySignatureDialogTest, OneClickChoosesAndCloses)
{
    DlgKeySignature d(-3);
    int selected = -1;
    WhileOpen([&] {
        selected = d.GetGroupSelection("key");
        Click(d, "key0");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(selected, 10);
    EXPECT_EQ(d._key, 0);
}

TEST_F(KeySignatureDialogTest, TheAdaptBoxDoesNotCloseAndIsReadBack)
{
    DlgKeySignature d(2);
    d._showAdaptOption = true;
    d._adaptAccidentals = false;
    bool open = false;
    WhileOpen([&] {
        Click(d, "chg");
        open = OpenDialog() != nullptr;
        Click(d, "key12");   // five flats
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(open);
    EXPECT_TRUE(d._adaptAccidentals);
    EXPECT_EQ(d._key, -5);
}

TEST_F(KeySignatureDialogTest, EscapeKeepsTheKey)
{
    DlgKeySignature d(4);
    WhileOpen([&] { QTest::keyClick(OpenDialog(), Qt::Key_Escape); });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d._key, 4);
}

TEST_F(KeySignatureDialogTest, EveryKeyIsShownAsAPictureOfItsSharpsOrFlats)
{
    DlgKeySignature d(0);
    std::vector<QImage> shown;
    WhileOpen([&] {
        for (int position = 0; position < DlgKeySignature::kKeyPositions; ++position) {
            auto* button = qobject_cast<QAbstractButton*>(NamedControl(("key" + std::to_string(position)).c_str()));
            ASSERT_NE(button, nullptr) << position;
            EXPECT_EQ(button->text(), "") << position;
            shown.push_back(button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32));
        }
        QTest::keyClick(OpenDialog(), Qt::Key_Escape);
    });
    EXPECT_EQ(d.DoModal(), 0);
    ASSERT_EQ(shown.size(), 15u);
    for (int position = 0; position < DlgKeySignature::kKeyPositions; ++position) {
        const QImage drawn = DlgKeySignature::KeyPicture(position).Pixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown[static_cast<size_t>(position)], drawn) << position;
    }
    // Sharps and flats of the same count look different; no two keys alike.
    for (int a = 0; a < 15; ++a)
        for (int b = a + 1; b < 15; ++b)
            EXPECT_NE(shown[static_cast<size_t>(a)], shown[static_cast<size_t>(b)]) << a << " " << b;
}

} // namespace
