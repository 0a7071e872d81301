// AccidentalPopup.h: the property popup of a head's accidental: delete it,
// choose its type, its brackets and its size; each entry one undo step.
#pragma once

#include "tools/PropertyPopups.h"

class SONote;

class TAccidentalPopup : public TPopup
{
public:
    TAccidentalPopup(Doc* doc, SONote* chord, int head);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // The accidental codes of the "Type" submenu in menu order.
    static const int kTypeCodes[9];

private:
    SONote* _chord;
    int _head;
};
