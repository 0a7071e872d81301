// MainWindow.cpp: the main window's creation, layout, caption, status bar,
// menu commands and message loop.
#include "mainwindow/MainWindow.h"

#include "Lib/MessageLoop.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowServices.h"
#include "Lib/widgets/FrameMenu.h"
#include "Lib/widgets/KeyDispatcher.h"
#include "Lib/widgets/ShortcutFile.h"
#include "commands/tables/CommandManagerList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "mainwindow/BaseTools.h"
#include "mainwindow/HintWindow.h"
#include "mainwindow/MainCommandPool.h"
#include "platform/UiServices.h"

#include "core/app/App.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kScoreWindowId = 2;
constexpr int kStatusBarId = 1;
constexpr WPARAM kStatusTimer = 1;
constexpr unsigned kStatusInterval = 150;
constexpr DWORD kStatusBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

void RegisterClass(const char* name)
{
    if (WindowClassDef::IsRegistered(name))
        return;
    WindowClassDef def(name, nullptr);
    def.SetClassStyle(CS_DBLCLKS);
    def.Register();
}

std::string Format(const char* format, int a, int b)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

MainController::MainController(MainCommandPool& pool)
    : _pool(pool), _pDoc(&pool.GetDoc())
{
}

MainController::~MainController()
{
    if (!_h.IsNull())
        _h.KillTimer(kStatusTimer);
    if (_pDoc && _pClientCtrl)
        _pDoc->RemoveObserver(_pClientCtrl.get());
    if (_pClientCtrl)
        _pClientCtrl->ClearBaseTool();
    if (HelpWinHolder::Owner() == &_h)
        HelpWinHolder::SetOwner(nullptr);
    if (!_h.IsNull() && IsWindow(_h)) {
        DestroyWindow(_h);
        // The program's loop has ended by now: nothing else would delete the widgets.
        DeleteDestroyedWindows();
    }
}

void MainController::Create()
{
    RegisterClass(kMainClassName);
    RegisterClass(kChildClassName);
    WinMaker maker(kMainClassName, nullptr);
    maker.SetSize(1024, 768);
    maker.Create(this, kProgramName);
}

bool MainController::OnCreate(CREATESTRUCT*)
{
    _pClientCtrl = std::make_unique<DocController>();
    _pClientCtrl->SetDoc(_pDoc);
    HelpWinHolder::SetOwner(&_h);
    ovChildMaker scrollMaker(kChildClassName, _h, kScoreWindowId);
    scrollMaker.ModifyExStyle(0, WS_EX_CLIENTEDGE);
    scrollMaker.ModifyStyle(0, WS_VSCROLL | WS_HSCROLL);
    _clientWin = ovWindow(scrollMaker.Create(_pClientCtrl.get(), ""));
    _pClientCtrl->SetParent(this);
    _pClientCtrl->Init();
    _pClientCtrl->InitDoc();
    _pDoc->RegisterObserver(_pClientCtrl.get());
    _pBaseTool = std::make_unique<TPageClickTool>(_pDoc);
    _pClientCtrl->SetBaseTool(_pBaseTool.get());

    _pKeyDispatcher = std::make_unique<KeyDispatcher>(&CommandManagerList::Get());
    ReloadProgramShortcuts(*_pKeyDispatcher);
    _pMenu = std::make_unique<FrameMenu>(&CommandManagerList::Get(), _pKeyDispatcher.get());
    _pMenu->LoadAndInstall(_h);

    CreateStatusBar();
    Layout();
    _clientWin.Show();
    InvalidateRect(_clientWin, nullptr, false);
    _clientWin.SetFocus();
    _h.SetTimer(kStatusTimer, kStatusInterval);
    return true;
}

void MainController::CreateStatusBar()
{
    ovChildMaker maker("msctls_statusbar32", _h, kStatusBarId);
    maker._style = kStatusBarStyle;
    _statusBar = ovStatusBar(maker.CreateControl(""));
    int width = 0, height = 0;
    _statusBar.GetNaturalSize(width, height);
    if (height > 0)
        _statusHeight = height;
    // The help text of menus and commands, page, active piece, selection mode
    // and half of the width left over.
    const App& app = *ovGetApp();
    _statusBar.SetPartWidths({170, static_cast<int>(std::lround(app.DPIScale(110))),
                              static_cast<int>(std::lround(app.DPIScale(165))),
                              static_cast<int>(std::lround(app.DPIScale(130))), -50});
    _pagePart = 1;
    _piecePart = 2;
    _selectionPart = 3;
    _fifthPart = 4;
    _statusBar.Show();
}

void MainController::Layout()
{
    const RECT client = GetClientRect(_h);
    const int width = client.right, height = client.bottom;
    int top = 0;
    if (_pMenu) {
        _pMenu->Place(width);
        top = _pMenu->Height(width);
    }
    int bottom = height;
    if (!_statusBar.IsNull()) {
        bottom = height - _statusHeight;
        _statusBar.Resize(0, bottom, width, _statusHeight);
    }
    if (!_clientWin.IsNull())
        _clientWin.Move(0, top, width, std::max(0, bottom - top));
}

bool MainController::OnSize(int, int, int)
{
    Layout();
    return true;
}

std::string MainController::CaptionFor(const std::string& pathOrName, bool modified)
{
    char caption[4096];
    std::snprintf(caption, sizeof caption, modified ? "%s [%s *]" : "%s [%s]", kProgramName, pathOrName.c_str());
    return caption;
}

void MainController::UpdateTitle()
{
    _titleModified = _pDoc->_modified;
    if (!_h.IsNull())
        _h.SetText(CaptionFor(_pDoc->GetPathOrName(), _titleModified));
    // A new document has a new book: the view starts again.
    if (_pClientCtrl && !_clientWin.IsNull()) {
        _pClientCtrl->InitDoc();
        InvalidateRect(_clientWin, nullptr, false);
    }
    RefreshStatus();
}

void MainController::RefreshStatus()
{
    if (_statusBar.IsNull())
        return;
    const int pieces = _pDoc->NumPieces();
    const int active = _pDoc->GetActivePieceIndex() + 1;
    std::string piece;
    if (pieces == 0)
        piece = _7_("No Piece", "kein St\xFC" "ck", "Geen muziekstuk", "Intet stykke", "Inget stycke", "",
                    "\x8E\xE1dn\xE1 skladba");
    else if (pieces == 1)
        piece = Format(_7_("Active Piece no. %d ", "Aktives St\xFC" "ck: Nr. %d", "Actief muziekstuk nr. %d",
                           "Aktivt stykke nr. %d", "Aktivt stycke nr. %d", "", "Aktivn\xED skladba \xE8. %d"),
                       active, 0);
    else
        piece = Format(_7_("Active Piece %d (%d)", "Aktives St\xFC" "ck: %d (%d)", "Actief muziekstuk %d (%d)",
                           "Aktivt stykke %d (%d)", "Aktivt stycke %d (%d)", "", "Aktivn\xED skladba %d (%d)"),
                       active, pieces);
    const std::string page = Format(_7_("Page %d(%d)", "Seite %d(%d)", "Pagina %d(%d)", "Side %d(%d)",
                                        "Sida %d(%d)", "", "Strana %d(%d)"),
                                    std::max(0, _pDoc->_currentPage) + 1, _pDoc->NumPages());
    _statusBar.SetPartText(_piecePart, piece);
    if (page != _pageText) {
        _pageText = page;
        _statusBar.SetPartText(_pagePart, page);
    }
}

bool MainController::OnTimer(WPARAM id)
{
    if (id != kStatusTimer)
        return true;
    RefreshStatus();
    if (_pDoc->_modified != _titleModified) {
        _titleModified = _pDoc->_modified;
        _h.SetText(CaptionFor(_pDoc->GetPathOrName(), _titleModified));
    }
    return true;
}

bool MainController::OnCommand(int id, bool)
{
    if (id != 0xFFFF)
        _pool.ExecuteCommandRef(CommandRef::FromCode(static_cast<uint16_t>(id)));
    // Every command may have changed what the score shows.
    if (!_clientWin.IsNull())
        InvalidateRect(_clientWin, nullptr, false);
    return true;
}

bool MainController::OnControl(ovWindow, int id, int)
{
    return OnCommand(id, false);
}

bool MainController::OnKeyDown(WPARAM vkey, LPARAM)
{
    if (!_pKeyDispatcher)
        return false;
    UiServices& ui = TheUi();
    const CommandRef ref = _pKeyDispatcher->Lookup(static_cast<int>(vkey), ui.IsCtrlDown(), ui.IsShiftDown(),
                                                   false, KeyDispatcher::kNone);
    if (ref.IsNone())
        return false;
    _pool.ExecuteCommandRef(ref);
    InvalidateRect(_clientWin, nullptr, false);
    return true;
}

bool MainController::OnClose()
{
    // The close button runs the program's exit command: the save question
    // first, and Cancel keeps the program running.
    _pool.ExecuteCommand("Program_Exit");
    return true;
}

void MainController::EndMessageLoop()
{
    PostQuitMessage(0);
}

void MainController::Display(int showCommand)
{
    // The window core shows a window or hides it; a minimised start (6) is
    // shown normally, which the desktop may then minimise.
    (void)showCommand;
    ShowWindow(_h, true);
    Layout();
    _h.Update();
}

int MainController::RunMessageLoop()
{
    MessageLoop loop;
    return loop.Pump();
}

void InstallMainWindow()
{
    SetProgramWindowFactory([](MainCommandPool& pool) -> std::unique_ptr<ProgramWindow> {
        // With a window, messages are boxes over it and files are chosen in
        // dialogs.
        InstallWindowServices();
        auto window = std::make_unique<MainController>(pool);
        window->Create();
        window->UpdateTitle();
        return window;
    });
}
