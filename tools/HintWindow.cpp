// HintWindow.cpp: the hint window of the mouse tools: dark red lines on light
// yellow in a 3-D frame, sized to its text, placed beside the mouse pointer,
// never keeping the keyboard focus.
#include "tools/HintWindow.h"

#include "Lib/PaintDC.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "layout/xdc/GdiObject.h"
#include "text/TextFont.h"
#include "tools/ToolHost.h"

#include <algorithm>
#include <cmath>

namespace {

ovWindow* g_hintOwner = nullptr;

// The hint font: 10 TeX points in pixels of the screen.
LogFont HintWindowFont(const std::string& face)
{
    LogFont lf;
    const int dpi = ScreenDpi() > 0 ? ScreenDpi() : 96;
    FillLogFont(lf, -static_cast<int>(std::lround(10.0 * dpi / 72.27)), face, false, false, false, 0);
    return lf;
}

std::vector<std::string> HintWindowLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t first = line.find_first_not_of(" \t\r");
        const size_t last = line.find_last_not_of(" \t\r");
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

HelpWinController::HelpWinController()
    : _background(RGB(255, 239, 190)),
      _faceName(GetLanguage() == kCzech ? AppSettings::_helpwinfont : std::string("Verdana"))
{
}

bool HelpWinController::OnClose()
{
    return true;
}

bool HelpWinController::OnSetFocus(ovWindow)
{
    // Keys keep reaching the score window's tool.
    if (g_hintOwner && !g_hintOwner->IsNull())
        ::SetFocus(g_hintOwner->Handle());
    return true;
}

bool HelpWinController::OnEraseBkgnd(HDC)
{
    return true;
}

bool HelpWinController::OnLButtonDown(int, int, unsigned)
{
    return true;
}

bool HelpWinController::OnLButtonDblclk(int, int, unsigned)
{
    return true;
}

void HelpWinController::SetText(const std::string& text)
{
    _text = text;
    _lines = HintWindowLines(text);
}

CPoint HelpWinController::MeasureText()
{
    DisplayDC dc;
    const Font font(HintWindowFont(_faceName));
    dc.SelectFont(&font);
    int widest = 0, height = 0;
    for (const std::string& line : _lines) {
        const CSize size = dc.GetTextExtent(line.empty() ? std::string(" ") : line);
        widest = std::max(widest, static_cast<int>(size.cx));
        height += size.cy;
        _linePitch = size.cy;
    }
    _width = 2 * kMarginX + widest + _shadow;
    _height = 2 * kMarginY + height + _shadow;
    return CPoint(_width, _height);
}

bool HelpWinController::OnPaint()
{
    PaintDC dc(WidgetOf(_h));
    const RECT client = GetClientRect(_h);
    const CRect area(0, 0, client.right - _shadow, client.bottom - _shadow);
    if (_cornerRadius != 0) {
        dc.FillSolidRect(area, _background);
        dc.DrawRoundRect(area, _cornerRadius);
    } else {
        dc.FillSolidRect(area, _background);
    }
    if (_frame3d) {
        dc.Draw3DFrameRect(area, RGB(192, 192, 192), RGB(64, 64, 64));
        dc.Draw3DFrameRect(CRect(area.left + 1, area.top + 1, area.right - 1, area.bottom - 1), RGB(255, 255, 255),
                           RGB(128, 128, 128));
    }
    const Font font(HintWindowFont(_faceName));
    dc.SelectFont(&font);
    dc.SetTextColor(RGB(100, 10, 10));
    dc.SetBkColor(_background);
    int y = kMarginY;
    for (const std::string& line : _lines) {
        dc.DrawText(kMarginX, y, line.c_str(), static_cast<int>(line.size()));
        y += _linePitch;
    }
    return true;
}

HelpWinHolder::~HelpWinHolder()
{
    if (_window && IsWindow(_window->Handle()))
        DestroyWindow(_window->Handle());
}

void HelpWinHolder::SetOwner(ovWindow* owner)
{
    g_hintOwner = owner;
}

ovWindow* HelpWinHolder::Owner()
{
    return g_hintOwner;
}

void HelpWinHolder::Create()
{
    if (_window && IsWindow(_window->Handle()))
        DestroyWindow(_window->Handle());
    _window.reset();
    _controller = nullptr;
    // Hints are made under the main window; without one nobody sees them
    // (tools driven by a batch run or a test without the program).
    if (!g_hintOwner)
        return;
    _window = std::make_unique<ToolWindow>("");
    _controller = new HelpWinController;
    _window->SetCaption(false);
    _window->Create(g_hintOwner, "Hilfe", _controller);
    _window->SetDocked(false);
    _window->SetOpen(true);
    const CPoint size = _controller->ClientSize();
    _window->SetClientSize(size.x, size.y);
}

void HelpWinHolder::SetText(const std::string& text)
{
    if (!_window)
        Create();
    if (text.empty())
        return;
    _text = text;
    if (!_window)
        return;
    _controller->SetText(text);
    const CPoint size = _controller->MeasureText();
    _window->SetClientSize(size.x, size.y);
    if (_shownOnce) {
        InvalidateRect(_window->Handle(), nullptr, false);
    } else {
        _shownOnce = true;
        _window->InitialDisplay();
    }
    UpdateWindow(_window->Handle());
}

void HelpWinHolder::MoveToCursor()
{
    if (!_window)
        return;
    const POINT p = GetCursorPos();
    SetWindowPos(_window->Handle(), p.x + 16, p.y + 16);
}

void HelpWinHolder::Show()
{
    if (_window)
        ShowWindow(_window->Handle(), true);
}

void HelpWinHolder::Hide()
{
    if (_window)
        ShowWindow(_window->Handle(), false);
}


void HelpWinHolder::MoveBeside(const ToolHost* host, CPoint windowPoint)
{
    if (!_window)
        return;
    if (!host || !host->ToolWindow()) {
        MoveToCursor();
        return;
    }
    POINT p;
    p.x = windowPoint.x;
    p.y = windowPoint.y;
    const POINT screen = ClientToScreen(host->ToolWindow(), p);
    SetWindowPos(_window->Handle(), screen.x + 16, screen.y + 16);
}

std::string HelpWinHolder::Text() const
{
    return _text;
}

bool HelpWinHolder::IsVisible() const
{
    return _window && IsWindow(_window->Handle()) && IsWindowVisible(_window->Handle());
}
