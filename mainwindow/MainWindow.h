// MainWindow.h: the main window of tavrin: its menu bar from the menu file,
// the toolbar, the score window, the strip of docked tool windows and the
// status bar; its own command table (tool windows, screen modes, undo and
// redo) and the execution of named commands.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/StatusBar.h"
#include "Lib/ToolTip.h"
#include "Lib/ToolWindow.h"
#include "Lib/WinController.h"
#include "commands/tables/CommandManager.h"
#include "commands/tables/CommandRef.h"
#include "core/stream/CRect.h"
#include "mainwindow/ProgramWindow.h"
#include "mainwindow/DocController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ActionRunner;
class Doc;
class FrameMenu;
class FrameToolbar;
class KeyDispatcher;
class MainCommandPool;
class ovTabControl;
class NavigationController;
class VoiceController;
class BarlinegroupController;
class FormatController;
class TextAttrController;
class ToolPalette;
struct PopupEntry;

// Child id of the status bar: its clicks arrive as notifications with this id.
constexpr int kStatusBarId = 1;

// One palette page of the toolbox: its title and the controller of its
// container window, made anew whenever the page is shown (the window owns
// nothing of it: the container's controller is deleted with the next page).
struct ToolPage
{
    std::string title;
    std::function<WinController*()> makeController;
};

class TextEditObserver;
class TextEditOwner;
class TextEditTool;

class MainController : public WinController, public ProgramWindow
{
public:
    static constexpr const char* kMainClassName = "TavrinMainWindowClass";
    static constexpr const char* kChildClassName = "TavrinChildWindowClass";
    static constexpr const char* kToolContainerClassName = "ToolContainer";
    static constexpr const char* kProgramName = "Tavrin";
    static constexpr WPARAM kStatusTimer = 1;
    static constexpr WPARAM kAutoSaveTimer = 2;
    static constexpr unsigned kAutoSaveInterval = 60000;

    // The crash question after a command failed: 0 go on, 1 save and end,
    // 2 end without saving. Until the crash dialog exists the frame shows the
    // failure in an error box and goes on (0).
    using CrashQuestion = std::function<int(const std::string& place, const std::string& reason)>;

    explicit MainController(MainCommandPool& pool);
    ~MainController() override;

    // Registers the window classes and makes the main window; its creation
    // handler builds the content.
    void Create();

    // ProgramWindow
    void Display(int showCommand) override;
    void UpdateTitle() override;
    // The zoom and scroll position the document read at start-up asked for, once.
    void ApplyViewRequest() override;
    void ResetScoreView() override;
    bool LeavePieceView() override;
    void EnterPieceView(bool fromStart) override;
    bool PausePieceView() override;
    void ResumePieceView() override;
    int RunMessageLoop() override;
    void EndMessageLoop() override;
    void RestorePlacement(int& showCommand) override;
    void SavePlacement() override;
    bool EmergencySave() override;
    void ReloadMenu() override;

    // The caption for the document's state: "Tavrin [path]", "Tavrin [path *]";
    // with "hidePath" on only the file name is shown.
    static std::string CaptionFor(const std::string& pathOrName, bool modified);
    // Texts of the status bar's piece and page parts and of the selection part.
    static std::string PieceStatusText(int activeIndex, int pieceCount);
    static std::string PageStatusText(int page, int pageCount);
    static std::string SelectionStatusText(int mode, int count, bool hasPiece);
    // Tab label of palette page `index` (from 0): "1 Notes" ... "9 ...", "0 ...".
    static std::string TabLabel(int index, const std::string& title);
    // The entries of the page list popup (columns of 10 x g pages) and of
    // the piece list popup (columns of 10).
    static std::vector<PopupEntry> PagePopupEntries(int pageCount, int current);
    static std::vector<PopupEntry> PiecePopupEntries(int pieceCount, int current);

    // -- named commands (on the user-interface thread)
    // The document's command pool first, then the command tables; an unknown
    // name shows "Command-Error:\nKommando '%s' unbekannt!".
    void ExecuteCommand(const std::string& name);
    // The command of a 16-bit code, then the score window is repainted.
    void ExecuteCommandCode(int code);
    void SetCrashQuestion(CrashQuestion question) { _crashQuestion = std::move(question); }

    // After a change of the program language: the menu is read again and the
    // palette's tabs are titled in the new language.
    void RebuildLanguageTexts();

    // Lays out menu bar, toolbar, score window, docked tool windows and status bar.
    void Layout();

    // -- tool pages
    void AddToolPage(ToolPage page);
    void SetToolpage(int page);
    int CurrentToolpage() const { return _iCurrentToolpage; }
    int ToolpageCount() const { return static_cast<int>(_toolVec.size()); }
    ovTabControl* ToolTabs() const { return _toolTabs.get(); }
    // The palette: its base tools and pages; null before the window is made.
    ToolPalette* Palette() const { return _palette.get(); }
    HWND ToolContainer() const { return _toolContainer.Handle(); }

    // -- the tool windows
    ToolWindow& Toolbox() { return *_toolWindow; }
    ToolWindow& NavWindow() { return *_navWindow; }
    ToolWindow& VoiceWindow() { return *_voiceWindow; }
    ToolWindow& FormatWindow() { return *_formatWindow; }
    ToolWindow& TextAttrWindow() { return *_textAttrWindow; }
    NavigationController& Navigation() const;
    VoiceController& Voices() const;
    FormatController& Formatting() const;
    TextAttrController& TextAttributes() const;
    ToolWindow& BarlineWindow() { return *_barlineWindow; }
    BarlinegroupController& Barlines() const;
    // The in-place text edit: the text window shows and follows it.
    TextEditObserver* AttachTextTool(TextEditTool& tool);
    void DetachTextTool();
    // What the text edit session talks to.
    TextEditOwner& TextOwner() { return *_textOwner; }
    void ToggleToolWinDisplay();
    void ToggleNavWinDisplay();
    void ToggleVoiceWinDisplay();
    void ToggleFormatWinDisplay();
    void ToggleTextAttrWinDisplay();
    // Shows or hides the barline-group window; open, its tool is the base tool.
    void ToggleBarlineWinDisplay();
    void RestoreBarlineWinSize();
    void ToggleToolWinDockingStatus();
    void ToggleNavWinDocking();
    void ToggleVoiceWinDocking();
    void ToggleFormatWinDocking();
    void ToggleTextAttrWinDocking();
    int DockHeight() const { return _dockHeight; }
    const std::vector<std::string>& HiddenWindows() const { return _hiddenWindows; }
    // Stores the tool windows' open, docked and position state.
    void SaveToolWindowStates();

    // -- frame state
    int ScreenMode() const { return _screenMode; }
    bool ToolbarVisible() const { return _toolBarVisible; }
    FrameToolbar& TheToolbar() { return *_toolbar; }
    int LastKey() const { return _lastKey; }
    int AutoSaveTicks() const { return _autoSaveTicks; }
    bool IsCurrentToolIdle() const;
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    // The drop-down lists of the toolbar's "File_Load", "Undo" and "Redo"
    // buttons, and what a choice in them does.
    std::vector<PopupEntry> DropDownEntries(int code);
    void DropDownChosen(int code, int chosen);
    // The popups that the frame fills or refreshes before they open.
    void RefreshPopup(HMENU menu);
    void FillRecentFilesMenu(HMENU menu);
    void FillFavoritesMenu(HMENU menu);
    void FillTextStylesMenu(HMENU menu);
    void FillExamplesMenu(HMENU menu);
    void FillTutorialsMenu(HMENU menu);
    void OnStatusBarClick(int x);

    DocController& ScoreWindow() { return *_pClientCtrl; }
    ovWindow ClientWindow() const { return _clientWin; }
    ovStatusBar& StatusBar() { return _statusBar; }
    // The arrow buttons in the status bar's page and piece parts, in the order
    // "GoToPrevPage", "GoToNextPage", "GoToPrevPiece", "GoToNextPiece"; each
    // has the command's code as its id.
    const std::vector<HWND>& StatusButtons() const { return _statusButtons; }
    // The tooltips of the status bar's page, piece and selection parts.
    const ovToolTip& StatusTips() const { return _statusTips; }
    FrameMenu* Menu() { return _pMenu.get(); }
    KeyDispatcher* Keys() { return _pKeyDispatcher.get(); }
    Doc& GetDoc() { return *_pDoc; }
    MainCommandPool& Pool() { return _pool; }
    HWND Handle() const { return _h.Handle(); }

    bool OnCreate(CREATESTRUCT* create) override;
    bool OnClose() override;
    bool OnSize(int width, int height, int sizeType) override;
    bool OnEnable(bool enabled) override;
    // Files dropped from the file manager: a picture is placed, a text-style
    // collection loaded, other files open or are appended by the document's drop mode.
    bool OnDropFiles(HDROP drop) override;
    bool OnSetFocus(ovWindow lost) override;
    bool OnCommand(int id, bool fromAccelerator) override;
    bool OnControl(ovWindow control, int id, int notifyCode) override;
    bool OnTimer(WPARAM id) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;
    bool OnKeyUp(WPARAM vkey, LPARAM keyData) override;
    bool OnSysChar(WPARAM ch, LPARAM keyData) override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, int* handled) override;
    bool OnNotify(int id, NMHDR* header) override;
    bool OnMenuSelect(int item, int flags, HMENU menu) override;
    bool OnInitPopup(HMENU menu, int index) override;
    bool OnQueryEndSession(LPARAM lParam, LRESULT* result) override;
    bool OnEndSession(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend struct MainFrameCommands;
    static const CommandItem<MainController> kCommands[];
    static const char* CommandText(int id);
    // Help, web, support, data files, languages, the selection's note value,
    // program switches and dumps (ServiceCommands.cpp).
    static const std::vector<CommandItem<MainController>>& ServiceCommands();

    void CreateStatusBar();
    void CreateStatusButtons();
    void PlaceStatusButtons(int statusTop, int statusHeight);
    void SetStatusBarTips();
    void DefineToolbar();
    void CreateToolWindows();
    void CreateTooltabs();
    void RefreshStatus();
    void AutoSaveTick();
    void SaveToAutoSaveFile();
    void RunToggle(const std::string& name);
    void AfterToggle(ToolWindow& window);
    void ToggleToolbarDisplay();
    void ToggleAllToolWindows();
    void ToggleLogWinDisplay();
    void EnterScreenMode(int mode);
    void LeaveScreenMode();
    void PredefinedWindowPositions();
    void ShowPiecePopup(int x, int y);
    void ShowPagePopup(int x, int y);
    void RunGuarded(const std::function<void()>& run);
    // The full path of the named document ("" for an unnamed one) and the
    // documents of its folder that the previous-document drop-down lists.
    std::string OwnDocumentPath() const;
    std::vector<std::string> PrevDropDownPaths() const;

    MainCommandPool& _pool;
    Doc* _pDoc;
    std::unique_ptr<CommandManager<MainController>> _table;
    std::unique_ptr<CommandManager<MainController>> _serviceTable;
    // Runs the commands of clicked actions in the score, through this window's queue.
    std::unique_ptr<ActionRunner> _actionRunner;
    std::unique_ptr<DocController> _pClientCtrl;
    std::unique_ptr<ToolPalette> _palette;
    ovWindow _clientWin;
    ovStatusBar _statusBar;
    int _statusHeight = 22;
    ovBitmap _leftArrow, _rightArrow;
    std::vector<HWND> _statusButtons;
    ovToolTip _statusTips;
    // The window as the application object sees it (documents may place it).
    std::unique_ptr<class WinAppWindow> _appWindow;
    std::unique_ptr<KeyDispatcher> _pKeyDispatcher;
    std::unique_ptr<FrameMenu> _pMenu;
    std::unique_ptr<FrameToolbar> _toolbar;
    HMENU _loadDropDown = nullptr;   // the open list of the load or previous-document button
    bool _toolBarVisible = true;
    bool _barsVisible = true;
    bool _menuShown = true;
    bool _titleModified = false;
    bool _closing = false;
    bool _created = false;
    // The stored rectangle, applied when the window first shows.
    std::optional<CRect> _placement;
    int _pagePart = 1, _piecePart = 2, _selectionPart = 3, _fifthPart = 4;
    std::string _pageText, _pieceText, _selectionText;
    int _autoSaveTicks = 0;
    int _lastKey = 0;
    LPARAM _lastKeyData = 0;
    CrashQuestion _crashQuestion;

    // screen modes: 0 normal, 1 full screen, 2 presentation
    int _screenMode = 0;
    bool _wasMaximized = false;
    bool _toolbarWasVisible = true;
    RECT _savedRect{};

    // tool windows and pages
    ovWindow _ownerWin;   // the main window as the tool windows' owner
    std::unique_ptr<TextEditOwner> _textOwner;
    std::unique_ptr<ToolWindow> _toolWindow, _navWindow, _voiceWindow, _formatWindow, _textAttrWindow;
    std::unique_ptr<ToolWindow> _barlineWindow;
    int _barlineWidth = 270, _barlineHeight = 190;
    std::unique_ptr<ovTabControl> _toolTabs;
    ovWindow _toolContainer;
    std::unique_ptr<WinController> _toolPageController;
    std::vector<ToolPage> _toolVec;
    int _iCurrentToolpage = 0;
    RECT _tabClient{};
    int _toolTabsWidth = 386, _toolTabsHeight = 136;
    int _navWidth = 200, _navHeight = 140, _voiceWidth = 34, _voiceHeight = 140;
    int _formatWidth = 220, _formatHeight = 140;
    int _dockHeight = 0;
    std::vector<std::string> _hiddenWindows;
    CPoint _pausedPieceViewScroll{0, 0};   // where piece view was when a save paused it
};

// Installs the factory through which the program makes its main window.
void InstallMainWindow();

// What a dropped file is, by its name's ending (any case): a picture (BMP,
// PNG, JPG, JPEG, TIF, GIF, WMF, EMF) or a text-style collection (TSS).
bool IsPictureFile(const std::string& name);
bool IsTextStyleFile(const std::string& name);
