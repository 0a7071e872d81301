// PieceTitleDialog.cpp: the piece title dialog.
#include "dialogs/PieceTitleDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "text/TextObject.h"

namespace {

const char* const kTitleFields[5] = {"tit", "sub", "com", "tex", "cpy"};

TitleLayout TitleVariant(int variant)
{
    TitleLayout layout;
    layout.SetDefault(variant);
    return layout;
}

// A drawn stand-in for the picture of an arrangement: the rows of the title
// area with the slots each holds.
std::string TitleVariantSketch(int variant)
{
    if (variant == 0)
        return _7_("Title / Subtitle\n                  Composer\n                   Lyricist",
                   "Titel / Untertitel\n                 Komponist\n                     Texter",
                   "Titel / Ondertitel\n                 Componist\n                 Tekstschrijver", "", "", "", "");
    return _7_("Title / Subtitle\nLyricist          Composer", "Titel / Untertitel\nTexter          Komponist",
               "Titel / Ondertitel\nTekstschrijver   Componist", "", "", "", "");
}

} // namespace

DlgPieceTitle::DlgPieceTitle(Piece* piece) : _pPiece(piece)
{
    for (int slot = 0; slot < 5; ++slot)
        if (piece->HasPieceText(slot))
            if (const TextObject* text = piece->GetPieceText(slot))
                _texts[slot] = text->GetMarkupText();
    _variant = -1;
    for (int v = 0; v < kTitleVariants && _variant < 0; ++v)
        if (TitleVariant(v) == piece->_titleLayout)
            _variant = v;
    if (_variant < 0) {
        _variant = kTitleVariants;
        _variantCount = kTitleVariants + 1;
    }
    _initialVariant = _variant;
    _resizable = true;
    Init(_7_("Title text", "Titeltext", "Titeltekst", "Titeltekst", "Titeltext", "Texte du titre", "Text titulu"));
}

bool DlgPieceTitle::OnInitDialog()
{
    BeginLayout();
    const SizeSpec field{150, 1, 21, 0};
    {
        BeginGroupVBox(_7_("Titlestuff", "Titel", "Titel", "Titel", "Titel", "Titre", "Titul"), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        BeginGridBox(2, 10, 0);
        BoxScope grid(*this);
        if (auto* g = dynamic_cast<GridBox*>(Innermost()))
            g->SetColumnGap(10);
        AddStatic("", _7_("Title: ", "Titel: ", "Titel: ", "Titel: ", "Titel: ", "Titre : ", "Titul: "), {});
        AddEdit("tit", "", field, ES_AUTOHSCROLL);
        AddStatic("", _7_("Subtitle: ", "Untertitel: ", "Ondertitel: ", "Undertitel: ", "Undertitel: ", "Sous-titre : ",
                          "Podtitul: "),
                  {});
        AddEdit("sub", "", field, ES_AUTOHSCROLL);
    }
    {
        BeginGroupVBox(_7_("Authors", "Autoren", "Auteurs", "Forfattere", "F\xF6rfattare", "Auteurs", "Auto\xF8i"),
                       {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        {
            BeginGridBox(2, 10, 0);
            BoxScope grid(*this);
            if (auto* g = dynamic_cast<GridBox*>(Innermost()))
                g->SetColumnGap(10);
            AddStatic("", _7_("Composer: ", "Komponist: ", "Componist: ", "Komponist: ", "Komposit\xF6r: ",
                              "Compositeur : ", "Skladatel: "),
                      {});
            AddEdit("com", "", field, ES_AUTOHSCROLL);
            AddStatic("", _7_("Lyricist: ", "Texter: ", "Tekstschrijver: ", "Tekstforfatter: ", "Textf\xF6rfattare: ",
                              "Parolier : ", "Texta\xF8: "),
                      {});
            AddEdit("tex", "", field, ES_AUTOHSCROLL);
        }
        AddSpace(20, 0);
        BeginGridBox(2, 10, 0);
        BoxScope grid(*this);
        if (auto* g = dynamic_cast<GridBox*>(Innermost()))
            g->SetColumnGap(10);
        AddStatic("", _7_("Copyright: ", "Copyright: ", "Copyright: ", "Copyright: ", "Copyright: ", "Copyright : ",
                          "Copyright: "),
                  {});
        AddEdit("cpy", "", field, ES_AUTOHSCROLL);
    }
    {
        BeginGroupHBox(_7_("Layout", "Anordnung", "Opmaak", "Layout", "Layout", "Disposition", "Rozvr\x9E" "en\xED"),
                       {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddSpace(0, 1);
        {
            BeginVBox(0, 0);
            BoxScope radios(*this);
            std::string items;
            const char* variant = _7_("Variant ", "Variante ", "Variant ", "Variant ", "Variant ", "Variante ", "Varianta ");
            for (int i = 0; i < _variantCount; ++i)
                items += (i ? "|" : "") + std::string(variant) + std::to_string(i + 1);
            AddRadioGroup("lay", items, {});
        }
        AddSpace(20, 0);
        {
            BeginZBox(0, 0);
            BoxScope pictures(*this);
            AddStatic("sbm0", TitleVariantSketch(0), {190, 0, 50, 0});
            AddStatic("sbm1", TitleVariantSketch(1), {190, 0, 50, 0});
        }
        AddSpace(0, 1);
    }
    EndLayout();
    const bool ok = ovDialog::OnInitDialog();
    UpdatePicture();
    return ok;
}

void DlgPieceTitle::UpdatePicture()
{
    int chosen = -1;
    for (int i = 0; i < _variantCount; ++i)
        if (IsDlgButtonChecked(_window.Handle(), GetId("lay") + i) == BST_CHECKED)
            chosen = i;
    ShowWindow(GetItem("sbm0"), chosen == 0);
    ShowWindow(GetItem("sbm1"), chosen == 1);
}

void DlgPieceTitle::DataExchange()
{
    for (int slot = 0; slot < 5; ++slot)
        ExchangeString(kTitleFields[slot], _texts[slot]);
    ExchangeRadio("lay", _variant, _variantCount);
    if (_exchangeMode != 2)
        return;
    if (_variant != _initialVariant && _variant < kTitleVariants)
        _pPiece->_titleLayout.SetDefault(_variant);
    for (int slot = 0; slot < 5; ++slot) {
        if (!_texts[slot].empty()) {
            if (TextObject* text = _pPiece->GetPieceText(slot))
                text->SetText(_texts[slot]);
            else
                _pPiece->SetHeaderText(slot, _texts[slot]);
        } else if (_pPiece->HasPieceText(slot)) {
            _pPiece->DeletePieceText(slot);
        }
    }
}

bool DlgPieceTitle::OnCommand(int id, int notifyCode)
{
    UpdatePicture();
    return ovDialog::OnCommand(id, notifyCode);
}

bool EditPieceTitle(Doc& doc, Piece& piece)
{
    const char* caption = _7_("Edit piece-titletext", "St\xFC" "ck-Titeltexte \xE4ndern", "Titelteksten van stuk wijzigen",
                              "Rediger stykkets titeltekster", "Redigera styckets titeltexter",
                              "Modifier les titres du morceau", "Upravit titulky skladby");
    // The dialog changes the heading texts and their rows alone. Where the piece stands laid out,
    // its step is over them, after which the systems are placed on the pages below the new heading
    // and no bar is laid out again; otherwise the whole piece is rebuilt and laid out.
    const bool settled = StandsLaidOutAndSettled(doc, piece);
    CommandHolder holder;
    if (settled)
        holder.BeginPieceHeaderEdit(&piece, caption);
    else
        holder.BeginPieceWrap(&piece, caption);
    DlgPieceTitle dialog(&piece);
    if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1) {
        holder.Discard();
        return false;
    }
    if (!settled) {
        doc.RebuildAllPieces();
        holder.Finish();
        return true;
    }
    for (int slot = 0; slot < PieceHeader::kCount; ++slot)
        if (TextObject* text = piece.GetPieceText(slot))
            text->Format();
    piece.ArrangeHeaderTexts();
    piece.SetHeaderTextWidth();
    holder.Finish();
    LayOutToldBars(doc, piece, 0, -1);
    return true;
}
