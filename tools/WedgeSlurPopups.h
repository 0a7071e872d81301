// WedgeSlurPopups.h: the context menus of a crescendo or decrescendo wedge
// (delete, flip, properties) and of a slur (delete, line style, position,
// properties). Each entry that changes the score is one undo step of the
// span's voice; the properties open the wedge's or the slur's dialog, which
// records its own step.
#pragma once

#include "tools/PropertyPopups.h"

class Crescendo;
class Slur;
class ToolFactory;

class TWedgePopup : public TPopup
{
public:
    TWedgePopup(Doc* doc, Crescendo* wedge);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    Crescendo* _wedge;
    int _delete = -1, _flip = -1, _properties = -1, _dump = -1;
};

class TSlurPopup : public TPopup
{
public:
    TSlurPopup(Doc* doc, Slur* slur);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    Slur* _slur;
    int _delete = -1, _properties = -1;
    int _styles[3] = {-1, -1, -1};
    int _positions[3] = {-1, -1, -1};
};

void RegisterWedgeSlurPopupTools(ToolFactory& factory);
