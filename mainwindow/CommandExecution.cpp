// CommandExecution.cpp: how the main window runs named commands and command
// codes, reports what they throw, and turns menu selections, keys, tool
// window requests and notifications into commands; the popups it fills.
#include "mainwindow/MainWindow.h"

#include "Lib/ToolWindow.h"
#include "Lib/WinHandles.h"
#include "Lib/WindowServices.h"
#include "Lib/widgets/FrameMenu.h"
#include "Lib/widgets/FrameParts.h"
#include "Lib/widgets/KeyDispatcher.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandManagerList.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/ExitException.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/files/PathUtils.h"
#include "core/files/RecentFiles.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/Program.h"
#include "mainwindow/ToolWindows.h"
#include "platform/UiServices.h"
#include "voices/ActionRunner.h"

#include <cstdio>
#include <stdexcept>

namespace {

// The shortcut context of the document's selection state: the states are the contexts'
// numbers (nothing, objects, a block, playing).
int KeyContextOf(int state)
{
    return state >= KeyDispatcher::kNone && state < KeyDispatcher::kContextCount ? state : KeyDispatcher::kNone;
}

constexpr int kVkEscape = 0x1B;
constexpr int kVkF2 = 0x71;
constexpr int kVkF3 = 0x72;
// Menu flags of WM_MENUSELECT.
constexpr int kMenuPopup = 0x0010;
constexpr int kMenuSeparator = 0x0800;
constexpr int kMenuSystem = 0x2000;


// A command that asked for a new layout without making it has it before the window draws
// the document again.
void LayOutWaitingChange(Doc* doc)
{
    if (!doc || !doc->_reformatPending)
        return;
    if (doc->IsPieceView())
        doc->ReformatActivePiece();
    else
        doc->Reformat();
}

} // namespace

// -- running commands

void MainController::RunGuarded(const std::function<void()>& run)
{
    try {
        // A command reads the layout as a layout of every system at once leaves it.
        if (_pDoc)
            _pDoc->FinishLayout();
        run();
    } catch (const ovExitException&) {
        throw;
    } catch (const ovLastChanceException&) {
        throw;
    } catch (...) {
        const std::string reason = DocController::FailureText(std::current_exception());
        int choice = 0;
        if (_crashQuestion) {
            choice = _crashQuestion(_7_("Main window", "Hauptfenster", "", "", "", "", ""), reason);
        } else {
            // The crash dialog, with its choice to save and end, comes with
            // the dialogs of the program; until then the failure is shown and
            // the program goes on.
            ShowError(reason.c_str());
        }
        if (choice == 1)
            throw ovLastChanceException();
        if (choice == 2) {
            // An orderly end without saving the document; the settings are
            // written, and the end after a crash is not reported as success.
            (void)ovGetApp()->WritePlaySettings();
            _pool.RequestExitCode(kExitFatal);
            throw ovExitException();
        }
    }
}

void MainController::ExecuteCommand(const std::string& name)
{
    RunGuarded([this, &name] {
        // The clicked place of an imported note: its source file at that place.
        long start = 0, length = 0;
        if (_pDoc && ParseEditImportAction(name, start, length)) {
            EditImportFileAt(*_pDoc, start, length);
            return;
        }
        DocFlexCommmander& pool = DocFlexCommmander::Get();
        if (pool.FindCommand(name.c_str()) != DocFlexCommmander::kNoKey) {
            pool.ExecuteByName(name.c_str(), _pDoc);
            LayOutWaitingChange(_pDoc);
            return;
        }
        CommandManagerList& list = CommandManagerList::Get();
        const CommandRef ref = list.Find(name);
        if (ref.IsNone() || ref.entry == CommandRef::kNoEntry) {
            ShowErrorF("Command-Error:\nKommando '%s' unbekannt!", name.c_str());
            return;
        }
        list.Execute(ref);
    });
}

void MainController::ExecuteCommandCode(int code)
{
    if (code == 0xFFFF)
        return;
    const CommandRef ref = CommandRef::FromCode(static_cast<uint16_t>(code));
    RunGuarded([this, ref] {
        if (ref.manager < 12)
            CommandManagerList::Get().Execute(ref);
        else
            DocFlexCommmander::Get().ExecuteByKey(DocFlexCommmander::RefToKey(ref), _pDoc);
        LayOutWaitingChange(_pDoc);
    });
    // A dialog the command showed may have had the release of Shift or Ctrl.
    if (_pClientCtrl)
        _pClientCtrl->ReleaseKeysNoLongerHeld();
    if (!_clientWin.IsNull())
        InvalidateRect(_clientWin, nullptr, true);
}

// -- messages that become commands

bool MainController::OnCommand(int id, bool)
{
    ExecuteCommandCode(id);
    return true;
}

bool MainController::OnControl(ovWindow, int id, int)
{
    ExecuteCommandCode(id);
    const HWND focus = GetFocus();
    if (focus && focus != _clientWin.Handle() && GetParent(focus) == _h.Handle() && !_clientWin.IsNull())
        _clientWin.SetFocus();
    return true;
}

bool MainController::OnKeyDown(WPARAM vkey, LPARAM keyData)
{
    if (DebugSwitches::_vkey)
        Trace("vkey=%d\n", static_cast<int>(vkey));
    _lastKey = static_cast<int>(vkey);
    _lastKeyData = keyData;
    UiServices& ui = TheUi();
    const bool ctrl = ui.IsCtrlDown(), shift = ui.IsShiftDown();
    const int menuKey = GetLanguage() == 0 ? 'S' : 'A';
    if (AppSettings::_quickMenu && !ctrl && !shift && static_cast<int>(vkey) == menuKey) {
        const Piece* piece = _pDoc->NumPieces() > 0 ? _pDoc->GetActivePiece() : nullptr;
        if (piece && piece->HasSelection() && _pMenu) {
            _pMenu->OpenByMnemonic(static_cast<char>(menuKey));
            return true;
        }
    }
    if (ovGetApp()->_extendedFunctions && ctrl && (vkey == kVkF2 || vkey == kVkF3)) {
        ChildController::SwitchFrozenPicture(vkey == kVkF3);
        InvalidateRect(_h.Handle(), nullptr, true);
        if (!_clientWin.IsNull())
            InvalidateRect(_clientWin.Handle(), nullptr, false);
        return true;
    }
    if (!_pKeyDispatcher)
        return true;
    const int context = KeyContextOf(_pDoc->GetSelectionState());
    const CommandRef ref = _pKeyDispatcher->Lookup(static_cast<int>(vkey), ctrl, shift, false, context);
    if (!ref.IsNone())
        ExecuteCommandCode(ref.ToCode());
    return true;
}

bool MainController::OnKeyUp(WPARAM vkey, LPARAM keyData)
{
    if (_clientWin.IsNull())
        return false;
    // Only a release that reached the main window itself goes on to the
    // score window; one the score window passed up has been seen there.
    if (GetFocus() != _h.Handle())
        return false;
    _clientWin.SetFocus();
    return _pClientCtrl->OnKeyUp(vkey, keyData);
}

bool MainController::OnSysChar(WPARAM ch, LPARAM)
{
    if (!_pKeyDispatcher)
        return false;
    UiServices& ui = TheUi();
    const int context = KeyContextOf(_pDoc->GetSelectionState());
    const CommandRef ref =
        _pKeyDispatcher->Lookup(static_cast<int>(ch), ui.IsCtrlDown(), ui.IsShiftDown(), true, context);
    if (ref.IsNone())
        return false;   // the menu's mnemonics have their turn
    ExecuteCommandCode(ref.ToCode());
    InvalidateRect(_h.Handle(), nullptr, true);
    return true;
}

bool MainController::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, int*)
{
    const HWND window = reinterpret_cast<HWND>(wParam);
    auto is = [window](const std::unique_ptr<ToolWindow>& tool) { return tool && tool->Handle() == window; };
    switch (msg) {
    case WM_USER + 101:
        if (LogWindow::Current())
            ExecuteCommand("ToggleLogWinDisplay");
        AppSettings::_logWinOpen = false;
        return true;
    case kToolWindowDoubleClick:
        if (is(_navWindow))
            ToggleNavWinDocking();
        else if (is(_formatWindow))
            ToggleFormatWinDocking();
        else if (is(_voiceWindow))
            ToggleVoiceWinDocking();
        else if (is(_textAttrWindow))
            ToggleTextAttrWinDocking();
        else if (is(_toolWindow))
            ToggleToolWinDockingStatus();
        else if (is(_barlineWindow))
            RestoreBarlineWinSize();
        return true;
    case WM_USER + 103:
        ExecuteCommand("ToggleMixerDisplay");
        return true;
    case WM_USER + 104:
        ExecuteCommand("ToggleKeyboardDisplay");
        return true;
    case kToolWindowClosed:
        if (is(_navWindow)) {
            ToggleNavWinDisplay();
        } else if (is(_textAttrWindow)) {
            // Closing the text window ends the edit it follows.
            if (!_clientWin.IsNull())
                SendMessage(_clientWin.Handle(), WM_KEYDOWN, kVkEscape, 0);
            if (_textAttrWindow->IsOpen()) {
                _textAttrWindow->Hide();
                if (_textAttrWindow->IsDocked())
                    SendMessage(_h.Handle(), WM_SIZE, 0, 0);
            }
        } else if (is(_toolWindow)) {
            ToggleToolWinDisplay();
        } else if (is(_formatWindow)) {
            ToggleFormatWinDisplay();
        } else if (is(_voiceWindow)) {
            ToggleVoiceWinDisplay();
        } else if (is(_barlineWindow)) {
            ToggleBarlineWinDisplay();
        }
        return true;
    case WM_USER + 107: {
        // The name comes as a copy that lives while this handler runs
        // (PostMessageText), or from a sender on this thread.
        const char* name = lParam ? reinterpret_cast<const char*>(lParam) : reinterpret_cast<const char*>(wParam);
        if (name)
            ExecuteCommand(std::string(name));
        return true;
    }
    default:
        return false;
    }
}

bool MainController::OnNotify(int id, NMHDR* header)
{
    if (!header)
        return true;
    if (header->code == TCN_SELCHANGE && _toolTabs) {
        SetToolpage(_toolTabs->GetCurSel());
    } else if (header->code == NM_CLICK && id == kStatusBarId) {
        OnStatusBarClick(GetCursorPos().x - GetWindowRect(_statusBar.Handle()).left);
    }
    return true;
}

bool MainController::OnMenuSelect(int item, int flags, HMENU menu)
{
    if (flags == 0xFFFF)
        _loadDropDown = nullptr;
    if (flags == 0xFFFF || (flags & (kMenuSeparator | kMenuSystem)) != 0) {
        if (!_statusBar.IsNull())
            _statusBar.SetPartText(0, "");
        UpdateTitle();
        return flags == 0xFFFF;
    }
    if (flags & kMenuPopup)
        return false;
    const CommandRef ref = CommandRef::FromCode(static_cast<uint16_t>(item));
    std::string text;
    const bool names = ovGetApp()->_extendedFunctions && TheUi().IsShiftDown();
    if (menu && menu == _loadDropDown) {
        // A document of the load or previous-document list: the text the recent-file
        // commands share.
        CommandManagerList& list = CommandManagerList::Get();
        text = list.GetText(list.Find("LoadRF0"));
    } else if (ref.manager < 12)
        text = names ? CommandManagerList::Get().GetName(ref) : CommandManagerList::Get().GetText(ref);
    else if (ref.manager < 15)
        text = names ? DocFlexCommmander::Get().GetNameByKey(DocFlexCommmander::RefToKey(ref))
                     : DocFlexCommmander::Get().GetTextByKey(DocFlexCommmander::RefToKey(ref));
    if (!_statusBar.IsNull())
        _statusBar.SetPartText(0, text);
    _h.SetText(text);
    return true;
}

bool MainController::OnInitPopup(HMENU menu, int)
{
    try {
        RefreshPopup(menu);
    } catch (const std::exception& e) {
        ErrorBox((std::string("Absturz in RefreshPopup(): ") + e.what()).c_str());
    } catch (...) {
        ErrorBox("Unbekannter Fehler in RefreshPopup() ");
    }
    return true;
}

void MainController::RefreshPopup(HMENU menu)
{
    if (_toolbar)
        _toolbar->Refresh();
    if (!_pMenu)
        return;
    if (menu == _pMenu->PopupHandle(FrameMenu::kRecentFiles)) {
        FillRecentFilesMenu(menu);
        return;
    }
    if (menu == _pMenu->PopupHandle(FrameMenu::kFavorites)) {
        FillFavoritesMenu(menu);
        return;
    }
    if (menu == _pMenu->PopupHandle(FrameMenu::kTextStyles)) {
        FillTextStylesMenu(menu);
        return;
    }
    if (menu == _pMenu->PopupHandle(FrameMenu::kExamples)) {
        FillExamplesMenu(menu);
        return;
    }
    if (menu == _pMenu->PopupHandle(FrameMenu::kTutorials)) {
        FillTutorialsMenu(menu);
        return;
    }
    // A menu opened by the mouse after a dialog took a key's release: the tool
    // that waited for it would grey every item.
    if (_pClientCtrl)
        _pClientCtrl->ReleaseKeysNoLongerHeld();
    CommandManagerList& list = CommandManagerList::Get();
    RefreshPopupStates(
        menu,
        [&list](int code) {
            const CommandRef ref = CommandRef::FromCode(static_cast<uint16_t>(code));
            if (ref.manager >= 12)
                return -1;   // pool commands stay enabled
            return list.GetState(ref);
        },
        _pClientCtrl && _pClientCtrl->GetToolStackDepth() > 1);
}

namespace {

PopupEntry ListEntry(const std::string& text, const std::string& command, bool grayed = false)
{
    PopupEntry entry;
    entry.text = text;
    const CommandRef ref = CommandManagerList::Get().Find(command);
    entry.code = ref.IsNone() ? 0xFFFF : ref.ToCode();
    entry.grayed = grayed;
    return entry;
}

PopupEntry Separator()
{
    PopupEntry entry;
    entry.separator = true;
    return entry;
}

PopupEntry Empty()
{
    PopupEntry entry;
    entry.text = _7_("empty", "leer", "leeg", "tom", "tom", "", "pr\xE1zdn\xE9");
    entry.grayed = true;
    return entry;
}

} // namespace

void MainController::FillRecentFilesMenu(HMENU menu)
{
    std::vector<PopupEntry> entries;
    RecentFiles recent(RecentFiles::Kind::Recent);
    const bool busy = !IsCurrentToolIdle();
    for (int i = 0; i < recent.MenuCount(); ++i) {
        std::string path = recent.Get(i);
        ReplaceAll(path, "&", "&&");
        entries.push_back(ListEntry("&" + std::to_string(i + 1) + "  " + path, "LoadRF" + std::to_string(i), busy));
    }
    if (entries.empty())
        entries.push_back(Empty());
    entries.push_back(Separator());
    entries.push_back(ListEntry(_7_("More...", "Mehr...", "Meer...", "Mere...", "Mer...", "", "V\xEC" "ce..."),
                           "LoadRecentfile", busy));
    SetPopupEntries(menu, entries);
}

void MainController::FillFavoritesMenu(HMENU menu)
{
    std::vector<PopupEntry> entries;
    RecentFiles favorites(RecentFiles::Kind::Favorites);
    const bool busy = !IsCurrentToolIdle();
    for (int i = 0; i < std::min(12, favorites.Count()); ++i) {
        const std::string command = "LoadFAV" + std::to_string(i);
        if (CommandManagerList::Get().Find(command).IsNone())
            continue;
        entries.push_back(ListEntry("&" + std::to_string(i + 1) + " " + GetFileTitleFromPath(favorites.Get(i)), command,
                               busy));
    }
    if (!entries.empty())
        entries.push_back(Separator());
    entries.push_back(ListEntry(_7_("Add current document to favorites", "Aktuelle Datei eintragen", "", "", "", "", ""),
                           "AddToFavorites"));
    entries.push_back(ListEntry(_7_("Manage favorites", "Favoriten verwalten", "", "", "", "", ""), "Dlg_Favorites"));
    SetPopupEntries(menu, entries);
}

void MainController::FillTextStylesMenu(HMENU menu)
{
    std::vector<PopupEntry> entries;
    const auto collections = MainCommandPool::TextStyleCollectionList();
    for (size_t i = 0; i < collections.size(); ++i)
        entries.push_back(ListEntry(collections[i].first, "LoadUStyle" + std::to_string(i)));
    if (entries.empty())
        entries.push_back(Empty());
    SetPopupEntries(menu, entries);
}

namespace {

// One load command per listed document, as many as the command family has.
std::vector<PopupEntry> DocumentListEntries(const std::vector<std::pair<std::string, std::string>>& list,
                                            const char* stem, bool busy)
{
    std::vector<PopupEntry> entries;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string command = stem + std::to_string(i);
        if (CommandManagerList::Get().Find(command).IsNone())
            break;
        entries.push_back(ListEntry(list[i].first, command, busy));
    }
    if (entries.empty())
        entries.push_back(Empty());
    return entries;
}

} // namespace

void MainController::FillExamplesMenu(HMENU menu)
{
    SetPopupEntries(menu, DocumentListEntries(MainCommandPool::ExampleList(), "LoadXMPL", !IsCurrentToolIdle()));
}

void MainController::FillTutorialsMenu(HMENU menu)
{
    SetPopupEntries(menu, DocumentListEntries(MainCommandPool::TutorialList(), "LoadTUT", !IsCurrentToolIdle()));
}

// -- the status bar's parts

std::vector<PopupEntry> MainController::PiecePopupEntries(int pieceCount, int current)
{
    std::vector<PopupEntry> entries;
    const std::string word = _7_("Piece ", "St\xFC" "ck ", "Muziekstuk ", "Stykke ", "Stycke ", "", "");
    for (int i = 0; i < pieceCount; ++i) {
        if (i > 0 && i % 10 == 0) {
            PopupEntry column;
            column.columnBreak = true;
            entries.push_back(column);
        }
        PopupEntry entry;
        entry.text = word + std::to_string(i + 1);
        entry.code = i + 1;
        entry.checked = i == current;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<PopupEntry> MainController::PagePopupEntries(int pageCount, int current)
{
    std::vector<PopupEntry> entries;
    const int group = pageCount <= 200 ? 1 : pageCount <= 400 ? 2 : 5;
    const std::string word = _7_("Page ", "Seite ", "Pagina ", "Side ", "Sida ", "", "");
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0 && i % 10 == 0) {
            PopupEntry mark;
            if (i % (10 * group) != 0)
                mark.separator = true;
            else
                mark.columnBreak = true;
            entries.push_back(mark);
        }
        PopupEntry entry;
        entry.text = pageCount <= 100 ? word + std::to_string(i + 1) : std::to_string(i + 1);
        entry.code = i + 1;
        entry.checked = i == current;
        entries.push_back(entry);
    }
    return entries;
}

namespace {

// The page or piece number (from 0) of a chosen popup entry; -1 for none.
int ChosenNumber(const std::vector<PopupEntry>& entries, int chosen)
{
    if (chosen <= 0 || chosen > static_cast<int>(entries.size()))
        return -1;
    return entries[static_cast<size_t>(chosen - 1)].code - 1;
}

} // namespace

void MainController::ShowPiecePopup(int x, int y)
{
    const int current = _pDoc->GetActivePieceIndex();
    const auto entries = PiecePopupEntries(_pDoc->NumPieces(), current);
    const int piece = ChosenNumber(entries, ShowEntriesPopup(_statusBar.Handle(), x, y, entries));
    if (piece < 0 || piece == current)
        return;
    _pDoc->SetActivePieceIndex(piece);
    _pDoc->NotifyObservers();
    InvalidateRect(_h.Handle(), nullptr, true);
}

void MainController::ShowPagePopup(int x, int y)
{
    const int current = std::max(0, _pDoc->_currentPage);
    const auto entries = PagePopupEntries(_pDoc->NumPages(), current);
    const int page = ChosenNumber(entries, ShowEntriesPopup(_statusBar.Handle(), x, y, entries));
    if (page < 0 || page == current)
        return;
    _pDoc->_currentPage = page;
    if (!_clientWin.IsNull())
        InvalidateRect(_clientWin, nullptr, true);
}

void MainController::OnStatusBarClick(int x)
{
    const int part = _statusBar.PartFromX(x);
    if (part == _selectionPart) {
        Piece::s_selectionMode = Piece::s_selectionMode == 0 ? 1 : 0;
        RefreshStatus();
    } else if (part == _piecePart && _pDoc->NumPieces() > 0) {
        ShowPiecePopup(x, 0);
    } else if (part == _pagePart && _pDoc->NumPages() > 0) {
        ShowPagePopup(x, 0);
    }
}
