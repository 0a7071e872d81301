// ODButton.h: the owner-drawn buttons: plain, toggling or a member of a
// button group, optionally opening a palette, and the info button used as a
// coloured heading or an etched caption line. The button widget asks its
// parent to draw it (WM_DRAWITEM), which reflects the request to the button's
// own controller.
#pragma once

#include "Lib/Controls.h"

class ButtonGroup;
class QWidget;

// Sent to the button's parent after its palette closed (wParam: the id).
constexpr UINT kButtonPopupClosed = WM_USER + 106;

// A palette a button opens below itself and runs until a cell is picked or
// it is closed.
class ButtonPopup
{
public:
    virtual ~ButtonPopup() = default;
    virtual void RunBelow(HWND button, int screenX, int screenY) = 0;
};

class ODButtonController : public WinSubController
{
public:
    void Select();
    void Deselect();
    void SetSelected(bool selected);
    void SetToggle() { _mode = 1; }
    void SetGroupExclusive(ButtonGroup* group) { _mode = 2; _group = group; }
    void SetGroupOptional(ButtonGroup* group) { _mode = 3; _group = group; }
    void SetArrowStyle(int style) { _arrowStyle = style; }
    void SetHighlightColor(COLORREF colour) { _highlight = colour; }
    void SetPopup(ButtonPopup* popup) { _popup = popup; }
    bool IsInArrowArea(int x, int y) const;

    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;
    bool OnMouseMove(int x, int y, unsigned keys) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonUp(int x, int y, unsigned keys) override;

    bool _hover = false;
    bool _focusLook = false;
    bool _pressedLook = false;
    bool _selected = false;
    bool _pressed = false;
    ButtonGroup* _group = nullptr;
    int _mode = 0;   // 0 plain, 1 toggle, 2 exclusive group member, 3 optional group member
    bool _popupOpen = false;
    ButtonPopup* _popup = nullptr;
    int _arrowStyle = 0;   // 0 corner triangle, 1 drop-down arrow, 2 the whole button
    COLORREF _highlight = 0x32FAFF;   // RGB(255, 250, 50)
    ovODButton* _button = nullptr;
};

class InfoButtonController : public WinSubController
{
public:
    void SetColors(COLORREF left, COLORREF right) { _left = left; _right = right; }
    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;

    COLORREF _left = 0x280000;    // RGB(0, 0, 40)
    COLORREF _right = 0x640A14;   // RGB(20, 10, 100)
    int _look = 0;                // 0 gradient heading, 1 nothing, 2 and more etched line
};

class InfoButton : public ovButton
{
public:
    InfoButton(HWND h, int id, int look);
    ~InfoButton() override;
    InfoButtonController* Controller() const { return _controller.get(); }

private:
    std::unique_ptr<InfoButtonController> _controller;
};

// Each of red, green and blue: (first x (steps - 1 - i) + second x i) / (steps - 1).
COLORREF BlendColor(COLORREF first, COLORREF second, int steps, int i);

// The widget of an owner-drawn button.
QWidget* MakeOwnerDrawnButton(QWidget* parent);
