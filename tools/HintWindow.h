// HintWindow.h: the small window beside the mouse pointer in which a mouse
// tool tells what a click will do: dark red lines on light yellow, sized to
// its text, 16 pixels right of and below the pointer, never keeping the
// keyboard focus.
#pragma once

#include "Lib/ToolWindow.h"
#include "core/stream/CPoint.h"

#include <memory>
#include <string>
#include <vector>

class ToolHost;

class HelpWinController : public ToolWinController
{
public:
    HelpWinController();

    bool OnClose() override;
    bool OnSetFocus(ovWindow lost) override;
    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonDblclk(int x, int y, unsigned keys) override;

    void SetText(const std::string& text);
    const std::string& Text() const { return _text; }
    const std::vector<std::string>& Lines() const { return _lines; }
    // Measures the lines in the hint font; the client size.
    CPoint MeasureText();
    CPoint ClientSize() const { return CPoint(_width, _height); }
    int LinePitch() const { return _linePitch; }

    static constexpr int kMarginX = 5;
    static constexpr int kMarginY = 3;

private:
    COLORREF _background;
    std::string _faceName;
    int _shadow = 0;
    bool _shadowRight = false, _shadowBottom = false;
    int _linePitch = 0;
    bool _frame3d = true;
    int _cornerRadius = 0;
    std::string _text;
    std::vector<std::string> _lines;
    int _width = 0, _height = 0;
};

// The mix-in of the tools that show a hint: the window comes with the first
// text. The tools show it only while the setting "showMouseHelp" is on,
// except those whose hint says how to leave them (the one-click tools).
class HelpWinHolder
{
public:
    HelpWinHolder() = default;
    virtual ~HelpWinHolder();

    void Create();
    void SetText(const std::string& text);
    void SetTextC(const char* text) { SetText(text ? std::string(text) : std::string()); }
    void MoveToCursor();
    // Moves the window 16 pixels right of and below a point of the tool's
    // window (in that window's pixels); without a window, beside the pointer.
    void MoveBeside(const ToolHost* host, CPoint windowPoint);
    void Show();
    void Hide();
    // The hint as the user sees it: its text and whether it is on screen.
    std::string Text() const;
    bool IsVisible() const;

    ToolWindow* Window() const { return _window.get(); }
    HelpWinController* Controller() const { return _controller; }
    bool WasShown() const { return _shownOnce; }

    // The main window, under which the hint windows are made and to which
    // they hand the keyboard focus back (set by the main window).
    static void SetOwner(ovWindow* owner);
    static ovWindow* Owner();

private:
    std::unique_ptr<ToolWindow> _window;
    HelpWinController* _controller = nullptr;   // owned by the window
    bool _shownOnce = false;
    std::string _text;
};

