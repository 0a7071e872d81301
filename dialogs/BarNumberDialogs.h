// BarNumberDialogs.h: where bar numbers are shown: for a piece and one of its
// bars (with the frame of the bar-number style), and for extracted parts.
#pragma once

#include "Lib/Dialog.h"
#include "commands/undo/PieceDataCommands.h"
#include "text/TextFont.h"

#include <cstdint>
#include <optional>

class MasterBar;
class Piece;

// The bar-number settings of extracted parts.
struct PartBarNumbers
{
    std::int16_t frequency = 0;   // 0 none, else a number every that many bars
    std::uint8_t atLine = 1;      // a number at each line start
};

class DlgBarnum : public TDialog<DlgBarnum>
{
public:
    // `shiftHeld` adds the line of the bar's index and number jump.
    DlgBarnum(Piece* piece, MasterBar* bar, bool shiftHeld = false);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The style of bar numbers in the document's display order.
    static constexpr int kBarNumberStyle = 26;

private:
    Piece* _pPiece;
    MasterBar* _pBar;
    bool _shiftHeld;
    int _loadedFrame = 0;   // 0 none, 1 oval, 2 box
    // The bar-number style's font as loaded and as the font button left it.
    TextFont _loadedFont;
    TextFont _font;
};

// What the bar-number dialog sets: which bars show their numbers, the number of the bar it was
// opened on, and the bar-number style's font and frame where they change.
struct BarNumberChoice
{
    BarNumberDisplay display;
    int number = 0;
    std::optional<TextFont> font;   // none: the style's font stays
    int frame = -1;                 // -1 stays, else 0 none, 1 oval, 2 box
};

// The choice for the piece and its bar, as one undo step over what it changes. The bar's number
// alone is a step over the bar that tells it, laid out by the caller; which bars show their
// numbers alone, a step that lays out what that changes at once (SetBarNumberDisplay); anything
// more (the style, or the number with the display), a step over the dialog's settings that lays
// out every system without preparing a bar where it can (BarNumberLookCommand).
void ApplyBarNumberChoice(Piece& piece, MasterBar* bar, const BarNumberChoice& choice);

class DlgBarnum1 : public TDialog<DlgBarnum1>
{
public:
    explicit DlgBarnum1(PartBarNumbers& record);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    PartBarNumbers& _record;
};

// The controls both dialogs share: "line", "bars", the "frq" buttons and
// "nfrq"; `lineText` is the caption of "line".
void AddBarNumberLocation(ovDialog& dialog, const char* lineText);
// Loads or stores the frequency through "bars", "frq" and "nfrq".
void ExchangeBarNumberFrequency(ovDialog& dialog, int& frequency);
// "frq" and "nfrq" enabled exactly when "bars" is checked.
void EnableBarNumberFrequency(ovDialog& dialog);
