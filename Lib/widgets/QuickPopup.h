// QuickPopup.h: the small borderless palette that drops out of a button or
// opens at the mouse: a grid of text, picture or colour cells of which the
// user picks one with a click. While open it holds the mouse, tells its
// notify window which cell is under the mouse (hover message, WM_USER+2) and
// ends with the next click. A soft drop shadow lies in its right and bottom
// margin.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// The hover message posted to the notify window (wParam: the item index or -1).
inline constexpr unsigned kQuickPopupHoverMessage = 0x400 + 2;   // WM_USER+2

struct PopupCell
{
    int row = -1;
    int column = -1;
    bool IsNone() const { return row < 0 || column < 0; }
    friend bool operator==(const PopupCell&, const PopupCell&) = default;
};

class NestedLoop;

class QuickPopupController
{
public:
    enum Kind : int { kEmpty = 0, kTexts = 1, kBitmaps = 2, kColours = 3 };
    enum Placement : int { kDefault = 0, kAbove = 1, kBelow = 2, kLeft = 3, kRight = 4 };

    void AddTextItem(const std::string& text, int value);
    void AddItem(const QImage& bitmap, int value);
    void AddColorItem(QColor colour);
    void SetRows(int n) { _rows = n; _columns = 0; }
    void SetColumns(int n) { _columns = n; _rows = 0; }
    void SetPlacement(int mode) { _placement = mode; }
    void SetMarked(int index) { _marked = index; }
    void SetSelection(int index) { _selection = index; }
    void SetRowMajor(bool on) { _rowMajor = on; }
    void SetShadow(bool on) { _shadow = on; }
    void SetCellSize(int width, int height) { _cellWidth = width; _cellHeight = height; }
    int GetSelection() const { return _selection; }
    std::string GetSelectedText() const;
    int GetSelectedValue() const;
    void ClearBitmaps() { _bitmaps.clear(); }
    int ItemCount() const;
    int Kind() const { return _kind; }
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    int CellWidth() const { return _cellWidth; }
    int CellHeight() const { return _cellHeight; }
    int Marked() const { return _marked; }

    PopupCell IndexToCell(int index) const;
    int CellToIndex(int row, int column) const;
    QRect CellRect(int row, int column) const;
    // The grid's rows and columns and the cell size from the items; the
    // window size including the shadow margin.
    void ComputeContentSize(const QFont& font);
    QSize WindowSize() const;
    // The top-left corner for a popup of `size` at the point, by the
    // placement mode, kept on the desktop.
    QPoint Place(QPoint point, QSize size, const QRect& desktop) const;
    // The cell under a point of the popup; none outside the grid or on an
    // empty cell.
    PopupCell HitCell(QPoint point) const;

    static constexpr int kMargin = 12;
    static constexpr int kBorder = 2;
    static constexpr int kShadowStrength = 50;

protected:
    int _kind = kEmpty;
    int _marked = -1;
    int _selection = -1;
    int _rows = 0;
    int _columns = 0;
    int _cellWidth = 0;
    int _cellHeight = 0;
    bool _shadow = true;
    int _placement = kDefault;
    bool _rowMajor = true;
    std::vector<std::string> _texts;
    std::vector<QImage> _bitmaps;
    std::vector<int> _values;
};

class QuickPopup : public QWidget, public QuickPopupController
{
public:
    // The parent is the notify window.
    explicit QuickPopup(QWidget* parent);

    // Shows the popup at the point (global coordinates) and takes the mouse;
    // `done` is set when a click ends it.
    void ShowAt(bool* done, int x, int y);
    // ShowAt with its own flag and a nested loop until a click ends it.
    void RunModal(QPoint point);

    void SetNotifyWindow(QWidget* window) { _notify = window; }
    PopupCell Hover() const { return _hover; }
    // How often the shadow was made: once per showing.
    int ShadowBuilds() const { return _shadowBuilds; }
    // Called with each hover change, besides the posted message.
    std::function<void(int index)> onHover;
    // The desktop rectangle placement keeps to (tests set it).
    void SetDesktop(const QRect& desktop) { _desktop = desktop; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateHover(QPoint point);
    void Pick(QPoint point);
    void BuildShadow();
    void Finish();

    QFont _font;
    QColor _background{240, 240, 240};
    PopupCell _hover;
    bool* _done = nullptr;
    NestedLoop* _modalLoop = nullptr;   // RunModal's, while it runs
    bool _firstPaint = false;
    QImage _shadowImage;
    int _shadowBuilds = 0;
    QPointer<QWidget> _notify;
    QRect _desktop;
};

// Picture cells "notenwert<n>.bmp" for n = first .. first + count - 1, with a
// second row of dotted values "notenwertP<n>.bmp" (value 0); the pictures come
// from `load` (a missing one leaves an empty cell).
QuickPopup* CreateNoteValuePopup(QWidget* parent, int first, int count, bool withDotted,
                                 const std::function<QImage(const std::string&)>& load);
// Text cells for the numbers from .. to; layout < 0: -layout columns, else layout rows.
QuickPopup* CreateNumberPopup(QWidget* parent, int from, int to, int layout);
