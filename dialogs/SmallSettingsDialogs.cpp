// SmallSettingsDialogs.cpp: the zoom, chord-symbol, page-filling and
// playback-display dialogs.
#include "dialogs/SmallSettingsDialogs.h"

#include "Lib/Controls.h"
#include "Lib/FontChooser.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "commands/selection/AnchorCommands.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/MessageBoxes.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/xdc/ZoomManager.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

TextStyleSlot* ChordStyleSlot(Piece* piece)
{
    Doc* doc = piece ? piece->_pDoc : nullptr;
    if (!doc || !doc->_pTextStyles)
        return nullptr;
    try {
        return doc->_pTextStyles->GetSlotAt(DlgChordMetric::kChordStyle);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

// The page filling the document takes when a box is ticked.
constexpr unsigned char kPageFillPercent = 75;

} // namespace

// -- DlgZoom

DlgZoom::DlgZoom(ZoomManager* zoom) : _zoom(zoom)
{
    _resizable = true;
    Init(_7_("Zoom setting", "Zoom einstellen", "", "", "", "", ""));
}

std::string DlgZoom::StepText(double factor)
{
    const long n = std::lround(static_cast<double>(static_cast<float>(factor)) * 100.0);
    return std::to_string((n + 2) / 5 * 5) + "%";
}

bool DlgZoom::OnInitDialog()
{
    BeginLayout();
    AddListBox("lb", "", {0, 1, 220, 10});
    EndLayout(0);
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("lb")))
        for (const ZoomStep& step : _zoom->Steps())
            list->AddString(StepText(step.factor));
    return ovDialog::OnInitDialog();
}

void DlgZoom::DataExchange()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb"));
    if (!list)
        return;
    if (_exchangeMode == 1)
        list->SetCurSel(_zoom->CurrentIndex());
    else if (_exchangeMode == 2) {
        const int row = list->GetCurSel();
        if (row >= 0 && row < static_cast<int>(_zoom->Steps().size()))
            _zoom->FindNearestStep(_zoom->Steps()[static_cast<size_t>(row)].factor, false);
    }
}

// -- DlgChordMetric

DlgChordMetric::DlgChordMetric(Piece* piece) : _piece(piece)
{
    _resizable = true;
    Init(_7_("Chordsymbols", "Akkordsymbole", "", "", "", "", ""));
}

bool DlgChordMetric::OnInitDialog()
{
    BeginLayout();
    {
        BeginGridBox(2, 10, 10);
        BoxScope grid(*this);
        AddLabeledEdit("idxh", _7_("Index baseline in %", "Index-Grundlinie in %", "", "", "", "", ""), 40, 0);
        AddLabeledEdit("idxy", _7_("Index height in %", "Indexh\xF6he in %", "", "", "", "", ""), 40, 0);
        AddButton("font", _7_("Font", "Schrift", "", "", "", "", ""), {});
        AddCheckbox("letters",
                    _7_("Use textface-characters for sharp and flat",
                        "Buchstaben der Schrift f\xFCr Kreuz und Be verwenden", "", "", "", "", ""),
                    {});
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgChordMetric::DataExchange()
{
    ChordMetric& metric = _piece->_chordMetric;
    if (_exchangeMode == 1) {
        if (const TextStyleSlot* slot = ChordStyleSlot(_piece))
            _oldFont = slot->_font;
        _font = _oldFont;
    }
    std::int8_t height = static_cast<std::int8_t>(metric._chordindexheight);
    ExchangeByte("idxh", height);
    ExchangeUByte("idxy", metric._chordindexratio);
    int letters = metric._chorduseonlyletters ? 1 : 0;
    ExchangeCheck("letters", letters);
    if (_exchangeMode != 2)
        return;
    metric._chordindexheight = static_cast<std::uint8_t>(height);
    metric._chorduseonlyletters = letters != 0;
    if (_font != _oldFont && ChordStyleSlot(_piece)) {
        TextStyleManager& styles = *_piece->_pDoc->_pTextStyles;
        styles.SetFont(styles.GetStyleRefAt(kChordStyle), _font);
        ScaleChordSymbols(*_piece, 1.0);
    }
}

bool DlgChordMetric::OnCommand(int id, int notifyCode)
{
    if (id == GetId("font") && notifyCode == BN_CLICKED) {
        LogFont record;
        LogFontFromTextFont(record, _font);
        if (ChooseFontDialog(_window.Handle(), record))
            _font = TextFont::TextFontFromLogFont(record);
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// -- DlgDocSettings

DlgDocSettings::DlgDocSettings(Doc* doc) : _doc(doc)
{
    _resizable = true;
    Init("Dokument-Einstellungen");
}

bool DlgDocSettings::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupVBox("Seitenf\xFCllung", {});
        DoubleBoxScope group(*this);
        AddCheckbox("stretch1", "Notensysteme seitenf\xFCllend verteilen", {});
        AddSpace(0, 4);
        AddCheckbox("stretch2", "Auch auf letzter Seite", {});
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgDocSettings::DataExchange()
{
    int first = _doc->_stretchPieceFrames > 0 ? 1 : 0;
    int last = _doc->_stretchLastPieceFrame > 0 ? 1 : 0;
    ExchangeCheck("stretch1", first);
    ExchangeCheck("stretch2", last);
    if (_exchangeMode != 2)
        return;
    _doc->_stretchPieceFrames = first ? kPageFillPercent : 0;
    _doc->_stretchLastPieceFrame = last ? kPageFillPercent : 0;
    for (int i = 0; i < _doc->NumPieces(); ++i)
        _doc->GetPiece(i)->SetUpdateFlags(16);
    _doc->Reformat();
}

// -- DlgPlayCursor

DlgPlayCursor::DlgPlayCursor()
{
    Init("Programm-Optionen einstellen");
}

bool DlgPlayCursor::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope column(*this);
        AddCheckbox("c1", "Abspielposition anzeigen", {});
        AddCheckbox("c2", "Takt gelb hinterlegen", {});
        AddCheckbox("c3", "Note mit Balken anzeigen", {});
        AddCheckbox("c4", "Balken invertierend (sonst unterlegt)", {});
        AddSpace(0, 10);
        AddCheckbox("c5", "Wiederholungenszeichen ber\xFC" "cksichtigen", {});
        AddCheckbox("c6", "Akkordsymbole mitspielen", {});
        AddSpace(0, 50);
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgPlayCursor::DataExchange()
{
    bool* const flags[6] = {&AppSettings::_playShowPosition, &AppSettings::_playShowBar,
                            &AppSettings::_playShowCursor,   &AppSettings::_playInvertCursor,
                            &AppSettings::_playRepeats,      &AppSettings::_playChords};
    for (int i = 0; i < 6; ++i) {
        int on = *flags[i] ? 1 : 0;
        ExchangeCheck("c" + std::to_string(i + 1), on);
        if (_exchangeMode == 2)
            *flags[i] = on != 0;
    }
}

// ---------------------------------------------------------------- DlgScoreStyle1

DlgScoreStyle1::DlgScoreStyle1()
{
    _resizable = true;
    Init("Partiturstil (Entwurf)");
    // The dialog has its own button row.
    _buttonKind = 0;
}

bool DlgScoreStyle1::OnInitDialog()
{
    BeginLayout();
    {
        MarginScope frame(*this, 5, 17);
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginHBox(10, 10);
            BoxScope top(*this);
            auto* pages = AddListBox("page", "", {100, 0, 80, 10}, LBS_NOTIFY);
            pages->AddString("Abstand");
            pages->AddString("Balken");
            AddSpace(10, 0);
            BeginZBox(10, 10);
            BoxScope pageBox(*this);
            {
                BeginVBox(10, 10);
                BoxScope distance(*this);
                AddStatic("", "Abstand", {});
                AddCheckbox("hidden", "versteckt", {});
                AddSpace(0, 1);
            }
            {
                BeginVBox(10, 10);
                BoxScope beams(*this);
                AddStatic("", "Balken", {});
                AddLabeledEdit("slope", "Maximale Steigung", 50, 0);
                AddSpace(0, 1);
            }
        }
        {
            BeginHBox(10, 0);
            BoxScope buttons(*this);
            AddSpace(0, 1);
            AddDefaultButton("IDOK", "OK", {70, 0, 25, 0});
            AddSpace(10, 0);
            AddButton("IDCANCEL", "Abbrechen", {70, 0, 25, 0});
        }
    }
    EndLayout(0);
    const bool result = ovDialog::OnInitDialog();
    ShowStylePage(0);
    return result;
}

void DlgScoreStyle1::ShowStylePage(int page)
{
    _visiblePage = page;
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("page")))
        if (list->GetCurSel() != page)
            list->SetCurSel(page);
    if (PageBox())
        PageBox()->ShowPage(page);
}

bool DlgScoreStyle1::OnCommand(int id, int notifyCode)
{
    if (id == GetId("page") && notifyCode == LBN_SELCHANGE) {
        if (auto* list = dynamic_cast<ovListBox*>(GetControl("page")); list && list->GetCurSel() >= 0)
            ShowStylePage(list->GetCurSel());
        return true;
    }
    if (id == GetId("IDOK") || id == IDOK) {
        EndDialog(1);
        return true;
    }
    if (id == GetId("IDCANCEL") || id == IDCANCEL) {
        EndDialog(0);
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgTest10

DlgTest10::DlgTest10()
{
    Init("Test Listbox");
}

bool DlgTest10::OnInitDialog()
{
    BeginLayout();
    AddDropList("fontcombo", "", {150, 0, 0, 0});
    AddDropList("fntcombo", "", {150, 0, 0, 0});
    ovBitmap keyboard;
    // The picture is not shipped: a drawn stand-in names it.
    if (!keyboard.Load("Keyboard50-Oktave.bmp") || keyboard.IsNull())
        keyboard = DrawLabelPicture("Keyboard50-Oktave", 200, 40);
    AddBitmapStatic("keyboard", keyboard);
    EndLayout();
    return ovDialog::OnInitDialog();
}

bool DlgTest10::OnCommand(int id, int notifyCode)
{
    if (id == IDOK || id == GetId("IDOK")) {
        ++_layouts;
        Layout();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

int RunSaveQuestionTest(const std::string& documentName)
{
    char text[512];
    std::snprintf(text, sizeof text, "\xC4nderungen in %s speichern?", documentName.c_str());
    return AskYesNoCancel(text);
}
