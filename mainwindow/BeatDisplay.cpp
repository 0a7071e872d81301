// BeatDisplay.cpp: the beat display's text and painting.
#include "mainwindow/BeatDisplay.h"

#include "Lib/WinHelpers.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowManager.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "midi/Metronome.h"

void BeatController::SetMeter(int numerator, int denominator)
{
    _numerator = numerator > 0 ? numerator : 4;
    _denominator = denominator > 0 ? denominator : 4;
}

void BeatController::ShowBeat(int beat, int bar)
{
    _text = BeatText(beat, bar, _numerator, _denominator);
    if (!_h.IsNull()) {
        SetWindowText(_h.Handle(), _text);
        InvalidateRect(_h, nullptr, false);
    }
}

void BeatController::Paint(XDC& dc, const CRect& rect) const
{
    dc.FillSolidRect(rect, RGB(0, 0, 0));
    LogFont lf;
    lf.height = -16;   // 12 points on a 96-dpi screen
    lf.weight = 700;
    lf.faceName = "wxMono";
    const Font font(lf);
    dc.SelectFont(&font);
    dc.SetTextColor(RGB(160, 230, 255));
    // Text in a rectangle is drawn opaque: its background is the field's black.
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetBkMode(1);   // transparent
    CRect r = rect;
    dc.DrawTextInRect(_text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

bool BeatController::OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status)
{
    if (status)
        *status = 1;
    if (item && item->dc) {
        const RECT& r = item->rcItem;
        Paint(*item->dc, CRect(r.left, r.top, r.right, r.bottom));
    }
    return true;
}

BeatDisplay::BeatDisplay(HWND parent, int width, int height, int id)
{
    ovChildMaker maker("STATIC", ovWindow(parent), id);
    maker.ModifyStyle(0, DWORD{WS_VISIBLE} | DWORD{SS_OWNERDRAW});
    maker.SetSize(width, height);
    SetHandle(maker.CreateControl("*"));
    _id = id;
    Subclass(&_controller);
}

BeatDisplay::~BeatDisplay()
{
    if (IsWindow(Handle())) {
        Unsubclass();
        DestroyWindow(Handle());
    }
}
