// QuickPopupTest.cpp: cells, placement, hover messages, picking and the
// shadow of the quick popup, its note-value pictures, and a button running
// it as its palette, driven with synthetic mouse events.
#include "Lib/Bitmap.h"
#include "Lib/WinController.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/tests/TestPanel.h"
#include "Lib/widgets/QuickPopup.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Records the hover messages that reach the notify window.
class NotifyController : public WinController
{
public:
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM, int* handled) override
    {
        if (msg != kQuickPopupHoverMessage)
            return false;
        hovers.push_back(static_cast<int>(wParam));
        *handled = 1;
        return true;
    }
    std::vector<int> hovers;
};

QPoint CellCentre(const QuickPopup& popup, int index)
{
    const PopupCell cell = popup->IndexToCell(index);
    return popup->CellRect(cell.row, cell.column).center();
}

} // namespace

TEST(QuickPopupCells, RowsAndColumnsFromTheItemCount)
{
    EnsureWidgetApp();
    QWidget owner;
    QuickPopup one(HandleOf(&owner));
    for (int i = 0; i < 11; ++i)
        one->AddTextItem(std::to_string(i), i);
    one->ComputeContentSize(QApplication::font());
    EXPECT_EQ(one->Columns(), 1);
    EXPECT_EQ(one->Rows(), 11);

    QuickPopup four(HandleOf(&owner));
    four->SetColumns(4);
    for (int i = 0; i < 11; ++i)
        four->AddTextItem(std::to_string(i), i * 10);
    four->SetCellSize(20, 10);
    four->ComputeContentSize(QApplication::font());
    EXPECT_EQ(four->Rows(), 3);
    EXPECT_EQ(four->WindowSize(), QSize(12 + 4 * 20 + 4, 12 + 3 * 10 + 4));
    EXPECT_EQ(four->CellRect(2, 3), QRect(2 + 60, 2 + 20, 20, 10));
    EXPECT_EQ(four->IndexToCell(10), (PopupCell{2, 2}));
    EXPECT_EQ(four->HitCell(QPoint(2 + 45, 2 + 25)), (PopupCell{2, 2}));
    EXPECT_TRUE(four->HitCell(QPoint(2 + 65, 2 + 25)).IsNone());   // the empty twelfth cell
    EXPECT_TRUE(four->HitCell(QPoint(1, 5)).IsNone());            // on the border
    EXPECT_TRUE(four->HitCell(QPoint(2 + 81, 5)).IsNone());       // in the shadow margin

    QuickPopup columnMajor(HandleOf(&owner));
    columnMajor->SetRowMajor(false);
    columnMajor->SetRows(2);
    for (int i = 0; i < 5; ++i)
        columnMajor->AddTextItem("x", i);
    columnMajor->ComputeContentSize(QApplication::font());
    EXPECT_EQ(columnMajor->Columns(), 3);
    EXPECT_EQ(columnMajor->IndexToCell(3), (PopupCell{1, 1}));
    EXPECT_EQ(columnMajor->CellToIndex(0, 2), 4);

    // Text cells measure their largest text; pictures their largest picture.
    QuickPopup pictures(HandleOf(&owner));
    pictures->AddItem(QImage(20, 30, QImage::Format_ARGB32), 0);
    pictures->AddItem(QImage(25, 10, QImage::Format_ARGB32), 0);
    pictures->ComputeContentSize(QApplication::font());
    EXPECT_EQ(pictures->CellWidth(), 28);
    EXPECT_EQ(pictures->CellHeight(), 33);
    EXPECT_EQ(pictures->Rows(), 1);
    EXPECT_EQ(pictures->Columns(), 2);

    std::unique_ptr<QuickPopup> numbers = CreateNumberPopup(HandleOf(&owner), 3, 9, -3);
    (*numbers)->ComputeContentSize(QApplication::font());
    EXPECT_EQ((*numbers)->Columns(), 3);
    EXPECT_EQ((*numbers)->Rows(), 3);
}

TEST(QuickPopupPlacement, KeepsThePopupOnTheDesktop)
{
    QuickPopupController popup;
    const QRect desktop(0, 0, 1000, 800);
    const QSize size(100, 60);
    const struct
    {
        int mode;
        QPoint point;
        QPoint expected;
    } cases[] = {
        {QuickPopupController::kBelow, {500, 300}, {450, 305}},
        {QuickPopupController::kBelow, {500, 780}, {450, 715}},   // near the bottom: above the point
        {QuickPopupController::kBelow, {20, 300}, {0, 305}},       // clamped at the left
        {QuickPopupController::kBelow, {990, 300}, {900, 305}},    // and at the right
        {QuickPopupController::kAbove, {500, 300}, {450, 235}},
        {QuickPopupController::kAbove, {500, 30}, {450, 35}},      // no room above: below
        {QuickPopupController::kRight, {500, 300}, {505, 270}},
        {QuickPopupController::kRight, {950, 300}, {845, 270}},    // no room right: left
        {QuickPopupController::kRight, {500, 10}, {505, 0}},
        {QuickPopupController::kLeft, {500, 300}, {395, 270}},     // the whole popup left of the point
        {QuickPopupController::kLeft, {50, 790}, {55, 740}},       // no room left: right
        {QuickPopupController::kDefault, {500, 300}, {500, 300}},
        {QuickPopupController::kDefault, {950, 790}, {900, 740}},
    };
    for (const auto& c : cases) {
        popup.SetPlacement(c.mode);
        EXPECT_EQ(popup.Place(c.point, size, desktop), c.expected) << "mode " << c.mode << " at " << c.point.x()
                                                                   << "," << c.point.y();
    }
}

TEST(QuickPopupWindow, HoverPostsOneMessagePerChangeAndAClickPicks)
{
    EnsureWidgetApp();
    if (!WindowClassDef::IsRegistered("QuickPopupOwner"))
        WindowClassDef("QuickPopupOwner", nullptr).Register();
    NotifyController owner;
    WinMaker maker("QuickPopupOwner", nullptr);
    maker.SetSize(300, 300);
    maker.ModifyStyle(0, WS_VISIBLE);
    const HWND h = maker.Create(&owner, "Owner");
    QuickPopup popup(h);
    QWidget* w = popup.Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetClassName(popup.Handle()), "QuickPopWinClass");
    EXPECT_EQ(GetWindowLongPtr(popup.Handle(), GWLP_USERDATA), reinterpret_cast<LPARAM>(popup.Controller()));
    popup->SetColumns(3);
    for (int i = 0; i < 7; ++i)
        popup->AddTextItem(std::to_string(i + 1), (i + 1) * 100);
    popup->SetMarked(4);
    popup->SetDesktop(QRect(0, 0, 1000, 800));
    bool done = false;
    popup->ShowAt(&done, 100, 100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->pos(), QPoint(100, 100));
    EXPECT_EQ(popup->_h.CaptureCount(), 1);

    QTest::mouseMove(w, CellCentre(popup, 0));
    QTest::mouseMove(w, CellCentre(popup, 0) + QPoint(1, 1));   // same cell: no message
    QTest::mouseMove(w, CellCentre(popup, 5));
    QTest::mouseMove(w, popup->CellRect(2, 2).center());         // empty cell
    QApplication::processEvents();
    EXPECT_EQ(owner.hovers, (std::vector<int>{0, 5, -1}));

    QTest::mouseMove(w, CellCentre(popup, 5));
    QTest::mouseClick(w, Qt::LeftButton, {}, CellCentre(popup, 5));
    EXPECT_TRUE(done);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(popup->_h.CaptureCount(), 0);
    EXPECT_EQ(popup->GetSelection(), 5);
    EXPECT_EQ(popup->GetSelectedText(), "6");
    EXPECT_EQ(popup->GetSelectedValue(), 600);

    // A click outside ends the popup and keeps the selection.
    done = false;
    popup->ShowAt(&done, 100, 100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() + 40, 5));
    EXPECT_TRUE(done);
    EXPECT_EQ(popup->GetSelection(), 5);

    // Esc closes it the same way.
    done = false;
    popup->ShowAt(&done, 100, 100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(done);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(popup->GetSelection(), 5);
    DestroyWindow(h);
}

TEST(QuickPopupWindow, RunModalEndsWithThePickAndTheShadowIsMadeOncePerShowing)
{
    EnsureWidgetApp();
    QWidget owner;
    owner.show();
    std::unique_ptr<QuickPopup> popup = CreateNumberPopup(HandleOf(&owner), 1, 4, 1);
    QWidget* w = popup->Widget();
    (*popup)->SetDesktop(QRect(0, 0, 1000, 800));
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitForWindowExposed(w);
        w->repaint();
        w->repaint();
        QTest::mouseClick(w, Qt::LeftButton, {}, CellCentre(*popup, 2));
    });
    (*popup)->RunModal(QPoint(300, 300));
    EXPECT_EQ((*popup)->GetSelection(), 2);
    EXPECT_EQ((*popup)->ShadowBuilds(), 1);

    // The shadow: dark next to the grid, fading to nothing at the margin's end.
    (*popup)->SetShadow(true);
    bool done = false;
    (*popup)->ShowAt(&done, 300, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage picture = w->grab().toImage();
    w->hide();
    EXPECT_EQ((*popup)->ShadowBuilds(), 2);
    const int gridRight = w->width() - QuickPopupController::kMargin;
    const int middle = w->height() / 2;
    const QRgb near = picture.pixel(gridRight, middle);
    const QRgb far = picture.pixel(w->width() - 1, middle);
    EXPECT_GT(qAlpha(near), 100);
    EXPECT_LT(qAlpha(far), 30);
    EXPECT_EQ(qAlpha(picture.pixel(w->width() - 1, 0)), 0);   // above the shadow
}

TEST(QuickPopupWindow, NoteValueCellsShowTheNotePictures)
{
    EnsureWidgetApp();
    QWidget owner;
    owner.show();
    std::unique_ptr<QuickPopup> popup = CreateNoteValuePopup(HandleOf(&owner), 0, 7, true);
    QuickPopupController& c = *popup->Controller();
    ASSERT_EQ(c.ItemCount(), 14);
    c.ComputeContentSize();
    EXPECT_EQ(c.Rows(), 2);
    EXPECT_EQ(c.Columns(), 7);
    ovBitmap quarter;
    ASSERT_TRUE(quarter.LoadFormat("notenwert%d.bmp", 2));
    EXPECT_EQ(c.CellWidth(), quarter.Width() + 3);
    EXPECT_EQ(c.CellHeight(), quarter.Height() + 3);
    EXPECT_EQ(c.Bitmaps()[2], quarter.Pixmap()->toImage());
    EXPECT_NE(c.Bitmaps()[7 + 2], c.Bitmaps()[2]);   // the dotted quarter below it

    c.SetShadow(false);
    c.SetDesktop(QRect(0, 0, 1000, 800));
    bool done = false;
    c.ShowAt(&done, 100, 100);
    QWidget* w = popup->Widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage picture = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    w->hide();
    // The quarter's cell holds the picture over the popup's grey.
    const QRect cell = c.CellRect(0, 2);
    QImage expected(quarter.Width(), quarter.Height(), QImage::Format_ARGB32);
    expected.fill(QColor(240, 240, 240));
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, *quarter.Pixmap());
    }
    EXPECT_EQ(picture.copy(QRect(cell.topLeft(), expected.size())), expected);
}

namespace {

class ButtonPalette : public TestPanelFixture
{
protected:
    ButtonPalette() : TestPanelFixture(300, 80) {}
};

} // namespace

TEST_F(ButtonPalette, AButtonRunsItsPaletteBelowItselfAndTellsItsParent)
{
    ovODButton* button = panel.AddODButton("notes", "Notes", {80, 0, 30, 0});
    Finish();
    std::unique_ptr<QuickPopup> popup = CreateNoteValuePopup(panel._window.Handle(), 0, 7, false);
    button->Controller()->SetPopup(popup.get());
    button->Controller()->SetArrowStyle(2);
    QWidget* b = WidgetOf(button->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    QPoint openedAt;
    QTimer::singleShot(0, [&] {
        QWidget* w = popup->Widget();
        (void)QTest::qWaitForWindowExposed(w);
        openedAt = w->pos();
        QTest::mouseMove(w, CellCentre(*popup, 3));
        QTest::mouseClick(w, Qt::LeftButton, {}, CellCentre(*popup, 3));
    });
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ((*popup)->GetSelection(), 3);
    EXPECT_EQ(openedAt, b->mapToGlobal(QPoint(0, b->height())));
    QApplication::processEvents();   // the hover message is posted
    const std::string closed = "user 106 " + std::to_string(button->GetId());
    EXPECT_NE(std::find(panel.heard.begin(), panel.heard.end(), closed), panel.heard.end());
    EXPECT_NE(std::find(panel.heard.begin(), panel.heard.end(), "user 2 3"), panel.heard.end());   // the hover
}
