// ovMenu.cpp: menu records turned into QMenuBar and QMenu.
#include "Lib/widgets/ovMenu.h"

#include "Lib/MessageLoop.h"
#include "Lib/WinHandles.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/lua/CLua.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace {

bool g_extendedFunctions = false;
// Flags of WM_MENUSELECT.
constexpr unsigned MF_POPUP = 0x10;
constexpr unsigned MF_HILITE = 0x80;
QPointer<QMenu> g_activePopup;

bool MenuFileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(ToNativePath(path), ec);
}

bool IsBitmapLabel(const std::string& label)
{
    return NCCompareRight(label, ".BMP");
}

bool IsHiddenSubmenu(const std::string& title)
{
    return !g_extendedFunctions && (title == "Dum&p" || title == "&OMR");
}

} // namespace

QString MenuLabel(const std::string& text)
{
    const std::string utf8 = ToUtf8(text, CurrentCodePage());
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void ovMenu::SetExtendedFunctions(bool on)
{
    g_extendedFunctions = on;
}

ovMenu::ovMenu(CommandManagerList* commands, KeyDispatcher* keys) : _definition(commands, keys)
{
}

ovMenu::~ovMenu()
{
    DestroyHandle();
}

void ovMenu::DestroyHandle()
{
    if (_h)
        delete _h.data();
    _h = nullptr;
    _actions.clear();
}

QMenuBar* ovMenu::MenuBar() const
{
    return qobject_cast<QMenuBar*>(_h.data());
}

QMenu* ovMenu::Popup() const
{
    return qobject_cast<QMenu*>(_h.data());
}

QAction* ovMenu::FindAction(int code) const
{
    for (QAction* action : _actions)
        if (action->data().toInt() == code)
            return action;
    return nullptr;
}

void ovMenu::LoadViaScript(const std::string& menuFilePath, const std::string& scriptPath)
{
    _barFlag = 0;
    _definition.SetItemCounter(0);
    std::string text;
    if (!MenuFileExists(menuFilePath)) {
        ShowErrorF("Menu-file not found (%s)\nLoad minimal menu-definition.", menuFilePath.c_str());
    } else if (!MenuFileExists(scriptPath)) {
        ShowErrorF("Script-file not found (%s)\nLoad minimal menu-definition.", scriptPath.c_str());
    } else {
        std::string error;
        if (!TransformMenuFile(menuFilePath, scriptPath, text, error)) {
            ShowErrorF("Error in Menu-Definition (%s)\nLoad minimal menu-definition.", error.c_str());
            text.clear();
        }
    }
    _definition.ParseText(text.empty() ? MinimalMenuDefinition() : text);
    BuildMenu();
}

void ovMenu::LoadMainMenu()
{
    const App& app = *ovGetApp();
    LoadViaScript(app.GetMenuFile(), app.GetSystemConfigPath("TransformMenu.lua"));
}

bool TransformMenuFile(const std::string& menuFilePath, const std::string& scriptPath, std::string& text,
                       std::string& error)
{
    CLua lua;
    bool ok = lua.LoadFile(scriptPath);
    if (ok) {
        lua_pushstring(lua.State(), menuFilePath.c_str());
        lua_setglobal(lua.State(), "mfile");
        ok = lua.Run();
    }
    if (!ok) {
        error = lua.Error().empty() ? "cannot load " + scriptPath : lua.Error();
        return false;
    }
    if (lua_gettop(lua.State()) < 1 || lua_type(lua.State(), -1) != LUA_TSTRING) {
        // A script that gives no text has no menu to offer.
        error = "the script returned no menu text";
        return false;
    }
    size_t length = 0;
    const char* result = lua_tolstring(lua.State(), -1, &length);
    text.assign(result, length);
    return true;
}

void ovMenu::LoadMenuFile(const std::string& path)
{
    _barFlag = 0;
    _definition.SetItemCounter(0);
    if (!std::filesystem::exists(ToNativePath(path))) {
        _definition.ParseText(MinimalMenuDefinition());
    } else {
        std::ifstream in(ToNativePath(path), std::ios::binary);
        if (!in || std::filesystem::is_directory(ToNativePath(path)))
            throw std::runtime_error("Fehler beim \xD6" "ffnen der Men\xFC-Datei");
        _definition.ParseStream(in);
    }
    BuildMenu();
}

void ovMenu::SetFromText(const std::string& text)
{
    _definition.SetItemCounter(1);
    _definition.ParseText(text);
    _barFlag = 1;
    BuildMenu();
}

void ovMenu::SetItems(const std::vector<std::string>& items)
{
    _definition.SetItems(items);
    _barFlag = 1;
    BuildMenu();
}

void ovMenu::SetItemsSplit(const std::string& text)
{
    std::vector<std::string> items;
    Split(text, '|', items);
    SetItems(items);
}

void ovMenu::BuildMenu()
{
    if (_definition.Popups().empty())
        throw std::logic_error("_popupVector.size() > 0");
    DestroyHandle();
    _recentFiles = _textStyles = _favorites = _tutorials = _examples = _favoriteTemplates = nullptr;
    _favoriteTemplatesPosition = -1;
    _lastChoice = 0;
    _h = CreatePopupTree(0, nullptr);
    _definition.ClearPopups();
}

QWidget* ovMenu::CreatePopupTree(int index, QWidget* parent)
{
    const MenuPopup& popup = *_definition.Popups()[static_cast<size_t>(index)];
    if (index == 0 && _barFlag == 0) {
        auto* bar = new QMenuBar(parent);
        for (const MenuItem& item : popup.items) {
            if (item.kind == MenuItem::kSubmenu) {
                if (IsHiddenSubmenu(item.label))
                    continue;
                auto* sub = static_cast<QMenu*>(CreatePopupTree(item.code, bar));
                sub->setTitle(MenuLabel(item.label));
                bar->addMenu(sub);
            } else if (item.kind == MenuItem::kSeparator) {
                bar->addSeparator();
            } else {
                bar->addAction(MakeAction(item, bar));
            }
        }
        return bar;
    }
    auto* menu = new QMenu(parent);
    ConnectPopup(menu);
    if (popup.items.size() == 1 && IsDynamicListName(popup.items[0].label)) {
        const std::string& name = popup.items[0].label;
        QPointer<QMenu>& slot = name == "RECENTFILES" ? _recentFiles
                              : name == "FAVORITES"   ? _favorites
                              : name == "TUTORIALS"   ? _tutorials
                              : name == "EXAMPLES"    ? _examples
                                                      : _textStyles;
        slot = menu;
    }
    Fill(menu, index);
    return menu;
}

QAction* ovMenu::MakeAction(const MenuItem& item, QObject* parent)
{
    auto* action = new QAction(parent);
    const int code = item.code;
    action->setData(code);
    QIcon icon;
    if (!_textOnly && IsBitmapLabel(item.label)) {
        const std::string path = ovGetApp()->GetBitmapsFolder() + "/" + item.label;
        icon = QIcon(QString::fromStdString(path));
    }
    if (!icon.isNull()) {
        action->setIcon(icon);
        action->setIconVisibleInMenu(true);
    } else {
        action->setText(MenuLabel(item.label));
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setEnabled(!item.grayed);
    }
    QObject::connect(action, &QAction::triggered, [this, code] { Choose(code); });
    QObject::connect(action, &QAction::hovered, [this, code, action] {
        if (_owner) {
            auto* menu = qobject_cast<QMenu*>(action->parent());
            const unsigned flags = (action->menu() ? MF_POPUP : 0) | MF_HILITE;
            SendMessage(_owner, WM_MENUSELECT, MAKEWPARAM(static_cast<unsigned>(code), flags),
                        reinterpret_cast<LPARAM>(MenuHandleOf(menu)));
        }
        if (onSelect)
            onSelect(code);
    });
    _actions.push_back(action);
    return action;
}

void ovMenu::ConnectPopup(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, [this, menu] {
        if (_owner) {
            // The popup's place among its parent's items.
            int index = 0;
            if (QWidget* parent = menu->parentWidget())
                index = std::max(0, static_cast<int>(parent->actions().indexOf(menu->menuAction())));
            SendMessage(_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(MenuHandleOf(menu)), MAKELPARAM(index, 0));
        }
        if (onInitPopup)
            onInitPopup(menu);
    });
    QObject::connect(menu, &QMenu::aboutToHide, [this] {
        if (_owner)
            SendMessage(_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        if (onSelect)
            onSelect(0xFFFF);
    });
}

void ovMenu::Fill(QMenu* menu, int index)
{
    const MenuPopup& popup = *_definition.Popups()[static_cast<size_t>(index)];
    bool columns = false;
    for (const MenuItem& item : popup.items)
        columns = columns || (item.kind == MenuItem::kCommand && item.columnBreak);

    QGridLayout* grid = nullptr;
    int row = 0, column = 0;
    if (columns) {
        // No column breaks in Qt menus: the commands stand in a grid of flat
        // buttons, one grid column per menu column.
        auto* holder = new QWidget(menu);
        grid = new QGridLayout(holder);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(0);
        auto* widgetAction = new QWidgetAction(menu);
        widgetAction->setDefaultWidget(holder);
        menu->addAction(widgetAction);
    }
    int position = 0;
    bool firstCommand = true;
    for (const MenuItem& item : popup.items) {
        if (item.kind == MenuItem::kSubmenu) {
            if (IsHiddenSubmenu(item.label))
                continue;
            auto* sub = static_cast<QMenu*>(CreatePopupTree(item.code, menu));
            sub->setTitle(MenuLabel(item.label));
            menu->addMenu(sub);
            ++position;
            continue;
        }
        if (item.kind == MenuItem::kSeparator) {
            if (!grid)
                menu->addSeparator();
            ++position;
            continue;
        }
        if (item.label == "FAVORITETEMPLATES") {
            _favoriteTemplates = menu;
            _favoriteTemplatesPosition = position;
        }
        QAction* action = MakeAction(item, menu);
        if (!grid) {
            menu->addAction(action);
        } else {
            if (item.columnBreak && !firstCommand) {
                ++column;
                row = 0;
            }
            auto* button = new QToolButton(grid->parentWidget());
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            QObject::connect(action, &QAction::triggered, menu, [menu] {
                // Close the popup chain as a menu item would.
                for (QWidget* w = menu; w; w = w->parentWidget())
                    if (auto* m = qobject_cast<QMenu*>(w))
                        m->hide();
            });
            grid->addWidget(button, row++, column);
        }
        firstCommand = false;
        ++position;
    }
}

void ovMenu::Choose(int code)
{
    _lastChoice = code;
    if (_owner)
        PostMessage(_owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(code), 0), 0);
    if (onCommand)
        onCommand(code);
}

namespace {

int RunPopup(ovMenu& menu, QWidget* window, const QPoint& global)
{
    QMenu* popup = menu.Popup();
    if (!popup)
        return 0;
    if (window && QWidget::mouseGrabber() == window)
        window->releaseMouse();
    menu.ResetChoice();
    QPointer<QMenu> previous = g_activePopup;
    g_activePopup = popup;
    {
        // A handler that throws while the menu is open ends it; the scope
        // passes the exception on.
        struct Restore
        {
            QPointer<QMenu> previous;
            ~Restore() { g_activePopup = previous; }
        } restore{previous};
        NestedLoopScope scope([popup] { popup->close(); });
        popup->exec(global);
    }
    return menu.LastChoice();
}

} // namespace

int ShowPopupMenuAt(ovMenu& menu, QWidget* window, int x, int y, int /*flags*/)
{
    const QPoint global = window ? window->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    return RunPopup(menu, window, global);
}

int ShowPopupMenuAtCursor(ovMenu& menu, QWidget* window, int /*flags*/)
{
    return RunPopup(menu, window, QCursor::pos());
}

int ShowPopupMenuText(QWidget* window, const std::string& text, int flags)
{
    ovMenu menu(nullptr, nullptr);
    menu.SetFromText(text);
    return ShowPopupMenuAtCursor(menu, window, flags);
}

int ShowPopupMenu(QWidget* window, const PopupMenuBuilder& builder, int flags)
{
    return ShowPopupMenuText(window, builder.Text(), flags);
}

QMenu* ActivePopupMenu()
{
    return g_activePopup;
}
