// KeySignatureDialog.h: the chooser of the fifteen key signatures (none, one
// to seven sharps, one to seven flats). One click chooses and closes; the
// document is not changed: the caller reads the key (and, when it showed
// it, the "Adapt existing accidentals" box) after a result of 1.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/Dialog.h"

#include <string>

// `key` (-7 .. 7, negative for flats) as a staff shows it: its sharps or flats on
// five lines where the treble clef puts them, drawn from the music font into a
// picture of `width` x `height` with `em` pixels to the font's em (the staff is one
// em high). No sharps and no flats: the bare staff.
ovBitmap DrawKeySignaturePicture(int key, int width, int height, int em);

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
    // The words of a position ("3 b"): the name of its button, for tests and tools.
    static std::string KeyButtonText(int position);
    // The picture of a position: the picture file of that name where there is one,
    // else the key drawn from the music font.
    static ovBitmap KeyPicture(int position);

    int _key;
    bool _showAdaptOption = false;
    bool _adaptAccidentals = false;
};
