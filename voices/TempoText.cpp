// TempoText.cpp: tempo changes set and taken back by texts that name a tempo.
#include "voices/TempoText.h"

#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "text/TextBase.h"

namespace {

int MicrosPerQuarter(int beatsPerMinute)
{
    Tempo tempo;
    tempo.Set(beatsPerMinute);
    return tempo.microsPerQuarter;
}

}  // namespace

void ApplyTempoText(Piece* piece, const TextBase& text, const BarTime& at)
{
    const int value = text.GetTempoFromText();
    if (value < 1 || !piece)
        return;
    piece->SetTempoChange(MicrosPerQuarter(value), at);
    piece->_midiTracksValid = false;
}

void RemoveTempoText(Piece* piece, const TextBase& text, const BarTime& at)
{
    const int value = text.GetTempoFromText();
    if (value <= 0 || !piece)
        return;
    piece->RemoveTempoChange(MicrosPerQuarter(value), at);
    piece->_midiTracksValid = false;
}
