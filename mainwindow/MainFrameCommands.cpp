// MainFrameCommands.cpp: the main window's own command table: the tool
// windows and palette pages, the toolbar, the screen modes, the predefined
// window sizes, undo and redo, and the developer dumps.
#include "mainwindow/MainWindow.h"
#include "mainwindow/BarlineWindow.h"
#include "mainwindow/ProgramMidi.h"
#include "mainwindow/PaletteWindow.h"

#include "Lib/Controls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowServices.h"
#include "Lib/widgets/FrameMenu.h"
#include "Lib/widgets/FrameParts.h"
#include "Lib/widgets/KeyDispatcher.h"
#include "Lib/widgets/Toolbar.h"
#include "commands/tables/CommandManagerList.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/CommandBase.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/files/FileDialog.h"
#include "core/files/PathUtils.h"
#include "core/files/RecentFiles.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/Piece.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/RecognitionDialog.h"
#include "mainwindow/TextAttrWindow.h"
#include "mainwindow/ToolWindows.h"
#include "platform/UiServices.h"
#include "text/TextEditSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int kVkF1 = 0x70;

int Checked(bool on)
{
    return on ? 2 : 1;
}

} // namespace

namespace {

// The text edit session's side of the main window.
class FrameTextOwner : public TextEditOwner
{
public:
    explicit FrameTextOwner(MainController& main) : _main(main) {}
    TextEditObserver* AttachTextTool(TextEditTool& tool) override { return _main.AttachTextTool(tool); }
    void DetachTextTool() override { _main.DetachTextTool(); }

private:
    MainController& _main;
};

} // namespace

// The table's handlers reach the controller's private parts through this friend.
struct MainFrameCommands
{
    using M = MainController;
    static void ToggleToolbar(M& m) { m.ToggleToolbarDisplay(); }
    static void ToggleAll(M& m) { m.ToggleAllToolWindows(); }
    static void ToggleLog(M& m) { m.ToggleLogWinDisplay(); }
    static void Positions(M& m) { m.PredefinedWindowPositions(); }
    static void Enter(M& m, int mode) { m.EnterScreenMode(mode); }
    static void Leave(M& m, int mode)
    {
        if (m._screenMode == mode)
            m.LeaveScreenMode();
    }
    static void Toggle(M& m, int mode)
    {
        if (m._screenMode == mode)
            m.LeaveScreenMode();
        else
            m.EnterScreenMode(mode);
    }
    static int ToolbarState(M& m) { return Checked(m._toolBarVisible); }
    static int ToolboxState(M& m) { return Checked(m._toolWindow && m._toolWindow->IsOpen()); }
    static int NavState(M& m) { return Checked(m._navWindow && m._navWindow->IsOpen()); }
    static int VoiceState(M& m) { return Checked(m._voiceWindow && m._voiceWindow->IsOpen()); }
    static int FormatState(M& m) { return Checked(m._formatWindow && m._formatWindow->IsOpen()); }
    static int BarlineState(M& m) { return Checked(m._barlineWindow && m._barlineWindow->IsOpen()); }
    static int LogState(M&) { return Checked(LogWindow::Current() != nullptr); }
    static int HiddenState(M& m) { return Checked(!m._hiddenWindows.empty()); }
    static void NextPage(M& m)
    {
        if (m._toolWindow && m._toolWindow->IsOpen())
            m.SetToolpage(-1);
    }
    static void PreviousPage(M& m)
    {
        if (m._toolWindow && m._toolWindow->IsOpen())
            m.SetToolpage(-2);
    }
    static void FirstPage(M& m)
    {
        if (m._palette)
            m._palette->ResetNotesPage();
        else if (m._iCurrentToolpage != 0)
            m.SetToolpage(0);
    }
    static void PageByKey(M& m)
    {
        if (m._toolWindow && !m._toolWindow->IsOpen())
            m.ToggleToolWinDisplay();
        m.SetToolpage(m._lastKey == '0' ? 9 : m._lastKey - '1');
    }
    static void EditParamByKey(M& m)
    {
        if (m._iCurrentToolpage >= 0 && m._iCurrentToolpage < m.ToolpageCount() && m._toolPageController &&
            !m._toolContainer.IsNull())
            SendMessage(m._toolContainer.Handle(), WM_KEYDOWN, static_cast<WPARAM>(m._lastKey), m._lastKeyData);
    }
    static void Dock(M& m, bool docked)
    {
        if (m._toolWindow && m._toolWindow->IsDocked() != docked)
            m.ToggleToolWinDockingStatus();
    }
    static void FavoriteByKey(M& m)
    {
        const int index = m._lastKey - kVkF1;
        RecentFiles favorites(RecentFiles::Kind::Favorites);
        if (index < 0 || index >= favorites.Count())
            return;
        if (!m._pool.AskSaveChanges(false))
            return;
        m._pool.LoadDocumentByPath(favorites.Get(index));
    }
    static void DumpWindows(M& m)
    {
        const RECT r = m._toolWindow ? GetWindowRect(m._toolWindow->Handle()) : RECT{};
        Trace("Toolwindow-Position = %d,%d\n", static_cast<int>(r.left), static_cast<int>(r.top));
    }
    static void DumpShortcuts(M& m)
    {
        if (m._pKeyDispatcher)
            m._pKeyDispatcher->DumpKeyCommands();
    }
    static void ReparseMenu(M& m)
    {
        if (!m._pMenu)
            return;
        m._pMenu->LoadAndInstall(m._h);
        m.Layout();
    }
    // The menu-definition file named by the command's argument (a script
    // pushes it); from the menu, without one, the user picks the file.
    static void LoadMenuFromFile(M& m)
    {
        if (!m._pMenu)
            return;
        CommandManagerList& list = CommandManagerList::Get();
        std::string path;
        if (list.HasArg()) {
            path = list.TopArg();
        } else {
            FileDialog dialog;
            dialog._title = _7_("Load menu from file", "Men\xFC aus Datei laden", "", "", "", "", "");
            if (ovGetApp())
                dialog._folder = ovGetApp()->GetUserConfigFolder();
            dialog.AddAllFilesFilter();
            if (!dialog.Run(&m._h))
                return;
            path = dialog.GetPath();
        }
        struct PopOnExit
        {
            CommandManagerList& list;
            bool pop;
            ~PopOnExit()
            {
                if (pop)
                    list.PopArg();
            }
        } popOnExit{list, list.HasArg()};
        m._pMenu->LoadFileAndInstall(m._h.Handle(), path);
        m.Layout();
    }
    static void ToggleKeyboard(M& m) { ToggleOnScreenKeyboard(&m._h); }
    static int KeyboardState(M&) { return Checked(IsOnScreenKeyboardShown()); }
    static void ToggleMixerWindow(M& m) { ToggleMixer(&m._h, m._pool.GetDoc().GetActivePiece()); }
    static int MixerState(M&) { return Checked(IsMixerShown()); }
    static int UndoState(M& m) { return m.CanUndo() ? 1 : 0; }
    static int RedoState(M& m) { return m.CanRedo() ? 1 : 0; }
};

using F = MainFrameCommands;

const CommandItem<MainController> MainController::kCommands[] = {
    {[](MainController&) {
         TheUi().ShowMessage("Noch nicht implementiert!", "Tavrin", MessageButtons::Ok, MessageIcon::Information,
                             MessageAnswer::Ok);
     },
     {}, "NotYetImplemented", 2, -1},
    {&F::ToggleKeyboard, &F::KeyboardState, "ToggleKeyboardDisplay", 3, 8},
    {&F::ToggleMixerWindow, &F::MixerState, "ToggleMixerDisplay", 4, 19},
    {[](MainController&) { AppSettings::_showMouseHelp = !AppSettings::_showMouseHelp; },
     [](MainController&) { return Checked(AppSettings::_showMouseHelp); }, "ToggleMouseHelp", 5, 26},
    {&F::EditParamByKey, {}, "SetEditParamByKey", 6, -1},
    {&F::NextPage, {}, "ToggleToolpage", 7, -1},
    {&F::PreviousPage, {}, "ToggleToolpageBack", 8, -1},
    {&F::FirstPage, {}, "SetToolpage0", 9, -1},
    {&F::PageByKey, {}, "SetToolpageByKey", 10, -1},
    {[](MainController& m) { m.ToggleToolWinDisplay(); }, &F::ToolboxState, "ToggleToolWinDisplay", 11, -1},
    {[](MainController& m) { m.ToggleToolWinDisplay(); }, &F::ToolboxState, "ToggleToolWinDisplay2", 12, -1},
    {&F::ToggleToolbar, &F::ToolbarState, "ToggleToolbarDisplay", 13, -1},
    {[](MainController& m) { m.ToggleNavWinDisplay(); }, &F::NavState, "ToggleNavWinDisplay", 14, -1},
    {[](MainController& m) { m.ToggleVoiceWinDisplay(); }, &F::VoiceState, "ToggleVoiceWinDisplay", 15, -1},
    {[](MainController& m) { m.ToggleFormatWinDisplay(); }, &F::FormatState, "ToggleFormatWinDisplay", 16, -1},
    {[](MainController& m) { m.ToggleBarlineWinDisplay(); }, &F::BarlineState, "ToggleBarlineWinDisplay", 17, -1},
    {[](MainController& m) {
         if (!m.ToolbarVisible())
             F::ToggleToolbar(m);
     },
     {}, "ToolbarDisplayOn", 18, -1},
    {[](MainController& m) {
         if (m.ToolbarVisible())
             F::ToggleToolbar(m);
     },
     {}, "ToolbarDisplayOff", 19, -1},
    {[](MainController& m) {
         if (!m.Toolbox().IsOpen())
             m.ToggleToolWinDisplay();
     },
     {}, "ToolWinDisplayOn", 20, -1},
    {[](MainController& m) {
         if (m.Toolbox().IsOpen())
             m.ToggleToolWinDisplay();
     },
     {}, "ToolWinDisplayOff", 21, -1},
    {[](MainController& m) { m.ToggleToolWinDockingStatus(); }, {}, "ToggleToolWinDockingStatus", 22, -1},
    {[](MainController& m) { F::Dock(m, true); }, {}, "ToolWinDockingStatusOn", 23, -1},
    {[](MainController& m) { F::Dock(m, false); }, {}, "ToolWinDockingStatusOff", 24, -1},
    {&F::Positions, {}, "TogglePredefinedWindowPositions", 25, -1},
    {&F::ToggleLog, &F::LogState, "ToggleLogWinDisplay", 26, 15},
    {[](MainController&) { AppSettings::_quickDelete = !AppSettings::_quickDelete; },
     [](MainController&) { return Checked(AppSettings::_quickDelete); }, "ToggleRightButtonFunction", 27, 22},
    {[](MainController& m) { StartRecognition(m.Pool()); }, {}, "StartOMR", 28, -1},
    {&F::LoadMenuFromFile, {}, "LoadMenuFromFile", 32, -1},
    {&F::ToggleAll, &F::HiddenState, "ToggleAllToolWindows", 33, -1},
    {[](MainController&) { CommandManagerList::Get().DumpHistory(); }, {}, "DumpHistory", 34, -1},
    {&F::DumpWindows, {}, "DumpWindows", 35, -1},
    {[](MainController&) { CommandManagerList::Get().DumpCommandList(); }, {}, "DumpCommands", 36, -1},
    {&F::ReparseMenu, {}, "ReparseMenu", 37, -1},
    {&F::FavoriteByKey, {}, "LoadFavoriteByFKey", 38, -1},
    {[](MainController& m) { F::Enter(m, 1); }, {}, "SetFullScreenOn", 39, -1},
    {[](MainController& m) { F::Leave(m, 1); }, {}, "SetFullScreenOff", 40, -1},
    {[](MainController& m) { F::Toggle(m, 1); }, {}, "ToggleFullScreen", 41, -1},
    {[](MainController& m) { m.Undo(); }, &F::UndoState, "Undo", 42, 17},
    {[](MainController& m) { m.Redo(); }, &F::RedoState, "Redo", 43, 18},
    {&F::DumpShortcuts, {}, "DumpShortcuts", 45, -1},
    {[](MainController& m) { F::Enter(m, 2); }, {}, "SetPresentationModeOn", 46, -1},
    {[](MainController& m) { F::Leave(m, 2); }, {}, "SetPresentationModeOff", 47, -1},
    {[](MainController& m) { F::Toggle(m, 2); }, {}, "TogglePresentationMode", 48, -1},
    {{}, {}, nullptr},
};

const char* MainController::CommandText(int id)
{
    switch (id) {
    case 2: return _7_("This Function has not yet been built in", "Dieser Befehl wurde noch nicht eingebaut", "", "", "", "", "");
    case 3: return _7_("Toggle keyboard on/off", "Keyboard ein-/ausschalten", "", "", "", "", "");
    case 4: return _7_("Toggle mixer on/off", "Mixer ein-/ausschalten", "", "", "", "", "");
    case 5: return _7_("Mouse-Tooltips on/off", "Hilfsfenster an Mauszeiger ein-/ausschalten", "", "", "", "", "");
    case 6: return _7_("Switch to tool on toolpage", "Schaltet in der Toolbox auf ein bestimmtes Werkzeug", "", "", "", "", "");
    case 7: return _7_("Switch to next toolpage", "Schaltet zur n\xE4" "chsten Toolbox-Seite", "", "", "", "", "");
    case 8: return _7_("Switch to previous toolpage", "Schaltet zur vorigen Toolbox-Seite", "", "", "", "", "");
    case 9: return _7_("Switch to first toolpage", "Ersten Toolbox-Seite einstellen", "", "", "", "", "");
    case 10: return _7_("Switch to particular toolpage", "Schaltet zu einer bestimmten Toolbox", "", "", "", "", "");
    case 11:
    case 12: return _7_("Toggle toolpage on/off", "Toolpage an-/ausschalten", "", "", "", "", "");
    case 13: return _7_("Toggle toolbar on/off", "Toolbar an-/ausschalten", "", "", "", "", "");
    case 14: return _7_("Toggle navigation-window on/off", "Navigations-Fenster an-/ausschalten", "", "", "", "", "");
    case 15: return _7_("Toggle voice-window on/off", "Stimmen-Fenster an-/ausschalten", "", "", "", "", "");
    case 16: return _7_("Toggle format-window on/off", "Formatierungsfenster an-/ausschalten", "", "", "", "", "");
    case 17: return _7_("Toggle barline-window on/off", "Taktstrichgruppen-Fenster aus- und einschalten", "", "", "", "", "");
    case 18: return _7_("Switch toolbar on", "Symbolleiste anschalten", "", "", "", "", "");
    case 19: return _7_("Switch toolbar off", "Symbolleiste ausschalten", "", "", "", "", "");
    case 20: return _7_("Switch toolpage on", "Toolpage anschalten", "", "", "", "", "");
    case 21: return _7_("Switch toolpage off", "Toolpage ausschalten", "", "", "", "", "");
    case 22: return _7_("Toggle docking-status of the toolbox", "SwitchToolWinDockingStatus", "", "", "", "", "");
    case 23: return _7_("Set toolbox docked", "ToolWinDockingStatus anschalten", "", "", "", "", "");
    case 24: return _7_("Set toolbox undocked", "ToolWinDockingStatus ausschalten", "", "", "", "", "");
    case 25: return _7_("Set mainframe-windowpos", "Position und Gr\xF6\xDF" "e des Hauptfensters fest einstellen", "", "", "", "", "");
    case 26: return _7_("Toggle log-window on/off", "Log-Fenster ein-/ausschalten", "", "", "", "", "");
    case 27: return _7_("Switch quick-delete for the right mousebutton", "Schnelll\xF6schung bei Rechtsklick ein-/ausschalten.", "", "", "", "", "");
    case 28: return _7_("Start sharpeye", "Noten aus Scan erkennen", "", "", "", "", "");
    case 32: return _7_("Load menu from file", "Men\xFC aus Datei laden", "", "", "", "", "");
    case 33: return _7_("Toggle all tool-windows on/off", "Alle Toolfenster verstecken/aufdecken", "", "", "", "", "");
    case 34: return _7_("%", "Dump Command-History", "", "", "", "", "");
    case 35: return _7_("%", "Dump Windows", "", "", "", "", "");
    case 36: return _7_("%", "Dump Commandnames", "", "", "", "", "");
    case 37: return _7_("%", "ReparseMenu", "", "", "", "", "");
    case 38: return _7_("Load file from favorites", "LoadFavoriteByFKey", "", "", "", "", "");
    case 39: return _7_("Set fullscreen mode on", "Fullscreen-Modus einschalten", "", "", "", "", "");
    case 40: return _7_("Set fullscreen mode off", "Fullscreen-Modus ausschalten", "", "", "", "", "");
    case 41: return _7_("Toggle fullscreen mode on/off", "Fullscreen-Modus umschalten", "", "", "", "", "");
    case 42: return _7_("Undo last action", "Letzte Aktion r\xFC" "ckg\xE4ngig machen", "", "", "", "", "");
    case 43: return _7_("Redo last action", "Letzte Aktion wiederherstellen", "", "", "", "", "");
    case 45: return _7_("Dump Shortcuts", "Tastaturkommandos auflisten", "", "", "", "", "");
    case 46: return _7_("Set presentation mode on", "Pr\xE4sentations-Modus einschalten", "", "", "", "", "");
    case 47: return _7_("Set presentation mode off", "Pr\xE4sentations-Modus ausschalten", "", "", "", "", "");
    case 48: return _7_("Toggle presentation mode", "Pr\xE4sentations-Modus umschalten", "", "", "", "", "");
    default: break;
    }
    Trace("helpcode not valid: %d\n", id);
    return "?????";
}

// -- toolbar

void MainController::DefineToolbar()
{
    _toolbar = std::make_unique<FrameToolbar>(&CommandManagerList::Get());
    FrameToolbar& t = *_toolbar;
    const uint8_t button = Toolbar::kStyleButton, check = Toolbar::kStyleCheck, drop = Toolbar::kStyleDropDown;
    t.AddButton("File_NewEx", button);
    t.AddButton("File_Load", drop);
    t.AddButton("File_Save", button);
    t.AddButton("File_Print", button);
    t.AddSeparator();
    t.AddButton("File_LoadPrev", drop);
    t.AddButton("File_LoadNext", button);
    t.AddSeparator();
    t.AddButton("CutBlockToClipboard", button);
    t.AddButton("CopyBlockToClipboard", button);
    t.AddButton("PushPasteTool", button);
    t.AddSeparator();
    t.AddButton("Undo", drop);
    t.AddButton("Redo", drop);
    t.AddSeparator();
    t.AddButton("ZoomIn", button);
    t.AddButton("ZoomOut", button);
    t.AddButton("SetZoomPageHeight", button);
    t.AddButton("SetZoomPageWidth", button);
    t.AddSeparator();
    t.AddButton("ViewPiece", button);
    t.AddButton("ViewPages1", button);
    t.AddButton("ViewPagesH", button);
    t.AddButton("ViewPagesV", button);
    t.AddSeparator();
    t.AddButton("StartPlayOrStop", button);
    t.AddButton("Stop", button);
    t.AddButton("StartRecord", button);
    t.AddButton("TogglePaused", button);
    t.AddButton("ToggleStepmode", check);
    t.AddButton("TogglePlayLoop", check);
    t.AddSeparator();
    t.AddButton("ToggleKeyboardDisplay", check);
    t.AddButton("ToggleMixerDisplay", check);
    t.AddSeparator();
    t.AddButton("ToggleMouseHelp", check);
    if (AppSettings::_upd9) {
        t.AddSeparator();
        t.AddButton("ToggleDisplayPitch", button);
    }
    t.dropDownEntries = [this](int code) { return DropDownEntries(code); };
    t.dropDownChosen = [this](int code, int chosen) { DropDownChosen(code, chosen); };
    t.Create(_h.Handle());
    t.SetVisible(_toolBarVisible);
}

void MainController::ToggleToolbarDisplay()
{
    _toolBarVisible = !_toolBarVisible;
    if (_toolbar)
        _toolbar->SetVisible(_toolBarVisible);
    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
}

std::string MainController::OwnDocumentPath() const
{
    if (_pDoc->IsUnnamed())
        return {};
    return std::filesystem::path(_pDoc->GetPathOrName()).lexically_normal().string();
}

std::vector<std::string> MainController::PrevDropDownPaths() const
{
    const std::string own = OwnDocumentPath();
    return own.empty() ? std::vector<std::string>() : MainCommandPool::ListFolderDocuments(GetPathOnly(own));
}

std::vector<PopupEntry> MainController::DropDownEntries(int code)
{
    std::vector<PopupEntry> entries;
    const std::string name = CommandManagerList::Get().GetName(CommandRef::FromCode(static_cast<uint16_t>(code)));
    // While a list of documents is open, its entries' help text is the loading one.
    if ((name == "File_Load" || name == "File_LoadPrev") && _toolbar)
        _loadDropDown = _toolbar->DropDownMenu(code);
    if (name == "File_Load") {
        RecentFiles recent(RecentFiles::Kind::Recent);
        for (int i = 0; i < recent.MenuCount(); ++i) {
            PopupEntry entry;
            entry.text = recent.Get(i);
            ReplaceAll(entry.text, "&", "&&");
            entries.push_back(entry);
        }
        if (!entries.empty()) {
            PopupEntry separator;
            separator.separator = true;
            entries.push_back(separator);
            PopupEntry more;
            more.text = _7_("More...", "Mehr...", "", "", "", "", "");
            entries.push_back(more);
        }
    } else if (name == "File_LoadPrev") {
        // The documents of the document's folder, the open one checked.
        for (const std::string& path : PrevDropDownPaths()) {
            PopupEntry entry;
            entry.text = GetFileNameFromPath(path);
            ReplaceAll(entry.text, "&", "&&");
            entry.checked = path == OwnDocumentPath();
            entries.push_back(entry);
        }
    } else if (name == "Undo" || name == "Redo") {
        const std::string names = name == "Undo" ? TheUndoManager().GetUndoNames() : TheUndoManager().GetRedoNames();
        std::vector<std::string> captions;
        Split(names, '|', captions);
        for (const std::string& caption : captions) {
            if (caption.empty())
                continue;
            PopupEntry entry;
            entry.text = caption;
            entries.push_back(entry);
        }
    }
    return entries;
}

namespace {

// An undo step over a whole piece puts back a piece object of its own, which
// no page shows yet, and one over voices puts back voices that were never laid
// out: the document is laid out again before it is drawn.
void LayOutRestoredPieces(Doc& doc)
{
    if (doc.IsPieceView())
        return;
    for (int i = 0; i < doc.NumPieces(); ++i) {
        const Piece* piece = doc.GetPiece(i);
        if (piece->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify)) {
            doc.Reformat();
            return;
        }
        bool shown = false;
        for (int page = 0; page < doc.NumPages() && !shown; ++page)
            for (const DocPage::Entry& entry : doc.GetPage(page)->GetEntries())
                if (entry.element == piece) {
                    shown = true;
                    break;
                }
        if (!shown) {
            doc.Reformat();
            return;
        }
    }
}

} // namespace

void MainController::DropDownChosen(int code, int chosen)
{
    const std::string name = CommandManagerList::Get().GetName(CommandRef::FromCode(static_cast<uint16_t>(code)));
    if (name == "File_Load") {
        RecentFiles recent(RecentFiles::Kind::Recent);
        if (chosen >= 0 && chosen < recent.MenuCount()) {
            if (_pool.AskSaveChanges(false))
                _pool.LoadDocumentByPath(recent.Get(chosen));
        } else {
            ExecuteCommand("LoadRecentfile");
        }
    } else if (name == "File_LoadPrev") {
        const std::vector<std::string> paths = PrevDropDownPaths();
        if (chosen < 0 || chosen >= static_cast<int>(paths.size()) || !_pool.AskSaveChanges(false))
            return;
        FileLoadInfo info(paths[static_cast<size_t>(chosen)]);
        info._noDialog = true;
        _pool.LoadDocument(info);
    } else if (name == "Undo" || name == "Redo") {
        // The list was filled while the state allowed it; each step asks again.
        for (int i = 0; i <= chosen && (name == "Undo" ? CanUndo() : CanRedo()); ++i)
            name == "Undo" ? _pDoc->Undo() : _pDoc->Redo();
        LayOutRestoredPieces(*_pDoc);
        InvalidateRect(_h.Handle(), nullptr, true);
        if (!_clientWin.IsNull())
            InvalidateRect(_clientWin, nullptr, false);
    }
}

// -- undo and redo

bool MainController::CanUndo() const
{
    return IsCurrentToolIdle() && _pDoc->CanUndo();
}

bool MainController::CanRedo() const
{
    return IsCurrentToolIdle() && _pDoc->CanRedo();
}

// The keys and the toolbar reach these as the menu does: each asks the state
// that greys the menu's entry, so no way round it undoes what the menu refuses.
void MainController::Undo()
{
    if (!CanUndo())
        return;
    _pDoc->FinishLayout();
    _pDoc->Undo();
    LayOutRestoredPieces(*_pDoc);
}

void MainController::Redo()
{
    if (!CanRedo())
        return;
    _pDoc->FinishLayout();
    _pDoc->Redo();
    LayOutRestoredPieces(*_pDoc);
}

// -- screen modes

void MainController::EnterScreenMode(int mode)
{
    if (_screenMode == mode)
        return;
    if (_screenMode == 0) {
        _savedRect = GetWindowRect(_h.Handle());
        _wasMaximized = IsWindowMaximized(_h.Handle());
        _toolbarWasVisible = _toolBarVisible;
    }
    if (_toolBarVisible)
        ToggleToolbarDisplay();
    // The desktop's own full screen: no caption and no border, on the
    // screen the window is on.
    SetWindowFullScreen(_h.Handle(), true);
    const bool presentation = mode == 2;
    _barsVisible = !presentation;
    _menuShown = !presentation;
    SetMenuBarVisible(_h.Handle(), !presentation);
    if (!_statusBar.IsNull())
        ShowWindow(_statusBar.Handle(), !presentation);
    if (_pClientCtrl)
        _pClientCtrl->SetNoScrollBars(presentation);
    _screenMode = mode;
    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
    InvalidateRect(_h.Handle(), nullptr, true);
}

void MainController::LeaveScreenMode()
{
    if (_screenMode == 0)
        return;
    if (_toolbarWasVisible && !_toolBarVisible)
        ToggleToolbarDisplay();
    _barsVisible = true;
    _menuShown = true;
    SetMenuBarVisible(_h.Handle(), true);
    if (!_statusBar.IsNull())
        ShowWindow(_statusBar.Handle(), true);
    if (_pClientCtrl)
        _pClientCtrl->SetNoScrollBars(false);
    SetWindowFullScreen(_h.Handle(), false);
    _screenMode = 0;
    if (_wasMaximized)
        ShowWindowAs(_h.Handle(), 3);
    else
        MoveWindow(_h.Handle(), _savedRect.left, _savedRect.top, _savedRect.right - _savedRect.left,
                   _savedRect.bottom - _savedRect.top);
    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
    InvalidateRect(_h.Handle(), nullptr, true);
}

void MainController::PredefinedWindowPositions()
{
    std::vector<PopupEntry> entries;
    auto add = [&entries](const char* text) {
        PopupEntry entry;
        entry.text = text;
        entries.push_back(entry);
    };
    auto separator = [&entries] {
        PopupEntry entry;
        entry.separator = true;
        entries.push_back(entry);
    };
    add("&1: 1280 x 720");
    add("&2: 1920 x 1080");
    add("&3: 1024 x 768");
    separator();
    add("&4: 1280 x 720 (Client)");
    add("&5: 1920 x 1080 (Client)");
    add("&6: 1024 x 768 (Client)");
    separator();
    add("&F: Fullscreen");
    const int chosen = ShowEntriesPopup(_h.Handle(), 0, 0, entries);
    if (chosen <= 0)
        return;
    const RECT desk = GetDesktopRect(_h.Handle());
    if (chosen == 9) {
        MoveWindow(_h.Handle(), 0, 0, desk.right - 600, desk.bottom - 40);
        LogWindow& log = LogWindow::Open(_h.Handle());
        MoveWindow(log._h.Handle(), desk.right - 600, 0, 600, desk.bottom - 40);
        AppSettings::_logWinOpen = true;
        SetFocus(_h.Handle());
        return;
    }
    static const int sizes[3][2] = {{1280, 720}, {1920, 1080}, {1024, 768}};
    const int row = chosen <= 3 ? chosen - 1 : chosen - 5;
    int width = sizes[row][0], height = sizes[row][1];
    if (chosen >= 5) {
        // The score window gets the size: the frame around it is added.
        const RECT outer = GetWindowRect(_h.Handle());
        const RECT score = GetWindowRect(_clientWin.Handle());
        width += (outer.right - outer.left) - (score.right - score.left);
        height += (outer.bottom - outer.top) - (score.bottom - score.top);
    }
    if (row == 2)
        MoveWindow(_h.Handle(), std::max(0, (desk.right - width) / 2), std::max(0, (desk.bottom - height) / 2), width,
                   height);
    else
        MoveWindow(_h.Handle(), 200, 200, width, height);
    if (LogWindow::Current())
        ToggleLogWinDisplay();
}

void MainController::ToggleLogWinDisplay()
{
    if (LogWindow::Current()) {
        LogWindow::CloseCurrent();
        AppSettings::_logWinOpen = false;
        return;
    }
    LogWindow& log = LogWindow::Open(_h.Handle());
    log.AddText("START LOGGING\n");
    AppSettings::_logWinOpen = true;
}

// -- tool windows: show, hide, dock

void MainController::AfterToggle(ToolWindow& window)
{
    if (window.IsDocked())
        SendMessage(_h.Handle(), WM_SIZE, 0, 0);
    if (window.IsOpen())
        _hiddenWindows.clear();
}

void MainController::ToggleToolWinDisplay()
{
    if (!_toolWindow)
        return;
    _toolWindow->Toggle();
    if (!_toolWindow->IsOpen() && _iCurrentToolpage != 0 && !_toolVec.empty())
        SetToolpage(0);
    AfterToggle(*_toolWindow);
}

void MainController::ToggleNavWinDisplay()
{
    // The navigation window carries the voice buttons too: the voice window
    // goes with it.
    ToggleVoiceWinDisplay();
    if (!_navWindow)
        return;
    _navWindow->Toggle();
    AfterToggle(*_navWindow);
}

void MainController::ToggleVoiceWinDisplay()
{
    if (!_voiceWindow)
        return;
    _voiceWindow->Toggle();
    AfterToggle(*_voiceWindow);
}

void MainController::ToggleFormatWinDisplay()
{
    if (!_formatWindow)
        return;
    _formatWindow->Toggle();
    AfterToggle(*_formatWindow);
}

void MainController::ToggleBarlineWinDisplay()
{
    if (!_barlineWindow)
        return;
    _barlineWindow->Toggle();
    AfterToggle(*_barlineWindow);
    if (_barlineWindow->IsOpen())
        Barlines().Activate();
    else
        Barlines().Deactivate();
}

void MainController::RestoreBarlineWinSize()
{
    if (_barlineWindow)
        _barlineWindow->SetClientSize(_barlineWidth, _barlineHeight);
}

void MainController::ToggleTextAttrWinDisplay()
{
    if (!_textAttrWindow)
        return;
    _textAttrWindow->Toggle();
    if (_textAttrWindow->IsDocked())
        SendMessage(_h.Handle(), WM_SIZE, 0, 0);
}

void MainController::ToggleToolWinDockingStatus()
{
    if (!_toolWindow)
        return;
    _toolWindow->ToggleDock();
    _toolWindow->SetClientSize(_toolTabsWidth, _toolTabsHeight);
    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
}

void MainController::ToggleNavWinDocking()
{
    _navWindow->ToggleDock();
    if (const BoxBase* root = Navigation().Root()) {
        _navWidth = std::max(_navWidth, root->NaturalWidth());
        _navHeight = std::max(_navHeight, root->NaturalHeight());
    }
    _navWindow->SetClientSize(_navWidth, _navHeight);
    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
}

void MainController::ToggleVoiceWinDocking()
{
    _voiceWindow->ToggleDock();
    _voiceWindow->SetClientSize(_voiceWidth, _voiceHeight);
    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
}

void MainController::ToggleFormatWinDocking()
{
    _formatWindow->ToggleDock();
    _formatWindow->SetClientSize(_formatWidth, _formatHeight);
    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
}

void MainController::ToggleTextAttrWinDocking()
{
    if (!_textAttrWindow)
        return;
    _textAttrWindow->ToggleDock();
    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
}

void MainController::RunToggle(const std::string& name)
{
    if (name == "ToggleVoiceWinDisplay")
        ToggleVoiceWinDisplay();
    else if (name == "ToggleFormatWinDisplay")
        ToggleFormatWinDisplay();
    else if (name == "ToggleToolWinDisplay")
        ToggleToolWinDisplay();
}

void MainController::ToggleAllToolWindows()
{
    if (_hiddenWindows.empty()) {
        // The keyboard and the mixer come with playback; of the windows
        // there are, these hide, in this order.
        std::vector<std::string> hidden;
        if (_voiceWindow && _voiceWindow->IsOpen()) {
            ToggleVoiceWinDisplay();
            hidden.push_back("ToggleVoiceWinDisplay");
        }
        if (_formatWindow && _formatWindow->IsOpen()) {
            ToggleFormatWinDisplay();
            hidden.push_back("ToggleFormatWinDisplay");
        }
        if (_toolWindow && _toolWindow->IsOpen()) {
            ToggleToolWinDisplay();
            hidden.push_back("ToggleToolWinDisplay");
        }
        _hiddenWindows = hidden;
        return;
    }
    const std::vector<std::string> toggles = _hiddenWindows;
    for (const std::string& name : toggles)
        RunToggle(name);
    _hiddenWindows.clear();
}

// -- palette pages

std::string MainController::TabLabel(int index, const std::string& title)
{
    char label[256];
    std::snprintf(label, sizeof label, "%d %s", (index + 1) % 10, title.c_str());
    return label;
}

void MainController::ReloadMenu()
{
    if (!_pMenu)
        return;
    _pMenu->LoadAndInstall(_h);
    Layout();
}

void MainController::RebuildLanguageTexts()
{
    ReloadMenu();
    for (int i = 0; i < ToolpageCount(); ++i) {
        if (_palette && i < _palette->PageCount())
            _toolVec[static_cast<size_t>(i)].title = _palette->Page(i).GetTitle();
        if (_toolTabs)
            _toolTabs->SetItemText(i, TabLabel(i, _toolVec[static_cast<size_t>(i)].title));
    }
}

void MainController::AddToolPage(ToolPage page)
{
    _toolVec.push_back(std::move(page));
    if (_toolTabs)
        _toolTabs->InsertItem(_toolTabs->GetItemCount(), TabLabel(ToolpageCount() - 1, _toolVec.back().title));
}

void MainController::CreateTooltabs()
{
    ovChildMaker maker("SysTabControl32", ovWindow(_toolWindow->Handle()), 0);
    maker._style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | 0x8000;   // the tabs never take the focus
    HWND tabs = maker.CreateControl("");
    if (!tabs)
        throw std::runtime_error("Internal error: Couldn't create tabcontrol");
    _toolTabs = std::make_unique<ovTabControl>(tabs);
    for (int i = 0; i < ToolpageCount(); ++i)
        _toolTabs->InsertItem(i, TabLabel(i, _toolVec[static_cast<size_t>(i)].title));
    int width = 0, height = 0;
    _toolTabs->GetNaturalSize(width, height);
    // The page area lies below the row of tabs.
    _tabClient = RECT{2, std::max(height, 22) + 2, _toolTabsWidth - 2, _toolTabsHeight - 2};
    // The tab strip draws only its row; the arrows that scroll tabs which do
    // not fit take the strip's whole height, so the strip ends above the page,
    // which would otherwise cover them.
    MoveWindow(tabs, 0, 0, _toolTabsWidth, _tabClient.top);
}

void MainController::SetToolpage(int page)
{
    const int count = ToolpageCount();
    if (page == -1) {
        if (_iCurrentToolpage + 1 < count)
            ++_iCurrentToolpage;
    } else if (page == -2) {
        _iCurrentToolpage = std::max(0, _iCurrentToolpage - 1);
    } else if (page != _iCurrentToolpage) {
        _iCurrentToolpage = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    }
    if (!_toolContainer.IsNull()) {
        DestroyWindow(_toolContainer.Handle());
        _toolContainer = ovWindow();
    }
    if (_toolTabs)
        _toolTabs->SetCurSel(_iCurrentToolpage);
    if (count == 0 || !_toolWindow)
        return;
    // The previous page's controller goes once its window is gone.
    _toolPageController.reset(_toolVec[static_cast<size_t>(_iCurrentToolpage)].makeController());
    ovChildMaker maker(kToolContainerClassName, ovWindow(_toolWindow->Handle()), 2);
    maker.SetPosition(_tabClient.left, _tabClient.top);
    maker.SetSize(_tabClient.right - _tabClient.left, _tabClient.bottom - _tabClient.top);
    _toolContainer = ovWindow(maker.Create(_toolPageController.get(), ""));
    _toolContainer.Show();
    _toolContainer.Update();
}

// -- the tool windows

void MainController::CreateToolWindows()
{
    App& app = *ovGetApp();
    // Scaled sizes are cut to whole pixels, never rounded up.
    auto scaled = [&app](int n) { return static_cast<int>(app.DPIScale(n)); };
    _toolTabsWidth = scaled(386);
    _toolTabsHeight = scaled(36) + 100;
    // Large fonts (the user's choice; by default whether the screen has more than
    // 96 dots per inch) give the navigation window more room for its texts.
    SetIniSection("GUI");
    IniReadBool("largefonts", app._highDpi);
    ResetIniSection();
    _navWidth = app._highDpi ? 280 : 200;
    _navHeight = app._highDpi ? 144 : 140;
    _voiceWidth = 34;
    _voiceHeight = 140;
    _formatWidth = scaled(220);
    _formatHeight = 90 + scaled(50);

    // The tool windows keep a pointer to their owner for every docking.
    _ownerWin = ovWindow(_h);
    ovWindow& owner = _ownerWin;
    _toolWindow = std::make_unique<ToolWindow>("ToolboxWindow");
    _toolWindow->LoadState();
    _toolWindow->Create(&owner, "Toolbox", new ToolboxController(this));
    _toolWindow->SetClientSize(_toolTabsWidth, _toolTabsHeight);
    CreateTooltabs();
    SetToolpage(0);

    // The navigation window starts floating and closed at every start.
    _navWindow = std::make_unique<ToolWindow>("NavigationWindow");
    _navWindow->SetDocked(false);
    _navWindow->SetOpen(false);
    _navWindow->Create(&owner, _7_("Navigation", "Navigation", "Navigatie", "Navigation", "Navigering", "", "Navigace"),
                       new NavigationController(_pDoc, this));
    if (const BoxBase* root = Navigation().Root()) {
        _navWidth = std::max(_navWidth, root->NaturalWidth());
        _navHeight = std::max(_navHeight, root->NaturalHeight());
    }
    _navWindow->SetClientSize(_navWidth, _navHeight);

    _voiceWindow = std::make_unique<ToolWindow>("VoiceWindow");
    _voiceWindow->LoadState();
    _voiceWindow->Create(&owner, "", new VoiceController(_pDoc, this));
    // At least as large as the controls need in the user's font.
    if (const BoxBase* root = Voices().Root()) {
        _voiceWidth = std::max(_voiceWidth, root->NaturalWidth());
        _voiceHeight = std::max(_voiceHeight, root->NaturalHeight());
    }
    _voiceWindow->SetClientSize(_voiceWidth, _voiceHeight);

    _formatWindow = std::make_unique<ToolWindow>("FormatWindow");
    _formatWindow->LoadState();
    _formatWindow->Create(&owner, _7_("Formatting", "Formatierung", "Opmaak", "Formatering", "Formatering", "",
                                      "Form\xE1tov\xE1n\xED"),
                          new FormatController(_pDoc, this));
    if (const BoxBase* root = Formatting().Root()) {
        _formatWidth = std::max(_formatWidth, root->NaturalWidth());
        _formatHeight = std::max(_formatHeight, root->NaturalHeight());
    }
    _formatWindow->SetClientSize(_formatWidth, _formatHeight);

    _textOwner = std::make_unique<FrameTextOwner>(*this);
    // The text window starts closed at every start and sizes itself to its controls.
    _textAttrWindow = std::make_unique<ToolWindow>("TextAttrWindow");
    _textAttrWindow->LoadState();
    _textAttrWindow->SetOpen(false);
    _textAttrWindow->Create(&owner, _7_("Text", "Text", "Tekst", "Tekst", "Text", "", "Text"),
                            new TextAttrController(_pDoc, this));
    if (const BoxBase* root = TextAttributes().Root())
        _textAttrWindow->SetClientSize(root->NaturalWidth(), root->NaturalHeight());

    // The barline-group window always starts floating and closed.
    _barlineWindow = std::make_unique<ToolWindow>("BarlineWindow");
    _barlineWindow->SetDocked(false);
    _barlineWindow->SetOpen(false);
    _barlineWindow->Create(&owner, _7_("Setup Barlinegroups", "Taktstrichgruppen einstellen", "", "", "", "", ""),
                           new BarlinegroupController(_pDoc, this));
    if (ovGetApp()) {
        _barlineWidth = static_cast<int>(ovGetApp()->DPIScale(270));
        _barlineHeight = 100 + static_cast<int>(ovGetApp()->DPIScale(90));
    }
    if (const BoxBase* root = Barlines().Root()) {
        _barlineWidth = std::max(_barlineWidth, root->NaturalWidth());
        _barlineHeight = std::max(_barlineHeight, root->NaturalHeight());
    }
    _barlineWindow->SetClientSize(_barlineWidth, _barlineHeight);

    for (ToolWindow* window :
         {_toolWindow.get(), _navWindow.get(), _voiceWindow.get(), _formatWindow.get(), _textAttrWindow.get(),
          _barlineWindow.get()})
        KeepFocusAway(window->Handle());
    _pDoc->RegisterObserver(&Navigation());
    _pDoc->RegisterObserver(&Voices());
    _pDoc->RegisterObserver(&Formatting());
}

NavigationController& MainController::Navigation() const
{
    return *static_cast<NavigationController*>(_navWindow->Controller());
}

VoiceController& MainController::Voices() const
{
    return *static_cast<VoiceController*>(_voiceWindow->Controller());
}

BarlinegroupController& MainController::Barlines() const
{
    return *static_cast<BarlinegroupController*>(_barlineWindow->Controller());
}

FormatController& MainController::Formatting() const
{
    return *static_cast<FormatController*>(_formatWindow->Controller());
}


TextAttrController& MainController::TextAttributes() const
{
    return *static_cast<TextAttrController*>(_textAttrWindow->Controller());
}

TextEditObserver* MainController::AttachTextTool(TextEditTool& tool)
{
    if (!_textAttrWindow)
        return nullptr;
    if (!_textAttrWindow->IsOpen()) {
        _textAttrWindow->Show();
        if (_textAttrWindow->IsDocked())
            SendMessage(_h.Handle(), WM_SIZE, 0, 0);
    }
    TextAttributes().Attach(tool);
    return &TextAttributes();
}

void MainController::DetachTextTool()
{
    if (!_textAttrWindow)
        return;
    TextAttributes().Detach();
    _textAttrWindow->Hide();
    if (_textAttrWindow->IsDocked())
        SendMessage(_h.Handle(), WM_SIZE, 0, 0);
}

void MainController::SaveToolWindowStates()
{
    for (ToolWindow* window :
         {_toolWindow.get(), _navWindow.get(), _voiceWindow.get(), _formatWindow.get(), _textAttrWindow.get()})
        if (window)
            window->SaveState();
    SaveMidiWindowPositions();
}

// -- dropped files

bool IsPictureFile(const std::string& name)
{
    for (const char* ending : {"BMP", "PNG", "JPG", "JPEG", "TIF", "GIF", "WMF", "EMF"})
        if (NCCompareRight(name, ending))
            return true;
    return false;
}

bool IsTextStyleFile(const std::string& name)
{
    return NCCompareRight(name, "TSS");
}

bool MainController::OnDropFiles(HDROP drop)
{
    const std::vector<std::string> files = DragQueryFiles(drop);
    if (files.empty())
        return false;
    const std::string& first = files.front();
    const char* unknown = _7_("Unkown filetype", "Dateityp unbekannt", "", "", "", "", "");
    if (IsPictureFile(first)) {
        _pDoc->AppendPicture(first);
        _pDoc->Reformat();
    } else if (IsTextStyleFile(first)) {
        if (const int result = _pool.LoadTextStyleCollection(first); result != 0)
            ShowMessageF(_7_("Error %d while loading textstyles", "Fehler %d beim Laden der Textstile", "", "", "", "",
                             ""),
                         result);
    } else {
        // The first ordinary drop on a document decides for the later ones:
        // with Shift held they append, else they open.
        if (_pDoc->_dropMode == 0)
            _pDoc->_dropMode = TheUi().IsShiftDown() ? 2 : 1;
        if (_pDoc->_dropMode == 1) {
            if (TheFileTypes().IsLoadable(first)) {
                // Opening by a drop asks about unsaved changes as every other
                // way of opening does: a drop must not lose them.
                if (_pool.AskSaveChanges(false)) {
                    ovGetApp()->SetLoadFolder(first);
                    _pool.LoadDocumentByPath(first);
                }
            } else {
                ErrorBox(IsNewerVersionExtension(first) ? GetNewerVersionFileText() : unknown);
            }
        } else {
            for (const std::string& file : files) {
                if (TheFileTypes().IsLoadable(file))
                    _pool.AppendFileUndoable(file);
                else
                    ErrorBox(unknown);
            }
        }
    }
    UpdateTitle();
    if (!_clientWin.IsNull())
        InvalidateRect(_clientWin, nullptr, false);
    return true;
}
