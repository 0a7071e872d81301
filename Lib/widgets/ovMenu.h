// ovMenu.h: menus built from menu-definition texts as Qt menus: the main
// menu bar (through "TransformMenu.lua" or a definition file, with the
// minimal menu as fallback) and popup menus of tools and dialogs.
//
// Every item's QAction carries its command code in data(). The owner learns
// of the menu through three handlers, the counterparts of the window
// messages: a popup about to open (to update the items' states), an item
// under the mouse (code, 0xFFFF when the menu closes), and a chosen item.
// Items of a popup with column breaks are shown as a grid of buttons inside
// the popup, column by column.
#pragma once

#include "Lib/WinTypes.h"
#include "Lib/widgets/MenuDefinition.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

class ovMenu
{
public:
    ovMenu(CommandManagerList* commands, KeyDispatcher* keys);
    ~ovMenu();
    ovMenu(const ovMenu&) = delete;
    ovMenu& operator=(const ovMenu&) = delete;

    // The main menu through the transform script; the minimal menu when the
    // menu file or the script is missing or the script fails.
    void LoadViaScript(const std::string& menuFilePath, const std::string& scriptPath);
    // LoadViaScript with the program's menu file (App::GetMenuFile) and the
    // script "TransformMenu.lua" of its configuration folder.
    void LoadMainMenu();
    // The main menu from a definition file; the minimal menu when it does not
    // exist; std::runtime_error when it exists but cannot be read.
    void LoadMenuFile(const std::string& path);
    // Numbered popup menu from a definition text.
    void SetFromText(const std::string& text);
    void SetItems(const std::vector<std::string>& items);
    void SetItemsSplit(const std::string& text);   // parts separated by "|"
    // Builds the menu from a parsed definition already in `Definition()`.
    void BuildMenu();
    void DestroyHandle();

    void SetTextOnly(bool on) { _textOnly = on; }
    void SetBarFlag(int flag) { _barFlag = flag; }
    MenuDefinition& Definition() { return _definition; }

    // The built menu: a QMenuBar (bar flag 0) or a QMenu; null before a build.
    QWidget* Handle() const { return _h; }
    QMenuBar* MenuBar() const;
    QMenu* Popup() const;
    QMenu* RecentFilesPopup() const { return _recentFiles; }
    QMenu* TextStylesPopup() const { return _textStyles; }
    QMenu* FavoritesPopup() const { return _favorites; }
    QMenu* TutorialsPopup() const { return _tutorials; }
    QMenu* ExamplesPopup() const { return _examples; }
    QMenu* FavoriteTemplatesPopup() const { return _favoriteTemplates; }
    int FavoriteTemplatesPosition() const { return _favoriteTemplatesPosition; }

    // Every command item of the built menu, in creation order.
    const std::vector<QAction*>& Actions() const { return _actions; }
    QAction* FindAction(int code) const;
    // The code of the last chosen item (0 when none since the last build).
    int LastChoice() const { return _lastChoice; }
    void ResetChoice() { _lastChoice = 0; }

    // The owner window receives the menu's messages: WM_INITMENUPOPUP (sent)
    // when a popup opens, WM_MENUSELECT (sent) for the item under the mouse
    // and with 0xFFFF when the menu closes, and WM_COMMAND (posted, so the
    // command runs after the menu has closed) for a chosen item.
    void SetOwner(HWND owner) { _owner = owner; }

    std::function<void(QMenu* popup)> onInitPopup;
    std::function<void(int code)> onSelect;
    std::function<void(int code)> onCommand;

    // The extended-functions switch decides whether "Dum&p" and "&OMR" show.
    static void SetExtendedFunctions(bool on);

private:
    QWidget* CreatePopupTree(int index, QWidget* parent);
    void AddItems(int index, QWidget* target);
    void Fill(QMenu* menu, int index);
    QAction* MakeAction(const MenuItem& item, QObject* parent);
    void ConnectPopup(QMenu* menu);
    void Choose(int code);

    MenuDefinition _definition;
    HWND _owner = nullptr;
    QPointer<QWidget> _h;
    int _barFlag = -1;
    bool _textOnly = false;
    int _lastChoice = 0;
    std::vector<QAction*> _actions;
    QPointer<QMenu> _recentFiles, _textStyles, _favorites, _tutorials, _examples, _favoriteTemplates;
    int _favoriteTemplatesPosition = -1;
};

// Runs the transform script on the menu file (the script sees the file's path
// as the global `mfile`) and gives the definition text it returns. False with
// the error text when the script fails or returns no text.
bool TransformMenuFile(const std::string& menuFilePath, const std::string& scriptPath, std::string& text,
                       std::string& error);

// The menu handle of a Qt menu in the window messages.
inline HMENU MenuHandleOf(QMenu* menu)
{
    return reinterpret_cast<HMENU>(menu);
}

// The label of a menu text as Qt shows it (the program's 8-bit text decoded
// in the language's code page).
QString MenuLabel(const std::string& text);

// Popup menus at a point of a window (client coordinates) or at the cursor;
// they return the chosen item's code, 0 when cancelled.
int ShowPopupMenuAt(ovMenu& menu, QWidget* window, int x, int y, int flags);
int ShowPopupMenuAtCursor(ovMenu& menu, QWidget* window, int flags);
// A temporary numbered popup from a definition text.
int ShowPopupMenuText(QWidget* window, const std::string& text, int flags);
int ShowPopupMenu(QWidget* window, const PopupMenuBuilder& builder, int flags);

// The popup that ShowPopupMenuText has open (null when none): for tests and
// for closing it from outside.
QMenu* ActivePopupMenu();
