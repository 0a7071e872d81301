// FrameParts.cpp: toolbar, frame popups and screen modes on Qt.
#include "Lib/widgets/FrameParts.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/Toolbar.h"
#include "Lib/widgets/ToolbarPictures.h"
#include "Lib/widgets/ovMenu.h"
#include "Lib/MessageLoop.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

std::function<int(const std::vector<PopupEntry>&)>& Chooser()
{
    static std::function<int(const std::vector<PopupEntry>&)> chooser;
    return chooser;
}

QMenu* MenuOf(HMENU menu)
{
    return reinterpret_cast<QMenu*>(menu);
}

// Fills `menu` with the entries; each action carries its entry index + 1.
void Fill(QMenu* menu, const std::vector<PopupEntry>& entries)
{
    menu->clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const PopupEntry& entry = entries[i];
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        if (entry.columnBreak)
            continue;   // Qt lays long menus out in columns itself
        QAction* action = menu->addAction(MenuLabel(entry.text));
        action->setData(entry.code);
        action->setProperty("entryIndex", static_cast<int>(i) + 1);
        action->setEnabled(!entry.grayed);
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

} // namespace

FrameToolbar::FrameToolbar(CommandManagerList* commands) : _bar(std::make_unique<Toolbar>(commands)) {}

FrameToolbar::~FrameToolbar() = default;

void FrameToolbar::AddButton(const char* commandName, uint8_t style)
{
    _bar->AddButton(commandName, style);
}

void FrameToolbar::AddSeparator()
{
    _bar->AddSeparator();
}

void FrameToolbar::Create(HWND owner)
{
    _owner = owner;
    QToolBar* bar = _bar->Create(WidgetOf(owner), MakeToolbarStrip());
    _bar->onCommand = [this](int id) {
        if (_owner)
            PostMessage(_owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), 0), 0);
    };
    _bar->onDropDown = [this](int id, QToolButton* tool) {
        QMenu* menu = tool ? tool->menu() : nullptr;
        if (!menu)
            return;
        std::vector<PopupEntry> entries;
        if (dropDownEntries)
            entries = dropDownEntries(id);
        Fill(menu, entries);
        // The owner shows a help text for the entry under the mouse, as for the
        // main menu's items, and clears it when the list closes.
        if (!menu->property("tellsOwner").toBool()) {
            menu->setProperty("tellsOwner", true);
            QObject::connect(menu, &QMenu::aboutToHide, [this] {
                if (_owner)
                    SendMessage(_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
            });
        }
        for (QAction* action : menu->actions()) {
            const int index = action->property("entryIndex").toInt();
            if (index <= 0)
                continue;
            QObject::connect(action, &QAction::triggered, [this, id, index] {
                if (dropDownChosen)
                    dropDownChosen(id, index - 1);
            });
            QObject::connect(action, &QAction::hovered, [this, action, menu] {
                if (_owner)
                    SendMessage(_owner, WM_MENUSELECT, MAKEWPARAM(static_cast<unsigned>(action->data().toInt()), 0x80),
                                reinterpret_cast<LPARAM>(MenuHandleOf(menu)));
            });
        }
    };
    if (!bar)
        return;
    // The toolbar's buttons never keep the keyboard focus from the score.
    bar->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : bar->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    bar->show();
}

int FrameToolbar::Height() const
{
    QToolBar* bar = _bar->Handle();
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void FrameToolbar::Place(int y, int width) const
{
    if (QToolBar* bar = _bar->Handle())
        bar->setGeometry(0, y, width, bar->sizeHint().height());
}

void FrameToolbar::SetVisible(bool visible)
{
    if (QToolBar* bar = _bar->Handle())
        bar->setVisible(visible);
}

bool FrameToolbar::IsVisible() const
{
    QToolBar* bar = _bar->Handle();
    return bar && !bar->isHidden();
}

void FrameToolbar::Refresh()
{
    _bar->Refresh();
}

std::vector<int> FrameToolbar::Codes() const
{
    std::vector<int> codes;
    for (const Toolbar::Button& button : _bar->Buttons())
        codes.push_back(button.command);
    return codes;
}

std::vector<std::pair<int, int>> FrameToolbar::TakeSentStates()
{
    return _bar->TakeSentStates();
}

HMENU FrameToolbar::DropDownMenu(int code) const
{
    QToolButton* tool = _bar->ButtonOf(code);
    return tool ? MenuHandleOf(tool->menu()) : nullptr;
}

int FrameToolbar::StateOf(int code) const
{
    const auto& buttons = _bar->Buttons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].command == code && !(buttons[i].style & Toolbar::kStyleSeparator))
            return _bar->StateCache()[i];
    return -1;
}

void SetPopupEntries(HMENU menu, const std::vector<PopupEntry>& entries)
{
    if (QMenu* m = MenuOf(menu))
        Fill(m, entries);
}

std::vector<PopupEntry> GetPopupEntries(HMENU menu)
{
    std::vector<PopupEntry> entries;
    QMenu* m = MenuOf(menu);
    if (!m)
        return entries;
    for (QAction* action : m->actions()) {
        PopupEntry entry;
        entry.separator = action->isSeparator();
        entry.text = action->text().toStdString();
        entry.code = action->data().toInt();
        entry.grayed = !action->isEnabled();
        entry.checked = action->isChecked();
        entries.push_back(entry);
    }
    return entries;
}

void RefreshPopupStates(HMENU menu, const std::function<int(int code)>& state, bool allGrayed)
{
    QMenu* m = MenuOf(menu);
    if (!m)
        return;
    for (QAction* action : m->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu()) {
            action->setEnabled(true);
            continue;
        }
        const QVariant data = action->data();
        if (!data.isValid())
            continue;
        const int code = data.toInt();
        if (allGrayed) {
            action->setEnabled(false);
            continue;
        }
        action->setEnabled(true);
        if (!state)
            continue;
        const int s = state(code);
        if (s < 0)
            continue;   // a command whose state the frame does not ask (pool commands)
        action->setEnabled(s != 0);
        if (s == 2)
            action->setCheckable(true);
        if (action->isCheckable())
            action->setChecked(s == 2);
    }
}

int ShowEntriesPopup(HWND window, int x, int y, const std::vector<PopupEntry>& entries)
{
    if (Chooser())
        return Chooser()(entries);
    QWidget* w = WidgetOf(window);
    QPointer<QMenu> menu = new QMenu(w);
    Fill(menu, entries);
    QAction* chosen = nullptr;
    {
        NestedLoopScope scope([menu] {
            if (menu)
                menu->close();
        });
        chosen = menu->exec(w ? w->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
    }
    const int index = chosen ? chosen->property("entryIndex").toInt() : 0;
    delete menu.data();
    return index;
}

void SetEntriesPopupChooser(std::function<int(const std::vector<PopupEntry>&)> chooser)
{
    Chooser() = std::move(chooser);
}

void KeepFocusAway(HWND window)
{
    QWidget* w = WidgetOf(window);
    if (!w)
        return;
    w->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : w->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}

void SetWindowFullScreen(HWND window, bool on)
{
    QWidget* w = WidgetOf(window);
    if (!w)
        return;
    if (on)
        w->showFullScreen();
    else
        w->showNormal();
}

bool IsWindowFullScreen(HWND window)
{
    QWidget* w = WidgetOf(window);
    return w && w->isFullScreen();
}

bool IsWindowMaximized(HWND window)
{
    QWidget* w = WidgetOf(window);
    return w && w->isMaximized();
}

void ShowWindowAs(HWND window, int showCommand)
{
    QWidget* w = WidgetOf(window);
    if (!w)
        return;
    if (showCommand == 3)
        w->showMaximized();
    else
        w->showNormal();
}

void SetMenuBarVisible(HWND window, bool visible)
{
    QWidget* w = WidgetOf(window);
    if (!w)
        return;
    for (QMenuBar* bar : w->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
        bar->setVisible(visible);
}

bool GrabScreenPicture(HWND window, const std::string& fileName, std::string* error)
{
    QWidget* w = WidgetOf(window);
    QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        if (error)
            *error = "There is no screen.";
        return false;
    }
    const QPixmap picture = screen->grabWindow(0);
    if (picture.isNull() || !picture.save(QString::fromStdString(fileName))) {
        if (error)
            *error = "The picture of the screen could not be written to " + fileName + ".";
        return false;
    }
    return true;
}

void ProcessPendingEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
