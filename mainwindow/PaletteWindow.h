// PaletteWindow.h: the tool palette in the "Toolbox" tool window. The main
// window owns one ToolPalette: the base tools that palette buttons put under
// the score window's clicks, and the eight pages. A page object
// (ToolControllerEx) lives as long as the main window and keeps its
// selection; its window is made each time its tab is shown, with a
// ToolController that hands the window's messages to the page.
#pragma once

#include "Lib/WinController.h"
#include "Lib/WindowManager.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "tools/PaletteTools.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Doc;
class MainController;
class ToolControllerEx;
class TPNotesController;
class TextStyleSlot;

// A page's own message to its tool window on a double click on its
// background (the same as a double click on the window's caption).
inline constexpr UINT kPaletteDoubleClickMessage = WM_USER + 102;

class ToolPalette
{
public:
    explicit ToolPalette(MainController& main);
    ~ToolPalette();
    ToolPalette(const ToolPalette&) = delete;
    ToolPalette& operator=(const ToolPalette&) = delete;

    // The base tool of `index` (PaletteToolIndex), made on first use.
    Tool& BaseTool(int index);
    // Makes it the score window's base tool.
    void InstallBaseTool(int index);
    // The score window's base tool is none of the palette's.
    void ClearBaseTool();
    // The index of the score window's base tool; -1 when it is none of these.
    int InstalledTool() const;

    // Makes the eight page objects and adds their tabs to the main window.
    void AddPages();
    int PageCount() const { return static_cast<int>(_pages.size()); }
    ToolControllerEx& Page(int index) { return *_pages.at(static_cast<size_t>(index)); }
    TPNotesController& Notes();
    // The page whose window is shown; null when none.
    ToolControllerEx* ShownPage() const;
    void SetShownPage(ToolControllerEx* page) { _shown = page; }
    // "SetToolpage0": the notes page shown and reset.
    void ResetNotesPage();

    MainController& Main() { return _main; }
    Doc* GetDoc() const;

private:
    MainController& _main;
    std::vector<std::unique_ptr<Tool>> _tools;
    std::vector<std::unique_ptr<ToolControllerEx>> _pages;
    ToolControllerEx* _shown = nullptr;
};

// One created control of a page: a grid button or a text button.
struct PaletteEntry
{
    int controlId = -1;
    int tool = -1;
    int param1 = 0;
    int param2 = 0;
    int shortcut = 0;    // the key's character; 0 none
    int gridIndex = -1;  // the grid button; for a text button its list
    bool text = false;
};

struct TextButtonSlot
{
    int chosen = 0;
    int controlId = -1;
};

// A palette page: the grid of buttons, the selection, the shortcut keys,
// the text buttons and the anchor chooser.
class ToolControllerEx : public WindowManager
{
public:
    ToolControllerEx(ToolPalette& palette, std::string title);
    ~ToolControllerEx() override;

    // A title in the two languages follows the program language.
    ToolControllerEx(ToolPalette& palette, const char* english, const char* german);
    virtual std::string GetTitle() const;

    // -- the page window (ToolController hands its messages here)
    void CreateWindowContent(HWND window);
    void CloseWindow();
    bool HasWindow() const { return !_window.IsNull(); }
    // A control's notification; true when the page used it.
    virtual bool OnControl(int id, int notifyCode);
    // A pick in a group popup (WM_USER+106 from the button `id`).
    virtual void OnPopupPicked(int id);
    // A key the main window hands over; true when used.
    virtual bool OnShortcutKey(WPARAM vkey, LPARAM keyData);
    // Brings the pressed state of every control in line with the selection.
    virtual void SetupButtons();
    virtual void SelectButton(int entry, bool force);

    // -- state
    const std::vector<PaletteButton>& Grid() const { return _grid; }
    const std::vector<PaletteEntry>& Entries() const { return _entries; }
    int Selected() const { return _selected; }
    // The entry of a control; -1 when none.
    int EntryOfControl(int id) const;
    // The first entry of a grid button; -1 when none is made.
    int EntryOfGridButton(int gridIndex) const;
    bool ShowsAnchors() const { return _displayAnchorSelection; }
    bool AutoAnchor() const { return _autoAnchor; }
    int AnchorIndex() const { return _anchorIndex; }
    const std::vector<int>& AnchorKinds() const { return _anchorKinds; }
    int FirstAnchorId() const { return _firstAnchorId; }
    const TextButtonLists& TextLists() const { return _textLists; }
    const std::vector<TextButtonSlot>& TextSlots() const { return _textSlots; }
    // The popup on a control; null when none.
    PalettePopup* PopupOf(int controlId) const;

protected:
    // Builds the page's controls inside its margin frame.
    virtual void BuildContent() = 0;
    // After the layout and the restored selection; the notes page installs
    // the tool of its mode here.
    virtual void AfterLayout() {}
    // The window has gone; the page drops what belonged to it.
    virtual void OnWindowClosed() {}
    virtual void SetupAnchorButtons();
    void ApplyAnchor(int entry);

    void ClearEntries();
    void AddButtons(int columnLimit, int first, int end, int firstColumn, int firstRow);
    void AddButtonRow(int columnLimit);
    // `label` in place of the text's own (the text page's "Free Text").
    void AddTextButton(int tool, int list, int textIndex, const SizeSpec& size, int shortcut,
                       const std::string& label = {});
    void AddTextButtonGroup(int tool, int list, const SizeSpec& size, int shortcut);
    // An entry for a push button made by the page itself.
    void AddEntryButton(int tool, int param1, const std::string& text, const SizeSpec& size, int shortcut);
    void AddAnchorSelection(int mode);
    void FinishLayout();
    void RestoreSelections();
    void RefreshAndFocus();
    // The text of a text-button list's entry, or "Text '<style>'" for an empty one.
    std::string TextButtonLabel(int list, int index) const;
    // The document's slot of a style and its name for the user; null and "" for none.
    const TextStyleSlot* StyleSlot(const TextStyleRef& style) const;
    std::string StyleName(const TextStyleRef& style) const;
    // The base tool of entry `index` as a palette target when the entry
    // chooses `tool`; null otherwise.
    PaletteTarget* TargetOf(int index, int tool) const;
    Doc* GetDoc() const { return _palette.GetDoc(); }

    ToolPalette& _palette;
    std::string _title;
    const char* _englishTitle = nullptr;
    const char* _germanTitle = nullptr;
    bool _displayAnchorSelection = false;
    std::vector<PaletteButton> _grid;
    std::vector<PaletteEntry> _entries;
    int _selected = 0;
    bool _rendered = false;
    TextButtonLists _textLists;
    std::vector<TextButtonSlot> _textSlots;
    std::vector<std::unique_ptr<PalettePopup>> _popups;
    std::map<int, PalettePopup*> _popupOfControl;
    std::vector<int> _anchorKinds{0, 2, 4};
    bool _anchorCheckBox = true;
    bool _autoAnchor = true;
    int _anchorIndex = 0;
    int _firstAnchorId = -1;
    DWORD _textButtonStyle = 0;
    int _marginX = 8, _marginY = 8;
};

// The window controller of a shown page.
class ToolController : public WinController
{
public:
    ToolController(ToolPalette& palette, ToolControllerEx& page) : _palette(palette), _page(page) {}
    ~ToolController() override;

    bool OnCreate(CREATESTRUCT* create) override;
    bool OnSize(int width, int height, int sizeType) override;
    bool OnControl(ovWindow control, int id, int notifyCode) override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, int* handled) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;
    bool OnLButtonDblclk(int x, int y, unsigned keys) override;
    bool OnRButtonUp(int x, int y, unsigned keys) override;

private:
    ToolPalette& _palette;
    ToolControllerEx& _page;
};

// The pages (PalettePages.cpp, NotesPage.cpp).
std::unique_ptr<ToolControllerEx> MakeNotesPage(ToolPalette& palette);
std::unique_ptr<ToolControllerEx> MakeArticulationPage(ToolPalette& palette);
std::unique_ptr<ToolControllerEx> MakeDynamicsPage(ToolPalette& palette);
std::unique_ptr<ToolControllerEx> MakeOrnamentPage(ToolPalette& palette);
std::unique_ptr<ToolControllerEx> MakeInstrumentPage(ToolPalette& palette);
std::unique_ptr<ToolControllerEx> MakeTextPage(ToolPalette& palette);
std::unique_ptr<ToolControllerEx> MakeGraphicPage(ToolPalette& palette);
std::unique_ptr<ToolControllerEx> MakeClefPage(ToolPalette& palette);
