// ODStatic.h: an owner-drawn static control: its drawing controller paints
// it through the reflected WM_DRAWITEM and gets its mouse messages first.
#pragma once

#include "Lib/Controls.h"

#include <memory>

class QWidget;

class ODStatic : public ovSimpleControl
{
public:
    // Takes the controller and subclasses the control with it for the
    // control's lifetime.
    ODStatic(HWND h, int id, std::unique_ptr<WinSubController> controller);
    ~ODStatic() override;
    WinSubController* Controller() const { return _controller.get(); }

private:
    std::unique_ptr<WinSubController> _controller;
};

// The widget of an owner-drawn static (SS_OWNERDRAW).
QWidget* MakeOwnerDrawnStatic(QWidget* parent);
