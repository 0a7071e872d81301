// ProcessWindow.h: the progress window of long operations: labelled status
// lines, an "Abbruch" button and a list of messages. An operation that ends
// with an error leaves it open and waits until the user dismisses it.
//
// The window belongs to the user-interface thread. Other threads report
// through the Post* calls, which post a copy of their text to the window;
// they never touch the window themselves.
#pragma once

#include "Lib/WinController.h"
#include "Lib/WindowManager.h"

#include <cstdint>
#include <string>
#include <vector>

class NestedLoop;
class QListWidget;

class ProcessWinController : public WinController, public WindowManager
{
public:
    enum State : int { kRunning = 0, kCancelAsked = 1, kWaiting = 2, kDismissed = 3 };
    // The reports of other threads (lParam: the posted text; wParam: the line).
    static constexpr UINT kLineTextMessage = WM_USER + 120;
    static constexpr UINT kMessageTextMessage = WM_USER + 121;

    ProcessWinController() = default;

    // Before the window is created only.
    void AddLine(const std::string& label) { _lineLabels.push_back(label); }
    void SetWithButton(bool on) { _withButton = on; }
    void SetSize(int width, int height) { _width = width; _height = height; }

    void SetLineText(int line, const std::string& text);
    void SetLineNumber(int line, int n);
    // One list row per line of the text; the last five rows stay in view.
    void AddMessage(const std::string& text);
    // A nested loop while the state is "waiting" and the window lives.
    void WaitForClose();

    // From any thread.
    void PostLineText(int line, const std::string& text);
    void PostMessageText(const std::string& text);

    int GetState() const { return _state; }
    void SetState(int state) { _state = state; }
    int LineCount() const { return static_cast<int>(_lineLabels.size()); }
    int TopIndex() const { return _topIndex; }
    ovListBox* MessageList() const { return _messageList; }
    QListWidget* MessageListWidget() const;
    std::vector<std::string> MessageRows() const;
    std::string LineText(int line) const;

    bool OnCreate(CREATESTRUCT* create) override;
    bool OnClose() override;
    bool OnControl(ovWindow control, int id, int notifyCode) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, int* handled) override;

private:
    void Dismiss();
    HWND LineHandle(int line);

    int _state = kRunning;
    ovListBox* _messageList = nullptr;   // owned by the window manager
    bool _withButton = true;
    int _width = 600;
    int _height = 400;
    std::vector<std::string> _lineLabels;
    std::vector<int> _lineIds;
    std::vector<HWND> _lineHandles;   // the labels of _lineIds, found when first written
    int _topIndex = 0;
    NestedLoop* _waitLoop = nullptr;   // WaitForClose's, while it runs
};

// The class of popup tool windows ("OVTOOLPOPUP"), registered on first use.
void RegisterToolPopupClass();
// The progress window as the operations make it: a popup with a caption over
// `parent` (may be null), centred on it and shown. Returns the window.
HWND CreateProcessWindow(ProcessWinController& controller, HWND parent, const std::string& title);

// A progress window shown over its owner for the length of an operation: the
// owner is disabled while it shows, and both are put back however the
// operation ends.
class ProcessWindowScope
{
public:
    ProcessWindowScope(ProcessWinController& controller, HWND owner, const std::string& title);
    ~ProcessWindowScope();
    ProcessWindowScope(const ProcessWindowScope&) = delete;
    ProcessWindowScope& operator=(const ProcessWindowScope&) = delete;

    HWND Window() const { return _window; }

private:
    HWND _owner;
    HWND _window;
};

// Ticks of a 3 GHz time-stamp counter in milliseconds.
inline int64_t CyclesToMilliseconds(int64_t ticks)
{
    return ticks / 3000 / 1000;
}
