// BarlineWindow.cpp: the barline-group window.
#include "mainwindow/BarlineWindow.h"

#include "core/text/Language.h"
#include "document/Doc.h"
#include "mainwindow/DocController.h"
#include "mainwindow/MainWindow.h"
#include "tools/BarlineTools.h"

BarlinegroupController::BarlinegroupController(Doc* doc, MainController* main)
    : ToolPanelController(doc, main), _tool(std::make_unique<TBarlineTool>(doc))
{
}

BarlinegroupController::~BarlinegroupController() = default;

void BarlinegroupController::BuildControls()
{
    BeginVBox(0, 0);
    AddSpace(10, 0);
    BeginHBox(0, 0);
    AddSpace(10, 0);
    BeginVBox(0, 0);
    AddStatic("", _7_("Use the mouse to create, drag,", "Benutzen Sie die Maus zum Erzeugen, Verl\xE4ngern,", "", "",
                      "", "", ""),
              {});
    AddStatic("", _7_("or delete barlines.", "Verk\xFCrzen oder L\xF6schen von Taktstrichen.", "", "", "", "", ""), {});
    AddSpace(4, 0);
    BeginGridBox(3, 0, 0);
    AddStatic("", "   ", {});
    AddStatic("", _7_("Left button:", "Maus links:", "", "", "", "", ""), {});
    AddStatic("", _7_("Set or change barline", "Taktstrich setzen/ver\xE4ndern", "", "", "", "", ""), {});
    AddStatic("", "   ", {});
    AddStatic("", _7_("Right button:", "Maus rechts:", "", "", "", "", ""), {});
    AddStatic("", _7_("Delete barline", "Taktstrich l\xF6schen", "", "", "", "", ""), {});
    EndBox();
    AddSpace(15, 0);
    AddSpace(10, 0);
    BeginGroupHBox(_7_("Apply action to...", "Mausaktion wirkt auf...", "", "", "", "", ""), {0, 1, 0, 0});
    AddSpace(0, 1);
    ovRadiobutton* first =
        AddGroupRadios("eff", _7_("all bars|one bar", "alle Takte|diesen einen Takt", "", "", "", "", ""), {});
    _firstRadioId = first ? first->GetId() : -1;
    AddSpace(0, 1);
    EndTwoBoxes();
    AddSpace(10, 0);
    BeginHBox(0, 0);
    AddSpace(0, 1);
    AddDefaultButton("IDOK", _7_("Close", "Schlie\xDF" "en", "", "", "", "", ""), {});
    AddSpace(0, 1);
    EndBox();
    EndBox();
    AddSpace(10, 0);
    EndBox();
    AddSpace(10, 0);
    EndBox();
}

void BarlinegroupController::Refresh()
{
    if (_doc && _doc->_busy)
        return;
    SetGroupSelection("eff", _scope);
}

bool BarlinegroupController::OnRButtonUp(int, int, unsigned)
{
    return true;
}

void BarlinegroupController::ToggleDisplay()
{
    _main->ToggleBarlineWinDisplay();
}

void BarlinegroupController::OnOwnControl(int id, const std::string&)
{
    if (id == GetId("IDOK")) {
        ToggleDisplay();
        return;
    }
    if (IsGroupRadio(id, "eff")) {
        const int chosen = GetGroupSelection("eff");
        if (chosen >= 0)
            _scope = chosen;
        _tool->SetScope(_scope);
        Refresh();
    }
}

void BarlinegroupController::Activate()
{
    if (_active)
        return;
    DocController& score = _main->ScoreWindow();
    _previous = score.GetBaseTool();
    _tool->SetDoc(_doc);
    _tool->SetKind(_kind);
    _tool->SetScope(_scope);
    score.SetBaseTool(_tool.get());
    _active = true;
}

void BarlinegroupController::Deactivate()
{
    if (!_active)
        return;
    _active = false;
    DocController& score = _main->ScoreWindow();
    if (score.GetBaseTool() == _tool.get())
        score.SetBaseTool(_previous);
    _previous = nullptr;
}
