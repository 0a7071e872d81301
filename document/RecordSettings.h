// RecordSettings.h: a piece's settings of real-time MIDI recording (staff, quantisation, range, count-in, tempo).
#pragma once

#include "core/MusicTerms/NoteValue.h"
#include "document/SmallRecords.h"

#include <cstdint>

class BinaryStream;

struct RecordSettings
{
    int32_t _recordStaff = 0;                 // staff recorded into
    int32_t _voiceIndex = -1;                 // worked out when recording starts
    bool _triplets = false;
    bool _swing = false;
    bool _split = false;                      // keys below _splitPitch go to the next staff
    bool _metronome = true;
    NoteValue _beatValue{NVQuarter, 0, 1, 1};
    int32_t _splitPitch = 60;
    int32_t _countInBars = 1;
    NoteValue _quantValue{NVEighth, 0, 1, 1};
    int32_t _startMode = 0;                   // 0 piece start, 1 selected block, 2 first empty bar
    int32_t _endMode = 2;                     // 1 after the selected block, 2 when stopped
    int32_t _startBar = 0, _startTime = 0, _endBar = -1;   // worked out when recording starts
    bool _tempoSet = false;                   // "recordtempo" given
    Tempo _tempo;                             // "recordtempo"
    float _tempoFactor = 1.0f;                // "recordfactor"

    bool StartsMidPiece() const { return _startMode != 0; }
    // The three stored fields: whether the tempo was given, the tempo, the factor.
    void Serialize(BinaryStream& s);
};
