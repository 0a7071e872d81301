// RehearsalDialog.h: how the rehearsal marks of a piece are counted: the
// first mark and the style (letters, digits, Roman numerals, bar numbers).
#pragma once

#include "Lib/Dialog.h"
#include "document/SmallRecords.h"

#include <string>

class Piece;

class DlgRehearsalMark : public TDialog<DlgRehearsalMark>
{
public:
    explicit DlgRehearsalMark(Piece* piece);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The first mark a text of the start field stands for: empty 1, digits
    // their value, a Roman numeral (in the Roman style) its value, else the
    // letter's place in the alphabet; never below 1.
    static int ReadStart(const std::string& text, int style);

private:
    void UpdateStartField();

    Piece* _pPiece;
    RehearsalMarkStyle _style;
};
