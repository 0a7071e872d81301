// VerticalSpacingDialog.h: the vertical distances of a piece (between
// staves and systems, to the top and bottom of the page or piece frame),
// the filling of pages and the automatic collision handling. OK is one
// undo step "Change piece-fixing"; the document is formatted again.
#pragma once

#include "Lib/Dialog.h"

class Doc;
class Piece;

class DlgVerticalFormatting : public TDialog<DlgVerticalFormatting>
{
public:
    DlgVerticalFormatting(Doc& doc, Piece* piece);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The page fill per cent stored from the two settings and the box.
    static int FillPercent(int typed, bool rowShown);

private:
    void Heading(const char* text, int above);
    void ValueRow(const char* name, const char* up, const char* down, const char* label);
    // 1/100 mm per 1/100 staff space of the piece's reference staff.
    double Unit() const;
    int FirstSystemY() const;

    Doc& _doc;
    Piece* _piece;
    bool _fillRow;
    int _firstShown = 0;   // the first-system field as loaded, in hundredths of a space
};
