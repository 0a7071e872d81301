// TextPropertiesDialog.h: the properties of a staff text or a system text:
// how it follows the bar's width, its reference point, optionally its frame
// width and whether it belongs to one staff or to the whole system, and the
// button that adds it to the quick texts. OK writes into the text; the popup
// that opened the dialog wraps the change in its own undo step.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/Dialog.h"

class BarText;
class MBarText;
class TextStyleManager;

template <class TextT>
class DlgGBarText : public TDialog<DlgGBarText<TextT>>
{
public:
    DlgGBarText(TextT* text, TextStyleManager* styles);

    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // Offer the choice between the upper staff and all staves (before DoModal).
    void OfferStaffChoice(bool offer) { _offerStaff = offer; }
    bool StaffChoiceOffered() const { return _offerStaff; }
    bool FrameWidthOffered() const { return _offerFrameWidth; }
    // After OK: the staff choice was offered and the user changed it.
    bool StaffChoiceChanged() const { return _offerStaff && _storedStaff != _loadedStaff; }
    // The radio index of a vertical reference value and back (top, center, baseline, bottom).
    static int VRefIndexOf(int vrefpos);
    static int VRefPosOf(int index);

private:
    TextT* _text;
    TextStyleManager* _styles;
    ovBitmap _picture;
    bool _offerStaff = false;
    bool _offerFrameWidth = false;
    int _loadedStaff = 0;
    int _storedStaff = 0;
};

extern template class DlgGBarText<BarText>;
extern template class DlgGBarText<MBarText>;
