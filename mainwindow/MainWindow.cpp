// MainWindow.cpp: the main window's creation, layout, caption, status bar,
// timers, frame messages and message loop.
#include "mainwindow/MainWindow.h"
#include "mainwindow/NotationChooserCommands.h"
#include "mainwindow/ProgramMidi.h"

#include "Lib/Controls.h"
#include "Lib/MessageLoop.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowManager.h"
#include "Lib/WindowServices.h"
#include "Lib/widgets/FrameMenu.h"
#include "Lib/widgets/FrameParts.h"
#include "Lib/widgets/KeyDispatcher.h"
#include "Lib/widgets/ShortcutFile.h"
#include "commands/tables/CommandManagerList.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/ExitException.h"
#include "core/app/Output.h"
#include "core/app/WindowState.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "dialogs/CrashDialog.h"
#include "dialogs/GraphicExportDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PictureListDialog.h"
#include "dialogs/Prompts.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "Lib/WinHelpers.h"
#include "platform/UiServices.h"
#include "voices/ActionRunner.h"
#include "voices/EventRange.h"
#include "mainwindow/BaseTools.h"
#include "mainwindow/WebSiteExport.h"
#include "mainwindow/UpdateCheck.h"
#include "tools/ToolFactory.h"
#include "mainwindow/HintWindow.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/PaletteWindow.h"
#include "mainwindow/SettingSwitch.h"
#include "core/app/CommandBase.h"
#include "mainwindow/ToolWindows.h"
#include "text/TextEditSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kScoreWindowId = 2;
constexpr unsigned kStatusInterval = 150;
constexpr DWORD kStatusBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

void RegisterClass(const char* name, bool buttonFace = false)
{
    if (WindowClassDef::IsRegistered(name))
        return;
    WindowClassDef def(name, nullptr);
    def.SetClassStyle(CS_DBLCLKS);
    // The strip of docked tool windows shows the button face beside them.
    if (buttonFace)
        def.SetBackgroundSysColor(COLOR_BTNFACE);
    def.Register();
}

// A clicked action's command goes to the main window as a posted command name: the
// click's tool is done with before the command runs, and the name is a copy.
class PostingActionRunner : public ActionRunner
{
public:
    explicit PostingActionRunner(const ovWindow& main) : _main(main) {}
    void Post(const std::string& command) override
    {
        if (!_main.IsNull())
            PostMessageText(_main.Handle(), WM_USER + 107, 0, command);
    }

private:
    const ovWindow& _main;
};

std::string Format(const char* format, int a, int b)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

MainController::MainController(MainCommandPool& pool) : _pool(pool), _pDoc(&pool.GetDoc())
{
    _table = std::make_unique<CommandManager<MainController>>(this, kCommands, &MainController::CommandText);
    CommandManagerList::Get().Add(_table.get());
    _serviceTable = std::make_unique<CommandManager<MainController>>(this, ServiceCommands().data(), nullptr);
    CommandManagerList::Get().Add(_serviceTable.get());
    _actionRunner = std::make_unique<PostingActionRunner>(_h);
    SetActionRunner(_actionRunner.get());
}

MainController::~MainController()
{
    if (&TheActionRunner() == _actionRunner.get())
        SetActionRunner(nullptr);
    if (App* app = ovGetApp(); app && _appWindow && app->_pMainWindow == _appWindow.get())
        app->SetAppWindow(nullptr);
    if (!_h.IsNull()) {
        _h.KillTimer(kStatusTimer);
        _h.KillTimer(kAutoSaveTimer);
    }
    if (_pDoc && _pDoc->GetSequencer() == &ProgramDocSequencer())
        _pDoc->ClearSequencer();
    if (_pDoc && _pClientCtrl)
        _pDoc->RemoveObserver(_pClientCtrl.get());
    if (_pClientCtrl)
        _pClientCtrl->ClearBaseTool();
    if (HelpWinHolder::Owner() == &_h)
        HelpWinHolder::SetOwner(nullptr);
    if (!_h.IsNull() && TheOutput._owner == _h.Handle())
        TheOutput._owner = nullptr;
    TheTextEditSession().SetOwner(nullptr);
    if (_pDoc && _navWindow) {
        _pDoc->RemoveObserver(&Navigation());
        _pDoc->RemoveObserver(&Voices());
        _pDoc->RemoveObserver(&Formatting());
    }
    // The log window goes first, with its rectangle stored; whether it was
    // open stays recorded for the next start.
    if (LogWindow* log = LogWindow::Current(); log && GetParent(log->_h.Handle()) == _h.Handle())
        LogWindow::CloseCurrent();
    _toolWindow.reset();
    _navWindow.reset();
    _voiceWindow.reset();
    _formatWindow.reset();
    _textAttrWindow.reset();
    _barlineWindow.reset();
    if (!_h.IsNull() && IsWindow(_h)) {
        DestroyWindow(_h);
        // The program's loop has ended by now: nothing else would delete the widgets.
        DeleteDestroyedWindows();
    }
    _toolPageController.reset();
    CommandManagerList::Get().Remove(_serviceTable.get());
    CommandManagerList::Get().Remove(_table.get());
}

void MainController::ApplyViewRequest()
{
    ViewRequest& request = ovGetApp()->_viewRequest;
    if (_pClientCtrl) {
        if (request.IsZoomSet())
            _pClientCtrl->SetZoom(request.Zoom());
        if (request.IsScrollSet())
            _pClientCtrl->SetScrollPosition(request.ScrollX(), request.ScrollY());
        if (request.IsSet() && !_clientWin.IsNull())
            InvalidateRect(_clientWin.Handle(), nullptr, false);
    }
    request.Clear();
}

void MainController::Create()
{
    RegisterClass(kMainClassName, true);
    RegisterClass(kChildClassName);
    RegisterClass(kToolContainerClassName);
    WinMaker maker(kMainClassName, nullptr);
    maker.SetSize(1024, 768);
    maker.Create(this, kProgramName);
}

bool MainController::OnCreate(CREATESTRUCT*)
{
    _appWindow = std::make_unique<WinAppWindow>(_h.Handle());
    if (App* app = ovGetApp())
        app->SetAppWindow(_appWindow.get());
    // Files dragged from the file manager may be dropped on the window.
    DragAcceptFiles(_h.Handle(), true);
    _pClientCtrl = std::make_unique<DocController>();
    _pClientCtrl->SetDoc(_pDoc);
    HelpWinHolder::SetOwner(&_h);
    // Message boxes, dialogs and progress windows belong to this window from now on.
    TheOutput.Init(_h.Handle(), nullptr);
    ovChildMaker scrollMaker(kChildClassName, _h, kScoreWindowId);
    scrollMaker.ModifyExStyle(0, WS_EX_CLIENTEDGE);
    scrollMaker.ModifyStyle(0, WS_VSCROLL | WS_HSCROLL);
    _clientWin = ovWindow(scrollMaker.Create(_pClientCtrl.get(), ""));
    _pClientCtrl->SetParent(this);
    _pClientCtrl->Init();
    _pClientCtrl->InitDoc();
    // The score window hears the MIDI input, the on-screen keyboard and the player.
    SetScoreListener(_pClientCtrl.get());
    // The document feeds the program's sequencer: it knows when the score plays, the mixer
    // follows its active piece and its staves' programs reach the output.
    _pDoc->SetSequencer(&ProgramDocSequencer());
    _pDoc->RegisterObserver(_pClientCtrl.get());
    // The notes page is the palette's first: its note tool is the base tool
    // a window starts with.
    _palette = std::make_unique<ToolPalette>(*this);
    _palette->AddPages();
    _palette->InstallBaseTool(kPalNoteTool);

    _pKeyDispatcher = std::make_unique<KeyDispatcher>(&CommandManagerList::Get());
    ReloadProgramShortcuts(*_pKeyDispatcher);
    _pMenu = std::make_unique<FrameMenu>(&CommandManagerList::Get(), _pKeyDispatcher.get());
    _pMenu->LoadAndInstall(_h);

    DefineToolbar();
    CreateStatusBar();
    CreateToolWindows();
    TheTextEditSession().SetOwner(_textOwner.get());
    _created = true;
    Layout();
    SetStatusBarTips();
    _clientWin.Show();
    InvalidateRect(_clientWin, nullptr, false);
    _clientWin.SetFocus();
    _h.SetTimer(kStatusTimer, kStatusInterval);
    _h.SetTimer(kAutoSaveTimer, kAutoSaveInterval);
    return true;
}

void MainController::CreateStatusBar()
{
    ovChildMaker maker("msctls_statusbar32", _h, kStatusBarId);
    maker._style = kStatusBarStyle;
    _statusBar = ovStatusBar(maker.CreateControl(""));
    if (_statusBar.IsNull())
        throw WinException("Internal error: Couldn't create status bar");
    int width = 0, height = 0;
    _statusBar.GetNaturalSize(width, height);
    if (height > 0)
        _statusHeight = height;
    // The help text of menus and commands, page, active piece, selection mode
    // and half of the width left over.
    const App& app = *ovGetApp();
    _statusBar.SetPartWidths({170, static_cast<int>(std::lround(app.DPIScale(110))),
                              static_cast<int>(std::lround(app.DPIScale(165))),
                              static_cast<int>(std::lround(app.DPIScale(150))), -50});
    _statusBar.Show();
    CreateStatusButtons();
}

void MainController::CreateStatusButtons()
{
    _leftArrow.Load("Dreieck-Links-sw4.bmp");
    _rightArrow.Load("Dreieck-Rechts-sw4.bmp");
    // Made after the status bar: a later sibling lies on top of it.
    for (const char* name : {"GoToPrevPage", "GoToNextPage", "GoToPrevPiece", "GoToNextPiece"}) {
        const CommandRef ref = CommandManagerList::Get().Find(name);
        if (ref.IsNone())
            continue;
        ovChildMaker maker("BUTTON", _h, ref.ToCode());
        maker._style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_BITMAP;
        const HWND button = maker.CreateControl("");
        if (!button)
            continue;
        // A missing picture leaves the button without one.
        SetButtonImage(button, std::string(name).find("Prev") != std::string::npos ? _leftArrow : _rightArrow);
        _statusButtons.push_back(button);
    }
}

void MainController::PlaceStatusButtons(int statusTop, int statusHeight)
{
    if (_statusButtons.size() != 4)
        return;
    for (HWND button : _statusButtons)
        ShowWindow(button, _barsVisible);
    if (!_barsVisible)
        return;
    const std::vector<int>& edges = _statusBar.Edges();
    if (static_cast<int>(edges.size()) <= _piecePart)
        return;
    // The parts are drawn one pixel inside the bar's top and bottom edges.
    const int partTop = statusTop + 1, partHeight = statusHeight - 2;
    const int w = statusHeight - 2, h = partHeight - 1;
    const int pageRight = edges[static_cast<size_t>(_pagePart)];
    const int pieceRight = edges[static_cast<size_t>(_piecePart)];
    MoveWindow(_statusButtons[0], pageRight - 2 * w - 1, partTop, w, h);
    MoveWindow(_statusButtons[1], pageRight - w - 1, partTop, w, h);
    MoveWindow(_statusButtons[2], pieceRight - 2 * w - 1, partTop, w, h);
    MoveWindow(_statusButtons[3], pieceRight - statusHeight + 1, partTop, w, h);
}

void MainController::SetStatusBarTips()
{
    if (_statusBar.IsNull() || !_statusTips.Create(nullptr, _h.Handle(), true))
        return;
    const std::vector<int>& edges = _statusBar.Edges();
    const RECT bar = GetClientRect(_statusBar.Handle());
    const struct
    {
        int part;
        const char* text;
    } tips[] = {
        {_pagePart, _7_("Switch to page", "Umschaltung der Seite", "", "", "", "", "")},
        {_piecePart, _7_("Switch active piece", "Umschaltung des aktiven St\xFC" "cks", "", "", "", "", "")},
        {_selectionPart, _7_("Switch selection-mode", "Umschaltung der Selektionsart", "", "", "", "", "")},
    };
    for (const auto& tip : tips) {
        if (tip.part <= 0 || tip.part >= static_cast<int>(edges.size()))
            continue;
        const RECT part{edges[static_cast<size_t>(tip.part - 1)], bar.top, edges[static_cast<size_t>(tip.part)],
                        bar.bottom};
        _statusTips.AddToolRect(_statusBar.Handle(), part, tip.text, tip.part);
    }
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
    int toolbarHeight = 0;
    if (_toolbar && _toolBarVisible) {
        _toolbar->Place(top, width);
        toolbarHeight = _toolbar->Height();
    }
    top += toolbarHeight;
    const int statusHeight = !_statusBar.IsNull() && _barsVisible ? _statusHeight : 0;

    // The strip of docked tool windows: as wide as they are together, as
    // high as the highest, centred below the score window.
    struct Docked
    {
        ToolWindow* window;
        int width, height;
    };
    std::vector<Docked> order;
    int stripWidth = 0;
    _dockHeight = 0;
    auto take = [&](ToolWindow* window, int w, int h) {
        if (!window || !window->IsDocked() || !window->IsOpen())
            return false;
        stripWidth += w;
        _dockHeight = std::max(_dockHeight, h);
        return true;
    };
    const bool toolbox = take(_toolWindow.get(), _toolTabsWidth, std::max(0, _toolTabsHeight + 2));
    const bool nav = take(_navWindow.get(), _navWidth, _navHeight);
    const bool voice = take(_voiceWindow.get(), _voiceWidth, _voiceHeight);
    const bool format = take(_formatWindow.get(), _formatWidth, _formatHeight);
    int textWidth = 0, textHeight = 0;
    if (_textAttrWindow && _textAttrWindow->IsDocked() && _textAttrWindow->IsOpen()) {
        const RECT r = GetWindowRect(_textAttrWindow->Handle());
        textWidth = r.right - r.left;
        textHeight = r.bottom - r.top;
        take(_textAttrWindow.get(), textWidth, textHeight);
    }

    const int scoreHeight = std::max(0, height - top - statusHeight - _dockHeight);
    if (!_clientWin.IsNull())
        _clientWin.Move(0, top, width, scoreHeight);

    int x = std::max(0, (width - stripWidth) / 2);
    const int y = top + scoreHeight;
    if (nav) {
        _navWindow->MoveTo(x, y);
        x += _navWidth;
    }
    if (voice) {
        _voiceWindow->MoveTo(x, y);
        x += _voiceWidth;
    }
    if (toolbox) {
        _toolWindow->MoveTo(x, y);
        x += _toolTabsWidth;
    }
    if (format) {
        _formatWindow->MoveTo(x, y);
        x += _formatWidth;
    }
    if (textWidth > 0)
        _textAttrWindow->MoveTo(x, y);

    if (!_statusBar.IsNull()) {
        if (_barsVisible)
            _statusBar.Resize(0, height - statusHeight, width, statusHeight);
        PlaceStatusButtons(height - statusHeight, statusHeight);
    }
}

bool MainController::OnSize(int, int, int sizeType)
{
    if (!_created)
        return true;
    Layout();
    if (sizeType == 2)
        InvalidateRect(_h, nullptr, true);
    return true;
}

bool MainController::OnEnable(bool enabled)
{
    std::vector<HWND> windows;
    CollectToolWindows(_h.Handle(), windows, false);
    for (HWND window : windows)
        EnableWindow(window, enabled);
    return false;
}

bool MainController::OnSetFocus(ovWindow)
{
    if (!_closing && !TheUi().IsShiftDown() && !_clientWin.IsNull())
        _clientWin.SetFocus();
    return true;
}

std::string MainController::CaptionFor(const std::string& pathOrName, bool modified)
{
    // With "hidePath" the caption names the file only: a screen shared or
    // recorded should not show where the user keeps files, and a made-up
    // folder would be a wrong statement.
    const std::string shown = AppSettings::_hidePath ? GetFileNameFromPath(pathOrName) : pathOrName;
    char caption[4096];
    std::snprintf(caption, sizeof caption, modified ? "%s [%s *]" : "%s [%s]", kProgramName, shown.c_str());
    return caption;
}

std::string MainController::PieceStatusText(int activeIndex, int pieceCount)
{
    if (pieceCount == 0)
        return _7_("No Piece", "kein St\xFC" "ck", "Geen muziekstuk", "Intet stykke", "Inget stycke", "",
                   "\x8E\xE1" "dn\xE1 skladba");
    if (pieceCount == 1)
        return Format(_7_("Active Piece no. %d ", "Aktives St\xFC" "ck: Nr. %d", "Actief muziekstuk nr. %d",
                          "Aktivt stykke nr. %d", "Aktivt stycke nr. %d", "", "Aktivn\xED skladba \xE8. %d"),
                      activeIndex + 1, 0);
    return Format(_7_("Active Piece %d (%d)", "Aktives St\xFC" "ck: %d (%d)", "Actief muziekstuk %d (%d)",
                      "Aktivt stykke %d (%d)", "Aktivt stycke %d (%d)", "", "Aktivn\xED skladba %d (%d)"),
                  activeIndex + 1, pieceCount);
}

std::string MainController::PageStatusText(int page, int pageCount)
{
    return Format(_7_("Page %d(%d)", "Seite %d(%d)", "Pagina %d(%d)", "Side %d(%d)", "Sida %d(%d)", "",
                      "Strana %d(%d)"),
                  page + 1, pageCount);
}

std::string MainController::SelectionStatusText(int mode, int count, bool hasPiece)
{
    if (mode == 1)
        return hasPiece ? Format(_7_("Selection: Bars (%d)", "Auswahl Taktblock (%d)", "Selectie: maten (%d)",
                                     "Markering: takter (%d)", "Markering: takter (%d)", "", "V\xFD" "b\xECr: takty (%d)"),
                                 count, 0)
                        : _7_("Selection: Bars", "Auswahl Taktblock", "Selectie: maten", "Markering: takter",
                              "Markering: takter", "", "V\xFD" "b\xECr: takty");
    return hasPiece ? Format(_7_("Selection: Notes (%d)", "Auswahl Noten (%d)", "Selectie: noten (%d)",
                                 "Markering: noder (%d)", "Markering: noter (%d)", "", "V\xFD" "b\xECr: noty (%d)"),
                             count, 0)
                    : _7_("Selection: Notes", "Auswahl Noten", "Selectie: noten", "Markering: noder",
                          "Markering: noter", "", "V\xFD" "b\xECr: noty");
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
    const int active = pieces > 0 ? _pDoc->GetActivePieceIndex() : -1;
    const std::string piece = PieceStatusText(std::max(-1, active), pieces);
    if (piece != _pieceText) {
        _pieceText = piece;
        _statusBar.SetPartText(_piecePart, piece);
    }
    const std::string page = PageStatusText(std::max(0, _pDoc->_currentPage), _pDoc->NumPages());
    if (page != _pageText) {
        _pageText = page;
        _statusBar.SetPartText(_pagePart, page);
    }
    const Piece* activePiece = pieces > 0 ? _pDoc->GetActivePiece() : nullptr;
    int count = 0;
    if (activePiece && Piece::s_selectionMode == 1)
        count = static_cast<int>(activePiece->_selectedBlocks.size());
    else if (activePiece)
        for (const EventRange& range : activePiece->_selectedRanges)
            count += range.Count();
    const std::string selection = SelectionStatusText(Piece::s_selectionMode, count, activePiece != nullptr);
    if (selection != _selectionText) {
        _selectionText = selection;
        _statusBar.SetPartText(_selectionPart, selection);
    }
}

bool MainController::OnTimer(WPARAM id)
{
    // The status bar's page count and the automatic save read every system's layout.
    if (_pDoc && (id == kAutoSaveTimer || id == kStatusTimer))
        _pDoc->FinishLayout();
    if (id == kAutoSaveTimer) {
        AutoSaveTick();
        return true;
    }
    if (id != kStatusTimer)
        return true;
    // A finished update check shows its result here, on the GUI thread.
    PollUpdateCheck(_pool);
    RefreshStatus();
    MixerFollowActivePiece(_pDoc->GetActivePiece());
    if (_toolbar)
        _toolbar->Refresh();
    if (_pDoc->_modified != _titleModified) {
        _titleModified = _pDoc->_modified;
        _h.SetText(CaptionFor(_pDoc->GetPathOrName(), _titleModified));
    }
    return true;
}

void MainController::AutoSaveTick()
{
    if (!AppSettings::_autoSave)
        return;
    ++_autoSaveTicks;
    const int interval = std::max(1, AppSettings::_saveInterval);
    if (_autoSaveTicks % interval != 0)
        return;
    // Only while no tool is pushed over the base tool.
    if (!_pDoc->_modified || (_pClientCtrl && _pClientCtrl->GetToolStackDepth() > 1))
        return;
    SaveToAutoSaveFile();
}

void MainController::SaveToAutoSaveFile()
{
    const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
    _pool.SaveDocument(true);
}

bool MainController::IsCurrentToolIdle() const
{
    return !_pClientCtrl || _pClientCtrl->IsCurrentToolIdle();
}

bool MainController::OnClose()
{
    // The close button runs the program's exit command: the save question
    // first, and Cancel keeps the program running.
    _closing = true;
    SaveToolWindowStates();
    ExecuteCommand("Program_Exit");
    return true;
}

bool MainController::OnQueryEndSession(LPARAM, LRESULT* result)
{
    // The user's answer stands: Cancel keeps the session from ending.
    const bool mayEnd = _pool.AskSaveChanges(true);
    *result = mayEnd ? 1 : 0;
    return true;
}

bool MainController::OnEndSession(WPARAM, LPARAM, LRESULT* result)
{
    if (_pDoc->_modified)
        SaveToAutoSaveFile();
    *result = 1;
    return true;
}

bool MainController::EmergencySave()
{
    // The program folder is not writable on Linux: the rescue copy goes to
    // "Recover" in the user's data folder.
    const std::string folder = ovGetApp()->GetUserFolder() + "/Recover";
    bool saved = false;
    try {
        CreateFolderPath(folder);
        const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
        saved = _pool.SaveNative(folder + "/SavedDocument", true);
    } catch (...) {
        saved = false;
    }
    if (saved)
        TheUi().ShowMessage("Der letzte Zustand des Dokuments wurde in der Datei\n'SavedDocument' im Ordner '" +
                                folder + "' gespeichert",
                            "Hinweis", MessageButtons::Ok, MessageIcon::Information, MessageAnswer::Ok);
    else
        TheUi().ShowMessage("Der letzte Zustand des Dokuments konnte nicht mehr gespeichert werden!", "Hinweis",
                            MessageButtons::Ok, MessageIcon::Information, MessageAnswer::Ok);
    return saved;
}

void MainController::EndMessageLoop()
{
    PostQuitMessage(0);
}

namespace {
constexpr const char* kMainPlacementSection = "WindowPos";
constexpr int kShowMinimized = 6;

// The window's frame is only known once it shows: the stored outer rectangle
// is kept until then, or the window would grow by its frame at every start.
class PendingPlacement : public WinAppWindow
{
public:
    PendingPlacement(HWND window, std::optional<CRect>& rect) : WinAppWindow(window), _rect(rect) {}
    void SetScreenRect(const CRect& rect) override { _rect = rect; }

private:
    std::optional<CRect>& _rect;
};
}  // namespace

void MainController::RestorePlacement(int& showCommand)
{
    PendingPlacement window(_h.Handle(), _placement);
    int state = kShowNormal;
    LoadWindowState(kMainPlacementSection, window, state, false);
    // A quiet or batch start stays minimised whatever the last run left.
    if (showCommand != kShowMinimized)
        showCommand = state;
}

void MainController::SavePlacement()
{
    if (!_h.IsNull())
        SaveWindowState(kMainPlacementSection, WinAppWindow(_h.Handle()), false);
}

void MainController::Display(int showCommand)
{
    ShowWindow(_h, true);
    if (_placement) {
        WinAppWindow(_h.Handle()).SetScreenRect(*_placement);
        _placement.reset();
    }
    if (showCommand == 3)
        ShowWindowAs(_h, 3);
    Layout();
    _h.Update();
    // The text window too: closed at the start, it floats whatever its state
    // said, and the strip keeps no room for it.
    for (ToolWindow* window :
         {_toolWindow.get(), _navWindow.get(), _voiceWindow.get(), _formatWindow.get(), _textAttrWindow.get()})
        if (window)
            window->InitialDisplay();
    // The keyboard and the mixer come back as the last run left them.
    if (AppSettings::_keyboardOpen && !IsOnScreenKeyboardShown())
        ToggleOnScreenKeyboard(&_h);
    if (AppSettings::_mixerOpen && !IsMixerShown())
        ToggleMixer(&_h, _pool.GetDoc().GetActivePiece());
    // So does the log window.
    if (AppSettings::_logWinOpen && !LogWindow::Current())
        ToggleLogWinDisplay();
    Layout();
    // Typing starts in the score, whatever the tool windows did on showing.
    if (!_clientWin.IsNull())
        _clientWin.SetFocus();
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
        InstallMessageBoxes();
        InstallDialogPrompts();
        InstallNotationChooserSeams();
        InstallTextStyleEditor();
        InstallSnapAreaDialog();
        InstallDocumentListDialogs();
        auto window = std::make_unique<MainController>(pool);
        try {
            window->Create();
        } catch (const ovExitException&) {
            throw;
        } catch (const std::exception& e) {
            // Without its main window the program cannot go on: it says why
            // and ends with a failure code.
            ShowInstallationError(e.what());
            throw ovExitException();
        }
        window->UpdateTitle();
        // A failure in a handler or a command asks the user what to do.
        DocController::SetCrashDialog(RunCrashDialog);
        MainController* created = window.get();
        MainCommandPool::SetPageImageExporter([created](const GraphicExportSettings& settings) {
            std::vector<std::string> results;
            created->ScoreWindow().ExportPageImages(settings, nullptr, &results);
            return results;
        });
        // The text list scrolls the score window to the bar of a text.
        MainCommandPool::SetBarShower([created](int bar, int staff) {
            created->ScoreWindow().ScrollToBarRect(bar, staff);
            created->ScoreWindow().RedrawView();
        });
        // File_Export_HTML draws its pages through the score window.
        MainCommandPool::SetWebSitePictureWriter(
            [created](const GraphicExportSettings& settings, ProcessWinController* progress) {
                std::vector<std::string> results;
                created->ScoreWindow().ExportPageImages(settings, progress, &results);
                return WebSitePicturesAllWritten(results);
            });
        ChildController::SetSnapSaveDialog([](int& format, bool& colour, int& dpi, int areas) {
            DlgSnapSave dialog(format, colour, dpi, areas);
            return dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) == 1;
        });
        window->SetCrashQuestion(
            [](const std::string& place, const std::string& reason) { return RunCrashDialog(place, reason, ""); });
        return window;
    });
}
