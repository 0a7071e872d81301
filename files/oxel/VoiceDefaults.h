// VoiceDefaults.h: what the document reader hands every voice reader: beam values, automatic beaming, piece number.
#pragma once

#include "core/MusicTerms/NoteValue.h"

#include <cstdint>

struct VoiceDefaults
{
    NoteValue beamValue{NVEighth};      // '[' (BDef [)
    NoteValue beamValue2{NV16th};       // '[[' (BDef [[)
    uint8_t autoBeam = 1;               // Set autobeam
    int pieceNumber = 0;
};
