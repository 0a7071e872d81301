// PlayOptionsDialog.h: how the active piece is played: which marks shape the
// performance, the timing model, the MIDI channels, the start tempo and tempo
// factor, the play range, the play cursor and the metronome with its count-in.
// OK is one undo step "Set play-options" that takes back every value of the piece.
#pragma once

#include "Lib/Dialog.h"

#include <string>

class Piece;

class DlgPlay : public TDialog<DlgPlay>
{
public:
    DlgPlay(Piece& piece, const std::string& caption);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The caption for the active piece of a document of `pieces` pieces.
    static std::string Caption(int activePiece, int pieces);
    // The tempo the spin buttons step to from `bpm` (-1 down, +1 up) through the fixed tempo list.
    static int StepTempo(int bpm, int direction);

private:
    void UpdateEnabling();

    Piece& _piece;
    int _countIn = 0;
};
