// Toolbar.h: the main window's toolbar: buttons made from named commands,
// shown as Qt tool buttons, and refreshed from the commands' states (only
// changes reach the buttons).
#pragma once

#include "Lib/WinTypes.h"

#include <QImage>
#include <QPointer>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CommandManagerList;

class QToolButton;
class QWidget;

// The drop-down notification of a toolbar button (TBN_DROPDOWN, code -710):
// the button's command id and its rectangle in the toolbar.
struct NMTOOLBAR
{
    NMHDR hdr;
    int iItem = 0;
    RECT rcButton{};
};

class Toolbar
{
public:
    static constexpr uint8_t kStateEnabled = 4;
    static constexpr uint8_t kStateChecked = 1;
    static constexpr uint8_t kStyleButton = 0;
    static constexpr uint8_t kStyleSeparator = 1;
    static constexpr uint8_t kStyleCheck = 2;
    static constexpr uint8_t kStyleDropDown = 8;
    static constexpr int kImageCount = 27;
    static constexpr int kImageSize = 15;

    // The 20-byte button record of the toolbar control.
    struct Button
    {
        int image = 0;
        int command = 0;
        uint8_t state = 0;
        uint8_t style = 0;
    };

    explicit Toolbar(CommandManagerList* commands) : _commands(commands) {}

    // An unknown command adds nothing.
    void AddButton(const char* commandName, uint8_t style);
    void AddSeparator();
    // Replaces an earlier toolbar. Image n is the n-th 15-pixel slice of the strip.
    QToolBar* Create(QWidget* parent, const QImage& strip);
    void Refresh();
    void SetButtonState(int commandId, int state);
    void Check(int commandId) { SetButtonState(commandId, kStateChecked | kStateEnabled); }
    void Enable(int commandId) { SetButtonState(commandId, kStateEnabled); }
    void Disable(int commandId) { SetButtonState(commandId, 0); }

    const std::vector<Button>& Buttons() const { return _buttons; }
    const std::vector<int>& StateCache() const { return _stateCache; }
    QToolBar* Handle() const { return _handle; }
    QToolButton* ButtonOf(int commandId) const;
    // Every state sent to a button since the last call: (command id, state).
    std::vector<std::pair<int, int>> TakeSentStates();

    // The owner window gets WM_COMMAND (posted, lParam the toolbar) for a
    // click and WM_NOTIFY with TBN_DROPDOWN (sent) for a drop-down arrow.
    void SetOwner(HWND owner) { _owner = owner; }

    // A click runs the command code; a drop-down arrow reports its button.
    std::function<void(int commandId)> onCommand;
    std::function<void(int commandId, QToolButton* button)> onDropDown;

private:
    CommandManagerList* _commands;   // not owned
    HWND _owner = nullptr;
    std::vector<Button> _buttons;
    std::vector<int> _stateCache;    // 3: not shown yet
    QPointer<QToolBar> _handle;
    std::vector<std::pair<int, int>> _sent;
};
