// PlacedNote.h: a chord drawn at a fixed place outside a voice's flow (notes shown inside texts).
#pragma once

#include "voices/SONote.h"

class PlacedNote : public SONote
{
public:
    explicit PlacedNote(Voice* voice) : SONote(voice) {}
    PlacedNote(Voice* voice, EventData& data) : SONote(voice, data, true) {}
};
