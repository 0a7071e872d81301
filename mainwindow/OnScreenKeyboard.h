// OnScreenKeyboard.h: the on-screen keyboard: a floating window that shows a
// piano keyboard. Clicking and dragging over it plays notes (and hands them to
// the score window like keys of a MIDI keyboard); the keys that sound during
// playing or come from the MIDI input are shown with a marker. Its buttons give
// fewer or more octaves, the small or normal size, and hide it.
#pragma once

#include "Lib/ToolWindow.h"
#include "midi/KeyboardImage.h"

#include <functional>
#include <memory>
#include <set>

class XDC;

class KeyboardWinController : public ToolWinController
{
public:
    // `play` sounds a key (down) or ends it; `sounding` gives the keys to mark;
    // `hide` is what the close button asks.
    KeyboardWinController(std::function<void(int key, bool down)> play, std::function<std::set<int>()> sounding,
                          std::function<void()> hide);

    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    // The case, the keys from their pictures, the sounding keys' markers and the buttons.
    void DrawKeyboard(XDC& dc) const;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnMouseMove(int x, int y, unsigned keys) override;
    bool OnLButtonUp(int x, int y, unsigned keys) override;
    bool OnClose() override;

    const KeyboardImage& Image() const { return _small ? _smallImage : _normalImage; }
    void FewerOctaves();
    void MoreOctaves();
    void ToggleSmall();
    // The client size for the current image: the keys at (30, 30) with room for the buttons.
    int ClientWidth() const { return Image().Width() + 60; }
    int ClientHeight() const { return Image().Height() + 40; }
    // Where the buttons "<", ">", "s" and "X" lie (0..3).
    RECT ButtonRect(int button) const;
    int PlayingKey() const { return _playing; }

    static constexpr int kPanelX = 30;
    static constexpr int kPanelY = 30;

private:
    void Resize();

    std::function<void(int, bool)> _play;
    std::function<std::set<int>()> _sounding;
    std::function<void()> _hide;
    KeyboardImage _normalImage{100};
    KeyboardImage _smallImage{50};
    bool _small = false;
    bool _pressed = false;
    int _playing = -1;
};

// The program's keyboard window over `owner`, made at the first use.
class OnScreenKeyboard
{
public:
    OnScreenKeyboard(std::function<void(int key, bool down)> play, std::function<std::set<int>()> sounding);
    ~OnScreenKeyboard();
    void Toggle(ovWindow* owner);
    void Show(ovWindow* owner);
    void Hide();
    bool IsShown() const;
    void Repaint();
    KeyboardWinController* Controller() const { return _controller; }
    HWND Handle() const { return _window ? _window->Handle() : nullptr; }

private:
    std::function<void(int, bool)> _play;
    std::function<std::set<int>()> _sounding;
    std::unique_ptr<ToolWindow> _window;
    KeyboardWinController* _controller = nullptr;   // owned by the window
};
