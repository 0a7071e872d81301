// TupletDialogs.cpp: the tuplet and tremolo dialogs.
#include "dialogs/TupletDialogs.h"

#include "Lib/ODButton.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/NoteValueDialogs.h"
#include "notation/Tuplet.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

#include <string>

namespace {

const SizeSpec kRatioFieldSize{45, 0, 0, 0};

// The tuplet's bracket value as the dialog's choice: 0 and 1 show "no".
std::int8_t BracketChoiceOf(std::uint8_t bracket)
{
    return bracket >= 2 ? 1 : 0;
}

} // namespace

bool TupletValueEquals(const std::uint8_t a[3], const std::uint8_t b[3])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// -- RatioControls

RatioControls::RatioControls(ovDialog& dialog) : _dialog(dialog) {}

RatioControls::~RatioControls() = default;

void RatioControls::AddRow(int firstNominal, int count, int nominal)
{
    _firstNominal = firstNominal;
    _picked = -1;
    ovDialog& d = _dialog;
    d.BeginGroupHBox(_7_("Notevalue:", "Notenwert:", "", "", "", "", ""), {});
    DoubleBoxScope group(d);
    {
        d.BeginVBox(10, 10);
        BoxScope column(d);
        d.AddComboEdit("n", "", kRatioFieldSize);
        d.AddSpace(0, 4);
        d.AddComboEdit("d", "", kRatioFieldSize);
    }
    d.AddSpace(10, 1);
    ovODButton* beat = d.AddGroupBitmapButton("beat", NoteValueChooserPicture(nominal, false), {30, 0, 40, 0}, "xyzabc");
    d.AddSpace(0, 1);
    _palette = std::make_unique<PalettePopup>(d.GetWindow().Handle());
    _palette->SetRows(1);
    for (int i = 0; i < count; ++i)
        _palette->AddPicture(NoteValueChooserPicture(firstNominal + i, false), i);
    beat->Controller()->SetArrowStyle(2);
    beat->Controller()->SetPopup(_palette->AsButtonPopup());
}

void RatioControls::FillLists()
{
    for (const char* name : {"n", "d"})
        if (auto* list = dynamic_cast<ovComboBox1*>(_dialog.GetControl(name)))
            for (int i = 2; i <= 11; ++i)
                list->AddString(std::to_string(i));
}

std::uint8_t RatioControls::Field(const char* name, std::uint8_t previous) const
{
    // A ratio of 0 would divide by zero wherever the tuplet is timed.
    const int value = Val(GetWindowText(_dialog.GetItem(name)));
    return value >= 1 && value <= 255 ? static_cast<std::uint8_t>(value) : previous;
}

void RatioControls::SetField(const char* name, int value) const
{
    SetWindowText(_dialog.GetItem(name), std::to_string(value));
}

void RatioControls::PickCell(int cell)
{
    _palette->SetSelection(cell);
    OnUserMessage(kButtonPopupClosed, static_cast<WPARAM>(_dialog.GetId("beat")));
}

bool RatioControls::OnUserMessage(UINT msg, WPARAM wParam)
{
    if (msg != kButtonPopupClosed || static_cast<int>(wParam) != _dialog.GetId("beat"))
        return false;
    const int cell = _palette ? _palette->Selection() : -1;
    if (cell >= 0) {
        _picked = cell;
        SetButtonImage(_dialog.GetItem("beat"), NoteValueChooserPicture(_firstNominal + cell, false));
    }
    return true;
}

// -- DlgTuplet

DlgTuplet::DlgTuplet(Tuplet* tuplet) : _tuplet(tuplet)
{
    Init(_7_("Triplet/Tuplet", "Triole/N-tole", "", "", "", "", ""));
}

bool DlgTuplet::OnInitDialog()
{
    BeginLayout();
    {
        BeginGridBox(2, 10, 10);
        BoxScope grid(*this);
        _ratio.AddRow(3, 6, _tuplet->_ratio._beat);
        {
            BeginGroupVBox(_7_("Indication:", "Anzeige:", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("fig", _7_("no indication|single digit (3)|ratio (3:2)",
                                     "keine Anzeige|einzelne Ziffer (3)|Verh\xE4ltnis (3:2)", "", "", "", "", ""),
                          {});
        }
        {
            BeginGroupVBox(_7_("Display bracket:", "Klammer anzeigen:", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("bra", _7_("no|yes", "nein|ja", "", "", "", "", ""), {});
        }
        {
            BeginGroupVBox(_7_("Digit-position:", "Ziffernposition:", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("inn", _7_("crosses line |beside line (under)", "kreuzt die Linie |neben der Linie (unter)",
                                     "", "", "", "", ""),
                          {});
        }
    }
    EndLayout(0);
    _ratio.FillLists();
    return ovDialog::OnInitDialog();
}

void DlgTuplet::DataExchange()
{
    Tuplet& t = *_tuplet;
    if (_exchangeMode == 1) {
        _figure = static_cast<std::int8_t>(t._figure);
        _bracket = BracketChoiceOf(t._bracket);
        _digitBeside = (t._tupletFlags & Tuplet::kFigureInside) ? 1 : 0;
        _locSetting = t._locSetting;
        _d = t._ratio._norm;
        _n = t._ratio._irr;
        _unit = t._ratio._beat;
        _ratio.SetField("n", _n);
        _ratio.SetField("d", _d);
    }
    ExchangeRadioByte("fig", _figure, 3);
    ExchangeRadioByte("bra", _bracket, 2);
    ExchangeRadioByte("inn", _digitBeside, 2);
    if (_exchangeMode != 2)
        return;
    _d = _ratio.Field("d", t._ratio._norm);
    _n = _ratio.Field("n", t._ratio._irr);
    if (_ratio.PickedCell() >= 0)
        _unit = static_cast<std::uint8_t>(3 + _ratio.PickedCell());
    const std::uint8_t was[3] = {t._ratio._norm, t._ratio._irr, t._ratio._beat};
    const std::uint8_t now[3] = {_d, _n, _unit};
    const bool sameRatio = TupletValueEquals(was, now);
    const bool sameDigit = _digitBeside == ((t._tupletFlags & Tuplet::kFigureInside) ? 1 : 0);
    if (_figure == t._figure && _bracket == BracketChoiceOf(t._bracket) && sameDigit && _locSetting == t._locSetting &&
        sameRatio)
        return;
    Voice* voice = t.GetVoice();
    CommandHolder holder;
    if (voice)
        holder.BeginVoiceWrap(voice, _7_("Setup triplet", "Triole einstellen", "", "", "", "", ""));
    Tuplet* result = _tuplet;
    if (!sameRatio && voice) {
        // The voice makes the tuplet again over the same events; the old one goes.
        Event* first = t._from;
        Event* last = t.GetLastEvent();
        const bool hidden = t._hide;
        TupletRatio ratio;
        ratio._norm = _d;
        ratio._irr = _n;
        ratio._beat = _unit;
        if (first && last && voice->MakeTuplet(first, last, ratio) == 0) {
            result = voice->FindTupletStartingAt(first);
            if (result)
                result->_hide = hidden;
        }
        if (!result) {
            holder.Cancel();
            return;
        }
    }
    result->_figure = static_cast<std::uint8_t>(_figure);
    result->_bracket = _bracket ? 2 : 0;
    if (_digitBeside)
        result->_tupletFlags |= Tuplet::kFigureInside;
    else
        result->_tupletFlags &= static_cast<std::uint8_t>(~Tuplet::kFigureInside);
    result->_locSetting = _locSetting;
    _tuplet = result;
    if (voice)
        holder.Finish();
}

bool DlgTuplet::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (_ratio.OnUserMessage(msg, wParam))
        return true;
    return ovDialog::OnUserMessage(msg, wParam, lParam, result);
}

// -- DlgTremolo

DlgTremolo::DlgTremolo(NoteEvent* event) : _event(event)
{
    if (_event)
        _value = _event->_tremoloValue;
    Init(_7_("Tremolo", "Tremolo", "", "", "", "", ""));
}

bool DlgTremolo::OnInitDialog()
{
    BeginLayout();
    _ratio.AddRow(6, 5, _value._nominalValue);
    EndLayout(0);
    _ratio.FillLists();
    return ovDialog::OnInitDialog();
}

void DlgTremolo::DataExchange()
{
    if (_exchangeMode == 1) {
        _ratio.SetField("n", _value._tupletDen);
        _ratio.SetField("d", _value._tupletNum);
        return;
    }
    if (_exchangeMode != 2)
        return;
    _value._tupletDen = _ratio.Field("n", _value._tupletDen);
    _value._tupletNum = _ratio.Field("d", _value._tupletNum);
    if (_ratio.PickedCell() >= 0)
        _value._nominalValue = static_cast<std::uint8_t>(6 + _ratio.PickedCell());
}

bool DlgTremolo::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (_ratio.OnUserMessage(msg, wParam))
        return true;
    return ovDialog::OnUserMessage(msg, wParam, lParam, result);
}
