// Selectable.h: the mix-in of objects that can be the program's one selected object.
#pragma once

#include <cstdint>

class Selectable
{
public:
    static constexpr uint8_t kSelected = 1;
    static constexpr uint8_t kPicked = 2;   // highlight while picked by the mouse

    Selectable() = default;
    Selectable(const Selectable&) : _state(0) {}
    Selectable& operator=(const Selectable&) { return *this; }
    virtual ~Selectable();

    void Select();
    void Deselect();
    void ToggleSelect();
    bool IsSelected() const { return (_state & kSelected) != 0; }
    static Selectable* GetSelected();
    static void DeselectCurrent();

    uint8_t _state = 0;
};
