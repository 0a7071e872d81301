// WedgeSlurDialogs.h: the properties of a crescendo or decrescendo wedge
// (opening width and open cusp) and of a slur (its line style); each applies
// a change as one undo step of the object's voice, and nothing when nothing
// changed.
#pragma once

#include "Lib/Dialog.h"

#include <cstdint>

class Crescendo;
class Slur;

class DlgCrescendo : public TDialog<DlgCrescendo>
{
public:
    explicit DlgCrescendo(Crescendo* wedge);
    bool OnInitDialog() override;
    void DataExchange() override;

    // 1/100 of a staff space of the wedge's staff, in 1/100 mm.
    double SpaceFactor() const;

private:
    Crescendo* _wedge;
    int _loadedWidth = 0;
};

class DlgSlur : public TDialog<DlgSlur>
{
public:
    explicit DlgSlur(Slur* slur);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    Slur* _slur;
    std::int8_t _loadedStyle = 0;
};
