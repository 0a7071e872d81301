// HintWindow.cpp: the hint window of the mouse tools: dark red lines on light
// yellow in a 3-D frame, sized to its text, placed beside the mouse pointer,
// never keeping the keyboard focus.
#include "mainwindow/HintWindow.h"

#include "Lib/PaintDC.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "layout/xdc/GdiObject.h"
#include "platform/Folders.h"
#include "text/TextFont.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

ovWindow* g_owner = nullptr;
std::string g_screenshotFolder;

// The hint font: 10 TeX points in pixels of the screen.
LogFont HintFont(const std::string& face)
{
    LogFont lf;
    const int dpi = ScreenDpi() > 0 ? ScreenDpi() : 96;
    FillLogFont(lf, -static_cast<int>(std::lround(10.0 * dpi / 72.27)), face, false, false, false, 0);
    return lf;
}

std::vector<std::string> SplitLines(const std::string& text)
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
    if (g_owner && !g_owner->IsNull())
        ::SetFocus(g_owner->Handle());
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
    _lines = SplitLines(text);
}

CPoint HelpWinController::MeasureText()
{
    DisplayDC dc;
    const Font font(HintFont(_faceName));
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
    const Font font(HintFont(_faceName));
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
    g_owner = owner;
}

ovWindow* HelpWinHolder::Owner()
{
    return g_owner;
}

void HelpWinHolder::Create()
{
    if (_window && IsWindow(_window->Handle()))
        DestroyWindow(_window->Handle());
    _window = std::make_unique<ToolWindow>("");
    _controller = new HelpWinController;
    _window->SetCaption(false);
    _window->Create(g_owner, "Hilfe", _controller);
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

void HelpTopicMap::Add(const std::string& key, const std::string& topic)
{
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    _topics[lower] = topic;
}

std::string HelpTopicMap::Lookup(const std::string& key) const
{
    for (const auto& [k, topic] : _topics)
        Trace("%s -> %s\n", k.c_str(), topic.c_str());
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto it = _topics.find(lower);
    return it == _topics.end() ? std::string() : it->second;
}

std::string ManualScreenshotPath(const std::string& dialogClass)
{
    std::string name = dialogClass;
    if (name.rfind("class ", 0) == 0)
        name.erase(0, 6);
    const std::string folder =
        g_screenshotFolder.empty() ? (Folders::Documents() / "Screenshots").string() : g_screenshotFolder;
    return folder + "/" + name + ".png";
}

void SetManualScreenshotFolder(const std::string& folder)
{
    g_screenshotFolder = folder;
}
