// FrameParts.h: the main frame's Qt parts for code that sees no Qt: the
// toolbar, the items of popups that the frame fills itself, their enabled
// and checked states, list popups, and the window's screen modes.
#pragma once

#include "Lib/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CommandManagerList;
class Toolbar;

// One item of a popup that the frame fills: a command item (code), a grayed
// text, a separator, or the start of a new column.
struct PopupEntry
{
    std::string text;
    int code = 0;
    bool grayed = false;
    bool checked = false;
    bool separator = false;
    bool columnBreak = false;
};

class FrameToolbar
{
public:
    explicit FrameToolbar(CommandManagerList* commands);
    ~FrameToolbar();
    FrameToolbar(const FrameToolbar&) = delete;
    FrameToolbar& operator=(const FrameToolbar&) = delete;

    // Styles as the toolbar control has them (button 0, check 2, drop-down 8).
    void AddButton(const char* commandName, uint8_t style);
    void AddSeparator();
    // Makes the bar a child of `owner`: a click posts WM_COMMAND with the
    // command code to it; a drop-down arrow asks `dropDownEntries` for its
    // list and hands the chosen entry (from 0) to `dropDownChosen`.
    void Create(HWND owner);
    int Height() const;
    void Place(int y, int width) const;
    void SetVisible(bool visible);
    bool IsVisible() const;
    // Sends each button the state of its command when it changed.
    void Refresh();
    Toolbar& Bar() { return *_bar; }
    const Toolbar& Bar() const { return *_bar; }
    // The command codes of the buttons in order (0 for a separator).
    std::vector<int> Codes() const;
    // Every state sent to a button since the last call: (command code, state).
    std::vector<std::pair<int, int>> TakeSentStates();
    // The state a button shows (0 disabled, 1 enabled, 2 checked; 3 not yet
    // shown), -1 for a code without a button.
    int StateOf(int code) const;
    // The list of a drop-down button, null for a code without one.
    HMENU DropDownMenu(int code) const;

    std::function<std::vector<PopupEntry>(int code)> dropDownEntries;
    std::function<void(int code, int chosen)> dropDownChosen;

private:
    std::unique_ptr<Toolbar> _bar;
    HWND _owner = nullptr;
};

// Replaces every item of a popup by the entries.
void SetPopupEntries(HMENU menu, const std::vector<PopupEntry>& entries);
// The popup's items as entries (for tests and for the frame's own checks).
std::vector<PopupEntry> GetPopupEntries(HMENU menu);
// Command items take the state of their code (0 grayed, 1 enabled, 2 checked);
// items that open a submenu stay enabled; with `allGrayed` every command item
// is grayed.
void RefreshPopupStates(HMENU menu, const std::function<int(int code)>& state, bool allGrayed);
// A popup of the entries at a client point of the window; the chosen entry's
// index plus 1, 0 when nothing was chosen.
int ShowEntriesPopup(HWND window, int x, int y, const std::vector<PopupEntry>& entries);
// Tests answer list popups instead of a user: the chooser gets the entries
// and gives what ShowEntriesPopup returns. An empty function removes it.
void SetEntriesPopupChooser(std::function<int(const std::vector<PopupEntry>&)> chooser);

// The controls of a tool window never take the keyboard focus: keys go on
// reaching the score while the mouse works the tool windows.
void KeepFocusAway(HWND window);

// -- screen modes of a top-level window
// Full screen through the desktop (no caption or border) and back to the
// state before.
void SetWindowFullScreen(HWND window, bool on);
bool IsWindowFullScreen(HWND window);
bool IsWindowMaximized(HWND window);
// 3 maximised, 9 restored (the show commands of the frame).
void ShowWindowAs(HWND window, int showCommand);
// The menu bar of a window hidden or shown again (presentation mode).
void SetMenuBarVisible(HWND window, bool visible);

// A picture of the whole screen the window is on (every window on it, the
// floating tool windows too); false with the reason when it cannot be taken
// or written.
bool GrabScreenPicture(HWND window, const std::string& fileName, std::string* error);
// Lets the windows paint and settle for that long (pictures of the screen).
void ProcessPendingEvents(int milliseconds);
