// TextAttrWindow.h: the tool window "Text" that follows the editing of a
// text in the score: its style, font, size and colour, bold, italic and
// underline at the cursor, and buttons to change them.
#pragma once

#include "mainwindow/ToolWindows.h"
#include "text/TextFont.h"
#include "text/TextObject.h"

#include <string>

class TextEditTool;

class TextAttrController : public ToolPanelController, public TextEditObserver
{
public:
    using ToolPanelController::ToolPanelController;

    void Attach(TextEditTool& editor);
    void Detach();
    bool IsAttached() const { return _editor != nullptr; }
    void UpdateFromEditor();
    void Refresh() override {}
    void OnTextChanged(TextObject&) override { UpdateFromEditor(); }
    void ToggleDocking() override;
    void ToggleDisplay() override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;

    // The size shown in "pt" for a height in 1/100 mm: tenths of a TeX point,
    // "12" or "10.5".
    static std::string SizeText(int height);
    // The height in 1/100 mm after "t+" (+1) or "t-" (-1) from the shown text;
    // never below 3 points.
    static int SteppedHeight(const std::string& shown, int step);

    // What the window shows, for tests.
    std::string StyleText() const { return LabelText("style"); }
    std::string SizeShown() const { return LabelText("pt"); }
    bool ControlsEnabled() const;

protected:
    void BuildControls() override;
    void AfterLayout() override;
    void OnOwnControl(int id, const std::string& name) override;

private:
    TextObject* Text() const;
    void ApplySlotFont(const TextFont& font);
    void ChooseStyle();

    TextEditTool* _editor = nullptr;   // not owned
    bool _styleFixed = false;
    int _range = -1;
    std::string _shownFace, _shownStyle;
    int _shownSize = -1;
};
