// BarlineWindow.h: the barline-group window. While it is open its barline tool
// is the score window's base tool: clicks make, drag and delete the groups of
// staves that barlines run through, on all bars or on the clicked bar.
#pragma once

#include "mainwindow/ToolWindows.h"

#include <memory>

class TBarlineTool;
class Tool;

class BarlinegroupController : public ToolPanelController
{
public:
    BarlinegroupController(Doc* doc, MainController* main);
    ~BarlinegroupController() override;

    void Refresh() override;
    // The window shows no menu on a right click and always floats.
    bool OnRButtonUp(int x, int y, unsigned keys) override;
    bool IsDocked() override { return false; }
    void ToggleDisplay() override;

    // The barline tool becomes the score window's base tool; Deactivate gives
    // the tool before it back.
    void Activate();
    void Deactivate();
    bool IsActive() const { return _active; }
    int Scope() const { return _scope; }
    TBarlineTool& Tool() { return *_tool; }

protected:
    void BuildControls() override;
    void AfterLayout() override { Refresh(); }
    void OnOwnControl(int id, const std::string& name) override;

private:
    std::unique_ptr<TBarlineTool> _tool;
    ::Tool* _previous = nullptr;
    bool _active = false;
    int _scope = 0;
    int _kind = 0;
    int _firstRadioId = -1;
};
