// DrumSoundDialog.h: which drum sounds (MIDI keys of the percussion channel)
// a percussion chord holds, or, over several chords, which sounds to keep.
// The dialog edits a table of 128 counters; the chord edit turns the choice
// into the chord's heads as one undo step "Set drumnotes".
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class Drummap;
class Piece;
class SONote;

class DlgDrumSound : public TDialog<DlgDrumSound>
{
public:
    // `counts` (128 entries: in how many chords each key occurs) becomes 1
    // for a chosen and 0 for a listed key that is not chosen on OK.
    DlgDrumSound(std::vector<int>& counts, int chordCount, const Drummap* drummap);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The name of a percussion key in the program language ("NOSOUND" for
    // -1, "???" outside the table).
    static std::string SoundName(int key);
    // The keys the list offers, in order.
    const std::vector<int>& ListedKeys() const { return _listed; }

private:
    std::vector<int>& _counts;
    int _chordCount;
    const Drummap* _drummap;
    std::vector<int> _listed;
};

// The dialog for one chord of a percussion staff; after OK the chord holds
// the chosen sounds (one head each, placed by the staff's drum map) as one
// undo step. True when the chord was changed.
bool EditChordDrumSounds(SONote& chord);
// The dialog over the selected chords of percussion staves as a filter (`map`:
// the clicked chord's staff's); after OK, as one undo step, each chord keeps
// only the chosen sounds (a chord left without heads becomes a rest), or with
// `setKeys` (Shift held) holds exactly the chosen sounds. -1 when no
// percussion chord is selected (nothing was asked), 0 after Cancel or with no
// sound chosen, 1 when the chords were changed.
int EditSelectedDrumSounds(Piece& piece, const Drummap* map, bool setKeys);
