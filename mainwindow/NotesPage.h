// NotesPage.h: the first palette page: note values, dots, tuplets, note
// size and grace options, head shapes, and the tie, slur, bar-repeat and
// multibar-rest modes; and the computer-keyboard entry of all of them.
#pragma once

#include "mainwindow/PaletteWindow.h"
#include "tools/NotesPalette.h"

class TPNotesController : public ToolControllerEx
{
public:
    explicit TPNotesController(ToolPalette& palette);
    ~TPNotesController() override;

    bool OnControl(int id, int notifyCode) override;
    void OnPopupPicked(int id) override;
    bool OnShortcutKey(WPARAM vkey, LPARAM keyData) override;
    void SetupButtons() override;
    void SelectButton(int, bool) override {}

    // "SetToolpage0": modes off, head shape 0, normal size, no grace; the note tool.
    void Reset();

    NotesPalette& Model() { return _model; }
    int FirstValueId() const { return _firstValueId; }
    int FirstDotId() const { return _firstDotId; }
    int FirstHeadId() const { return _firstHeadId; }
    PalettePopup* TupletPopup() const { return _tupletPopup.get(); }

protected:
    void BuildContent() override;
    void AfterLayout() override;
    void OnWindowClosed() override;

private:
    void ChooseValue(int k, bool key, bool restRow);
    void ToggleMode(NotesPalette::Mode mode);
    void InstallModeTool();
    void Grace();
    void SetCheckbox(const char* name, bool on, bool enabled);
    bool IsChecked(const char* name) const;
    void Highlight(int id, bool on);

    NotesPalette _model;
    int _firstValueId = -1, _firstDotId = -1, _tupId = -1, _tup5Id = -1, _firstHeadId = -1;
    int _dotButtons = 0;
    bool _shownDotted = false;
    std::unique_ptr<PalettePopup> _tupletPopup;
};
