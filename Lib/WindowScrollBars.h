// WindowScrollBars.h: the scroll bars of a window of the program's own
// classes (styles WS_HSCROLL and WS_VSCROLL).
//
// The bars sit along the right and bottom edges outside the client area:
// GetClientRect and WM_SIZE give the area without them. A bar never moves
// by itself: a click on an arrow, on the trough or a drag of the thumb sends
// WM_HSCROLL or WM_VSCROLL with the request (SB_LINEUP ... SB_ENDSCROLL) in
// the low word and, for the thumb requests, the track position in the high
// word; the window then sets the position with SetScrollInfo. A bar whose
// range needs no scrolling stays visible and is disabled (the program's one
// window with bars always asks for that); ShowScrollBar removes and restores
// a bar.
#pragma once

#include "Lib/WinTypes.h"

enum ScrollBarId { SB_HORZ = 0, SB_VERT = 1, SB_BOTH = 3 };

// The requests of WM_HSCROLL / WM_VSCROLL.
enum ScrollRequest {
    SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1,
    SB_PAGEUP = 2, SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6,
    SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8
};

enum ScrollInfoMask : UINT {
    SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS
};

struct SCROLLINFO
{
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;      // inclusive: the thumb's position goes up to nMax - nPage + 1
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0; // while the thumb is dragged: where it is
};

// Sets the parts of the bar's state that fMask names; returns the position.
// 0 when the window has no such bar.
int SetScrollInfo(HWND h, int bar, const SCROLLINFO& info, bool redraw);
// Fills the parts fMask names; false when the window has no such bar.
bool GetScrollInfo(HWND h, int bar, SCROLLINFO& info);
// Shows or removes the bar (SB_BOTH: both) and changes the window's style to
// match; the window hears its new client size (WM_SIZE).
bool ShowScrollBar(HWND h, int bar, bool show);

// (Lib only) Makes the bars the window's style asks for and places them.
void SyncScrollBarsWithStyle(HWND h);
