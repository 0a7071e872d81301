// VerticalSpacingDialog.cpp: the vertical spacing dialog.
#include "dialogs/VerticalSpacingDialog.h"

#include "Lib/ODButton.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kVerticalDefaultFill = 70;
// The fill is kept in a signed byte; a page is never more than full.
constexpr int kVerticalFillMax = 100;
const SizeSpec kVerticalSpin{16, 0, 10, 0};

struct VerticalSpinRow
{
    const char* field;
    const char* up;
    const char* down;
};
const VerticalSpinRow kVerticalSpins[] = {{"staffdist", "sd+", "sd-"}, {"sysdist", "yd+", "yd-"},
                                          {"titleskip", "ti+", "ti-"}, {"topdist", "to+", "to-"},
                                          {"botdist", "bo+", "bo-"}};

int RoundHalfAway(double v)
{
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

bool VerticalExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

} // namespace

int DlgVerticalFormatting::FillPercent(int typed, bool rowShown)
{
    return std::max(1, rowShown ? typed : kVerticalDefaultFill);
}

DlgVerticalFormatting::DlgVerticalFormatting(Doc& doc, Piece* piece) : _doc(doc), _piece(piece), _fillRow(VerticalExtendedFunctions())
{
    _resizable = true;
    LoadSpinBitmaps();
    Init(_7_("Vertical spacing", "Vertikale Abst\xE4nde", "Verticale afstanden", "Lodrette afstande",
             "Vertikala avst\xE5nd", "Espacement vertical", "Svisl\xE9 rozestupy"));
}

double DlgVerticalFormatting::Unit() const
{
    const int ref = _piece->_refStaff;
    if (ref >= 0 && ref < _piece->NumStaves())
        return _piece->GetStaff(ref)->_unit;
    return _piece->NumStaves() > 0 ? _piece->GetStaff(0)->_unit : 1.75;
}

int DlgVerticalFormatting::FirstSystemY() const
{
    const PieceLayout* layout = _piece->FindLayout();
    if (!layout)
        return _piece->_yFirstSys;
    // The roll view keeps the page systems aside while it shows its own single
    // system at the top: the first system of the pages is the one asked about.
    const auto& systems = layout->_singleSystem ? layout->_pageSystems : layout->_systems;
    if (!systems.empty() && systems.front())
        return systems.front()->GetStaffY(0);
    return _piece->_yFirstSys;
}

void DlgVerticalFormatting::Heading(const char* text, int above)
{
    if (above)
        AddSpace(above, 0);
    InfoButton* heading = AddInfoButton("", text, {50, 10, 18, 0}, 0);
    heading->Controller()->SetColors(112 | (130 << 8) | (179 << 16), 177 | (192 << 8) | (229 << 16));
}

void DlgVerticalFormatting::ValueRow(const char* name, const char* up, const char* down, const char* label)
{
    BeginHBox(10, 10);
    BoxScope row(*this);
    AddStatic("", label, {130, 1, 0, 0});
    AddEdit(name, "", {40, 0, 21, 0});
    AddSpinButtons(up, down, kVerticalSpin);
    AddStatic("", _7_(" spaces", " Abst\xE4nde", " afstanden", " mellemrum", " mellanrum", " interlignes", " mezer"), {});
    AddSpace(0, 1);
}

bool DlgVerticalFormatting::OnInitDialog()
{
    const char* standard = _7_("Standarddistance ", "Standardabstand ", "Standaardafstand ", "Standardafstand ",
                               "Standardavst\xE5nd ", "Distance standard ", "Standardn\xED vzd\xE1lenost ");
    BeginLayout();
    Heading(_7_("Staves", "Systeme", "Notenbalken", "Nodesystemer", "Notsystem", "Port\xE9" "es", "Osnovy"), 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(8, 0);
        ValueRow("staffdist", "sd+", "sd-", standard);
        AddSpace(12, 0);
        AddStatic("", _7_("(space = gap between staffrules)", "(Abstand = Zwischenraum der Notenlinien)",
                          "(afstand = ruimte tussen notenlijnen)", "(mellemrum = afstand mellem nodelinjer)",
                          "(mellanrum = avst\xE5nd mellan notlinjer)", "(interligne = espace entre les lignes)",
                          "(mezera = vzd\xE1lenost notov\xFD" "ch linek)"),
                  {});
    }
    Heading(_7_("Systems", "Akkoladen", "Systemen", "Systemer", "System", "Syst\xE8mes", "Syst\xE9my"), 15);
    {
        BeginGroupVBox(_7_("Distance between systems", "Abstand zwischen Akkoladen", "Afstand tussen systemen",
                           "Afstand mellem systemer", "Avst\xE5nd mellan system", "Distance entre syst\xE8mes",
                           "Vzd\xE1lenost mezi syst\xE9my"),
                       {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        ValueRow("sysdist", "yd+", "yd-", standard);
    }
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Distance to upper pagemargin/pieceframe", "Abstand zum oberen Seitenrand/St\xFC" "ckrahmen",
                           "Afstand tot bovenmarge/stukkader", "Afstand til \xF8verste margen/stykkeramme",
                           "Avst\xE5nd till \xF6vre marginal/styckeram", "Distance \xE0 la marge/au cadre sup\xE9rieur",
                           "Vzd\xE1lenost k horn\xED\xE9mu okraji/r\xE1m" "e"),
                       {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        ValueRow("titleskip", "ti+", "ti-",
                 _7_("For the first system", "F\xFCr die erste Akkolade", "Voor het eerste systeem", "For f\xF8rste system",
                     "F\xF6r f\xF6rsta systemet", "Pour le premier syst\xE8me", "Pro prvn\xED syst\xE9m"));
        AddSpace(-6, 0);
        AddStatic("", _7_("(incl. space for title)", "(inkl. Platz f\xFCr Titel)", "(incl. ruimte voor titel)",
                          "(inkl. plads til titel)", "(inkl. plats f\xF6r titel)", "(titre compris)",
                          "(v\xE8" "etn\xEC m\xEDsta pro titul)"),
                  {});
        ValueRow("topdist", "to+", "to-",
                 _7_("On subseq. pages", "Auf Folgeseiten", "Op volgende pagina's", "P\xE5 f\xF8lgende sider",
                     "P\xE5 f\xF6ljande sidor", "Pages suivantes", "Na dal\x9A\xED" "ch stran\xE1" "ch"));
    }
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Distance to lower pagemargin/pieceframe", "Abstand zum unteren Seitenrand/St\xFC" "ckrahmen",
                           "Afstand tot ondermarge/stukkader", "Afstand til nederste margen/stykkeramme",
                           "Avst\xE5nd till nedre marginal/styckeram", "Distance \xE0 la marge/au cadre inf\xE9rieur",
                           "Vzd\xE1lenost k doln\xEDmu okraji/r\xE1m" "e"),
                       {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        ValueRow("botdist", "bo+", "bo-", standard);
    }
    Heading(_7_("Fill pages optimal", "Seiten optimal f\xFCllen", "Pagina's optimaal vullen", "Udfyld sider optimalt",
                "Fyll sidor optimalt", "Remplir les pages", "Optim\xE1ln\xEC vyplnit strany"),
            10);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(20, 0);
        AddCheckbox("vstretch", _7_("&Stretch spaces to fill pages vertically",
                                    "&Abst\xE4nde dehnen, um Seiten vertikal zu f\xFCllen",
                                    "&Afstanden rekken om pagina's verticaal te vullen",
                                    "&Str\xE6k afstande for at udfylde siderne lodret",
                                    "&Str\xE4" "ck avst\xE5nd f\xF6r att fylla sidorna vertikalt",
                                    "\xC9&tirer les espaces pour remplir les pages", "&Roz\x9E\xE1hnout mezery na celou stranu"),
                    {});
    }
    if (_fillRow) {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(26, 0);
        AddStatic("", "only, if page is minimal ", {});
        AddEdit("minfil", "", {30, 0, 21, 0});
        AddStatic("", " percent filled", {});
    }
    Heading(_7_("Collision handling", "Kollisionsbehandlung", "Botsingen", "Kollisioner", "Kollisioner",
                "Collisions", "Kolize"),
            10);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(20, 0);
        BeginVBox(10, 10);
        BoxScope column(*this);
        AddCheckbox("allcoll", _7_("&automatically enlarge distances, if symbols",
                                   "&Abst\xE4nde automatisch vergr\xF6\xDF" "ern, wenn Symbole",
                                   "&afstanden automatisch vergroten als symbolen",
                                   "&for\xF8g afstande automatisk, hvis symboler",
                                   "&\xF6ka avst\xE5nden automatiskt om symboler",
                                   "&agrandir les distances si des symboles", "&automaticky zv\xEC" "t\x9Aovat mezery, kdy\x9E symboly"),
                    {});
        AddStatic("", _7_("      overlap or touch the borders", "      \xFC" "berlappen oder die R\xE4nder ber\xFChren",
                          "      overlappen of de randen raken", "      overlapper eller r\xF8rer kanterne",
                          "      \xF6verlappar eller r\xF6r kanterna", "      se chevauchent ou touchent les bords",
                          "      p\xF8" "ekr\xFDvaj\xED nebo se dot\xFDkaj\xED okraj\xF9"),
                  {});
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgVerticalFormatting::DataExchange()
{
    const bool store = _exchangeMode == 2;
    int systemDist = _piece->_systemDist;
    int staffDist = _piece->_staffDist;
    int topDist = _piece->_topDist;
    int botDist = _piece->_botDist;
    ExchangeHundredths("sysdist", systemDist);
    const double unit = Unit() > 0 ? Unit() : 1.0;
    int shownFirst = store ? _firstShown : RoundHalfAway(FirstSystemY() / unit);
    ExchangeHundredths("titleskip", shownFirst);
    // The field shows where the first system stands now, which differs from the setting
    // while the piece places it by itself: only a value the user changed is taken.
    if (!store)
        _firstShown = shownFirst;
    ExchangeHundredths("staffdist", staffDist);
    int collisions = _piece->_detectSystemCollision || _piece->_detectStaffCollision ? 1 : 0;
    ExchangeCheck("allcoll", collisions);
    const int fill = std::max<int>(_doc._stretchPieceFrames, _doc._stretchLastPieceFrame);
    int stretch = fill > 0 ? 1 : 0;
    ExchangeCheck("vstretch", stretch);
    int percent = fill > 0 ? fill : kVerticalDefaultFill;
    if (_fillRow)
        ExchangeInt("minfil", percent);
    ExchangeHundredths("topdist", topDist);
    ExchangeHundredths("botdist", botDist);
    if (!store)
        return;
    Doc* doc = &_doc;
    const auto apply = [&] {
        _piece->_systemDist = systemDist;
        if (shownFirst != _firstShown) {
            _piece->_yFirstSys = RoundHalfAway(shownFirst * unit);
            _piece->_titleSkip = _piece->_yFirstSys - _piece->_header.height;
            _piece->_titleSpacing = 1;
        }
        const int oldStaffDist = _piece->_staffDist;
        _piece->_staffDist = staffDist;
        const bool on = collisions != 0;
        _piece->_detectSystemCollision = _piece->_detectStaffCollision = on;
        _piece->_topCollision = _piece->_botCollision = on;
        const int per = FillPercent(percent, _fillRow);
        if (doc) {
            doc->_stretchPieceFrames = static_cast<unsigned char>(stretch ? std::min(per, 255) : 0);
            doc->_stretchLastPieceFrame = doc->_stretchPieceFrames;
        }
        if (staffDist != oldStaffDist && oldStaffDist > 0)
            _piece->ScaleStaffDistances(static_cast<double>(staffDist) / oldStaffDist);
        _piece->_topDist = topDist;
        _piece->_botDist = botDist;
        _piece->SetUpdateFlags(60);
        if (doc)
            doc->Reformat();
    };
    const char* caption = _7_("Change piece-fixing", "St\xFC" "ckformatierung \xE4ndern", "Stukopmaak wijzigen",
                              "\xC6ndre stykkets formatering", "\xC4ndra styckets formatering",
                              "Modifier la mise en forme du morceau", "Zm\xECnit form\xE1tov\xE1n\xED skladby");
    if (doc)
        DocUndoStep(*doc, caption, apply);
    else
        apply();
}

bool DlgVerticalFormatting::OnCommand(int id, int notifyCode)
{
    if (id == IDOK && _fillRow) {
        int percent = 0;
        ExchangeInt("minfil", percent, 2);
        if (percent > kVerticalFillMax) {
            ShowMessage(_7_("The page fill must not be above 100 percent.",
                            "Die Seitenf\xFCllung darf nicht \xFC" "ber 100 Prozent liegen.", "", "", "", "", ""));
            SetFocus(GetItem("minfil"));
            return true;
        }
    }
    for (const VerticalSpinRow& row : kVerticalSpins) {
        const int step = id == GetId(row.up) ? 1 : id == GetId(row.down) ? -1 : 0;
        if (step == 0 || notifyCode != BN_CLICKED)
            continue;
        int value = 0;
        ExchangeInt(row.field, value, 2);
        value = std::max(0, value + step);
        ExchangeInt(row.field, value, 1);
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
