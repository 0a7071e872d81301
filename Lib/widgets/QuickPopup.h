// QuickPopup.h: the small borderless palette that drops out of a button or
// opens at the mouse: a grid of text, picture or colour cells of which the
// user picks one with a click. It is a window of the window core (class
// "QuickPopWinClass") whose controller gets the mouse and paint messages
// through the core's dispatch. While open it holds the mouse, tells its
// notify window which cell is under the mouse (hover message, WM_USER+2) and
// ends with the next click. A soft drop shadow lies in its right and bottom
// margin.
#pragma once

#include "Lib/ODButton.h"
#include "Lib/WinController.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class ovBitmap;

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

class QuickPopupController : public WinController
{
public:
    enum Kind : int { kEmpty = 0, kTexts = 1, kBitmaps = 2, kColours = 3 };
    enum Placement : int { kDefault = 0, kAbove = 1, kBelow = 2, kLeft = 3, kRight = 4 };

    QuickPopupController();
    // Destroys the popup window if it still exists.
    ~QuickPopupController() override;

    void AddTextItem(const std::string& text, int value);
    void AddItem(const ovBitmap& bitmap, int value);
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
    const std::vector<QImage>& Bitmaps() const { return _bitmaps; }

    PopupCell IndexToCell(int index) const;
    int CellToIndex(int row, int column) const;
    QRect CellRect(int row, int column) const;
    // The grid's rows and columns and the cell size from the items; the
    // window size including the shadow margin.
    void ComputeContentSize(const QFont& font);
    void ComputeContentSize() { ComputeContentSize(_font); }
    QSize WindowSize() const;
    // The top-left corner for a popup of `size` at the point, by the
    // placement mode, kept on the desktop.
    QPoint Place(QPoint point, QSize size, const QRect& desktop) const;
    // The cell under a point of the popup; none outside the grid or on an
    // empty cell.
    PopupCell HitCell(QPoint point) const;

    // Shows the popup at the point (screen coordinates) and takes the mouse;
    // `done` is set when a click ends it.
    void ShowAt(bool* done, int x, int y);
    // ShowAt with its own flag and a nested loop until a click ends it.
    void RunModal(QPoint point);

    void SetNotifyWindow(HWND window) { _notify = ovWindow(window); }
    PopupCell Hover() const { return _hover; }
    // How often the shadow was made: once per showing.
    int ShadowBuilds() const { return _shadowBuilds; }
    // Called with each hover change, besides the posted message.
    std::function<void(int index)> onHover;
    // The desktop rectangle placement keeps to (tests set it).
    void SetDesktop(const QRect& desktop) { _desktop = desktop; }

    // -- messages of the popup window
    bool OnMouseMove(int x, int y, unsigned keys) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonUp(int x, int y, unsigned keys) override;
    bool OnRButtonUp(int x, int y, unsigned keys) override;
    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    bool OnClose() override;

    static constexpr int kMargin = 12;
    static constexpr int kBorder = 2;
    static constexpr int kShadowStrength = 50;

private:
    void UpdateHover(QPoint point);
    void Pick(QPoint point);
    void BuildShadow(QSize size);
    void Finish();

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

    QFont _font;
    QColor _background{240, 240, 240};
    PopupCell _hover;
    bool* _done = nullptr;
    NestedLoop* _modalLoop = nullptr;   // RunModal's, while it runs
    bool _firstPaint = false;
    QImage _shadowImage;
    int _shadowBuilds = 0;
    ovWindow _notify;
    QRect _desktop;
};

// The popup window; owns its controller. As a button's palette it runs below
// the button until a cell is picked.
class QuickPopup : public ovWindow, public ButtonPopup
{
public:
    // Registers "QuickPopWinClass" once, makes the window (hidden, at
    // 200, 200, sized to its empty contents) over `parent`, which is also the
    // notify window.
    explicit QuickPopup(HWND parent);
    ~QuickPopup() override;
    QuickPopup(const QuickPopup&) = delete;
    QuickPopup& operator=(const QuickPopup&) = delete;

    QuickPopupController* Controller() const { return _controller.get(); }
    QuickPopupController* operator->() const { return _controller.get(); }
    QWidget* Widget() const;

    void RunBelow(HWND button, int screenX, int screenY) override;

private:
    std::unique_ptr<QuickPopupController> _controller;
};

// Picture cells "notenwert<n>.bmp" for n = first .. first + count - 1 (the
// note values drawn from the music font), with a second row of dotted values
// "notenwertP<n>.bmp" (value 0); a missing picture leaves an empty cell.
std::unique_ptr<QuickPopup> CreateNoteValuePopup(HWND parent, int first, int count, bool withDotted);
// Text cells for the numbers from .. to; layout < 0: -layout columns, else layout rows.
std::unique_ptr<QuickPopup> CreateNumberPopup(HWND parent, int from, int to, int layout);
