// PieceHeaderTexts.cpp: the five header texts of a piece (title, subtitle, composer, lyricist, copyright):
// creating and replacing them with their styles, the default wordings, and a header text turned into a system text.
#include "document/Piece.h"

#include "core/app/ProcessServices.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "text/MBarText.h"
#include "text/PieceText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

#include <stdexcept>
#include <string>

namespace {

// The position in the document's text styles of each slot's style: title,
// subtitle, composer (also for the lyricist) and copyright.
constexpr int kHeaderStylePositions[PieceHeader::kCount] = {8, 9, 10, 10, 11};

void CheckSlot(int slot)
{
    if (slot < 0 || slot >= PieceHeader::kCount)
        throw std::out_of_range("header slot " + std::to_string(slot) + " outside 0..4");
}

} // namespace

TextObject* Piece::CreateHeaderText(int slot)
{
    CheckSlot(slot);
    delete _header.text[slot];
    _header.text[slot] = nullptr;
    TextParams params;
    if (_pStyles) {
        try {
            params = TextParams::TextParamsForIndex(_pStyles, kHeaderStylePositions[slot]);
        } catch (const std::out_of_range&) {
            // a style table without that position: the text keeps the plain parameters
        }
    }
    auto* text = new PieceText(this, _pStyles, slot, params);
    text->_locked = slot == PieceHeader::kCopyright;
    text->SetListener(this);
    _header.text[slot] = text;
    return text;
}

TextObject* Piece::SetHeaderText(int slot, const std::string& markup, const TextStyleRef* style)
{
    TextObject* text = CreateHeaderText(slot);
    if (style)
        text->SetStyle(*style, false);
    text->SetText(markup);
    return text;
}

TextObject* Piece::GetPieceText(int slot) const
{
    if (slot < 0 || slot >= PieceHeader::kCount)
        return nullptr;
    return _header.text[slot];
}

bool Piece::CreateDefaultHeaderText(int slot)
{
    CheckSlot(slot);
    if (_header.text[slot])
        return false;
    std::string text;
    switch (slot) {
    case PieceHeader::kTitle: text = _7_("Title", "Titel", "Titel", "Titel", "Titel", "", "N\xe1zev"); break;
    case PieceHeader::kSubtitle:
        text = _7_("Subtitle", "Untertitel", "Subtitel", "Undertitel", "Undertitel", "", "Podtitul");
        break;
    case PieceHeader::kComposer:
        text = _7_("Composer", "Komponist", "Componist", "Komponist", "Komposit\xf6r", "", "Skladatel");
        break;
    case PieceHeader::kLyricist:
        text = _7_("Lyricist", "Texter", "Tekstschrijver", "Tekstforfatter", "Textf\xf6rfattare", "", "Texta\xf8");
        break;
    default: text = "Copyright \xa9 ..."; break;
    }
    SetHeaderText(slot, text);
    ArrangeHeaderTexts();
    SetHeaderTextWidth();
    SetUpdateFlags(kAllFormatting);
    RequestReformat();
    return true;
}

MBarText* Piece::HeaderTextToSystemText(int slot, int y)
{
    const TextObject* header = slot >= 0 && slot < PieceHeader::kCount ? _header.text[slot] : nullptr;
    if (!header || NumBars() == 0)
        return nullptr;
    MasterBar* bar = _barList.GetBar(0);
    auto text = std::make_unique<MBarText>(bar, _pStyles, TextParams::FromTextObject(*header));
    text->xmode = SpannedPosition::CENTERED;
    text->xorig = SpannedPosition::INNER;
    const double unit = _refStaff >= 0 && _refStaff < NumStaves() ? GetStaff(_refStaff)->_unit
                        : NumStaves() > 0                       ? GetStaff(0)->_unit
                                                                : _normalStaff / 400.0;
    text->x = 300;
    text->_x = 300;
    text->_y = Round(y * unit);
    text->ChangeHRefPos(0);
    text->ChangeVRefPos(1);
    MBarText* added = text.get();
    bar->_additions.push_back(text.release());
    return added;
}
