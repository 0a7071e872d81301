// WinControls.h: the built-in message handling of the standard controls (the
// procedure a subclassed control falls back to), over their Qt widgets.
#pragma once

#include "Lib/WinTypes.h"

#include <string>

enum : UINT {
    BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3,
    BM_CLICK = 0x00F5, BM_SETIMAGE = 0x00F7,
};
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

class QWidget;

// The Qt widget for a control class ("BUTTON", "STATIC", "EDIT", "LISTBOX",
// "COMBOBOX", "SCROLLBAR", "SysTabControl32", ...) and its style; null for an
// unknown class.
QWidget* MakeControlWidget(const std::string& className, DWORD style, DWORD exStyle, QWidget* parent);
// Makes the control tell its parent what happens to it (WM_COMMAND and
// WM_NOTIFY with the control's id and handle).
void ConnectControlNotifications(HWND control);

// The program's data folder (pictures, menus), with a trailing "/".
std::string LibDataFolder();

// Answers the control messages the standard controls know; 0 for others.
LRESULT ControlDefault(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// Button helpers in the dialog manager's manner.
bool CheckDlgButton(HWND parent, int id, int state);
int IsDlgButtonChecked(HWND parent, int id);
// Checks `checkId` and unchecks the other buttons from first to last.
bool CheckRadioButton(HWND parent, int firstId, int lastId, int checkId);

// Gives the control the fixed-pitch font of the program's prompts: the
// desktop's monospace family at `pixelHeight` pixels for a character cell
// at 96 dots per inch, scaled to the screen. The family asked for first is
// "DejaVu Sans Mono", which stands in for the fixed-pitch face the prompts
// were drawn with.
void SetFixedPitchFont(HWND control, int pixelHeight);
// The face of the control's font ("" for an unknown control).
std::string ControlFontFamily(HWND control);
