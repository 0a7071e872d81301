// BarNumberDialogs.cpp: the two bar-number dialogs.
#include "dialogs/BarNumberDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/FontChooser.h"
#include "Lib/WinHandles.h"
#include "commands/undo/BarNumberLookCommand.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "text/TextFrame.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <cstdio>

namespace {

const int kBarNumberFrequencies[3] = {1, 5, 10};

const char* const kBarNumberCaption = "Taktzahlanzeige \xE4ndern";

TextStyleSlot* BarNumberSlot(Piece* piece)
{
    Doc* doc = piece ? piece->_pDoc : nullptr;
    if (!doc || !doc->_pTextStyles)
        return nullptr;
    try {
        return doc->_pTextStyles->GetSlotAt(DlgBarnum::kBarNumberStyle);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TextFrame* BarNumberFrame(Piece* piece)
{
    TextStyleSlot* slot = BarNumberSlot(piece);
    return slot ? &slot->_frame : nullptr;
}

int FrameKindOf(const TextFrame& frame)
{
    if (!frame.framed)
        return 0;
    return frame.frame == 4 ? 2 : frame.frame == 2 ? 1 : 0;
}

} // namespace

void AddBarNumberLocation(ovDialog& d, const char* lineText)
{
    d.BeginGroupVBox(_7_("Location", "Position", "", "", "", "", ""), {});
    DoubleBoxScope group(d);
    d.AddCheckbox("line", lineText, {});
    d.AddSpace(5, 0);
    d.AddCheckbox("bars", _7_("at barlines", "an Taktstrichen", "", "", "", "", ""), {});
    d.BeginHBox(10, 10);
    BoxScope indent(d);
    d.AddSpace(22, 0);
    d.BeginVBox(10, 10);
    BoxScope radios(d);
    d.AddGroupRadio("frq", _7_("every bar", "jeder Takt", "", "", "", "", ""), {});
    d.AddSpace(5, 0);
    d.AddGroupRadio("frq", _7_("every 5th bar", "jeder 5. Takt", "", "", "", "", ""), {});
    d.AddSpace(5, 0);
    d.AddGroupRadio("frq", _7_("every 10th bar", "jeder 10. Takt", "", "", "", "", ""), {});
    d.AddSpace(5, 0);
    d.BeginHBox(10, 10);
    BoxScope custom(d);
    d.AddGroupRadio("frq", _7_("every ", "jeder ", "", "", "", "", ""), {});
    d.AddEdit("nfrq", "XX", {30, 0, 0, 0});
    d.AddStatic("", _7_(". bar", ". Takt", "", "", "", "", ""), {});
    d.AddSpace(0, 1);
}

void ExchangeBarNumberFrequency(ovDialog& d, int& frequency)
{
    if (d._exchangeMode == 1) {
        int bars = frequency > 0;
        d.ExchangeCheck("bars", bars);
        int button = 0;
        std::string custom = "3";
        if (frequency == 5)
            button = 1;
        else if (frequency == 10)
            button = 2;
        else if (frequency > 1) {
            button = 3;
            custom = std::to_string(frequency);
        }
        d.SetGroupSelection("frq", button);
        SetWindowText(d.GetItem("nfrq"), custom);
        EnableBarNumberFrequency(d);
    } else if (d._exchangeMode == 2) {
        int bars = 0;
        d.ExchangeCheck("bars", bars);
        if (!bars) {
            frequency = 0;
            return;
        }
        const int button = d.GetGroupSelection("frq");
        if (button >= 0 && button < 3)
            frequency = kBarNumberFrequencies[button];
        else if (button == 3)
            frequency = Val(GetWindowText(d.GetItem("nfrq")));
    }
}

void EnableBarNumberFrequency(ovDialog& d)
{
    const bool on = IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId("bars")) == BST_CHECKED;
    d.EnableGroup("frq", on);
    EnableWindow(d.GetItem("nfrq"), on);
}

// -- DlgBarnum

DlgBarnum::DlgBarnum(Piece* piece, MasterBar* bar, bool shiftHeld) : _pPiece(piece), _pBar(bar), _shiftHeld(shiftHeld)
{
    _resizable = true;
    Init(_7_("Barnumbers", "Taktnummern", "", "", "", "", ""));
}

bool DlgBarnum::OnInitDialog()
{
    BeginLayout();
    {
        // The style stands beside the places where numbers appear.
        BeginHBox(10, 10);
        BoxScope columns(*this);
        {
            BeginVBox(10, 10);
            BoxScope left(*this);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddLabeledEdit("barnum", _7_("Barnumber ", "Taktnummer ", "", "", "", "", ""), 40, 0);
                if (_shiftHeld && _pBar) {
                    AddSpace(10, 0);
                    char line[96];
                    std::snprintf(line, sizeof line, "Taktindex %d, Sprung %d, Normal %d", _pBar->GetIndex(), _pBar->_step,
                                  _pBar->_number - _pBar->_step);
                    AddStatic("", line, {});
                }
            }
            AddSpace(10, 0);
            AddBarNumberLocation(*this, _7_("at each system", "an jeder Akkolade", "", "", "", "", ""));
            AddSpace(10, 0);
            AddCheckbox("scrn", _7_("display gray numbers for the other bars",
                                    "graue Nummern f\xFCr die anderen Takte anzeigen", "", "", "", "", ""),
                        {});
        }
        AddSpace(10, 0);
        BeginVBox(10, 10);
        BoxScope right(*this);
        {
            BeginGroupVBox(_7_("Style", "Stil", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddButton("font", _7_("Font...", "Schrift...", "", "", "", "", ""), {});
            AddSpace(14, 0);
            AddStatic("", _7_("Frame:", "Rahmen:", "", "", "", "", ""), {});
            AddSpace(4, 0);
            AddGroupRadio("frame", _7_("none", "keiner", "", "", "", "", ""), {});
            AddSpace(6, 0);
            AddGroupRadio("frame", _7_("oval", "oval", "", "", "", "", ""), {});
            AddSpace(6, 0);
            AddGroupRadio("frame", _7_("box", "Kasten", "", "", "", "", ""), {});
        }
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgBarnum::DataExchange()
{
    Piece& piece = *_pPiece;
    int screen = piece._barNumbersOnScreen;
    int line = piece._barNumbersAtLine;
    int number = _pBar ? _pBar->_number : 0;
    int frequency = piece._barNumbersAtBar;
    if (_exchangeMode == 1) {
        ExchangeCheck("scrn", screen);
        ExchangeInt("barnum", number);
        ExchangeCheck("line", line);
        ExchangeBarNumberFrequency(*this, frequency);
        const TextFrame* frame = BarNumberFrame(_pPiece);
        _loadedFrame = frame ? FrameKindOf(*frame) : 0;
        if (const TextStyleSlot* slot = BarNumberSlot(_pPiece))
            _loadedFont = slot->_font;
        _font = _loadedFont;
        SetGroupSelection("frame", _loadedFrame);
        return;
    }
    if (_exchangeMode != 2)
        return;
    ExchangeCheck("scrn", screen);
    const int frameKind = GetGroupSelection("frame");
    ExchangeInt("barnum", number);
    ExchangeCheck("line", line);
    ExchangeBarNumberFrequency(*this, frequency);
    BarNumberChoice choice;
    choice.display = BarNumberDisplay{line != 0, screen != 0, static_cast<std::int16_t>(frequency)};
    choice.number = number;
    if (frameKind >= 0 && frameKind != _loadedFrame)
        choice.frame = frameKind;
    if (_font != _loadedFont)
        choice.font = _font;
    ApplyBarNumberChoice(piece, _pBar, choice);
}

void ApplyBarNumberChoice(Piece& piece, MasterBar* bar, const BarNumberChoice& choice)
{
    const BarNumberDisplay display{piece._barNumbersAtLine, piece._barNumbersOnScreen, piece._barNumbersAtBar};
    const bool shown = !(choice.display == display);
    const bool renumbered = bar && choice.number != bar->_number;
    TextStyleSlot* slot = BarNumberSlot(&piece);
    const bool fontChanged = slot && choice.font && *choice.font != slot->_font;
    const bool frameChanged = slot && choice.frame >= 0 && choice.frame != FrameKindOf(slot->_frame);
    const bool styled = fontChanged || frameChanged;
    if (!piece._pDoc || (!shown && !renumbered && !styled))
        return;
    CommandHolder step;
    if (renumbered && !shown && !styled) {
        // The bar's step alone: the step tells its bar, and the layout finds the later bars
        // numbered otherwise where their numbers take other room.
        step.BeginBarNumberStepChange(bar, kBarNumberCaption);
        bar->SetNumber(static_cast<short>(choice.number));
        piece.GetBarList().NumberBars();
        piece.UpdateBarNumberVisibility();
        return;
    }
    if (!renumbered && !styled) {
        step.BeginBarNumberDisplayChange(&piece, kBarNumberCaption);
        SetBarNumberDisplay(*piece._pDoc, piece, choice.display);
        return;
    }
    Doc& doc = *piece._pDoc;
    step.BeginBarNumberLookChange(&piece, bar, slot ? doc._pTextStyles->GetStyleRefAt(DlgBarnum::kBarNumberStyle).slot : -1,
                                  kBarNumberCaption);
    piece._barNumbersAtLine = choice.display.atLine;
    piece._barNumbersOnScreen = choice.display.onScreen;
    piece._barNumbersAtBar = choice.display.atBar;
    bool barLength = false;
    if (renumbered) {
        const int length = bar->GetExpectedLength();
        bar->SetNumber(static_cast<short>(choice.number));
        piece.GetBarList().NumberBars();
        barLength = bar->GetExpectedLength() != length;
    }
    if (fontChanged)
        doc._pTextStyles->SetFont(doc._pTextStyles->GetStyleRefAt(DlgBarnum::kBarNumberStyle), *choice.font);
    if (frameChanged)
        slot->_frame.SetFrameByName(choice.frame == 2 ? "BOX" : choice.frame == 1 ? "OVAL" : "NOFRAME");
    LayOutBarNumberLook(doc, piece, barLength, styled);
}

bool DlgBarnum::OnCommand(int id, int notifyCode)
{
    if (id == GetId("bars"))
        EnableBarNumberFrequency(*this);
    else if (id == GetId("font") && notifyCode == BN_CLICKED) {
        LogFont record;
        LogFontFromTextFont(record, _font);
        if (ChooseFontDialog(_window.Handle(), record))
            _font = TextFont::TextFontFromLogFont(record);
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// -- DlgBarnum1

DlgBarnum1::DlgBarnum1(PartBarNumbers& record) : _record(record)
{
    _resizable = true;
    Init(_7_("Barnumbers", "Taktnummern", "", "", "", "", ""));
}

bool DlgBarnum1::OnInitDialog()
{
    BeginLayout();
    AddBarNumberLocation(*this, _7_("at each linestart", "an jedem Zeilenanfang", "", "", "", "", ""));
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgBarnum1::DataExchange()
{
    int line = _record.atLine;
    int frequency = _record.frequency;
    ExchangeCheck("line", line);
    ExchangeBarNumberFrequency(*this, frequency);
    if (_exchangeMode == 2) {
        _record.atLine = static_cast<std::uint8_t>(line != 0);
        _record.frequency = static_cast<std::int16_t>(frequency);
    }
}

bool DlgBarnum1::OnCommand(int id, int notifyCode)
{
    if (id == GetId("bars"))
        EnableBarNumberFrequency(*this);
    return ovDialog::OnCommand(id, notifyCode);
}
