// ViewDialogs.cpp: the page view and grid dialogs.
#include "dialogs/ViewDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"

namespace {

ovWindow ViewDialogOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

// A grid spacing of nothing would put every point on one place.
constexpr int kGridDefaultSpacing = 500;

} // namespace

DlgBookView::DlgBookView()
{
    Init(_7_("Pageview settings", "Einstellungen der Seitenansicht", "", "", "", "", ""));
}

bool DlgBookView::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupVBox(_7_("Score-Sheets", "Notenbl\xE4tter", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddGroupRadio("bg", _7_("use paper-bitmap", "Papierstruktur verwenden", "", "", "", "", ""), {});
        AddSpace(5, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddGroupRadio("bg", _7_("paper color", "Papierfarbe", "", "", "", "", ""), {});
        AddSpace(10, 0);
        AddColorButton("pcol", "", {20, 0, 20, 0});
        AddSpace(0, 1);
    }
    AddSpace(10, 0);
    {
        BeginGroupHBox(_7_("Window", "Fenster", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddStatic("", _7_("Backgroundcolor", "Hintergrundfarbe", "", "", "", "", ""), {});
        AddSpace(10, 0);
        AddColorButton("bcol", "", {20, 0, 20, 0});
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgBookView::DataExchange()
{
    COLORREF client = static_cast<COLORREF>(AppSettings::_clientColor);
    COLORREF paper = static_cast<COLORREF>(AppSettings::_paperColor);
    ExchangeColor("bcol", client);
    ExchangeColor("pcol", paper);
    if (_exchangeMode == 1) {
        SetGroupSelection("bg", AppSettings::_usePaperBitmap ? 0 : 1);
    } else if (_exchangeMode == 2) {
        AppSettings::_clientColor = static_cast<int>(client);
        AppSettings::_paperColor = static_cast<int>(paper);
        AppSettings::_usePaperBitmap = GetGroupSelection("bg") == 0;
    }
}

bool RunBookViewDialog()
{
    DlgBookView dialog;
    return dialog.DoModal(ViewDialogOwner()) == 1;
}

DlgGrid::DlgGrid(Doc& doc) : _doc(doc)
{
    _resizable = true;
    Init(_7_("Setup grid", "Hilfsgitter einstellen", "", "", "", "", ""));
}

bool DlgGrid::OnInitDialog()
{
    const SizeSpec wide{0, 1, 0, 0};
    const char* active = _7_("active", "aktiv", "", "", "", "", "");
    BeginLayout();
    {
        BeginGroupVBox(_7_("Local staffgrid", "Lokales Systemgitter", "", "", "", "", ""), wide);
        DoubleBoxScope group(*this);
        AddCheckbox("act2", active, {});
        AddSpace(5, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(20, 0);
        BeginVBox(10, 10);
        BoxScope column(*this);
        AddGroupRadios("hsp", std::string(_7_("halfspaced", "halber Abstand", "", "", "", "", "")) + "|" +
                                  _7_("wholespaced", "ganzer Abstand", "", "", "", "", ""),
                       {});
    }
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Global pagegrid", "Globales Seitengitter", "", "", "", "", ""), wide);
        DoubleBoxScope group(*this);
        AddCheckbox("act1", active, {});
        AddSpace(10, 0);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            {
                BeginGroupVBox(_7_("Display", "Anzeige", "", "", "", "", ""), wide);
                DoubleBoxScope display(*this);
                AddGroupRadios("dis", std::string(_7_("Lines", "Linien", "", "", "", "", "")) + "|" +
                                          _7_("Dots", "Punkte", "", "", "", "", ""),
                               {});
            }
            AddSpace(10, 0);
            BeginGroupVBox(_7_("Origin", "Ursprung", "", "", "", "", ""), wide);
            DoubleBoxScope origin(*this);
            AddGroupRadios("ori", std::string(_7_("Typearea", "Satzspiegel", "", "", "", "", "")) + "|" +
                                      _7_("Page (topleft)", "Seite (oben links)", "", "", "", "", ""),
                           {});
        }
        AddSpace(10, 0);
        {
            BeginGroupVBox(_7_("Grid-width", "Gitterweite", "", "", "", "", ""), wide);
            DoubleBoxScope width(*this);
            BeginGridBox(3, 10, 0);
            BoxScope grid(*this);
            AddStatic("", _7_("horizontal", "horizontal", "", "", "", "", ""), {});
            AddEdit("dx", "", {40, 1, 21, 0});
            AddStatic("", "mm", {});
            AddStatic("", _7_("vertical", "vertikal", "", "", "", "", ""), {});
            AddEdit("dy", "", {40, 1, 21, 0});
            AddStatic("", "mm", {});
        }
        AddCheckbox("overlay", _7_("draw in foreground", "im Vordergrund zeichnen", "", "", "", "", ""), {});
    }
    AddSpace(10, 0);
    AddCheckbox("fkrz", _7_("Show crosshairs when moving symbols", "Fadenkreuz beim Verschieben von Symbolen zeigen", "",
                            "", "", "", ""),
                {});
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgGrid::DataExchange()
{
    PageGrid& page = _doc._pageGrid;
    StaffGrid& staff = _doc._staffGrid;
    int pageOn = page.visible ? 1 : 0, staffOn = staff.visible ? 1 : 0, cross = AppSettings::_showHairCross ? 1 : 0;
    ExchangeCheck("act1", pageOn);
    ExchangeCheck("act2", staffOn);
    ExchangeCheck("fkrz", cross);
    int dx = page.delta.x, dy = page.delta.y;
    int overlay = AppSettings::_overlayGrid ? 1 : 0;
    if (_exchangeMode == 1) {
        SetGroupSelection("dis", page.type == 0 ? 0 : 1);
        SetGroupSelection("ori", page.origintype == PageGrid::kPaperCorner ? 1 : 0);
        SetGroupSelection("hsp", staff.halfspace ? 0 : 1);
    }
    ExchangeHundredths("dx", dx);
    ExchangeHundredths("dy", dy);
    ExchangeCheck("overlay", overlay);
    if (_exchangeMode != 2)
        return;
    page.visible = pageOn != 0;
    page.active = page.visible;
    staff.visible = staffOn != 0;
    staff.active = staff.visible;
    AppSettings::_showHairCross = cross != 0;
    if (GetGroupSelection("dis") >= 0)
        page.type = static_cast<char>(GetGroupSelection("dis"));
    if (GetGroupSelection("ori") >= 0)
        page.origintype = GetGroupSelection("ori") == 1 ? PageGrid::kPaperCorner : PageGrid::kMarginCorner;
    staff.halfspace = GetGroupSelection("hsp") != 1;
    page.delta.x = dx < 1 ? kGridDefaultSpacing : dx;
    page.delta.y = dy < 1 ? kGridDefaultSpacing : dy;
    AppSettings::_overlayGrid = overlay != 0;
}

DlgVoiceColor::DlgVoiceColor()
{
    // The title is the same in every language.
    Init("Stimmenfarben");
}

bool DlgVoiceColor::OnInitDialog()
{
    BeginLayout();
    AddSpace(200, 0);
    EndLayout();
    return ovDialog::OnInitDialog();
}

int RunGridDialog(Doc& doc)
{
    CommandHolder holder;
    holder.BeginDocWrap(&doc, _7_("Setup grid", "Hilfsgitter einstellen", "", "", "", "", ""));
    DlgGrid dialog(doc);
    const int result = dialog.DoModal(ViewDialogOwner());
    if (result == 1)
        holder.Finish();
    else
        holder.Discard();
    return result;
}
