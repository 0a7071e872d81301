// HintWindow.h: the small window beside the mouse pointer in which a mouse
// tool tells what a click will do, and the help topics of the dialogs.
#pragma once

#include "Lib/ToolWindow.h"
#include "core/stream/CPoint.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The mix-in of the tools that show a hint: the window comes with the first text.
class HelpWinHolder
{
public:
    HelpWinHolder() = default;
    virtual ~HelpWinHolder();

    void Create();
    void SetText(const std::string& text);
    void SetTextC(const char* text) { SetText(text ? std::string(text) : std::string()); }
    void MoveToCursor();
    void Show();
    void Hide();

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
};

// The help topics of the dialogs; keys compared without regard to case.
class HelpTopicMap
{
public:
    void Add(const std::string& key, const std::string& topic);
    // Traces every pair, then the key's topic or "".
    std::string Lookup(const std::string& key) const;

private:
    std::map<std::string, std::string> _topics;   // keys in lower case
};

// Where dialogs save their pictures for the manual: the chosen folder (else
// "Screenshots" in the user's Tavrin documents), the class name and ".png".
std::string ManualScreenshotPath(const std::string& dialogClass);
void SetManualScreenshotFolder(const std::string& folder);
