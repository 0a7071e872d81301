// PieceTitleDialog.h: the five header texts of a piece (title, subtitle,
// composer, lyricist, copyright) and the arrangement of its title area.
#pragma once

#include "Lib/Dialog.h"

#include <string>

class Doc;
class Piece;

class DlgPieceTitle : public TDialog<DlgPieceTitle>
{
public:
    // The arrangements offered besides one of the piece's own.
    static constexpr int kTitleVariants = 2;

    explicit DlgPieceTitle(Piece* piece);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    int VariantCount() const { return _variantCount; }
    int Variant() const { return _variant; }

private:
    void UpdatePicture();

    Piece* _pPiece;
    std::string _texts[5];
    int _variantCount = kTitleVariants;
    int _variant = 0;
    int _initialVariant = 0;
};

// The dialog on `piece` as one undo step "Edit piece-titletext": after OK
// the pieces are built again and the step is recorded; after Cancel there is
// no step. True after OK.
bool EditPieceTitle(Doc& doc, Piece& piece);
