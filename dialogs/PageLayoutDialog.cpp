// PageLayoutDialog.cpp: the page layout dialog.
#include "dialogs/PageLayoutDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/ovMenu.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"

#include <algorithm>
#include <sstream>

namespace {

int g_layoutTab = 0;
DlgLayout::StyleEditor g_layoutStyleEditor = nullptr;

const char* const kLayoutTextFields[6] = {"LHd", "CHd", "RHd", "LFt", "CFt", "RFt"};
const char* const kLayoutPlaceholders[6] = {"\\d", "\\t", "\\p", "\\P", "\\f", "\\F"};
const SizeSpec kLayoutSpin{15, 0, 11, 0};
constexpr int kLayoutSideLabelWidth = 55;

const char* MillimetreText()
{
    return "mm";
}

} // namespace

void DlgLayout::SetStyleEditor(StyleEditor editor)
{
    g_layoutStyleEditor = editor;
}

int DlgLayout::RememberedTab()
{
    return g_layoutTab;
}

std::string DlgLayout::ShownText(const std::string& stored)
{
    std::string shown = stored;
    std::replace(shown.begin(), shown.end(), '~', ' ');
    return shown;
}

std::string DlgLayout::StoredText(const std::string& shown)
{
    std::string stored = shown;
    std::replace(stored.begin(), stored.end(), ' ', '~');
    return stored;
}

std::vector<int> DlgLayout::ParseOmittedPages(const std::string& text)
{
    std::vector<int> pages;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        std::istringstream number(item);
        number.imbue(std::locale::classic());
        int page = 0;
        if (number >> page && page >= 1)
            pages.push_back(page - 1);
    }
    return pages;
}

DlgLayout::DlgLayout(Doc& doc, int tab)
    : _doc(doc), _page(doc._pageLayout), _tab(tab), _printableWidth(doc.GetTypeAreaWidth()),
      _printableHeight(doc._printableHeight)
{
    _resizable = true;
    SetHelpTopic("Dialog Seitenlayout");
    LoadSpinBitmaps();
    Init(_7_("Page layout", "Seitenlayout", "Paginalay-out", "Sidelayout", "Sidlayout", "Mise en page",
             "Rozvr\x9E" "en\xED str\xE1nky"));
}

int DlgLayout::ChoosePlaceholder(const std::string& button)
{
    PopupMenuBuilder menu;
    menu.AddItem(_7_("Date of last change", "Datum der letzten \xC4nderung", "Datum van laatste wijziging",
                     "Dato for sidste \xE6ndring", "Datum f\xF6r senaste \xE4ndring", "Date de derni\xE8re modification",
                     "Datum posledn\xED zm\xECny"));
    menu.AddItem(_7_("Time of last change", "Uhrzeit der letzten \xC4nderung", "Tijd van laatste wijziging",
                     "Tidspunkt for sidste \xE6ndring", "Tid f\xF6r senaste \xE4ndring", "Heure de derni\xE8re modification",
                     "\xC8" "as posledn\xED zm\xECny"));
    menu.AddItem(_7_("Pagenumber", "Seitenzahl", "Paginanummer", "Sidenummer", "Sidnummer", "Num\xE9ro de page",
                     "\xC8\xEDslo str\xE1nky"));
    menu.AddItem(_7_("Total pages", "Seitenanzahl", "Aantal pagina's", "Antal sider", "Antal sidor", "Nombre de pages",
                     "Po\xE8" "et stran"));
    menu.AddItem(_7_("Filename", "Dateiname", "Bestandsnaam", "Filnavn", "Filnamn", "Nom du fichier", "N\xE1zev souboru"));
    menu.AddItem(_7_("Filename (incl. Path)", "Dateiname (mit Pfad)", "Bestandsnaam (met pad)", "Filnavn (med sti)",
                     "Filnamn (med s\xF6kv\xE4g)", "Nom du fichier (avec chemin)", "N\xE1zev souboru (s cestou)"));
    const int chosen = ShowPopupMenu(WidgetOf(GetItem(button)), menu, 0);
    return chosen >= 1 && chosen <= 6 ? chosen - 1 : -1;
}

bool DlgLayout::OnInitDialog()
{
    BeginLayout();
    {
        BeginNestedBox();
        BoxScope nested(*this);
        ovTabControl* tabs = AddTabControl("tc", "", {});
        TabPageBuilder pages(*this, tabs);
        BeginZBox(10, 10);
        BoxScope pageBox(*this);
        pages.AddPage("Format");
        {
            BeginHBox(10, 10);
            BoxScope format(*this);
            {
                BeginGroupVBox(_7_("Sheetsize (mm)", "Blattgr\xF6\xDF" "e (mm)", "Papierformaat (mm)", "Arkst\xF8rrelse (mm)",
                                   "Arkstorlek (mm)", "Taille de la feuille (mm)", "Velikost listu (mm)"),
                               {0, 1, 0, 1});
                DoubleBoxScope sheet(*this);
                {
                    BeginGridBox(4, 10, 0);
                    BoxScope grid(*this);
                    AddStatic("", _7_("Width", "Breite", "Breedte", "Bredde", "Bredd", "Largeur", "\x8A\xED\xF8ka"), {});
                    AddEdit("w", "", {50, 1, 21, 0});
                    AddSpinButtons("w+", "w-", kLayoutSpin);
                    AddStatic("", MillimetreText(), {});
                    AddStatic("", _7_("Height", "H\xF6he", "Hoogte", "H\xF8jde", "H\xF6jd", "Hauteur", "V\xFD\x9Aka"), {});
                    AddEdit("h", "", {50, 1, 21, 0});
                    AddSpinButtons("h+", "h-", kLayoutSpin);
                    AddStatic("", MillimetreText(), {});
                }
                AddSpace(8, 0);
                AddStatic("frm", "xxxxxxxxxxxxxxx", {0, 1, 0, 0}, 0x1 /* centred */);
                AddSpace(8, 0);
                BeginGridBox(2, 10, 0);
                BoxScope formats(*this);
                for (int i = 0; i < kPaperFormatCount; ++i)
                    AddButton(GetPaperFormat(i).control, GetPaperFormatName(i), {80, 1, 25, 0});
            }
            AddSpace(10, 0);
            {
                BeginGroupVBox(_7_("Borders", "R\xE4nder", "Marges", "Margener", "Marginaler", "Marges", "Okraje"),
                               {0, 1, 0, 1});
                DoubleBoxScope borders(*this);
                {
                    BeginGridBox(4, 10, 0);
                    BoxScope grid(*this);
                    const char* left = _7_("Left  ", "Links  ", "Links  ", "Venstre  ", "V\xE4nster  ", "Gauche  ", "Vlevo  ");
                    const char* right = _7_("Right ", "Rechts ", "Rechts ", "H\xF8jre ", "H\xF6ger ", "Droite ", "Vpravo ");
                    const char* top = _7_("Top", "Oben", "Boven", "Top", "Topp", "Haut", "Naho\xF8" "e");
                    const char* bottom = _7_("Bottom", "Unten", "Onder", "Bund", "Botten", "Bas", "Dole");
                    const char* rows[4][3] = {{"mrg1", "rl", left}, {"mrg2", "rr", right}, {"", "rt", top}, {"", "rb", bottom}};
                    for (const auto& row : rows) {
                        AddStatic(row[0], row[2], {kLayoutSideLabelWidth, 0, 0, 0});
                        AddEdit(row[1], "", {50, 1, 21, 0});
                        AddSpinButtons(std::string(row[1]) + "+", std::string(row[1]) + "-", kLayoutSpin);
                        AddStatic("", MillimetreText(), {});
                    }
                }
                AddSpace(14, 0);
                AddCheckbox("symm", _7_("Symmetric layout", "Symmetrisches Layout", "Symmetrische opmaak",
                                        "Symmetrisk layout", "Symmetrisk layout", "Mise en page sym\xE9trique",
                                        "Symetrick\xE9 rozvr\x9E" "en\xED"),
                            {});
            }
        }
        pages.AddPage(_7_("Header/Footer", "Kopf-/Fu\xDFzeile", "Kop-/voettekst", "Sidehoved/-fod", "Sidhuvud/-fot",
                          "En-t\xEAte/pied de page", "Z\xE1hlav\xED/z\xE1pat\xED"));
        {
            BeginVBox(10, 10);
            BoxScope texts(*this);
            const char* distance = _7_("Distance to page-area (mm) ", "Abstand zum Satzspiegel (mm) ",
                                       "Afstand tot zetspiegel (mm) ", "Afstand til satsflade (mm) ",
                                       "Avst\xE5nd till satsyta (mm) ", "Distance \xE0 la zone de texte (mm) ",
                                       "Vzd\xE1lenost od sazebn\xED plochy (mm) ");
            ovBitmap insert;
            insert.Load("Dreieck-Rechts-sw4.bmp");
            const char* font = _7_("Font", "Schrift", "Lettertype", "Skrift", "Typsnitt", "Police", "P\xEDsmo");
            for (int block = 0; block < 2; ++block) {
                BeginGroupVBox(block == 0 ? _7_("Header", "Kopfzeile", "Koptekst", "Sidehoved", "Sidhuvud", "En-t\xEAte",
                                                "Z\xE1hlav\xED")
                                          : _7_("Footer", "Fu\xDFzeile", "Voettekst", "Sidefod", "Sidfot", "Pied de page",
                                                "Z\xE1pat\xED"),
                               {0, 1, 0, 0});
                DoubleBoxScope group(*this);
                {
                    BeginGridBox(3, 10, 0);
                    BoxScope grid(*this);
                    if (auto* g = dynamic_cast<GridBox*>(Innermost()))
                        g->SetColumnGap(10);
                    const char* sides[3] = {_7_("Left", "Links", "Links", "Venstre", "V\xE4nster", "Gauche", "Vlevo"),
                                            _7_("Center", "Mitte", "Midden", "Midte", "Mitten", "Centre", "St\xF8" "ed"),
                                            _7_("Right", "Rechts", "Rechts", "H\xF8jre", "H\xF6ger", "Droite", "Vpravo")};
                    for (int side = 0; side < 3; ++side) {
                        const std::string field = kLayoutTextFields[block * 3 + side];
                        // Wide enough for "Inner" and "Outer", which replace the words.
                        AddStatic("l" + field, sides[side], {kLayoutSideLabelWidth, 0, 0, 0});
                        AddEdit(field, "", {260, 1, 21, 0}, ES_AUTOHSCROLL);
                        AddImageButton("bt" + field, insert, {21, 0, 21, 0});
                    }
                }
                AddSpace(5, 0);
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddLabeledEdit(block == 0 ? "DistHd" : "DistFt", distance, 30, 0);
                AddSpace(0, 1);
                AddButton(block == 0 ? "stylehd" : "styleft", font, {70, 0, 25, 0});
            }
            AddSpace(5, 0);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddLabeledEdit("omit", _7_("No header/footer on these pages: ", "Keine Kopf-/Fu\xDFzeile auf diesen Seiten: ",
                                           "Geen kop-/voettekst op deze pagina's: ", "Intet sidehoved/-fod p\xE5 disse sider: ",
                                           "Inget sidhuvud/-fot p\xE5 dessa sidor: ",
                                           "Pas d'en-t\xEAte/pied de page sur ces pages : ",
                                           "Bez z\xE1hlav\xED/z\xE1pat\xED na t\xEC" "chto stran\xE1" "ch: "),
                               50, 1);
            }
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddLabeledEdit("pnstart", _7_("Start pagenumbers at: ", "Seitenzahlen beginnen bei: ",
                                          "Paginanummers beginnen bij: ", "Sidenumre begynder ved: ",
                                          "Sidnummer b\xF6rjar vid: ", "Num\xE9roter les pages \xE0 partir de : ",
                                          "\xC8\xEDslov\xE1n\xED stran od: "),
                           50, 0);
        }
    }
    EndLayout();
    const bool ok = ovDialog::OnInitDialog();
    const bool styles = g_layoutStyleEditor != nullptr;
    EnableWindow(GetItem("stylehd"), styles);
    EnableWindow(GetItem("styleft"), styles);
    Refresh();
    const int tab = _tab >= 0 ? std::min(_tab, 1) : g_layoutTab;
    if (auto* tabs = dynamic_cast<ovTabControl*>(GetControl("tc"))) {
        OnTabChanging(tabs->GetId());
        tabs->SetCurSel(tab);
        OnTabChanged(tabs->GetId());
    }
    return ok;
}

void DlgLayout::DataExchange()
{
    if (_exchangeMode == 1) {
        std::vector<int> shown;
        for (int page : _page.emptyStylePages)
            shown.push_back(page + 1);
        std::string omitted = Join(shown, ',');
        ExchangeString("omit", omitted, 1);
    } else if (_exchangeMode == 2) {
        _page.emptyStylePages = ParseOmittedPages(GetWindowText(GetItem("omit")));
    }
    ExchangeInt("pnstart", _page.pageNumberStart);
    ExchangeHundredths("rl", _page.leftMargin);
    ExchangeHundredths("rr", _page.rightMargin);
    ExchangeHundredths("rt", _page.topMargin);
    ExchangeHundredths("rb", _page.bottomMargin);
    ExchangeHundredths("w", _page.width);
    ExchangeHundredths("h", _page.height);
    int symmetric = _page.symmetricLayout ? 1 : 0;
    ExchangeCheck("symm", symmetric);
    _page.symmetricLayout = symmetric != 0;
    std::string* texts[6] = {&_page.headerL, &_page.headerC, &_page.headerR,
                             &_page.footerL, &_page.footerC, &_page.footerR};
    for (int i = 0; i < 6; ++i) {
        std::string shown = ShownText(*texts[i]);
        ExchangeString(kLayoutTextFields[i], shown);
        if (_exchangeMode == 2)
            *texts[i] = StoredText(shown);
    }
    ExchangeHundredths("DistHd", _page.headerDistance);
    ExchangeHundredths("DistFt", _page.footerDistance);
    if (_exchangeMode == 2)
        StoreIntoDocument();
}

void DlgLayout::StoreIntoDocument()
{
    DocUndoStep(_doc,
                _7_("Change page-layout", "Seitenlayout \xE4ndern", "Paginalay-out wijzigen", "\xC6ndre sidelayout",
                    "\xC4ndra sidlayout", "Modifier la mise en page", "Zm\xECnit rozvr\x9E" "en\xED str\xE1nky"),
                [this] {
                    _doc._pageLayout = _page;
                    _doc.CalcPrintableArea();
                    if (_doc.GetTypeAreaWidth() == _printableWidth && _doc._printableHeight == _printableHeight) {
                        _doc.NotifyDocChanged();
                    } else {
                        _doc.BroadcastPageFormat();
                        _doc.Reformat();
                    }
                });
}

void DlgLayout::Spin(const std::string& field, int step)
{
    int value = 0;
    ExchangeInt(field, value, 2);
    value = std::max(1, value + step);
    ExchangeInt(field, value, 1);
}

void DlgLayout::Refresh()
{
    int width = 0, height = 0;
    ExchangeHundredths("w", width, 2);
    ExchangeHundredths("h", height, 2);
    SetWindowText(GetItem("frm"), GetPaperFormatName(FindPaperFormat(width, height)));
    const bool symmetric = IsDlgButtonChecked(_window.Handle(), GetId("symm")) == BST_CHECKED;
    const char* left = symmetric ? _7_("Inner", "Innen", "Binnen", "Inderst", "Inre", "Int\xE9rieur", "Vnit\xF8n\xED")
                                 : _7_("Left", "Links", "Links", "Venstre", "V\xE4nster", "Gauche", "Vlevo");
    const char* right = symmetric ? _7_("Outer", "Au\xDF" "en", "Buiten", "Yderst", "Yttre", "Ext\xE9rieur", "Vn\xECj\x9A\xED")
                                  : _7_("Right", "Rechts", "Rechts", "H\xF8jre", "H\xF6ger", "Droite", "Vpravo");
    for (const char* name : {"mrg1", "lLHd", "lLFt"})
        SetWindowText(GetItem(name), left);
    for (const char* name : {"mrg2", "lRHd", "lRFt"})
        SetWindowText(GetItem(name), right);
}

bool DlgLayout::OnCommand(int id, int notifyCode)
{
    bool handled = false;
    for (int i = 0; i < kPaperFormatCount && !handled; ++i)
        if (id == GetId(GetPaperFormat(i).control) && notifyCode == BN_CLICKED) {
            int width = GetPaperFormat(i).width, height = GetPaperFormat(i).height;
            ExchangeHundredths("w", width, 1);
            ExchangeHundredths("h", height, 1);
            handled = true;
        }
    for (const char* field : {"w", "h", "rl", "rr", "rt", "rb"}) {
        if (handled)
            break;
        if (id == GetId(std::string(field) + "+") && notifyCode == BN_CLICKED) {
            Spin(field, 1);
            handled = true;
        } else if (id == GetId(std::string(field) + "-") && notifyCode == BN_CLICKED) {
            Spin(field, -1);
            handled = true;
        }
    }
    for (const char* field : kLayoutTextFields) {
        if (handled)
            break;
        if (id != GetId(std::string("bt") + field) || notifyCode != BN_CLICKED)
            continue;
        handled = true;
        auto* edit = dynamic_cast<ovEdit*>(GetControl(field));
        const int start = edit ? edit->GetSelectionStart() : 0;
        const int chosen = ChoosePlaceholder(std::string("bt") + field);
        if (edit && chosen >= 0)
            edit->ReplaceSelection(kLayoutPlaceholders[chosen]);
        else if (edit)
            edit->SetCaret(start);
        SetFocus(GetItem(field));
    }
    if (!handled && (id == GetId("stylehd") || id == GetId("styleft")) && notifyCode == BN_CLICKED) {
        handled = true;
        if (g_layoutStyleEditor && g_layoutStyleEditor(_doc, id == GetId("stylehd") ? 6 : 7))
            _doc.NotifyDocChanged();
    }
    if (id == IDOK || id == IDCANCEL)
        if (auto* tabs = dynamic_cast<ovTabControl*>(GetControl("tc")))
            g_layoutTab = std::max(0, tabs->GetCurSel());
    if (!_initialising)
        Refresh();
    if (handled)
        return true;
    return ovDialog::OnCommand(id, notifyCode);
}
