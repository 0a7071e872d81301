// MarkPopups.h: the menus of a note's own markings: the arpeggio in front of
// a chord and the tremolo strokes on a stem. Each entry is an undo step of
// its own; the popups get no step from their creator.
#pragma once

#include "tools/PropertyPopups.h"

class NoteEvent;
class SONote;
class ToolFactory;

// Delete the arpeggio, or give it an arrow up, none or down.
class TArpeggioPopup : public TPopup
{
public:
    TArpeggioPopup(Doc* doc, SONote* note);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    SONote* _note;
    int _delete = -1, _up = -1, _none = -1, _down = -1;
};

// Delete or resolve the tremolo, choose its value, or its dialog.
class TTremoloPopup : public TPopup
{
public:
    TTremoloPopup(Doc* doc, NoteEvent* note);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    NoteEvent* _note;
    int _delete = -1, _resolve = -1, _properties = -1;
    int _values[5] = {-1, -1, -1, -1, -1};
};

void RegisterMarkPopupTools(ToolFactory& factory);
