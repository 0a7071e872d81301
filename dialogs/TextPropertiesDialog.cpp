// TextPropertiesDialog.cpp: the properties dialog of staff and system texts.
#include "dialogs/TextPropertiesDialog.h"

#include "Lib/widgets/TextRefPicture.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "notation/SpannedPosition.h"
#include "text/BarText.h"
#include "text/MBarText.h"
#include "text/QuickTexts.h"

#include <algorithm>
#include <type_traits>

namespace {

const char* TextPropertiesText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

// The text's vertical reference values in the order of the radio buttons.
constexpr int kVRefValues[] = {0, 2, 1, 4};

} // namespace

template <class TextT>
DlgGBarText<TextT>::DlgGBarText(TextT* text, TextStyleManager* styles)
    : _text(text), _styles(styles), _offerFrameWidth(AppSettings::_upd1)
{
    _picture = DrawTextRefPointPicture(120, 90);
    this->Init(TextPropertiesText("Textproperties", "Texteigenschaften"));
}

template <class TextT>
int DlgGBarText<TextT>::VRefIndexOf(int vrefpos)
{
    for (int i = 0; i < 4; ++i)
        if (kVRefValues[i] == vrefpos)
            return i;
    return 0;
}

template <class TextT>
int DlgGBarText<TextT>::VRefPosOf(int index)
{
    return kVRefValues[std::clamp(index, 0, 3)];
}

template <class TextT>
bool DlgGBarText<TextT>::OnInitDialog()
{
    this->BeginLayout();
    {
        this->BeginNestedBox();
        BoxScope nested(*this);
        ovTabControl* tabs = this->AddTabControl("tc", "", {});
        TabPageBuilder pages(*this, tabs);
        this->BeginZBox(10, 10);
        BoxScope pageBox(*this);
        pages.AddPage(TextPropertiesText("Format", "Format"));
        {
            this->BeginVBox(10, 10);
            BoxScope format(*this);
            {
                this->BeginGroupVBox(TextPropertiesText("Position in bar", "Position im Takt"), {});
                DoubleBoxScope group(*this);
                this->AddRadioGroup("xmode",
                                    TextPropertiesText("fixed|scaled by barwidth", "fest|mit Taktbreite skaliert"), {});
            }
            if (_offerFrameWidth) {
                this->AddSpace(10, 0);
                this->BeginGroupVBox(TextPropertiesText("Textframe-Width", "Textrahmen-Breite"), {});
                DoubleBoxScope group(*this);
                this->AddRadioGroup("wmode", TextPropertiesText("fixed|automatic", "fest|automatisch"), {});
            }
            if (_offerStaff) {
                this->AddSpace(10, 0);
                this->BeginGroupVBox(TextPropertiesText("Belongs to staff", "Geh\xF6rt zu System"), {});
                DoubleBoxScope group(*this);
                this->AddRadioGroup("staff",
                                    TextPropertiesText("only upper staff|all staves", "nur oberes System|alle Systeme"),
                                    {});
            }
        }
        pages.AddPage(TextPropertiesText("Fixpoint", "Bezugspunkt"));
        {
            this->BeginHBox(10, 10);
            BoxScope row(*this);
            {
                this->BeginVBox(10, 10);
                BoxScope groups(*this);
                {
                    this->BeginGroupVBox(TextPropertiesText("Horizontal refpoint", "Horizontaler Bezugspunkt"), {});
                    DoubleBoxScope group(*this);
                    this->AddRadioGroup("href", TextPropertiesText("left|center|right", "links|mitte|rechts"), {});
                }
                {
                    this->BeginGroupVBox(TextPropertiesText("Vertical refpoint", "Vertikaler Bezugspunkt"), {});
                    DoubleBoxScope group(*this);
                    this->AddRadioGroup("vref",
                                        TextPropertiesText("top|center|baseline|bottom", "oben|mitte|Grundlinie|unten"),
                                        {});
                }
            }
            this->AddSpace(10, 0);
            this->AddBitmapStatic("sbm", _picture);
            this->AddSpace(10, 0);
        }
    }
    this->AddSpace(10, 0);
    this->AddButton("qui", TextPropertiesText("Add to quicktext-list", "Zur Schnelltext-Liste hinzuf\xFCgen"), {});
    this->EndLayout();
    return ovDialog::OnInitDialog();
}

template <class TextT>
void DlgGBarText<TextT>::DataExchange()
{
    const int mode = this->_exchangeMode;
    int href = std::clamp<int>(_text->GetHRefPos(), 0, 2);
    int vref = VRefIndexOf(_text->GetVRefPos());
    int xmode = _text->xmode != SpannedPosition::FIXED ? 1 : 0;
    int wmode = _text->GetFixedWidth() != 0 ? 0 : 1;
    // A staff text belongs to the upper staff, a system text to all staves.
    int staff = std::is_same_v<TextT, MBarText> ? 1 : 0;
    if (mode == 1)
        _loadedStaff = _storedStaff = staff;
    this->ExchangeRadio("href", href, 3);
    this->ExchangeRadio("vref", vref, 4);
    this->ExchangeRadio("xmode", xmode, 2);
    if (_offerFrameWidth)
        this->ExchangeRadio("wmode", wmode, 2);
    if (_offerStaff)
        this->ExchangeRadio("staff", staff, 2);
    if (mode != 2)
        return;
    _text->SetHRefPos(static_cast<uint8_t>(href));
    _text->UpdateHorizontalBox();
    // The text stays where it stands on the page; only its anchor moves.
    _text->ChangeVRefPos(static_cast<uint8_t>(VRefPosOf(vref)));
    _text->xmode = xmode == 1 ? SpannedPosition::CENTERED : SpannedPosition::FIXED;
    _text->StoreXPos();
    if (_offerFrameWidth)
        _text->SetFixedWidth(wmode == 0);
    if (_offerStaff)
        _storedStaff = staff;
}

template <class TextT>
bool DlgGBarText<TextT>::OnCommand(int id, int notifyCode)
{
    if (id == this->GetId("qui") && notifyCode == BN_CLICKED) {
        QuickTexts list(_styles);
        const std::string markup = _text->GetMarkupText();
        if (list.IndexOf(markup) >= 0) {
            ShowMessage(TextPropertiesText("Text already contained in quicktext-list.",
                                           "Text ist bereits in der Schnelltext-Liste enthalten."));
        } else {
            list.AddByIndex(markup, _text->GetStyle().slot, true);
            if (!list.Save())
                ShowMessage(TextPropertiesText("The quicktext-list could not be saved.",
                                               "Die Schnelltext-Liste konnte nicht gespeichert werden."));
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

template class DlgGBarText<BarText>;
template class DlgGBarText<MBarText>;
