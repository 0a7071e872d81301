// OxelExportDialog.cpp: the Oxel export dialog.
#include "dialogs/OxelExportDialog.h"

#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"

int& DlgOxelExport::LastChoice()
{
    static int choice = 0;
    return choice;
}

void DlgOxelExport::ApplyChoice(int choice, OxelExportOptions& o)
{
    if (choice == kSingleFiles) {
        o.activePieceOnly = true;
        return;
    }
    struct Row
    {
        bool incipits, stripDocument, activePiece, piecesOnly, noTitles, layoutOnly;
    };
    static const Row rows[] = {
        {false, false, false, false, false, false},   // complete document
        {false, true, false, false, false, false},    // stripped format data
        {false, true, false, true, false, false},     // only the pieces
        {false, false, true, true, false, false},     // only the active piece
        {true, true, false, true, true, false},       // incipits
        {false, false, false, false, false, true},    // only the layout
        {false, true, true, true, true, false},       // selected bars
    };
    if (choice < 0 || choice > kSelection)
        choice = kComplete;
    const Row& r = rows[choice];
    o.incipitsOnly = r.incipits;
    o.stripDocumentSettings = r.stripDocument;
    o.activePieceOnly = r.activePiece;
    o.piecesOnly = r.piecesOnly;
    o.noPieceTexts = r.noTitles;
    o.layoutOnly = r.layoutOnly;
    if (choice == kSelection)
        o.stripPieceSettings = true;
}

DlgOxelExport::DlgOxelExport(OxelExportOptions& options) : _options(options)
{
    _resizable = true;
    Init(_7_("Oxel exportsettings", "Oxel-Exporteinstellungen", "", "", "", "", ""));
    _extended = ovGetApp() && ovGetApp()->_extendedFunctions;
    _choices = _extended ? 8 : 6;
}

bool DlgOxelExport::OnInitDialog()
{
    BeginLayout();
    std::string items = _7_("Complete document|Doc-content with stripped format-data|Only music-pieces (nort "
                            "text-paragraphs)|Only active music-piece|Only first bars ('incipits')|Only document-layout",
                            "Komplettes Dokument|Dokumentinhalt ohne Formatdaten|Nur Musikst\xFC" "cke (keine "
                            "Textabs\xE4tze)|Nur aktives Musikst\xFC" "ck|Nur erste Takte ('Incipits')|Nur Dokumentlayout",
                            "", "", "", "", "");
    if (_extended)
        items += _7_("|Only selected bars|All pieces in single files",
                     "|Nur markierte Takte|Alle St\xFC" "cke in einzelnen Dateien", "", "", "", "", "");
    AddRadioGroup("set", items, {});
    if (_extended) {
        AddSpace(10, 0);
        AddCheckbox("bk", _7_("Store backward-compatible", "R\xFC" "ckw\xE4rtskompatibel speichern", "", "", "", "", ""),
                    {});
    }
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    // The writer has no export of the selected bars yet: offering it would
    // write the whole active piece instead.
    if (_extended)
        EnableWindow(GetDlgItem(_window.Handle(), GetId("set") + kSelection), false);
    return result;
}

void DlgOxelExport::DataExchange()
{
    int choice = LastChoice() >= 0 && LastChoice() < _choices && LastChoice() != kSelection ? LastChoice() : 0;
    ExchangeRadio("set", choice, _choices);
    if (_extended) {
        int backward = AppSettings::_oxelstoreBackwardsCompatible ? 1 : 0;
        ExchangeCheck("bk", backward);
        if (_exchangeMode == 2)
            AppSettings::_oxelstoreBackwardsCompatible = backward != 0;
    }
    if (_exchangeMode == 2) {
        LastChoice() = choice;
        ApplyChoice(choice, _options);
    }
}
