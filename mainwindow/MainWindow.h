// MainWindow.h: the main window of tavrin: its menu bar from the menu file,
// the score window in its client area and the status bar below.
#pragma once

#include "Lib/StatusBar.h"
#include "Lib/WinController.h"
#include "mainwindow/ProgramWindow.h"
#include "mainwindow/DocController.h"

#include <memory>
#include <string>

class Doc;
class FrameMenu;
class KeyDispatcher;
class MainCommandPool;

class MainController : public WinController, public ProgramWindow
{
public:
    static constexpr const char* kMainClassName = "TavrinMainWindowClass";
    static constexpr const char* kChildClassName = "TavrinChildWindowClass";
    static constexpr const char* kProgramName = "Tavrin";

    explicit MainController(MainCommandPool& pool);
    ~MainController() override;

    // Registers the window classes and makes the main window; its creation
    // handler builds the content.
    void Create();

    // ProgramWindow
    void Display(int showCommand) override;
    void UpdateTitle() override;
    int RunMessageLoop() override;
    void EndMessageLoop() override;

    // The caption for the document's state: "Tavrin [path]", "Tavrin [path *]".
    static std::string CaptionFor(const std::string& pathOrName, bool modified);

    // Lays out menu bar, score window and status bar in the client area.
    void Layout();

    DocController& ScoreWindow() { return *_pClientCtrl; }
    ovWindow ClientWindow() const { return _clientWin; }
    ovStatusBar& StatusBar() { return _statusBar; }
    FrameMenu* Menu() { return _pMenu.get(); }
    Doc& GetDoc() { return *_pDoc; }
    HWND Handle() const { return _h.Handle(); }

    bool OnCreate(CREATESTRUCT* create) override;
    bool OnClose() override;
    bool OnSize(int width, int height, int sizeType) override;
    bool OnCommand(int id, bool fromAccelerator) override;
    bool OnControl(ovWindow control, int id, int notifyCode) override;
    bool OnTimer(WPARAM id) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;

private:
    void CreateStatusBar();
    void RefreshStatus();

    MainCommandPool& _pool;
    Doc* _pDoc;
    std::unique_ptr<DocController> _pClientCtrl;
    std::unique_ptr<Tool> _pBaseTool;   // the score window's base tool until the palettes bring theirs
    ovWindow _clientWin;
    ovStatusBar _statusBar;
    int _statusHeight = 22;
    std::unique_ptr<KeyDispatcher> _pKeyDispatcher;
    std::unique_ptr<FrameMenu> _pMenu;
    bool _titleModified = false;
    int _pagePart = 1, _piecePart = 2, _fifthPart = 4, _selectionPart = 3;
    std::string _pageText;
};

// Installs the factory through which the program makes its main window.
void InstallMainWindow();
