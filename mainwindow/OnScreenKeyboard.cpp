// OnScreenKeyboard.cpp: the keyboard window: drawing, playing by mouse, the buttons.
#include "mainwindow/OnScreenKeyboard.h"

#include "Lib/MemoryDC.h"
#include "Lib/PaintDC.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"

#include <algorithm>
#include <map>
#include <memory>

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

// -- the key pictures: one octave and the closing C, drawn once per size

namespace {

// A white key: cream with a shadow at its foot and a light left edge, a dark line between keys.
void DrawKeyboardWhiteKey(XDC& dc, int x, int width, int height)
{
    dc.FillSolidRect(CRect(x, 0, x + width, height), kKeyboardCream);
    dc.FillSolidRect(CRect(x, 0, x + 1, height), kKeyboardFrame);
    dc.FillSolidRect(CRect(x + 1, 0, x + 2, height - 2), RGB(255, 255, 248));
    const int foot = std::max(height / 18, 2);
    dc.FillSolidRect(CRect(x + 1, height - foot, x + width, height), RGB(214, 214, 196));
    dc.FillSolidRect(CRect(x + width - 2, 0, x + width, height - foot), RGB(232, 233, 214));
    dc.FillSolidRect(CRect(x, height - 1, x + width, height), kKeyboardFrame);
}

// A black key: nearly black with a lighter bevel at its sides and its front.
void DrawKeyboardBlackKey(XDC& dc, const KeyboardRect& r)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int bevel = std::max(width / 7, 1);
    const int front = std::max(height / 9, 2);
    dc.FillSolidRect(CRect(r.left, r.top, r.right, r.bottom), RGB(16, 16, 18));
    dc.FillSolidRect(CRect(r.left + bevel, r.top, r.left + 2 * bevel, r.bottom - front), RGB(58, 58, 64));
    dc.FillSolidRect(CRect(r.right - 2 * bevel, r.top, r.right - bevel, r.bottom - front), RGB(40, 40, 46));
    dc.FillSolidRect(CRect(r.left + bevel, r.bottom - front, r.right - bevel, r.bottom - 1), RGB(74, 74, 80));
}

struct KeyboardPictures
{
    std::unique_ptr<MemoryDC> octave;
    std::unique_ptr<MemoryDC> finalKey;
};

// The pictures of a size (by its white key width), made at the first paint of that size.
const KeyboardPictures& KeyboardPicturesFor(const KeyboardImage& image)
{
    static std::map<int, KeyboardPictures> made;
    KeyboardPictures& pictures = made[image.WhiteWidth()];
    if (pictures.octave)
        return pictures;
    const int w = image.WhiteWidth();
    const int h = image.Height();
    pictures.octave = std::make_unique<MemoryDC>(image.OctaveWidth(), h, 32);
    for (int white = 0; white < 7; ++white)
        DrawKeyboardWhiteKey(*pictures.octave, white * w, w, h);
    // The black keys of the octave starting at the image's first key.
    for (int pc = 0; pc < 12; ++pc) {
        const int key = image.FirstKey() + pc;
        if (KeyboardImage::IsBlack(key))
            DrawKeyboardBlackKey(*pictures.octave, image.KeyRect(key));
    }
    pictures.finalKey = std::make_unique<MemoryDC>(w + 1, h, 32);
    DrawKeyboardWhiteKey(*pictures.finalKey, 0, w, h);
    pictures.finalKey->FillSolidRect(CRect(w, 0, w + 1, h), kKeyboardFrame);
    return pictures;
}

// The case behind the keys: dark with a lighter rim and a felt strip above the keys.
void DrawKeyboardCase(XDC& dc, int width, int height, int keysWidth)
{
    dc.FillSolidRect(CRect(0, 0, width, height), kKeyboardCase);
    dc.Draw3DFrame(0, 0, width, height, RGB(92, 92, 108), RGB(16, 16, 20));
    dc.FillSolidRect(CRect(KeyboardWinController::kPanelX - 2, KeyboardWinController::kPanelY - 5,
                           KeyboardWinController::kPanelX + keysWidth + 2, KeyboardWinController::kPanelY),
                     RGB(120, 24, 30));
}

}  // namespace

void KeyboardWinController::DrawKeyboard(XDC& dc) const
{
    const KeyboardImage& image = Image();
    DrawKeyboardCase(dc, ClientWidth(), ClientHeight(), image.Width());
    const KeyboardPictures& pictures = KeyboardPicturesFor(image);
    const int octaveWidth = image.OctaveWidth();
    for (int o = 0; o < image.Octaves(); ++o)
        dc.BitBlt(kPanelX + o * octaveWidth, kPanelY, octaveWidth, image.Height(), *pictures.octave, 0, 0, SRCCOPY);
    dc.BitBlt(kPanelX + image.Octaves() * octaveWidth, kPanelY, image.WhiteWidth() + 1, image.Height(),
              *pictures.finalKey, 0, 0, SRCCOPY);
    const int last = image.FirstKey() + image.KeyCount() - 1;
    const std::set<int> sounding = _sounding ? _sounding() : std::set<int>();
    for (int key : sounding)
        if (key >= image.FirstKey() && key <= last)
            dc.FillSolidRect(KeyboardOnWindow(image.MarkerRect(key)), kKeyboardMarker);
    for (int b = 0; b < 4; ++b) {
        const RECT r = ButtonRect(b);
        const CRect face(r.left, r.top, r.right, r.bottom);
        dc.FillSolidRect(face, RGB(200, 200, 204));
        dc.Draw3DFrameRect(face, RGB(245, 245, 250), RGB(90, 90, 96));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkColor(RGB(200, 200, 204));
        CRect text = face;
        dc.DrawTextInRect(kKeyboardButtonTexts[b], text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

bool KeyboardWinController::OnPaint()
{
    // Through a memory picture, so that a glissando does not flicker.
    MemoryDC memory(ClientWidth(), ClientHeight(), 32);
    DrawKeyboard(memory);
    PaintDC dc(WidgetOf(_h));
    dc.BitBlt(0, 0, ClientWidth(), ClientHeight(), memory, 0, 0, SRCCOPY);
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
    // A window that went with its owner (a main window closed) is made anew.
    if (_window && !IsWindow(_window->Handle())) {
        _window.reset();
        _controller = nullptr;
    }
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
