// BeamPopup.h: the menu of a beam: delete it or reset its shift; for a
// two-note tremolo drawn as a beam, delete, resolve or change the tremolo.
#pragma once

#include "tools/PropertyPopups.h"

class Beam;
class NoteEvent;
class ToolFactory;
class Voice;

class TBeamPopup : public TPopup
{
public:
    TBeamPopup(Doc* doc, Beam* beam);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // Both ends are notes with an alternating tremolo.
    bool IsTremoloBeam() const;

private:
    Beam* _beam;
    NoteEvent* _first = nullptr;
    NoteEvent* _last = nullptr;
    Voice* _voice = nullptr;
    int _deleteTremolo = -1, _resolve = -1, _properties = -1, _deleteBeam = -1, _reset = -1;
    int _values[5] = {-1, -1, -1, -1, -1};
};

void RegisterBeamPopupTools(ToolFactory& factory);
