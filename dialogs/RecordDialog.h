// RecordDialog.h: real-time recording into the active piece: the staff and voice
// recorded into, a split onto the staff below at a pitch, where recording starts
// and ends, the quantisation, a recording tempo factor, the metronome and the
// count-in. The values are the piece's recording settings. "Start" (1) keeps them
// and asks the caller to record, "Accept changes" keeps them (0), Cancel leaves them.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class Piece;

class DlgRecord : public TDialog<DlgRecord>
{
public:
    explicit DlgRecord(Piece& piece);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    int Staff() const { return _staff; }
    int VoiceIndex() const { return _voice; }

private:
    void BuildRecordControls();
    bool FinishRecordLayout();
    void Refresh();
    void LimitVoice();
    std::string StaffName(int staff) const;

    Piece& _piece;
    bool _hasBlock = false;
    bool _upbeat = false;
    int _staff = 0;
    int _voice = 0;
    int _countIn = 0;
    int _splitPitch = 60;
};
