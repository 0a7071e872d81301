// ODListBox.h: the owner-drawn list box of note values. Its rows are texts
// with a meaning of their own: "-" a thin blue separator band, "-Title" a
// grey heading in bold, ":" a note-value picture (the row's index picks the
// picture, the last one for every row beyond it), any other text a plain
// row. The list widget asks its parent to draw and measure each row
// (WM_DRAWITEM, WM_MEASUREITEM), which reflects the request to the list's
// own controller.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/Controls.h"

#include <vector>

class QWidget;

class ODListBoxController : public WinSubController
{
public:
    // Loads the pictures "notenwert0.bmp" to "notenwert6.bmp".
    ODListBoxController();

    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;
    bool OnReflectMeasureItem(MEASUREITEMSTRUCT* item, int* status) override;

    const std::vector<ovBitmap>& Pictures() const { return _pictures; }

    static constexpr COLORREF kSeparator = 0xAA4600;      // RGB(0, 70, 170)
    static constexpr COLORREF kHeadingFill = 0xD2D2D2;    // RGB(210, 210, 210)
    static constexpr COLORREF kHeadingText = 0x0A0A0A;    // RGB(10, 10, 10)

private:
    std::vector<ovBitmap> _pictures;
};

class ODListBox : public ovListBox
{
public:
    ODListBox(HWND h, int id);
    ~ODListBox() override;
    ODListBoxController* Controller() const { return _controller.get(); }

private:
    std::unique_ptr<ODListBoxController> _controller;
};

// The widget of an owner-drawn list box (LBS_OWNERDRAWFIXED).
QWidget* MakeOwnerDrawnList(QWidget* parent);
