// FrameMenu.cpp: the main menu bar as a child at the window's top edge.
#include "Lib/widgets/FrameMenu.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/ovMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

FrameMenu::FrameMenu(CommandManagerList* commands, KeyDispatcher* keys)
    : _menu(std::make_unique<ovMenu>(commands, keys))
{
}

FrameMenu::~FrameMenu() = default;

void FrameMenu::LoadAndInstall(HWND window)
{
    _window = window;
    _menu->SetOwner(window);
    _menu->LoadMainMenu();
    Install();
}

void FrameMenu::LoadFileAndInstall(HWND window, const std::string& path)
{
    _window = window;
    _menu->SetOwner(window);
    _menu->LoadMenuFile(path);
    Install();
}

void FrameMenu::Install()
{
    QMenuBar* bar = _menu->MenuBar();
    QWidget* host = WidgetOf(_window);
    if (!bar || !host)
        return;
    // Inside a plain window the bar is drawn as a child, never by the
    // desktop's global menu, so that it lies where the layout puts it.
    bar->setNativeMenuBar(false);
    bar->setParent(host);
    bar->show();
}

int FrameMenu::Height(int width) const
{
    QMenuBar* bar = _menu->MenuBar();
    if (!bar || bar->isHidden())
        return 0;
    return bar->heightForWidth(width) > 0 ? bar->heightForWidth(width) : bar->sizeHint().height();
}

void FrameMenu::Place(int width) const
{
    if (QMenuBar* bar = _menu->MenuBar())
        bar->setGeometry(0, 0, width, Height(width));
}

int FrameMenu::CommandCount() const
{
    return static_cast<int>(_menu->Actions().size());
}

HMENU FrameMenu::PopupHandle(Popup popup) const
{
    QMenu* menu = nullptr;
    switch (popup) {
    case kRecentFiles: menu = _menu->RecentFilesPopup(); break;
    case kFavorites: menu = _menu->FavoritesPopup(); break;
    case kTutorials: menu = _menu->TutorialsPopup(); break;
    case kExamples: menu = _menu->ExamplesPopup(); break;
    case kTextStyles: menu = _menu->TextStylesPopup(); break;
    }
    return menu ? MenuHandleOf(menu) : nullptr;
}

bool FrameMenu::OpenByMnemonic(char letter) const
{
    QMenuBar* bar = _menu->MenuBar();
    if (!bar)
        return false;
    const QString mark = QString("&") + QChar(letter);
    for (QAction* action : bar->actions())
        if (action->text().contains(mark, Qt::CaseInsensitive)) {
            bar->setActiveAction(action);
            return true;
        }
    return false;
}
