// EngravingOptionsDialog.cpp: the engraving options dialog.
#include "dialogs/EngravingOptionsDialog.h"

#include "Lib/FontChooser.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/ovMenu.h"
#include "commands/selection/AnchorCommands.h"
#include "commands/selection/PieceCommands.h"
#include "core/app/AppSettings.h"
#include "core/app/Ini.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/ChordMetric.h"
#include "platform/UiServices.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

int g_engravingPage = 0;

// Staff heights outside this range typed into the fields are not taken.
constexpr int kEngravingLowestHeight = 221;
constexpr int kEngravingHighestHeight = 7999;
// The text style of the staff names, in display order.
constexpr int kEngravingNameStyle = 12;

const SizeSpec kEngravingSpin{16, 0, 10, 0};

const char* const kEngravingMajorForms[8] = {"Cmaj7", "C maj7 (raised)", "Cj7", "C j7 (raised)",
                                             "C tri7", "C tri7 (raised)", "C tri", "C tri (raised)"};
const char* const kEngravingDimForms[8] = {"Cdim", "C dim (raised)", "Cdim7", "C dim7 (raised)",
                                           "C\xB0" "7", "C \xB0" "7 (raised)", "C\xB0", "C \xB0 (raised)"};

bool EngravingScriptPagesOn()
{
    int version20 = 0;
    SetIniSection("UpdateSwitch");
    IniReadIntDefault("version20", 0, version20);
    ResetIniSection();
    return version20 != 0;
}

int ClampIndex(int value, int count)
{
    return std::clamp(value, 0, count - 1);
}

} // namespace

int DlgEngravingOptions::RememberedPage()
{
    return g_engravingPage;
}

void DlgEngravingOptions::ForgetRememberedPage()
{
    g_engravingPage = 0;
}

std::string DlgEngravingOptions::ChordFormText(bool major, int index)
{
    index = ClampIndex(index, 8);
    return major ? kEngravingMajorForms[index] : kEngravingDimForms[index];
}

int DlgEngravingOptions::StepStaffHeight(int hundredths, bool up, bool fine)
{
    if (fine)
        return hundredths + (up ? 10 : -10);
    const int next = up ? StaffSizeStepUp(hundredths) : StaffSizeStepDown(hundredths);
    if (next < 0)
        ReportProblem("%s", up ? _7_("Maximal staff size reached", "Maximale Systemgr\xF6\xDF" "e erreicht", "", "", "",
                                     "", "")
                               : _7_("Minimal staff size reached", "Minimale Systemgr\xF6\xDF" "e erreicht", "", "", "",
                                     "", ""));
    return next;
}

DlgEngravingOptions::DlgEngravingOptions(Piece& piece, int page) : _piece(piece)
{
    if (page >= 0)
        g_engravingPage = page;
    _withScriptPages = EngravingScriptPagesOn();
    _resizable = true;
    LoadSpinBitmaps();
    SetHelpTopic("Dialog Notensatz-Optionen");
    const bool several = piece._pDoc && piece._pDoc->NumPieces() >= 2;
    Init(several ? _7_("Engraving options for active piece", "Notensatz-Optionen f\xFCr aktives St\xFC" "ck", "", "", "",
                       "", "")
                 : _7_("Engraving options", "Notensatz-Optionen", "", "", "", "", ""));
}

int DlgEngravingOptions::ChooseChordForm(const std::string& button, bool major, int current)
{
    (void)current;
    PopupMenuBuilder menu;
    for (int i = 0; i < 8; ++i)
        menu.AddItem(ChordFormText(major, i));
    const int chosen = ShowPopupMenu(WidgetOf(GetItem(button)), menu, 0);
    return chosen >= 1 && chosen <= 8 ? chosen - 1 : -1;
}

bool DlgEngravingOptions::OnInitDialog()
{
    BeginLayout();
    {
        MarginScope frame(*this, 5, 5);
        AddListBox("page", "", {140, 0, 80, 10}, LBS_NOTIFY);
        AddSpace(20, 0);
        BeginZBox(10, 10);
        BoxScope pages(*this);
        BuildPages();
    }
    EndLayout();
    if (auto* minbars = dynamic_cast<ovComboBox1*>(GetControl("minbars"))) {
        minbars->AddString("1");
        minbars->AddString("2");
    }
    const bool ok = ovDialog::OnInitDialog();
    ShowPage(g_engravingPage);
    return ok;
}

void DlgEngravingOptions::BuildPages()
{
    // A group takes a share of the page's height, so that its title stays above its controls.
    const SizeSpec wide{0, 1, 0, 1};
    auto* pageList = dynamic_cast<ovListBox*>(GetControl("page"));
    // Each page is one box of the page box: its name in the list, a heading.
    auto beginPage = [&](const char* listName, const char* heading) {
        pageList->AddString(listName);
        BeginVBox(10, 10);
        AddInfoButton("", heading, {50, 10, 20, 0}, 0);
        AddSpace(8, 0);
    };
    auto endPage = [&] {
        AddSpace(0, 1);
        EndBox();
    };
    const char* noDisplay = _7_("no display", "keine Anzeige", "", "", "", "", "");
    const char* firstLine = _7_("display in first line", "in erster Zeile anzeigen", "", "", "", "", "");
    const char* eachLine = _7_("display in each line", "in jeder Zeile anzeigen", "", "", "", "", "");

    // 0: staff heights
    {
        const char* staves = _7_("Staves", "Systeme", "", "", "", "", "");
        beginPage(staves, staves);
        BeginGridBox(4, 10, 0);
        BoxScope grid(*this);
        const struct
        {
            const char* field;
            const char* label;
        } rows[2] = {{"hnormal", _7_("Normal staffheight", "Normale Systemh\xF6he", "", "", "", "", "")},
                     {"hsmall", _7_("Small staffheight", "Kleine Systemh\xF6he", "", "", "", "", "")}};
        for (const auto& row : rows) {
            AddStatic("", row.label, {});
            AddEdit(row.field, "", {40, 0, 21, 0});
            AddSpinButtons(std::string(row.field) + "+", std::string(row.field) + "-", kEngravingSpin);
            AddStatic("", "mm", {});
        }
    }
    endPage();
    // 1: clef, meter, key signature
    {
        beginPage(_7_("Clef,Meter,Key-Sig.", "Schl\xFCssel,Takt,Vorz.", "", "", "", "", ""),
                  _7_("Clef,Meter,Key-Sig.", "Schl\xFCssel,Takt,Vorz.", "", "", "", "", ""));
        {
            BeginGroupHBox(_7_("Display Clef and Meter and Key-Signature", "Anzeige von Schl\xFCssel, Taktart und Vorzeichen",
                               "", "", "", "", ""),
                           wide);
            DoubleBoxScope group(*this);
            const std::string each = std::string(eachLine) + " (*)";
            const std::string first = std::string(firstLine) + " (*)";
            {
                BeginVBox(10, 10);
                BoxScope column(*this);
                AddStatic("", _7_("Clef", "Schl\xFCssel", "", "", "", "", ""), {});
                AddRadioGroup("showclef", std::string(noDisplay) + "|" + firstLine + "|" + each, {});
            }
            AddSpace(10, 0);
            {
                BeginVBox(10, 10);
                BoxScope column(*this);
                AddStatic("", _7_("Time-signature", "Taktart", "", "", "", "", ""), {});
                AddRadioGroup("showmeter",
                              std::string(noDisplay) + "|" + first + "|" + eachLine + "|" +
                                  _7_("display in each bar", "in jedem Takt anzeigen", "", "", "", "", ""),
                              {});
            }
            AddSpace(10, 0);
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddStatic("", _7_("Key-Signature", "Vorzeichen", "", "", "", "", ""), {});
            AddRadioGroup("showkey", std::string(noDisplay) + "|" + firstLine + "|" + each, {});
        }
        AddSpace(8, 0);
        AddStatic("", _7_("Normal settings are marked by (*)", "Normale Einstellungen sind mit (*) markiert", "", "", "", "",
                          ""),
                  {});
    }
    endPage();
    // 2: initial barline
    {
        beginPage(_7_("Barline", "Taktstrich", "", "", "", "", ""),
                  _7_("Initial barline", "Anfangstaktstrich", "", "", "", "", ""));
        AddStatic("", _7_("Initial barline:", "Anfangstaktstrich:", "", "", "", "", ""), {});
        AddRadioGroup("ibl",
                      std::string(_7_("draw, if more than one staff", "zeichnen, wenn mehr als ein System", "", "", "", "",
                                      "")) +
                          "|" + _7_("draw always", "immer zeichnen", "", "", "", "", "") + "|" +
                          _7_("draw never", "nie zeichnen", "", "", "", "", ""),
                      {});
    }
    endPage();
    // 3: staff names
    {
        beginPage(_7_("Partnames", "Stimmennamen", "", "", "", "", ""),
                  _7_("Display partnames", "Anzeige der Stimmennamen", "", "", "", "", ""));
        const std::string names = std::string(noDisplay) + "|" + _7_("abbreviated", "abgek\xFCrzt", "", "", "", "", "") +
                                  "|" + _7_("full name", "voller Name", "", "", "", "", "");
        {
            BeginHBox(10, 10);
            BoxScope columns(*this);
            {
                BeginVBox(10, 10);
                BoxScope column(*this);
                AddStatic("", _7_("First system:", "Erste Akkolade:", "", "", "", "", ""), {});
                AddRadioGroup("name1", names, {});
            }
            AddSpace(20, 0);
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddStatic("", _7_("Other systems:", "Weitere Akkoladen:", "", "", "", "", ""), {});
            AddRadioGroup("name2", names, {});
        }
        AddSpace(10, 0);
        AddStatic("", _7_("Relative adjustment", "Ausrichtung", "", "", "", "", ""), {});
        AddRadioGroup("cnt",
                      std::string(_7_("left aligned", "linksb\xFCndig", "", "", "", "", "")) + "|" +
                          _7_("centered", "zentriert", "", "", "", "", "") + "|" +
                          _7_("right aligned", "rechtsb\xFCndig", "", "", "", "", ""),
                      {});
        AddSpace(20, 0);
        AddCheckbox("autoind", _7_("Set indentation as needed", "Einzug nach Bedarf setzen", "", "", "", "", ""), {});
    }
    endPage();
    // 4: empty staves
    {
        const char* empty = _7_("Empty staves", "Leere Systeme", "", "", "", "", "");
        beginPage(empty, empty);
        {
            BeginGroupVBox(_7_("Printing of empty staves", "Drucken leerer Systeme", "", "", "", "", ""), wide);
            DoubleBoxScope group(*this);
            AddRadioGroup("suppress",
                          std::string(_7_("never hide", "nie ausblenden", "", "", "", "", "")) + "|" +
                              _7_("hide except in first system", "ausblenden au\xDF" "er in erster Akkolade", "", "", "",
                                  "", "") +
                              "|" + _7_("always hide", "immer ausblenden", "", "", "", "", ""),
                          {});
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddSpace(20, 0);
                AddLabeledEdit("except", _7_("Excepted bars:", "Ausgenommene Takte:", "", "", "", "", ""), 120, 1,
                               ES_AUTOHSCROLL);
            }
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddSpace(20, 0);
            AddStatic("", _7_("(Staves which include these bars are always visible)",
                              "(Systeme mit diesen Takten sind immer sichtbar)", "", "", "", "", ""),
                      {});
        }
        AddSpace(10, 0);
        BeginGroupVBox(_7_("System separator", "Akkoladentrenner", "", "", "", "", ""), wide);
        DoubleBoxScope group(*this);
        AddRadioGroup("separator",
                      std::string(_7_("don't show", "nicht zeigen", "", "", "", "", "")) + "|" +
                          _7_("show, if indent equal", "zeigen, wenn Einzug gleich", "", "", "", "", "") + "|" +
                          _7_("always show", "immer zeigen", "", "", "", "", ""),
                      {});
    }
    endPage();
    // 5: rests
    {
        const char* rests = _7_("Rests", "Pausen", "", "", "", "", "");
        beginPage(rests, rests);
        {
            BeginGroupVBox(_7_("Multibar-Rests", "Mehrtaktpausen", "", "", "", "", ""), wide);
            DoubleBoxScope group(*this);
            AddCheckbox("oldstyle", _7_("Old style (up to 9 bars)", "Alter Stil (bis 9 Takte)", "", "", "", "", ""), {});
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddSpace(10, 0);
            AddStatic("", _7_("if at least ", "wenn mindestens ", "", "", "", "", ""), {});
            AddComboEdit("minbars", "", {45, 0, 150, 0});
            AddStatic("", _7_(" bars", " Takte", "", "", "", "", ""), {});
        }
        AddSpace(10, 0);
        BeginGroupVBox(_7_("Rests in polyphonic staves", "Pausen in mehrstimmigen Systemen", "", "", "", "", ""), wide);
        DoubleBoxScope group(*this);
        AddCheckbox("restjoin",
                    _7_("join rests if equal duration", "Pausen gleicher Dauer zusammenfassen", "", "", "", "", ""), {});
    }
    endPage();
    // 6: chord symbols
    {
        // Groups side by side take the row's height, so that each title stays above its controls.
        const SizeSpec tall{0, 1, 0, 1};
        beginPage(_7_("Chordsymbols", "Akkordsymbole", "", "", "", "", ""),
                  _7_("Chordsymbols", "Akkordsymbole", "", "", "", "", ""));
        {
            BeginGroupVBox(_7_("Display of index-symbols:", "Anzeige der Index-Symbole:", "", "", "", "", ""), wide);
            DoubleBoxScope group(*this);
            {
                BeginGridBox(3, 10, 0);
                BoxScope grid(*this);
                AddStatic("", _7_("Vertical position", "Vertikale Position", "", "", "", "", ""), {});
                AddEdit("idxh", "", {40, 0, 21, 0});
                AddStatic("", _7_(" % shifted up", " % nach oben verschoben", "", "", "", "", ""), {});
                AddStatic("", _7_("Symbol size", "Symbolgr\xF6\xDF" "e", "", "", "", "", ""), {});
                AddEdit("idxy", "", {40, 0, 21, 0});
                AddStatic("", " %", {});
            }
            AddStatic("", _7_("           (relative to main character height)",
                              "           (relativ zur H\xF6he des Hauptzeichens)", "", "", "", "", ""),
                      {});
        }
        AddSpace(10, 0);
        AddButton("chordfont", _7_("Font", "Schrift", "", "", "", "", ""), {70, 0, 25, 0});
        AddSpace(10, 0);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            {
                BeginGroupVBox(_7_("Symbols for sharp and flat:", "Symbole f\xFCr Kreuz und B:", "", "", "", "", ""),
                               tall);
                DoubleBoxScope group(*this);
                AddRadioGroup("letters",
                              std::string(_7_("Use textfont", "Textschrift verwenden", "", "", "", "", "")) + "|" +
                                  _7_("Use musicfont", "Notenschrift verwenden", "", "", "", "", ""),
                              {});
            }
            AddSpace(10, 0);
            BeginGroupVBox(_7_("Display of H and B", "Anzeige von H und B", "", "", "", "", ""), tall);
            DoubleBoxScope group(*this);
            AddRadioGroup("german",
                          std::string(_7_("english (B and Bb)", "englisch (B und Bb)", "", "", "", "", "")) + "|" +
                              _7_("german (H and B)", "deutsch (H und B)", "", "", "", "", "") + "|" +
                              _7_("mixed (H and Bb)", "gemischt (H und Bb)", "", "", "", "", ""),
                          {});
        }
        AddSpace(10, 0);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            {
                BeginGroupVBox(_7_("Minor-Chords", "Moll-Akkorde", "", "", "", "", ""), tall);
                DoubleBoxScope group(*this);
                AddRadioGroup("minor", "Am|A-|a|am", {});
            }
            AddSpace(10, 0);
            {
                BeginGroupVBox(_7_("Major-Chords", "Dur-Akkorde", "", "", "", "", ""), tall);
                DoubleBoxScope group(*this);
                AddButton("themaj", "", {110, 0, 30, 0});
            }
            AddSpace(10, 0);
            {
                BeginGroupVBox(_7_("Dim-Chords", "Verminderte Akkorde", "", "", "", "", ""), tall);
                DoubleBoxScope group(*this);
                AddButton("thedim", "", {110, 0, 30, 0});
            }
            AddSpace(10, 0);
            BeginGroupVBox(_7_("Half-dim.", "Halbvermindert", "", "", "", "", ""), tall);
            DoubleBoxScope group(*this);
            AddRadioGroup("hdim",
                          std::string("m7b5|") + _7_("Slashed circle", "Durchgestrichener Kreis", "", "", "", "", ""), {});
        }
        AddSpace(10, 0);
        AddCheckbox("minus", _7_("Read - (minus) als m (minor)", "- (Minus) als m (Moll) lesen", "", "", "", "", ""),
                    {});
        AddSpace(10, 0);
        AddCheckbox("hidechords", _7_("Do not print chordsymbols", "Akkordsymbole nicht drucken", "", "", "", "", ""),
                    {});
        AddSpace(10, 0);
        AddCheckbox("chordscentered", _7_("centered symbols", "zentrierte Symbole", "", "", "", "", ""), {});
    }
    endPage();
    // 7: note heads
    {
        const char* heads = _7_("Noteheads", "Notenk\xF6pfe", "", "", "", "", "");
        beginPage(heads, heads);
        BeginGroupVBox(_7_("Handling of colliding heads", "Behandlung kollidierender K\xF6pfe", "", "", "", "", ""), wide);
        DoubleBoxScope group(*this);
        AddRadioGroup("headjoin",
                      std::string(_7_("never join", "nie vereinen", "", "", "", "", "")) + "|" +
                          _7_("join, if same value", "vereinen bei gleichem Wert", "", "", "", "", "") + "|" +
                          _7_("join, if same headsymbol and augmentation",
                              "vereinen bei gleichem Kopf und gleicher Punktierung", "", "", "", "", "") +
                          "|" + _7_("join, if same headsymbol", "vereinen bei gleichem Kopf", "", "", "", "", "") +
                          "|" + _7_("join always", "immer vereinen", "", "", "", "", ""),
                      {});
    }
    endPage();
    // 8: stems
    {
        const char* stems = _7_("Stems", "H\xE4lse", "", "", "", "", "");
        beginPage(stems, stems);
        AddCheckbox("stemdamp",
                    _7_("shorten stems, which point outside the staff", "H\xE4lse verk\xFCrzen, die aus dem System zeigen",
                        "", "", "", "", ""),
                    {});
    }
    endPage();
    // 9: beams over rests
    {
        const char* beams = _7_("Beams", "Balken", "", "", "", "", "");
        beginPage(beams, beams);
        BeginGroupVBox(_7_("Overbeaming of rests", "Balken \xFC" "ber Pausen", "", "", "", "", ""), wide);
        DoubleBoxScope group(*this);
        AddRadioGroup("restbeam",
                      std::string(_7_("No restrictions", "Keine Einschr\xE4nkung", "", "", "", "", "")) + "|" +
                          _7_("only if rest stands between beamed notes",
                              "nur wenn die Pause zwischen Noten des Balkens steht", "", "", "", "", "") +
                          "|" + _7_("no beaming of rests", "Pausen nicht bebalken", "", "", "", "", ""),
                      {});
    }
    endPage();
    // 10: comment
    {
        beginPage(_7_("Kommentar", "Kommentar", "", "", "", "", ""), _7_("Comments", "Kommentare", "", "", "", "", ""));
        AddStatic("", _7_("Comments", "Kommentare", "", "", "", "", ""), {});
        AddEdit("rem", "", {200, 1, 120, 1}, ES_MULTILINE);
    }
    endPage();
    // 11: tempo changes
    {
        beginPage(_7_("Tempowechsel", "Tempowechsel", "", "", "", "", ""),
                  _7_("Tempochanges", "Tempowechsel", "", "", "", "", ""));
        AddButton("deltempo", _7_("Delete all Tempochanges", "Alle Tempowechsel l\xF6schen", "", "", "", "", ""), {});
        AddSpace(6, 0);
        AddStatic("deltempotext", "", {0, 1, 0, 0});
    }
    endPage();
    if (_withScriptPages) {
        beginPage("Script", "Script");
        AddStatic("", "Script", {});
        AddEdit("script", "", {200, 1, 120, 1}, ES_MULTILINE);
        endPage();
        beginPage("Inhaltsverzeichnis", "Inhaltsverzeichnis");
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddLabeledEdit("toc", "Eintrag: ", 200, 1, ES_AUTOHSCROLL);
        }
        endPage();
    }
}

void DlgEngravingOptions::ShowPage(int page)
{
    // A remembered page that the switch of the two last pages took away.
    if (page < 0 || page >= PageCount())
        page = 0;
    _shownPage = page;
    g_engravingPage = page;
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("page")))
        if (list->GetCurSel() != page)
            list->SetCurSel(page);
    if (PageBox())
        PageBox()->ShowPage(page);
}

void DlgEngravingOptions::DataExchange()
{
    Piece& p = _piece;
    if (_exchangeMode == 1) {
        int normal = p._normalStaff, small = p._smallStaff;
        ExchangeHundredths("hnormal", normal);
        ExchangeHundredths("hsmall", small);
        int clef = ClampIndex(p._clefIndication, 3), meter = ClampIndex(p._meterIndication, 4),
            key = ClampIndex(p._keyIndication, 3);
        ExchangeRadio("showclef", clef, 3);
        ExchangeRadio("showmeter", meter, 4);
        ExchangeRadio("showkey", key, 3);
        int barline = ClampIndex(p._initBarline, 3), first = ClampIndex(p._firstName, 3),
            rest = ClampIndex(p._restName, 3);
        ExchangeRadio("ibl", barline, 3);
        ExchangeRadio("name1", first, 3);
        ExchangeRadio("name2", rest, 3);
        int align = p._sysNameAlign == 0 || p._sysNameAlign == 1 ? p._sysNameAlign : 2;
        ExchangeRadio("cnt", align, 3);
        int autoIndent = p._autoIndent ? 1 : 0;
        ExchangeCheck("autoind", autoIndent);
        int hide = ClampIndex(p._hideEmptyLines, 3), separator = ClampIndex(p._systemSeparator, 3);
        ExchangeRadio("suppress", hide, 3);
        ExchangeRadio("separator", separator, 3);
        std::string excepted = p._noSystemOptimisation.ToText(p);
        ExchangeString("except", excepted);
        int oldStyle = p._oldStyleMultiRests ? 1 : 0, joinRests = p._joinRests ? 1 : 0;
        ExchangeCheck("oldstyle", oldStyle);
        SetWindowText(GetItem("minbars"), std::to_string(p._startJoinFrom));
        ExchangeCheck("restjoin", joinRests);
        const ChordMetric& chords = p._chordMetric;
        int raise = static_cast<signed char>(chords._chordindexheight), ratio = chords._chordindexratio;
        ExchangeInt("idxh", raise);
        ExchangeInt("idxy", ratio);
        int letters = chords._chorduseonlyletters ? 0 : 1;
        ExchangeRadio("letters", letters, 2);
        int german = ClampIndex(p._germanNoteNames, 3);
        ExchangeRadio("german", german, 3);
        int minor = ClampIndex(chords._macroStyles.minorStyle, 4), halfDim = ClampIndex(chords._macroStyles.halfDimStyle, 2);
        ExchangeRadio("minor", minor, 4);
        ExchangeRadio("hdim", halfDim, 2);
        _majorForm = ClampIndex(chords._macroStyles.majorStyle, 8);
        _dimForm = ClampIndex(chords._macroStyles.dimStyle, 8);
        SetWindowText(GetItem("themaj"), ChordFormText(true, _majorForm));
        SetWindowText(GetItem("thedim"), ChordFormText(false, _dimForm));
        int minus = AppSettings::_minusasminor ? 1 : 0, hideChords = p._hideChords ? 1 : 0,
            centred = chords._chordcentered == 1 ? 1 : 0;
        ExchangeCheck("minus", minus);
        ExchangeCheck("hidechords", hideChords);
        ExchangeCheck("chordscentered", centred);
        int heads = ClampIndex(p._overlapHeads, 5), shrink = p._shrinkStems ? 1 : 0;
        ExchangeRadio("headjoin", heads, 5);
        ExchangeCheck("stemdamp", shrink);
        int restBeam = p.NumStaves() > 0 ? ClampIndex(p.GetStaff(0)->_restBeaming, 3) : 1;
        ExchangeRadio("restbeam", restBeam, 3);
        std::string comment = p._comment, script = p._script, toc = p._tocEntry;
        ExchangeString("rem", comment);
        if (_withScriptPages) {
            ExchangeString("script", script);
            ExchangeString("toc", toc);
        }
        if (p._pStyles && p._pStyles->IsValidSlot(TextStyleRef(ChordMetric::kStyleSlot, 0)))
            _chordFont = p._pStyles->GetSlot(ChordMetric::kStyleSlot)->_font;
        _loadedChordFont = _chordFont;
        return;
    }
    if (_exchangeMode == 2)
        Apply();
}

void DlgEngravingOptions::Apply()
{
    Piece& p = _piece;
    Doc* doc = p._pDoc;
    const auto change = [this, &p] {
        const auto radio = [this](const char* name, int current, int count) {
            int index = current;
            ExchangeRadio(name, index, count);
            return index;
        };
        const auto check = [this](const char* name) {
            int value = 0;
            ExchangeCheck(name, value);
            return value != 0;
        };
        if (_deleteTempoChanges)
            DeleteTempoChangesCommand(p);
        p._hideEmptyLines = static_cast<signed char>(radio("suppress", p._hideEmptyLines, 3));
        p._systemSeparator = static_cast<signed char>(radio("separator", p._systemSeparator, 3));
        p._firstName = static_cast<signed char>(radio("name1", p._firstName, 3));
        p._restName = static_cast<signed char>(radio("name2", p._restName, 3));
        p._clefIndication = radio("showclef", p._clefIndication, 3);
        p._meterIndication = radio("showmeter", p._meterIndication, 4);
        p._keyIndication = radio("showkey", p._keyIndication, 3);
        p._shrinkStems = check("stemdamp");
        p._overlapHeads = static_cast<unsigned char>(radio("headjoin", p._overlapHeads, 5));
        p._joinRests = check("restjoin");
        p._germanNoteNames = static_cast<signed char>(radio("german", p._germanNoteNames, 3));
        p._chordMetric._germanNames = p._germanNoteNames;
        p._hideChords = check("hidechords");
        p._chordMetric._chordcentered = check("chordscentered") ? 1 : 0;
        const bool minus = check("minus");
        if (minus != AppSettings::_minusasminor) {
            AppSettings::_minusasminor = minus;
            SetIniSection("GUI");
            IniWriteInt("minusasminor", minus ? 1 : 0);
            ResetIniSection();
        }
        // The multi-line fields give their lines back with "\r\n"; the piece keeps "\n".
        const auto lines = [this](const char* name, std::string& text) {
            std::string typed;
            ExchangeString(name, typed);
            text.clear();
            for (size_t i = 0; i < typed.size(); ++i)
                if (!(typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n'))
                    text += typed[i];
        };
        lines("rem", p._comment);
        if (_withScriptPages) {
            ExchangeString("toc", p._tocEntry);
            lines("script", p._script);
        }
        p._startJoinFrom = static_cast<signed char>(Val(GetWindowText(GetItem("minbars"))));

        p.InvalidateAllStaffBars();
        p.SetUpdateFlags(Piece::kAllFormatting);

        bool sizeChanged = false;
        for (const auto& [field, size] : {std::pair<const char*, int32_t*>{"hnormal", &p._normalStaff},
                                          std::pair<const char*, int32_t*>{"hsmall", &p._smallStaff}}) {
            int typed = *size;
            ExchangeHundredths(field, typed);
            if (typed != *size && typed >= kEngravingLowestHeight && typed <= kEngravingHighestHeight) {
                *size = typed;
                sizeChanged = true;
            }
        }
        if (sizeChanged)
            ScaleStaffSize(p, 1.0f);

        p._noSystemOptimisation._ranges.clear();
        p._noSystemOptimisation.FromText(GetWindowText(GetItem("except")), p);

        p._chordMetric._chorduseonlyletters = radio("letters", p._chordMetric._chorduseonlyletters ? 0 : 1, 2) == 0;

        const int align = radio("cnt", p._sysNameAlign, 3);
        p._sysNameAlign = static_cast<signed char>(align);
        if (p._pStyles) {
            TextStyleSlot* names = p._pStyles->GetSlotAt(kEngravingNameStyle);
            if (names && names->_paragraph.align != align) {
                names->_paragraph.align = static_cast<uint8_t>(align);
                for (MasterStaff* staff : p._staves)
                    staff->CreateNameTexts();
            }
        }

        const bool oldStyle = check("oldstyle");
        if (oldStyle != p._oldStyleMultiRests) {
            p._oldStyleMultiRests = oldStyle;
            p.SetMultibarRestStyleAll();
        }

        ChordStyleBytes& styles = p._chordMetric._macroStyles;
        styles.minorStyle = static_cast<uint8_t>(radio("minor", styles.minorStyle, 4));
        styles.halfDimStyle = static_cast<uint8_t>(radio("hdim", styles.halfDimStyle, 2));
        p._initBarline = static_cast<signed char>(radio("ibl", p._initBarline, 3));
        styles.majorStyle = static_cast<uint8_t>(_majorForm);
        styles.dimStyle = static_cast<uint8_t>(_dimForm);
        int raise = static_cast<signed char>(p._chordMetric._chordindexheight);
        int ratio = p._chordMetric._chordindexratio;
        ExchangeInt("idxh", raise);
        ExchangeInt("idxy", ratio);
        p._chordMetric._chordindexheight = static_cast<uint8_t>(static_cast<signed char>(raise));
        p._chordMetric._chordindexratio = static_cast<uint8_t>(ratio);

        if (p.NumStaves() > 0) {
            const int restBeam = radio("restbeam", p.GetStaff(0)->_restBeaming, 3);
            if (restBeam != p.GetStaff(0)->_restBeaming)
                p.SetRestBeamingAll(restBeam);
        }

        for (Voice* voice : p._voices)
            voice->SetUpdateFlags(12);

        if (_chordFont != _loadedChordFont && p._pStyles) {
            p._pStyles->SetFont(TextStyleRef(ChordMetric::kStyleSlot, 0), _chordFont);
            ScaleChordSymbols(p, 1.0);
        }
        ScaleChordSymbols(p, 1.0);

        p._autoIndent = check("autoind");
    };
    const char* caption = _7_("Change formatting options", "Formatierungsoptionen \xE4ndern", "", "", "", "", "");
    if (doc)
        DocUndoStep(*doc, caption, change);
    else
        PieceUndoStep(p, caption, change);
}

void DlgEngravingOptions::Step(const std::string& field, bool up)
{
    int value = 0;
    ExchangeHundredths(field, value, 2);
    int next = StepStaffHeight(value, up, TheUi().IsShiftDown());
    if (next >= 0)
        ExchangeHundredths(field, next, 1);
}

void DlgEngravingOptions::ChooseChordFont()
{
    LogFont font;
    LogFontFromTextFont(font, _chordFont);
    if (ChooseFontDialog(_window.Handle(), font))
        _chordFont = TextFont::TextFontFromLogFont(font);
}

bool DlgEngravingOptions::OnCommand(int id, int notifyCode)
{
    const auto is = [this, id](const char* name) { return id == GetId(name); };
    if (is("page")) {
        if (notifyCode == LBN_SELCHANGE)
            if (auto* list = dynamic_cast<ovListBox*>(GetControl("page")); list && list->GetCurSel() >= 0)
                ShowPage(list->GetCurSel());
        return true;
    }
    if (notifyCode == BN_CLICKED) {
        for (const char* field : {"hnormal", "hsmall"}) {
            if (id == GetId(std::string(field) + "+") || id == GetId(std::string(field) + "-")) {
                Step(field, id == GetId(std::string(field) + "+"));
                return true;
            }
        }
        if (is("chordfont")) {
            ChooseChordFont();
            return true;
        }
        if (is("themaj") || is("thedim")) {
            const bool major = is("themaj");
            int& form = major ? _majorForm : _dimForm;
            const int chosen = ChooseChordForm(major ? "themaj" : "thedim", major, form);
            if (chosen >= 0) {
                form = chosen;
                SetWindowText(GetItem(major ? "themaj" : "thedim"), ChordFormText(major, form));
            }
            return true;
        }
        if (is("deltempo")) {
            // Done in the OK step, so that Cancel keeps the tempo changes.
            _deleteTempoChanges = true;
            EnableWindow(GetItem("deltempo"), false);
            SetWindowText(GetItem("deltempotext"),
                          _7_("The tempo changes are deleted when you press OK.",
                              "Die Tempowechsel werden mit OK gel\xF6scht.", "", "", "", "", ""));
            return true;
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

int RunEngravingOptions(Doc& doc, Piece& piece, int page)
{
    DlgEngravingOptions dialog(piece, page);
    const int result = dialog.DoModal();
    if (result == 1) {
        piece.Rebuild();
        doc.Reformat();
    }
    return result;
}
