// KeySignatureDialog.h: the chooser of the fifteen key signatures (none, one
// to seven sharps, one to seven flats). One click chooses and closes; the
// document is not changed: the caller reads the key (and, when it showed
// it, the "Adapt existing accidentals" box) after a result of 1.
#pragma once

#include "Lib/Dialog.h"

#include <string>

class DlgKeySignature : public TDialog<DlgKeySignature>
{
public:
    static constexpr int kKeyPositions = 15;

    // `key` -7 .. 7, negative for flats.
    explicit DlgKeySignature(int key);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // Position 0 no accidentals, 1-7 sharps, 8-14 flats.
    static int PositionOfKey(int key) { return key >= 0 ? key : 7 - key; }
    static int KeyOfPosition(int position) { return position <= 7 ? position : 7 - position; }
    // The picture file of a position ("keynr12.bmp"; some English ones "keynr12en.bmp").
    static std::string KeyPictureName(int position);
    // The text a position's button shows while its picture is missing ("3 b").
    static std::string KeyButtonText(int position);

    int _key;
    bool _showAdaptOption = false;
    bool _adaptAccidentals = false;
};
