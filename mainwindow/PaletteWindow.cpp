// PaletteWindow.cpp: the palette's base tools, the common mechanism of its
// pages (grid buttons, group popups, shortcut letters, text buttons, the
// anchor chooser) and the window controller of a shown page.
#include "mainwindow/PaletteWindow.h"

#include "Lib/Controls.h"
#include "Lib/ODButton.h"
#include "Lib/ToolWindow.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/KeyboardLayout.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "mainwindow/DocController.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/NotesPage.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <algorithm>
#include <stdexcept>

namespace {

PaletteEntry MakePaletteEntry(int tool, int param1, int param2, int shortcut, int gridIndex, bool text)
{
    PaletteEntry entry;
    entry.tool = tool;
    entry.param1 = param1;
    entry.param2 = param2;
    entry.shortcut = shortcut;
    entry.gridIndex = gridIndex;
    entry.text = text;
    return entry;
}

} // namespace

// -- the palette

ToolPalette::ToolPalette(MainController& main) : _main(main)
{
    _tools.resize(kPalToolCount);
}

ToolPalette::~ToolPalette() = default;

Doc* ToolPalette::GetDoc() const
{
    return &_main.GetDoc();
}

Tool& ToolPalette::BaseTool(int index)
{
    auto& slot = _tools.at(static_cast<size_t>(index));
    if (!slot)
        slot.reset(MakePaletteBaseTool(index, GetDoc()));
    return *slot;
}

void ToolPalette::InstallBaseTool(int index)
{
    _main.ScoreWindow().SetBaseTool(&BaseTool(index));
}

void ToolPalette::ClearBaseTool()
{
    _main.ScoreWindow().ClearBaseTool();
}

int ToolPalette::InstalledTool() const
{
    const Tool* base = _main.ScoreWindow().GetBaseTool();
    for (size_t i = 0; i < _tools.size(); ++i)
        if (base && _tools[i].get() == base)
            return static_cast<int>(i);
    return -1;
}

void ToolPalette::AddPages()
{
    _pages.push_back(MakeNotesPage(*this));
    _pages.push_back(MakeArticulationPage(*this));
    _pages.push_back(MakeDynamicsPage(*this));
    _pages.push_back(MakeOrnamentPage(*this));
    _pages.push_back(MakeInstrumentPage(*this));
    _pages.push_back(MakeTextPage(*this));
    _pages.push_back(MakeGraphicPage(*this));
    _pages.push_back(MakeClefPage(*this));
    for (auto& page : _pages) {
        ToolControllerEx* shown = page.get();
        _main.AddToolPage({shown->GetTitle(), [this, shown]() -> WinController* {
                               return new ToolController(*this, *shown);
                           }});
    }
}

TPNotesController& ToolPalette::Notes()
{
    return static_cast<TPNotesController&>(Page(0));
}

ToolControllerEx* ToolPalette::ShownPage() const
{
    return _shown;
}

void ToolPalette::ResetNotesPage()
{
    if (_pages.empty())
        return;
    if (_main.CurrentToolpage() != 0 || !Page(0).HasWindow())
        _main.SetToolpage(0);
    Notes().Reset();
}

// -- a page

ToolControllerEx::ToolControllerEx(ToolPalette& palette, std::string title)
    : _palette(palette), _title(std::move(title))
{
    _textButtonStyle = AppSettings::_xpLook ? 11 : 0;
}

ToolControllerEx::ToolControllerEx(ToolPalette& palette, const char* english, const char* german)
    : ToolControllerEx(palette, _7_(english, german, "", "", "", "", ""))
{
    _englishTitle = english;
    _germanTitle = german;
}

std::string ToolControllerEx::GetTitle() const
{
    if (_englishTitle)
        return _7_(_englishTitle, _germanTitle, "", "", "", "", "");
    return _title;
}

ToolControllerEx::~ToolControllerEx() = default;

void ToolControllerEx::ClearEntries()
{
    _entries.clear();
    _popupOfControl.clear();
    _popups.clear();
    DestroyControls();
    ResetIds();
    for (TextButtonSlot& slot : _textSlots)
        slot.controlId = -1;
    _firstAnchorId = -1;
    BeginLayout();
}

void ToolControllerEx::CreateWindowContent(HWND window)
{
    _window = ovWindow(window);
    _buttonKind = 0;
    _palette.SetShownPage(this);
    if (!_rendered) {
        RenderPaletteGrid(_grid);
        _rendered = true;
    }
    ClearEntries();
    EnableTooltips(_window);
    {
        FrameScope frame(*this, _marginX, _marginY);
        BuildContent();
    }
    FinishLayout();
}

void ToolControllerEx::FinishLayout()
{
    EndLayout();
    DoLayout(500, 120);
    RelayoutToClient();
    RestoreSelections();
    SetupButtons();
    AfterLayout();
    if (ToolTip())
        ToolTip()->Activate(true);
}

void ToolControllerEx::CloseWindow()
{
    OnWindowClosed();
    _popupOfControl.clear();
    _popups.clear();
    if (_palette.ShownPage() == this)
        _palette.SetShownPage(nullptr);
    // Without a page the score window has no palette tool.
    _palette.ClearBaseTool();
    DestroyControls();
    _entries.clear();
    for (TextButtonSlot& slot : _textSlots)
        slot.controlId = -1;
    _window = ovWindow();
}

int ToolControllerEx::EntryOfControl(int id) const
{
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].controlId == id)
            return static_cast<int>(i);
    return -1;
}

int ToolControllerEx::EntryOfGridButton(int gridIndex) const
{
    for (size_t i = 0; i < _entries.size(); ++i)
        if (!_entries[i].text && _entries[i].gridIndex == gridIndex)
            return static_cast<int>(i);
    return -1;
}

PalettePopup* ToolControllerEx::PopupOf(int controlId) const
{
    const auto found = _popupOfControl.find(controlId);
    return found == _popupOfControl.end() ? nullptr : found->second;
}

void ToolControllerEx::AddButtons(int columnLimit, int first, int end, int firstColumn, int firstRow)
{
    int row = firstRow, column = firstColumn;
    const int last = end < 0 ? static_cast<int>(_grid.size()) : std::min(end, static_cast<int>(_grid.size()));
    PalettePopup* headPopup = nullptr;
    auto newRow = [&]() {
        EndBox();
        AddSpace(3, 0);
        BeginHBox(0, 0);
        column = 0;
        ++row;
    };
    for (int i = first; i < last; ++i) {
        PaletteButton& button = _grid[static_cast<size_t>(i)];
        if (button.kind == PaletteButton::kMember) {
            if (headPopup)
                headPopup->AddPicture(button.picture, i);
        } else if (button.kind == PaletteButton::kRowBreak) {
            newRow();
        } else {
            int shortcut = 0;
            if (!button.noShortcut && row <= 2 && column <= 9)
                shortcut = static_cast<unsigned char>(TheKeyboardLayout().GetKeyAt(row, column));
            PaletteEntry entry = MakePaletteEntry(button.tool, button.param1, button.param2, shortcut, i, false);
            ovODButton* control = AddGroupBitmapButton("", button.picture, {button.width, 0, button.height, 0}, "tool");
            entry.controlId = control->GetId();
            button.controlId = control->GetId();
            _entries.push_back(entry);
            if (button.kind == PaletteButton::kHead) {
                auto popup = std::make_unique<PalettePopup>(_window.Handle());
                popup->SetRows(button.popupRows);
                popup->AddPicture(button.picture, i);
                popup->SetSelection(0);
                control->Controller()->SetPopup(popup->AsButtonPopup());
                headPopup = popup.get();
                _popupOfControl[control->GetId()] = headPopup;
                _popups.push_back(std::move(popup));
            }
            if (button.spaceAfter != 0)
                AddSpace(button.spaceAfter, 0);
            ++column;
        }
        if (columnLimit >= 0 && column >= columnLimit && i + 1 < last)
            newRow();
    }
}

void ToolControllerEx::AddButtonRow(int columnLimit)
{
    BeginHBox(0, 0);
    AddButtons(columnLimit, 0, -1, 0, 0);
    EndBox();
}

std::string ToolControllerEx::TextButtonLabel(int list, int index) const
{
    if (list < 0 || list >= static_cast<int>(_textLists.size()))
        return {};
    const auto& texts = _textLists[static_cast<size_t>(list)];
    if (index < 0 || index >= static_cast<int>(texts.size()))
        return {};
    const TextButtonEntry& entry = texts[static_cast<size_t>(index)];
    if (!entry.text.empty())
        return entry.text;
    return "Text '" + StyleName(entry.style) + "'";
}

const TextStyleSlot* ToolControllerEx::StyleSlot(const TextStyleRef& style) const
{
    Doc* doc = GetDoc();
    if (!doc || !doc->_pTextStyles || style.IsNone() || style.slot >= doc->_pTextStyles->SlotCount())
        return nullptr;
    return doc->_pTextStyles->GetSlot(style.slot);
}

std::string ToolControllerEx::StyleName(const TextStyleRef& style) const
{
    const TextStyleSlot* slot = StyleSlot(style);
    return slot ? slot->GetDisplayName() : std::string();
}

PaletteTarget* ToolControllerEx::TargetOf(int index, int tool) const
{
    if (index < 0 || index >= static_cast<int>(_entries.size()) || _entries[static_cast<size_t>(index)].tool != tool)
        return nullptr;
    return dynamic_cast<PaletteTarget*>(&_palette.BaseTool(tool));
}


void ToolControllerEx::AddTextButton(int tool, int list, int textIndex, const SizeSpec& size, int shortcut,
                                     const std::string& label)
{
    PaletteEntry entry = MakePaletteEntry(tool, list, textIndex, shortcut, list, true);
    ovODButton* button =
        AddODButton("", label.empty() ? TextButtonLabel(list, textIndex) : label, size, _textButtonStyle);
    entry.controlId = button->GetId();
    _entries.push_back(entry);
}

void ToolControllerEx::AddTextButtonGroup(int tool, int list, const SizeSpec& size, int shortcut)
{
    PaletteEntry entry = MakePaletteEntry(tool, list, 0, shortcut, list, true);
    ovODButton* button = AddODButton("", TextButtonLabel(list, 0), size, _textButtonStyle);
    entry.controlId = button->GetId();
    if (list >= 0 && list < static_cast<int>(_textSlots.size()))
        _textSlots[static_cast<size_t>(list)].controlId = button->GetId();
    _entries.push_back(entry);
    auto popup = std::make_unique<PalettePopup>(_window.Handle());
    const auto& texts = _textLists.at(static_cast<size_t>(list));
    for (size_t i = 0; i < texts.size(); ++i)
        popup->AddText(TextButtonLabel(list, static_cast<int>(i)), static_cast<int>(i));
    popup->SetSelection(0);
    button->Controller()->SetPopup(popup->AsButtonPopup());
    _popupOfControl[button->GetId()] = popup.get();
    _popups.push_back(std::move(popup));
}

void ToolControllerEx::AddEntryButton(int tool, int param1, const std::string& text, const SizeSpec& size,
                                      int shortcut)
{
    PaletteEntry entry = MakePaletteEntry(tool, param1, 0, shortcut, -1, false);
    ovODButton* button = AddODButton("", text, size, _textButtonStyle);
    entry.controlId = button->GetId();
    _entries.push_back(entry);
}

void ToolControllerEx::AddAnchorSelection(int mode)
{
    if (!_displayAnchorSelection)
        return;
    switch (mode) {
    case 1:
        _anchorKinds = {0, 2, 1, 4};
        _anchorCheckBox = false;
        _autoAnchor = false;
        break;
    case 2:
        _anchorKinds = {0, 2, 3, 4};
        _anchorCheckBox = true;
        break;
    default:
        _anchorKinds = {0, 2, 4};
        _anchorCheckBox = true;
        break;
    }
    static const char* const kAnchorNames[6][2] = {{"Note", "Note"},     {"Notepair", "Notenpaar"},
                                                   {"Bar", "Takt"},      {"System", "System"},
                                                   {"Page", "Seite"},    {"Default", "Standard"}};
    BeginVBox(0, 1);
    BeginGroupVBox(_7_("Anchor", "Anker", "", "", "", "", ""), {0, 0, 0, 0});
    if (_anchorCheckBox) {
        AddCheckbox("auto", "auto", {60, 0, 18, 0});
        AddSpace(6, 0);
    }
    for (size_t k = 0; k < _anchorKinds.size(); ++k) {
        const auto& name = kAnchorNames[_anchorKinds[k]];
        ovRadiobutton* radio = AddRadioButton("", _7_(name[0], name[1], "", "", "", "", ""), {80, 0, 18, 0});
        if (k == 0)
            _firstAnchorId = radio->GetId();
    }
    AddSpace(100, 1);
    EndTwoBoxes();
    EndBox();
}

void ToolControllerEx::RestoreSelections()
{
    for (PaletteEntry& entry : _entries) {
        if (entry.text || entry.gridIndex < 0 || entry.gridIndex >= static_cast<int>(_grid.size()))
            continue;
        const PaletteButton& head = _grid[static_cast<size_t>(entry.gridIndex)];
        if (head.kind != PaletteButton::kHead || head.shown == entry.gridIndex || head.shown < 0)
            continue;
        const PaletteButton& shown = _grid[static_cast<size_t>(head.shown)];
        SetButtonImage(GetDlgItem(_window.Handle(), entry.controlId), shown.picture);
        entry.param1 = shown.param1;
        entry.param2 = shown.param2;
    }
    for (size_t list = 0; list < _textSlots.size(); ++list) {
        const TextButtonSlot& slot = _textSlots[list];
        if (slot.controlId < 0)
            continue;
        SetWindowText(GetDlgItem(_window.Handle(), slot.controlId),
                      TextButtonLabel(static_cast<int>(list), slot.chosen));
        const int entry = EntryOfControl(slot.controlId);
        if (entry >= 0) {
            _entries[static_cast<size_t>(entry)].param1 = static_cast<int>(list);
            _entries[static_cast<size_t>(entry)].param2 = slot.chosen;
        }
        if (PalettePopup* popup = PopupOf(slot.controlId))
            popup->SetSelection(slot.chosen);
    }
    if (_entries.empty())
        return;
    if (_selected < 0 || _selected >= static_cast<int>(_entries.size()))
        _selected = 0;
    SelectButton(_selected, true);
}

void ToolControllerEx::SelectButton(int index, bool force)
{
    if (index < 0 || index >= static_cast<int>(_entries.size()))
        return;
    const PaletteEntry& entry = _entries[static_cast<size_t>(index)];
    const bool otherTool = _selected < 0 || _selected >= static_cast<int>(_entries.size()) ||
                           _entries[static_cast<size_t>(_selected)].tool != entry.tool;
    // Another symbol of the same tool keeps the tool: only its numbers change.
    if (force || otherTool || _palette.InstalledTool() != entry.tool)
        _palette.InstallBaseTool(entry.tool);
    _selected = index;
    auto* target = dynamic_cast<PaletteTarget*>(&_palette.BaseTool(entry.tool));
    if (target) {
        switch (entry.tool) {
        case kPalSymbolTool:
        case kPalSpanTool:
            target->SetPaletteParams(entry.param1, entry.param2);
            break;
        case kPalSpecSymbolTool:
            target->SetPaletteParams(entry.param1, 0);
            break;
        case kPalTextSetter:
            if (entry.param1 >= 0 && entry.param1 < static_cast<int>(_textLists.size())) {
                const auto& texts = _textLists[static_cast<size_t>(entry.param1)];
                if (entry.param2 >= 0 && entry.param2 < static_cast<int>(texts.size()))
                    target->SetPaletteText(texts[static_cast<size_t>(entry.param2)].text,
                                           texts[static_cast<size_t>(entry.param2)].style);
            }
            break;
        default:
            break;
        }
    }
    ApplyAnchor(index);
}

void ToolControllerEx::ApplyAnchor(int index)
{
    if (index < 0 || index >= static_cast<int>(_entries.size()))
        return;
    const PaletteEntry& entry = _entries[static_cast<size_t>(index)];
    auto* target = dynamic_cast<PaletteTarget*>(&_palette.BaseTool(entry.tool));
    const TextButtonEntry* text = nullptr;
    if (entry.tool == kPalTextSetter && entry.param1 >= 0 && entry.param1 < static_cast<int>(_textLists.size())) {
        const auto& texts = _textLists[static_cast<size_t>(entry.param1)];
        if (entry.param2 >= 0 && entry.param2 < static_cast<int>(texts.size()))
            text = &texts[static_cast<size_t>(entry.param2)];
    }
    auto positionOf = [this](int kind) {
        const auto found = std::find(_anchorKinds.begin(), _anchorKinds.end(), kind);
        return found == _anchorKinds.end() ? -1 : static_cast<int>(found - _anchorKinds.begin());
    };
    if (!_displayAnchorSelection || _autoAnchor) {
        if (entry.tool == kPalSymbolTool) {
            const int kind = SymbolDefaultAnchor(entry.param1);
            if (target)
                target->SetPaletteAnchor(kind);
            _anchorIndex = positionOf(kind);
        } else if (entry.tool == kPalTextSetter && text) {
            const TextStyleSlot* slot = StyleSlot(text->style);
            const int kind = slot ? slot->_anchor : 0;
            if (target) {
                target->SetPaletteText(text->text, text->style);
                target->SetPaletteAnchor(kind);
            }
            if (_displayAnchorSelection)
                _anchorIndex = positionOf(kind);
        }
        SetupAnchorButtons();
        return;
    }
    if (_anchorIndex < 0 || _anchorIndex >= static_cast<int>(_anchorKinds.size()) || !target)
        return;
    const int kind = _anchorKinds[static_cast<size_t>(_anchorIndex)];
    if (entry.tool == kPalTextSetter && text)
        target->SetPaletteText(text->text, text->style);
    if (entry.tool == kPalSymbolTool || entry.tool == kPalTextSetter || entry.tool == kPalGraphicTool)
        target->SetPaletteAnchor(kind);
}

void ToolControllerEx::SetupAnchorButtons()
{
    if (!_displayAnchorSelection || _window.IsNull() || _firstAnchorId < 0)
        return;
    if (_anchorCheckBox) {
        if (ovButton* box = FindButton(GetId("auto")))
            box->SetCheck(_autoAnchor);
    }
    for (size_t k = 0; k < _anchorKinds.size(); ++k) {
        ovButton* radio = FindButton(_firstAnchorId + static_cast<int>(k));
        if (!radio)
            continue;
        EnableWindow(radio->Handle(), !_anchorCheckBox || !_autoAnchor);
        radio->SetCheck(static_cast<int>(k) == _anchorIndex);
    }
}

void ToolControllerEx::SetupButtons()
{
    if (_window.IsNull())
        return;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (ovODButton* button = FindODButton(_entries[i].controlId)) {
            button->Controller()->SetSelected(static_cast<int>(i) == _selected);
            InvalidateRect(button->Handle(), nullptr, false);
        }
    }
    SetupAnchorButtons();
    InvalidateRect(_window.Handle(), nullptr, true);
}

void ToolControllerEx::RefreshAndFocus()
{
    SetupButtons();
    // Typing goes on in the score.
    const ovWindow score = _palette.Main().ClientWindow();
    if (!score.IsNull())
        SetFocus(score.Handle());
}

bool ToolControllerEx::OnControl(int id, int)
{
    const int entry = EntryOfControl(id);
    if (entry >= 0) {
        SelectButton(entry, false);
        RefreshAndFocus();
        return true;
    }
    if (!_displayAnchorSelection)
        return false;
    if (_anchorCheckBox && id == GetId("auto")) {
        if (ovButton* box = FindButton(id))
            _autoAnchor = box->IsChecked();
        if (_autoAnchor)
            ApplyAnchor(_selected);
        SetupAnchorButtons();
        RefreshAndFocus();
        return true;
    }
    if (_firstAnchorId >= 0 && id >= _firstAnchorId && id < _firstAnchorId + static_cast<int>(_anchorKinds.size())) {
        _anchorIndex = id - _firstAnchorId;
        ApplyAnchor(_selected);
        RefreshAndFocus();
        return true;
    }
    return false;
}

void ToolControllerEx::OnPopupPicked(int id)
{
    const int index = EntryOfControl(id);
    PalettePopup* popup = PopupOf(id);
    if (index < 0 || !popup || popup->Selection() < 0)
        return;
    PaletteEntry& entry = _entries[static_cast<size_t>(index)];
    if (entry.text) {
        const int picked = popup->Selection();
        SetWindowText(GetDlgItem(_window.Handle(), id), TextButtonLabel(entry.param1, picked));
        entry.param2 = picked;
        if (entry.param1 >= 0 && entry.param1 < static_cast<int>(_textSlots.size()))
            _textSlots[static_cast<size_t>(entry.param1)].chosen = picked;
    } else {
        const int m = popup->SelectedValue();
        if (m < 0 || m >= static_cast<int>(_grid.size()))
            return;
        const PaletteButton& alternative = _grid[static_cast<size_t>(m)];
        SetButtonImage(GetDlgItem(_window.Handle(), id), alternative.picture);
        entry.param1 = alternative.param1;
        entry.param2 = alternative.param2;
        if (entry.gridIndex >= 0 && entry.gridIndex < static_cast<int>(_grid.size()))
            _grid[static_cast<size_t>(entry.gridIndex)].shown = m;
    }
    SelectButton(index, false);
    RefreshAndFocus();
}

bool ToolControllerEx::OnShortcutKey(WPARAM vkey, LPARAM)
{
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].shortcut != 0 && _entries[i].shortcut == static_cast<int>(vkey)) {
            SelectButton(static_cast<int>(i), false);
            SetupButtons();
            return true;
        }
    }
    return false;
}

// -- the window of a shown page

ToolController::~ToolController()
{
    _page.CloseWindow();
}

bool ToolController::OnCreate(CREATESTRUCT*)
{
    _page.CreateWindowContent(_h.Handle());
    return true;
}

bool ToolController::OnSize(int width, int height, int)
{
    if (_page.Root()) {
        _page.DoLayout(width, height);
        _page.Relayout(width, height);
    }
    return false;
}

bool ToolController::OnControl(ovWindow, int id, int notifyCode)
{
    return _page.OnControl(id, notifyCode);
}

bool ToolController::OnUserMessage(UINT msg, WPARAM wParam, LPARAM, int* handled)
{
    if (msg != kButtonPopupClosed)
        return false;
    _page.OnPopupPicked(static_cast<int>(wParam));
    if (handled)
        *handled = 1;
    return true;
}

bool ToolController::OnKeyDown(WPARAM vkey, LPARAM keyData)
{
    return _page.OnShortcutKey(vkey, keyData);
}

bool ToolController::OnLButtonDblclk(int, int, unsigned)
{
    // As a double click on the tool window's caption.
    const HWND toolWindow = GetParent(_h.Handle());
    PostMessage(_palette.Main().Handle(), kToolWindowDoubleClick, reinterpret_cast<WPARAM>(toolWindow), 0);
    return true;
}

bool ToolController::OnRButtonUp(int x, int y, unsigned keys)
{
    const HWND toolWindow = GetParent(_h.Handle());
    SendMessage(toolWindow, WM_RBUTTONUP, keys, static_cast<LPARAM>((y << 16) | (x & 0xFFFF)));
    return true;
}
