// OnScreenKeyboard.cpp: the keyboard window: drawing, playing by mouse, the buttons.
#include "mainwindow/OnScreenKeyboard.h"

#include "Lib/PaintDC.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"

#include <algorithm>

namespace {

constexpr COLORREF kKeyboardCream = RGB(253, 255, 233);
constexpr COLORREF kKeyboardMarker = RGB(255, 155, 80);
constexpr COLORREF kKeyboardFrame = RGB(60, 60, 60);
constexpr COLORREF kKeyboardCase = RGB(40, 40, 48);
constexpr const char* kKeyboardButtonTexts[4] = {"<", ">", "s", "X"};

CRect KeyboardOnWindow(const KeyboardRect& r)
{
    return CRect(r.left + KeyboardWinController::kPanelX, r.top + KeyboardWinController::kPanelY,
                 r.right + KeyboardWinController::kPanelX, r.bottom + KeyboardWinController::kPanelY);
}

bool KeyboardInRect(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

KeyboardWinController::KeyboardWinController(std::function<void(int, bool)> play,
                                             std::function<std::set<int>()> sounding, std::function<void()> hide)
    : _play(std::move(play)), _sounding(std::move(sounding)), _hide(std::move(hide)),
      _small(AppSettings::_keyboardSmall)
{
    const int octaves = std::clamp(AppSettings::_keyboardOctaves, 2, 7);
    _normalImage.SetOctaves(octaves);
    _smallImage.SetOctaves(octaves);
}

RECT KeyboardWinController::ButtonRect(int button) const
{
    // "<", ">", "s" at the left, "X" at the right; 18 by 18 each.
    const int x = button == 3 ? Image().Width() + 40 : 2 + 18 * button;
    return RECT{x, 2, x + 18, 20};
}

bool KeyboardWinController::OnEraseBkgnd(HDC)
{
    return true;
}

bool KeyboardWinController::OnPaint()
{
    PaintDC dc(WidgetOf(_h));
    const KeyboardImage& image = Image();
    dc.FillSolidRect(CRect(0, 0, ClientWidth(), ClientHeight()), kKeyboardCase);
    const int last = image.FirstKey() + image.KeyCount() - 1;
    for (int key = image.FirstKey(); key <= last; ++key)
        if (!KeyboardImage::IsBlack(key)) {
            CRect r = KeyboardOnWindow(image.KeyRect(key));
            dc.FillSolidRect(CRect(r.left, r.top, r.right + 1, r.bottom), kKeyboardFrame);
            dc.FillSolidRect(CRect(r.left + 1, r.top, r.right, r.bottom - 1), kKeyboardCream);
        }
    for (int key = image.FirstKey(); key <= last; ++key)
        if (KeyboardImage::IsBlack(key))
            dc.FillSolidRect(KeyboardOnWindow(image.KeyRect(key)), RGB(0, 0, 0));
    const std::set<int> sounding = _sounding ? _sounding() : std::set<int>();
    for (int key : sounding)
        if (key >= image.FirstKey() && key <= last)
            dc.FillSolidRect(KeyboardOnWindow(image.MarkerRect(key)), kKeyboardMarker);
    for (int b = 0; b < 4; ++b) {
        const RECT r = ButtonRect(b);
        dc.FillSolidRect(CRect(r.left, r.top, r.right, r.bottom), RGB(200, 200, 200));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkColor(RGB(200, 200, 200));
        dc.DrawText(r.left + 5, r.top + 2, kKeyboardButtonTexts[b], 1);
    }
    return true;
}

void KeyboardWinController::Resize()
{
    if (_toolWindow)
        _toolWindow->SetClientSize(ClientWidth(), ClientHeight());
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void KeyboardWinController::FewerOctaves()
{
    if (_normalImage.Octaves() <= 2)
        return;
    AppSettings::_keyboardOctaves = _normalImage.Octaves() - 1;
    _normalImage.SetOctaves(AppSettings::_keyboardOctaves);
    _smallImage.SetOctaves(AppSettings::_keyboardOctaves);
    Resize();
}

void KeyboardWinController::MoreOctaves()
{
    if (_normalImage.Octaves() >= 7)
        return;
    AppSettings::_keyboardOctaves = _normalImage.Octaves() + 1;
    _normalImage.SetOctaves(AppSettings::_keyboardOctaves);
    _smallImage.SetOctaves(AppSettings::_keyboardOctaves);
    Resize();
}

void KeyboardWinController::ToggleSmall()
{
    _small = !_small;
    AppSettings::_keyboardSmall = _small;
    Resize();
}

bool KeyboardWinController::OnLButtonDown(int x, int y, unsigned)
{
    for (int b = 0; b < 4; ++b)
        if (KeyboardInRect(ButtonRect(b), x, y)) {
            switch (b) {
            case 0: FewerOctaves(); break;
            case 1: MoreOctaves(); break;
            case 2: ToggleSmall(); break;
            default:
                if (_hide)
                    _hide();
                break;
            }
            return true;
        }
    const int key = Image().KeyAt(x - kPanelX, y - kPanelY);
    if (key < 0)
        return false;
    _playing = key;
    _pressed = true;
    if (_play)
        _play(key, true);
    if (!_h.IsNull()) {
        _h.CaptureMouse();
        InvalidateRect(_h, nullptr, false);
    }
    return true;
}

bool KeyboardWinController::OnMouseMove(int x, int y, unsigned)
{
    if (!_pressed)
        return false;
    // A glissando: each new key ends the one before.
    const int key = Image().KeyAt(x - kPanelX, y - kPanelY);
    if (key >= 0 && key != _playing) {
        if (_play) {
            _play(_playing, false);
            _play(key, true);
        }
        _playing = key;
        if (!_h.IsNull())
            InvalidateRect(_h, nullptr, false);
    }
    return true;
}

bool KeyboardWinController::OnLButtonUp(int, int, unsigned)
{
    if (!_pressed)
        return false;
    if (_play && _playing >= 0)
        _play(_playing, false);
    _playing = -1;
    _pressed = false;
    if (!_h.IsNull()) {
        _h.ReleaseMouse();
        InvalidateRect(_h, nullptr, false);
    }
    return true;
}

bool KeyboardWinController::OnClose()
{
    if (_hide)
        _hide();
    return true;
}

// -- the program's keyboard window

OnScreenKeyboard::OnScreenKeyboard(std::function<void(int, bool)> play, std::function<std::set<int>()> sounding)
    : _play(std::move(play)), _sounding(std::move(sounding))
{
}

OnScreenKeyboard::~OnScreenKeyboard()
{
    if (_window && IsWindow(_window->Handle()))
        DestroyWindow(_window->Handle());
}

void OnScreenKeyboard::Show(ovWindow* owner)
{
    if (!_window) {
        _window = std::make_unique<ToolWindow>("");
        _controller = new KeyboardWinController(_play, _sounding, [this] { Hide(); });
        _window->SetCaption(true);
        _window->Create(owner, "Keyboard", _controller);
        _window->SetDocked(false);
        _window->SetOpen(true);
        _controller->_toolWindow = _window.get();
        _window->SetClientSize(_controller->ClientWidth(), _controller->ClientHeight());
        _window->InitialDisplay();
    }
    _window->Show();
    AppSettings::_keyboardOpen = true;
}

void OnScreenKeyboard::Hide()
{
    if (_window)
        _window->Hide();
    AppSettings::_keyboardOpen = false;
}

bool OnScreenKeyboard::IsShown() const
{
    return _window && IsWindowVisible(_window->Handle());
}

void OnScreenKeyboard::Toggle(ovWindow* owner)
{
    if (IsShown())
        Hide();
    else
        Show(owner);
}

void OnScreenKeyboard::Repaint()
{
    if (_window && IsWindow(_window->Handle()))
        InvalidateRect(_window->Handle(), nullptr, false);
}
