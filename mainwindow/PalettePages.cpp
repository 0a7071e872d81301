// PalettePages.cpp: the seven button pages of the palette: articulations,
// dynamics, ornaments, instruments, texts, graphics and clefs.
#include "mainwindow/PaletteWindow.h"

#include "Lib/Controls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupChoice.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

namespace {

const char* PageText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

TextButtonLists PageTextButtons(Doc* doc, const std::string& title)
{
    const App* app = ovGetApp();
    if (!app || !doc)
        return {};
    return LoadTextButtons(app->GetUserFilePath("Textbuttons.lua"), title, doc->_pTextStyles.get());
}

// The grid pages with the anchor chooser at the right of their buttons.
class TPArtController : public ToolControllerEx
{
public:
    explicit TPArtController(ToolPalette& palette) : ToolControllerEx(palette, "Artic.", "Artik.")
    {
        BuildArticulationGrid(_grid);
    }

protected:
    void BuildContent() override
    {
        _displayAnchorSelection = AppSettings::_anchorSelection;
        BeginHBox(10, 10);
        BeginVBox(10, 10);
        AddButtonRow(-1);
        AddSpace(0, 1);
        EndBox();
        AddSpace(10, 0);
        AddSpace(20, 0);
        AddAnchorSelection(0);
        AddSpace(0, 1000);
        EndBox();
    }
};

class TPDynController : public ToolControllerEx
{
public:
    explicit TPDynController(ToolPalette& palette) : ToolControllerEx(palette, "Dyn.")
    {
        BuildDynamicsGrid(_grid);
        _textLists = PageTextButtons(GetDoc(), GetTitle());
        _textSlots.assign(_textLists.size(), TextButtonSlot{});
        // Three rows of buttons fill the page's height: a narrow frame above
        // and below them lets the last row show whole.
        _marginY = 2;
    }

protected:
    void BuildContent() override
    {
        _displayAnchorSelection = AppSettings::_anchorSelection;
        BeginHBox(10, 10);
        BeginVBox(10, 10);
        BeginHBox(0, 0);
        AddButtons(-1, 0, -1, 0, 0);
        if (!_textLists.empty()) {
            BeginVBox(0, 0);
            for (size_t i = 0; i < _textLists.size(); ++i) {
                const int list = static_cast<int>(i);
                if (_textLists[i].size() == 1)
                    AddTextButton(kPalTextSetter, list, 0, {50, 0, 17, 1}, 0);
                else
                    AddTextButtonGroup(kPalTextSetter, list, {50, 0, 17, 1}, i == 0 ? 'V' : i == 1 ? 'B' : 0);
            }
            EndBox();
        }
        EndBox();
        AddSpace(0, 1);
        EndBox();
        AddSpace(10, 0);
        AddAnchorSelection(0);
        AddSpace(0, 1000);
        EndBox();
    }
};

class TPOrnController : public ToolControllerEx
{
public:
    explicit TPOrnController(ToolPalette& palette) : ToolControllerEx(palette, "Orn.") { BuildOrnamentGrid(_grid); }

protected:
    void BuildContent() override
    {
        _displayAnchorSelection = AppSettings::_anchorSelection;
        BeginHBox(10, 10);
        BeginVBox(10, 10);
        BeginHBox(0, 0);
        const int firstBlock = static_cast<int>(_grid.size()) - 3;
        AddButtons(-1, 0, firstBlock, 0, 0);
        // The three dotted lines stand in a column of their own; their
        // letters repeat those of the first block.
        BeginVBox(0, 0);
        AddSpace(0, 1);
        // Each of them a row of one: a new row closes the row box it stands in.
        BeginHBox(0, 0);
        AddButtons(1, firstBlock, -1, 0, 0);
        EndBox();
        AddSpace(0, 1);
        EndBox();
        EndBox();
        EndBox();
        AddSpace(10, 0);
        AddAnchorSelection(0);
        AddSpace(0, 1000);
        EndBox();
    }
};

class TPInstrumentController : public ToolControllerEx
{
public:
    explicit TPInstrumentController(ToolPalette& palette) : ToolControllerEx(palette, "Instr.")
    {
        BuildInstrumentGrid(_grid);
        // Three rows of buttons: the frame above and below them is narrow.
        _marginY = 5;
    }

protected:
    void BuildContent() override
    {
        _displayAnchorSelection = AppSettings::_anchorSelection;
        BeginHBox(10, 10);
        BeginVBox(10, 10);
        AddButtonRow(6);
        AddSpace(0, 1);
        EndBox();
        AddSpace(20, 0);
        AddAnchorSelection(0);
        AddSpace(0, 1000);
        EndBox();
    }
};

class TPChordController : public ToolControllerEx
{
public:
    explicit TPChordController(ToolPalette& palette) : ToolControllerEx(palette, "Text")
    {
        BuildTextGrid(_grid);
        // One text button: an empty text in the performance style.
        TextStyleRef style;
        if (Doc* doc = GetDoc(); doc && doc->_pTextStyles)
            style = doc->_pTextStyles->GetStyleRefAt(15);
        _textLists.push_back({TextButtonEntry{"", style}});
        _textSlots.assign(1, TextButtonSlot{});
        _marginY = 1;
    }

    void SetupButtons() override
    {
        if (HasWindow()) {
            SetWindowText(GetItem("stynam"), PageText("Style: ", "Stil: ") + StyleName(_textLists[0][0].style));
        }
        ToolControllerEx::SetupButtons();
    }

    bool OnControl(int id, int notifyCode) override
    {
        if (id != GetId("style"))
            return ToolControllerEx::OnControl(id, notifyCode);
        Doc* doc = GetDoc();
        if (!doc || !doc->_pTextStyles)
            return true;
        TextStyleList list;
        list.Fill(_textLists[0][0].style, *doc->_pTextStyles);
        PopupMenuBuilder menu;
        for (size_t i = 0; i < list._names.size(); ++i) {
            menu.SetChecked(static_cast<int>(i) == list._selection);
            menu.AddItem(list._names[i]);
        }
        const int chosen = ShowPopupMenuBelow(GetItem("style"), menu);
        if (chosen >= 1 && chosen <= static_cast<int>(list._entries.size())) {
            _textLists[0][0].style = list._entries[static_cast<size_t>(chosen - 1)];
            if (PaletteTarget* target = TargetOf(_selected, kPalTextSetter))
                target->SetPaletteText(_textLists[0][0].text, _textLists[0][0].style);
        }
        RefreshAndFocus();
        return true;
    }

protected:
    void BuildContent() override
    {
        // Lyrics and chords side by side, the free text below them: the
        // three groups one above the other would not fit the toolbox's height.
        BeginVBox(10, 10);
        BeginHBox(0, 0);
        BeginGroupHBox(PageText("Lyrics", "Lyrics"), {0, 0, 0, 0});
        AddEntryButton(kPalLyricsTool, 0, PageText("Lyrics", "Lyrics"), {80, 0, 20, 0}, 'Q');
        AddSpace(4, 1);
        AddEntryButton(kPalLyricsCopy, 0, PageText("Lyrics copy", "Lyricskopie"), {80, 0, 20, 0}, 'A');
        EndTwoBoxes();
        AddSpace(6, 0);
        BeginGroupHBox(PageText("Chords", "Akkorde"), {0, 0, 0, 0});
        BeginHBox(0, 0);
        AddButtons(-1, 0, -1, 2, 0);
        EndBox();
        AddSpace(4, 1);
        AddEntryButton(kPalChordCopy, 3, PageText("Chord copy", "Akkordkopie"), {80, 0, 20, 0}, 'D');
        EndTwoBoxes();
        EndBox();
        // The free text is a row of its own without a frame: a third group
        // frame would not fit the page's height.
        AddSpace(6, 0);
        BeginHBox(0, 0);
        AddTextButton(kPalTextSetter, 0, 0, {100, 1, 20, 0}, 'W', PageText("Free Text", "Freier Text"));
        AddSpace(6, 0);
        AddStatic("stynam", "", {120, 0, 20, 0});
        AddButton("style", "...", {20, 0, 20, 0});
        EndBox();
        AddSpace(0, 100);
        EndBox();
    }
};

class TPGraphicController : public ToolControllerEx
{
public:
    explicit TPGraphicController(ToolPalette& palette) : ToolControllerEx(palette, "Graph.", "Grafik")
    {
        BuildGraphicGrid(_grid);
        _anchorIndex = 1;
    }

    void SelectButton(int index, bool force) override
    {
        ToolControllerEx::SelectButton(index, force);
        if (PaletteTarget* target = TargetOf(index, kPalGraphicTool)) {
            target->SetPaletteParams(_entries[static_cast<size_t>(index)].param1, 0);
            if (_anchorIndex >= 0 && _anchorIndex < static_cast<int>(_anchorKinds.size()))
                target->SetPaletteAnchor(_anchorKinds[static_cast<size_t>(_anchorIndex)]);
        }
    }

protected:
    void BuildContent() override
    {
        _displayAnchorSelection = true;
        BeginHBox(10, 10);
        BeginVBox(10, 10);
        AddButtonRow(-1);
        AddSpace(0, 1);
        EndBox();
        AddSpace(16, 0);
        AddAnchorSelection(1);
        AddSpace(0, 100);
        EndBox();
    }
};

class TPClefController : public ToolControllerEx
{
public:
    explicit TPClefController(ToolPalette& palette) : ToolControllerEx(palette, "Clef", "Schl\xFCssel")
    {
        BuildClefGrid(_grid);
        _marginX = 3;
        _marginY = 5;
    }

    void SelectButton(int index, bool force) override
    {
        ToolControllerEx::SelectButton(index, force);
        if (PaletteTarget* target = TargetOf(index, kPalClefChangeTool))
            target->SetPaletteParams(_entries[static_cast<size_t>(index)].param1, 0);
    }

protected:
    void BuildContent() override
    {
        BeginVBox(10, 10);
        AddButtonRow(-1);
        EndBox();
    }
};

} // namespace

std::unique_ptr<ToolControllerEx> MakeArticulationPage(ToolPalette& palette)
{
    return std::make_unique<TPArtController>(palette);
}

std::unique_ptr<ToolControllerEx> MakeDynamicsPage(ToolPalette& palette)
{
    return std::make_unique<TPDynController>(palette);
}

std::unique_ptr<ToolControllerEx> MakeOrnamentPage(ToolPalette& palette)
{
    return std::make_unique<TPOrnController>(palette);
}

std::unique_ptr<ToolControllerEx> MakeInstrumentPage(ToolPalette& palette)
{
    return std::make_unique<TPInstrumentController>(palette);
}

std::unique_ptr<ToolControllerEx> MakeTextPage(ToolPalette& palette)
{
    return std::make_unique<TPChordController>(palette);
}

std::unique_ptr<ToolControllerEx> MakeGraphicPage(ToolPalette& palette)
{
    return std::make_unique<TPGraphicController>(palette);
}

std::unique_ptr<ToolControllerEx> MakeClefPage(ToolPalette& palette)
{
    return std::make_unique<TPClefController>(palette);
}
