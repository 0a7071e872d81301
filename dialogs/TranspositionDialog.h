// TranspositionDialog.h: the transposition dialog (a piece, or a transposing
// instrument), the words that describe a transposition, the preset menu of
// transposing instruments, and the interval list of the staff transposer.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/Dialog.h"
#include "core/MusicTerms/Interval.h"

#include <memory>
#include <string>
#include <vector>

class Doc;
class PalettePopup;
class Piece;

// Three lines of words for `interval`; `instrument`: as a transposing
// instrument ("The concert pitch is" / "one major 2nd" / "lower than
// notated."), else as a piece transposition ("major 2nd upward").
void DescribeTransposition(const Interval& interval, std::string lines[3], bool instrument);
// "+5", "-3" or " 0".
std::string FormatSemitones(int semitones);
// The preset menu below `owner`: 0 closed, 1 `out` set (no transposition or
// the reverse of a preset instrument's transposition), 2 "other
// transposition..." (only offered with `offerOther`).
int ShowTranspositionMenu(HWND owner, Interval& out, bool offerOther);
// The menu's entries: their texts and what they set ("" for a separator).
struct TranspositionMenuEntry
{
    std::string text;
    Interval interval;
    int result;   // 1 sets the interval, 2 other, 0 a separator
};
std::vector<TranspositionMenuEntry> TranspositionMenuEntries(bool offerOther);

class DlgTranspose : public TDialog<DlgTranspose>
{
public:
    // staff -1: the piece; else that staff's instrument transposition.
    DlgTranspose(Piece* piece, int staff);
    // An instrument transposition not yet stored in a staff (concert to written).
    DlgTranspose(Piece* piece, const Interval& interval);
    ~DlgTranspose() override;
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The picture file of a key picture ("bigkeynr12.bmp"; some English ones
    // "bigkeynr12en.bmp"): 0 none, 1-7 sharps, 8-14 flats.
    static std::string KeyBitmapName(int picture);
    // That file where there is one, else the key drawn from the music font.
    static ovBitmap KeyBitmap(int picture);
    // The picture "destkey" shows now.
    const ovBitmap& ShownTargetPicture() const;

    const Interval& GetInterval() const { return _interval; }
    int TargetKey() const { return _targetKey; }
    // Picks a key of the palette: 0 none, 1-7 sharps, 8-14 flats.
    void PickKey(int picture);
    // n: +1, -1, +12, -12.
    void Step(int n);

    static bool _keepExistingNotes;

private:
    void OnTargetKeyChanged();
    void OnIntervalChanged();
    void UpdateStepDisplay();
    void UpdateTexts();
    void ShowKeys();
    void LoadPictures();
    int FirstKey() const;

    Piece* _pPiece;
    int _targetKey = 0;
    Interval _interval;
    int _staff = -1;
    bool _instrumentMode = false;
    bool _intervalGiven = false;
    bool _showKeep = false;
    std::vector<ovBitmap> _keyPictures;   // by picture index
    std::unique_ptr<PalettePopup> _keyPopup;
};

// The interval list of the staff transposer.
class DlgTranspose1 : public TDialog<DlgTranspose1>
{
public:
    DlgTranspose1();
    bool OnInitDialog() override;
    void DataExchange() override;

    struct Row
    {
        Interval interval;
        std::string text;
    };
    const std::vector<Row>& Rows() const { return _rows; }
    static Interval _lastInterval;

private:
    std::vector<Row> _rows;
};

// "Dlg_Transpose": the piece transposed by the interval chosen, as one undo
// step "Transpose piece"; nothing without semitones.
void RunPieceTransposition(Doc& doc, Piece& piece);
