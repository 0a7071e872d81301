// FrameMenu.h: the main menu of a top-level window, for code that sees no Qt.
//
// The menu bar is a child of the window at its top edge; the window's layout
// places it there (`Place`) and keeps the rest of its client area for its
// other children. Chosen items reach the window as posted WM_COMMAND.
#pragma once

#include "Lib/WinTypes.h"

#include <memory>
#include <string>

class CommandManagerList;
class KeyDispatcher;
class ovMenu;

class FrameMenu
{
public:
    FrameMenu(CommandManagerList* commands, KeyDispatcher* keys);
    ~FrameMenu();
    FrameMenu(const FrameMenu&) = delete;
    FrameMenu& operator=(const FrameMenu&) = delete;

    // Loads the program's main menu (the menu file through its transform
    // script, the minimal menu when that fails) and makes it the window's
    // menu bar.
    void LoadAndInstall(HWND window);
    // Loads a menu-definition file as it stands (no transform script; the
    // minimal menu when it does not exist) and makes it the window's menu
    // bar; std::runtime_error when it exists but cannot be read.
    void LoadFileAndInstall(HWND window, const std::string& path);
    // Height of the bar for the window's width; 0 without a bar.
    int Height(int width) const;
    // Puts the bar at the window's top edge over its whole width.
    void Place(int width) const;
    // Number of command items in the bar's popups.
    int CommandCount() const;
    ovMenu& Menu() { return *_menu; }
    // The popups whose items the window fills before they open.
    enum Popup { kRecentFiles, kFavorites, kTutorials, kExamples, kTextStyles };
    HMENU PopupHandle(Popup popup) const;
    // Opens the bar's popup whose mnemonic is `letter`; false when none has it.
    bool OpenByMnemonic(char letter) const;

private:
    void Install();

    std::unique_ptr<ovMenu> _menu;
    HWND _window = nullptr;
};
