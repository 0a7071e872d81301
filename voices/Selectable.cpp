// Selectable.cpp: the program-wide holder of the one selected object.
#include "voices/Selectable.h"

namespace {
Selectable* gSelected = nullptr;
}

Selectable::~Selectable()
{
    if (gSelected == this)
        gSelected = nullptr;
}

void Selectable::Select()
{
    if (IsSelected())
        return;
    if (gSelected)
        gSelected->_state &= static_cast<uint8_t>(~kSelected);
    _state |= kSelected;
    gSelected = this;
}

void Selectable::Deselect()
{
    if (!IsSelected())
        return;
    if (gSelected == this)
        gSelected = nullptr;
    _state &= static_cast<uint8_t>(~kSelected);
}

void Selectable::ToggleSelect()
{
    if (IsSelected())
        Deselect();
    else
        Select();
}

Selectable* Selectable::GetSelected()
{
    return gSelected;
}

void Selectable::DeselectCurrent()
{
    if (gSelected)
        gSelected->Deselect();
}
