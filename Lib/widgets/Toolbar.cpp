// Toolbar.cpp: button list, creation and state refresh of the toolbar.
#include "Lib/widgets/Toolbar.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/ovMenu.h"

#include "commands/tables/CommandManagerList.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

void Toolbar::AddButton(const char* commandName, uint8_t style)
{
    const CommandRef ref = _commands->Find(commandName);
    if (ref.IsNone() || ref.entry == CommandRef::kNoEntry)
        return;
    const int image = _commands->GetId(ref);
    _buttons.push_back({image < 0 ? 0 : image, ref.manager * 4096 + ref.entry, kStateEnabled, style});
    _stateCache.push_back(3);
}

void Toolbar::AddSeparator()
{
    _buttons.push_back({0, 0, 0, kStyleSeparator});
    _stateCache.push_back(3);
}

QToolBar* Toolbar::Create(QWidget* parent, const QImage& strip)
{
    if (_handle)
        delete _handle.data();
    auto* bar = new QToolBar(parent);
    bar->setObjectName("toolbar");
    bar->setIconSize(QSize(kImageSize, kImageSize));
    bar->setMovable(false);
    for (const Button& button : _buttons) {
        if (button.style & kStyleSeparator) {
            bar->addSeparator();
            continue;
        }
        const int id = button.command;
        auto* action = new QAction(bar);
        action->setData(id);
        const QRect slice(button.image * kImageSize, 0, kImageSize, kImageSize);
        if (!strip.isNull() && strip.rect().contains(slice))
            action->setIcon(QIcon(QPixmap::fromImage(strip.copy(slice))));
        if (_commands)
            action->setToolTip(MenuLabel(_commands->GetText(CommandRef::FromCode(static_cast<uint16_t>(id)))));
        action->setCheckable((button.style & kStyleCheck) != 0);
        bar->addAction(action);
        auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (tool) {
            tool->setProperty("commandId", id);
            if (button.style & kStyleDropDown) {
                tool->setPopupMode(QToolButton::MenuButtonPopup);
                tool->setMenu(new QMenu(tool));   // the arrow shows; the owner fills the list
                QObject::connect(tool->menu(), &QMenu::aboutToShow, [this, id, tool, bar] {
                    if (_owner) {
                        NMTOOLBAR note;
                        note.hdr.hwndFrom = HandleOf(bar);
                        note.hdr.idFrom = 1;
                        note.hdr.code = TBN_DROPDOWN;
                        note.iItem = id;
                        const QRect r = tool->geometry();
                        note.rcButton = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
                        SendMessage(_owner, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&note.hdr));
                    }
                    if (onDropDown)
                        onDropDown(id, tool);
                });
            }
        }
        QObject::connect(action, &QAction::triggered, [this, id, bar] {
            if (_owner)
                PostMessage(_owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), 0), HandleToLParam(HandleOf(bar)));
            if (onCommand)
                onCommand(id);
        });
    }
    _handle = bar;
    for (int& cached : _stateCache)
        cached = 3;
    return bar;
}

QToolButton* Toolbar::ButtonOf(int commandId) const
{
    if (!_handle)
        return nullptr;
    for (QAction* action : _handle->actions())
        if (action->data().toInt() == commandId && !action->isSeparator())
            return qobject_cast<QToolButton*>(_handle->widgetForAction(action));
    return nullptr;
}

void Toolbar::SetButtonState(int commandId, int state)
{
    _sent.emplace_back(commandId, state);
    if (!_handle)
        return;
    for (QAction* action : _handle->actions()) {
        if (action->data().toInt() != commandId || action->isSeparator())
            continue;
        action->setEnabled((state & kStateEnabled) != 0);
        if (state & kStateChecked)
            action->setCheckable(true);
        if (action->isCheckable())
            action->setChecked((state & kStateChecked) != 0);
    }
}

void Toolbar::Refresh()
{
    for (size_t i = 0; i < _buttons.size(); ++i) {
        const int id = _buttons[i].command;
        if (id == 0)
            continue;
        const int state = _commands->GetState(CommandRef::FromCode(static_cast<uint16_t>(id)));
        if (state == _stateCache[i])
            continue;
        _stateCache[i] = state;
        if (state == 0)
            Disable(id);
        else if (state == 2)
            Check(id);
        else
            Enable(id);
    }
}

std::vector<std::pair<int, int>> Toolbar::TakeSentStates()
{
    std::vector<std::pair<int, int>> sent;
    sent.swap(_sent);
    return sent;
}
