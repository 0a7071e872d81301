// Tests of the note-value list, the owner-drawn static and program icons
// through real widgets: row heights by their texts, the drawing of
// separators, headings and pictures (rows past the last picture repeat it),
// selection by a click, and the pictures drawn from the music font.
#include "Lib/Icon.h"
#include "Lib/NoteValuePictures.h"
#include "Lib/ODListBox.h"
#include "Lib/ODStatic.h"
#include "Lib/QtFonts.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowManager.h"
#include "Lib/tests/TestPanel.h"
#include "layout/xdc/XDC.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdlib.h>
#include <stdexcept>

namespace {

// Draws a static in one colour and counts what reaches it.
class SwatchController : public WinSubController
{
public:
    int draws = 0;
    int presses = 0;
    UINT type = 0;
    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override
    {
        ++draws;
        type = item->CtlType;
        item->dc->FillSolidRect(CRect(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom),
                                0x00A000);   // RGB(0, 160, 0)
        *status = 0;
        return true;
    }
    bool OnLButtonDown(int, int, unsigned) override
    {
        ++presses;
        return true;
    }
};

class ODListBoxTest : public TestPanelFixture
{
protected:
    ODListBoxTest() : TestPanelFixture(300, 520) {}
};

QImage Row(QListWidget* list, const QImage& picture, int row)
{
    return picture.copy(list->visualItemRect(list->item(row)));
}

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

} // namespace

TEST(NoteValuePictures, EightDistinctPicturesFromTheMusicFont)
{
    EnsureQtApp();
    if (MusicFontFamily().isEmpty())
        GTEST_SKIP() << "no music font (run the setup script)";
    std::vector<QImage> plain;
    for (int n = 0; n < kNoteValuePictureCount; ++n)
    {
        SCOPED_TRACE(n);
        ovBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadFormat("notenwert%d.bmp", n));
        EXPECT_EQ(bitmap.Width(), kNoteValuePictureWidth);
        EXPECT_EQ(bitmap.Height(), kNoteValuePictureHeight);
        const QImage image = bitmap.Pixmap()->toImage();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(ink, 20);   // a head at least
        for (const QImage& before : plain)
            EXPECT_NE(image, before);
        plain.push_back(image);
        ovBitmap dotted;
        ASSERT_TRUE(dotted.LoadFormat("notenwertP%d.bmp", n));
        EXPECT_NE(dotted.Pixmap()->toImage(), image);
    }
    int value = 0;
    bool isDotted = false;
    EXPECT_FALSE(ParseNoteValuePictureName("notenwert8", value, isDotted));
    EXPECT_FALSE(ParseNoteValuePictureName("notenwert", value, isDotted));
    EXPECT_FALSE(ovBitmap().Load("notenwert12.bmp"));
}

TEST_F(ODListBoxTest, RowsAreMeasuredAndDrawnByTheirTexts)
{
    ODListBox* box = panel.AddODListBox("values", "", {160, 0, 480, 0});
    Finish();
    auto* list = qobject_cast<QListWidget*>(WidgetOf(box->Handle()));
    ASSERT_NE(list, nullptr);
    EXPECT_NE(GetWindowLongPtr(box->Handle(), GWL_STYLE) & LBS_OWNERDRAWFIXED, 0);
    // 0 heading, 1..8 pictures (7 and 8 past the last picture), 9 separator, 10 text
    box->AddString("-Note values");
    for (int i = 0; i < 8; ++i)
        box->AddString(":");
    box->AddString("-");
    box->AddString("Triplet");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QApplication::processEvents();

    const int textHeight = list->visualItemRect(list->item(10)).height();
    EXPECT_EQ(list->visualItemRect(list->item(9)).height(), 6);
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), box->Controller()->Pictures()[0].Height());
    EXPECT_GE(textHeight, QFontMetrics(list->font()).height());
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), textHeight);

    QImage picture = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect heading = list->visualItemRect(list->item(0));
    EXPECT_EQ(picture.pixel(heading.right() - 2, heading.center().y()), Rgb(210, 210, 210));
    const QRect band = list->visualItemRect(list->item(9));
    EXPECT_EQ(picture.pixel(band.center().x(), band.top() + 2), Rgb(0, 70, 170));
    EXPECT_NE(picture.pixel(band.center().x(), band.top()), Rgb(0, 70, 170));   // inset by one pixel
    // Rows 7 and 8 show picture 6 as row 6 does; row 5 shows another.
    EXPECT_EQ(Row(list, picture, 7), Row(list, picture, 6));
    EXPECT_EQ(Row(list, picture, 8), Row(list, picture, 6));
    EXPECT_NE(Row(list, picture, 5), Row(list, picture, 6));

    // A click selects a picture row, tells the parent and inverts the picture.
    const QImage before = Row(list, picture, 3);
    panel.heard.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(box->GetCurSel(), 3);
    EXPECT_FALSE(panel.heard.empty());
    picture = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage after = Row(list, picture, 3);
    EXPECT_NE(after, before);
    // Paper in the picture's corner is inverted against the pale yellow pattern.
    const QRgb paper = before.pixel(1, 1);
    EXPECT_EQ(after.pixel(1, 1), qRgb(std::abs(qRed(paper) - 255), std::abs(qGreen(paper) - 255),
                                      std::abs(qBlue(paper) - 150)));
}

TEST_F(ODListBoxTest, ListNaturalSizeIsThreeLinesOfTheSampleText)
{
    ODListBox* box = panel.AddODListBox("values", "", {0, 0, 0, 0});
    Finish();
    int w = 0, h = 0, tw = 0, th = 0;
    box->GetNaturalSize(w, h);
    TextExtent(box->Handle(), "MXWMXW", tw, th);
    EXPECT_EQ(h, 3 * th + 2 * GetSystemMetrics(SM_CYEDGE));
    EXPECT_EQ(w, tw + GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE));
}

TEST_F(ODListBoxTest, OwnerDrawnStaticIsDrawnAndClickedThroughItsController)
{
    auto swatch = std::make_unique<SwatchController>();
    SwatchController* controller = swatch.get();
    ODStatic* control = panel.AddODStatic("swatch", std::move(swatch), {80, 0, 40, 0});
    Finish();
    EXPECT_EQ(control->Controller(), controller);
    EXPECT_EQ(control->GetId(), panel.GetId("swatch"));
    QWidget* w = WidgetOf(control->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage picture = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(controller->draws, 0);
    EXPECT_EQ(controller->type, UINT(ODT_STATIC));
    EXPECT_EQ(picture.pixel(w->width() / 2, w->height() / 2), Rgb(0, 160, 0));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(controller->presses, 1);
}

TEST(Icon, LoadsTheProgramIconAtTheAskedSizeAndFailsClearly)
{
    EnsureQtApp();
    ::setenv("TAVRIN_DATA_DIR", TAVRIN_SOURCE_DIR "/data", 1);
    const struct
    {
        bool large;
        int side;
    } cases[] = {{true, GetSystemMetrics(SM_CXICON)}, {false, GetSystemMetrics(SM_CXSMICON)}};
    for (const auto& c : cases)
    {
        Icon icon;
        if (c.large)
            icon.LoadLarge(nullptr, 101);
        else
            icon.LoadSmall(nullptr, 101);
        EXPECT_EQ(icon.Pixmap().size(), QSize(c.side, c.side));
    }
    Icon missing;
    try
    {
        missing.Load(nullptr, 9999, 32, 32);
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Icon load image failed");
    }
    EXPECT_TRUE(missing.IsNull());
    ::unsetenv("TAVRIN_DATA_DIR");
}
